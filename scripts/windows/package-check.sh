#!/usr/bin/env bash
# Does with the packed program, unzipped into an empty folder, what a player does first, and
# the same with the Linux build in another empty folder: a start of the demo (--demo, as the
# first start's question offers it), which must leave the folder as it was unpacked; then,
# with the demo's databases put beside the program as a player's own, two starts and closes
# (each close writes the databases and turns the backups), then the recognition of every demo
# screenshot with --json. Every file the programs wrote and every recognition must be byte for
# byte the same on both systems.
# The Windows program runs with its own platform on a virtual display and is closed the way
# Windows closes a window (taskkill sends WM_CLOSE); the Linux one runs offscreen and is
# closed by SIGTERM. Both reach the same close steps.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"

# --windows-cycle FOLDER [ARGUMENTS]: runs on the virtual display, in the prefix that does not
# force the offscreen platform: starts the program, waits for its window (the demo's title
# goes on after the program's name), closes it, waits for the end.
if [[ ${1:-} == --windows-cycle ]]; then
  cd "$2"
  shift 2
  "$WINE_RUN" cmd /c exit > /dev/null 2>&1 || true
  "$WINE_RUN" VeldaProject1.exe "$@" > /dev/null 2>&1 &
  pid=$! shown=
  for _ in $(seq 600); do
    xwininfo -root -tree 2> /dev/null | grep -q '"Velda Project1' && shown=1 && break
    sleep 0.1
  done
  [[ -n $shown ]] || { echo "the Windows program showed no window" >&2; exit 1; }
  sleep 2
  "$WINE_RUN" taskkill /IM VeldaProject1.exe > /dev/null
  wait "$pid"
  "$WINESERVER" -w
  exit
fi

zip=$DIST/$PACKAGE.zip
linux_build=$REPO/${BUILD:-build}
[[ -f $zip ]] || { echo "package-check.sh: $zip is missing; run 'make windows' first" >&2; exit 1; }
[[ -x $linux_build/src/app/VeldaProject1 ]] || {
  echo "package-check.sh: no Linux build in $linux_build (make build first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unzip -q "$zip" -d "$work/windows"
cmake --install "$linux_build" --prefix "$work/linux" > /dev/null
WIN_DIR=$work/windows/$PACKAGE
LINUX_DIR=$work/linux

# linux_cycle [ARGUMENTS]: starts the Linux program offscreen, waits until it holds its folder
# (the program's, or the demo's copy in its temporary folder), lets it settle and ends it.
linux_cycle() {
  mkdir -p "$work/tmp"
  (cd "$LINUX_DIR" && TMPDIR=$work/tmp QT_QPA_PLATFORM=offscreen exec ./VeldaProject1 "$@" > /dev/null 2>&1) &
  local pid=$!
  for _ in $(seq 100); do
    compgen -G "$LINUX_DIR/VeldaProject1.lock" > /dev/null && break
    compgen -G "$work/tmp/VeldaProject1-demo-*/VeldaProject1.lock" > /dev/null && break
    sleep 0.1
  done
  sleep 2
  kill -TERM "$pid"
  wait "$pid"
}
windows_cycle() {
  WINEPREFIX=$CACHE/wineprefix-display xvfb-run -a -s "-screen 0 1280x900x24" \
    "$0" --windows-cycle "$WIN_DIR" "$@"
}
listing() { (cd "$1" && find . -type f | sort); }

rc=0
# The demo writes nothing beside the program.
unpacked_linux=$(listing "$LINUX_DIR") unpacked_windows=$(listing "$WIN_DIR")
linux_cycle --demo || { echo "Linux demo run did not end cleanly"; rc=1; }
windows_cycle --demo || { echo "Windows demo run did not end cleanly"; rc=1; }
[[ $(listing "$LINUX_DIR") == "$unpacked_linux" ]] || { echo "the Linux demo wrote beside the program"; rc=1; }
[[ $(listing "$WIN_DIR") == "$unpacked_windows" ]] || { echo "the Windows demo wrote beside the program"; rc=1; }
! compgen -G "$work/tmp/VeldaProject1-demo-*" > /dev/null || { echo "the Linux demo left its copy"; rc=1; }

# A player's own databases: here the demo's, put beside the program.
for dir in "$LINUX_DIR" "$WIN_DIR"; do
  cp "$dir/demo/Chara.dfm" "$dir/demo/Party.dfm" "$dir/demo/chara.csv" "$dir/"
done
for cycle in 1 2; do
  linux_cycle || { echo "Linux run $cycle did not end cleanly"; rc=1; }
  windows_cycle || { echo "Windows run $cycle did not end cleanly"; rc=1; }
done

# The databases, their backups, the character list and the settings file. (The screenshots
# that the demo brings are drawn by each build and compressed by each build's zlib: the
# recognition below compares what is in them.)
written=(Chara.dfm chara.bak chara.ba1 chara.ba2 Party.dfm Party.bak party.ba1 party.ba2 chara.csv
  VeldaProject1.ini)
# The window's place and size in the settings file follow each system's screen (offscreen
# here, a virtual display there): everything else must match.
comparable() {
  if [[ $1 == *.ini ]]; then grep -v -E '^MainForm_(left|top|Width|Height)=' "$1"; else cat "$1"; fi
}
for name in "${written[@]}"; do
  if cmp -s <(comparable "$LINUX_DIR/$name") <(comparable "$WIN_DIR/$name"); then
    echo "same bytes on both systems: $name"
  else
    echo "DIFFERENT bytes on Linux and Windows: $name" && rc=1
    [[ $name == *.ini ]] && diff <(comparable "$LINUX_DIR/$name") <(comparable "$WIN_DIR/$name")
  fi
done

for shot in "$LINUX_DIR"/demo/screenshots/*.png; do
  name=demo/screenshots/$(basename "$shot")
  (cd "$LINUX_DIR" && ./velda-recognize --json "$name") > "$work/linux.json"
  (cd "$WIN_DIR" && "$WINE_RUN" velda-recognize.exe --json "$name") > "$work/windows.json"
  if cmp -s "$work/linux.json" "$work/windows.json"; then
    echo "same recognition on both systems: $name"
  else
    echo "DIFFERENT recognition on Linux and Windows: $name" && rc=1
  fi
done
exit "$rc"
