#!/usr/bin/env bash
# A folder tree in and out in a real terminal: Pak > Add folder... chooses the
# folder in the file dialog and adds the whole tree; Pak > Unpack... unpacks
# every member into a new folder keeping the tree. What comes out is the tree
# that went in, byte for byte, and the archive is the one pakrun makes of it.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
PAKDESK=$(e2e_program pakdesk) || exit 1
PAKRUN=$(e2e_program pakrun) || exit 1

e2e_work

# Some 300 files: nested folders, one base name in many folders, empty files,
# and member names of exactly 56 bytes ("mod/" and 52 more).
mkdir -p "$work/mod"
for a in 0 1 2; do
  for b in 0 1 2 3 4; do
    d="$work/mod/lvl$a/sub$b"
    mkdir -p "$d/deep"
    for i in $(seq 1 6); do
      head -c $((a * 1000 + b * 100 + i * 7)) /dev/urandom >"$d/f$i.bin"
      printf 'same name %s %s %s\n' "$a" "$b" "$i" >"$d/deep/m$i.mdl"
    done
    : >"$d/empty.txt"
    # "mod/lvlA/subB/deep/" and 37 more bytes: a name of 56.
    cp "$d/f1.bin" "$d/deep/$(printf '%037d' "$a$b")"
  done
done
long=$(printf 'L%.0s' $(seq 1 52))
printf 'fifty-six\n' >"$work/mod/$long"
count=$(find "$work/mod" -type f | wc -l)
[ "$count" -ge 200 ] || e2e_fail "the fixture holds only $count files"
[ "$(printf 'mod/%s' "$long" | wc -c)" -eq 56 ] || e2e_fail "the long name is not 56 bytes"

e2e_start
e2e_run "cd '$work' && '$PAKDESK' desk.pak; echo EXIT-\$?"
e2e_wait_for "Alt-X Exit"

# Pak > Add folder...: the file dialog lists folders; typing the folder's name
# takes it, and the prefix offered (the folder's own name) is taken as it is.
e2e_keys M-p
e2e_wait_for "Console"
e2e_keys f
e2e_wait_for "Add a folder"
e2e_tmux send-keys -t "$E2E_TARGET" -l "mod"
e2e_keys Enter
e2e_wait_for "Member folder"
e2e_keys Enter
e2e_wait_gone "Add a folder"
e2e_wait_for "mod/$long"

# Pak > Unpack...: every member into a new folder.
e2e_keys M-p
e2e_wait_for "Console"
e2e_keys u
e2e_wait_for "Unpack files"
e2e_tmux send-keys -t "$E2E_TARGET" -l "**"
e2e_keys Tab
e2e_tmux send-keys -t "$E2E_TARGET" -l "out"
e2e_keys Enter
e2e_wait_gone "Unpack files"
for i in $(seq 100); do [ -f "$work/out/mod/$long" ] && break; sleep 0.1; done
e2e_keys M-o
e2e_wait_for "members unpacked"
e2e_keys M-x
e2e_wait_for "EXIT-0"

diff -r "$work/mod" "$work/out/mod" >/dev/null || e2e_fail "the tree unpacked differs from the tree added"
# pakrun makes the same archive of the same tree, and unpacks the same tree.
# The names of 56 bytes go in, each with its warning, which fails the run.
status=0
(cd "$work" && "$PAKRUN" -c 'OPEN run.pak' -c 'ADD mod' >/dev/null 2>"$work/add.err") || status=$?
[ "$status" -eq 1 ] || e2e_fail "pakrun ADD ended with $status, not 1 for its names of 56 bytes"
if grep -v 'has 56 bytes, no NUL: engines miss it' "$work/add.err" | grep -q .; then
  e2e_fail "pakrun ADD failed: $(cat "$work/add.err")"
fi
cmp -s "$work/desk.pak" "$work/run.pak" || e2e_fail "pakdesk and pakrun made different archives"
(cd "$work" && "$PAKRUN" -c 'OPEN run.pak' -c 'UNPACK ** again' >/dev/null) || e2e_fail "pakrun UNPACK failed"
diff -r "$work/mod" "$work/again/mod" >/dev/null || e2e_fail "pakrun unpacked another tree"
