#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it.
source "$(dirname "$0")/scripts/command.sh"
cd "$BRIMBLEWICK_ROOT"

build=build/play
ensure_packages "${BUILD_PACKAGES[@]}"
cmake -S . -B "$build" -DBUILD_TESTING=OFF -DBRIMBLEWICK_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)" --target brimblewick brimblewick-text
exec "$build/brimblewick"
