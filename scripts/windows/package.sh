#!/usr/bin/env bash
# Packs the Windows build as dist/Velda-windows-x64.zip: one folder with the three programs,
# the Qt and compiler runtime DLLs, the Qt plugins they load, Qt's Japanese texts
# (translations\qtbase_ja.qm, installed by the build), the demo data, README.txt and the players'
# guide (guide.md with its screenshots in guide\, from docs/).
# Nothing to install: unzip and start VeldaProject1.exe.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
stage=$DIST/$PACKAGE
zip=$DIST/$PACKAGE.zip
rm -rf "$stage" "$zip"
mkdir -p "$stage"
cmake --install "$WINDOWS_BUILD" --prefix "$stage" > /dev/null
cp "${RUNTIME_DLLS[@]}" "$QT_WIN"/bin/Qt6{Core,Gui,Widgets}.dll "$stage/"
# Qt looks for its plugins in these folders beside the executable.
for plugin in platforms/qwindows.dll imageformats/qjpeg.dll styles/qwindowsvistastyle.dll; do
  mkdir -p "$stage/$(dirname "$plugin")"
  cp "$QT_WIN/plugins/$plugin" "$stage/$plugin"
done
"$TRIPLE-strip" --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll
# The guide as the repository has it: its pictures are taken by `make guide`.
cp "$REPO/docs/guide.md" "$stage/guide.md"
mkdir -p "$stage/guide"
cp "$REPO"/docs/guide/*.png "$stage/guide/"
# README.txt: UTF-8 with a byte-order mark and CR LF, which every Notepad opens correctly. The
# size is the folder's; the start time is the one screenshots.sh measured last, and the line is
# left out when nothing was measured.
size_mb=$(du -sm "$stage" | cut -f1)
size="展開後のフォルダーは約 ${size_mb} MB です（zip はその約半分）。"
start=
if [[ -f $CACHE/first-start.txt ]]; then
  start="デモの起動からウィンドウが出るまで約 $(cat "$CACHE/first-start.txt") 秒でした（Wine 上で測定）。"
fi
{
  printf '\xEF\xBB\xBF'
  sed -e "s|@SIZE@|$size|" -e "/@START@/{s|@START@|$start|;/^$/d}" -e 's/$/\r/' \
    "$REPO/scripts/windows/README.txt"
} > "$stage/README.txt"
(cd "$DIST" && zip -qr9 "$zip" "$PACKAGE")
du -sh "$stage" "$zip"
