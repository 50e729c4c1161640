# Helpers for tests that drive a program in a real terminal: a private tmux
# server with one 80x25 pane running an interactive shell (TERM=xterm-256color,
# UTF-8), keys sent into it, and the pane read back as text.
#
#   . lib.sh
#   e2e_work                   # $work: a fresh folder, removed at the end
#   e2e_start                  # the shell, ready for commands
#   e2e_run "./program args"   # types a command line into the shell
#   e2e_keys F10 Down          # tmux key names
#   e2e_wait_for "text" [secs] # until the pane shows text (fails on timeout)
#   e2e_capture                # the pane as plain text
#   e2e_until SECS COMMAND...  # until the command succeeds (returns 1 on timeout)
#   e2e_flag NAME              # a tmux pane flag (alternate_on, mouse_any_flag ...)
#   e2e_record_output FILE     # appends all the pane's output bytes to FILE ...
#   e2e_record_output          # ... until called without one
#   PAKDESK=$(e2e_program pakdesk) || exit 1   # the absolute path of a built program
#   APP=$(e2e_test_app demo_app) || exit 1     # ... and of a test program of this folder
#   e2e_game_pak > FILE        # the tests' one-member archive GAME.PAK
#   e2e_command "OPEN x.pak"   # pakdesk: types a command at the F9 prompt
#   e2e_child_pid pakdesk      # the pid of the program the pane's shell runs

E2E_SOCKET="pakdesk-e2e-$$"
E2E_TARGET="e2e:0.0"
E2E_TIMEOUT="${E2E_TIMEOUT:-10}"
# Columns are counted in characters, as the pane shows them.
export LC_ALL=C.UTF-8

e2e_require_tmux() {
  if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed, so the real-terminal tests cannot run"
    exit 77
  fi
}

e2e_tmux() { tmux -L "$E2E_SOCKET" "$@"; }

e2e_fail() {
  echo "FAIL: $*" >&2
  echo "--- pane ---" >&2
  e2e_capture >&2
  echo "------------" >&2
  exit 1
}

e2e_kill() { e2e_tmux kill-server >/dev/null 2>&1 || true; }

# Makes a fresh temporary folder, $work, for the test's files; at the end the
# tmux server is killed and the folder removed.
e2e_work() {
  work="$(mktemp -d)"
  trap 'e2e_kill; rm -rf "$work"' EXIT
}

e2e_start() {
  e2e_require_tmux
  local conf
  conf="$(mktemp)"
  printf 'set -g status off\nset -g default-size 80x25\nset -g escape-time 0\n' >"$conf"
  # A test's own trap (which kills the server too) also removes its files: keep it.
  [ -n "$(trap -p EXIT)" ] || trap e2e_kill EXIT
  e2e_tmux -f "$conf" new-session -d -s e2e -x 80 -y 25 \
    "env -i PATH='$PATH' HOME='${HOME:-/tmp}' TERM=xterm-256color LC_ALL=C.UTF-8 PS1='e2e\$ ' bash --norc --noprofile -i"
  rm -f "$conf"
  e2e_wait_for 'e2e$'
}

e2e_run() { e2e_tmux send-keys -t "$E2E_TARGET" -l "$1" && e2e_tmux send-keys -t "$E2E_TARGET" Enter; }

e2e_keys() { e2e_tmux send-keys -t "$E2E_TARGET" "$@"; }

e2e_capture() { e2e_tmux capture-pane -p -t "$E2E_TARGET"; }

# The row y (0-based) of the pane.
e2e_row() { e2e_capture | sed -n "$(($1 + 1))p"; }

e2e_flag() { e2e_tmux display-message -p -t "$E2E_TARGET" "#{$1}"; }

# What a program sends to the terminal, every byte, whether or not the pane is
# captured while it shows: for screens that last a moment only.
e2e_record_output() {
  if [ $# -eq 0 ]; then
    e2e_tmux pipe-pane -t "$E2E_TARGET"
  else
    e2e_tmux pipe-pane -o -t "$E2E_TARGET" "cat >>'$1'"
  fi
}

# Runs the command every 0.1 s until it succeeds, for at most limit seconds;
# returns 1 when the time runs out.
e2e_until() {
  local limit="$1" waited=0
  shift
  until "$@"; do
    sleep 0.1
    waited=$((waited + 1))
    [ "$waited" -ge $((limit * 10)) ] && return 1
  done
  return 0
}

# Whether the pane shows text (want 0) or does not (want 1).
e2e_pane_is() { e2e_capture | grep -qF -- "$2"; [ "$?" -eq "$1" ]; }

# Polls the pane for at most limit seconds until it shows text (want 0) or no
# longer shows it (want 1); fails with message otherwise.
e2e_poll_pane() {
  e2e_until "$3" e2e_pane_is "$1" "$2" || e2e_fail "$4: $2"
}

e2e_wait_for() { e2e_poll_pane 0 "$1" "${2:-$E2E_TIMEOUT}" "the pane never showed"; }

e2e_wait_gone() { e2e_poll_pane 1 "$1" "${2:-$E2E_TIMEOUT}" "the pane still shows"; }

# The column (0-based, in characters) where text first appears on row y, or -1.
e2e_column() {
  local row prefix
  row="$(e2e_row "$1")"
  prefix="${row%%"$2"*}"
  if [ "$prefix" = "$row" ]; then echo -1; else echo "${#prefix}"; fi
}

e2e_expect_eq() { [ "$1" = "$2" ] || e2e_fail "$3: expected '$2', got '$1'"; }

# The absolute path of the program name built in folder; fails, saying so,
# when it is not built.
e2e_built() {
  local path="$1/$2"
  [ -x "$path" ] || { echo "FAIL: $path is not built" >&2; return 1; }
  echo "$(cd "$(dirname "$path")" && pwd)/$2"
}

# A program of the build (PAKDESK_BINARY_DIR, else build/).
e2e_program() { e2e_built "${PAKDESK_BINARY_DIR:-build}" "$1"; }

# One of the small test programs built beside these tests (E2E_BINARY_DIR,
# else build/tests/e2e).
e2e_test_app() { e2e_built "${E2E_BINARY_DIR:-build/tests/e2e}" "$1"; }

# The tests' GAME.PAK: one member HELLO.TXT of 6 bytes at position 12, directory at 18.
e2e_game_pak() {
  printf 'PACK\022\000\000\000\100\000\000\000hello\n'
  printf 'HELLO.TXT'
  head -c 47 /dev/zero
  printf '\014\000\000\000\006\000\000\000'
}

# Types a command at pakdesk's F9 prompt and waits until the prompt is gone.
e2e_command() {
  e2e_keys F9
  e2e_wait_for "Please enter a command to execute"
  e2e_tmux send-keys -t "$E2E_TARGET" -l "$1"
  e2e_keys Enter
  e2e_wait_gone "Please enter a command to execute"
}

# The pid of the process named name that the pane's shell runs; nothing when
# there is none.
e2e_child_pid() {
  local shell_pid pid comm ppid stat
  shell_pid="$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{pane_pid}')"
  for stat in /proc/[0-9]*/stat; do
    # Fields: pid (comm) state ppid ...
    read -r pid comm _ ppid _ <"$stat" 2>/dev/null || continue
    [ "$ppid" = "$shell_pid" ] && [ "$comm" = "($1)" ] && { echo "$pid"; return 0; }
  done
}
