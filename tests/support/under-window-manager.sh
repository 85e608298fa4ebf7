#!/usr/bin/env bash
# Runs a widget test program on a virtual screen of its own (Xvfb) under a real
# window manager (openbox), where windows get their frames as on a desktop.
# Exits 77 (skipped) when the machine has no Xvfb, openbox, xprop or xdotool.
set -euo pipefail
for tool in Xvfb openbox xprop xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing"
    exit 77
  fi
done

pids=()
cleanup() {
  # A window manager held up by a test that failed goes on, so it can end.
  for pid in "${pids[@]}"; do kill -CONT "$pid" 2>/dev/null || true; kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  [[ -n "${work:-}" ]] && rm -rf "$work"
}
trap cleanup EXIT
work=$(mktemp -d)

# Each waits for its event, a minute at most: a busy machine starts them slowly.
limit=60

# Xvfb picks a free display and writes its number. The screen's size is
# VEXA_TEST_SCREEN_SIZE where a test names one.
Xvfb -displayfd 3 -screen 0 "${VEXA_TEST_SCREEN_SIZE:-1600x1000}x24" -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
deadline=$((SECONDS + limit))
while ((SECONDS < deadline)); do
  [[ -s "$work/display" ]] && break
  sleep 0.1
done
if [[ ! -s "$work/display" ]]; then
  echo "Xvfb did not start"
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

HOME="$work" XDG_CONFIG_HOME="$work/config" openbox >/dev/null 2>&1 &
pids+=($!)
# A test may hold the window manager up for a while (a frame that comes late).
export VEXA_TEST_WINDOW_MANAGER_PID=$!
# The window manager is there once it names itself on the root window.
deadline=$((SECONDS + limit))
while ((SECONDS < deadline)); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
  echo "openbox did not start"
  exit 1
fi

export VEXA_TEST_QPA_PLATFORM=xcb
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
"$@"
