#!/usr/bin/env bash
# Builds the development tool vexadev (the program only: no tests, no
# benchmarks) and starts it; arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program="$root/build/apps/vexadev/vexadev"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build" --target vexadev --parallel "$(nproc)"
if [[ ! -x "$program" ]]; then
  echo "The build did not produce $program." >&2
  exit 1
fi

# A desktop program: it needs the screen of a graphical session.
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
  echo "vexadev is built: $program" >&2
  echo "It needs a graphical desktop: start it from a terminal of your desktop session" >&2
  echo "(no DISPLAY or WAYLAND_DISPLAY is set here)." >&2
  exit 1
fi
echo "Starting $program"
echo "(next time, start it directly with: $program [file])"
exec "$program" "$@"
