#!/bin/sh
# What cannot take the version from the build carries it too, with the
# release's date, and the package's licence text is the game's.
# Usage: versions_test.sh SOURCE VERSION RELEASE_DATE
set -u
source=$1
version=$2
date=$3
. "$(dirname "$0")/failures.sh"

debian_version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
[ "${debian_version%-*}" = "$version" ] || fail "debian/changelog is at $debian_version, the game at $version"
debian_day=$(date -u -d "$(dpkg-parsechangelog -l "$source/debian/changelog" -S Date)" +%F)
[ "$debian_day" = "$date" ] || fail "debian/changelog is of $debian_day, the release of $date"
grep -qxF "## $version ($date)" "$source/NEWS.md" || fail "NEWS.md has no heading '## $version ($date)'"

# debian/copyright holds the licence as a paragraph: one space in, "." for
# an empty line.
sed -n '/^License: Expat$/,$p' "$source/debian/copyright" | sed '1,/^License: Expat$/d' |
  sed 's/^ //; s/^\.$//' >"${TMPDIR:-/tmp}/ziegbar-licence.$$"
sed -n '/^Permission/,$p' "$source/LICENSE" | cmp -s - "${TMPDIR:-/tmp}/ziegbar-licence.$$" ||
  fail "debian/copyright's licence text is not LICENSE's"
rm -f "${TMPDIR:-/tmp}/ziegbar-licence.$$"

finish "version $version of $date in debian/changelog and NEWS.md; the package's licence is LICENSE"
