#!/bin/sh
# The Debian package: lintian finds nothing, not even pedantic hints, and
# the game is where Debian's games policy puts it.
# Usage: deb_test.sh DIST LINTIAN
set -u
dist=$1
lintian=$2
. "$(dirname "$0")/failures.sh"

set -- "$dist"/ziegbar_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "FAIL: no single ziegbar_*.deb in $dist"
  exit 1
fi
deb=$1

# As root it says so on every run; that line is not about the package.
report=$("$lintian" --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" 2>&1)
status=$?
report=$(echo "$report" | grep -v '^running with root privileges is not recommended!$')
if [ "$status" -ne 0 ] || [ -n "$report" ]; then fail "lintian --pedantic (exit $status): $report"; fi

contents=$(dpkg-deb --contents "$deb" | awk '{ print $NF }')
for file in ./usr/games/ziegbar ./usr/share/man/man6/ziegbar.6.gz ./usr/share/doc/ziegbar/copyright; do
  echo "$contents" | grep -qxF "$file" || fail "the package has no $file"
done
echo "$contents" | grep -q '^\./usr/bin/' && fail "the package installs into /usr/bin"
depends=$(dpkg-deb --field "$deb" Depends)
echo "$depends" | grep -q 'libglut3\.12' || fail "Depends ($depends) does not name freeglut's library"
# The game shows its console's text itself where it has no terminal: the
# menu entry opens none, and the package brings none.
relations=$(for field in Depends Pre-Depends Recommends Suggests; do dpkg-deb --field "$deb" "$field"; done)
for terminal in xterm x-terminal-emulator gnome-terminal konsole xfce4-terminal mate-terminal tilix; do
  echo "$relations" | grep -qw -- "$terminal" && fail "the package's relations name $terminal: $relations"
done
entry=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/io.github.ziegbar.ziegbar.desktop)
echo "$entry" | grep -qx 'Terminal=false' || fail "the packaged menu entry does not say Terminal=false"

finish "lintian --pedantic clean; Depends: $depends; no terminal named; the entry's Terminal=false"
