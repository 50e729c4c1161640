#!/usr/bin/env bash
# A terminal that goes away without a hang-up signal reaching the program (here
# SIGHUP is blocked before it starts): its reads then fail at once, and pakdesk
# takes that for the end of its terminal. It ends in order, writing the archive
# back, instead of spinning on the dead terminal for ever.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
PAKDESK=$(e2e_program pakdesk) || exit 1
command -v perl >/dev/null 2>&1 || { echo "SKIP: perl is needed to block SIGHUP"; exit 77; }

e2e_work
printf 'kept\n' >"$work/k.txt"

e2e_start
e2e_run "cd '$work' && exec perl -MPOSIX -e 'sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGHUP)); exec @ARGV' '$PAKDESK' NEW.PAK"
e2e_wait_for "Alt-X Exit"
e2e_keys F9
e2e_wait_for "Please enter a command to execute"
e2e_keys -l "ADD k.txt"
e2e_keys Enter
e2e_wait_for "k.txt"
# The shell gave its process to perl and perl to pakdesk.
pid="$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{pane_pid}')"
[ "$(cat "/proc/$pid/comm" 2>/dev/null)" = pakdesk ] || e2e_fail "pakdesk's process was not found"

e2e_kill
e2e_until 10 test ! -d "/proc/$pid" ||
  { kill "$pid"; echo "FAIL: pakdesk still runs 10 s after its terminal went" >&2; exit 1; }
listing="$("$(e2e_program pakrun)" --list "$work/NEW.PAK")"
case "$listing" in
  k.txt*) ;;
  *) echo "FAIL: NEW.PAK after the terminal went: $listing" >&2; exit 1 ;;
esac
echo "PASS"
