#!/usr/bin/env bash
# The framework's minimal application follows terminal resizes, and SIGTERM or
# SIGHUP end it in order: the loop ends, the program exits normally and the
# terminal is back in its normal mode.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
DEMO=$(e2e_test_app demo_app) || exit 1
PIDFILE="$(mktemp)"
trap 'rm -f "$PIDFILE"; e2e_kill' EXIT

start_demo() {
  : >"$PIDFILE"
  e2e_run "clear; sh -c 'echo \$\$ > $PIDFILE; exec $DEMO'; echo EXIT-\$?"
  e2e_wait_for "Alt-X Exit"
  [ -s "$PIDFILE" ] || e2e_fail "no process id written"
}

expect_clean_terminal() {
  e2e_expect_eq "$(e2e_flag alternate_on)" 0 "$1: alternate screen left"
  e2e_expect_eq "$(e2e_flag mouse_any_flag)$(e2e_flag mouse_button_flag)$(e2e_flag mouse_standard_flag)" 000 \
    "$1: mouse reporting off"
  e2e_expect_eq "$(e2e_flag cursor_flag)" 1 "$1: cursor shown"
}

e2e_start
start_demo

# A larger terminal: the status line moves to the new last row, the desktop fills the rest.
e2e_tmux resize-window -t e2e -x 100 -y 30
status_line_on_row_29() { e2e_row 29 | grep -q "^ Alt-X Exit"; }
e2e_until 10 status_line_on_row_29 || e2e_fail "the status line did not move to row 29"
e2e_row 28 | grep -q "░\{100\}" || e2e_fail "the desktop does not fill the wider terminal"
# A smaller one clips without harm.
e2e_tmux resize-window -t e2e -x 40 -y 12
e2e_wait_for "Alt-X Exit"
e2e_tmux resize-window -t e2e -x 80 -y 25

kill -TERM "$(cat "$PIDFILE")"
e2e_wait_for "EXIT-0"
e2e_wait_for "demo_app ended"
expect_clean_terminal "after SIGTERM"

start_demo
kill -HUP "$(cat "$PIDFILE")"
e2e_wait_for "EXIT-0"
expect_clean_terminal "after SIGHUP"
echo "PASS"
