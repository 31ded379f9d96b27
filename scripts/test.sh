#!/usr/bin/env bash
# Sets up and runs every test: the normal build of the programs, tools and
# benchmarks, and the Debian package made from it; then the tests, built with
# AddressSanitizer and UBSan, on SQLite and on a throw-away MariaDB server;
# then a short run of each fuzz target. Any failure fails the run.
# Each test runs once, in the sanitizer build: building and running them a
# second time without the sanitizers took a third of the whole run.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
cd "$src"
scripts/setup.sh

work=$(mktemp -d /tmp/qpx-test.XXXXXX)
mariadb_dir="$work/mariadb"
display_dir="$work/display"
cleanup() {
    "$src/scripts/virtual-display.sh" stop "$display_dir" || true
    "$src/scripts/mariadb-server.sh" stop "$mariadb_dir" || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

# A free port of a small range: another server on the machine (a developer's)
# may hold one of them.
if [ -z "${QPX_TEST_MARIADB_PORT:-}" ]; then
    for _ in $(seq 1 50); do
        QPX_TEST_MARIADB_PORT=$((33100 + RANDOM % 800))
        (exec 3<>"/dev/tcp/127.0.0.1/$QPX_TEST_MARIADB_PORT") 2>/dev/null || break
    done
fi
export QPX_TEST_MARIADB_PORT
QPX_TEST_MARIADB_CNF=$("$src/scripts/mariadb-server.sh" start "$mariadb_dir")
export QPX_TEST_MARIADB_CNF QPX_REQUIRE_MARIADB=1
export QT_QPA_PLATFORM=offscreen
# The display tests need real windows and a window manager: a virtual display
# (Xvfb + openbox) for the whole run; every other test stays offscreen.
display=$("$src/scripts/virtual-display.sh" start "$display_dir")
export "${display?}"

# Each step's start, in seconds from the beginning: the run must stay within
# CI's time.
step() { echo "== $* (at ${SECONDS} s)"; }

step "formatting"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

step "build of the programs, tools and benchmarks"
QPX_BUILD_TYPE=${QPX_BUILD_TYPE:-Debug} scripts/build.sh build-ci -DQPX_BUILD_TESTS=OFF

step "Debian package (from that build, unpacked and run)"
scripts/test-package.sh build-ci

step "tests under AddressSanitizer and UBSan (SQLite and MariaDB)"
QPX_BUILD_TYPE=Debug scripts/build.sh build-asan -DQPX_SANITIZE=ON -DQPX_BUILD_BENCH=OFF
# Leaks are errors too; tests/lsan.supp names what the libraries below us
# keep on purpose, each with its reason.
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 \
    LSAN_OPTIONS="suppressions=$src/tests/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j2 --timeout 900)

step "fuzz targets (short runs)"
targets=$(for f in tests/fuzz/fuzz_*.cpp; do basename "$f" .cpp; done)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DQPX_FUZZ=ON -DQPX_BUILD_TESTS=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build build-fuzz -j"$(nproc)" --target $targets
for t in $targets; do
    echo "-- $t"
    mkdir -p "$work/corpus/$t"
    build-fuzz/tests/fuzz/$t -runs="${QPX_FUZZ_RUNS:-20000}" -seed=1 -max_len=4096 \
        "$work/corpus/$t" "tests/fuzz/corpus/$t" >"$work/$t.log" 2>&1 || {
        tail -40 "$work/$t.log"; exit 1; }
done
step "all tests passed"
