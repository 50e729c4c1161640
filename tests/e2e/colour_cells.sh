#!/usr/bin/env bash
# Cells with direct colours in a real terminal: in 24-bit colour where
# COLORTERM says the terminal has it, as the nearest of xterm's 256 colours
# where it has those, and as the nearest PC colours on an 8-colour terminal.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
APP=$(e2e_test_app colour_app) || exit 1

# The swatch's row with its colours, as tmux keeps them.
swatch() { e2e_tmux capture-pane -p -e -t "$E2E_TARGET" | grep "swatch"; }
expect_swatch() {
  local what="$1"; shift
  local row
  row="$(swatch)"
  for sequence in "$@"; do
    case "$row" in *"$sequence"*) ;; *) e2e_fail "$what: no $sequence in $(printf '%q' "$row")" ;; esac
  done
}
run_app() {
  e2e_run "clear; $1 '$APP'; echo EXIT-\$?"
  e2e_wait_for "swatch"
}
quit_app() {
  e2e_keys M-x
  e2e_wait_for "EXIT-0"
}

e2e_start
run_app "COLORTERM=truecolor"
expect_swatch "24-bit colour" "38;2;255;0;0" "48;2;0;0;255" "38;2;10;200;30" "48;2;250;250;0"
quit_app

run_app "env -u COLORTERM"
expect_swatch "256 colours" "38;5;196" "48;5;21"
quit_app

run_app "TERM=xterm"
# Red on blue, then green on yellow (a bright background is its dark form on eight).
expect_swatch "eight colours" "[31m" "[44m" "[32m" "[43m"
case "$(swatch)" in *"38;2;"* | *"38;5;"*) e2e_fail "direct colours reached an 8-colour terminal" ;; esac
quit_app
exit 0
