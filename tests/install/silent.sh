#!/bin/sh
# Runs a checker and passes only if it succeeds without a word: a warning or
# a hint counts as a failure, so the files stay clean, not merely valid.
output=$("$@" 2>&1)
status=$?
if [ "$status" -ne 0 ] || [ -n "$output" ]; then
  printf '%s\n' "$* (exit $status):" "$output"
  exit 1
fi
