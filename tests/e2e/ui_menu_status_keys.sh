#!/usr/bin/env bash
# A key of the status line means the same whether or not the menu bar is
# highlighted: F5 opens the Extract dialog, as the Pak menu's "Extract F5"
# says, after Alt-F Esc and after F10 Enter Esc as well as without the menu;
# with no archive open it zooms the window that has the focus.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
PAKDESK=$(e2e_program pakdesk) || exit 1

e2e_work
e2e_game_pak >"$work/GAME.PAK"

# F5, then the Extract dialog, which Esc closes again.
f5_extracts() {
  e2e_keys F5
  e2e_wait_for "Extract files" "$E2E_TIMEOUT" || e2e_fail "$1"
  e2e_keys Escape
  e2e_wait_gone "Extract files"
}

e2e_start
e2e_run "cd '$work' && '$PAKDESK' GAME.PAK; echo EXIT-\$?"
e2e_wait_for "HELLO.TXT"
f5_extracts "F5 did not extract in the archive window"

# Alt-F opens the File menu, Esc closes it and leaves the bar highlighted.
e2e_keys M-f
e2e_wait_for "Close"
e2e_keys Escape
e2e_wait_gone "Close"
f5_extracts "F5 did not extract after Alt-F Esc"

# F10 Enter opens the menu chosen last, Esc closes it.
e2e_keys F10 Enter
e2e_wait_for "Close"
e2e_keys Escape
e2e_wait_gone "Close"
f5_extracts "F5 did not extract after F10 Enter Esc"

e2e_keys M-x
e2e_wait_for "EXIT-0"
exit 0
