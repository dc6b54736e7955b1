#!/usr/bin/env bash
# Runs every test program of build-windows/ under Wine (ctest's cross-compiling emulator) on
# the offscreen platform that the Wine prefix sets.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
[[ -f $WINDOWS_BUILD/CTestTestfile.cmake ]] || { echo "test.sh: run 'make windows' first" >&2; exit 1; }
wine_server_start
trap wine_server_stop EXIT
cd "$WINDOWS_BUILD"
timed windows-ctest ctest --output-on-failure -j "$JOBS" "$@"
