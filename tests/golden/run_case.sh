#!/usr/bin/env bash
# Runs one golden case: vintra with the case's arguments, in the case's
# directory, compared byte for byte with expected.out, expected.err and the
# exit status. The date on the "Printed on:" lines is masked.
# With VINTRA_REGEN=1 the expected files are written instead (review the diff
# before committing it).
set -u
binary=$1
case_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The binary reads res_word.txt from its own directory; a case with its own
# word file gets a copy of the binary beside it.
if [ -f "$case_dir/res_word.txt" ]; then
  cp "$binary" "$work/vintra"
  cp "$case_dir/res_word.txt" "$work/res_word.txt"
  binary=$work/vintra
fi

args=()
while IFS= read -r line || [ -n "$line" ]; do
  args+=("$line")
done < "$case_dir/args"

mask() { sed -E 's/(Printed on: ).*/\1<date>/'; }

(cd "$case_dir" && "$binary" "${args[@]}" > "$work/out" 2> "$work/err" < /dev/null)
status=$?
mask < "$work/out" > "$work/out.masked"
expected_status=0
[ -f "$case_dir/status" ] && expected_status=$(cat "$case_dir/status")

if [ "${VINTRA_REGEN:-0}" = 1 ]; then
  cp "$work/out.masked" "$case_dir/expected.out"
  cp "$work/err" "$case_dir/expected.err"
  if [ "$status" != 0 ]; then echo "$status" > "$case_dir/status"; else rm -f "$case_dir/status"; fi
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
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"; fail=1
fi
exit $fail
