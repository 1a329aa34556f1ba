#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and uses the installed
# vintra as a person would: by its bare name on PATH, from a directory of
# their own. The program must find the res_word.txt installed in the
# prefix's share/vintra/, and never take one from the current directory.
#   install_prefix.sh BUILD_DIR SOURCE_DIR INSTALLED_WORD_FILE
# where INSTALLED_WORD_FILE is the absolute path the build was configured to
# install res_word.txt at (the program looks there last).
set -u
build_dir=$1
source_dir=$2
configured_words=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1; shift
  if ! "$@"; then echo "FAIL: $what"; fail=1; fi
}

prefix=$work/prefix
if ! cmake --install "$build_dir" --prefix "$prefix" > "$work/install.log" 2>&1; then
  echo "FAIL: cmake --install"; cat "$work/install.log"; exit 1
fi
words=$prefix/share/vintra/res_word.txt
for f in bin/vintra share/vintra/res_word.txt share/vintra/vintra.schema.json share/man/man1/vintra.1; do
  check "$f installed" test -f "$prefix/$f"
done
check "nothing but the program in bin/" test "$(ls "$prefix/bin")" = vintra
check "bin/vintra executable" test -x "$prefix/bin/vintra"
check "installed res_word.txt is the shipped one" cmp -s "$words" "$source_dir/res_word.txt"
check "installed manual page is doc/vintra.1" cmp -s "$prefix/share/man/man1/vintra.1" "$source_dir/doc/vintra.1"

# A user's directory holding the example sources and no res_word.txt.
user=$work/user
mkdir -p "$user"
cp "$source_dir"/examples/*.c "$source_dir"/examples/*.h "$user/"

run_vintra() {  # run_vintra PATH ARGS...: runs "vintra" found on PATH in $user
  local path=$1; shift
  (cd "$user" && PATH="$path" vintra "$@" > "$work/out" 2> "$work/err" < /dev/null)
}

run_vintra "$prefix/bin:/usr/bin:/bin" --version
check "--version exits 0" test $? = 0
check "--version text" grep -qx 'vintra 3.0a' "$work/out"

run_vintra "$prefix/bin:/usr/bin:/bin" -s main.c report.c stock.c
status=$?
check "report by bare name exits 0 (stderr: $(cat "$work/err"))" test $status = 0
check "report by bare name writes nothing on standard error" test ! -s "$work/err"
for f in add_item count_items main print_item print_stock; do
  check "function summary lists $f()" grep -q "   $f()  \[" "$work/out"
done
check "the header is followed" grep -qx '  Header: stock.h' "$work/out"

# A res_word.txt in the current directory holding a few words (as learn mode
# used to leave there) is not read: the keywords stay reserved.
printf 'main\n' > "$user/res_word.txt"
run_vintra "$prefix/bin:/usr/bin:/bin" -s main.c report.c stock.c
check "report beside a res_word.txt of one word exits 0" test $? = 0
check "the current directory's res_word.txt is not read (main is listed)" \
  grep -q '   main()  \[' "$work/out"
check "the current directory's res_word.txt does not replace the keywords" \
  bash -c "! grep -Eq '   (if|for|return|sizeof)\(\)' '$work/out'"
rm "$user/res_word.txt"

# The installed word file is the one read: a wildcard word added there takes
# print_item and print_stock out of the report.
printf 'print_*\n' >> "$words"
run_vintra "$prefix/bin:/usr/bin:/bin" -s main.c report.c stock.c
check "summary still lists add_item() after the edit" grep -q '   add_item()  \[' "$work/out"
check "print_* in the installed res_word.txt reserves print_stock" \
  bash -c "! grep -q 'print_stock()' '$work/out'"
check "print_* in the installed res_word.txt reserves print_item" \
  bash -c "! grep -q 'print_item()' '$work/out'"

# Through a symbolic link in another PATH directory the real binary's
# directory still decides.
mkdir -p "$work/links"
ln -s "$prefix/bin/vintra" "$work/links/vintra"
run_vintra "$work/links:/usr/bin:/bin" -s main.c report.c stock.c
check "via symlink exits 0" test $? = 0
check "via symlink the installed res_word.txt is read" \
  bash -c "grep -q '   add_item()  \[' '$work/out' && ! grep -q 'print_stock()' '$work/out'"

# Moved to another prefix, the tree still finds its own word file.
mv "$prefix" "$work/moved"
run_vintra "$work/moved/bin:/usr/bin:/bin" -s main.c report.c stock.c
check "moved installation exits 0 (stderr: $(cat "$work/err"))" test $? = 0
check "moved installation reads its own word file" \
  bash -c "grep -q '   add_item()  \[' '$work/out' && ! grep -q 'print_stock()' '$work/out'"
mv "$work/moved" "$prefix"

# A project word file: a copy of the installed one, named with --words,
# which learn mode grows.
cp "$words" "$user/project_words.txt"
printf 'add_*\n' >> "$user/project_words.txt"
run_vintra "$prefix/bin:/usr/bin:/bin" --words=project_words.txt -s main.c report.c stock.c
check "--words exits 0" test $? = 0
check "--words names the file read" \
  bash -c "! grep -q 'add_item()' '$work/out' && ! grep -q 'print_stock()' '$work/out' && grep -q '   main()  \[' '$work/out'"
cp "$words" "$work/words.before"
(cd "$user" && printf 'a' | PATH="$prefix/bin:/usr/bin:/bin" vintra -l --words project_words.txt main.c \
  > "$work/out" 2> "$work/err")
check "learn mode with --words exits 0" test $? = 0
check "learn mode appends to the --words file" test "$(tail -n 1 "$user/project_words.txt")" = count_items
check "learn mode leaves the installed file alone" cmp -s "$words" "$work/words.before"
check "learn mode writes no res_word.txt in the current directory" test ! -e "$user/res_word.txt"

# Without its word file the installed program stops with status 1 (unless
# the configured installation of this build exists on this machine: it
# would then read that one).
mv "$words" "$work/res_word.txt.away"
if [ -f "$configured_words" ]; then
  echo "note: $configured_words exists; the missing-file check is left out"
else
  run_vintra "$prefix/bin:/usr/bin:/bin" -s main.c
  check "missing res_word.txt exits 1" test $? = 1
  check "missing res_word.txt message" grep -q "ERROR: Can't find res_word.txt" "$work/err"
  check "missing res_word.txt prints no report" test ! -s "$work/out"
fi

exit $fail
