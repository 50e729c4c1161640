#!/usr/bin/env bash
# A closed terminal: pakdesk has added a file when its tmux session is killed
# (the terminal hangs up). The program ends in order and the archive on disk
# holds the new member; the same happens to pakrun running a script that waits
# for its next line in that terminal.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
BIN="${PAKDESK_BINARY_DIR:-build}"
[ -x "$BIN/pakdesk" ] && [ -x "$BIN/pakrun" ] || { echo "FAIL: pakdesk and pakrun are not built" >&2; exit 1; }
BIN="$(cd "$BIN" && pwd)"

e2e_work
printf 'kept\n' >"$work/k.txt"

# The archive with the one member k.txt (5 bytes at 12), directory behind it.
expected_archive() {
  printf 'PACK\021\000\000\000\100\000\000\000kept\n'
  printf 'k.txt'
  head -c 51 /dev/zero
  printf '\014\000\000\000\005\000\000\000'
}

# Kills the tmux server, whose terminal then hangs up, and waits for pid to end.
close_terminal_and_wait() {
  e2e_kill
  e2e_until 10 test ! -d "/proc/$1" || { echo "FAIL: $2 still runs after its terminal closed" >&2; exit 1; }
}

e2e_start
e2e_run "cd '$work' && '$BIN/pakdesk' NEW.PAK"
e2e_wait_for "Alt-X Exit"
e2e_keys F9
e2e_wait_for "Please enter a command to execute"
e2e_tmux send-keys -t "$E2E_TARGET" -l "ADD k.txt"
e2e_keys Enter
e2e_wait_for "k.txt"
pid="$(e2e_child_pid pakdesk)"
[ -n "$pid" ] || e2e_fail "pakdesk's process was not found"
close_terminal_and_wait "$pid" pakdesk
cmp -s "$work/NEW.PAK" <(expected_archive) || { echo "FAIL: NEW.PAK after the hang-up: $(od -c "$work/NEW.PAK" | head)" >&2; exit 1; }

# pakrun, its script fed from a pipe that stays open, in a terminal that closes.
mkfifo "$work/feed.cmd"
exec 3<>"$work/feed.cmd"
e2e_start
e2e_run "cd '$work' && '$BIN/pakrun' feed.cmd"
printf 'OPEN RUN.PAK\nADD k.txt\n' >&3
e2e_wait_for "Adding file k.txt as k.txt"
pid="$(e2e_child_pid pakrun)"
[ -n "$pid" ] || e2e_fail "pakrun's process was not found"
close_terminal_and_wait "$pid" pakrun
exec 3>&-
cmp -s "$work/RUN.PAK" <(expected_archive) || { echo "FAIL: RUN.PAK after the hang-up: $(od -c "$work/RUN.PAK" | head)" >&2; exit 1; }
echo "PASS"
