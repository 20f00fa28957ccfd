#!/bin/sh
# The source tarball builds its downloads without git: unpacked in a folder
# outside any clone, with a git on PATH that fails if it is run, and under
# umask 077, its `make dist` makes the same bytes as DIST, each file 0644.
# Usage: tarball_test.sh DIST VERSION
set -u
dist=$(cd "$1" && pwd)
version=$2
. "$(dirname "$0")/failures.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/ziegbar-tarball-XXXXXX")
mkdir "$work/bin"
printf '#!/bin/sh\necho "git $*" >>"%s/git-runs"\nexit 1\n' "$work" >"$work/bin/git"
chmod +x "$work/bin/git"

umask 077
tar -xzf "$dist/ziegbar-$version.tar.gz" -C "$work"
source=$work/ziegbar-$version
PATH=$work/bin:$PATH GIT_CEILING_DIRECTORIES=$work env -u MAKEFLAGS -u MAKELEVEL \
  make -s -C "$source" dist >"$work/dist.log" 2>&1 || fail "make dist in the tarball:" "$(tail -20 "$work/dist.log")"
[ ! -e "$work/git-runs" ] || fail "git was run:" "$(cat "$work/git-runs")"

for file in $(cd "$dist" && ls) $(cd "$source/dist" 2>/dev/null && ls); do
  cmp -s "$dist/$file" "$source/dist/$file" || fail "$file: not the same bytes from the tarball"
  mode=$(stat -c %a "$source/dist/$file" 2>/dev/null)
  [ "$mode" = 644 ] || fail "$file: mode $mode under umask 077"
done
[ "$failures" -ne 0 ] || rm -rf "$work"
finish "the tarball's make dist, without git, under umask 077: the same bytes, 0644"
