#!/bin/sh
# Runs a program of build-windows/ under Wine (ctest's and the build's emulator): Wine finds
# the cross-built Qt and the compiler's runtime DLLs through WINEPATH, which the packed
# program does not need.
: "${VELDA_WINDOWS_CACHE:=$HOME/.cache/velda-windows}"
WINEPATH=$(printf 'Z:%s;Z:%s;Z:%s' "$VELDA_WINDOWS_CACHE/qt-win/bin" \
  /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib | tr / '\\')
export WINEPATH VELDA_WINDOWS_CACHE
exec "$(dirname "$0")/wine-run.sh" "$@"
