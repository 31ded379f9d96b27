#!/usr/bin/env bash
# Sets up and runs the program on the embedded demo database, as the suite's
# menu would start it: scripts/demo.sh [SCREEN]   (default cadastro_banco)
# The demo lives in its own root (QPX_ROOT, default ~/.qpx-demo): its C: drive
# holds Tolvera.Net/qpx.ini and the SQLite database PRJ5/QPX/DATA/qpx_data.mdb.
# With a display the screen stays open until the user closes it. Without one
# (no DISPLAY, or one that does not answer) the screen opens on a virtual
# display, a picture of it is saved and its place printed, and the demo ends.
set -euo pipefail
screen=${1:-cadastro_banco}
src=$(cd "$(dirname "$0")/.." && pwd)
cd "$src"
scripts/setup.sh
# The program, its admin tool and the simulators; the tests are built by scripts/test.sh.
QPX_TARGETS="qpx_cadastro qpx_admin pump_sim communicator_sim" scripts/build.sh build

export QPX_ROOT=${QPX_ROOT:-$HOME/.qpx-demo}
drive_c=${QPX_DRIVE_C:-$QPX_ROOT/c}
if [ ! -f "$drive_c/Tolvera.Net/qpx.ini" ]; then
    build/qpx_admin estacao ACCESS
fi
build/qpx_admin criar-banco
build/qpx_admin demo

display_reachable() {
    [ -n "${WAYLAND_DISPLAY:-}" ] && return 0
    [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1
}

if display_reachable; then
    exec scripts/show-screen.sh "$screen"
fi

echo "No display found: opening $screen on a virtual display to take a picture of it."
vd=$(mktemp -d /tmp/qpx-demo-display.XXXXXX)
trap 'scripts/virtual-display.sh stop "$vd"; rm -rf "$vd"' EXIT
display=$(scripts/virtual-display.sh start "$vd")
export "${display?}"
unset WAYLAND_DISPLAY
picture="$QPX_ROOT/$screen.png"
scripts/show-screen.sh "$screen" "$picture"
echo "Picture of the screen $screen: $picture"
echo "(set DISPLAY to a running X display to use the program interactively)"
