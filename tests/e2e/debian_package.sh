#!/usr/bin/env bash
# The Debian package: cpack -G DEB builds it from the configured build; dpkg
# installs it into a scratch root (an empty dpkg database, nothing else), where
# the programs run, the manual page renders and the completion completes
# pakrun's options; removing it leaves nothing of it behind. Where lintian is
# installed, Debian's checker finds no error and no warning in it.
set -u
BUILD="${PAKDESK_BINARY_DIR:-build}"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$BUILD/CPackConfig.cmake" ] || fail "$BUILD is no configured build"
for tool in cpack dpkg dpkg-deb dpkg-shlibdeps man; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$BUILD" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
deb="$(ls "$work"/out/pakdesk_*.deb 2>/dev/null | head -1)"
[ -n "$deb" ] || fail "cpack made no pakdesk_*.deb"
depends="$(dpkg-deb --field "$deb" Depends)"
for library in libc6 libncursesw6 libssl3; do
  case "$depends" in *"$library"*) ;; *) fail "Depends lacks $library: $depends" ;; esac
done

if command -v lintian >/dev/null 2>&1; then
  # Root is told running as root is not recommended: that line is no finding.
  lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1
  status=$?
  findings="$(grep -E '^[EW]: ' "$work/lintian.log")"
  [ "$status" -eq 0 ] && [ -z "$findings" ] || fail "lintian (status $status) reports: $(cat "$work/lintian.log")"
else
  echo "lintian is not installed: the package is not checked by it"
fi

root="$work/root"
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
: >"$root/var/lib/dpkg/status"
# The scratch root holds none of the libraries the package depends on; the
# running system does, so the programs run from it.
dpkg --root="$root" --force-depends --force-not-root --install "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg --install failed"; }
dpkg --root="$root" --status pakdesk 2>/dev/null | grep -q '^Status: install ok installed' || fail "dpkg does not list pakdesk as installed"

for program in pakdesk pakrun; do
  [ -x "$root/usr/bin/$program" ] || fail "/usr/bin/$program was not installed"
  version="$("$root/usr/bin/$program" --version </dev/null)"
  [ "$version" = "$program 1.0.0" ] || fail "installed $program --version says: $version"
  page="$(MANWIDTH=80 man -l "$root/usr/share/man/man1/$program.1.gz" 2>/dev/null </dev/null)"
  upper="$(echo "$program" | tr a-z A-Z)"
  case "$page" in "$upper(1)"*) ;; *) fail "the manual page of $program does not render" ;; esac
done

grep -q '^License: Expat' "$root/usr/share/doc/pakdesk/copyright" || fail "the copyright file names no licence"
gzip -dc "$root/usr/share/doc/pakdesk/changelog.gz" | head -1 | grep -q '^pakdesk (1\.0\.0) ' || fail "changelog.gz does not begin with this version"

completion="$root/usr/share/bash-completion/completions/pakrun"
[ -f "$completion" ] || fail "the completion script was not installed"
complete_words() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _pakrun; printf "%s\n" "${COMPREPLY[@]}"' \
    completion "$completion" "$@"
}
[ "$(complete_words pakrun --li)" = "--list" ] || fail "pakrun --li does not complete to --list: $(complete_words pakrun --li)"
[ "$(complete_words pakrun --verify --pro)" = "--profile" ] || fail "--verify --pro does not complete to --profile"
[ "$(complete_words pakrun --verify --profile quake | tr '\n' ' ')" = "quake quake2 " ] || fail "--profile quake does not offer quake and quake2"
[ "$(complete_words pakrun --list --format j)" = "json" ] || fail "--format j does not complete to json"
[ "$(complete_words pakrun --st)" = "--stack" ] || fail "pakrun --st does not complete to --stack"
mkdir -p "$work/game/id1" "$work/game/mymod"
[ "$(complete_words pakrun --stack "$work/game" --game my)" = "mymod" ] ||
  fail "--game my does not complete to the mod folder: $(complete_words pakrun --stack "$work/game" --game my)"
[ "$(complete_words pakrun --stack "$work/game" --ga)" = "--game" ] || fail "--stack DIR --ga does not complete to --game"

dpkg --root="$root" --force-not-root --purge pakdesk >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log" >&2; fail "dpkg --purge failed"; }
left="$(cd "$root" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg*' | head -5)"
[ -z "$left" ] || fail "removing the package left: $left"
echo "PASS"
