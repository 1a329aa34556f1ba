#!/usr/bin/env bash
# The report excerpts in README.md are real: each block between
#   <!-- report excerpt: vintra ARGS -->   and   <!-- end of report excerpt -->
# must appear, as consecutive whole lines, in what vintra prints for ARGS run
# from the top of the source tree. The date is masked and form feeds are shown
# as ^L, as in the README. Also checks that the README names every option of
# the help.
set -u
binary=$1
source_dir=$2
readme=$source_dir/README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0

mask() { sed -E -e 's/(Printed on: ).*/\1<date>/' -e 's/\f/^L/g'; }

# Split the README into blocks: args.N holds the arguments, block.N the lines.
awk -v dir="$work" '
  /^<!-- report excerpt: vintra .* -->$/ {
    n++; args = $0
    sub(/^<!-- report excerpt: vintra /, "", args); sub(/ -->$/, "", args)
    print args > (dir "/args." n); close(dir "/args." n)
    printf "" > (dir "/block." n)
    state = "fence"; next
  }
  state == "fence" {
    if ($0 != "```text") { print "excerpt " n ": expected ```text after the marker"; bad = 1 }
    state = "body"; next
  }
  state == "body" && $0 == "```" { state = "end"; next }
  state == "body" { print > (dir "/block." n); next }
  state == "end" {
    if ($0 != "<!-- end of report excerpt -->") { print "excerpt " n ": no end marker after its block"; bad = 1 }
    close(dir "/block." n); state = ""; next
  }
  END { if (state != "") { print "excerpt " n ": not closed"; bad = 1 } exit bad }
' "$readme" || fail=1

count=$(ls "$work"/args.* 2> /dev/null | wc -l)
if [ "$count" -eq 0 ]; then
  echo "FAIL: README.md holds no report excerpt"; exit 1
fi

for ((i = 1; i <= count; i++)); do
  args_text=$(cat "$work/args.$i")
  # Word-split and expand the arguments as the shell would, in byte order.
  args=$(cd "$source_dir" && LC_ALL=C bash -c 'for a in '"$args_text"'; do printf "%s\n" "$a"; done')
  mapfile -t argv <<< "$args"
  (cd "$source_dir" && "$binary" "${argv[@]}" < /dev/null 2> "$work/err.$i") | mask > "$work/out.$i"
  mask < "$work/block.$i" > "$work/want.$i"
  lines=$(wc -l < "$work/want.$i")
  if [ "$lines" -lt 3 ]; then
    echo "FAIL: excerpt $i (vintra $args_text) has only $lines lines"; fail=1; continue
  fi
  if [ -s "$work/err.$i" ]; then
    echo "FAIL: excerpt $i (vintra $args_text) writes to standard error:"; cat "$work/err.$i"; fail=1
  fi
  # Prints "found" when the excerpt is there; otherwise the start of the
  # window of the output that agrees with it on the most lines.
  best=$(awk -v want="$work/want.$i" '
      BEGIN { while ((getline line < want) > 0) w[++m] = line }
      { o[++n] = $0 }
      END {
        best = 1; most = -1
        for (s = 1; s <= n; s++) {
          same = 0
          for (k = 1; k <= m; k++) if (o[s + k - 1] == w[k]) same++
          if (same == m) { print "found"; exit 0 }
          if (same > most) { most = same; best = s }
        }
        print best
      }' "$work/out.$i")
  if [ "$best" != found ]; then
    echo "FAIL: excerpt $i of README.md no longer matches vintra $args_text;"
    echo "difference from the closest lines of the fresh output:"
    [ -n "$best" ] && tail -n +"$best" "$work/out.$i" | head -n "$lines" | diff "$work/want.$i" - | head -60
    fail=1
  fi
done

# Every option of the help, letter or long, appears in the README's option
# table.
help=$("$binary" --help)
letters=$(sed -n 's/^  -\([a-z]\)[ ,].*/\1/p' <<< "$help")
longs=$(sed -n -E 's/^  (-[a-z], |    )--([a-z-]+).*/\2/p' <<< "$help")
[ -n "$letters" ] && [ -n "$longs" ] || { echo "FAIL: no options found in the help"; fail=1; }
for letter in $letters; do
  grep -q "^| \`-$letter[\` ]" "$readme" || { echo "FAIL: README.md does not describe -$letter"; fail=1; }
done
for long in $longs; do
  grep -q "^| \`--$long[\`= ]" "$readme" || { echo "FAIL: README.md does not describe --$long"; fail=1; }
done
exit $fail
