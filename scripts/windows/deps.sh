#!/usr/bin/env bash
# Debian packages of the Windows cross build (compiler, Wine, the icon, the toolkit's Japanese
# texts, packaging, screenshots), and a deb-src entry for the archive the host already uses so
# that `apt-get source` finds qt6-base.
set -euo pipefail
packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools wine64
          qt6-base-dev qt6-base-dev-tools googletest cmake ninja-build dpkg-dev xz-utils patch
          zip unzip xvfb xauth x11-apps x11-utils fonts-noto-cjk librsvg2-bin python3
          qt6-translations-l10n)
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
updated=
update() { [[ -n $updated ]] || "${sudo[@]}" apt-get update -qq; updated=1; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Source packages come from the same archive and suites as the binary ones.
if ! apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then
  echo "Adding deb-src entries for Debian's archive"
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f && $f != */velda-deb-src.sources ]] && grep -q 'debian.org' "$f" || continue
    sed 's/^Types: deb$/Types: deb-src/' "$f"; echo
  done | "${sudo[@]}" tee /etc/apt/sources.list.d/velda-deb-src.sources > /dev/null
  # The one-line format of older installations.
  if grep -qs '^deb http[^ ]*debian.org' /etc/apt/sources.list; then
    grep '^deb http[^ ]*debian.org' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
      | "${sudo[@]}" tee /etc/apt/sources.list.d/velda-deb-src.list > /dev/null
  fi
  updated= && update
fi
