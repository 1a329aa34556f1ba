#!/usr/bin/env bash
# Hostile inputs, one case per call: hostile.sh BINARY CASE
#
# Each case builds its input in a fresh temporary directory (large inputs are
# generated here, never stored), runs vintra on it under a time bound and
# checks that the run ended normally: the expected exit status, the expected
# messages on standard error, and a report that holds what the input implies
# (module lines, names, line numbers) and ends with its form feed line.
# Exit status 77 marks a case that cannot run on this machine.
set -u
binary=$(readlink -f "$1")
case_name=$2
limit=${VINTRA_HOSTILE_LIMIT:-120}  # seconds for one run of vintra

work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
# The program reads res_word.txt beside itself: every case gets its own copy
# of both, so a case may replace the word file.
cp "$binary" ./vintra
cp "$(dirname "$binary")/res_word.txt" ./res_word.txt
vintra=$work/vintra

failures=0
fail() {
  echo "FAIL [$case_name]: $*"
  failures=$((failures + 1))
}

# run [-e] ARGS...: runs vintra with its output in out and err; status in
# $status. Standard input is empty.
run() {
  timeout "$limit" "$vintra" "$@" > out 2> err < /dev/null
  status=$?
  if [ "$status" = 124 ]; then fail "vintra $* took more than ${limit}s"; fi
  if [ "$status" -ge 128 ]; then fail "vintra $* died of signal $((status - 128))"; fi
}

expect_status() {
  [ "$status" = "$1" ] || fail "exit status $status, expected $1"
}
expect_err() {  # the whole of standard error, with printf escapes
  local want
  want=$(printf "$1"; printf x)
  local got
  got=$(cat err; printf x)
  [ "$got" = "$want" ] || fail "standard error is $(od -c err | head -5)"
}
expect_out() {  # an extended regular expression some line of out matches
  grep -Eq -- "$1" out || fail "no output line matches: $1"
}
expect_no_out() {
  if grep -Eq -- "$1" out; then fail "an output line matches: $1"; fi
}
expect_report_end() {
  [ "$(tail -c 2 out | od -An -c | tr -d ' ')" = '\f\n' ] ||
    fail "the report does not end with a form feed line"
}
# A normal end: status 0, nothing on standard error, a complete report.
expect_clean() {
  expect_status 0
  expect_err ''
  expect_report_end
}
# The line numbers listed for a global in the globals section, one a line.
global_lines() {
  awk -v name="$1" '
    /G L O B A L  V A R I A B L E S/ { in_section = 1; next }
    /^\f/ { in_section = 0 }
    !in_section { next }
    /^     [^ ]+ \[/ { in_entry = ($1 == name); next }
    /^-+$/ { in_entry = 0 }
    in_entry { for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+$/) print $i }' out
}

case "$case_name" in

empty_file)
  : > empty.c
  run empty.c
  expect_clean
  expect_out '^Module 1: empty\.c$'
  expect_out 'F U N C T I O N  S U M M A R Y'
  expect_out "No functions found in any of the modules xref'ed"
  ;;

binary_nul)
  # NUL bytes end the text of their line; what precedes them is scanned.
  printf 'int a\0b;\nint main(void)\n{\n  c\0d(1);\n  run();\n}\n' > nul.c
  run nul.c
  expect_clean
  expect_out '^Module 1: nul\.c$'
  expect_out '^\{nul\.c +\} +: +2 +: +main\(\)  \[int\]$'
  [ "$(global_lines a)" = 1 ] || fail "a is not a global of line 1"
  [ "$(global_lines c)" = 4 ] || fail "c is not used on line 4"
  expect_no_out '^     [bd] \['
  expect_out '^ +\{nul\.c +\} +run\(\)$'
  # A real binary, the program itself, and a megabyte of NUL bytes.
  cp "$binary" prog.c
  head -c 1000000 /dev/zero > zeros.c
  run prog.c zeros.c
  expect_clean
  expect_out '^Module 1: prog\.c$'
  expect_out '^Module 2: zeros\.c$'
  ;;

long_line_20mb)
  # Minified code: 20 MB on one line, then a second line.
  awk 'BEGIN {
    while (n < 20000000) {
      s = sprintf("int v%d;int f%d(int a){return g%d(a)+v%d;}", i, i, i, i)
      printf "%s", s; n += length(s); i++
    }
    printf "\nint after;\n"
  }' > long.c
  [ "$(wc -l < long.c)" = 2 ] || fail "generator made $(wc -l < long.c) lines"
  run -x long.c
  expect_clean
  [ "$(global_lines v0)" = 1 ] || fail "v0 is not a global of line 1"
  [ "$(global_lines after)" = 2 ] || fail "after is not a global of line 2"
  expect_out '^     v123456 \[int\]'
  ;;

nested_braces)
  # 1,000,000 braces opened and closed on one line inside a function body,
  # then 1,000,000 lines of opening braces that never close.
  {
    printf 'int main(void)\n{\n'
    awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "{"; printf "deep = 1;";
                 for (i = 0; i < 1000000; i++) printf "}"; printf "\n" }'
    printf '}\nint after(void)\n{\n  deep = 2;\n}\n'
  } > braces.c
  awk 'BEGIN { for (i = 0; i < 1000000; i++) print "{" }' > open.c
  run braces.c open.c
  expect_clean
  expect_out '^\{braces\.c +\} +: +5 +: +after\(\)  \[int\]$'
  [ "$(global_lines deep | tr '\n' ' ')" = '3 7 ' ] ||
    fail "deep is listed on lines $(global_lines deep | tr '\n' ' ')"
  expect_out '^Module 2: open\.c$'
  ;;

unterminated_at_eof)
  printf 'int a;\n/* never closed\nint hidden1;\n' > comment.c
  printf 'int b;\nchar *s = "never closed\nint hidden2;' > string.c
  printf "int c;\nchar q = 'x" > char.c
  printf 'int d;\nint f(void)\n{\n  int hidden3 = "\\' > escape.c
  run comment.c string.c char.c escape.c
  expect_clean
  for m in comment string char escape; do expect_out "^Module [0-9]: $m\\.c$"; done
  for v in a b c d; do
    [ "$(global_lines $v)" = 1 ] || fail "$v is not a global of line 1"
  done
  expect_no_out 'hidden[12]'
  ;;

eof_in_function)
  printf 'int f(int p)\n{\n  g(p);\n  if (p) {\n' > open.c
  run open.c
  expect_clean
  expect_out '^\{open\.c +\} +: +1 +: +f\(\)  \[int\]$'
  expect_out '^\{open\.c +\} +: +\[NONE\] +: +g\(\)  \[int\]$'
  # No body closed: no block, so f is drawn as a leaf.
  expect_out '^open\.c +:f$'
  ;;

stray_close_brace)
  printf '}\nint main(void)\n{\n  run();\n}\nint x;\n' > stray.c
  run stray.c
  expect_clean
  expect_out '^\{stray\.c +\} +: +2 +: +main\(\)  \[int\]$'
  # The depth never returns to 0, so the body of main never closes (no
  # block: main is drawn as a leaf) and x is taken for a local of main.
  expect_out '^stray\.c +:main$'
  expect_no_out '^stray\.c +:\|_run'
  [ -z "$(global_lines x)" ] || fail "x is listed as a global"
  ;;

two_million_lines)
  # Line numbers past the 16-bit limits: uses of g on chosen lines.
  awk 'BEGIN {
    want[32767]; want[32768]; want[65535]; want[65536]; want[65537];
    want[1999990]
    print "int g;"; print "int main(void)"; print "{"
    for (n = 4; n < 1999995; n++) print ((n in want) ? "  g = 1;" : "")
    print "}"                          # line 1999995
    print "int late(void)"             # line 1999996
    print "{"
    print "  main();"
    print "}"                          # line 1999999
    print "int last;"                  # line 2000000
  }' > big.c
  [ "$(wc -l < big.c)" = 2000000 ] || fail "generator made $(wc -l < big.c) lines"
  run big.c
  expect_clean
  [ "$(global_lines g | tr '\n' ' ')" = '1 32767 32768 65535 65536 65537 1999990 ' ] ||
    fail "g is listed on lines $(global_lines g | tr '\n' ' ')"
  [ "$(global_lines last)" = 2000000 ] || fail "last is not a global of line 2000000"
  expect_out '^\{big\.c +\} +: +1999996 +: +late\(\)  \[int\]$'
  expect_out '^late\(\)  \[int\] : \{big\.c\} : 1999996$'
  ;;

sorted_functions)
  # 100,000 functions defined in name order, all called from main.
  awk 'BEGIN {
    for (i = 0; i < 100000; i++)
      printf "int f%06d(int p)\n{\n  return p;\n}\n", i
    print "int main(void)"; print "{"
    for (i = 0; i < 100000; i++) printf "  f%06d(%d);\n", i, i
    print "}"
  }' > many.c
  run many.c
  expect_clean
  grep -E '^\{many\.c +\} +: +[0-9]+ +: +' out |
    sed -E 's/.*: +([a-z0-9]+)\(\).*/\1/' > summary_names
  [ "$(wc -l < summary_names)" = 100001 ] ||
    fail "function summary lists $(wc -l < summary_names) functions"
  sort -c summary_names || fail "function summary is not in name order"
  expect_out '^\{many\.c +\} +: +399997 +: +f099999\(\)  \[int\]$'
  # The call tree lists every callee of main, in the order of the calls.
  grep -E '^many\.c +:\|_f[0-9]+ $' out | sed -E 's/.*\|_//; s/ $//' > tree_names
  [ "$(wc -l < tree_names)" = 100000 ] ||
    fail "call tree lists $(wc -l < tree_names) callees of main"
  sort -c tree_names || fail "call tree is not in call order"
  ;;

deep_call_chain)
  # main calls f0, f0 calls f1, ... f99999 calls nothing. The call tree of
  # such a chain is quadratic in size (every line carries its depth in bars),
  # so the cross reference is checked whole, the tree only for its size and
  # last line.
  awk 'BEGIN {
    print "int main(void)"; print "{"; print "  f0();"; print "}"
    for (i = 0; i < 100000; i++) {
      printf "int f%d(void)\n{\n", i
      if (i < 99999) printf "  f%d();\n", i + 1
      print "}"
    }
  }' > chain.c
  run -x chain.c
  expect_clean
  last_line=$((5 + 4 * 99999))
  expect_out "^f99999\\(\\)  \\[int\\] : \\{chain\\.c\\} : $last_line\$"
  expect_out "^\\{chain\\.c +\\} +: +$last_line +: +f99999\\(\\)  \\[int\\]\$"
  # The whole tree, counted as it streams by.
  timeout "$limit" "$vintra" -t chain.c 2> err < /dev/null |
    awk 'END { print NR } /\|_f99999 $/ { last = length($0) } END { print last }' > tree_size
  pipe_status=("${PIPESTATUS[@]}")
  status=${pipe_status[0]}
  [ "$status" = 124 ] && fail "the call tree took more than ${limit}s"
  expect_status 0
  expect_err ''
  # main, 100,000 callees, one spacer line, the heading and page lines.
  [ "$(sed -n 1p tree_size)" -gt 100001 ] || fail "tree has $(sed -n 1p tree_size) lines"
  # f99999 is at depth 100000: 13 columns, 2 per level above it, then "|_",
  # the name and a blank.
  [ "$(sed -n 2p tree_size)" = $((13 + 2 * 99999 + 2 + 6 + 1)) ] ||
    fail "the line of f99999 is $(sed -n 2p tree_size) columns long"
  ;;

include_cycle)
  printf '#include "a.h"\nint main(void)\n{\n  from_b();\n}\n' > main.c
  printf '#include "a.h"\n#include "b.h"\nint in_a;\n' > a.h
  printf '#include "a.h"\n#include "b.h"\n#include "main.c"\nint from_b(void)\n{\n}\n' > b.h
  run main.c
  expect_clean
  [ "$(grep -c 'Header:' out)" = 2 ] || fail "$(grep -c 'Header:' out) Header: lines"
  expect_out '^  Header: a\.h$'
  expect_out '^    Header: b\.h$'
  expect_out '^\{b\.h +\} +: +4 +: +from_b\(\)  \[int\]$'
  ;;

include_special_files)
  mkdir dir.h
  mkfifo fifo.h
  printf '#include "dir.h"\n#include "fifo.h"\n#include "/dev/zero"\n#include <dir.h>\nint after;\n' > inc.c
  run -i inc.c
  expect_clean
  for name in dir.h fifo.h /dev/zero; do
    expect_out "^\\* \\* \\* Unable to open: $name\$"
  done
  [ "$(grep -c 'Unable to open: dir.h' out)" = 2 ] || fail "dir.h not tried twice"
  [ "$(global_lines after)" = 5 ] || fail "after is not a global of line 5"
  ;;

spec_names_directory)
  # Only regular files match: a directory, a FIFO and a device do not,
  # named alone or matched by a wildcard.
  mkdir sub sub/d.c
  mkfifo sub/p.c
  printf 'int x;\n' > sub/x.c
  run sub sub/d.c sub/p.c /dev/zero 'sub/*.c'
  expect_status 2  # the report is made, but files were missing
  cant_find='\n\aERROR: Can'"'"'t find: '
  expect_err "${cant_find}sub\n${cant_find}sub/d.c\n${cant_find}sub/p.c\n${cant_find}/dev/zero\n"
  expect_out '^Module 1: x\.c$'
  expect_no_out '^Module 2'
  expect_report_end
  ;;

unreadable_file)
  printf 'int secret;\n' > locked.c
  printf 'int open_one;\n' > open.c
  chmod 000 locked.c
  as_user=()
  if [ "$(id -u)" = 0 ]; then
    # Root reads a mode-000 file: run as nobody instead.
    command -v setpriv > /dev/null || { echo "SKIP: root and no setpriv"; exit 77; }
    chmod 644 open.c
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    "${as_user[@]}" test -x "$vintra" || { echo "SKIP: nobody cannot run $vintra"; exit 77; }
  fi
  timeout "$limit" "${as_user[@]}" "$vintra" locked.c open.c > out 2> err < /dev/null
  status=$?
  expect_status 2
  expect_err '\n\aERROR: Can'"'"'t open: locked.c\n'
  expect_out '^Module 1: open\.c$'
  expect_no_out 'secret'
  expect_report_end
  ;;

unreadable_directory)
  # With --recursive a directory that cannot be read is reported and
  # skipped, the rest of the tree is read, and the run ends with status 2.
  mkdir -p src/locked/inner src/open
  printf 'int secret;\n' > src/locked/s.c
  printf 'int open_one;\n' > src/open/o.c
  printf 'int top_one;\n' > src/top.c
  chmod 000 src/locked
  as_user=()
  if [ "$(id -u)" = 0 ]; then
    # Root reads a mode-000 directory: run as nobody instead.
    command -v setpriv > /dev/null || { echo "SKIP: root and no setpriv"; exit 77; }
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    "${as_user[@]}" test -x "$vintra" || { echo "SKIP: nobody cannot run $vintra"; exit 77; }
  fi
  timeout "$limit" "${as_user[@]}" "$vintra" --recursive src > out 2> err < /dev/null
  status=$?
  chmod 755 src/locked
  expect_status 2
  expect_err '\n\aERROR: Can'"'"'t open: src/locked\n'
  expect_out '^Module 1: src/open/o\.c$'
  expect_out '^Module 2: src/top\.c$'
  expect_no_out 'secret'
  expect_report_end
  ;;

no_thread)
  # Two files read ahead, function records enough to be written by a
  # thread of their own and a verbose section large enough to be made by
  # two threads, where no second thread can be started (one process at
  # most for the user): the report is the one the same run makes with the
  # threads.
  command -v prlimit > /dev/null || { echo "SKIP: no prlimit"; exit 77; }
  awk 'BEGIN { for (i = 0; i < 20000; i++)
    printf "int f%d(int a)\n{\n  return g(a) + %d;\n}\n", i, i }' > many.c
  printf '#include "many.h"\nint g(int a)\n{\n  return f7(a) + h;\n}\n' > more.c
  printf 'int h;\n' > many.h
  run -x many.c more.c
  expect_clean
  mv out with_thread
  as_user=()
  if [ "$(id -u)" = 0 ]; then
    # Root is not held to the process limit: run as nobody instead.
    command -v setpriv > /dev/null || { echo "SKIP: root and no setpriv"; exit 77; }
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    "${as_user[@]}" test -x "$vintra" || { echo "SKIP: nobody cannot run $vintra"; exit 77; }
  fi
  # A leak check at exit needs a thread of its own: not in this run.
  timeout "$limit" "${as_user[@]}" env \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    prlimit --nproc=1 "$vintra" -x many.c more.c > out 2> err < /dev/null
  status=$?
  expect_clean
  cmp -s <(sed 's/Printed on: .*//' with_thread) <(sed 's/Printed on: .*//' out) ||
    fail "the report without a second thread differs"
  ;;

res_word_directory)
  rm res_word.txt
  mkdir res_word.txt
  printf 'int x;\n' > x.c
  run x.c
  expect_status 1
  expect_err '\n\aERROR: Can'"'"'t find res_word.txt\n* * * * Terminating...\n'
  [ ! -s out ] || fail "output written without the reserved words"
  ;;

res_word_empty)
  : > res_word.txt
  printf 'int count;\nint main(void)\n{\n  return count;\n}\n' > x.c
  run x.c
  expect_clean
  # Without reserved words the keywords are names like any other.
  expect_out '^     int \[unknown\]'
  expect_out '^\{x\.c +\} +: +2 +: +main\(\)  \[int\]$'
  expect_out '^     return \[unknown\]$'
  ;;

res_word_100k_sorted)
  # The word tree keeps the shape the words arrive in: sorted words make it
  # one long chain.
  awk 'BEGIN { for (i = 0; i < 100000; i++) printf "w%06d\n", i }' >> res_word.txt
  awk 'BEGIN {
    print "int main(void)"; print "{"
    for (i = 0; i < 100000; i += 7) printf "  w%06d = x%d;\n", i, i
    print "}"
  }' > x.c
  run x.c
  expect_clean
  expect_no_out 'w0[0-9]{5}'
  expect_out '^     x99995 \[unknown\]'
  [ "$(global_lines x50001)" = 7146 ] || fail "x50001 is not used on line 7146"
  ;;

unclosed_parens)
  # Names followed by "(" outside any function, nested far: on one long
  # line that never closes them, and over many lines that close them all.
  awk 'BEGIN { for (i = 0; i < 1000000; i++) printf "f%d(", i % 1000; printf "\n" }' > line.c
  awk 'BEGIN { for (i = 0; i < 200000; i++) printf "g%d(\n", i % 1000
               for (i = 0; i < 200000; i++) print ") x"; print "int after;" }' > lines.c
  run line.c lines.c
  expect_clean
  [ "$(global_lines f999)" = 1 ] || fail "f999 is not a global of line 1"
  [ "$(global_lines g0 | head -1)" = 1 ] || fail "g0 is not a global of line 1"
  [ "$(global_lines after)" = 400001 ] || fail "after is not a global of line 400001"
  ;;

deep_includes)
  # Headers nested 5,000 deep: each one open while the next is scanned.
  depth=5000
  ulimit -n 5100 2> /dev/null || depth=900
  awk -v depth=$depth 'BEGIN { for (i = 0; i < depth; i++) {
      f = sprintf("h%d.h", i)
      printf "#include \"h%d.h\"\nint in_h%d;\n", i + 1, i > f; close(f) } }'
  printf 'int in_h%d;\n' $depth > h$depth.h
  printf '#include "h0.h"\n' > deep.c
  run deep.c
  expect_clean
  [ "$(grep -c 'Header:' out)" = $((depth + 1)) ] ||
    fail "$(grep -c 'Header:' out) Header: lines"
  expect_out "^ {$((2 * depth + 2))}Header: h$depth\\.h\$"
  [ "$(global_lines in_h$((depth - 1)))" = 2 ] ||
    fail "in_h$((depth - 1)) is not a global of line 2"
  ;;

stdout_full)
  printf 'int x;\nint main(void)\n{\n  x = 1;\n}\n' > x.c
  [ -w /dev/full ] || { echo "SKIP: no /dev/full"; exit 77; }
  timeout "$limit" "$vintra" x.c > /dev/full 2> err < /dev/null
  status=$?
  expect_status 1
  expect_err 'vintra: error writing standard output: No space left on device\n'
  # A report larger than any output buffer.
  awk 'BEGIN { for (i = 0; i < 20000; i++) printf "int v%d;\n", i }' > many.c
  timeout "$limit" "$vintra" many.c > /dev/full 2> err < /dev/null
  status=$?
  expect_status 1
  expect_err 'vintra: error writing standard output: No space left on device\n'
  # A missing file does not change the status of the write error.
  timeout "$limit" "$vintra" x.c gone.c > /dev/full 2> err < /dev/null
  status=$?
  expect_status 1
  expect_err '\n\aERROR: Can'"'"'t find: gone.c\nvintra: error writing standard output: No space left on device\n'
  ;;

record_file_full)
  # The record file may not grow past 64 KB (the size limit of the process,
  # which standard output on a pipe does not meet).
  awk 'BEGIN { for (i = 0; i < 20000; i++) printf "int f%d(int p)\n{\n  g(p);\n}\n", i }' > many.c
  (trap '' XFSZ; ulimit -f 64; exec timeout "$limit" "$vintra" many.c 2> err < /dev/null) | cat > out
  status=${PIPESTATUS[0]}
  expect_status 1
  expect_err '\n\aERROR: Can'"'"'t write temporary output file...terminating...\n'
  expect_out '^Module 1: many\.c$'
  expect_no_out 'F U N C T I O N S'
  # Over two files the blocks are written by a thread of their own while
  # the scan goes on; its failed writes end the run the same way.
  awk 'BEGIN { for (i = 0; i < 20000; i++) printf "int h%d(int p)\n{\n  g(p);\n}\n", i }' > more.c
  (trap '' XFSZ; ulimit -f 64; exec timeout "$limit" "$vintra" many.c more.c 2> err < /dev/null) | cat > out
  status=${PIPESTATUS[0]}
  expect_status 1
  expect_err '\n\aERROR: Can'"'"'t write temporary output file...terminating...\n'
  expect_out '^Module 2: more\.c$'
  expect_no_out 'F U N C T I O N S'
  ;;

*)
  echo "unknown case: $case_name"
  exit 2
  ;;
esac

if [ "$failures" -gt 0 ]; then
  echo "--- standard error:"; head -c 2000 err 2>/dev/null
  echo "--- standard output (head):"; head -40 out 2>/dev/null
  exit 1
fi
echo "ok: $case_name"
