#!/bin/sh
# scripts/check-layers on copies of the tree's sources, each with one line
# planted in a file of its own: it passes what the layers allow and fails,
# naming the fault, on each include across the layers, on a toolkit or
# graphics header in the game core and on conditional compilation.
set -u
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# file | planted line | what the check says; nothing: it passes
cases='src/game/planted.cpp|#include <cstdio>|
src/game/planted.cpp|#include "game/ball.h"|
src/front/planted.cpp|#include <GL/glut.h>|
src/game/planted.cpp|#include <GL/glut.h>|src/game includes a toolkit or graphics header
src/game/planted.cpp|#include <GL/gl.h>|src/game includes a toolkit or graphics header
src/game/planted.h|#  include <X11/Xlib.h>|src/game includes a toolkit or graphics header
src/game/planted.cpp|#include <emscripten/html5.h>|src/game includes a toolkit or graphics header
src/game/planted.cpp|#include <windows.h>|src/game includes a toolkit or graphics header
src/game/planted.cpp|#include "front/draw.h"|src/game includes from src/front
src/game/planted.cpp|#include "platform/system.h"|src/game includes from src/platform
src/platform/linux/planted.cpp|#include "front/draw.h"|src/platform/linux includes from src/front
src/platform/linux/planted.cpp|#include "platform/windows/console_window.h"|src/platform/linux includes from src/platform/windows
src/platform/linux/planted.cpp|#include "platform/posix/console.h"|
src/platform/linux/planted.cpp|#include "platform/desktop/window_place.h"|
src/platform/posix/planted.cpp|#include "platform/system.h"|
src/platform/posix/planted.cpp|#include "platform/linux/window_icon.h"|src/platform/posix includes from src/platform/linux
src/platform/posix/planted.cpp|#include "platform/desktop/window_place.h"|src/platform/posix includes from src/platform/desktop
src/platform/desktop/planted.cpp|#include "platform/posix/streams.h"|src/platform/desktop includes from src/platform/posix
src/platform/desktop/planted.cpp|#include "front/draw.h"|src/platform/desktop includes from src/front
src/platform/planted.cpp|#include "platform/desktop/window_place.h"|src/platform includes from src/platform/desktop
src/platform/planted.h|#include "platform/web/browser.h"|src/platform includes from src/platform/web
src/platform/newport/planted.cpp|#include "platform/linux/window_icon.h"|src/platform/newport includes from src/platform/linux
src/front/planted.cpp|#ifdef _WIN32|conditional compilation in src/'

while IFS='|' read -r file line expected; do
  copy="$work/tree"
  rm -rf "$copy"
  mkdir -p "$copy/scripts"
  cp "$root/scripts/check-layers" "$copy/scripts/"
  cp -R "$root/src" "$copy/"
  mkdir -p "$(dirname "$copy/$file")"
  printf '%s\n' "$line" >"$copy/$file"
  output=$("$copy/scripts/check-layers" 2>&1)
  status=$?
  if [ -z "$expected" ]; then
    [ "$status" -eq 0 ] || fail "$line in $file: exit $status, expected a pass: $output"
  elif [ "$status" -ne 1 ]; then
    fail "$line in $file: exit $status, expected 1"
  else
    case "$output" in
      *"$expected"*"$file:1:$line"*) ;;
      *) fail "$line in $file: not reported as \"$expected\": $output" ;;
    esac
  fi
done <<CASES
$cases
CASES
[ "$failures" -eq 0 ] || exit 1
echo "check-layers passes what the layers allow and names each fault"
