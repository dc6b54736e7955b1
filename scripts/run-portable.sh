#!/usr/bin/env bash
# Starts the installed program from its portable folder, where its databases and
# settings file live beside the executable. Further arguments go to the program
# (for example kanri_mode).
set -euo pipefail
dir="${1:?usage: run-portable.sh PORTABLE_DIR [ARGUMENTS...]}"
shift
exe="$(cd "$dir" && pwd)/VeldaProject1"
if [ ! -x "$exe" ]; then
  echo "run-portable.sh: $exe is missing; 'make run' installs it" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): not starting $exe"
  exit 0
fi
exec "$exe" "$@"
