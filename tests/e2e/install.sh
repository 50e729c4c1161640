#!/usr/bin/env bash
# Installing: cmake --install into a temporary prefix puts both programs,
# their manual pages and pakrun's bash completion there; each page renders with
# man -l, and the installed programs answer --version.
set -u
BUILD="${PAKDESK_BINARY_DIR:-build}"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$BUILD/cmake_install.cmake" ] || fail "$BUILD is no configured build"
if ! command -v man >/dev/null 2>&1; then
  echo "SKIP: man is not installed, so the manual pages cannot be rendered"
  exit 77
fi

prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$BUILD" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log" >&2; rm -f "$prefix.log"; fail "cmake --install failed"; }
rm -f "$prefix.log"

for program in pakdesk pakrun; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program was not installed"
  page="$prefix/share/man/man1/$program.1.gz"
  [ -f "$page" ] || fail "share/man/man1/$program.1.gz was not installed"
  upper="$(echo "$program" | tr a-z A-Z)"
  rendered="$(MANWIDTH=80 man -l "$page" 2>"$prefix/man.err" </dev/null)"
  [ -s "$prefix/man.err" ] && fail "man -l $program.1 warned: $(cat "$prefix/man.err")"
  case "$rendered" in
    "$upper(1)"*) ;;
    *) fail "man -l $program.1 does not begin with its title: $(echo "$rendered" | head -3)" ;;
  esac
  for section in NAME SYNOPSIS DESCRIPTION; do
    echo "$rendered" | grep -q "^$section" || fail "$program.1 has no $section section"
  done
  version="$("$prefix/bin/$program" --version </dev/null)"
  [ "$version" = "$program 1.0.0" ] || fail "installed $program --version says: $version"
done
grep -q '^License: Expat' "$prefix/share/doc/pakdesk/copyright" || fail "share/doc/pakdesk/copyright names no licence"
gzip -dc "$prefix/share/doc/pakdesk/changelog.gz" | head -1 | grep -q '^pakdesk (1\.0\.0) ' || fail "share/doc/pakdesk/changelog.gz does not begin with this version"
[ -f "$prefix/share/bash-completion/completions/pakrun" ] || fail "the bash completion of pakrun was not installed"
echo "PASS"
