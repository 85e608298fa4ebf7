#!/usr/bin/env bash
# Builds the handheld sync host vexasync with its plug-in VEXAconduit.so (no
# tests, no benchmarks) and runs one sync; arguments go to the program:
#
#   bash scripts/run-vexasync.sh [--type sync|fetch|send|nothing|<n>] [--log <file>] <handheld folder>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program="$root/build/apps/vexasync/vexasync"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target vexasync --parallel "$(nproc)"
if [[ ! -x "$program" ]]; then
  echo "The build did not produce $program." >&2
  exit 1
fi
exec "$program" "$@"
