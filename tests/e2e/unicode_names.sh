#!/usr/bin/env bash
# Names beyond ASCII in a UTF-8 terminal: typed at the command prompt they open
# and add the files of exactly those names, the title, the list and the console
# show them as typed, and the session's recording plays back in pakrun to the
# same archive, byte for byte. In the C locale the program still runs, with its
# ASCII and line-graphics look.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
PAKDESK=$(e2e_program pakdesk) || exit 1
PAKRUN=$(e2e_program pakrun) || exit 1

e2e_work
mkdir "$work/desk" "$work/batch"
e2e_game_pak >"$work/desk/é.PAK"
printf 'payload\n' >"$work/desk/é.txt"
cp "$work/desk/é.PAK" "$work/desk/é.txt" "$work/batch/"


e2e_start
e2e_run "cd '$work/desk' && '$PAKDESK'; echo EXIT-\$?"
e2e_wait_for "Alt-X Exit"
e2e_keys M-c
e2e_wait_for "Record CMD file"
e2e_keys r
e2e_wait_for "Script recording is on"
e2e_command "OPEN é.PAK"
e2e_wait_for "HELLO.TXT"
e2e_command "ADD é.txt ü/ß.txt"
e2e_wait_for "ü/ß.txt"
# The title, and the new member in its row with its position and size in their columns.
e2e_capture | grep -q "═ é.PAK ═" || e2e_fail "the title does not read é.PAK"
e2e_capture | grep -qE "║ ü/ß.txt {49} {7}82 {8}8 " || e2e_fail "the list line of ü/ß.txt is not in its columns"
e2e_keys M-o
e2e_wait_for "Adding file é.txt as ü/ß.txt"
e2e_capture | grep -q "Opening PAK file é.PAK" || e2e_fail "the console does not show the name as typed"
e2e_keys M-x
e2e_wait_for "Filename for CMD file"
e2e_tmux send-keys -t "$E2E_TARGET" -l "session"
e2e_keys Enter
e2e_wait_for "EXIT-0"

# The archive typed was opened and added to; no file of another name appeared.
listing="$(cd "$work/desk" && LC_ALL=C ls -1 | tr '\n' ' ')"
e2e_expect_eq "$listing" "session.CMD é.PAK é.txt " "the files beside the archive"
"$PAKRUN" --list "$work/desk/é.PAK" | grep -q "^ü/ß.txt " || e2e_fail "é.PAK has no member ü/ß.txt: $("$PAKRUN" --list "$work/desk/é.PAK")"
expected="$(printf 'OPEN é.PAK\r\nADD é.txt ü/ß.txt\r\nQUIT\r\n')"
[ "$(cat "$work/desk/session.CMD")" = "$expected" ] || e2e_fail "session.CMD holds: $(od -c "$work/desk/session.CMD")"

# pakrun plays the recording back to the same archive.
(cd "$work/batch" && "$PAKRUN" "$work/desk/session.CMD" >/dev/null) || e2e_fail "pakrun failed on the recording"
cmp -s "$work/desk/é.PAK" "$work/batch/é.PAK" || e2e_fail "pakrun's archive differs from pakdesk's"

# Without UTF-8 the same program draws ASCII and the terminal's line graphics.
e2e_run "clear; LC_ALL=C '$PAKDESK' '$work/desk/é.PAK'; echo EXIT-\$?"
e2e_wait_for "Alt-X Exit"
e2e_wait_for "u/?.txt"
e2e_capture | grep -q "desk/e.PAK " || e2e_fail "no title in ASCII"
e2e_capture | grep -q "\[?\]" && e2e_fail "a frame icon without its ASCII form"
e2e_tmux capture-pane -p -e -t "$E2E_TARGET" | grep -q $'\x0e' || e2e_fail "no line graphics without UTF-8"
e2e_keys M-x
e2e_wait_for "EXIT-0"
exit 0
