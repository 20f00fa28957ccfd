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
# The menu entry opens a terminal: one that GLib's launcher and Debian's
# x-terminal-emulator both find, xterm where the desktop has none of them.
recommends=$(dpkg-deb --field "$deb" Recommends)
case "$recommends" in
xterm*) ;;
*) fail "Recommends ($recommends) does not begin with xterm" ;;
esac

finish "lintian --pedantic clean; Depends: $depends; Recommends: $recommends"
