#!/usr/bin/env bash
# Runs every test program of build-windows/ under Wine (ctest's cross-compiling emulator) on
# the offscreen platform that the Wine prefix sets, then compares the demo databases that the
# Windows build drew with those of the Linux build, and what the packed program writes and
# recognises with what the Linux build does (package-check.sh): the same bytes.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
[[ -f $WINDOWS_BUILD/CTestTestfile.cmake ]] || { echo "test.sh: run 'make windows' first" >&2; exit 1; }
wine_server_start
trap wine_server_stop EXIT
rc=0
(cd "$WINDOWS_BUILD" && timed windows-ctest ctest --output-on-failure -j "$JOBS" "$@") || rc=$?

linux_demo=$REPO/${BUILD:-build}/src/cli/demo
windows_demo=$WINDOWS_BUILD/src/cli/demo
if [[ -d $linux_demo ]]; then
  for name in Chara.dfm Party.dfm chara.csv; do
    if cmp -s "$linux_demo/$name" "$windows_demo/$name"; then
      echo "same bytes on both systems: demo/$name"
    else
      echo "DIFFERENT bytes on Linux and Windows: demo/$name" && rc=1
    fi
  done
  wine_server_stop
  timed windows-package-check "$REPO/scripts/windows/package-check.sh" || rc=1
else
  echo "no Linux build in $linux_demo: demo databases not compared (make build first)"
fi
exit "$rc"
