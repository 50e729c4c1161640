#!/usr/bin/env bash
# bench/interactive_extract.sh: extracting 10,000 members of 1 KiB in the
# interactive program, pakdesk drawing in a real 80x25 terminal (tmux), against
# the same extraction through the engine alone (pakbench extract-all) and
# through the batch runner (pakrun, its console lines thrown away). All run as
# whole processes in the same tmux pane, from opening the archive to closing
# it, timed by the pane's shell; each figure is the best of RUNS (default 3)
# runs, the three alternating. Goal: pakdesk within 1.5x the engine alone, and
# within 1.5x the batch runner.
#
#   bench/interactive_extract.sh            uses BUILD_DIR (default build)
#   RUNS=5 BUILD_DIR=build-x bench/interactive_extract.sh
#
# Prints two lines: pakdesk's time against each peer's, the ratio and the goal.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${BUILD_DIR:-$root/build}")
runs=${RUNS:-3}

command -v tmux >/dev/null || { echo "interactive_extract: tmux is not installed" >&2; exit 1; }
cmake -S "$root" -B "$build" -G Ninja -DPAKDESK_BENCH=ON >/dev/null
cmake --build "$build" --target pakdesk pakrun pakbench >/dev/null
pakdesk=$build/pakdesk
pakrun=$build/pakrun
pakbench=$build/bench/pakbench

work=$(mktemp -d "${TMPDIR:-/tmp}/pakdesk-ibench.XXXXXX")
socket="pakdesk-ibench-$$"
tmx() { tmux -L "$socket" "$@"; }
trap 'tmx kill-server >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
cd "$work"

mkdir small
head -c $((10000 * 1024)) /dev/urandom | split -b 1024 -a 5 -d --additional-suffix=.bin - small/f
(cd small && ls) >small.list
"$pakbench" pack small.pak small small.list
printf 'OPEN small.pak\r\nEXTRACT *.* out\r\nQUIT\r\n' >job.cmd

conf=$(mktemp)
printf 'set -g status off\nset -g default-size 80x25\nset -g escape-time 0\n' >"$conf"
tmx -f "$conf" new-session -d -s bench -x 80 -y 25 \
  "env -i PATH='$PATH' HOME='${HOME:-/tmp}' TERM=xterm-256color LC_ALL=C.UTF-8 PS1='bench\$ ' bash --norc --noprofile -i"
rm -f "$conf"

# timed LABEL COMMAND: runs COMMAND in the pane after emptying out/, and sets
# TIME to its wall time in seconds once the pane's shell has finished it.
run=0
timed() {
  run=$((run + 1))
  rm -rf out && mkdir out
  local done_file="$work/done.$run"
  tmx send-keys -t bench:0.0 -l \
    "clear; s=\$EPOCHREALTIME; $2; rc=\$?; e=\$EPOCHREALTIME; echo \"\$rc \$s \$e\" >'$done_file'"
  tmx send-keys -t bench:0.0 Enter
  local waited=0
  until [ -s "$done_file" ]; do
    sleep 0.05
    waited=$((waited + 1))
    [ "$waited" -lt 2400 ] || { echo "interactive_extract: $1 did not finish" >&2; exit 1; }
  done
  local rc s e
  read -r rc s e <"$done_file"
  [ "$rc" = 0 ] || { echo "interactive_extract: $1 failed with status $rc" >&2; exit 1; }
  diff -r out small >/dev/null || { echo "interactive_extract: $1 extracted other bytes" >&2; exit 1; }
  TIME=$(awk -v s="$s" -v e="$e" 'BEGIN { printf "%.6f", e - s }')
}

best_engine="" best_pakdesk="" best_pakrun=""
lower() { [ -z "$1" ] || awk -v a="$2" -v b="$1" 'BEGIN { exit !(a < b) }'; }
sleep 0.3
for ((i = 0; i < runs; i++)); do
  timed "the engine" "'$pakbench' extract-all small.pak out"
  if lower "$best_engine" "$TIME"; then best_engine=$TIME; fi
  timed "pakdesk" "'$pakdesk' /F=job.cmd"
  if lower "$best_pakdesk" "$TIME"; then best_pakdesk=$TIME; fi
  timed "pakrun" "'$pakrun' job.cmd >/dev/null"
  if lower "$best_pakrun" "$TIME"; then best_pakrun=$TIME; fi
done

# row PEER PEER_TIME
row() {
  printf '%-40s %8.3f s   %-24s %8.3f s   %6.3f   %s\n' \
    "extract 10,000 x 1 KiB, pakdesk in tmux" "$best_pakdesk" "$1" "$2" \
    "$(awk -v a="$best_pakdesk" -v b="$2" 'BEGIN { printf "%.3f", a / b }')" "time vs peer, goal <= 1.5"
}
row "engine alone (pakbench)" "$best_engine"
row "batch runner (pakrun)" "$best_pakrun"
