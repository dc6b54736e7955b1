#!/usr/bin/env bash
# Starts the installed program from its portable folder, where its databases and
# settings file live beside the executable. Further arguments go to the program
# (for example kanri_mode, or --demo). On the folder's first start the program
# asks whether to try the demo, which runs on a copy of its own. Without a display
# the window cannot open: the demo screenshots are recognised against the demo
# databases on the command line instead, which writes nothing.
set -euo pipefail
dir="${1:?usage: run-portable.sh PORTABLE_DIR [ARGUMENTS...]}"
shift
dir="$(cd "$dir" && pwd)"
exe="$dir/VeldaProject1"
if [ ! -x "$exe" ]; then
  echo "run-portable.sh: $exe is missing; 'make run' installs it" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): not starting the window; recognising the demo screenshots against the demo databases with velda-recognize instead"
  cd "$dir"
  shopt -s nullglob
  shots=(demo/screenshots/*.png)
  if [ ${#shots[@]} -eq 0 ]; then
    echo "run-portable.sh: no demo screenshots in $dir/demo/screenshots" >&2
    exit 1
  fi
  exec ./velda-recognize --data demo "${shots[@]}"
fi
exec "$exe" "$@"
