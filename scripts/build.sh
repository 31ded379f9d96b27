#!/usr/bin/env bash
# Configures and builds into a folder: scripts/build.sh DIR [cmake options...]
# QPX_TARGETS="a b" builds only those targets (default: everything).
set -euo pipefail
dir=${1:?build folder}
shift
src=$(cd "$(dirname "$0")/.." && pwd)
# The compiler cache ignores where the tree is, so clones and worktrees share it.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$src")}
export CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
cmake -S "$src" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=${QPX_BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
# shellcheck disable=SC2086
cmake --build "$dir" -j"$(nproc)" ${QPX_TARGETS:+--target $QPX_TARGETS}
