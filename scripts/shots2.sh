#!/usr/bin/env bash
# Renews the pictures of the README (docs/screenshots/) on a virtual display,
# from a fresh demo database: scripts/screenshots.sh
# A screen this build cannot open yet (no factory: it would show the
# "not available" stand-in) is skipped with a note, and its old picture kept.
set -euo pipefail

# One row per picture: file name | screen the hand-off file names | keys pressed
# once it shows (xdotool key names; "espera" waits a second).
shots=(
    "cadastro_bomba|cadastro_bomba|F3 alt+v espera espera End"
    "conferencia_precos|cadastro_bomba|alt+f espera espera"
)

src=$(cd "$(dirname "$0")/.." && pwd)
cd "$src"
scripts/setup.sh
# The program, its admin tool and the simulators; the tests are built by scripts/test.sh.
QPX_TARGETS="qpx_cadastro qpx_admin pump_sim communicator_sim" scripts/build.sh build
out="$src/docs/screenshots"
mkdir -p "$out"

work=$(mktemp -d /tmp/qpx-screenshots.XXXXXX)
trap 'scripts/virtual-display.sh stop "$work/display"; rm -rf "$work"' EXIT
export QPX_ROOT="$work/root"
unset QPX_DRIVE_C WAYLAND_DISPLAY
build/qpx_admin estacao ACCESS >/dev/null
build/qpx_admin criar-banco >/dev/null
build/qpx_admin demo >/dev/null
display=$(scripts/virtual-display.sh start "$work/display")
export "${display?}"

available=$(build/qpx_admin telas | awk -F'\t' '$2 == "sim" { print $1 }')
failed=0
for row in "${shots[@]}"; do
    IFS='|' read -r name screen keys <<<"$row"
    if ! grep -qx "$screen" <<<"$available"; then
        echo "skipped $name: $screen has no factory yet"
        continue
    fi
    # shellcheck disable=SC2086
    if scripts/show-screen.sh "$screen" "$out/$name.png" $keys; then
        echo "saved docs/screenshots/$name.png"
    else
        echo "FAILED $name" >&2
        failed=1
    fi
done
exit "$failed"
