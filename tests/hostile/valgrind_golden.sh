#!/usr/bin/env bash
# Runs every golden case (tests/golden/*) under valgrind's memcheck:
#   tests/hostile/valgrind_golden.sh BINARY [CASE...]
# Each case goes through the golden runner, so its output is compared too;
# vintra runs as valgrind --error-exitcode=1 --leak-check=full with a log per
# run, and a case passes only when the runner passes and every log reports
# no error and no lost block. Blocks still reachable at the end are not
# counted: the program leaves its tables to the system when it exits (the
# unit tests destroy whole runs in-process, under the leak checker of the
# sanitizer build). Exit status 77 when valgrind is missing.
set -u
command -v valgrind > /dev/null || { echo "SKIP: valgrind is not installed"; exit 77; }
binary=$(readlink -f "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
golden=$(cd "$here/../golden" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/logs"
cp "$binary" "$work/bin/vintra.bin"
cp "$(dirname "$binary")/res_word.txt" "$work/bin/res_word.txt"

# The runner starts "vintra" and may first copy it beside a word file of the
# case's own: the program reads res_word.txt from the directory it was
# started from, so this stand-in starts the real program from its own
# directory, copying it there when needed.
cat > "$work/bin/vintra" << EOF
#!/usr/bin/env bash
dir=\$(cd "\$(dirname "\$0")" && pwd)
[ -x "\$dir/vintra.bin" ] || cp "$work/bin/vintra.bin" "\$dir/vintra.bin"
exec valgrind -q --error-exitcode=1 --leak-check=full \\
  --show-leak-kinds=definite,indirect,possible \\
  --errors-for-leak-kinds=definite,indirect,possible --log-file="$work/logs/\$VINTRA_CASE.%p.log" \\
  "\$dir/vintra.bin" "\$@"
EOF
chmod +x "$work/bin/vintra"

cases=("$@")
if [ ${#cases[@]} = 0 ]; then
  for d in "$golden"/*/; do
    [ -f "$d/args" ] && cases+=("$(basename "$d")")
  done
fi

passed=0
failed=0
for c in "${cases[@]}"; do
  result=$(VINTRA_CASE=$c bash "$golden/run_case.sh" "$work/bin/vintra" "$golden/$c" 2>&1)
  runner=$?
  problems=""
  for log in "$work/logs/$c".*.log; do
    [ -s "$log" ] && problems+=$(cat "$log")
  done
  if [ "$runner" = 0 ] && [ -z "$problems" ]; then
    echo "ok      $c"
    passed=$((passed + 1))
  else
    echo "FAILED  $c"
    [ "$runner" = 0 ] || echo "$result" | head -20
    [ -z "$problems" ] || echo "$problems" | head -60
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
