#!/usr/bin/env bash
# Puts the program of a portable folder into the desktop's application menu: a desktop
# entry in the user's applications folder that starts it with its icon. Only with a
# display; the entry names the folder, so the last `make run` decides which checkout starts.
set -euo pipefail
dir="$(cd "${1:?usage: install-desktop-entry.sh PORTABLE_DIR}" && pwd)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exit 0
fi
apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$apps"
entry="$apps/velda-project1.desktop"
# Exec takes the path quoted, with its special characters escaped.
quoted=$(printf '%s' "$dir/VeldaProject1" | sed -e 's/%/%%/g' -e 's/\\/\\\\\\\\/g' -e 's/"/\\\\"/g' -e 's/`/\\\\`/g' -e 's/\$/\\\\$/g')
cat > "$entry.new" <<ENTRY
[Desktop Entry]
Type=Application
Name=Velda Project1
Comment=対戦編成のスクリーンショットを認識して検索
Exec="$quoted"
Path=$dir
Icon=$dir/VeldaProject1.png
Terminal=false
Categories=Game;Utility;
StartupWMClass=VeldaProject1
ENTRY
mv "$entry.new" "$entry"
echo "Desktop entry: $entry"
