#!/usr/bin/env bash
# The framework's minimal application in a real terminal: the menu opens with
# F10 and follows the arrows, Esc closes it, the window moves by keyboard and
# zooms, the mouse drags it and opens menus, Alt-X quits, and the terminal is
# left in its normal mode, clean;
# without a UTF-8 locale it draws with the terminal's line graphics.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
DEMO=$(e2e_test_app demo_app) || exit 1

e2e_start
e2e_run "$DEMO; echo EXIT-\$?"
e2e_wait_for "Alt-X Exit"
e2e_wait_for "Demo"
e2e_expect_eq "$(e2e_column 3 '╔')" 5 "the window's frame starts at column 5"

# F10 activates the bar; Down opens the first menu, Right and Left move along the bar.
e2e_keys F10 Down
e2e_wait_for "New window"
e2e_keys Right
e2e_wait_for "Zoom"
e2e_wait_gone "New window"
e2e_keys Left
e2e_wait_for "New window"
# Esc closes the box, a second Esc leaves the bar.
e2e_keys Escape
e2e_wait_gone "New window"
e2e_keys Escape

# Ctrl-F5 and arrows move the window (in the menu they would not), Enter keeps it there.
e2e_keys C-F5 Right Right Right Down Down Enter
e2e_wait_for "░░░░░░░░╔"
e2e_expect_eq "$(e2e_column 5 '╔')" 8 "moved three columns right and two rows down"
title_before_zoom="$(e2e_column 5 'Demo')"

# F5 zooms the window over the whole desktop and back.
e2e_keys F5
e2e_wait_for "║                                                                              ║"
e2e_expect_eq "$(e2e_column 1 '╔')" 0 "zoomed: the frame starts at the desktop's corner"
e2e_keys F5
e2e_wait_for "░░░░░░░░╔"
e2e_expect_eq "$(e2e_column 5 'Demo')" "$title_before_zoom" "unzoomed: back where it was"

# The xterm mouse (SGR reports, 1-based): dragging the title bar moves the
# window (the reports of a fast drag arrive in one burst), a click on a title
# opens its menu, a click outside closes it.
e2e_keys -l $'\e[<0;21;6M\e[<32;23;7M\e[<32;25;7M\e[<0;25;7m'
e2e_wait_for "░░░░░░░░░░░░╔"
e2e_expect_eq "$(e2e_column 6 '╔')" 12 "dragged four columns right and one row down"
for report in '0;4;1M' '0;4;1m'; do e2e_keys -l $'\e[<'"$report"; done
e2e_wait_for "New window"
for report in '0;60;20M' '0;60;20m'; do e2e_keys -l $'\e[<'"$report"; done
e2e_wait_gone "New window"

# Alt-X quits; the shell gets the terminal back.
e2e_keys M-x
e2e_wait_for "EXIT-0"
e2e_wait_for "demo_app ended"
e2e_wait_gone "Alt-X Exit"

e2e_expect_eq "$(e2e_flag alternate_on)" 0 "alternate screen left"
e2e_expect_eq "$(e2e_flag mouse_any_flag)$(e2e_flag mouse_button_flag)$(e2e_flag mouse_standard_flag)" 000 \
  "mouse reporting off"
e2e_expect_eq "$(e2e_flag cursor_flag)" 1 "cursor shown"
e2e_expect_eq "$(e2e_flag keypad_cursor_flag)" 0 "cursor keys in normal mode"
if e2e_capture | grep -qE $'\x1b|\\^\\[|\\[\\?[0-9]|[0-9];[0-9]+[~A-Z]'; then
  e2e_fail "stray escape sequences on the pane"
fi

# The line discipline is back: the shell echoes what is typed and reads whole lines.
e2e_run 'stty -a | tr " " "\n" | grep -xE -- "-?(icanon|echo)" | tr "\n" " "; echo "sum-$((20+22))"'
e2e_wait_for "sum-42"
e2e_capture | grep -q -- "^icanon echo $\|icanon echo sum-42" || e2e_fail "the terminal is not in canonical mode with echo"
# Without a UTF-8 locale the frames are drawn with the terminal's line graphics.
e2e_run "clear; LC_ALL=C $DEMO; echo EXIT-\$?"
e2e_wait_for "Demo"
e2e_tmux capture-pane -p -e -t "$E2E_TARGET" | grep -q $'\x0e' || e2e_fail "no line graphics without UTF-8"
e2e_capture | grep -q "Demo" || e2e_fail "title missing"
e2e_keys M-x
e2e_wait_for "EXIT-0"
echo "PASS"
