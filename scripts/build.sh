#!/usr/bin/env bash
# Configures and builds into build/ (Release with debug info); the program lands in build/bin.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# test discovery starts the test programs during the build: no display needed
QT_QPA_PLATFORM=offscreen cmake --build build
