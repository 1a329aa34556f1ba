#!/usr/bin/env bash
# Installs the build tree into a temporary prefix and uses the installed
# vintra as a person would: by its bare name on PATH, from a directory of
# their own. The program must find the res_word.txt installed beside it.
set -u
build_dir=$1
source_dir=$2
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
for f in bin/vintra bin/res_word.txt share/man/man1/vintra.1; do
  check "$f installed" test -f "$prefix/$f"
done
check "bin/vintra executable" test -x "$prefix/bin/vintra"
check "installed res_word.txt is the shipped one" cmp -s "$prefix/bin/res_word.txt" "$source_dir/res_word.txt"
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

# The word file beside the installed binary is the one read: a wildcard word
# added there takes print_item and print_stock out of the report.
printf 'print_*\n' >> "$prefix/bin/res_word.txt"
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

# Without its word file the installed program stops with status 1.
mv "$prefix/bin/res_word.txt" "$work/res_word.txt.away"
run_vintra "$prefix/bin:/usr/bin:/bin" -s main.c
check "missing res_word.txt exits 1" test $? = 1
check "missing res_word.txt message" grep -q "ERROR: Can't find res_word.txt" "$work/err"
check "missing res_word.txt prints no report" test ! -s "$work/out"

exit $fail
