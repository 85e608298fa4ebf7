#!/usr/bin/env bash
# The archive a script takes from the machine's apt sources: one-line and
# deb822 files as apt reads them, the release's main archive rather than its
# updates, security or another party's archive. And the project itself names
# no package archive.
#
#   bash AptSourcesMirrorTest.sh <source folder>
set -uo pipefail
sources=$1
# shellcheck source=../../scripts/apt-sources-mirror.sh
source "$sources/scripts/apt-sources-mirror.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A fresh apt folder: "name" and the file's text, any number of pairs.
apt_folder() {
  local folder
  folder=$(mktemp -d "$work/apt.XXXXXX")
  mkdir -p "$folder/sources.list.d"
  while (($#)); do
    printf '%s' "$2" >"$folder/$1"
    shift 2
  done
  echo "$folder"
}

# expect <case> <expected address, empty for none> <apt folder> [release]
expect() {
  local name=$1 expected=$2 folder=$3
  local got status=0
  got=$(apt_sources_mirror "$folder" "${@:4}") || status=$?
  if [[ -z $expected && $status -eq 0 ]]; then
    echo "FAIL $name: expected no archive, got \"$got\"" >&2
    ((failures++))
  elif [[ -n $expected && ($status -ne 0 || $got != "$expected") ]]; then
    echo "FAIL $name: expected \"$expected\", got \"$got\" (status $status)" >&2
    ((failures++))
  else
    echo "ok   $name"
  fi
}

main=http://main.example.invalid/debian
security=http://security.example.invalid/debian-security
other=https://other.example.invalid/linux/debian

expect "one-line sources.list" "$main" "$(apt_folder sources.list "# The archive of this machine
deb-src $main bookworm main
deb $security bookworm-security main contrib
deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $main bookworm main non-free-firmware # main
deb $main bookworm-updates main
")"

expect "options with blanks inside the brackets" "$main" "$(apt_folder sources.list "deb [ arch=amd64 ] $main bookworm main
")"

expect "deb822 as Debian 12 installs it" "$main" "$(apt_folder sources.list.d/debian.sources "Types: deb
# another address, commented out
URIs: $main
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
")"

expect "deb822: source entries, a disabled stanza, continuation lines" "$main" "$(apt_folder sources.list.d/debian.sources "Types: deb-src
URIs: $other
Suites: bookworm
Components: main

Enabled: no
Types: deb
URIs: $other
Suites: bookworm
Components: main

types: deb-src deb
uris: $main
suites:
 bookworm-updates
 bookworm
components: main contrib
")"

# Another party's archive that sorts first, with the release as its suite but
# not the component main; and files apt does not read.
expect "another party's archive and files apt does not read" "$main" "$(apt_folder \
  sources.list "" \
  sources.list.d/abc.list "deb [arch=amd64] $other bookworm stable
" \
  sources.list.d/aaa.list.disabled "deb $other bookworm main
" \
  sources.list.d/aab.sources.save "Types: deb
URIs: $other
Suites: bookworm
Components: main
" \
  sources.list.d/debian.sources "Types: deb
URIs: $main
Suites: bookworm
Components: main
")"

expect "sources.list before sources.list.d" "$main" "$(apt_folder \
  sources.list "deb $main bookworm main
" \
  sources.list.d/aaa.list "deb $other bookworm main
")"

expect "a CD is no archive" "$main" "$(apt_folder sources.list "deb cdrom:[Debian GNU/Linux 12]/ bookworm main
deb $main bookworm main
")"

expect "a machine of another release: its main archive" "$main" "$(apt_folder sources.list "deb $security trixie-security main
deb $other trixie/updates main
deb $main trixie main
")"

expect "the release asked for" "$other" "$(apt_folder sources.list "deb $main bookworm main
deb $other trixie main
")" trixie

expect "no sources at all" "" "$(apt_folder)"
expect "only updates and security" "" "$(apt_folder sources.list "deb $security bookworm-security main
deb $main bookworm-updates main
")"

# The project names no package archive: a script that needs one takes it as
# above. Build folders and the repository's own data are not the project.
archives='(https?|ftp)://([a-z0-9-]+\.)*(deb|ftp|http\.?redir|mirrors?|archive|security|ports|snapshot|cdn|packages)\.[a-z0-9.-]+'
named=$(grep -rInE "$archives|[a-z.]*(debian|ubuntu|launchpad)\.(org|net|com)" "$sources" \
  --exclude-dir=.git --exclude-dir='build' --exclude-dir='build-*' | grep -v "\.invalid" || true)
if [[ -n $named ]]; then
  echo "FAIL the project names a package archive:" >&2
  echo "$named" >&2
  ((failures++))
else
  echo "ok   the project names no package archive"
fi

((failures == 0))
