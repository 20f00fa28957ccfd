#!/bin/sh
# Installs the built game the three ways a player or a packager would and
# checks that each lays out exactly the game's files, that the desktop entry
# names the installed program and icon, and that the metainfo launches the
# installed entry and provides the installed program.
# Usage: layout_test.sh BUILD_DIR SOURCE_DIR APPSTREAMCLI
set -u
build=$1
source=$2
appstreamcli=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/ziegbar-install.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
# The component ID, which names the desktop entry and the metainfo.
ID=io.github.ziegbar.ziegbar

fail() {
  echo "FAIL [$case]: $*"
  failures=$((failures + 1))
}

# The files under ROOT, one relative path a line, sorted.
listing() { (cd "$1" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort); }

# Checks ROOT (what the install wrote) against the game's files under PREFIX
# (relative to ROOT).
check() {
  root=$1
  prefix=$2
  printf '%s\n' bin/ziegbar share/applications/$ID.desktop share/metainfo/$ID.metainfo.xml \
    share/icons/hicolor/scalable/apps/ziegbar.svg share/man/man6/ziegbar.6 |
    sed "s|^|${prefix:+$prefix/}|" | LC_ALL=C sort >"$work/expected"
  listing "$root" >"$work/actual"
  if ! diff -u "$work/expected" "$work/actual"; then
    fail "installed files differ from the expected (- expected, + installed)"
    return
  fi
  top=$root${prefix:+/$prefix}
  [ -x "$top/bin/ziegbar" ] || fail "bin/ziegbar is not executable"
  cmp -s "$build/ziegbar" "$top/bin/ziegbar" || fail "bin/ziegbar is not the built game"
  # The manual and the metainfo as the build filled them in.
  for file in "$source/data/$ID.desktop:applications/$ID.desktop" "$build/data/$ID.metainfo.xml:metainfo/$ID.metainfo.xml" \
    "$build/data/ziegbar.6:man/man6/ziegbar.6" "$source/data/ziegbar.svg:icons/hicolor/scalable/apps/ziegbar.svg"; do
    cmp -s "${file%%:*}" "$top/share/${file#*:}" || fail "share/${file#*:} is not ${file%%:*}"
  done
  entry=$top/share/applications/$ID.desktop
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  # The game shows its console's text itself where it has no terminal.
  grep -qx 'Terminal=false' "$entry" || fail "the entry does not say Terminal=false"
  [ -x "$top/bin/$exec" ] || fail "Exec=$exec is not the installed program"
  [ -f "$top/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon is not the installed icon"
  # A software centre finds the entry the metainfo launches, or warns.
  "$appstreamcli" validate-tree --no-net --strict "$top" >"$work/tree" 2>&1 || {
    cat "$work/tree"
    fail "the installed metainfo and entry do not validate together"
  }
  binary=$(sed -n 's|.*<binary>\(.*\)</binary>.*|\1|p' "$top/share/metainfo/$ID.metainfo.xml")
  [ -x "$top/bin/$binary" ] || fail "<binary>$binary</binary> is not the installed program"
}

case="cmake --install --prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "install failed"
check "$work/prefix" ""

case="cmake --install with DESTDIR"
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null || fail "install failed"
check "$work/stage" usr

# The build is the one under test: -o all leaves it as it is.
case="make install with PREFIX and DESTDIR"
env -u MAKEFLAGS -u MAKELEVEL make -s -C "$source" -o all install BUILD="$build" \
  PREFIX=/opt/ziegbar DESTDIR="$work/package" >/dev/null || fail "make install failed"
check "$work/package" opt/ziegbar

[ "$failures" -eq 0 ] || exit 1
echo "all install layouts as expected"
