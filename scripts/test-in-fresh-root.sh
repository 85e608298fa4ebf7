#!/usr/bin/env bash
# Runs scripts/test.sh as root in a fresh minimal Debian 12 root, the way a new
# user's machine starts: only the committed checkout (as work/main) and the
# shared folder beside it (as work/shared), everything else installed by the
# test command itself. Run as root on a Debian or Ubuntu machine:
#
#   bash scripts/test-in-fresh-root.sh [root folder] [Debian archive]
#
# The root is made with debootstrap when the folder holds none yet (remove the
# folder for a root that is fresh again), from the Debian archive given, or
# else from the one this machine's apt takes its packages from. The output
# goes to <root>.log; the mounts are undone at the end, also when the run
# fails.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
root=${1:-/work/freshroot}
mirror=${2:-}
shared=${SHARED:-$(cd "$repo/.." && pwd)/shared}
log=${LOG:-$root.log}

if [[ $(id -u) -ne 0 ]]; then
  echo "Run as root (debootstrap, mount and chroot need it)." >&2
  exit 1
fi

if [[ ! -x "$root/bin/bash" ]]; then
  if [[ -z $mirror ]]; then
    source "$repo/scripts/apt-sources-mirror.sh"
    if ! mirror=$(apt_sources_mirror /etc/apt bookworm); then
      echo "No Debian archive in this machine's apt sources: give one as the second argument." >&2
      exit 1
    fi
  fi
  command -v debootstrap >/dev/null || apt-get install -y debootstrap
  debootstrap --variant=minbase bookworm "$root" "$mirror"
fi

unmount() {
  for m in dev/shm dev sys proc; do
    if mountpoint -q "$root/$m"; then
      # The bound /dev must not take the host's mounts below it along.
      mount --make-rslave "$root/$m" 2>/dev/null || true
      umount -R "$root/$m" || umount -R -l "$root/$m" || true
    fi
  done
}
trap unmount EXIT

mountpoint -q "$root/proc" || mount -t proc proc "$root/proc"
mountpoint -q "$root/sys" || mount -t sysfs sysfs "$root/sys"
if ! mountpoint -q "$root/dev"; then
  mount --rbind /dev "$root/dev"
  mount --make-rslave "$root/dev"
fi
mountpoint -q "$root/dev/pts" || mount -t devpts devpts "$root/dev/pts"
mountpoint -q "$root/dev/shm" || mount -t tmpfs shm "$root/dev/shm"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"

# The checkout as committed, without the build folder of an earlier run.
rm -rf "$root/work/main" "$root/work/shared"
mkdir -p "$root/work/main" "$root/work/shared"
git -C "$repo" archive HEAD | tar -x -C "$root/work/main"
if [[ -d "$shared" ]]; then
  cp -a "$shared/." "$root/work/shared/"
fi

echo "Testing $(git -C "$repo" rev-parse --short HEAD) in $root; output in $log"
start=$(date +%s)
status=0
chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c 'cd /work/main && bash scripts/test.sh' >"$log" 2>&1 || status=$?
end=$(date +%s)
echo "test.sh ended with $status after $(((end - start) / 60)) min $(((end - start) % 60)) s" | tee -a "$log"
grep -E "tests passed|tests failed|\*\*\*Failed|Failed  |Timeout" "$log" | tail -40 || true
exit "$status"
