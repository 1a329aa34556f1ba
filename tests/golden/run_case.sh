#!/usr/bin/env bash
# Runs one golden case: vintra with the case's arguments, in the case's
# directory, compared byte for byte with expected.out, expected.err and the
# exit status. The date on the "Printed on:" lines is masked (unless the case
# sets SOURCE_DATE_EPOCH, below).
# With VINTRA_REGEN=1 the expected files are written instead (review the diff
# before committing it).
#
# The run happens in a copy of the case directory (symbolic links followed, so
# a case may link to fixtures shared within tests/golden), with a copy of the
# binary in a directory of its own beside the shipped res_word.txt, so nothing
# the run writes lands in the source or build tree. Optional files:
#   res_word.txt     the word list beside the binary instead of the shipped one
#                    (it is also in the working directory, where the program
#                    must not look for it)
#   no_res_word      marker: the binary runs without any res_word.txt beside it
#   stdin            standard input of the run (otherwise /dev/null)
#   setup            a bash script run in the copy before the run, to make what
#                    the copy cannot hold (a symbolic link that loops back)
#   source_date_epoch  the value of SOURCE_DATE_EPOCH for the run (which
#                    otherwise runs without it); the date is then compared
#                    as printed, not masked
#   expected.learned the word file the run read (the one beside the binary, or
#                    the one a --words argument names), as learn mode leaves it
# Without expected.learned the run must leave every word file as it was, and
# it must never write a res_word.txt into its working directory.
# VINTRA_INSTALLED_WORDS names the installed word file, which the program
# reads when none lies beside it: a no_res_word case is skipped (status 77)
# on a machine where that file exists.
set -u
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
case_dir=$(cd "$2" && pwd)
if [ -e "$case_dir/no_res_word" ] && [ -f "${VINTRA_INSTALLED_WORDS:-}" ]; then
  echo "SKIP: $VINTRA_INSTALLED_WORDS is installed, so a word file is always found"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/bin"
cp "$binary" "$work/bin/vintra"
if [ ! -e "$case_dir/no_res_word" ]; then
  if [ -f "$case_dir/res_word.txt" ]; then
    cp "$case_dir/res_word.txt" "$work/bin/res_word.txt"
  else
    cp "$(dirname "$binary")/res_word.txt" "$work/bin/res_word.txt"
  fi
fi
binary=$work/bin/vintra

cp -RL "$case_dir" "$work/case"
if [ -f "$case_dir/setup" ]; then
  (cd "$work/case" && bash "$case_dir/setup") || { echo "the case's setup failed"; exit 1; }
fi
unset SOURCE_DATE_EPOCH
masked=1
if [ -f "$case_dir/source_date_epoch" ]; then
  SOURCE_DATE_EPOCH=$(cat "$case_dir/source_date_epoch")
  export SOURCE_DATE_EPOCH
  masked=0
fi
input=/dev/null
[ -f "$case_dir/stdin" ] && input=$case_dir/stdin

args=()
while IFS= read -r line || [ -n "$line" ]; do
  args+=("$line")
done < "$case_dir/args"

# The word file the run reads, and every word file it could write to, as they
# were before the run.
words_file=$work/bin/res_word.txt
for ((i = 0; i < ${#args[@]}; i++)); do
  case ${args[i]} in
    --words=*) words_file=${args[i]#--words=} ;;
    --words) words_file=${args[i + 1]:-} ;;
  esac
done
case $words_file in
  '') words_file=$work/bin/res_word.txt ;;  # no value: the run stops at once
  /*) ;;
  *) words_file=$work/case/$words_file ;;
esac
guarded=("$work/bin/res_word.txt" "$work/case/res_word.txt" "$words_file")
mkdir "$work/before"
for i in "${!guarded[@]}"; do
  [ -f "${guarded[i]}" ] && cp "${guarded[i]}" "$work/before/$i"
done

mask() {
  if [ "$masked" = 1 ]; then sed -E 's/(Printed on: ).*/\1<date>/'; else cat; fi
}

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
    cp "$words_file" "$case_dir/expected.learned"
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
for i in "${!guarded[@]}"; do
  file=${guarded[i]}
  if [ "$file" = "$words_file" ] && [ -f "$case_dir/expected.learned" ]; then
    if ! cmp -s "$file" "$case_dir/expected.learned"; then
      echo "the word file read, ${file#"$work/"}, differs after learn mode:"
      diff -a "$case_dir/expected.learned" "$file" | head -20; fail=1
    fi
  elif [ -f "$work/before/$i" ]; then
    if ! cmp -s "$file" "$work/before/$i"; then
      echo "${file#"$work/"} was changed by the run"; fail=1
    fi
  elif [ -e "$file" ]; then
    echo "${file#"$work/"} was created by the run"; fail=1
  fi
done
if [ "$status" != "$expected_status" ]; then
  echo "exit status $status, expected $expected_status"; fail=1
fi
exit $fail
