#!/usr/bin/env bash
# Builds, once, what the Windows build links against: Qt 6.4.2 qtbase (Core, Gui, Widgets, Test;
# the windows and offscreen platforms; PNG, BMP, JPEG) from Debian's own source package, and
# GoogleTest from /usr/src/googletest, both for x86_64-w64-mingw32, into $VELDA_WINDOWS_CACHE.
# Each step is skipped when its output exists; times go to $VELDA_WINDOWS_CACHE/timings.txt.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
QT_SRC=$CACHE/src/qtbase-everywhere-src-$QT_VERSION
mkdir -p "$CACHE/src"

"$REPO/scripts/windows/deps.sh"

qt_source() {
  local dir=$CACHE/src/debian-qt6-base
  mkdir -p "$dir"
  (cd "$dir" && ls qt6-base_$QT_VERSION+dfsg.orig.tar.xz > /dev/null 2>&1 \
    || apt-get source --download-only "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev)")
  rm -rf "$QT_SRC"
  tar -C "$CACHE/src" -xf "$dir"/qt6-base_$QT_VERSION+dfsg.orig.tar.xz
  tar -C "$QT_SRC" -xf "$dir"/qt6-base_$QT_VERSION+dfsg-*.debian.tar.xz
  # Debian's security fixes; its other patches are about Debian's own packaging.
  local p
  for p in cve-2023-32762.diff cve-2023-32763.diff cve-2023-33285.diff cve-2023-24607.patch; do
    [[ -f $QT_SRC/debian/patches/$p ]] && patch -d "$QT_SRC" -p1 --forward -s < "$QT_SRC/debian/patches/$p"
  done
  touch "$QT_SRC/.patched"
}
step qt-source "$QT_SRC/.patched" qt_source

# Shared release build. Without ICU: the Shift_JIS text goes through the system's own code page
# 932 converter on Windows. Keep direct2d on: in 6.4.2 the windows plugin needs the DirectWrite
# font engine, which Gui compiles only with direct2d. The +dfsg source lacks wintab, hence no
# tablet events.
QT_BUILD=$CACHE/build-qt
qt_configure() {
  rm -rf "$QT_BUILD" && mkdir -p "$QT_BUILD" && cd "$QT_BUILD"
  "${NICE[@]}" "$QT_SRC/configure" -prefix "$QT_WIN" -release -shared \
    -qt-host-path "$HOST_QT" -xplatform win32-g++ -nomake examples -nomake tests \
    -no-opengl -no-dbus -no-icu -no-feature-vulkan \
    -no-feature-network -no-feature-sql -no-feature-printsupport -no-feature-concurrent \
    -no-feature-xml -no-feature-gif -no-feature-tabletevent \
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype -qt-doubleconversion \
    -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DQT_HOST_PATH_CMAKE_DIR="$HOST_QT_CMAKE" \
    > configure.log 2>&1 || { mv build.ninja build.ninja.failed 2> /dev/null; return 1; }
}
step qt-configure "$QT_BUILD/build.ninja" qt_configure

# An interrupted build goes on where it stopped.
qt_build() {
  "${NICE[@]}" ninja -C "$QT_BUILD" -j"$JOBS" >> "$QT_BUILD/build.log" 2>&1
  ninja -C "$QT_BUILD" install > "$QT_BUILD/install.log" 2>&1
}
step qt-build "$QT_WIN/bin/Qt6Core.dll" qt_build

gtest_build() {
  local build=$CACHE/build-gtest
  "${NICE[@]}" cmake -S /usr/src/googletest -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$GTEST_WIN" -DBUILD_GMOCK=ON -DBUILD_SHARED_LIBS=OFF > "$CACHE/gtest.log" 2>&1
  "${NICE[@]}" ninja -C "$build" -j"$JOBS" install >> "$CACHE/gtest.log" 2>&1
}
step gtest-build "$GTEST_WIN/lib/libgtest.a" gtest_build

# Wine's first start creates the prefix. Wine drops the QT_* variables of the Unix environment,
# so the test programs get theirs from the prefix's registry: the offscreen platform, and its
# fonts (FreeType) from QT_QPA_FONTDIR.
wine_prefix() {
  local key='HKCU\Environment'
  "$WINE_RUN" reg add "$key" /v QT_QPA_PLATFORM /t REG_SZ /d offscreen /f > /dev/null
  "$WINE_RUN" reg add "$key" /v QT_QPA_FONTDIR /t REG_SZ /d 'Z:\usr\share\fonts\opentype\noto' /f > /dev/null
  "$WINESERVER" -w
  touch "$WINEPREFIX/.velda-offscreen"
}
step wine-prefix "$WINEPREFIX/.velda-offscreen" wine_prefix

echo "== Windows dependencies ready in $CACHE"
