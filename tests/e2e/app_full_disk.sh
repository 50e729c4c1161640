#!/usr/bin/env bash
# Alt-X while the archive cannot be written back (its disk is full): after the
# error box the program goes on with the window and what was added; once room
# is made, a second Alt-X writes the archive back and ends the program. The
# full disk is a small tmpfs, so the test needs root (it skips without).
set -u
. "${E2E_LIB:-$(dirname "$0")/lib.sh}"
PAKDESK=$(e2e_program pakdesk) || exit 1

work="$(mktemp -d)"
disk="$work/disk"
mkdir "$disk"
cleanup() {
  e2e_kill
  umount -l "$disk" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
if [ "$(id -u)" != 0 ] || ! mount -t tmpfs -o size=256k tmpfs "$disk" 2>/dev/null; then
  echo "SKIP: mounting a small tmpfs needs root"
  exit 77
fi

# An empty archive; the member fills it up to a page's end, so that writing the
# directory behind it needs a page of its own.
printf 'PACK\014\000\000\000\000\000\000\000' >"$disk/a.pak"
head -c $((8192 - 12)) /dev/zero | tr '\0' 'k' >"$work/k.bin"

e2e_start
e2e_run "cd '$disk' && '$PAKDESK' a.pak; echo EXIT-\$?"
e2e_wait_for "Alt-X Exit"
e2e_command "ADD ../k.bin k.bin"
e2e_wait_for "k.bin"
# The disk fills up.
head -c 1M /dev/zero >"$disk/filler" 2>/dev/null

e2e_keys M-x
e2e_wait_for "Error : write error (a.pak: No"
e2e_wait_for "space left on device)"
e2e_keys Enter
e2e_wait_gone "Error : write error (a.pak: No"
sleep 0.5
e2e_capture | grep -qF "EXIT-" && e2e_fail "the program ended although the archive was not written back"
e2e_wait_for "k.bin"
e2e_wait_for "Alt-X Exit"

rm -f "$disk/filler"
e2e_keys M-x
e2e_wait_for "EXIT-0"
e2e_expect_eq "$(stat -c %s "$disk/a.pak")" $((8192 + 64)) "the archive holds the member and its directory"
e2e_expect_eq "$(tail -c 64 "$disk/a.pak" | head -c 5)" "k.bin" "the directory names the member"
cmp -s <(head -c 8192 "$disk/a.pak" | tail -c +13) "$work/k.bin" || e2e_fail "the member's bytes differ"
exit 0
