#!/bin/bash
# Builds the fuzz drivers with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each (or those named) for SECONDS
# (default 300), JOBS (default 4) at a time. Corpora grow in
# build-fuzz/corpus/<driver>, findings are written to build-fuzz/findings/.
# Needs Debian's clang (apt-get install clang).
#     bash tests/fuzz/run-fuzzers.sh [SECONDS [DRIVER...]]
set -euo pipefail
seconds=${1:-300}
shift || true
drivers=("$@")
[ ${#drivers[@]} -gt 0 ] ||
    drivers=(StatementTextFuzz StatementBytesFuzz StatementCellsFuzz XlsFuzz XlsExtentFuzz
        ContractSearchFuzz)
jobs=${JOBS:-4}
here=$(cd "$(dirname "$0")/../.." && pwd)
build=$here/build-fuzz
cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMIVO_BUILD_FUZZERS=ON -DMIVO_SANITIZE=ON -DMIVO_BUILD_UI=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j8 >/dev/null

seeds() {
    case $1 in
    StatementTextFuzz) echo "$here/tests/fuzz/seeds/text" ;;
    StatementBytesFuzz) echo "$here/tests/fuzz/seeds/text" ;;
    StatementCellsFuzz) echo "$here/tests/fuzz/seeds/cells" ;;
    ContractSearchFuzz) echo "$here/tests/fuzz/seeds/contract" ;;
    *) echo "$here/tests/calc/data" ;;
    esac
}

# A reading may use 512 MB at most in this process and has 10 s; a search
# over a plan (its bytes are only the plan's choices) runs up to 20 000
# schedules of 999 periods, slow under the sanitizers, which also keep
# what it freed for a while.
limits() {
    case $1 in
    ContractSearchFuzz) echo "-rss_limit_mb=2560 -timeout=60 -max_len=4096" ;;
    *) echo "-rss_limit_mb=1024 -malloc_limit_mb=512 -timeout=10 -max_len=65536" ;;
    esac
}

mkdir -p "$build/findings"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for driver in "${drivers[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 5; done
    mkdir -p "$build/corpus/$driver"
    # shellcheck disable=SC2046 # the limits are words
    "$build/tests/fuzz/$driver" "$build/corpus/$driver" "$(seeds $driver)" \
        -max_total_time="$seconds" $(limits $driver) -artifact_prefix="$build/findings/$driver-" \
        >"$build/findings/$driver.log" 2>&1 &
done
wait
# The workbook reader's child inherits the fuzzer's handlers, so libfreexl
# crashing there on a damaged file leaves an artifact although the reading
# came back with its message: those the driver passes when run again are
# set aside as contained.
mkdir -p "$build/findings/contained"
for unit in "$build"/findings/XlsFuzz-crash-*; do
    [ -e "$unit" ] || continue
    if "$build/tests/fuzz/XlsFuzz" "$unit" >/dev/null 2>&1; then
        mv "$unit" "$build/findings/contained/"
    fi
done
grep -h -E "^(Done|==[0-9]+==ERROR|SUMMARY)" "$build"/findings/*.log || true
echo "contained in the reading child: $(ls "$build/findings/contained" | wc -l)"
ls "$build/findings" | grep -v -E '\.log$|^contained$' || echo "no findings"
