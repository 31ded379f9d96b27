#!/usr/bin/env bash
# Runs a test program on the X display named by DISPLAY, or on a virtual
# display with a window manager started for this run alone.
set -euo pipefail
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi
src=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d /tmp/qpx-display.XXXXXX)
trap '"$src/scripts/virtual-display.sh" stop "$dir"; rm -rf "$dir"' EXIT
display=$("$src/scripts/virtual-display.sh" start "$dir")
export "${display?}"
"$@"
