#!/usr/bin/env bash
# Starts the installed program from its portable folder, where its databases and
# settings file live beside the executable. Further arguments go to the program
# (for example kanri_mode). On the folder's first start the program copies the
# demo data in. Without a display the window cannot open: the demo screenshots
# are recognised on the command line instead.
set -euo pipefail
dir="${1:?usage: run-portable.sh PORTABLE_DIR [ARGUMENTS...]}"
shift
scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dir="$(cd "$dir" && pwd)"
exe="$dir/VeldaProject1"
if [ ! -x "$exe" ]; then
  echo "run-portable.sh: $exe is missing; 'make run' installs it" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): not starting the window; recognising the demo screenshots with velda-recognize instead"
  cd "$dir"
  shopt -s nullglob
  shots=(demo/screenshots/*.png)
  if [ ${#shots[@]} -eq 0 ]; then
    echo "run-portable.sh: no demo screenshots in $dir/demo/screenshots" >&2
    exit 1
  fi
  exec ./velda-recognize "${shots[@]}"
fi
exec "$exe" "$@"
