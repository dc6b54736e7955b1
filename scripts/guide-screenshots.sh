#!/usr/bin/env bash
# Takes the screenshots of the players' guide (docs/guide.md) from the real window on the demo
# data, on a virtual display, into docs/guide/*.png: velda-guide-shots drives the window by its
# controls' names, one function per shot. Arguments: the build folder, then shot names (all
# when none are given). Run by `make guide`.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$repo/build}
shift || true
out=$repo/docs/guide
command -v xvfb-run > /dev/null || { echo "guide-screenshots.sh: xvfb-run is missing (scripts/install-deps.sh)" >&2; exit 1; }
cmake --build "$build" --target velda-guide-shots
mkdir -p "$out"
# The xcb platform on the virtual display: the window as a player's desktop draws it.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/src/cli/velda-guide-shots" "$out" "$@"
