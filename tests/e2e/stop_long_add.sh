#!/usr/bin/env bash
# Esc during a long folder add in a real terminal: Pak > Add folder... of a
# 1 GiB folder (sparse files, quick to read), Esc as soon as the progress
# window shows. The add stops at the next file and says how far it got; the
# archive is valid and holds every file added before the stop, whole.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
PAKDESK=$(e2e_program pakdesk) || exit 1
PAKRUN=$(e2e_program pakrun) || exit 1

e2e_work
mkdir -p "$work/big/maps"
for i in $(seq -w 1 128); do truncate -s 8M "$work/big/maps/m$i.bsp"; done

e2e_start
e2e_run "cd '$work' && '$PAKDESK' big.pak; echo EXIT-\$?"
e2e_wait_for "Alt-X Exit"
e2e_keys M-p
e2e_wait_for "Console"
e2e_keys f
e2e_wait_for "Add a folder"
e2e_tmux send-keys -t "$E2E_TARGET" -l "big"
e2e_keys Enter
e2e_wait_for "Member folder"
e2e_keys Enter
e2e_wait_for "Cancel"
e2e_keys Escape
e2e_keys M-o
e2e_wait_for "Stopped after"
e2e_keys M-x
e2e_wait_for "EXIT-0"

listing=$(cd "$work" && "$PAKRUN" --list big.pak) || e2e_fail "the archive does not list"
members=$(printf '%s\n' "$listing" | grep -c 'maps/m')
[ "$members" -ge 1 ] && [ "$members" -lt 128 ] || e2e_fail "$members members after the stop"
printf '%s\n' "$listing" | grep 'maps/m' | awk '$3 != 8388608 { exit 1 }' ||
  e2e_fail "a member added before the stop is not whole"
exit 0
