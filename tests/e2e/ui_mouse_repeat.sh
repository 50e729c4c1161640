#!/usr/bin/env bash
# A mouse button held on a scroll bar arrow keeps scrolling: the terminal
# reports one press, and the program repeats it for as long as no release comes.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
PAKDESK=$(e2e_program pakdesk) || exit 1
PAKRUN=$(e2e_program pakrun) || exit 1

e2e_work
echo data >"$work/data.txt"
{
  echo "CREATE LIST.PAK"
  for i in $(seq -w 1 30); do echo "ADD data.txt member$i"; done
} >"$work/make.cmd"
(cd "$work" && "$PAKRUN" make.cmd >/dev/null) || e2e_fail "the archive could not be made"

e2e_start
e2e_run "cd '$work' && '$PAKDESK' LIST.PAK; echo EXIT-\$?"
e2e_wait_for "member01"

# The down arrow of the list's scroll bar: the right frame column, row 22
# (1-based 80;23 in the xterm's reports). Held for three seconds, then released.
e2e_keys -l $'\e[<0;80;23M'
sleep 3
e2e_keys -l $'\e[<0;80;23m'
e2e_wait_for "member30"
e2e_wait_gone "member01"

e2e_keys M-x
e2e_wait_for "EXIT-0"
echo "PASS"
