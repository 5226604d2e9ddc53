#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them: the schedule generators (the
# main window's, the planner's and the 合同口径 engine's), reading a bank
# statement and 识别规则 on it, the window's clicks on "试算" and "打印", the
# print job handed to CUPS (through
# a private print server), and the window's cold start against a bare Qt
# window.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DMIVO_BUILD_BENCHMARKS=ON -DMIVO_BUILD_UI=ON
cmake --build build-bench -j"$(nproc)"
bin=build-bench/bench

"$bin/calc_bench" "$@"
"$bin/statement_bench" "$@"

print_dir=$PWD/build-bench/print
trap 'bash tools/print-server.sh stop "$print_dir"' EXIT
bash tools/print-server.sh start "$print_dir" mivo-bench
(
    export QT_QPA_PLATFORM=offscreen:configfile=$PWD/tests/ui/offscreen-desktop.json QT_LOGGING_RULES=default.warning=false CUPS_SERVER=$print_dir/cups.sock \
        CUPS_SERVERROOT=$print_dir/client HOME=$print_dir/home
    unset PRINTER LPDEST
    "$bin/window_bench" -minimumvalue 50
    hyperfine -N --warmup 5 --runs 60 "$bin/start_probe" "$bin/bare_start_probe" \
        "$bin/bare_chinese_start_probe"
)
