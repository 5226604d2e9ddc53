#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once as a
# normal build, whose install rules and Debian package are checked too, and
# once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

jobs=$(nproc)

# House style: every C++ source clang-format clean.
find app bench calc tests ui \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror
# No product file over 500 lines, no function over 60.
python3 tools/check-code-size.py

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DMIVO_BUILD_BENCHMARKS=ON -DMIVO_BUILD_UI=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs"
bash tools/check-install.sh build

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DMIVO_SANITIZE=ON -DMIVO_BUILD_UI=ON
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j"$jobs"
