#!/usr/bin/env bash
# Builds the Debian packages from a finished build folder and checks them as a
# station would meet them, without a container: the package is unpacked into a
# temporary root (dpkg -x), a station is set up with its qpx_admin on the demo
# database, and its qpx_cadastro opens the bank register on the offscreen
# platform (and, when an X display answers, on that display, where its window
# is looked up by title). Nothing is installed on this machine.
#   scripts/test-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
work=$(mktemp -d /tmp/qpx-package.XXXXXX)
program=
cleanup() {
    [ -n "$program" ] && kill -KILL "$program" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "package test FAILED: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log" >&2
    fail "cpack"
}
main=$(ls "$work"/pkg/qpx-cadastro_*.deb)
sims=$(ls "$work"/pkg/qpx-cadastro-simuladores_*.deb)
echo "packages: $(basename "$main") $(basename "$sims")"

# What the package holds, and what it asks apt to install with it.
contents=$(dpkg-deb -c "$main" | awk '{ print $6 }')
for f in ./usr/bin/qpx_cadastro ./usr/bin/qpx_admin \
    ./usr/share/icons/hicolor/scalable/apps/qpx_cadastro.svg \
    ./usr/share/doc/qpx-cadastro/copyright; do
    grep -qx "$f" <<<"$contents" || fail "$f missing from $(basename "$main")"
done
grep -q 'pump_sim\|communicator_sim' <<<"$contents" && fail "simulators in the main package"
dpkg-deb -c "$sims" | grep -q './usr/bin/pump_sim$' || fail "pump_sim missing"
depends=$(dpkg-deb -f "$main" Depends)
for d in libqt6sql6-sqlite libqt6sql6-mysql libqt6widgets6; do
    grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done
grep -q libqt6svg <<<"$depends" && fail "Depends names SVG support the program no longer uses: $depends"
# Every package it depends on is one apt knows (here: installed).
for d in $(tr ',|' '\n' <<<"$depends" | awk '{ print $1 }' | sort -u); do
    dpkg-query -W -f='${Status}' "$d" 2>/dev/null | grep -q 'install ok installed' ||
        fail "dependency $d is not installed here"
done

inst="$work/inst"
dpkg -x "$main" "$inst"
bin="$inst/usr/bin"
if ldd "$bin/qpx_cadastro" "$bin/qpx_admin" | grep -q 'not found'; then
    fail "libraries not found: $(ldd "$bin/qpx_cadastro" | grep 'not found')"
fi

# A station on the demo database, set up with the packaged qpx_admin.
export QPX_ROOT="$work/root"
unset QPX_DRIVE_C
"$bin/qpx_admin" estacao ACCESS >/dev/null
"$bin/qpx_admin" criar-banco >/dev/null
"$bin/qpx_admin" demo >/dev/null
handoff="$QPX_ROOT/c/PRJ5/QPX/qpx_cadastro.ini"

# Starts the packaged program on the bank register; $program is its pid.
start() {
    "$bin/qpx_admin" chamar cadastro_banco >/dev/null
    QT_QPA_PLATFORM=$1 QT_LOGGING_RULES="qt.accessibility.cache.debug=true" \
        XDG_RUNTIME_DIR="$work" "$bin/qpx_cadastro" >"$work/$1.log" 2>&1 &
    program=$!
}
# A session ending closes the screen as its close box would: exit code 0.
stop() {
    kill -TERM "$program"
    local status=0
    wait "$program" || status=$?
    program=
    [ "$status" -eq 0 ] || fail "exit code $status on $1: $(cat "$work/$1.log")"
}

start offscreen
# The launcher reads the hand-off file once connected; the register is shown
# (its window is made accessible as it appears, with its title).
shown='name="Cadastro de Bancos" role=Client.*name = "cadastro_banco"'
for _ in $(seq 1 300); do
    grep -q "$shown" "$work/offscreen.log" && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
grep -q "$shown" "$work/offscreen.log" || fail "the bank register did not show: $(cat "$work/offscreen.log")"
[ -f "$handoff" ] && fail "the hand-off file was not read"
stop offscreen
echo "offscreen: the packaged program shows the bank register"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    start xcb
    window=$(timeout 30 xdotool search --sync --all --onlyvisible --pid "$program" --name '^Cadastro de Bancos$') ||
        fail "no window \"Cadastro de Bancos\" on $DISPLAY: $(cat "$work/xcb.log")"
    stop xcb
    echo "display $DISPLAY: window $window \"Cadastro de Bancos\""
fi
echo "package test passed"
