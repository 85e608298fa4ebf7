#!/usr/bin/env bash
# Takes the manual's pictures from the real programs on a virtual screen
# (Xvfb) and writes them into docs/manual/images/ as small palette PNGs. Run it
# again whenever a window shown in the manual changes, then rebuild.
#
#   bash scripts/manual-screenshots.sh [--display :N] [--build FOLDER]
#
# It needs the programs built (bash scripts/build.sh), Xvfb, xdotool and
# ImageMagick. The programs run with settings and files of their own in a
# temporary folder: yours are not touched. The tool talks to the master-module
# emulator of the tests on a pseudo-terminal, the simulator to the CAN peer on
# the virtual bus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
display=":97"
build="$root/build"
while (($#)); do
  case "$1" in
    --display) display=${2:?--display needs a display such as :97}; shift 2 ;;
    --build) build=${2:?--build needs a folder}; shift 2 ;;
    *) echo "usage: $0 [--display :N] [--build FOLDER]" >&2; exit 2 ;;
  esac
done

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (packages xvfb, xdotool, imagemagick)." >&2; exit 1; }
done
vexadev="$build/apps/vexadev/vexadev"
vexasim="$build/apps/vexasim/vexasim"
emulator="$build/tests/support/vexa_master_emulator_pty"
peer="$build/tests/support/vexa_can_peer"
demo_files="$build/tests/support/vexa_sim_demo_files"
for program in "$vexadev" "$vexasim" "$emulator" "$peer" "$demo_files"; do
  [[ -x "$program" ]] || { echo "$program is not built: run bash scripts/build.sh first." >&2; exit 1; }
done
# An application with a module of every kind that the simulator plays.
every_kind="$root/fuzz/corpus/ApplBlockFuzz/current-every-kind.idt"
images="$root/docs/manual/images"
mkdir -p "$images"

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

export DISPLAY="$display"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/VEXA" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

Xvfb "$display" -screen 0 1280x960x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
if command -v openbox >/dev/null; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 0.5
fi

# The window whose title matches, waited for; its id on standard output.
window() {
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
    [[ -n "$id" ]] && { echo "$id"; return; }
    sleep 0.1
  done
  echo "No window \"$1\" appeared. What the programs said:" >&2
  tail -n 5 "$work"/*.out >&2 || true
  local shot="${TMPDIR:-/tmp}/manual-screenshots-no-window.png"
  import -window root "$shot" 2>/dev/null && echo "The screen at that moment: $shot" >&2
  exit 1
}
# Writes a picture as a small palette PNG.
keep() { convert "$1" -strip PNG8:"$images/$2.png"; echo "docs/manual/images/$2.png"; }
# One window's picture.
shoot() { sleep 0.8; import -window "$1" "$work/shot.png"; keep "$work/shot.png" "$2"; }
# The top of a window: width x height from its top left corner.
shoot_top() {
  sleep 0.8
  import -window "$1" "$work/shot.png"
  convert "$work/shot.png" -crop "$2+0+0" +repage "$work/top.png"
  keep "$work/top.png" "$3"
}
# A part of the screen (menus are windows of their own).
shoot_area() { sleep 0.8; import -window root -crop "$1" "$work/shot.png"; keep "$work/shot.png" "$2"; }
# The height of a window's title bar (none without a window manager).
title_height() {
  local top
  top=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p')
  echo "${top:-0}"
}

# ---- VEXAdevelop against the master-module emulator ----
cd "$HOME" # files are named relative to it, as the windows' titles show them
"$emulator" --write-demo demo.idt
mkfifo "$work/emulator.in"
sleep 600 >"$work/emulator.in" &
pids+=($!)
"$emulator" --application demo.idt --unpaced <"$work/emulator.in" >"$work/emulator.out" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -s "$work/emulator.out" ]] && break; sleep 0.1; done
pty=$(head -1 "$work/emulator.out")
printf '[Communication]\nComPort=%s\n\n[Splash]\nDontShow=true\n' "$pty" >"$XDG_CONFIG_HOME/VEXA/VEXAdevelop.conf"

"$vexadev" demo.idt >"$work/vexadev.out" 2>&1 &
pids+=($!)
main=$(window "^VEXAdevelop - demo")
xdotool windowmove --sync "$main" 0 0 windowsize --sync "$main" 900 640
sleep 1
shoot "$main" tool-overview

xdotool windowactivate --sync "$main" key alt+s
shoot_area 900x660+0+0 tool-system-menu
xdotool key Escape

# The program's properties (the port).
xdotool windowactivate --sync "$main" key alt+f key t
dialog=$(window "^Properties$")
shoot "$dialog" tool-properties
xdotool key Escape

# The module page; the channel editor of its first function parameter.
xdotool windowactivate --sync "$main" key ctrl+Tab
sleep 0.3
xdotool key ctrl+Tab
sleep 0.8
shoot "$main" tool-module-page
xdotool mousemove --window "$main" 138 190 click --repeat 2 --delay 80 1
editor=$(window "Value 1 - ")
shoot "$editor" tool-channel-editor
xdotool windowactivate --sync "$editor" key Escape
sleep 0.3
xdotool windowclose "$editor" 2>/dev/null || true

# Measuring: the four parameters marked, the multimeter shown.
xdotool windowactivate --sync "$main"
for row in 0 1 2 3; do
  xdotool mousemove --window "$main" 67 $((190 + 19 * row)) click 1
  sleep 0.3
done
sleep 1.5
shoot "$main" tool-measuring
xdotool windowactivate --sync "$main" key ctrl+3
meter=$(window "^Multimeter$")
sleep 1
shoot "$meter" tool-multimeter
xdotool windowactivate --sync "$main" key Escape
xdotool windowactivate --sync "$main" key ctrl+3
sleep 0.5

# A graph of the four parameters: measured for a few seconds on the Graph page.
xdotool windowactivate --sync "$main" key ctrl+shift+Tab
sleep 0.8
xdotool key F4
sleep 4
xdotool key Escape
sleep 1
shoot "$main" tool-graph

# The link trace panel: a right click on the link lamp.
xdotool windowactivate --sync "$main" key ctrl+shift+Tab
sleep 0.5
xdotool mousemove --window "$main" 628 $((640 - 10)) click 3
sleep 1
shoot_area 900x660+0+0 tool-trace-panel
xdotool mousemove --window "$main" 628 $((640 - 10)) click 3
sleep 0.5

# The send dialog.
xdotool windowactivate --sync "$main" key F2
send=$(window "^Send application$")
shoot "$send" tool-send-dialog
xdotool key Escape
sleep 0.5

# ---- VEXAsimulate on the virtual bus ----
# A headless Calc of the script's own for the spreadsheet link: its profile in
# the temporary folder, a pipe named for this run. A new profile's first start
# ends asking for a restart, so the profile is made by a start that ends at once.
office=/usr/lib/libreoffice/program/soffice.bin
calc_pipe="vexasim-manual-$$"
if [[ -x "$office" ]]; then
  office_args=(--headless --norestore --nologo --nodefault --nolockcheck
    "-env:UserInstallation=file://$work/calc-profile")
  timeout 120 "$office" "${office_args[@]}" --terminate_after_init >"$work/calc-init.out" 2>&1 </dev/null || true
  "$office" "${office_args[@]}" "--accept=pipe,name=$calc_pipe;urp;StarOffice.ComponentContext" \
    >"$work/calc.out" 2>&1 </dev/null &
  pids+=($!)
else
  echo "LibreOffice Calc is missing (scripts/install-deps.sh): no pictures of the spreadsheet link." >&2
fi
port=$((35000 + ${display#:}))
printf '[CAN]\nPlugin=virtualcan\nInterface=tcp://127.0.0.1:%s/can0\n\n[Splash]\nDontShow=true\n\n[Spreadsheet]\nPipe=%s\nOffice=\n' \
  "$port" "$calc_pipe" >"$XDG_CONFIG_HOME/VEXA/VEXAsimulate.conf"
"$peer" --bus "tcp://127.0.0.1:$port/can0" --full-set --cycle 50 >"$work/peer.out" 2>&1 &
pids+=($!)
sleep 0.5
cp "$every_kind" plant.idt
"$vexasim" plant.idt >"$work/vexasim.out" 2>&1 &
pids+=($!)
sim=$(window "^VEXAsimulate - ")
xdotool windowmove --sync "$sim" 0 0 windowsize --sync "$sim" 900 700
sleep 1.5
shoot "$sim" sim-panels
xdotool windowactivate --sync "$sim" key alt+f
shoot_area 900x720+0+0 sim-file-menu
xdotool key Escape

# Opens a file through the simulator's Open dialog.
open_file() {
  local dialog
  xdotool windowactivate --sync "$sim" key ctrl+o
  dialog=$(window "^Open$")
  xdotool windowactivate --sync "$dialog"
  xdotool type --delay 20 "$1"
  xdotool key Return
  sleep 2
}
# Double-clicks a panel's header at that height (collapses or opens it).
toggle_panel() { xdotool mousemove --window "$sim" 300 "$1" click --repeat 2 --delay 80 1; sleep 0.5; }
# Types a value into the box at x, y and enters it.
type_value() {
  xdotool mousemove --window "$sim" "$1" "$2" click --repeat 3 --delay 60 1
  sleep 0.2
  xdotool key ctrl+a
  xdotool type "$3"
  xdotool key Return
  sleep 0.3
}
# Out of the way of tooltips.
park_mouse() { xdotool mousemove --window "$1" 800 470; sleep 0.3; }

# The spreadsheet link on the crane of the J1939 pictures (whose channels the
# dialog names): the dialog of "Link To Excel" (Ins) for voltage input A of its
# GJA, taken from cell A1 as it opens; voltage input B linked as an input from
# cell B2; then the links window (Ctrl+L). The J1939 pictures open the crane
# anew, without the links.
"$demo_files" "$HOME"
if [[ -x "$office" ]]; then
  open_file "$HOME/gateway.idt"
  xdotool windowactivate --sync "$sim"
  xdotool mousemove --window "$sim" 25 150 click 1
  sleep 0.3
  xdotool key Insert
  link=$(window "^Link channel to Excel$")
  park_mouse "$sim"
  shoot "$link" sim-excel-link
  xdotool windowactivate --sync "$link" key Return
  sleep 0.5
  xdotool mousemove --window "$sim" 65 150 click 1
  sleep 0.3
  xdotool key Insert
  link=$(window "^Link channel to Excel$")
  xdotool windowactivate --sync "$link" key Tab key ctrl+a
  xdotool type B2
  xdotool key Return
  sleep 0.5
  xdotool windowactivate --sync "$sim" key ctrl+l
  links=$(window "^Excel links$")
  shoot "$links" sim-excel-links
  xdotool key Escape
  sleep 0.3
fi

# The J1939 device panel: a crane whose GJF2 is an engine gateway. The GJA
# and the GJF2 collapsed, the device panel under the GJF2 opened, four engine
# values typed and "Engine running" on.
open_file "$HOME/gateway.idt"
xdotool windowsize --sync "$sim" 900 545
sleep 0.5
toggle_panel 69
toggle_panel 90
toggle_panel 111
type_value 27 236 1500
type_value 67 236 85
type_value 107 236 350
type_value 147 236 70
xdotool mousemove --window "$sim" 420 292 click 1
park_mouse "$sim"
shoot "$sim" sim-j1939-panel

# Its module menu's "Engine diagnostic...": the amber lamp for SPN 110.
xdotool mousemove --window "$sim" 300 111 click 3
sleep 0.5
xdotool key d
diagnostics=$(window "^Engine diagnostics$")
xdotool windowactivate --sync "$diagnostics" key alt+a
xdotool mousemove --window "$diagnostics" 100 131 click --repeat 3 --delay 60 1
xdotool key ctrl+a
xdotool type 110
park_mouse "$diagnostics"
shoot "$diagnostics" sim-engine-diagnostics
xdotool key Escape
sleep 0.5

# A graph log of the crane replayed for a few seconds, then paused: the
# replay controls and the boom module's inputs.
open_file "$HOME/crane-run.idl"
xdotool windowactivate --sync "$sim" key F4
sleep 6.5
xdotool mousemove --window "$sim" 91 38 click 1
park_mouse "$sim"
shoot_top "$sim" 900x212 sim-replay

# The System menu with the log open; the tool runs, so "Update VEXAdevelop" is
# enabled. The small menu pictures start below the title bar, which shows the
# log's temporary folder.
top=$(title_height "$sim")
xdotool windowactivate --sync "$sim" key alt+s
shoot_area "420x200+0+$top" sim-system-menu
xdotool key Escape

# The View menu.
xdotool windowactivate --sync "$sim" key alt+v
shoot_area "420x250+0+$top" sim-view-menu
xdotool key Escape

# Slim fit: by their keys (Ctrl+Tab, Ctrl+Space) the engine gateway collapsed
# and its J1939 device panel opened, then Ctrl+Alt+S; the boom and the device
# panels remain.
xdotool windowactivate --sync "$sim" key ctrl+Tab
sleep 0.3
xdotool key ctrl+space
sleep 0.3
xdotool key ctrl+Tab
sleep 0.3
xdotool key ctrl+space
sleep 0.5
xdotool mousemove 1270 10
xdotool key ctrl+alt+s
sleep 1
slim=$(window "^VEXAsimulate - ")
shoot "$slim" sim-slim-fit
xdotool windowactivate --sync "$slim" key ctrl+alt+s
sleep 0.5

echo "Pictures written to $images."
