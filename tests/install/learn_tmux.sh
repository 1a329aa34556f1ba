#!/usr/bin/env bash
# Learn mode at a real terminal: vintra -l runs in a tmux pane in a project
# directory, single keys are typed without Enter, and the screen and the
# project's word file, named with --words, are checked. The word file beside
# the binary must not change.
set -u
binary=$1
command -v tmux > /dev/null || { echo "tmux not found"; exit 77; }
work=$(mktemp -d)
export TMUX_TMPDIR=$work
unset TMUX
tmux_() { tmux -L learn -f /dev/null "$@"; }
trap 'tmux_ kill-server > /dev/null 2>&1; rm -rf "$work"' EXIT
fail=0

dir=$work/project
mkdir "$dir"
# Functions add and main, globals count and total: offered in that order.
cat > "$dir/sum.c" <<'C'
int total;
int count;

int add(int a, int b)
{
  count = count + 1;
  return a + b;
}

int main(void)
{
  total = add(1, 2);
  return 0;
}
C
# The project's word file starts as a copy of the shipped one.
shipped_words=$(cat "$(dirname "$binary")/res_word.txt")
printf '%s\n* words learned in this project\n' "$shipped_words" > "$dir/words.txt"

# The pane runs vintra, then reports its exit status and whether the
# terminal is back in canonical mode, and stays open to be read.
cat > "$work/session.sh" <<SH
"$binary" -l --words=words.txt sum.c
echo "[exit \$?] [\$(stty -a | tr ' ;' '\n\n' | grep -x -e icanon -e -icanon)]"
exec sleep 600
SH
tmux_ new-session -d -s learn -x 100 -y 50 -c "$dir" "bash $work/session.sh"

screen() { tmux_ capture-pane -p -J -S - -t learn; }
# Waits up to 20 s for a line of the pane matching the extended regex.
wait_for() {
  local deadline=$((SECONDS + 20))
  while ((SECONDS < deadline)); do
    screen | grep -Eq -- "$1" && return 0
    sleep 0.1
  done
  echo "FAIL: timed out waiting for /$1/ on the screen:"; screen | sed 's/^/  | /'
  exit 1
}
expect_line() {  # the pane holds a line exactly equal to $1
  if ! screen | grep -qxF -- "$1"; then
    echo "FAIL: no line \"$1\" on the screen"; fail=1
  fi
}

wait_for '^add\?$'
expect_line "Module 1: sum.c"
expect_line "To add a word to the reserved word file, press 'a'."
expect_line "To quit, press 'q'."
expect_line "To skip the word, press any other key."
if screen | grep -q '^main?'; then
  echo "FAIL: main was offered before add was answered"; fail=1
fi

tmux_ send-keys -t learn -l a
wait_for '^main\?$'
expect_line "add?a"

tmux_ send-keys -t learn -l x
wait_for '^count\?$'
expect_line "main?x"

tmux_ send-keys -t learn -l q
wait_for '\[exit [0-9]+\]'
expect_line "count?q[exit 0] [icanon]"
if screen | grep -q 'total?'; then
  echo "FAIL: total was offered after q"; fail=1
fi

expected=$(printf '%s\n* words learned in this project\nadd' "$shipped_words")
if [ "$(cat "$dir/words.txt")" != "$expected" ]; then
  echo "FAIL: the project's words.txt holds:"; cat "$dir/words.txt"; fail=1
fi
if [ -e "$dir/res_word.txt" ]; then
  echo "FAIL: learn mode wrote a res_word.txt in the current directory"; fail=1
fi
if [ "$(cat "$(dirname "$binary")/res_word.txt")" != "$shipped_words" ]; then
  echo "FAIL: the res_word.txt beside the binary changed"; fail=1
fi
[ $fail = 0 ] || screen | sed 's/^/  | /'
exit $fail
