#!/usr/bin/env bash
# Builds the database reader's libFuzzer target with clang (ASan + UBSan) in
# build-fuzz and runs it for N inputs; N=0 runs until stopped. Any crash,
# sanitizer report or leak fails the script. Without clang++ it does nothing.
set -euo pipefail

runs="${1:-20000}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"

if ! command -v clang++ > /dev/null 2>&1; then
  echo "fuzz-smoke: clang++ not found, reader fuzzing skipped"
  exit 0
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELDA_FUZZ=ON -DVELDA_BUILD_APP=OFF -DVELDA_BUILD_TESTS=OFF -DVELDA_BUILD_BENCH=OFF \
    -DCMAKE_CXX_COMPILER=clang++ > /dev/null
fi
cmake --build "$build" --target reader_fuzz make_fuzz_seeds

seeds="$build/fuzz-seeds"
corpus="$build/fuzz-corpus"
mkdir -p "$seeds" "$corpus"
"$build/fuzz/make_fuzz_seeds" "$seeds"

args=(-dict="$root/fuzz/reader.dict" -max_len=4096 -timeout=10 -rss_limit_mb=2048
      -print_final_stats=1)
if [ "$runs" != 0 ]; then
  args+=(-runs="$runs")
fi
echo "fuzz-smoke: reader_fuzz ${args[*]}"
cd "$build"
"$build/fuzz/reader_fuzz" "${args[@]}" "$corpus" "$seeds"
