#!/usr/bin/env bash
# The long soak (not part of the test command): 20,000 mixed operations per
# engine from two stations, then every table checked against the model.
#   scripts/soak.sh [build folder]      (default build-ci; QPX_SOAK_OPS to change)
# MariaDB rows need the test server (QPX_TEST_MARIADB_CNF, as for the tests).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-build-ci}
cd "$src"
QPX_TARGETS=tst_soak QPX_BUILD_TYPE=${QPX_BUILD_TYPE:-Debug} scripts/build.sh "$dir" -DQPX_BUILD_TESTS=ON
QPX_SOAK_OPS=${QPX_SOAK_OPS:-20000} QT_QPA_PLATFORM=offscreen "$dir/tests/tst_soak"
