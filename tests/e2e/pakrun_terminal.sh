#!/usr/bin/env bash
# pakrun in a real terminal: its console lines and error lines show as they are
# written, the exit status tells whether a line reported an error, and a member
# name made of escape sequences (clear the screen, set the window title) shows
# as visible escapes instead of acting on the terminal.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
PAKRUN=$(e2e_program pakrun) || exit 1

e2e_work
printf 'data\n' >"$work/a.txt"

# EVIL.PAK: one member of 4 bytes whose 56-byte name is ESC [2J ESC ]2;owned BEL x.
name="$(printf '\033[2J\033]2;owned\007x')"
{
  printf 'PACK\020\000\000\000\100\000\000\000data'
  printf '%s' "$name"
  head -c $((56 - ${#name})) /dev/zero
  printf '\014\000\000\000\004\000\000\000'
} >"$work/EVIL.PAK"

e2e_start
e2e_run "cd '$work' && '$PAKRUN' -c 'OPEN t.pak' -c 'ADD a.txt' -c 'ADD'; echo EXIT-\$?"
e2e_wait_for "EXIT-1"
e2e_wait_for "Adding file a.txt as a.txt"
[ "$(e2e_capture | grep -c 'Error : ADD needs a file to add')" -eq 2 ] ||
  e2e_fail "the error line is not shown once from each output"
e2e_run "'$PAKRUN' --list t.pak; echo EXIT-\$?"
e2e_wait_for "EXIT-0"
e2e_wait_for "a.txt                                                          12        5"

e2e_run "'$PAKRUN' --list EVIL.PAK; echo LISTED-\$?"
e2e_wait_for "LISTED-0"
e2e_wait_for '\x1b[2J\x1b]2;owned\x07x'
# Nothing was cleared, and the pane's title is not the member's.
e2e_wait_for "Adding file a.txt as a.txt"
[ "$(e2e_flag pane_title)" != "owned" ] || e2e_fail "the member name set the terminal's title"
exit 0
