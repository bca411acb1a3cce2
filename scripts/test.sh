#!/usr/bin/env bash
# Everything CI runs: the Release build and every test; the whole suite once more built with
# clang under AddressSanitizer and UndefinedBehaviorSanitizer, halting on the first report;
# then every fuzz target for FUZZ_SECONDS (30) on its seed corpus, with a fixed seed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
jobs="${JOBS:-$(nproc)}"

bash scripts/build.sh
ctest --test-dir build --output-on-failure -j"$jobs"

install_packages clang libclang-rt-14-dev
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
CC=clang CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DZESTRA_SANITIZE=ON -DZESTRA_BENCH=OFF -DZESTRA_DESKTOP=OFF \
    >/dev/null
cmake --build build-asan -j"$jobs"
ctest --test-dir build-asan --output-on-failure -j"$jobs"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZESTRA_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$jobs"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for target in build-fuzz/fuzz_*; do
    name="${target#build-fuzz/fuzz_}"
    mkdir -p "$work/$name"
    echo "fuzzing $name for ${FUZZ_SECONDS:-30} s"
    # A finding prints the fuzzer's whole report and the input it was found with, for the
    # temporary folder goes with the run.
    if ! (cd "$work" && "$OLDPWD/$target" -dict="$OLDPWD/tests/fuzz/$name.dict" -seed=1 \
        -max_total_time="${FUZZ_SECONDS:-30}" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=0 "$work/$name" "$OLDPWD/tests/fuzz/corpus/$name" >"$work/$name.log" 2>&1); then
        grep -v '^#' "$work/$name.log" | tail -n 80
        for found in "$work"/crash-* "$work"/timeout-* "$work"/oom-* "$work"/leak-*; do
            [ -f "$found" ] && { echo "input ($found), base64:"; base64 -w 0 "$found"; echo; }
        done
        exit 1
    fi
    tail -n 3 "$work/$name.log"
done
