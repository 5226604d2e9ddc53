#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DMIVO_BUILD_BENCHMARKS=ON
cmake --build build-bench -j"$(nproc)"
for bench in build-bench/bench/*_bench; do
    "$bench" "$@"
done
