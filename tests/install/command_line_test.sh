#!/bin/sh
# The game's command line: --help and --version answer and end with 0, an
# option nobody takes gets one line on stderr and 2, and the toolkit's own
# options, with their values, still go through to the toolkit.
# Usage: command_line_test.sh GAME VERSION
set -u
game=$1
version=$2
. "$(dirname "$0")/../dist/failures.sh"
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

# ARGUMENTS, the status, a pattern the first line of stdout matches ("" for
# none at all), and the number of lines on stderr. No display: a game that
# goes on to the toolkit stops at the start-up check, with status 1 and a
# line of its own.
while IFS='|' read -r arguments status first stderr_lines; do
  # shellcheck disable=SC2086 # the arguments are words
  DISPLAY='' "$game" $arguments >"$out" 2>"$err" </dev/null
  got=$?
  what="ziegbar $arguments"
  [ "$got" -eq "$status" ] || fail "$what: status $got, not $status;" "$(cat "$out" "$err")"
  if [ -z "$first" ]; then
    [ ! -s "$out" ] || fail "$what: wrote to stdout:" "$(cat "$out")"
  else
    head -n 1 "$out" | grep -qE "$first" || fail "$what: stdout is not $first:" "$(cat "$out")"
  fi
  [ "$(wc -l <"$err")" -eq "$stderr_lines" ] || fail "$what: not $stderr_lines lines on stderr:" "$(cat "$err")"
  case $status in
    2) grep -q "unknown option ${arguments##* }" "$err" || fail "$what: the line does not name the option:" "$(cat "$err")" ;;
    1) ! grep -q "unknown option" "$err" || fail "$what: a toolkit option refused:" "$(cat "$err")" ;;
  esac
done <<CASES
--help|0|^Usage: ziegbar |0
--version|0|^Ziegbar $version\$|0
-display :0 --version|0|^Ziegbar $version\$|0
-geometry 800x600+0+0 --help|0|^Usage: ziegbar |0
-geometry -0-0 --version|0|^Ziegbar $version\$|0
-x|2||1
--helpx|2||1
-iconic -sync -gldebug -direct -indirect --unknown|2||1
-geometry 10x10+1+1 -unknown|2||1
-iconic -sync -display :77|1||1
-geometry 800x600+0+0 -display :77|1||1
CASES

finish "the usage, the version, the unknown options and the toolkit's"
