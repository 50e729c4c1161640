#!/usr/bin/env bash
# A key of the status line means the same whether or not the menu bar is
# highlighted: F5 zooms the archive window after Alt-F Esc and after F10
# Enter Esc, rather than firing the Pak menu's Extract (whose key is F5 too).
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
PAKDESK=$(e2e_program pakdesk) || exit 1

e2e_work
e2e_game_pak >"$work/GAME.PAK"

# The row of the archive window's bottom frame.
bottom_row() { e2e_capture | grep -n '╚' | head -1 | cut -d: -f1; }

# Waits until the window's bottom frame stands on row y (1-based); fails at
# once when the Extract dialog shows instead.
bottom_frame_is_on_row() {
  [ "$(bottom_row)" = "$1" ] && return 0
  e2e_capture | grep -qF "Extract files" && e2e_fail "F5 opened the Extract dialog"
  return 1
}
bottom_frame_on_row() { e2e_until "$E2E_TIMEOUT" bottom_frame_is_on_row "$1" || e2e_fail "$2"; }

e2e_start
e2e_run "cd '$work' && '$PAKDESK' GAME.PAK; echo EXIT-\$?"
e2e_wait_for "HELLO.TXT"
bottom_frame_on_row 24 "the window does not lie over the whole desktop"
# Ctrl-F5 and Shift-Up make the window shorter, so that zooming shows.
e2e_keys C-F5 S-Up S-Up S-Up S-Up S-Up S-Up S-Up S-Up S-Up S-Up Enter
bottom_frame_on_row 14 "Ctrl-F5 Shift-Up did not shorten the window"

# Alt-F opens the File menu, Esc closes it and leaves the bar highlighted.
e2e_keys M-f
e2e_wait_for "Close"
e2e_keys Escape
e2e_wait_gone "Close"
e2e_keys F5
bottom_frame_on_row 24 "F5 did not zoom the window"

# F10 Enter opens the menu chosen last, Esc closes it; F5 zooms the window back.
e2e_keys F10 Enter
e2e_wait_for "Close"
e2e_keys Escape
e2e_wait_gone "Close"
e2e_keys F5
bottom_frame_on_row 14 "F5 did not give the window its size back"

# Without the menu bar, F5 zooms as well; Extract stays on the Pak menu.
e2e_keys F5
bottom_frame_on_row 24 "F5 did not zoom the window"
e2e_keys M-x
e2e_wait_for "EXIT-0"
exit 0
