#!/usr/bin/env bash
# The file dialog in a real terminal: it opens on the working directory, a typed
# wildcard filters the list, a typed directory is entered, a double click on ".."
# leaves it, a click and the arrow keys pick a file, and OK (by mouse) returns
# its full path; Esc returns nothing.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
APP=$(e2e_test_app filedialog_app) || exit 1

DIR="$(mktemp -d /tmp/pakfd-e2e.XXXXXX)"
cleanup() { e2e_kill; rm -rf "$DIR"; }
trap cleanup EXIT
mkdir "$DIR/sub"
echo data >"$DIR/A.PAK"
echo more data >"$DIR/b.pak"
echo text >"$DIR/notes.txt"
echo inner >"$DIR/sub/inner.pak"

# The 60x19 dialog is centred in the desktop: columns 10 to 69, rows 3 to 21;
# the list's entries start on row 9 at column 14, the OK button is on row 6.
LIST_ROW=9
LIST_COLUMN=14

# Left clicks at the 0-based cell (x, y), as an xterm reports them (SGR mode):
# each press and release a report of its own, back to back.
clicks() {
  local report=$'\e[<0;'"$(($2 + 1));$(($3 + 1))"
  for _ in $(seq "$1"); do
    e2e_tmux send-keys -t "$E2E_TARGET" -l "${report}M"
    e2e_tmux send-keys -t "$E2E_TARGET" -l "${report}m"
  done
}
click() { clicks 1 "$1" "$2"; }
double_click() { clicks 2 "$1" "$2"; }

# Waits until row y shows text at column x.
shows_at() { [ "$(e2e_column "$2" "$3")" = "$1" ]; }
wait_at() { e2e_until "$E2E_TIMEOUT" shows_at "$@" || e2e_fail "row $2 never showed '$3' at column $1"; }

e2e_start
e2e_run "cd '$DIR' && '$APP'; echo EXIT-\$?"
e2e_wait_for "Select a pak file to open"
e2e_wait_for "$DIR/*.PAK"
e2e_expect_eq "$(e2e_column $LIST_ROW '../')" $LIST_COLUMN "the list starts with .."
e2e_wait_for "A.PAK"
e2e_wait_for "b.pak"
e2e_capture | grep -qF "notes.txt" && e2e_fail "a file that does not match is listed"

# A typed wildcard filters the list; typing the old one brings the files back.
e2e_keys -l '*.txt'
e2e_keys Enter
e2e_wait_for "notes.txt"
e2e_wait_gone "A.PAK"
e2e_keys -l '*.PAK'
e2e_keys Enter
e2e_wait_for "A.PAK"

# A typed directory name enters it.
e2e_keys -l 'sub'
e2e_keys Enter
e2e_wait_for "$DIR/sub/*.PAK"
e2e_wait_for "inner.pak"
e2e_wait_gone "A.PAK"

# A double click on ".." goes back up.
double_click $LIST_COLUMN $LIST_ROW
e2e_wait_for "A.PAK"
e2e_wait_for "$DIR/*.PAK"

# A click on A.PAK (the third entry: ../ sub/ A.PAK b.pak) puts it in the name line
# and its size in the information line; Down moves on to b.pak.
click $((LIST_COLUMN + 1)) $((LIST_ROW + 2))
wait_at $LIST_COLUMN 6 "A.PAK"
e2e_wait_for " 5  2"  # A.PAK's size, before its date
e2e_keys Down
wait_at $LIST_COLUMN 6 "b.pak"
e2e_wait_for " 10  2"  # b.pak's size, before its date

# OK, by mouse, ends the dialog with the file's full path.
click 61 6
e2e_wait_for "EXIT-0"
e2e_wait_for "RESULT OK [$DIR/b.pak]"

# Esc cancels: nothing comes back.
e2e_run "clear; '$APP'; echo EXIT-\$?"
e2e_wait_for "Select a pak file to open"
e2e_keys -l 'typed'
e2e_keys Escape
e2e_wait_for "RESULT CANCEL []"
e2e_expect_eq "$(e2e_flag alternate_on)" 0 "alternate screen left"
echo "PASS"
