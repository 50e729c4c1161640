#!/usr/bin/env bash
# UNDO in a real terminal: after a DELETE, the Pak menu names the edit and
# Alt-Backspace (ESC DEL from the terminal) puts the member back; the archive
# on disk holds it again before the program ends.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
PAKDESK=$(e2e_program pakdesk) || exit 1
PAKRUN=$(e2e_program pakrun) || exit 1

e2e_work
e2e_game_pak >"$work/GAME.PAK"

e2e_start
e2e_run "cd '$work' && '$PAKDESK' GAME.PAK; echo EXIT-\$?"
e2e_wait_for "HELLO.TXT"
e2e_command "DELETE HELLO.TXT"
e2e_wait_for " 0 members, 0 bytes"

e2e_keys M-p
e2e_wait_for "Undo DELETE HELLO.TXT" || e2e_fail "the Pak menu does not name the edit"
e2e_keys Escape
e2e_wait_gone "Undo DELETE HELLO.TXT"

e2e_keys M-BSpace
e2e_wait_for " 1 members, 6 bytes" || e2e_fail "Alt-Backspace did not undo the DELETE"
e2e_wait_for "HELLO.TXT"
# Written back at once: another program reads the member while pakdesk runs.
"$PAKRUN" --list "$work/GAME.PAK" | grep -q "^HELLO.TXT " || e2e_fail "the undo is not on disk"

e2e_keys M-x
e2e_wait_for "EXIT-0"
exit 0
