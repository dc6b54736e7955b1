#!/usr/bin/env bash
# Gives a portable folder the demo data on its first start: the character and
# battle databases, chara.csv and the demo screenshots, taken from the folder
# "demo" that the install puts there. A folder that already holds any of the
# program's data files (databases, backups, CSV or settings file, whatever the
# letter case) is in use and gets nothing, and no file is ever overwritten. The
# file ".demo-seeded" marks that the first start has happened; delete it to be
# offered the demo again.
set -euo pipefail
dir="${1:?usage: seed-demo.sh PORTABLE_DIR}"
demo="$dir/demo"
marker="$dir/.demo-seeded"
[ -e "$marker" ] && exit 0
# Without demo data there is nothing to offer yet; a later install may bring it.
[ -f "$demo/Chara.dfm" ] || exit 0

data_files=(chara.dfm party.dfm chara.csv battle.csv veldaproject1.ini
            chara.bak chara.ba1 chara.ba2 party.bak party.ba1 party.ba2 party.ba3)
for name in "${data_files[@]}"; do
  if [ -n "$(find "$dir" -maxdepth 1 -iname "$name" -print -quit)" ]; then
    echo "in use (found $name): demo data not copied" > "$marker"
    exit 0
  fi
done

# Copies through a temporary name so that a stopped copy leaves no half file.
copy_new() {
  local from="$1" to="$2"
  [ -e "$to" ] && return 0
  cp "$from" "$to.seeding"
  mv "$to.seeding" "$to"
}

copy_new "$demo/Chara.dfm" "$dir/Chara.dfm"
copy_new "$demo/Party.dfm" "$dir/Party.dfm"
copy_new "$demo/chara.csv" "$dir/chara.csv"
if [ -d "$demo/screenshots" ]; then
  mkdir -p "$dir/screenshots"
  for shot in "$demo"/screenshots/*; do
    [ -f "$shot" ] && copy_new "$shot" "$dir/screenshots/$(basename "$shot")"
  done
fi
echo "demo data copied" > "$marker"
echo "Demo data copied into $dir: Chara.dfm, Party.dfm, chara.csv and screenshots/"
