#!/usr/bin/env bash
# Runs one golden case: vintra with the case's arguments, in the case's
# directory, compared byte for byte with expected.out, expected.err and the
# exit status. The date on the "Printed on:" lines is masked.
# With VINTRA_REGEN=1 the expected files are written instead (review the diff
# before committing it).
#
# The run happens in a copy of the case directory (symbolic links followed, so
# a case may link to fixtures shared within tests/golden), so nothing the run
# writes (learn mode's res_word.txt) lands in the source tree. Optional files:
#   res_word.txt     the word list beside the binary instead of the shipped one
#   no_res_word      marker: the binary runs without any res_word.txt beside it
#   stdin            standard input of the run (otherwise /dev/null)
#   expected.learned the res_word.txt that the run leaves in its working
#                    directory (learn mode appends there)
set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
case_dir=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The binary reads res_word.txt from its own directory; a case with its own
# word file, or with none at all, gets a copy of the binary in a directory of
# its own.
if [ -f "$case_dir/res_word.txt" ] || [ -e "$case_dir/no_res_word" ]; then
  mkdir "$work/bin"
  cp "$binary" "$work/bin/vintra"
  if [ -f "$case_dir/res_word.txt" ] && [ ! -e "$case_dir/no_res_word" ]; then
    cp "$case_dir/res_word.txt" "$work/bin/res_word.txt"
  fi
  binary=$work/bin/vintra
fi

cp -RL "$case_dir" "$work/case"
input=/dev/null
[ -f "$case_dir/stdin" ] && input=$case_dir/stdin

args=()
while IFS= read -r line || [ -n "$line" ]; do
  args+=("$line")
done < "$case_dir/args"

mask() { sed -E 's/(Printed on: ).*/\1<date>/'; }

(cd "$work/case" && "$binary" "${args[@]}" > "$work/out" 2> "$work/err" < "$input")
status=$?
mask < "$work/out" > "$work/out.masked"
expected_status=0
[ -f "$case_dir/status" ] && expected_status=$(cat "$case_dir/status")

if [ "${VINTRA_REGEN:-0}" = 1 ]; then
  cp "$work/out.masked" "$case_dir/expected.out"
  cp "$work/err" "$case_dir/expected.err"
  if [ "$status" != 0 ]; then echo "$status" > "$case_dir/status"; else rm -f "$case_dir/status"; fi
  if [ -f "$case_dir/expected.learned" ]; then
    cp "$work/case/res_word.txt" "$case_dir/expected.learned"
  fi
  echo "regenerated $(basename "$case_dir")"
  exit 0
fi

fail=0
if ! cmp -s "$work/out.masked" "$case_dir/expected.out"; then
  echo "standard output differs:"; diff -a "$case_dir/expected.out" "$work/out.masked" | head -40; fail=1
fi
if ! cmp -s "$work/err" "$case_dir/expected.err"; then
  echo "standard error differs:"; diff -a "$case_dir/expected.err" "$work/err" | head -20; fail=1
fi
if [ -f "$case_dir/expected.learned" ] &&
   ! cmp -s "$work/case/res_word.txt" "$case_dir/expected.learned"; then
  echo "res_word.txt in the working directory differs:"
  diff -a "$case_dir/expected.learned" "$work/case/res_word.txt" | head -20; fail=1
fi
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"; fail=1
fi
exit $fail
