#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it.
set -euo pipefail
source "$(dirname "$0")/scripts/repository.sh"
cd "$BRIMBLEWICK_ROOT"
source scripts/packages.sh

build=build/play
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B "$build" -DBUILD_TESTING=OFF -DBRIMBLEWICK_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)" --target brimblewick brimblewick-text
exec "$build/brimblewick"
