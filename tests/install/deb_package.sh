#!/usr/bin/env bash
# Builds the Debian package with cpack from the build tree, as a user would
# (so cpack first brings the build up to date), checks that it holds the
# installed files, unpacks it and runs the unpacked vintra by its bare name on
# PATH: it must read the word file unpacked in usr/share/vintra/.
set -u
build_dir=$1
source_dir=$2
command -v dpkg-deb > /dev/null || { echo "dpkg-deb not found"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {
  local what=$1; shift
  if ! "$@"; then echo "FAIL: $what"; fail=1; fi
}

if ! (cd "$work" && cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/pkg") \
    > "$work/cpack.log" 2>&1; then
  echo "FAIL: cpack"; cat "$work/cpack.log"; exit 1
fi
debs=("$work"/pkg/vintra_*.deb)
if [ ! -f "${debs[0]}" ]; then
  echo "FAIL: no vintra_*.deb produced"; ls -R "$work/pkg"; exit 1
fi
deb=${debs[0]}

dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort > "$work/files"
printf '%s\n' ./usr/bin/vintra ./usr/share/man/man1/vintra.1 ./usr/share/vintra/res_word.txt \
  ./usr/share/vintra/vintra.schema.json > "$work/expected_files"
check "package files" diff "$work/expected_files" "$work/files"
check "package name" test "$(dpkg-deb -f "$deb" Package)" = vintra
check "package version" test "$(dpkg-deb -f "$deb" Version)" = 3.0a

root=$work/root
dpkg-deb -x "$deb" "$root"
# The package depends on the C++ library exactly when the program loads it
# (a program linked statically loads nothing).
depends=$(dpkg-deb -f "$deb" Depends)
if LC_ALL=C readelf -d "$root/usr/bin/vintra" 2> /dev/null | grep -q 'NEEDED.*libstdc++'; then
  check "package depends on the C++ library" grep -q libstdc++ <<< "$depends"
else
  check "static program's package depends on nothing (Depends: $depends)" test -z "$depends"
fi
check "packaged res_word.txt is the shipped one" cmp -s "$root/usr/share/vintra/res_word.txt" "$source_dir/res_word.txt"
check "packaged manual page is doc/vintra.1" cmp -s "$root/usr/share/man/man1/vintra.1" "$source_dir/doc/vintra.1"
check "packaged schema is doc/vintra.schema.json" \
  cmp -s "$root/usr/share/vintra/vintra.schema.json" "$source_dir/doc/vintra.schema.json"
mkdir "$work/user"
cp "$source_dir"/examples/* "$work/user/"
(cd "$work/user" && PATH="$root/usr/bin:/usr/bin:/bin" vintra -t main.c report.c stock.c \
  > "$work/out" 2> "$work/err" < /dev/null)
check "unpacked vintra exits 0 (stderr: $(cat "$work/err"))" test $? = 0
check "unpacked vintra draws the call tree" grep -q '^stock.c     :| |_count_items $' "$work/out"
# The unpacked word file is the one read: a word added to it takes
# count_items out of the tree.
printf 'count_items\n' >> "$root/usr/share/vintra/res_word.txt"
(cd "$work/user" && PATH="$root/usr/bin:/usr/bin:/bin" vintra -t main.c report.c stock.c \
  > "$work/out" 2> "$work/err" < /dev/null)
check "unpacked vintra reads usr/share/vintra/res_word.txt" \
  bash -c "grep -q '_add_item' '$work/out' && ! grep -q 'count_items' '$work/out'"
exit $fail
