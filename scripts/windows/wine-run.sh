#!/bin/sh
# Runs a Windows program with Debian's 64-bit Wine in the build's own prefix, quietly and
# without a display. The test build's CMAKE_CROSSCOMPILING_EMULATOR.
: "${VELDA_WINDOWS_CACHE:=$HOME/.cache/velda-windows}"
: "${WINEPREFIX:=$VELDA_WINDOWS_CACHE/wineprefix}"
: "${WINEDEBUG:=-all}"
: "${WINEDLLOVERRIDES:=mscoree,mshtml=}"
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
exec /usr/lib/wine/wine64 "$@"
