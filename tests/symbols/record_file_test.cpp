// The function record file: the bytes of each closed body's block, where the
// block's position is kept, and what is freed.
#include "symbols/record_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "support/dump.h"
#include "support/scan_run.h"

namespace vintra {
namespace {

using testing_util::dump_records;
using testing_util::dump_vars;
using testing_util::file_text;
using testing_util::kCKeywords;
using testing_util::scan_run;

const func_rec& function(scan_run& s, const char* name) {
  const func_rec* f = find_func(s.run.syms, name, false, s.run.ctx());
  if (f == nullptr)
    throw std::runtime_error(std::string("no function ") + name);
  return *f;
}

TEST(RecordFile, WorkedBlock) {
  scan_run s(kCKeywords);
  s.scan(
      "\n"
      "\n"
      "int total;\n"
      "\n\n\n\n\n\n"
      "int add(int a, int b)\n"  // line 10
      "{\n"
      "int s;\n"
      "s = a + b + total;\n"
      "show(s);\n"
      "return s;\n"
      "}\n");  // line 16
  const std::string expected =
      " show 1\n"
      " a 1 b 1\n"
      " a 1 10 13\n"
      " b 1 10 13\n"
      " s 1 12 13 14 15\n"
      "\v total 1 13\n"
      "\n";
  ASSERT_EQ(expected.size(), 70u);
  EXPECT_EQ(s.record_bytes(), expected);
  EXPECT_EQ(s.run.records.record_end, 70);

  const func_rec& add = function(s, "add");
  EXPECT_EQ(add.record_pos, 0);
  EXPECT_EQ(add.record_len, 70u);
  EXPECT_EQ(add.line, 10);
  // The per-body lists are emptied as they are written.
  EXPECT_TRUE(add.calls.empty());
  EXPECT_TRUE(add.locals.empty());
  EXPECT_TRUE(add.globals_used.empty());
  EXPECT_TRUE(s.run.syms.params_root.empty());
  // The long-lived records stay.
  EXPECT_EQ(function(s, "show").users.size(), 1u);
  EXPECT_EQ(s.run.syms.globals_root.at("total").lines.size(), 2u);
}

TEST(RecordFile, EmptyBodyIsFourBytes) {
  scan_run s(kCKeywords);
  s.scan("void f(void)\n{\n}\n");
  EXPECT_EQ(s.record_bytes(), "\n\t\t\n");
  EXPECT_EQ(function(s, "f").record_pos, 0);
}

TEST(RecordFile, BlocksFollowOneAnother) {
  // An empty body, one with a local only, one with a global use only.
  scan_run s(kCKeywords);
  s.scan(
      "void e(void)\n{\n}\n"
      "void l(void)\n{\n  int i;\n}\n"
      "void g(void)\n{\n  i = 0;\n}\n");
  EXPECT_EQ(dump_records(s.record_bytes()), "|~~||~ i 1 6|||~~^ i 0 10||");
  EXPECT_EQ(function(s, "e").record_pos, 0);
  EXPECT_EQ(function(s, "l").record_pos, 4);
  EXPECT_EQ(function(s, "g").record_pos, 14);
}

TEST(RecordFile, FunctionDefinedTwiceKeepsTheLaterBlock) {
  scan_run s(kCKeywords);
  s.scan("static int f(void)\n{\n  a();\n}\n", "A.C");
  s.scan("\nstatic int f(void)\n{\n  b(); a();\n}\n", "B.C");
  EXPECT_EQ(s.record_bytes(), " a 1\n\t\t\n b 2 a 2\n\t\t\n");
  const func_rec& f = function(s, "f");
  EXPECT_EQ(f.record_pos, 8);
  EXPECT_EQ(f.record_len, 12u);
  EXPECT_EQ(f.line, 2);
  EXPECT_EQ(f.module, 2);
}

TEST(RecordFile, BodyThatNeverClosesLeavesItsParameters) {
  scan_run s(kCKeywords);
  s.scan("int f(int a)\n{\n  x = 1;\n", "A.C");
  s.scan("int g(int b)\n{\n}\n", "B.C");
  // g's block carries f's parameter too; its locals are its own.
  EXPECT_EQ(s.record_bytes(), "\n a 1 b 1\n b 1 1\n\n");
  EXPECT_TRUE(s.run.syms.params_root.empty());
  EXPECT_EQ(function(s, "g").record_pos, 0);

  const func_rec& f = function(s, "f");
  EXPECT_EQ(f.record_pos, -1);
  EXPECT_EQ(f.line, 1);
  EXPECT_EQ(dump_vars(f.locals), "a{t1 l1}");
  EXPECT_EQ(dump_vars(f.globals_used), "x{t0 l3}");
}

TEST(RecordFile, BodyDefinedAgainAfterOneThatNeverClosed) {
  // f's first body never closes; between its two definitions cur_func moves
  // to g, whose block takes f's parameter. The second body goes on with the
  // records the first one left: a keeps its type and gains lines, x stays
  // one global use.
  scan_run s(kCKeywords);
  s.scan("int f(int a)\n{\n  x = a;\n", "A.C");
  s.scan("int g(void)\n{\n}\nint f(a)\n{\n  x = a + 1;\n}\n", "B.C");
  EXPECT_EQ(s.record_bytes(),
            "\n a 1\n\t\n"
            "\n a 0\n a 1 1 3 4 6\n\v x 0 3 6\n\n");
  const func_rec& f = function(s, "f");
  EXPECT_EQ(f.record_pos, 8);
  EXPECT_TRUE(f.locals.empty());
}

// A reader given a block's length reads that block and nothing after it,
// also when the block is longer than the reader's buffer; without a length
// it reads on to the end of the file.
TEST(RecordFile, ReaderStopsAtTheEndOfABlockOfKnownLength) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  std::string first;
  for (int i = 0; first.size() < 10000; ++i)
    first += " n" + std::to_string(i) + " 1";
  first += "\n";
  const std::string second = " after 2\n";
  std::fputs(first.c_str(), file);
  std::fputs(second.c_str(), file);
  const auto read_all = [](record_reader& in) {
    std::string text;
    for (int c = in.get(); c != EOF; c = in.get())
      text.push_back(static_cast<char>(c));
    return text;
  };
  const record_map unmapped;
  record_reader block(unmapped, file, 0,
                      static_cast<std::uint32_t>(first.size()));
  EXPECT_EQ(read_all(block), first);
  record_reader next(unmapped, file, static_cast<long>(first.size()),
                     static_cast<std::uint32_t>(second.size()));
  std::string_view name;
  long number = 0;
  ASSERT_TRUE(next.name(name));
  ASSERT_TRUE(next.number(number));
  EXPECT_EQ(name, "after");
  EXPECT_EQ(number, 2);
  EXPECT_EQ(next.get(), '\n');
  EXPECT_EQ(next.get(), EOF);
  record_reader rest(unmapped, file, 5, 0);
  EXPECT_EQ(read_all(rest), first.substr(5) + second);
  std::fclose(file);
}

// Numbers are read as scanf reads "%ld", whether the reader takes a short
// way (a blank and up to seven digits, with eight bytes to look at) or
// reads byte by byte (near the end of the block, or anything else); a line
// number read as digits is one that "%ld" writes the same.
TEST(RecordFile, NumbersReadAsScanfReadsThem) {
  const char* const items[] = {
      " 0",    " 7",  " 42",  " 1234567", " 12345678",   " 99999999999", " 007",
      " 0012", " -5", " +5",  "  12",     "\t12",        " 12a",         " 9x",
      " x",    " -",  " 1\v", " 1\f",     " 2147483647",
  };
  const std::string tails[] = {"", "\n", " 3 4 5 6 7 8\n", "\t\n"};
  for (const char* item : items) {
    for (const std::string& tail : tails) {
      const std::string text = item + tail;
      SCOPED_TRACE("\"" + text + "\"");
      std::FILE* file = std::tmpfile();
      ASSERT_NE(file, nullptr);
      std::fputs(text.c_str(), file);
      const auto len = static_cast<std::uint32_t>(text.size());
      // As scanf(" %ld%n") would read it.
      long want = 0;
      int used = 0;
      const bool read = std::sscanf(text.c_str(), " %ld%n", &want, &used) == 1;
      const record_map unmapped;
      {
        record_reader in(unmapped, file, 0, len);
        long got = -1;
        ASSERT_EQ(in.number(got), read);
        if (read) {
          EXPECT_EQ(got, want);
          const int next = used < static_cast<int>(text.size())
                               ? static_cast<unsigned char>(
                                     text[static_cast<std::size_t>(used)])
                               : EOF;
          EXPECT_EQ(in.get(), next);
        }
      }
      {
        record_reader in(unmapped, file, 0, len);
        std::uint64_t digits = 0;
        const int n = in.line_number(digits);
        if (n == 0) {
          EXPECT_EQ(in.get(), static_cast<unsigned char>(text[0]));
        } else {
          ASSERT_TRUE(read);
          char bytes[8];
          std::memcpy(bytes, &digits, sizeof bytes);
          EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(n)),
                    std::to_string(want));
          EXPECT_EQ(in.get(), static_cast<unsigned char>(
                                  text[static_cast<std::size_t>(used)]));
        }
      }
      std::fclose(file);
    }
  }
}

// Names end at the first white space however long they are, also where
// bytes below the blank that are not white space come first.
TEST(RecordFile, NamesEndAtWhiteSpace) {
  const std::string names[] = {"a",
                               "abcdefg",
                               "abcdefgh",
                               "abcdefghijklmnopq",
                               std::string("ab\x01"
                                           "cd\x1f") +
                                   "efghijklm",
                               "x.y->z",
                               "\x80\xff"};
  for (const std::string& name : names)
    for (const char* after : {" 1\n", "\n", "\v", "\t", ""}) {
      const std::string text = " " + name + after;
      SCOPED_TRACE("\"" + text + "\"");
      std::FILE* file = std::tmpfile();
      ASSERT_NE(file, nullptr);
      std::fwrite(text.data(), 1, text.size(), file);
      const record_map unmapped;
      record_reader in(unmapped, file, 0,
                       static_cast<std::uint32_t>(text.size()));
      std::string_view got;
      ASSERT_TRUE(in.name(got));
      EXPECT_EQ(got, name);
      EXPECT_EQ(in.get(),
                *after != '\0' ? static_cast<unsigned char>(*after) : EOF);
      std::fclose(file);
    }
}

// Through the file's map a reader gives the same blocks, read where they
// lie; a block the map does not hold (written after it was made, or of
// unknown length) is read from the file.
TEST(RecordFile, MappedReaderGivesTheSameBlocks) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  const std::string first = " f 1\n\t\t\n";
  const std::string second(9000, ' ');
  const std::string third = " later 3\n";
  std::fputs(first.c_str(), file);
  std::fputs((second + "x").c_str(), file);
  record_map map;
  map.map(file);
  std::fputs(third.c_str(), file);
  const auto read_all = [](record_reader& in) {
    std::string text;
    for (int c = in.get(); c != EOF; c = in.get())
      text.push_back(static_cast<char>(c));
    return text;
  };
  const auto len = [](const std::string& s) {
    return static_cast<std::uint32_t>(s.size());
  };
  struct Case {
    long pos;
    std::uint32_t len;
    std::string text;
  } cases[] = {
      {0, len(first), first},
      {static_cast<long>(first.size()), len(second) + 1, second + "x"},
      {static_cast<long>(first.size() + second.size() + 1), len(third), third},
      {static_cast<long>(first.size() + second.size()), 0, "x" + third},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    record_reader in(map, file, c.pos, c.len);
    EXPECT_EQ(read_all(in), c.text);
  }
  record_reader in(map, file, 0, len(first));
  std::string_view name;
  long number = 0;
  ASSERT_TRUE(in.name(name));
  ASSERT_TRUE(in.number(number));
  EXPECT_EQ(name, "f");
  EXPECT_EQ(name.data(), map.at(1));  // in place, not a copy
  EXPECT_EQ(number, 1);
  std::fclose(file);
}

// Blocks handed to a writer reach the file whole and in order, however they
// fall on its pieces: written at once outside a session, gathered and
// written by the session's thread (or at its end, when too few came to
// start one) inside.
TEST(RecordFile, WriterKeepsEveryBlockInOrder) {
  struct Case {
    const char* what;
    bool threaded;
    std::size_t blocks;
    std::size_t big_every;  // every so many blocks, one longer than a piece
  } cases[] = {
      {"no thread", false, 2000, 0},
      {"a few blocks", true, 3, 0},
      {"pieces over and over", true, 60000, 0},
      {"blocks longer than a piece", true, 3000, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::string expected;
    {
      record_writer writer;
      writer.write(file, "before ", 7);  // outside a session
      writer.begin(file, c.threaded);
      for (std::size_t i = 0; i < c.blocks; ++i) {
        std::string block = " f" + std::to_string(i) + " " +
                            std::to_string(i % 97) + "\n\t\t\n";
        if (c.big_every != 0 && i % c.big_every == 1)
          block.append(record_writer::kPiece + i,
                       static_cast<char>('a' + i % 26));
        writer.write(file, block.data(), block.size());
        expected += block;
      }
      writer.end();
      writer.write(file, "after", 5);
    }
    EXPECT_TRUE(file_text(file) == "before " + expected + "after");
    EXPECT_FALSE(std::ferror(file));
    std::fclose(file);
  }
}

// A write that fails in the session's thread leaves the file's error flag
// set for the check after the scan.
TEST(RecordFile, WriterThreadLeavesWriteErrorsOnTheFile) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full";
  record_writer writer;
  writer.begin(full, true);
  const std::string block(1000, 'x');
  for (int i = 0; i < 2000; ++i) writer.write(full, block.data(), block.size());
  writer.end();
  EXPECT_TRUE(std::ferror(full));
  std::fclose(full);
}

}  // namespace
}  // namespace vintra
