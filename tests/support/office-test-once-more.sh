#!/usr/bin/env bash
# Runs a test program that drives a headless LibreOffice, once more when it
# fails: a fresh office now and then drops a connection ("Binary URP bridge
# disposed during call") or never answers a first call. Each run has its own
# time limit, so a hung office costs one run, not the whole test.
#   office-test-once-more.sh SECONDS PROGRAM [ARGUMENTS...]
set -u
limit=$1
shift
status=0
for run in 1 2; do
  timeout --kill-after=10 "$limit" "$@" && exit 0
  status=$?
  if [[ $run == 1 ]]; then
    echo "=== $(basename "$1") ended with status $status (124: no end within $limit s); once more with a new office ==="
  fi
done
exit "$status"
