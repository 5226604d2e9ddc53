#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh
cmake -S . -B build-run -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DMIVO_BUILD_UI=ON
cmake --build build-run -j"$(nproc)"
if [ -x build-run/app/mivo ]; then
    exec build-run/app/mivo
fi
