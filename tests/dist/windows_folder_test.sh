#!/bin/sh
# The unzipped Windows download: one folder of the version with the exe,
# how to play, the licence, and the notices of what is linked into the exe
# exactly as Debian ships them, all with Windows line ends.
# Usage: windows_folder_test.sh FOLDER SOURCE FREEGLUT_SOURCE
set -u
folder=$1
source=$2
freeglut=$3
. "$(dirname "$0")/failures.sh"

# Each shipped text file and the file it has to be, line ends aside.
texts="README.txt:$source/data/windows/README.txt NOTICES.txt:$source/data/windows/NOTICES.txt
LICENSE.txt:$source/LICENSE
notices/freeglut-COPYING.txt:$freeglut/COPYING notices/freeglut-copyright.txt:$freeglut/debian/copyright
notices/mingw-w64-copyright.txt:/usr/share/doc/mingw-w64-x86-64-dev/copyright
notices/gcc-runtime-copyright.txt:/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright"

expected=$(for text in $texts; do echo "${text%%:*}"; done; echo ziegbar.exe)
actual=$(cd "$folder" && find . ! -type d | sed 's|^\./||')
[ "$(echo "$expected" | LC_ALL=C sort)" = "$(echo "$actual" | LC_ALL=C sort)" ] ||
  fail "the folder holds" "$actual"

for text in $texts; do
  shipped=$folder/${text%%:*}
  origin=${text#*:}
  [ -f "$shipped" ] || continue
  bare=$(grep -c -v "$(printf '\r')\$" "$shipped")
  [ "$bare" -eq 0 ] || fail "${text%%:*}: $bare lines without a Windows line end"
  tr -d '\r' <"$shipped" | cmp -s - "$origin" || fail "${text%%:*} is not $origin"
done

# What the licences themselves ask to be passed on.
for notice in "notices/freeglut-COPYING.txt:Pawel W. Olszta" "notices/mingw-w64-copyright.txt:winpthreads" \
  "notices/gcc-runtime-copyright.txt:GCC RUNTIME LIBRARY EXCEPTION"; do
  grep -qF "${notice#*:}" "$folder/${notice%%:*}" || fail "${notice%%:*} does not hold '${notice#*:}'"
done

finish "exe, README, licence and $(find "$folder/notices" -type f | wc -l) notices as Debian ships them"
