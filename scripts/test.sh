#!/usr/bin/env bash
# Sets up, builds and runs every test (GoogleTest and QTest, widgets offscreen).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
cd "$root/build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
# The window tests that replace the application, once more under AddressSanitizer.
bash "$root/scripts/test-asan.sh"
