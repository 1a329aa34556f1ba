// The report's own number writers give exactly the bytes of printf's "%ld"
// and "%-Nld", on both sides of each short way they take.
#include "writers/put.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace vintra {
namespace {

std::vector<long> sample_numbers() {
  std::vector<long> numbers;
  for (long n = -20; n <= 10050; ++n) numbers.push_back(n);
  for (long n :
       {99999L, 100000L, 999999L, 1000000L, 9999999L, 10000000L, 12345678L,
        99999999L, 100000000L, 100000001L, 10000001L, 123456789L, 2147483647L,
        2147483648L, -99999L, -100000L, LONG_MAX, LONG_MIN, LONG_MIN + 1})
    numbers.push_back(n);
  return numbers;
}

TEST(Put, DecimalsAsPrintfWritesThem) {
  for (long n : sample_numbers()) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%ld", n);
    char out[32];
    const char* end = write_decimal(out, n);
    ASSERT_EQ(std::string(out, static_cast<std::size_t>(end - out)), expected)
        << n;
  }
}

TEST(Put, NumbersPaddedOnTheRightAsPrintfPadsThem) {
  text_buffer text;
  std::string expected;
  text_builder out(text);
  for (int width : {5, 6}) {
    for (long n : sample_numbers()) {
      out.number_left(n, width);
      char one[40];
      std::snprintf(one, sizeof one, "%-*ld", width, n);
      expected += one;
    }
  }
  out.flush();
  EXPECT_EQ(text.view(), expected);
}

// A number's digits copied as they stand pad exactly as the number does.
TEST(Put, DigitsPaddedOnTheRightAsTheirNumberIs) {
  text_buffer text;
  std::string expected;
  text_builder out(text);
  for (long n : sample_numbers()) {
    if (n < 0 || n > 9999999) continue;
    char digits[16] = "xxxxxxxxxxxxxxx";
    const int len = static_cast<int>(write_decimal(digits, n) - digits);
    std::uint64_t bytes;
    std::memcpy(&bytes, digits, sizeof bytes);
    for (int width : {5, 6}) {
      out.digits_left(bytes, len, width);
      out.number_left(n, width);
    }
    char one[40];
    std::snprintf(one, sizeof one, "%-5ld%-5ld%-6ld%-6ld", n, n, n, n);
    expected += one;
  }
  out.flush();
  EXPECT_EQ(text.view(), expected);
}

// Short texts of every length, each put after the last, keep every byte.
TEST(Put, ShortTextsOfEveryLength) {
  text_buffer text;
  std::string expected;
  text_builder out(text);
  std::string all;
  for (int i = 0; i < 64; ++i) all.push_back(static_cast<char>('A' + i % 50));
  for (std::size_t from : {0u, 3u})
    for (std::size_t n = 0; n <= 40; ++n) {
      out.put(std::string_view(all).substr(from, n));
      out.put('|');
      expected += all.substr(from, n) + "|";
    }
  out.flush();
  EXPECT_EQ(text.view(), expected);
}

// Texts of every size around the room the builder takes at a time, after
// any fill of it, reach the text whole and in order, also when the text
// grows under them; a text cleared and written again holds only the new.
TEST(Put, TextsLongerThanTheBufferKeepTheirOrder) {
  text_buffer text;
  std::string expected;
  text_builder out(text);
  char c = 'a';
  for (std::size_t before : {0u, 1u, 100u, 4095u})
    for (std::size_t size : {1u, 4095u, 4096u, 4097u, 10000u}) {
      const std::string small(before, '.');
      const std::string large(size, c);
      c = c == 'z' ? 'a' : static_cast<char>(c + 1);
      out.put(small);
      out.put(large);
      out.put('|');
      expected += small + large + "|";
    }
  out.flush();
  EXPECT_EQ(text.view(), expected);

  text.clear();
  text_builder again(text);
  again.repeat('x', 5000);
  again.put("end");
  again.flush();
  EXPECT_EQ(text.view(), std::string(5000, 'x') + "end");
}

}  // namespace
}  // namespace vintra
