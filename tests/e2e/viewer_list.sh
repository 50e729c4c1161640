#!/usr/bin/env bash
# The archive list and the viewer in a real terminal at 80x25: three members
# marked, a filter and a sort, a text member opened, and a picture drawn in
# upper half blocks with the archive's palette, in 24-bit colour, in xterm's
# 256 colours and in the eight of a plain xterm.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
PAKDESK=$(e2e_program pakdesk) || exit 1
PAKRUN=$(e2e_program pakrun) || exit 1

e2e_work
cd "$work" || exit 1

printf 'alpha\nsecond line\n' >a.txt
printf 'bravo, the longest of the texts\n' >b.txt
printf 'c\n' >c.txt
# The palette: index 1 red, index 2 blue, all else black.
for i in $(seq 0 255); do
  case $i in 1) printf '\377\000\000' ;; 2) printf '\000\000\377' ;; *) printf '\000\000\000' ;; esac
done >palette.lmp
# A 4x2 picture: a red row over a blue one.
printf '\004\000\000\000\002\000\000\000\001\001\001\001\002\002\002\002' >pic.lmp
printf 'OPEN G.PAK\nADD a.txt a.txt\nADD b.txt b.txt\nADD c.txt c.txt\nADD palette.lmp gfx/palette.lmp\nADD pic.lmp gfx/pic.lmp\n' >make.cmd
"$PAKRUN" make.cmd >/dev/null || { echo "FAIL: pakrun could not build the archive" >&2; exit 1; }

start_pakdesk() {
  e2e_run "clear; $1 '$PAKDESK' G.PAK; echo EXIT-\$?"
  e2e_wait_for "Alt-X Exit"
  e2e_wait_for "gfx/pic.lmp"
}
quit_pakdesk() {
  e2e_keys M-x
  e2e_wait_for "EXIT-0"
}

e2e_start
start_pakdesk ""
# Rows: a.txt, b.txt, c.txt, gfx/palette.lmp, gfx/pic.lmp. Three marks: 18 + 32 + 2 bytes.
e2e_keys IC Space IC
e2e_wait_for "G.PAK: 3 marked, 52 bytes"

# A filter on the whole name, then the order by size.
e2e_keys C-f
e2e_wait_for "Filter"
e2e_tmux send-keys -t "$E2E_TARGET" -l "*.txt"
e2e_keys Enter
e2e_wait_for "filter *.txt"
# Columns counted in characters: the frame's first.
name_at() { local row; row="$(e2e_row "$1")"; echo "${row:2:$2}"; }
e2e_expect_eq "$(name_at 5 5)" "c.txt" "the third row of the filtered list"
e2e_expect_eq "$(name_at 6 11)" "           " "the row below the texts"
e2e_keys C-F4
e2e_wait_for "; by size"
e2e_expect_eq "$(name_at 3 5)" "c.txt" "the smallest first"
e2e_expect_eq "$(name_at 5 5)" "b.txt" "the largest last"

# The last member, b.txt, opens as text.
e2e_keys End Enter
e2e_wait_for "b.txt (ASCII)"
e2e_wait_for "bravo, the longest of the texts"
e2e_keys Escape
e2e_wait_gone "b.txt (ASCII)"
quit_pakdesk

# The picture, as each terminal can show it.
picture_row() { e2e_tmux capture-pane -p -e -t "$E2E_TARGET" | sed -n "$1p"; }
open_picture() {
  start_pakdesk "$1"
  e2e_keys End Enter
  e2e_wait_for "gfx/pic.lmp (4x2, palette gfx/palette.lmp)"
}
expect_cells() {
  local what="$1" row="$2"; shift 2
  local text
  text="$(picture_row "$row")"
  case "$text" in *"▀"*) ;; *) e2e_fail "$what: no half blocks on row $row" ;; esac
  for sequence in "$@"; do
    case "$text" in *"$sequence"*) ;; *) e2e_fail "$what: no $sequence in $(printf '%q' "$text")" ;; esac
  done
}

# Row 4 of the pane holds the viewer's first interior row: red pixels over red.
open_picture "COLORTERM=truecolor"
expect_cells "24-bit colour" 4 "38;2;255;0;0" "48;2;255;0;0"
# The middle row is all blue.
expect_cells "24-bit colour" 21 "38;2;0;0;255" "48;2;0;0;255"
quit_pakdesk

open_picture ""
expect_cells "256 colours" 4 "38;5;196" "48;5;196"
expect_cells "256 colours" 21 "38;5;21" "48;5;21"
quit_pakdesk

open_picture "TERM=xterm"
expect_cells "eight colours" 4 "[31m" "[41m"
expect_cells "eight colours" 21 "[34m" "[44m"
case "$(picture_row 4)" in *"38;2;"* | *"38;5;"*) e2e_fail "direct colours reached an 8-colour terminal" ;; esac
quit_pakdesk

# Three members marked and deleted with one Del and one answer.
start_pakdesk ""
e2e_keys IC IC IC
e2e_wait_for "G.PAK: 3 marked, 52 bytes"
e2e_keys DC
e2e_wait_for "Delete the 3 marked members?"
e2e_keys y
e2e_wait_gone "Delete the 3 marked members?"
e2e_wait_for "2 members, 784 bytes"
e2e_expect_eq "$(name_at 3 15)" "gfx/palette.lmp" "the first row after the deletes"
e2e_expect_eq "$(name_at 5 11)" "           " "the row below the two left"
quit_pakdesk
listing="$("$PAKRUN" --list G.PAK)"
case "$listing" in *a.txt* | *b.txt* | *c.txt*) e2e_fail "the deleted members are still listed: $listing" ;; esac
case "$listing" in *gfx/pic.lmp*) ;; *) e2e_fail "a member not marked went too: $listing" ;; esac
exit 0
