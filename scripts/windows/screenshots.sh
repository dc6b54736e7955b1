#!/usr/bin/env bash
# Starts the packed program, unzipped into a fresh folder, under Wine on a virtual display and
# takes a screenshot of the first start's question and of the demo in each mode:
# dist/screenshots/{first-start,demo,kanri_mode}.png, with the time from the demo's start to
# its window on the screen. Only for looking at the Windows build: Wine finds
# Noto Sans CJK among the host's fonts, where Windows has its own Japanese fonts.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
# --on-display ARGUMENTS: runs on the virtual display: boots Wine, starts the program, waits
# for its window, lets it settle and dumps the screen.
on_display() {
  "$WINE_RUN" cmd /c exit > /dev/null 2>&1 || true
  cd "$DIR"
  local start
  start=$(date +%s%N)
  "$WINE_RUN" VeldaProject1.exe "$@" > /dev/null 2>&1 &
  for _ in $(seq 600); do
    xwininfo -root -tree 2> /dev/null | grep -q "$WAIT_FOR" && break
    sleep 0.1
  done
  local ms=$((($(date +%s%N) - start) / 1000000))
  echo "window shown after $ms ms"
  [[ $FIRST != 1 ]] || printf '%d.%d\n' $((ms / 1000)) $((ms % 1000 / 100)) > "$CACHE/first-start.txt"
  sleep "$SETTLE"
  xwd -root -silent > "$DUMP"
  "$WINESERVER" -k
}
if [[ ${1:-} == --on-display ]]; then
  shift
  on_display "$@"
  exit
fi

zip=$DIST/$PACKAGE.zip
[[ -f $zip ]] || { echo "screenshots.sh: $zip is missing; run 'make windows' first" >&2; exit 1; }
# A prefix of its own: the test prefix forces the offscreen platform.
export WINEPREFIX=$CACHE/wineprefix-display
out=$DIST/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
unzip -q "$zip" -d "$work"
export WINE_RUN WINESERVER CACHE DIR=$work/$PACKAGE SETTLE=${SETTLE:-5}

shoot() {
  local name=$1
  shift
  DUMP=$work/$name.xwd FIRST=$FIRST WAIT_FOR=$WAIT_FOR xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$0" --on-display "$@"
  python3 "$REPO/scripts/windows/xwd-to-png.py" "$work/$name.xwd" "$out/$name.png"
  echo "screenshot: $out/$name.png"
}
# The first start of the unzipped folder asks whether to try the demo (the box bears the
# executable's name); the demo writes nothing beside the program, so every start here is a
# first start. The demo's window title goes on after the program's name.
FIRST=0 WAIT_FOR='"VeldaProject1"' shoot first-start
FIRST=1 WAIT_FOR='"Velda Project1' shoot demo --demo
FIRST=0 WAIT_FOR='"Velda Project1' shoot kanri_mode --demo kanri_mode
