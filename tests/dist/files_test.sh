#!/bin/sh
# dist/ holds the five downloads of this version, by their names, and
# SHA256SUMS checks the other four as a player checks them.
# Usage: files_test.sh DIST SOURCE VERSION
set -u
dist=$1
source=$2
version=$3
. "$(dirname "$0")/failures.sh"

debian_version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
deb=ziegbar_${debian_version}_$(dpkg --print-architecture).deb
downloads="$deb ziegbar-$version-windows-x64.zip ziegbar-$version-web.zip ziegbar-$version.tar.gz"
# shellcheck disable=SC2086 # a word a download
expected=$(printf '%s\n' $downloads SHA256SUMS | LC_ALL=C sort)
actual=$(cd "$dist" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
[ "$expected" = "$actual" ] || fail "dist holds" "$actual" "instead of" "$expected"

listed=$(sed 's/^[0-9a-f]\{64\}  //' "$dist/SHA256SUMS" | LC_ALL=C sort)
# shellcheck disable=SC2086 # a word a download
[ "$listed" = "$(printf '%s\n' $downloads | LC_ALL=C sort)" ] || fail "SHA256SUMS lists" "$listed"
(cd "$dist" && sha256sum --strict -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS"

# The source tarball: one folder, the released version's source.
tarball=$dist/ziegbar-$version.tar.gz
outside=$(tar -tzf "$tarball" | grep -v "^ziegbar-$version/")
[ -z "$outside" ] || fail "entries outside ziegbar-$version/:" "$outside"
# Writable by its owner alone: folders and programs 755, the rest 644.
loose=$(tar -tvzf "$tarball" | awk '$1 !~ /^(drwxr-xr-x|-rwxr-xr-x|-rw-r--r--)$/')
[ -z "$loose" ] || fail "entries not at 644 or 755:" "$loose"
tar -xzOf "$tarball" "ziegbar-$version/CMakeLists.txt" | grep -q "^project(ziegbar VERSION $version " ||
  fail "the tarball's CMakeLists.txt is not of version $version"

finish "the five files, checksums good"
