#!/usr/bin/env bash
# Installs the "File info" page of the KDE file managers (Dolphin, Konqueror)
# for the files of VEXAdevelop and VEXAsimulate:
#  - the five file types (shared-mime-info) for the current user,
#  - a desktop entry for vexadev naming the types it opens, for the current user,
#  - the plug-in into Qt 5's plug-in folder (system-wide: through sudo unless root).
# --uninstall removes the plug-in and keeps the file types and the desktop entry.
# Run it after the build (scripts/build.sh); --build names another build folder.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build="$root/build"
uninstall=0
while (($# > 0)); do
  case "$1" in
    --uninstall) uninstall=1 ;;
    --build)
      [[ $# -ge 2 ]] || { echo "--build needs a folder" >&2; exit 2; }
      build=$(cd "$2" && pwd)
      shift ;;
    *) echo "Usage: $0 [--uninstall] [--build FOLDER]" >&2; exit 2 ;;
  esac
  shift
done

as_root=()
if [[ $(id -u) -ne 0 ]]; then as_root=(sudo); fi

# Qt 5's plug-in folder, where the properties dialog looks for its plug-ins.
plugin_root=""
if command -v qmake >/dev/null 2>&1; then
  plugin_root=$(qmake -qt=5 -query QT_INSTALL_PLUGINS 2>/dev/null || true)
fi
if [[ -z "$plugin_root" || ! -d "$plugin_root" ]]; then
  plugin_root="/usr/lib/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)/qt5/plugins"
fi
plugin_dir="$plugin_root/kf5/propertiesdialog"
plugin_name=VEXAdevShellExt.so

data_home=${XDG_DATA_HOME:-$HOME/.local/share}

# A running file manager keeps its plug-in list: a new window or a new
# properties dialog of a restarted file manager sees the change.
refresh_caches() {
  if command -v kbuildsycoca5 >/dev/null 2>&1; then
    kbuildsycoca5 >/dev/null 2>&1 || true
  fi
}

if ((uninstall)); then
  if [[ -e "$plugin_dir/$plugin_name" ]]; then
    "${as_root[@]}" rm -f "$plugin_dir/$plugin_name"
    echo "Removed $plugin_dir/$plugin_name (the file types stay registered)."
  else
    echo "The plug-in is not installed in $plugin_dir."
  fi
  refresh_caches
  exit 0
fi

plugin="$build/apps/VEXAdevShellExt/plugins/kf5/propertiesdialog/$plugin_name"
if [[ ! -f "$plugin" ]]; then
  echo "No plug-in at $plugin: build first (bash scripts/build.sh); it is built only where KF5 KIO is installed." >&2
  exit 1
fi
vexadev="$build/apps/vexadev/vexadev"
case "$vexadev" in
  *[\"\`\$\\\|]*) echo "The build folder's path holds a character a desktop entry cannot carry: $build" >&2; exit 1 ;;
esac

# The file types: our own types only, no other program's type changes.
mkdir -p "$data_home/mime/packages"
install -m 0644 "$here/vexa-files.xml" "$data_home/mime/packages/vexa-files.xml"
update-mime-database "$data_home/mime"

# The desktop entry of the tool, for "Open with".
mkdir -p "$data_home/applications"
sed "s|@VEXADEV@|\"$vexadev\"|" "$here/vexadev.desktop.in" > "$data_home/applications/vexadev.desktop"
chmod 0644 "$data_home/applications/vexadev.desktop"
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database "$data_home/applications" || true
fi

"${as_root[@]}" install -d "$plugin_dir"
"${as_root[@]}" install -m 0644 "$plugin" "$plugin_dir/$plugin_name"
refresh_caches
echo "Installed the file types in $data_home/mime, the desktop entry in $data_home/applications"
echo "and the plug-in in $plugin_dir."
