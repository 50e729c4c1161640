#!/usr/bin/env bash
# The viewer on containers in a real terminal at 80x25: Enter on gfx.wad lists
# its lumps, Enter on a qpic draws it in half blocks and PgDn steps to the next;
# a map's textures are listed and one viewed; PgDn steps a sprite's frames; P
# writes the frame shown as a PNG file through the file dialog.
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
PAKDESK=$(e2e_program pakdesk) || exit 1
PAKRUN=$(e2e_program pakrun) || exit 1

e2e_work
cd "$work" || exit 1

# Little-endian 32-bit numbers, and a name padded with NULs to a width.
le32() {
  local n=$1 i
  for i in 0 8 16 24; do printf "\\$(printf '%03o' $(((n >> i) & 255)))"; done
}
padded() { printf '%s' "$1"; head -c $(($2 - ${#1})) /dev/zero; }
# width x height pixels of index 1 then 2, half each.
pixels() { head -c $(($1 / 2)) /dev/zero | tr '\0' '\001'; head -c $(($1 - $1 / 2)) /dev/zero | tr '\0' '\002'; }

# The palette: index 1 red, index 2 blue, all else black.
for i in $(seq 0 255); do
  case $i in 1) printf '\377\000\000' ;; 2) printf '\000\000\377' ;; *) printf '\000\000\000' ;; esac
done >palette.lmp

# A wad of two 4x2 qpics, BAR and BAZ, its directory behind them.
qpic() { le32 4; le32 2; pixels 8; }
{
  printf 'WAD2'; le32 2; le32 44
  qpic; qpic
  for at in 12 28; do
    le32 $at; le32 16; le32 16; printf 'B\000\000\000'
    [ $at = 12 ] && padded BAR 16 || padded BAZ 16
  done
} >gfx.wad

# A Quake map whose texture lump holds one 8x8 miptex, "wall".
{
  le32 29
  for lump in $(seq 0 14); do
    le32 124
    if [ "$lump" = 2 ]; then le32 133; else le32 0; fi
  done
  le32 1; le32 8
  padded wall 16; le32 8; le32 8; le32 40; le32 104; le32 120; le32 124
  pixels 64; head -c 21 /dev/zero
} >m.bsp

# A sprite of two single 4x2 frames.
{
  printf 'IDSP'; le32 1; le32 2; le32 0; le32 4; le32 2; le32 2; le32 0; le32 0
  for frame in 0 1; do le32 0; le32 0; le32 0; le32 4; le32 2; pixels 8; done
} >s.spr

printf 'OPEN G.PAK\nADD gfx.wad gfx.wad\nADD palette.lmp gfx/palette.lmp\nADD m.bsp maps/m.bsp\nADD s.spr progs/s.spr\n' >make.cmd
"$PAKRUN" make.cmd >/dev/null || { echo "FAIL: pakrun could not build the archive" >&2; exit 1; }

e2e_start
e2e_run "clear; '$PAKDESK' G.PAK; echo EXIT-\$?"
e2e_wait_for "Alt-X Exit"
e2e_wait_for "progs/s.spr"

# Rows: gfx.wad, gfx/palette.lmp, maps/m.bsp, progs/s.spr.
e2e_keys Home Enter
e2e_wait_for "gfx.wad (WAD2, 2 parts)"
e2e_wait_for "BAR                      qpic                4x2        16"
e2e_wait_for "BAZ                      qpic                4x2        16"
e2e_keys Enter
e2e_wait_for "gfx.wad (BAR, 1 of 2, 4x2, palette gfx/palette.lmp)"
e2e_capture | grep -q "▀" || e2e_fail "the lump is not drawn in half blocks"
e2e_keys NPage
e2e_wait_for "gfx.wad (BAZ, 2 of 2, 4x2, palette gfx/palette.lmp)"
e2e_keys Escape
e2e_wait_gone "(BAZ, 2 of 2"
e2e_keys Escape
e2e_wait_gone "gfx.wad (WAD2"

# The map: its summary, then its texture; Enter views it.
e2e_keys Down Down Enter
e2e_wait_for "maps/m.bsp (Quake map, 1 part)"
e2e_wait_for "Version: 29"
e2e_wait_for "wall                     miptex              8x8       125"
e2e_keys Enter
e2e_wait_for "maps/m.bsp (wall, 1 of 1, 8x8, palette gfx/palette.lmp)"
e2e_keys Escape
e2e_wait_gone "(wall, 1 of 1"
e2e_keys Escape
e2e_wait_gone "(Quake map"

# The sprite opens on its first frame; PgDn steps to the second; P writes it.
e2e_keys Down Enter
e2e_wait_for "progs/s.spr (frame0, 1 of 2, 4x2, palette gfx/palette.lmp)"
e2e_keys NPage
e2e_wait_for "progs/s.spr (frame1, 2 of 2, 4x2, palette gfx/palette.lmp)"
e2e_keys p
e2e_wait_for "Write the picture as PNG"
e2e_tmux send-keys -t "$E2E_TARGET" -l "frame1.png"
e2e_keys Enter
e2e_until 10 test -s frame1.png || e2e_fail "P wrote no frame1.png"
[ "$(head -c 4 frame1.png | od -An -c | tr -d ' ')" = "211PNG" ] || e2e_fail "frame1.png is no PNG"
e2e_keys Escape
e2e_wait_gone "(frame1, 2 of 2"
e2e_keys M-x
e2e_wait_for "EXIT-0"
exit 0
