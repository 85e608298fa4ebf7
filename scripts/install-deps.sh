#!/usr/bin/env bash
# Installs the Debian packages the VEXA tool suite needs to build and test.
# Idempotent: asks dpkg which packages are missing and calls apt only for those.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config lld
  qt6-base-dev qt6-serialport-dev qt6-serialbus-dev libsocketcan-dev
  # Qt's window-system interface, through which tests deliver input as a window system does.
  qt6-base-private-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nettle-dev
  clang libfuzzer-14-dev
  socat fonts-liberation poppler-utils
  xvfb xauth
  # A window manager for the tests that run under one (tests/support/under-window-manager.sh).
  openbox
  # X11's own calls, for tests that look at a window manager's frames past Qt.
  libxcb1-dev
  # The manual's pictures (scripts/manual-screenshots.sh), and the key presses
  # and clicks of the tests under a window manager.
  xdotool imagemagick x11-utils
  # The file-info plug-in of the KDE file managers (KF5 KIO, Qt 5). KF5's CMake
  # files ask for Qt 6's Core5Compat when Qt 6 is found in the same project.
  libkf5kio-dev qt6-5compat-dev shared-mime-info
  # The simulator's spreadsheet link: UNO headers and cppumaker at build time,
  # a Calc without a user interface of its own for the tests.
  libreoffice-dev libreoffice-calc-nogui
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
