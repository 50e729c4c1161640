#!/usr/bin/env bash
# Scripts and recording in a real terminal: pakdesk /F=job.cmd runs a job that
# opens an archive, adds a file, extracts and quits, without any key; then a
# recording made with the CMD menu is saved through its dialog and played back.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
PAKDESK=$(e2e_program pakdesk) || exit 1

e2e_work
mkdir "$work/out" "$work/again"
printf 'first member\n' >"$work/a.txt"
printf 'OPEN job.pak\r\nADD a.txt docs/a.txt\r\nEXTRACT *.txt out/\r\nQUIT\r\n' >"$work/job.cmd"

e2e_start
e2e_run "cd '$work' && '$PAKDESK' /F=job.cmd; echo EXIT-\$?"
e2e_wait_for "EXIT-0"
[ -f "$work/job.pak" ] || e2e_fail "the job made no archive"
cmp -s "$work/a.txt" "$work/out/a.txt" || e2e_fail "the extracted member differs from the file added"
[ "$(head -c 4 "$work/job.pak")" = "PACK" ] || e2e_fail "job.pak is no archive"

# A recording: CMD, Record CMD file; then typed commands (F9) and Alt-X, which
# asks for the script's name first.
e2e_run "clear; '$PAKDESK'; echo EXIT-\$?"
e2e_wait_for "Alt-X Exit"
e2e_keys M-c
e2e_wait_for "Record CMD file"
e2e_keys r
e2e_wait_for "Script recording is on"
e2e_expect_eq "$(e2e_column 0 'Script recording is on')" 57 "the indicator's column"
e2e_command "OPEN job.pak"
e2e_wait_for "docs/a.txt"
e2e_command "EXTRACT *.* again/"
e2e_keys M-x
e2e_wait_for "Filename for CMD file"
e2e_tmux send-keys -t "$E2E_TARGET" -l "session"
e2e_keys Enter
e2e_wait_for "EXIT-0"

cmp -s "$work/a.txt" "$work/again/a.txt" || e2e_fail "the recorded extraction did not run"
expected="$(printf 'OPEN job.pak\r\nEXTRACT *.* again/\r\nQUIT\r\n')"
[ "$(cat "$work/session.CMD")" = "$expected" ] || e2e_fail "session.CMD holds: $(od -c "$work/session.CMD")"

# Played back, the recording does the same again.
rm -rf "$work/again"/*
# Its own end marker: the pane still shows the last run's "EXIT-0" until the shell clears it.
e2e_run "clear; '$PAKDESK' /f=session.CMD; echo PLAYED-\$?"
e2e_wait_for "PLAYED-0"
cmp -s "$work/a.txt" "$work/again/a.txt" || e2e_fail "playing the recording back extracted nothing"
exit 0
