#!/bin/sh
# The unzipped Windows download: one folder of the version with the exe,
# how to play, the licence, and a notice for each library linked into the
# exe with the licence texts that apply to it, all with Windows line ends.
# Usage: windows_folder_test.sh FOLDER SOURCE FREEGLUT_SOURCE
set -u
folder=$1
source=$2
freeglut=$3
. "$(dirname "$0")/failures.sh"

# The notices as the build writes them, for the shipped ones to be.
written=$(mktemp -d)
trap 'rm -rf "$written"' EXIT
"$source/scripts/windows-notices" "$written" "$freeglut" || fail "scripts/windows-notices failed"

# Each notice and the line that begins it, naming what it covers.
notices="freeglut.txt:freeglut
gcc-runtime.txt:libgcc and libstdc++, GCC's runtime libraries
GPL-3.txt:The GNU General Public License, version 3
mingw-w64-runtime.txt:The mingw-w64 runtime
winpthreads.txt:winpthreads"

# Each shipped text file and the file it has to be, line ends aside.
texts="README.txt:$source/data/windows/README.txt NOTICES.txt:$source/data/windows/NOTICES.txt
LICENSE.txt:$source/LICENSE"
for notice in $(echo "$notices" | cut -d: -f1); do
  texts="$texts notices/$notice:$written/$notice"
done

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

while IFS=: read -r notice title; do
  shipped=$folder/notices/$notice
  [ -f "$shipped" ] || continue
  [ "$(head -1 "$shipped" | tr -d '\r')" = "$title" ] || fail "notices/$notice does not begin '$title'"
  grep -qF "notices/$notice" "$folder/NOTICES.txt" || fail "NOTICES.txt does not name notices/$notice"
done <<LIST
$notices
LIST

# A text that ends NOTICE whole: its last lines are the file ORIGIN.
endsWith() {
  tr -d '\r' <"$folder/$1" | tail -n "$(wc -l <"$2")" | cmp -s - "$2" || fail "$1 does not end with $2 whole"
}
endsWith notices/freeglut.txt "$freeglut/COPYING"
endsWith notices/GPL-3.txt /usr/share/common-licenses/GPL-3

# What the licences themselves ask to be passed on.
for notice in "gcc-runtime.txt:GCC RUNTIME LIBRARY EXCEPTION" "gcc-runtime.txt:requirements of the license of GCC." \
  "mingw-w64-runtime.txt:Redistributions in binary form must reproduce the accompanying" \
  "mingw-w64-runtime.txt:Lucent Technologies" "mingw-w64-runtime.txt:Keith Marshall" \
  "winpthreads.txt:Lockless Inc." "winpthreads.txt:Permission is hereby granted, free of charge"; do
  grep -qF "${notice#*:}" "$folder/notices/${notice%%:*}" || fail "notices/${notice%%:*} does not hold '${notice#*:}'"
done

# Nothing points to a file of a Debian system, which a Windows player lacks.
pointing=$(grep -l "/usr/share" "$folder/NOTICES.txt" "$folder"/notices/*)
[ -z "$pointing" ] || fail "these point to /usr/share:" "$pointing"

finish "exe, README, licence and $(find "$folder/notices" -type f | wc -l) notices, each library's licence texts whole"
