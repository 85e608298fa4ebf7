#!/usr/bin/env bash
# Sets up, builds and starts the CAN-bus simulator vexasim ("VEXAsimulate").
#
#   bash scripts/run-vexasim.sh                        the interface of the settings (default socketcan can0)
#   bash scripts/run-vexasim.sh --socketcan can1       a SocketCAN adapter (or vcan0)
#   bash scripts/run-vexasim.sh --peakcan usb0         a PEAK adapter
#   bash scripts/run-vexasim.sh --virtual [PORT]       Qt's virtual bus on this machine (default port 35468),
#                                                      with the bus peer program sending sample traffic
#
# The choice is stored in the settings group "CAN" of ~/.config/VEXA/VEXAsimulate.conf and
# kept for the next start. Further arguments go to the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

plugin=""
interface=""
peer_port=""
while (($#)); do
  case "$1" in
    --socketcan) plugin=socketcan; interface=${2:?--socketcan needs an interface name}; shift 2 ;;
    --peakcan) plugin=peakcan; interface=${2:?--peakcan needs an interface name}; shift 2 ;;
    --virtual)
      peer_port=35468
      if [[ ${2:-} =~ ^[0-9]+$ ]]; then peer_port=$2; shift; fi
      plugin=virtualcan; interface="tcp://127.0.0.1:$peer_port/can0"; shift ;;
    *) break ;;
  esac
done

bash "$root/scripts/build.sh"
program="$root/build/apps/vexasim/vexasim"
peer="$root/build/tests/support/vexa_can_peer"
if [[ ! -x "$program" ]]; then
  echo "The build did not produce $program." >&2
  exit 1
fi

if [[ -n "$plugin" ]]; then
  config_dir="${XDG_CONFIG_HOME:-$HOME/.config}/VEXA"
  config="$config_dir/VEXAsimulate.conf"
  mkdir -p "$config_dir"
  touch "$config"
  # Drop the old group "CAN" and append the new one; the other groups stay as they are.
  tmp=$(mktemp "$config_dir/.VEXAsimulate.XXXXXX")
  awk 'BEGIN { skip = 0 }
       /^\[/ { skip = ($0 == "[CAN]") }
       !skip { print }' "$config" > "$tmp"
  printf '\n[CAN]\nPlugin=%s\nInterface=%s\n' "$plugin" "$interface" >> "$tmp"
  mv "$tmp" "$config"
fi

peer_pid=""
if [[ -n "$peer_port" ]]; then
  if [[ ! -x "$peer" ]]; then
    echo "The build did not produce $peer." >&2
    exit 1
  fi
  # The peer hosts the bus and plays a master: a network command and an output frame in
  # turn, one every 250 ms; between them the simulator's keep-alives show in its log.
  peer_log="$root/build/vexa_can_peer.log"
  "$peer" --bus "$interface" --send 0:000000 --send 102:0000000000000000 --every 250 > "$peer_log" &
  peer_pid=$!
  echo "The bus peer writes the frames it receives to $peer_log"
  trap '[[ -n "$peer_pid" ]] && kill "$peer_pid" 2>/dev/null || true' EXIT
  sleep 0.5
fi

"$program" "$@"
