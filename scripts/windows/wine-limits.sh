#!/usr/bin/env bash
# Builds and runs, under Wine, the minimal programs of wine-limits/: each shows a difference
# between Wine and Windows that a test has to work around, and exits 1 while Wine has it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/env.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for source in "$REPO"/scripts/windows/wine-limits/*.cpp; do
  name=$(basename "$source" .cpp)
  "$TRIPLE-g++-posix" -std=c++20 -O1 -static "$source" -o "$out/$name.exe"
  printf '%s: ' "$name"
  (cd "$out" && "$WINE_RUN" "$name.exe") || echo "  -> differs from Windows under this Wine"
done
