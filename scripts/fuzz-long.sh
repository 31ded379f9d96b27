#!/usr/bin/env bash
# Runs the fuzz targets for a long time each (not part of the test command):
#   scripts/fuzz-long.sh [target ...]     (default: every tests/fuzz/fuzz_*.cpp)
# QPX_FUZZ_SECONDS sets the time per target (default 600). New inputs that
# reach new code are merged into tests/fuzz/corpus/<target>, so the corpus in
# the repository grows with each run (commit it); a crash leaves its input in
# build-fuzz/findings/<target>/ and fails the script. Prints the executions
# and findings of each target.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
cd "$src"
seconds=${QPX_FUZZ_SECONDS:-600}
if [ $# -gt 0 ]; then
    targets="$*"
else
    targets=$(for f in tests/fuzz/fuzz_*.cpp; do basename "$f" .cpp; done)
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DQPX_FUZZ=ON -DQPX_BUILD_TESTS=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build build-fuzz -j"$(nproc)" --target $targets

failed=0
for t in $targets; do
    work=$(mktemp -d /tmp/qpx-fuzz.XXXXXX)
    findings="$src/build-fuzz/findings/$t"
    mkdir -p "$work/new" "$findings" "tests/fuzz/corpus/$t"
    echo "-- $t: $seconds s"
    set +e
    "build-fuzz/tests/fuzz/$t" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$findings/" \
        "$work/new" "tests/fuzz/corpus/$t" >"$work/log" 2>&1
    rc=$?
    set -e
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
    crashes=$(find "$findings" -type f | wc -l)
    echo "   executions: ${runs:-?}, exit $rc, inputs in findings: $crashes"
    if [ "$rc" -ne 0 ]; then
        tail -40 "$work/log"
        failed=1
    fi
    # Keep only the inputs that add coverage to the stored corpus.
    before=$(find "tests/fuzz/corpus/$t" -type f | wc -l)
    "build-fuzz/tests/fuzz/$t" -merge=1 -max_len=4096 "tests/fuzz/corpus/$t" "$work/new" \
        >"$work/merge.log" 2>&1 || tail -20 "$work/merge.log"
    after=$(find "tests/fuzz/corpus/$t" -type f | wc -l)
    echo "   corpus: $before -> $after inputs"
    rm -rf "$work"
done
exit "$failed"
