#!/bin/sh
# The Windows game runs from a download folder or a USB stick: it may import
# only DLLs that every Windows has.
#   imports_test.sh OBJDUMP ziegbar.exe
set -eu

objdump=$1
exe=$2
imports=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$imports" ] || { echo "no import table in $exe" >&2; exit 1; }
status=0
listed=""
for dll in $imports; do
  listed="$listed $dll"
  case $(echo "$dll" | tr '[:upper:]' '[:lower:]') in
  advapi32.dll | gdi32.dll | kernel32.dll | msvcrt.dll | opengl32.dll | user32.dll | winmm.dll) ;;
  *) echo "$exe imports $dll, which not every Windows has" >&2; status=1 ;;
  esac
done
echo "imports:$listed"
exit $status
