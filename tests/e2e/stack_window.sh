#!/usr/bin/env bash
# A game folder in pakdesk's stack window, in a real terminal at 80x25: File >
# Open game folder... asks for the folder; GAME opens it; the rows show the
# source of each file, the status row what the focused file shadows, Tab the
# missing files; Enter views the mod's copy; U writes what the engine sees.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
PAKDESK=$(e2e_program pakdesk) || exit 1
PAKRUN=$(e2e_program pakrun) || exit 1

e2e_work
cd "$work" || exit 1

# A Quake map (BSP29) whose entity lump, its first, asks for a sound nobody
# has; its fourteen other lumps are empty.
le32() { printf "\\$(printf %03o $(($1 & 255)))\\$(printf %03o $(($1 >> 8 & 255)))\\$(printf %03o $(($1 >> 16 & 255)))\\$(printf %03o $(($1 >> 24 & 255)))"; }
entities='{ "classname" "worldspawn" }
{ "classname" "ambient_generic" "noise" "ambience/gone.wav" }'
length=$((${#entities} + 1))
{
  le32 29
  le32 124; le32 "$length"
  for _ in $(seq 14); do le32 $((124 + length)); le32 0; done
  printf '%s\000' "$entities"
} >start.bsp
printf 'from id1\n' >id1.txt
mkdir -p game/id1 game/mod
"$PAKRUN" -c 'OPEN game/id1/pak0.pak' -c 'ADD start.bsp maps/start.bsp' -c 'ADD id1.txt readme.txt' \
  >/dev/null || { echo "FAIL: pakrun could not build the game's pak" >&2; exit 1; }
printf 'from the mod\n' >game/mod/readme.txt

e2e_start
e2e_run "clear; '$PAKDESK'; echo EXIT-\$?"
e2e_wait_for "Alt-X Exit"
# The menu asks for the folder first.
e2e_keys M-f
e2e_wait_for "Open game folder..."
e2e_keys g
e2e_wait_for "Open a game folder"
e2e_keys Escape
e2e_wait_gone "Open a game folder"

e2e_command "GAME game mod"
e2e_wait_for "Game game (quake, mod mod)"
e2e_wait_for "readme.txt"
cells() { local row; row="$(e2e_row "$1")"; echo "${row:2:$2}"; }
e2e_expect_eq "$(cells 3 52)" "maps/start.bsp                          id1/pak0.pak" "the map's row"
e2e_expect_eq "$(cells 4 58)" "readme.txt                              mod/readme.txt  +1" \
  "the readme's row"
e2e_wait_for "shadows no copy"
e2e_keys Down
e2e_wait_for "shadows id1/pak0.pak"

# Tab, Tab: the missing files, with who asks for them.
e2e_keys Tab Tab
e2e_wait_for "Game game (quake, mod mod), missing"
e2e_wait_for "sound/ambience/gone.wav"
e2e_wait_for "asked for by maps/start.bsp: entity 1 noise"
e2e_keys Tab
e2e_wait_gone "sound/ambience/gone.wav"

# Enter on the readme: the mod's copy, which wins.
e2e_keys Down Enter
e2e_wait_for "readme.txt (ASCII)"
e2e_wait_for "from the mod"
e2e_keys Escape
e2e_wait_gone "readme.txt (ASCII)"

# U: every file, as the engine sees it.
e2e_keys u
e2e_wait_for "Unpack 2 files as the engine sees them"
e2e_tmux send-keys -t "$E2E_TARGET" -l "out"
e2e_keys Enter
e2e_wait_gone "Unpack 2 files as the engine sees them"
e2e_keys M-x
e2e_wait_for "EXIT-0"
e2e_expect_eq "$(cat out/readme.txt)" "from the mod" "the readme unpacked"
cmp -s out/maps/start.bsp start.bsp || e2e_fail "the map unpacked is not the pak's"
exit 0
