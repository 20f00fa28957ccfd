#!/bin/sh
# Installs the Debian package the way a player does (apt, with Recommends)
# in a clean Debian root of this machine's own release, plays the installed
# game there on the window tests' own X servers, and purges it again.
# Usage: clean_root_test.sh DIST CACHE WINDOW_TESTS
# CACHE keeps the freshly bootstrapped root between runs; every run installs
# into a copy of it.
set -u
# Root, or sudo without a password: it bootstraps, mounts and chroots.
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null && exec sudo -n "$0" "$@"
  echo "skipped: needs root or sudo without a password"
  exit 77
fi
dist=$1
cache=$2
window_tests=$3
source=$(cd "$(dirname "$0")/../.." && pwd)

fail() {
  echo "FAIL: $*"
  exit 1
}

set -- "$dist"/ziegbar_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then fail "no single ziegbar_*.deb in $dist"; fi
deb=$1
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
archive=$("$source/scripts/debian-archive") || fail "no Debian archive in this machine's apt sources"
read -r uri key sources <<EOF
$archive
EOF

mkdir -p "$cache"
cache=$(cd "$cache" && pwd -P)

# What is mounted under DIR (debootstrap mounts /proc while it works, this
# test two folders), deepest first.
mounts_under() { awk -v dir="$1/" 'index($2, dir) == 1 { print $2 }' /proc/self/mounts | sort -r; }

# Removes DIR, after unmounting what is mounted under it; never through a
# mount, which would reach into the machine's own /proc or X sockets.
remove_root() {
  for point in $(mounts_under "$1"); do umount "$point" || umount -l "$point"; done
  if [ -n "$(mounts_under "$1")" ]; then
    echo "FAIL: still mounted under $1, so it is left in place"
    return 1
  fi
  rm -rf "$1"
}

base=$cache/$codename
root=$cache/root
# The copy goes, with its mounts, however the test ends; so does a root that
# debootstrap did not finish.
clean_up() {
  remove_root "$root" || exit 1
  [ -f "$base.done" ] || remove_root "$base" || exit 1
}
trap clean_up EXIT
trap 'exit 1' INT TERM HUP

if [ ! -f "$base.done" ]; then
  remove_root "$base" || exit 1
  debootstrap --variant=minbase --keyring="$key" "$codename" "$base" "$uri" >"$cache/debootstrap.log" 2>&1 ||
    { tail -20 "$cache/debootstrap.log"; fail "debootstrap of $codename from $uri failed"; }
  # The machine's own apt sources, updates and security included.
  rm -f "$base/etc/apt/sources.list"
  cp "$sources" "$base/etc/apt/sources.list.d/"
  touch "$base.done"
fi

remove_root "$root" || exit 1
cp -a "$base" "$root" || fail "could not copy the clean root"

# The game needs /proc, and the X servers' sockets, which the tests make in
# the machine's /tmp/.X11-unix.
mkdir -p /tmp/.X11-unix "$root/tmp/.X11-unix"
chmod 1777 /tmp/.X11-unix
for point in /proc /tmp/.X11-unix; do
  mount --bind "$point" "$root$point" || fail "could not bind-mount $point"
done

inside() { chroot "$root" env DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 "$@"; }

# Every directory the root has before the package comes: the package may
# share those, but must leave no other behind.
inside find / -xdev -type d | LC_ALL=C sort >"$cache/before"
cp "$deb" "$root/tmp/" || fail "could not copy the package into the root"
inside apt-get -q update >"$cache/apt.log" 2>&1 || { cat "$cache/apt.log"; fail "apt-get update failed"; }
inside apt-get -q -y install "/tmp/$(basename "$deb")" >>"$cache/apt.log" 2>&1 ||
  { cat "$cache/apt.log"; fail "apt-get install of the package failed"; }
inside dpkg-query -L ziegbar | LC_ALL=C sort >"$cache/files"
[ -x "$root/usr/games/ziegbar" ] || fail "/usr/games/ziegbar is not installed"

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
    grep -qxF "$path" "$cache/before" || left="$left $path"
  elif [ -e "$root$path" ] || [ -L "$root$path" ]; then
    left="$left $path"
  fi
done <"$cache/files"
[ -z "$left" ] || fail "the purge left:$left"
echo "installed with $(grep -c '^Setting up' "$cache/apt.log") packages set up, played, purged without a trace"
