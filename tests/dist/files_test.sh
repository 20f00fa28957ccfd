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

# Each zip carries Ziegbar's licence and the notices of what is built into
# its program: a host or a player passes them on with it.
for entry in "ziegbar-$version-web.zip ziegbar-$version-web" "ziegbar-$version-windows-x64.zip ziegbar-$version"; do
  zip=${entry% *} folder=${entry#* }
  license=$(unzip -p "$dist/$zip" "$folder/LICENSE.txt" | tr -d '\r')
  if [ -z "$license" ] || [ "$license" != "$(cat "$source/LICENSE")" ]; then
    fail "$zip: LICENSE.txt is not the game's LICENSE"
  fi
  unzip -p "$dist/$zip" "$folder/NOTICES.txt" | grep -q . || fail "$zip: no NOTICES.txt"
done
# The web build's notices name each part Emscripten compiles into the page,
# and hold the licence texts of each.
notices=$(unzip -p "$dist/ziegbar-$version-web.zip" "ziegbar-$version-web/NOTICES.txt")
for part in "Files:
 *" "Files:
 system/lib/libc/musl/*" "Files:
 system/lib/libcxx/*" "Files:
 system/lib/libcxxabi/*" "Files:
 system/lib/compiler-rt/*" "License: Expat
 Permission is hereby granted" "License: NCSA~Mozilla
 Permission is hereby granted" "Apache License
                           Version 2.0"; do
  case $notices in *"$part"*) ;; *) fail "the web zip's NOTICES.txt lacks" "$part" ;; esac
done

finish "the five files, checksums good, the zips' notices there"
