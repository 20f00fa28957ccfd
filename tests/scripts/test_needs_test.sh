#!/bin/sh
# scripts/test-needs, as `make test` runs it first: as root the block of
# what it needs and on; as a user without sudo one line on stderr naming
# the tests that need root, and a stop; with ZIEGBAR_WITHOUT_ROOT=1 on, and
# `make test` then leaves exactly those tests out by name.
# Usage: test_needs_test.sh SOURCE   (as root: it runs the script as nobody)
set -u
source=$1
. "$source/tests/dist/failures.sh"
root_tests="dist.clean_root_install dist.player_build"
out=$(mktemp) err=$(mktemp)
# A copy of the scripts that nobody can read, wherever the clone is.
copy=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$copy"' EXIT
mkdir "$copy/scripts"
cp "$source/scripts/test-needs" "$source/scripts/debian-archive" "$copy/scripts/"
chmod -R a+rX "$copy"
needs=$copy/scripts/test-needs

# As nobody, who has no sudo.
as_nobody() { setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME=/ "$@"; }

# shellcheck disable=SC2086 # the names are words
"$needs" $root_tests >"$out" 2>"$err" || fail "as root: status $?:" "$(cat "$err")"
for word in root debootstrap GB dist.clean_root_install dist.player_build; do
  grep -q "$word" "$out" || fail "as root, the block does not say $word:" "$(cat "$out")"
done

# shellcheck disable=SC2086
as_nobody "$needs" $root_tests >"$out" 2>"$err"
status=$?
[ "$status" -ne 0 ] || fail "without root it went on"
[ "$(wc -l <"$err")" -eq 1 ] || fail "without root, not one line on stderr:" "$(cat "$err")"
for name in $root_tests ZIEGBAR_WITHOUT_ROOT=1; do
  grep -q "$name" "$err" || fail "the line does not name $name:" "$(cat "$err")"
done

# shellcheck disable=SC2086
ZIEGBAR_WITHOUT_ROOT=1 as_nobody "$needs" $root_tests >"$out" 2>"$err" ||
  fail "with ZIEGBAR_WITHOUT_ROOT=1 it stopped:" "$(cat "$err")"

# What make test's ctest leaves out then: those two, and nothing more.
left_out=$(make -s -n -C "$source" test ZIEGBAR_WITHOUT_ROOT=1 2>/dev/null | sed -n "s/.*--output-junit.* -E '\(.*\)'$/\1/p")
[ "$left_out" = '^(dist\.clean_root_install|dist\.player_build)$' ] || fail "make test leaves out: '$left_out'"
for name in $root_tests; do
  echo "$name" | grep -qE "$left_out" || fail "$name is not left out"
done
for other in dist.files dist.reproducible dist.clean_root_installx; do
  ! echo "$other" | grep -qE "$left_out" || fail "$other is left out too"
done
plain=$(make -s -n -C "$source" test 2>/dev/null | grep -e '--output-junit')
case $plain in *" -E "*) fail "as root, make test leaves tests out: $plain" ;; esac

finish "the block, the stop without root, and the tests left out by name"
