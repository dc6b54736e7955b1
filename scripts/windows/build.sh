#!/usr/bin/env bash
# Builds the window program, velda-recognize, velda-db and the test programs for Windows into
# build-windows/, then packs dist/Velda-windows-x64.zip. The first run builds Qt and
# GoogleTest into the cache (build-deps.sh); later runs reuse them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

"$REPO/scripts/windows/build-deps.sh"

if [[ ! -f $WINDOWS_BUILD/build.ninja ]]; then
  launcher=()
  command -v ccache > /dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  timed windows-configure cmake -S "$REPO" -B "$WINDOWS_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_PREFIX_PATH="$QT_WIN;$GTEST_WIN" \
    -DQT_HOST_PATH="$HOST_QT" -DQT_HOST_PATH_CMAKE_DIR="$HOST_QT_CMAKE" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$WINE_EMULATOR" -DVELDA_BUILD_BENCH=OFF "${launcher[@]}"
fi
# The build runs velda-demo under Wine to draw the demo data.
wine_server_start
trap wine_server_stop EXIT
timed windows-build "${NICE[@]}" cmake --build "$WINDOWS_BUILD" -j "$JOBS"
wine_server_stop
trap - EXIT
timed windows-package "$REPO/scripts/windows/package.sh"
