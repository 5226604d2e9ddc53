#!/usr/bin/env bash
# Builds the benchmarks optimised and runs them: the schedule generators (the
# main window's, the planner's and the 合同口径 engine's, each beside its
# anchor), reading a bank statement (pasted, CSV, .xlsx, PDF) and 识别规则 on
# it, then in a private X server of its own the window's clicks (试算, 打印,
# 方案…, the planner's edits, export), the print job handed to CUPS (through
# a private print server), and the window's cold start against bare Qt
# windows.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DMIVO_BUILD_BENCHMARKS=ON -DMIVO_BUILD_UI=ON
cmake --build build-bench -j"$(nproc)"
bin=build-bench/bench

"$bin/calc_bench" "$@"
"$bin/statement_bench" "$@"
QT_QPA_PLATFORM=offscreen "$bin/statement_documents_bench" "$@"

print_dir=$PWD/build-bench/print
xvfb=
stop() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    bash tools/print-server.sh stop "$print_dir"
}
trap stop EXIT
bash tools/print-server.sh start "$print_dir" mivo-bench

# The display a clerk's clicks go through: a real X server, not Qt's
# offscreen platform, so that painting costs what it costs on screen.
display=:$((600 + RANDOM % 300))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do
    DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
(
    export DISPLAY=$display QT_QPA_PLATFORM=xcb QT_LOGGING_RULES=default.warning=false \
        CUPS_SERVER=$print_dir/cups.sock CUPS_SERVERROOT=$print_dir/client HOME=$print_dir/home \
        XDG_DATA_HOME=$print_dir/data
    unset PRINTER LPDEST
    "$bin/window_bench" -minimumvalue 50
    "$bin/start_bench" 30 "$bin/start_probe" "$bin/bare_chinese_start_probe" "$bin/bare_start_probe"
)
