# shellcheck shell=sh
# Sourced by the download tests. fail notes a fault and goes on, so one run
# reports every fault; finish ends the test, with MESSAGE when none was.
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

finish() {
  [ "$failures" -eq 0 ] || exit 1
  echo "$*"
}
