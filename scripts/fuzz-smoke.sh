#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in build-fuzz and runs
# each of them: with N > 0 for N inputs (at most SMOKE_SECONDS seconds each, 15 by
# default), with N = 0 round robin until stopped, SLICE_SECONDS (600) per turn.
# Any crash, sanitizer report, leak, timeout or huge allocation fails the script.
# Without clang++ it does nothing.
set -euo pipefail

runs="${1:-20000}"
smoke_seconds="${SMOKE_SECONDS:-15}"
slice_seconds="${SLICE_SECONDS:-600}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
targets=(reader_fuzz csv_fuzz settings_fuzz gazoupara_fuzz picture_fuzz)

if ! command -v clang++ > /dev/null 2>&1; then
  echo "fuzz-smoke: clang++ not found, fuzzing skipped"
  exit 0
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELDA_FUZZ=ON -DVELDA_BUILD_APP=OFF -DVELDA_BUILD_TESTS=OFF -DVELDA_BUILD_BENCH=OFF \
    -DCMAKE_CXX_COMPILER=clang++ > /dev/null
fi
cmake --build "$build" --target "${targets[@]}" make_fuzz_seeds

seeds="$build/fuzz-seeds"
mkdir -p "$seeds"
"$build/fuzz/make_fuzz_seeds" "$seeds"

# Options of one target: the reader has a dictionary and bigger inputs.
options() {
  local args=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=1)
  case "$1" in
    reader_fuzz) args+=(-dict="$root/fuzz/reader.dict" -max_len=4096) ;;
    picture_fuzz) args+=(-max_len=8192) ;;
    *) args+=(-max_len=2048) ;;
  esac
  echo "${args[@]}"
}

run() {
  local target="$1"
  shift
  local corpus="$build/fuzz-corpus/${target%_fuzz}"
  mkdir -p "$corpus"
  # shellcheck disable=SC2046
  local args=($(options "$target") "$@")
  echo "fuzz-smoke: $target ${args[*]}"
  (cd "$build" && "$build/fuzz/$target" "${args[@]}" "$corpus" "$seeds/${target%_fuzz}")
}

if [ "$runs" != 0 ]; then
  for target in "${targets[@]}"; do
    run "$target" -runs="$runs" -max_total_time="$smoke_seconds"
  done
  exit 0
fi

while true; do
  for target in "${targets[@]}"; do
    run "$target" -max_total_time="$slice_seconds"
  done
done
