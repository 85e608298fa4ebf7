#!/usr/bin/env bash
# The tool's window tests that replace the application while its views hold
# the channels, or while a transfer or a dialog holds it, and that ask for
# another channel under the channel editor's own dialogs, and that press the
# main window's commands while a measuring start reads from the master, built under
# AddressSanitizer into build-asan/ and run there: a read of a freed channel
# or object stops them with the sanitizer's report. Then the GoogleTest
# programs whose threads share memory with the test (the CAN layer's: its
# driver thread writes notes the test keeps), each run whole. First of all,
# that the sanitizer's report of a read of freed memory names file and line,
# both in this build and in one configured as the README says (no build type).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
report_test=sanitizer_ReportNamesLinesTest
tests=("$report_test" tool_measuring_ApplicationReplacementTest tool_simlink_GotoChannelWhileEditingTest
  tool_measuring_MeasuringStartReadsTest)
readme_build=$(mktemp -d)
trap 'rm -rf "$readme_build"' EXIT
cmake -S "$root" -B "$readme_build" -G Ninja -DVEXA_SANITIZE=address -DVEXA_BUILD_BENCH=OFF >/dev/null
cmake --build "$readme_build" --target "$report_test"
(cd "$readme_build" && ctest --output-on-failure -R "^$report_test\$")
programs=(vexa_can_tests)
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXA_SANITIZE=address \
  -DVEXA_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" --parallel "$(nproc)" --target "${tests[@]}" "${programs[@]}"
export QT_QPA_PLATFORM=offscreen
# Reads and writes of memory not the program's are what these runs look for;
# what the platform's libraries keep until the end is not.
export ASAN_OPTIONS=detect_leaks=0
cd "$root/build-asan"
ctest --output-on-failure --timeout 300 -R "^($(IFS='|'; echo "${tests[*]}"))\$"
# The sanitizer keeps freed memory for a while: the tests that bound what a
# run holds (their names say "NoMemory") are for the normal build.
for program in "${programs[@]}"; do
  path=$(find "$root/build-asan/tests" -name "$program" -type f -perm -u+x -print -quit)
  echo "$program"
  "$path" --gtest_brief=1 --gtest_filter='-*NoMemory*'
done
