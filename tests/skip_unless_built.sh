#!/bin/sh
# Runs a test of a build, or skips it when that build was never made:
#   skip_unless_built.sh BUILT TARGET COMMAND...
# BUILT is a file the build makes, TARGET the make target that makes it.
# Exits 77, which ctest reads as skipped, with the reason in the output.
set -eu
built=$1
target=$2
shift 2
if [ ! -e "$built" ]; then
  echo "skipped: no $built; make $target makes it"
  exit 77
fi
exec "$@"
