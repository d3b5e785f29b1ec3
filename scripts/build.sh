#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info); the program lands in build/bin.
# Without arguments it builds everything (tests and benchmarks too), else the targets named.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for target in "$@"; do
    targets+=(--target "$target")
done
cmake --build build "${targets[@]}"
