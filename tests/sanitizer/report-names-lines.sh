#!/usr/bin/env bash
# report-names-lines.sh <program> <source>: runs <program>, which reads memory
# it has freed, and checks that AddressSanitizer's report names the lines of
# <source> that carry the comments "the report's read", "... free" and
# "... allocation" as <file>.cpp:<line>. A build whose debug information the
# sanitizer cannot read gives only the program's name and an offset there.
set -uo pipefail
program=$1
source=$2
report=$("$program" 2>&1)
status=$?
file=$(basename "$source")
failed=0
if (( status == 0 )) || ! grep -q 'AddressSanitizer: heap-use-after-free' <<<"$report"; then
  echo "$program did not stop with AddressSanitizer's report of a read of freed memory."
  failed=1
fi
for what in read free allocation; do
  line=$(grep -n "// the report's $what\$" "$source" | cut -d: -f1)
  if ! grep -qE "[/ ]${file//./\\.}:${line}([^0-9]|\$)" <<<"$report"; then
    echo "The report does not name the $what, $file:$line."
    failed=1
  fi
done
if (( failed )); then
  echo "The report:"
  echo "$report"
  exit 1
fi
echo "The report names the read, the free and the allocation by file and line."
