#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

build=build/play
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B "$build" -DBUILD_TESTING=OFF -DBRIMBLEWICK_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)" --target brimblewick brimblewick-text
exec "$build/brimblewick"
