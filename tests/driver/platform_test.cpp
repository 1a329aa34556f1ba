#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/date.h"
#include "base/files.h"
#include "base/memory.h"

namespace vintra {
namespace {

TEST(WildcardMatch, Table) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.c", "a.c", true},     {"*.c", "a.h", false},
      {"*.c", ".c", true},      {"*.c", "a.c.h", false},
      {"?.c", "a.c", true},     {"?.c", "ab.c", false},
      {"a?", "a", false},       {"*", "", true},
      {"", "", true},           {"", "a", false},
      {"a*b*c", "axbyc", true}, {"a*b*c", "axbyd", false},
      {"a*b", "ab", true},      {"a*a", "a", false},
      {"*ab", "aab", true},     {"*x*y", "axxzy", true},
      {"**", "abc", true},      {"*?", "", false},
      {"A*", "abc", false},     {"*.*", "abc", false},
      {"[a].c", "a.c", false},  {"[a].c", "[a].c", true},
      {"a\\b", "a\\b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " vs " + c.name);
    EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match);
  }
}

class FileSpec : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vintra_spec_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = std::string(tmpl) + "/";
    for (const char* name : {"b.c", "a.c", "A.c", "_z.c", ".hidden.c", "x.h",
                             "ab.c", "\xc3\xa9.c"})
      touch(name);
    ASSERT_EQ(::mkdir((dir_ + "dir.c").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("a.c", (dir_ + "link.c").c_str()), 0);
    ASSERT_EQ(::symlink("missing", (dir_ + "dangling.c").c_str()), 0);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void touch(const std::string& name) {
    std::FILE* f = std::fopen((dir_ + name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  std::string dir_;
};

TEST_F(FileSpec, MatchesRegularFilesInByteOrder) {
  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  } cases[] = {
      {"*.c", {"A.c", "_z.c", "a.c", "ab.c", "b.c", "link.c", "\xc3\xa9.c"}},
      {"?.c", {"A.c", "a.c", "b.c"}},
      {".*", {".hidden.c"}},
      {"*",
       {"A.c", "_z.c", "a.c", "ab.c", "b.c", "link.c", "x.h", "\xc3\xa9.c"}},
      {"a.c", {"a.c"}},
      {".hidden.c", {".hidden.c"}},
      {"link.c", {"link.c"}},
      {"dir.c", {}},
      {"dangling.c", {}},
      {"none.c", {}},
      {"*.C", {}},
      {"d*", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(match_file_spec(dir_ + c.pattern), c.names);
  }
}

TEST_F(FileSpec, DirectoryPartIsLiteral) {
  EXPECT_EQ(match_file_spec(dir_ + "dir.c/*"), std::vector<std::string>{});
  touch("dir.c/in.c");
  EXPECT_EQ(match_file_spec(dir_ + "dir.c/*.c"),
            std::vector<std::string>{"in.c"});
  EXPECT_EQ(match_file_spec(dir_ + "di?.c/*.c"), std::vector<std::string>{});
  EXPECT_EQ(match_file_spec(dir_), std::vector<std::string>{});
}

// The sizes of the matched files add up; a directory, a dangling link or a
// file that is not there adds nothing, and a link adds its target's size.
TEST_F(FileSpec, SizesOfTheMatchesAddUp) {
  const auto write = [&](const char* name, std::size_t n) {
    std::FILE* f = std::fopen((dir_ + name).c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(std::string(n, 'x').c_str(), f);
    std::fclose(f);
  };
  write("a.c", 100);
  write("b.c", 2000);
  struct Case {
    const char* pattern;
    std::uintmax_t bytes;
  } cases[] = {
      {"a.c", 100}, {"?.c", 2100},     {"*.c", 2200}, {"link.c", 100},
      {"dir.c", 0}, {"dangling.c", 0}, {"none.c", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::uintmax_t bytes = 7;
    match_file_spec(dir_ + c.pattern, &bytes);
    EXPECT_EQ(bytes, 7 + c.bytes);
  }
}

TEST(FormatDateLine, Table) {
  struct Case {
    int wday, mon, mday, hour, min, sec, year;
    const char* line;
  } cases[] = {
      {6, 11, 5, 8, 7, 6, 2026, "Sat Dec 05 08:07:06 2026\n"},
      {0, 0, 1, 0, 0, 0, 2023, "Sun Jan 01 00:00:00 2023\n"},
      {3, 6, 31, 23, 59, 59, 1999, "Wed Jul 31 23:59:59 1999\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::tm t{};
    t.tm_wday = c.wday;
    t.tm_mon = c.mon;
    t.tm_mday = c.mday;
    t.tm_hour = c.hour;
    t.tm_min = c.min;
    t.tm_sec = c.sec;
    t.tm_year = c.year - 1900;
    const std::string line = format_date_line(t);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.size() + 1, 26u);  // the 26-byte date line
  }
}

// SOURCE_DATE_EPOCH's seconds give a UTC date line; anything but plain
// digits of a time that has a date gives none.
TEST(UtcDateLine, Table) {
  struct Case {
    const char* seconds;
    const char* line;  // nullptr for none
  } cases[] = {
      {"0", "Thu Jan 01 00:00:00 1970\n"},
      {"1700000000", "Tue Nov 14 22:13:20 2023\n"},
      {"0001700000000", "Tue Nov 14 22:13:20 2023\n"},
      {"951782400", "Tue Feb 29 00:00:00 2000\n"},
      {"253402300799", "Fri Dec 31 23:59:59 9999\n"},
      {"", nullptr},
      {"-1", nullptr},
      {"+1", nullptr},
      {" 1", nullptr},
      {"1 ", nullptr},
      {"1.5", nullptr},
      {"1e9", nullptr},
      {"0x10", nullptr},
      // Fits a 64-bit time_t, but its year does not fit the calendar.
      {"9223372036854775807", nullptr},
      {"9223372036854775808", nullptr},
      {"99999999999999999999999999", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("[") + c.seconds + "]");
    const std::optional<std::string> line = utc_date_line(c.seconds);
    if (c.line == nullptr) {
      EXPECT_FALSE(line.has_value()) << *line;
    } else {
      EXPECT_EQ(line.value_or("none"), c.line);
    }
  }
}

// A tree of files and directories, made from a table of paths: a path
// ending in '/' is a directory, "name -> target" a symbolic link, and any
// other path a file of that many bytes as its name is long.
class FileTree : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vintra_tree_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = std::string(tmpl) + "/";
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  void make(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) {
      const std::size_t arrow = p.find(" -> ");
      if (arrow != std::string::npos) {
        std::filesystem::create_symlink(p.substr(arrow + 4),
                                        root_ + p.substr(0, arrow));
      } else if (p.back() == '/') {
        std::filesystem::create_directories(root_ + p);
      } else {
        std::filesystem::create_directories(
            std::filesystem::path(root_ + p).parent_path());
        std::ofstream(root_ + p) << p;
      }
    }
  }
  // The paths matched, each without the root in front.
  std::vector<std::string> match(const std::string& spec,
                                 std::uintmax_t* bytes = nullptr) {
    std::vector<std::string> paths = match_file_tree(root_ + spec, bytes).paths;
    for (std::string& p : paths) p.erase(0, root_.size());
    return paths;
  }
  std::string root_;
};

TEST_F(FileTree, WholePathsInByteOrderHiddenDirectoriesLeftOut) {
  make({"src/a.c", "src/a/b.c", "src/a.b/c.c", "src/a-b.c", "src/B.c",
        "src/a/deep/er/x.c", "src/a/x.h", "src/.git/h.c", "src/a/.cache/y.c",
        "src/.top.c", "src/a/.in.c", "src/dir.c/", "src/dir.c/in.c",
        "src/notes.txt", "src/empty/", "other/o.c"});
  struct Case {
    const char* spec;
    std::vector<std::string> paths;
  } cases[] = {
      // '-' (0x2D) < '.' (0x2E) < '/' (0x2F), whatever the depth.
      {"src",
       {"src/B.c", "src/a-b.c", "src/a.b/c.c", "src/a.c", "src/a/b.c",
        "src/a/deep/er/x.c", "src/dir.c/in.c"}},
      {"src/",
       {"src/B.c", "src/a-b.c", "src/a.b/c.c", "src/a.c", "src/a/b.c",
        "src/a/deep/er/x.c", "src/dir.c/in.c"}},
      {"src/*.h", {"src/a/x.h"}},
      {"src/?.c",
       {"src/B.c", "src/a.b/c.c", "src/a.c", "src/a/b.c", "src/a/deep/er/x.c"}},
      // The last component is a name to look for in every directory.
      {"src/b.c", {"src/a/b.c"}},
      {"src/a", {"src/a/b.c", "src/a/deep/er/x.c"}},
      // A hidden file needs a pattern beginning with '.'; a hidden
      // directory is never entered.
      {"src/.*", {"src/.top.c", "src/a/.in.c"}},
      {"src/a/deep", {"src/a/deep/er/x.c"}},
      {"src/*.txt", {"src/notes.txt"}},
      {"src/empty", {}},
      {"src/none/*.c", {}},
      {"src/a.c/*.c", {}},
      {"src/*.y", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spec);
    EXPECT_EQ(match(c.spec), c.paths);
  }
}

TEST_F(FileTree, ADirectoryIsReadOnceWhereItReallyIs) {
  make({"src/lib/l.c", "src/lib/sub/s.c", "src/zz/z.c", "out/o.c",
        "out/inner/i.c",
        // Links met before the directories they name, a link back up (a
        // cycle), a link to a directory outside, two links to it, and
        // dangling and hidden ones.
        "src/a_lib -> lib", "src/lib/sub/up -> ../..", "src/zz/loop -> .",
        "src/m_out -> ../out", "src/n_out -> ../out",
        "src/zz/inner -> ../../out/inner", "src/dangling -> nothere",
        "src/.hidden -> ../out", "src/link.c -> lib/l.c"});
  EXPECT_EQ(match("src"),
            (std::vector<std::string>{"src/lib/l.c", "src/lib/sub/s.c",
                                      "src/link.c", "src/m_out/inner/i.c",
                                      "src/m_out/o.c", "src/zz/z.c"}));
}

TEST_F(FileTree, TheCurrentDirectoryWithoutADirectoryPart) {
  make({"a.c", "d/b.c", "d/e/c.c", ".h/x.c"});
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(root_);
  const file_tree_matches plain = match_file_tree("*.c");
  const file_tree_matches dot = match_file_tree(".");
  std::filesystem::current_path(saved);
  EXPECT_EQ(plain.paths, (std::vector<std::string>{"a.c", "d/b.c", "d/e/c.c"}));
  EXPECT_EQ(dot.paths,
            (std::vector<std::string>{"./a.c", "./d/b.c", "./d/e/c.c"}));
  EXPECT_TRUE(plain.unreadable.empty());
}

TEST_F(FileTree, SizesOfTheMatchesAddUp) {
  make({"a.c", "d/bb.c", "d/x.h", "l -> d"});
  std::uintmax_t bytes = 5;
  EXPECT_EQ(match("*.c", &bytes), (std::vector<std::string>{"a.c", "d/bb.c"}));
  EXPECT_EQ(bytes, 5u + 3 + 6);
}

TEST(ReadPathList, OneAPathAsWritten) {
  struct Case {
    std::string text;
    std::vector<std::string> paths;
  } cases[] = {
      {"", {}},
      {"a.c\nsrc/b.c\n", {"a.c", "src/b.c"}},
      {"a.c\r\nb.c\r\n", {"a.c", "b.c"}},
      {"\n\n  \n\t\r\na.c\n\n", {"a.c"}},
      {"last.c", {"last.c"}},
      {"last.c\r", {"last.c"}},
      // Nothing but the line end is taken off: blanks, '*' and a carriage
      // return inside the line belong to the path.
      {" a b.c \n*.c\nx\ry.c\n", {" a b.c ", "*.c", "x\ry.c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::FILE* in = std::tmpfile();
    ASSERT_NE(in, nullptr);
    std::fwrite(c.text.data(), 1, c.text.size(), in);
    std::rewind(in);
    EXPECT_EQ(read_path_list(in), c.paths);
    std::fclose(in);
  }
}

// Four places that may hold a res_word.txt, and a current directory.
class WordFilePlaces : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vintra_words_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = std::string(tmpl) + "/";
    for (const char* d : {"start", "exe", "data1", "data2", "cwd"})
      ASSERT_EQ(::mkdir((root_ + d).c_str(), 0755), 0);
    places_.start_path = root_ + "start/vintra";
    places_.exe_path = root_ + "exe/vintra";
    places_.data_dirs = {root_ + "data1/", root_ + "data2/"};
    saved_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(root_ + "cwd");
  }
  void TearDown() override {
    std::filesystem::current_path(saved_cwd_);
    std::filesystem::remove_all(root_);
  }
  // Puts a res_word.txt into each of the directories named.
  void place(const std::vector<std::string>& dirs) {
    for (const std::string& d : dirs) {
      std::FILE* f = std::fopen((root_ + d + "/res_word.txt").c_str(), "w");
      ASSERT_NE(f, nullptr);
      std::fclose(f);
    }
  }
  std::string root_;
  word_file_places places_;
  std::filesystem::path saved_cwd_;
};

TEST_F(WordFilePlaces, FirstPlaceThatHoldsTheFileWins) {
  struct Case {
    std::vector<std::string> holding;
    const char* found;  // directory of the file found, "" for none
  } cases[] = {
      {{"start", "exe", "data1", "data2", "cwd"}, "start"},
      {{"exe", "data1", "data2", "cwd"}, "exe"},
      {{"data1", "data2", "cwd"}, "data1"},
      {{"data2", "cwd"}, "data2"},
      {{"cwd"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("first: ") + c.found);
    for (const char* d : {"start", "exe", "data1", "data2", "cwd"})
      std::filesystem::remove(root_ + d + "/res_word.txt");
    place(c.holding);
    const std::string want =
        *c.found ? root_ + c.found + "/res_word.txt" : std::string();
    EXPECT_EQ(find_word_file(places_), want);
  }
}

TEST_F(WordFilePlaces, StartedByBareNameTheCurrentDirectoryIsNotSearched) {
  place({"cwd", "data2"});
  places_.start_path = "vintra";
  EXPECT_EQ(find_word_file(places_), root_ + "data2/res_word.txt");
  place({"exe"});
  EXPECT_EQ(find_word_file(places_), root_ + "exe/res_word.txt");
  // Without a known executable the data directories are left.
  places_.exe_path.clear();
  EXPECT_EQ(find_word_file(places_), root_ + "data2/res_word.txt");
}

TEST_F(WordFilePlaces, ARelativeStartPathIsTakenFromTheCurrentDirectory) {
  ASSERT_EQ(::mkdir((root_ + "cwd/sub").c_str(), 0755), 0);
  place({"cwd/sub", "exe"});
  places_.start_path = "sub/vintra";
  EXPECT_EQ(find_word_file(places_), "sub/res_word.txt");
  places_.start_path = "./vintra";
  EXPECT_EQ(find_word_file(places_), root_ + "exe/res_word.txt");
}

TEST_F(WordFilePlaces, OnlyARegularFileCounts) {
  ASSERT_EQ(::mkdir((root_ + "start/res_word.txt").c_str(), 0755), 0);
  ASSERT_EQ(::symlink((root_ + "data2/res_word.txt").c_str(),
                      (root_ + "exe/res_word.txt").c_str()),
            0);
  place({"data1"});
  // A directory and a dangling link are passed over.
  EXPECT_EQ(find_word_file(places_), root_ + "data1/res_word.txt");
  // A link to a file is the file.
  place({"data2"});
  EXPECT_EQ(find_word_file(places_), root_ + "exe/res_word.txt");
}

TEST(ProgramWordFilePlaces, ExecutableAndInstalledDataDirectory) {
  const word_file_places places = program_word_file_places("x/vintra");
  EXPECT_EQ(places.start_path, "x/vintra");
  EXPECT_EQ(places.exe_path,
            std::filesystem::read_symlink("/proc/self/exe").string());
  ASSERT_FALSE(places.data_dirs.empty());
  for (const std::string& d : places.data_dirs) {
    SCOPED_TRACE(d);
    EXPECT_EQ(d.back(), '/');
    EXPECT_EQ(d.find("/../"), std::string::npos);
    EXPECT_EQ(d.find("/./"), std::string::npos);
  }
  // First the data directory as seen from the executable, last the one the
  // program was built to be installed with.
  const std::filesystem::path exe_dir =
      std::filesystem::path(places.exe_path).parent_path();
  EXPECT_EQ(
      places.data_dirs.front(),
      (exe_dir / VINTRA_DATA_DIR_FROM_BIN / "").lexically_normal().string());
  EXPECT_EQ(places.data_dirs.back(), VINTRA_INSTALL_DATA_DIR "/");
}

// The VmFlags of the mapping of this process that holds address a, or ""
// when /proc tells nothing of it.
[[maybe_unused]] std::string mapping_flags(std::uintptr_t a) {
  std::ifstream smaps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    std::uintptr_t lo, hi;
    char dash;
    std::istringstream head(line);
    if (head >> std::hex >> lo >> dash >> hi && dash == '-') {
      inside = lo <= a && a < hi;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return "";
}

// CTest runs each test of this program in a process of its own, so the
// heap settings made here reach no other test.
TEST(PrepareHeap, GrowsTheHeapForLargeRunsOnlyAndAsksForHugePages) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the heap is glibc's only without a sanitizer";
#else
  if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage"))
    GTEST_SKIP() << "no huge pages in this kernel";
  const auto brk = [] { return reinterpret_cast<std::uintptr_t>(::sbrk(0)); };
  const std::uintptr_t start = brk();
  prepare_heap(std::uintmax_t{4} << 20 >> 1);  // 2 MB of text: nothing
  EXPECT_EQ(brk(), start);

  constexpr std::uintmax_t kText = std::uintmax_t{64} << 20;
  prepare_heap(kText);
  const std::uintptr_t end = brk();
  // 64 MB and a quarter of the text (less than half as much again as the
  // text, here), less what the heap already had free.
  constexpr std::uintmax_t kMB = std::uintmax_t{1} << 20;
  EXPECT_GE(end - start, 64 * kMB + kText / 4 - 4 * kMB);
  EXPECT_LE(end - start, 64 * kMB + kText / 4 + 8 * kMB);
  const std::uintptr_t huge = std::uintptr_t{2} << 20;
  const std::uintptr_t inside = ((start + huge - 1) & ~(huge - 1)) + huge;
  ASSERT_LT(inside, end);
  EXPECT_NE(mapping_flags(inside).find(" hg"), std::string::npos)
      << mapping_flags(inside);

  // A block of some megabytes now comes from that heap (from its free top,
  // which may begin a little below where it grew), and is usable.
  const std::size_t size = std::size_t{8} << 20;
  auto* block = static_cast<unsigned char*>(std::malloc(size));
  ASSERT_NE(block, nullptr);
  const auto at = reinterpret_cast<std::uintptr_t>(block);
  EXPECT_TRUE(at + size > start && at + size <= end)
      << std::hex << at << " " << start << " " << end;
  for (std::size_t i = 0; i < size; i += 4096)
    block[i] = static_cast<unsigned char>(i >> 12);
  EXPECT_EQ(block[size - 4096],
            static_cast<unsigned char>((size - 4096) >> 12));
  std::free(block);
  EXPECT_EQ(brk(), end);  // freed memory stays in the heap
#endif
}

TEST(PrepareHeap, GrowsTheHeapByAQuarterOfAMemoryLimitAtMost) {
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the heap is glibc's only without a sanitizer";
#else
  if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage"))
    GTEST_SKIP() << "no huge pages in this kernel";
  constexpr std::uintmax_t kMB = std::uintmax_t{1} << 20;
  struct rlimit limit;
  ASSERT_EQ(::getrlimit(RLIMIT_DATA, &limit), 0);
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < 1024 * kMB)
    GTEST_SKIP() << "a lower hard limit already";
  limit.rlim_cur = 1024 * kMB;
  ASSERT_EQ(::setrlimit(RLIMIT_DATA, &limit), 0);
  const auto brk = [] { return reinterpret_cast<std::uintptr_t>(::sbrk(0)); };
  const std::uintptr_t start = brk();
  prepare_heap(4096 * kMB);  // without the limit: 1 GB
  // A quarter of the limit, in 16 MB steps, less what the heap had free
  // (all of it when an earlier test of this process grew it).
  const std::uintptr_t grown = brk() - start;
  EXPECT_GT(grown, 0u);
  EXPECT_LE(grown, 256 * kMB + 16 * kMB);
#endif
}

// Small and large arrays (a mapping of their own) read as zero at first
// and keep what is written, a large one from a huge-page boundary on; moved
// and swapped, an array keeps its memory.
TEST(ZeroedArray, ReadsAsZeroAndKeepsWhatIsWritten) {
  struct alignas(64) item {
    std::uint64_t a;
    std::uint32_t b;
  };
  for (std::size_t n : {std::size_t{1}, std::size_t{1000},
                        (std::size_t{4} << 20) / sizeof(item),
                        (std::size_t{9} << 20) / sizeof(item) + 3}) {
    SCOPED_TRACE(n);
    zeroed_array<item> array(n);
    ASSERT_EQ(array.size(), n);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array.begin()) % alignof(item),
              0u);
    std::size_t nonzero = 0;
    for (const item& x : array) nonzero += x.a != 0 || x.b != 0;
    EXPECT_EQ(nonzero, 0u);
    for (std::size_t i = 0; i < n; ++i)
      array[i] = {i, static_cast<std::uint32_t>(i * 3)};
    if (n * sizeof(item) >= (std::size_t{4} << 20)) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(array.begin()) %
                    (std::uintptr_t{2} << 20),
                0u);
    }
    zeroed_array<item> moved(std::move(array));
    EXPECT_EQ(array.size(), 0u);
    zeroed_array<item> other(2);
    other.swap(moved);
    ASSERT_EQ(other.size(), n);
    EXPECT_EQ(other[n - 1].a, n - 1);
    EXPECT_EQ(other[n - 1].b, static_cast<std::uint32_t>((n - 1) * 3));
    EXPECT_EQ(moved.size(), 2u);
  }
  EXPECT_THROW(zeroed_array<item>(SIZE_MAX / 4), std::bad_alloc);
}

}  // namespace
}  // namespace vintra
