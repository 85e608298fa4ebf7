#!/usr/bin/env bash
# Sets up, builds and starts the development tool; arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
program="$root/build/apps/vexadev/vexadev"
if [[ ! -x "$program" ]]; then
  echo "The build did not produce $program." >&2
  exit 1
fi
exec "$program" "$@"
