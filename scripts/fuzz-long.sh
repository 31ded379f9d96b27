#!/usr/bin/env bash
# Long fuzzing runs, outside the test command (which keeps its short runs):
#   scripts/fuzz-long.sh [TARGET...]
# Each target (default: every tests/fuzz/fuzz_*.cpp) runs for QPX_FUZZ_SECONDS
# (default 600) from the corpus kept in tests/fuzz/corpus/<target>. Inputs that
# reach new code are merged back into that corpus (minimised, so it grows only
# by what adds coverage); a crash leaves its input in build-fuzz/findings/ and
# makes the script fail. One line of figures per target at the end.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
cd "$src"
seconds=${QPX_FUZZ_SECONDS:-600}
if [ $# -gt 0 ]; then
    targets=("$@")
else
    mapfile -t targets < <(for f in tests/fuzz/fuzz_*.cpp; do basename "$f" .cpp; done)
fi

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DQPX_FUZZ=ON -DQPX_BUILD_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"

work=$(mktemp -d /tmp/qpx-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
findings="$src/build-fuzz/findings"
mkdir -p "$findings"
failed=0
summary=()
for t in "${targets[@]}"; do
    seeds="tests/fuzz/corpus/$t"
    mkdir -p "$seeds" "$work/$t"
    echo "-- $t: ${seconds} s"
    status=0
    build-fuzz/tests/fuzz/"$t" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$findings/$t-" "$work/$t" "$seeds" \
        >"$work/$t.log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log" | tail -1)
    cover=$(grep -o 'cov: [0-9]*' "$work/$t.log" | tail -1 | cut -d' ' -f2)
    before=$(find "$seeds" -type f | wc -l)
    # Only what adds coverage joins the kept corpus.
    build-fuzz/tests/fuzz/"$t" -merge=1 "$seeds" "$work/$t" >"$work/$t.merge.log" 2>&1 || true
    after=$(find "$seeds" -type f | wc -l)
    if [ "$status" -ne 0 ]; then
        failed=1
        tail -40 "$work/$t.log"
        summary+=("$t: FAILED after ${runs:-?} executions, input in $findings")
    else
        summary+=("$t: ${runs:-?} executions, coverage ${cover:-?}, corpus $before -> $after, no finding")
    fi
done
echo "== fuzzing, ${seconds} s per target"
printf '%s\n' "${summary[@]}"
exit "$failed"
