#!/bin/sh
# The source tarball built the way a player or a distributor builds it, in
# a clean Debian root of this machine's own release with make alone: plain
# `make` installs what the game needs and builds it, and none of the
# packages of the tests, the linters or the other systems' builds.
# Usage: player_build_test.sh DIST CACHE VERSION
# CACHE is the clean-root tests' own (clean_root.sh).
set -u
. "$(dirname "$0")/clean_root.sh"
dist=$1
cache=$2
version=$3

# A package of this kind in a player's build is a tier gone wrong.
NOT_FOR_PLAYERS='wine|chromium|emscripten|mingw|gtest|xvfb|valgrind|lintian|clang|cppcheck|shellcheck|debhelper'

# shellcheck disable=SC2016 # dpkg-query's own format, not the shell's
packages() { inside dpkg-query -W -f='${Package}\n' | LC_ALL=C sort; }

clean_root "$cache" player
apt_log=$cache/player-apt.log
inside apt-get -q update >"$apt_log" 2>&1 || { cat "$apt_log"; fail "apt-get update failed"; }
inside apt-get -q -y install --no-install-recommends make >>"$apt_log" 2>&1 ||
  { cat "$apt_log"; fail "apt-get install make failed"; }
packages >"$cache/player-before"

tar -xzf "$dist/ziegbar-$version.tar.gz" -C "$root/root" || fail "could not unpack the source tarball"
log=$cache/player-make.log
inside make -C "/root/ziegbar-$version" >"$log" 2>&1 || { tail -40 "$log"; fail "make failed"; }
[ -x "$root/root/ziegbar-$version/build/ziegbar" ] || fail "make built no build/ziegbar"

packages >"$cache/player-after"
wrong=$(LC_ALL=C comm -13 "$cache/player-before" "$cache/player-after" | grep -E "$NOT_FOR_PLAYERS" | tr '\n' ' ')
[ -z "$wrong" ] || fail "make installed packages a player's build does not need: $wrong"
# apt's summary of what make installed.
echo "make built the game"
sed -n '/newly installed/p; /After this operation/p' "$log"
