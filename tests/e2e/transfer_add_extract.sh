#!/usr/bin/env bash
# Adding and extracting in a real terminal: F4 adds a file through the Add
# dialog and the list shows it; the Pak menu's Extract extracts with the
# dialog's defaults into the current directory; and while a large member is
# written, the pane shows the progress window.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
PAKDESK=$(e2e_program pakdesk) || exit 1

e2e_work
mkdir "$work/out"

e2e_game_pak >"$work/GAME.PAK"
printf 'added by F4\n' >"$work/new.txt"
# A member of some 4,000 blocks, so that writing it takes a while (a sparse file).
big_size=$((256 * 1024 * 1024))
truncate -s "$big_size" "$work/BIG.BIN"

e2e_start
e2e_run "cd '$work' && '$PAKDESK' GAME.PAK; echo EXIT-\$?"
e2e_wait_for "Alt-X Exit"
e2e_wait_for "HELLO.TXT"

# F4: the Add dialog opens on its first line; Enter adds under the file's own name.
e2e_keys F4
e2e_wait_for "Add a file"
e2e_wait_for "Filename in DOS"
e2e_tmux send-keys -t "$E2E_TARGET" -l "new.txt"
e2e_keys Enter
e2e_wait_gone "Add a file"
e2e_wait_for "new.txt"
# In name order below HELLO.TXT, behind the old directory (18 + 64 = 82).
new_row="$(e2e_row 4)"
e2e_expect_eq "${new_row:2:74}" "new.txt$(printf '%49s' '')       82       12" "the added member's line"

# Pak menu, Extract: the dialog offers *.* and an empty directory; Enter extracts into ./.
e2e_keys M-p
e2e_wait_for "Console"
e2e_keys x
e2e_wait_for "Extract files"
e2e_wait_for "*.*"
e2e_keys Enter
e2e_wait_gone "Extract files"
for i in $(seq 50); do [ -f "$work/HELLO.TXT" ] && break; sleep 0.1; done
e2e_expect_eq "$(cat "$work/HELLO.TXT")" "hello" "HELLO.TXT extracted into the current directory"
e2e_expect_eq "$(cat "$work/new.txt")" "added by F4" "new.txt extracted over itself from the archive"

# A large member: while it is written the terminal gets the progress window,
# and its bar fills (the screen is brought up to date many times a second). The
# window may last too short a time for a capture of the pane, so what the
# program sends is recorded.
e2e_keys F9
e2e_wait_for "Please enter a command to execute"
e2e_tmux send-keys -t "$E2E_TARGET" -l "ADD BIG.BIN"
e2e_keys Enter
# All nine digits of its size, though the column is eight wide.
e2e_wait_for "BIG.BIN                                                      4096 268435456"
e2e_keys F9
e2e_wait_for "Please enter a command to execute"
e2e_tmux send-keys -t "$E2E_TARGET" -l "EXTRACT BIG.BIN out"
e2e_record_output "$work/extract.out"
e2e_keys Enter
for i in $(seq 100); do [ "$(stat -c %s "$work/out/BIG.BIN" 2>/dev/null)" = "$big_size" ] && break; sleep 0.1; done
e2e_wait_gone "File BIG.BIN to out/BIG.BIN"
e2e_record_output
# The window's text, then a filled cell of the bar; the recorder may still be writing.
for i in $(seq 50); do
  case "$(cat "$work/extract.out")" in *"File BIG.BIN to out/BIG.BIN"*▓*) break ;; esac
  sleep 0.1
done
case "$(cat "$work/extract.out")" in
  *"File BIG.BIN to out/BIG.BIN"*▓*) ;;
  *"File BIG.BIN to out/BIG.BIN"*) e2e_fail "the bar never filled during the large member" ;;
  *) e2e_fail "the progress window was never sent to the terminal" ;;
esac
cmp -s "$work/BIG.BIN" "$work/out/BIG.BIN" || e2e_fail "the large member came out different"

e2e_keys M-o
e2e_wait_for "Extracting file BIG.BIN into out/BIG.BIN"
e2e_keys M-x
e2e_wait_for "EXIT-0"
