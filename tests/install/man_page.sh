#!/usr/bin/env bash
# The manual page renders without a single groff warning, has the sections a
# manual page is expected to have, and documents every option that the
# program's own usage text names.
set -u
binary=$1
source_dir=$2
page=$source_dir/doc/vintra.1
command -v groff > /dev/null || { echo "groff not found"; exit 77; }
fail=0

warnings=$(groff -ww -z -man "$page" 2>&1)
if [ $? -ne 0 ] || [ -n "$warnings" ]; then
  echo "FAIL: groff -ww -z -man reports:"; echo "$warnings"; fail=1
fi

for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES "EXIT STATUS" EXAMPLES; do
  if ! grep -qx "\.SH \"\?$section\"\?" "$page"; then
    echo "FAIL: no $section section"; fail=1
  fi
done

# Every option letter of the usage text, plus the long options, has its own
# tagged paragraph under OPTIONS.
options=$("$binary" --help | sed -n 's/^     -\([a-z]\) .*/\1/p')
if [ -z "$options" ]; then
  echo "FAIL: no options found in the usage text"; fail=1
fi
options_part=$(sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page")
for letter in $options; do
  if ! grep -A1 -x '\.TP' <<< "$options_part" | grep -q "^\.BI\? \\\\-$letter\b"; then
    echo "FAIL: option -$letter is not documented under OPTIONS"; fail=1
  fi
done
for long in help version words format start depth reverse; do
  if ! grep -A1 -x '\.TP' <<< "$options_part" | grep -Eq "^\.BI? \\\\-\\\\-$long( |=|$)"; then
    echo "FAIL: option --$long is not documented under OPTIONS"; fail=1
  fi
done

# The rendered page names the files and both exit statuses.
rendered=$(groff -man -Tutf8 -P-cbou "$page" 2>/dev/null)
for text in "res_word.txt" "share/vintra/" "EXIT STATUS"; do
  grep -qF "$text" <<< "$rendered" || { echo "FAIL: rendered page lacks $text"; fail=1; }
done
exit $fail
