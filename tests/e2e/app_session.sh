#!/usr/bin/env bash
# pakdesk in a real terminal: started on a small archive it shows the archive's
# directory, Alt-O shows the console, F10 opens the menu bar, Alt-X quits, and
# the banner is the last line the program leaves behind.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
PAKDESK=$(e2e_program pakdesk) || exit 1

e2e_work

e2e_game_pak >"$work/GAME.PAK"

e2e_start
e2e_run "cd '$work' && '$PAKDESK' GAME.PAK; echo EXIT-\$?"
e2e_wait_for "Alt-X Exit"
e2e_wait_for "HELLO.TXT"

# The window lies over the whole desktop: its frame on row 1 with the title,
# the column header on row 2, the member on row 3.
e2e_expect_eq "$(e2e_column 1 'GAME.PAK')" 36 "the title is centred in the frame"
e2e_expect_eq "$(e2e_column 2 'Filename')" 2 "Filename heads the name column"
e2e_expect_eq "$(e2e_column 2 'Startpos')" 59 "Startpos heads the position column"
e2e_expect_eq "$(e2e_column 2 'Size')" 71 "Size heads the size column"
expected_row="HELLO.TXT$(printf '%47s' '')       12        6"
member_row="$(e2e_row 3)"
e2e_expect_eq "${member_row:2:74}" "$expected_row" "the member's line"
e2e_expect_eq "$(e2e_column 0 'Script recording is on')" -1 "no recording indicator"

# Alt-O shows the console over the lower rows, with the echo of the command line.
e2e_keys M-o
e2e_wait_for "console"
e2e_wait_for "Command>OPEN GAME.PAK"
e2e_wait_for "Opening PAK file GAME.PAK"
e2e_expect_eq "$(e2e_column 13 'console')" 36 "the console's title on row 13"
e2e_keys M-o
e2e_wait_gone "Command>OPEN GAME.PAK"

# F10 opens the menu bar; Right and Down open the File menu.
e2e_keys F10 Right Down
e2e_wait_for "Exit"
e2e_wait_for "Close"
e2e_keys Escape Escape
e2e_wait_gone "Close"

e2e_keys M-x
e2e_wait_for "EXIT-0"
banner_row="$(e2e_capture | grep -n 'EXIT-0' | cut -d: -f1)"
banner="$(e2e_capture | sed -n "$((banner_row - 1))p")"
case "$banner" in
  pakdesk*) ;;
  *) e2e_fail "the last line before the shell's is not the banner: '$banner'" ;;
esac
[ "${#banner}" -eq 46 ] || e2e_fail "the banner has ${#banner} characters"
cmp -s "$work/GAME.PAK" <(e2e_game_pak) || e2e_fail "the archive changed although nothing was added"

# SIGTERM ends the program in order: what was added is written back.
printf 'kept\n' >"$work/k.txt"
e2e_run "clear; '$PAKDESK' NEW.PAK; echo EXIT-\$?"
e2e_wait_for "Alt-X Exit"
e2e_keys F9
e2e_wait_for "Please enter a command to execute"
e2e_tmux send-keys -t "$E2E_TARGET" -l "ADD k.txt"
e2e_keys Enter
e2e_wait_for "k.txt"
program_pid="$(e2e_child_pid pakdesk)"
[ -n "$program_pid" ] || e2e_fail "pakdesk's process was not found"
kill -TERM "$program_pid"
e2e_wait_for "EXIT-0"
e2e_expect_eq "$(e2e_flag alternate_on)" 0 "the terminal is back in its normal mode"
[ "$(stat -c %s "$work/NEW.PAK")" -eq $((12 + 5 + 64)) ] || e2e_fail "NEW.PAK was not written back"
exit 0
