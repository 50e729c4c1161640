#!/usr/bin/env bash
# SIGTERM or SIGHUP while recording: the program ends in order and saves the
# journal, to the name REC was given if any, else to a new file in the current
# folder named for what it is (never over an existing one), and says where on
# standard error.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
PAKDESK=$(e2e_program pakdesk) || exit 1

e2e_work
printf 'kept\n' >"$work/k.txt"

# The pid of pakdesk, run by the pane's shell.
program_pid() {
  local pid
  pid="$(e2e_child_pid pakdesk)"
  [ -n "$pid" ] || e2e_fail "pakdesk's process was not found"
  echo "$pid"
}

# Records OPEN and ADD after the given REC command, then sends the signal.
record_and_signal() {
  e2e_run "clear; cd '$work' && '$PAKDESK'; echo EXIT-\$?"
  e2e_wait_for "Alt-X Exit"
  e2e_command "$1"
  e2e_wait_for "Script recording is on"
  e2e_command "OPEN a.pak"
  e2e_command "ADD k.txt"
  e2e_wait_for "k.txt"
  kill "-$2" "$(program_pid)"
  e2e_wait_for "EXIT-0"
  rm -f "$work/a.pak"
}

e2e_start
# The recorded session's script, byte for byte.
expect_recorded() {
  cmp -s "$work/$1" <(printf 'OPEN a.pak\r\nADD k.txt k.txt\r\n') || e2e_fail "$2: $(od -c "$work/$1" 2>&1 | head -5)"
}

record_and_signal REC TERM
e2e_wait_for "pakdesk: the recording was saved to ./pakdesk-recording.cmd"
expect_recorded pakdesk-recording.cmd "the journal saved at SIGTERM"

# The name is taken: the next one goes beside it and the first stays.
printf 'older\n' >"$work/pakdesk-recording.cmd"
record_and_signal REC TERM
e2e_wait_for "pakdesk: the recording was saved to ./pakdesk-recording-1.cmd"
expect_recorded pakdesk-recording-1.cmd "the journal saved beside the older file"
e2e_expect_eq "$(cat "$work/pakdesk-recording.cmd")" "older" "the older file"

# A signal while QUIT's save dialog is open: the dialog ends, and the journal
# is saved all the same, without the QUIT that did not end the program.
e2e_run "clear; cd '$work' && '$PAKDESK'; echo EXIT-\$?"
e2e_wait_for "Alt-X Exit"
e2e_command REC
e2e_command "OPEN a.pak"
e2e_command "ADD k.txt"
e2e_keys M-x
e2e_wait_for "Filename for CMD file"
kill -TERM "$(program_pid)"
e2e_wait_for "EXIT-0"
rm -f "$work/a.pak"
e2e_wait_for "pakdesk: the recording was saved to ./pakdesk-recording-2.cmd"
expect_recorded pakdesk-recording-2.cmd "the journal saved while the save dialog was open"

# REC given a name when it started: the journal goes there.
record_and_signal "REC named.cmd" HUP
e2e_wait_for "pakdesk: the recording was saved to named.cmd"
expect_recorded named.cmd "the journal saved at SIGHUP under REC's name"
exit 0
