# shellcheck shell=bash disable=SC2034
# Shared settings of the Windows cross build; sourced by the other scripts in this folder.
# VELDA_WINDOWS_CACHE holds what takes long to build (Qt, GoogleTest, the Wine prefix) and
# survives `make clean`; delete a step's output there to redo that step.
VELDA_WINDOWS_CACHE=${VELDA_WINDOWS_CACHE:-$HOME/.cache/velda-windows}
CACHE=$VELDA_WINDOWS_CACHE
REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
TRIPLE=x86_64-w64-mingw32
GCC_RUNTIME=/usr/lib/gcc/$TRIPLE/12-posix
RUNTIME_DLLS=("$GCC_RUNTIME/libstdc++-6.dll" "$GCC_RUNTIME/libgcc_s_seh-1.dll" "/usr/$TRIPLE/lib/libwinpthread-1.dll")
HOST_QT=/usr
HOST_QT_CMAKE=/usr/lib/x86_64-linux-gnu/cmake
QT_VERSION=6.4.2
QT_WIN=$CACHE/qt-win
GTEST_WIN=$CACHE/gtest-win
TOOLCHAIN=$REPO/cmake/mingw-w64-x86_64.cmake
WINE_RUN=$REPO/scripts/windows/wine-run.sh
WINE_EMULATOR=$REPO/scripts/windows/wine-emulator.sh
WINDOWS_BUILD=${WINDOWS_BUILD:-$REPO/build-windows}
DIST=$REPO/dist
PACKAGE=Velda-windows-x64
WINESERVER=/usr/lib/wine/wineserver64
JOBS=${JOBS:-2}
NICE=(nice -n 19)
export WINEPREFIX=${WINEPREFIX:-$CACHE/wineprefix} WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# step NAME OUTPUT FUNCTION: runs FUNCTION unless OUTPUT exists, and appends its wall time to
# $CACHE/timings.txt.
step() {
  local name=$1 output=$2 fn=$3
  if [[ -e $output ]]; then echo "== $name: cached ($output)"; return 0; fi
  echo "== $name ($(date +%T))"
  mkdir -p "$CACHE"
  local start load_before ms
  start=$(now_ms) load_before=$(cut -d' ' -f1 /proc/loadavg)
  "$fn"
  ms=$(($(now_ms) - start))
  printf '%s\t%d.%d s\tload %s -> %s\t%s\n' "$name" $((ms / 1000)) $((ms % 1000 / 100)) \
    "$load_before" "$(cut -d' ' -f1 /proc/loadavg)" "$(date -Is)" | tee -a "$CACHE/timings.txt"
}

# timed NAME COMMAND...: runs COMMAND always and appends its wall time to timings.txt.
timed() {
  local name=$1 start rc=0
  shift
  start=$(now_ms)
  "$@" || rc=$?
  local ms=$(($(now_ms) - start))
  printf '%s\t%d.%d s\trc %d\tload %s\t%s\n' "$name" $((ms / 1000)) $((ms % 1000 / 100)) "$rc" \
    "$(cut -d' ' -f1 /proc/loadavg)" "$(date -Is)" | tee -a "$CACHE/timings.txt"
  return "$rc"
}

# Starts a wineserver that stays (-p) and boots Wine's services once: otherwise every test's
# first process boots them with ctest's output pipe held open, some seconds a test.
wine_server_start() {
  "$WINESERVER" -k 2> /dev/null || true
  "$WINESERVER" -p < /dev/null > /dev/null 2>&1
  "$WINE_RUN" cmd /c exit < /dev/null > /dev/null 2>&1 || true
}
wine_server_stop() { "$WINESERVER" -k 2> /dev/null || true; }
