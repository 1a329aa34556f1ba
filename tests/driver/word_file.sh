#!/usr/bin/env bash
# The word file as the built program finds and uses it, one case per call:
#   word_file.sh BINARY lookup|learn_refusal
# lookup: res_word.txt is read from the directory of the path the program
# was started by, else from the directory of the executable (symbolic links
# resolved), never from the current directory; --words names the file.
# learn_refusal: learn mode that cannot append to the word file it read says
# so and stops before anything is printed. Exit status 77 when this machine
# has no file that even root cannot append to.
set -u
binary=$(readlink -f "$1")
case_name=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if ! "$@"; then echo "FAIL: $what"; fail=1; fi
}
shipped=$(dirname "$binary")/res_word.txt

# The program and a word file of its own in exe/ (reserving alpha), a
# symbolic link to it in link/ with another word file (reserving beta), and
# a project directory whose res_word.txt holds one word only (gamma), as
# learn mode used to leave there.
mkdir "$work/exe" "$work/link" "$work/proj"
cp "$binary" "$work/exe/vintra"
ln -s ../exe/vintra "$work/link/vintra"
{ cat "$shipped"; echo alpha; } > "$work/exe/res_word.txt"
{ cat "$shipped"; echo beta; } > "$work/link/res_word.txt"
echo gamma > "$work/proj/res_word.txt"
cat > "$work/proj/prog.c" << 'C'
int alpha(void)
{
  return 1;
}

int beta(void)
{
  return 2;
}

int gamma(void)
{
  return 3;
}

int main(void)
{
  if (alpha())
    return beta();
  return gamma();
}
C

# run PATH-DIRS PROGRAM ARGS...: runs in proj/ with out, err and status.
run() {
  local path=$1; shift
  (cd "$work/proj" && PATH="$path:/usr/bin:/bin" "$@" > "$work/out" 2> "$work/err" < /dev/null)
  status=$?
}
# listed NAMES...: the function summary of the last run lists exactly these
# of alpha, beta, gamma, main and if, in that order.
listed() {
  local got
  got=$(grep -oE '   (alpha|beta|gamma|main|if)\(\)' "$work/out" | tr -d ' ()' | tr '\n' ' ')
  [ "$got" = "$* " ] || { echo "  listed: $got"; return 1; }
}

case $case_name in
lookup)
  run "$work/link" "$work/link/vintra" -s prog.c
  check "started as link/vintra: exits 0" test "$status" = 0
  check "started as link/vintra: link/res_word.txt is read, not exe/'s" listed alpha gamma main

  run "$work/link" vintra -s prog.c
  check "started by bare name: exits 0" test "$status" = 0
  check "started by bare name: the executable's directory is read, not the current one" \
    listed beta gamma main

  rm "$work/link/res_word.txt"
  run "$work/link" "$work/link/vintra" -s prog.c
  check "nothing beside the link: the executable's directory is read" listed beta gamma main

  # The current directory's file is read only when named.
  run "$work/link" vintra --words=res_word.txt -s prog.c
  check "--words=res_word.txt exits 0" test "$status" = 0
  check "--words=res_word.txt reads the current directory's file" listed alpha beta if main
  run "$work/link" vintra -s --words "$work/link/../exe/res_word.txt" prog.c
  check "--words FILE reads FILE" listed beta gamma main

  run "$work/link" vintra --words=nothing.txt -s prog.c
  check "--words naming no file exits 1" test "$status" = 1
  check "--words naming no file: message" test "$(cat "$work/err")" = \
    "vintra: cannot read the word file nothing.txt (No such file or directory)"
  check "--words naming no file: nothing on standard output" test ! -s "$work/out"
  run "$work/link" vintra --words=. -s prog.c
  check "--words naming a directory exits 1" test "$status" = 1
  check "--words naming a directory: message" test "$(cat "$work/err")" = \
    "vintra: cannot read the word file . (not a regular file)"
  ;;

learn_refusal)
  # A regular file that cannot be opened for appending, even by root.
  target=
  for f in /sys/kernel/mm/transparent_hugepage/hpage_pmd_size /sys/devices/system/cpu/possible \
           /sys/devices/system/cpu/online /sys/kernel/profiling /proc/self/stat; do
    if [ -f "$f" ] && [ -r "$f" ] && ! (: >> "$f") 2> /dev/null; then target=$f; break; fi
  done
  [ -n "$target" ] || { echo "SKIP: no file here refuses appending"; exit 77; }
  reason=$( (: >> "$target") 2>&1 | sed 's/.*: //')

  # Named with --words, and found beside the program (a link to it, as an
  # installed copy that cannot be written).
  ln -s "$target" "$work/exe/res_word.txt.ro"
  for how in named found; do
    if [ $how = named ]; then
      file=$target
      run "$work/exe" vintra -l --words="$target" prog.c
    else
      file=$work/exe/res_word.txt
      mv "$work/exe/res_word.txt.ro" "$file"
      run "$work/exe" "$work/exe/vintra" -l prog.c
    fi
    check "$how: exits 1" test "$status" = 1
    check "$how: nothing on standard output" test ! -s "$work/out"
    check "$how: one line naming the file, the reason and the way out ($(cat "$work/err"))" \
      test "$(cat "$work/err")" = \
      "vintra: cannot add words to $file ($reason); copy it to a project word file and name it with --words=FILE"
  done
  check "the current directory's res_word.txt is untouched" test "$(cat "$work/proj/res_word.txt")" = gamma
  ;;

*)
  echo "unknown case $case_name"; exit 2 ;;
esac
exit $fail
