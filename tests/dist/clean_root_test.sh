#!/bin/sh
# Installs the Debian package the way a player does (apt, with Recommends)
# in a clean Debian root of this machine's own release, plays the installed
# game there on the window tests' own X servers, and purges it again.
# Usage: clean_root_test.sh DIST CACHE WINDOW_TESTS
# CACHE keeps the freshly bootstrapped root between runs; every run installs
# into a copy of it.
set -u
. "$(dirname "$0")/clean_root.sh"
dist=$1
cache=$2
window_tests=$3

set -- "$dist"/ziegbar_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then fail "no single ziegbar_*.deb in $dist"; fi
deb=$1

# The game needs /proc, and the X servers' sockets, which the tests make in
# the machine's /tmp/.X11-unix.
mkdir -p /tmp/.X11-unix
chmod 1777 /tmp/.X11-unix
clean_root "$cache" root /tmp/.X11-unix

# Every directory the root has before the package comes: the package may
# share those, but must leave no other behind.
inside find / -xdev -type d | LC_ALL=C sort >"$cache/before"
cp "$deb" "$root/tmp/" || fail "could not copy the package into the root"
inside apt-get -q update >"$cache/apt.log" 2>&1 || { cat "$cache/apt.log"; fail "apt-get update failed"; }
inside apt-get -q -y install "/tmp/$(basename "$deb")" >>"$cache/apt.log" 2>&1 ||
  { cat "$cache/apt.log"; fail "apt-get install of the package failed"; }
inside dpkg-query -L ziegbar | LC_ALL=C sort >"$cache/files"
[ -x "$root/usr/games/ziegbar" ] || fail "/usr/games/ziegbar is not installed"
# The menu entry opens no terminal, and apt, Recommends and all, brings
# none: neither xterm nor anything Debian's x-terminal-emulator leads to.
inside sh -c 'command -v xterm || command -v x-terminal-emulator' >/dev/null &&
  fail "apt brought a terminal: $(inside sh -c 'command -v xterm x-terminal-emulator')"
grep -qx 'Terminal=false' "$root/usr/share/applications/io.github.ziegbar.ziegbar.desktop" ||
  fail "the installed menu entry does not say Terminal=false"

# The installed game as the window tests' game: its waiting frame, and
# status 0 when its window is closed.
wrapper=$cache/installed-game
printf '#!/bin/sh\nexec chroot "%s" /usr/games/ziegbar "$@"\n' "$root" >"$wrapper"
chmod +x "$wrapper"
ZIEGBAR_GAME=$wrapper "$window_tests" \
  --gtest_filter='Waiting.ShowsPaddleAtTheLeftAndBallAtTheCentre:Closing.TheWindowEndsTheGameWithStatusZero' \
  >"$cache/play.log" 2>&1
status=$?
if [ "$status" -ne 0 ] || ! grep -q '^\[  PASSED  \] 2 tests\.' "$cache/play.log"; then
  cat "$cache/play.log"
  fail "the installed game did not play in the clean root"
fi

inside apt-get -q -y purge ziegbar >>"$cache/apt.log" 2>&1 || { cat "$cache/apt.log"; fail "apt-get purge failed"; }
# shellcheck disable=SC2016 # dpkg-query's own format, not the shell's
state=$(inside dpkg-query -W -f='${db:Status-Abbrev}' ziegbar 2>/dev/null)
[ -z "$state" ] || [ "$state" = "un " ] || fail "after the purge dpkg still knows ziegbar as '$state'"
left=""
while read -r path; do
  [ "$path" = /. ] && continue
  if [ -d "$root$path" ] && [ ! -L "$root$path" ]; then
    # A folder the root had before, or one that a package still installed
    # (a library the game depends on) has files in too.
    grep -qxF "$path" "$cache/before" || inside dpkg-query -S "$path" >/dev/null 2>&1 || left="$left $path"
  elif [ -e "$root$path" ] || [ -L "$root$path" ]; then
    left="$left $path"
  fi
done <"$cache/files"
[ -z "$left" ] || fail "the purge left:$left"
echo "installed with $(grep -c '^Setting up' "$cache/apt.log") packages set up, played, purged without a trace"
