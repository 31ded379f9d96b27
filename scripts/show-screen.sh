#!/usr/bin/env bash
# Opens one screen of the program as the suite's menu starts it, on a machine
# root that already holds qpx.ini and its database (scripts/demo.sh makes one):
#   scripts/show-screen.sh SCREEN
#       until the user closes it;
#   scripts/show-screen.sh SCREEN FILE.png [KEY...]
#       on an X display with a window manager: waits for the screen's window,
#       presses the keys (xdotool key names, "espera" waits a second), saves a
#       picture of the window in FILE.png and closes the program.
# The pump-nozzle register gets a simulated pump controller and automation
# communicator. Uses the binaries in $QPX_BUILD (default build/) and the root
# in $QPX_ROOT (default ~/.qpx-demo).
set -euo pipefail
screen=${1:?screen name, e.g. cadastro_banco}
picture=${2:-}
shift $(($# < 2 ? $# : 2))
src=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${QPX_BUILD:-$src/build}" && pwd)
export QPX_ROOT=${QPX_ROOT:-$HOME/.qpx-demo}
drive_c=${QPX_DRIVE_C:-$QPX_ROOT/c}

work=$(mktemp -d /tmp/qpx-screen.XXXXXX)
cleanup() {
    local pids
    pids=$(jobs -p)
    # shellcheck disable=SC2086
    [ -n "$pids" ] && kill $pids 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

extra=()
[ "$screen" = cadastro_bomba ] && extra=(--automacao)
"$bin/qpx_admin" chamar "$screen" --empresa 1 --usuario 1 "${extra[@]}" >/dev/null

if [ "$screen" = cadastro_bomba ]; then
    # No forecourt here: a simulated pump controller on a pseudo-terminal and a
    # simulated automation communicator answer the register.
    "$bin/pump_sim" --preco 01=5,899 --preco 02=5,999 --padrao 6,190 >"$work/pump.log" 2>&1 &
    for _ in $(seq 1 50); do [ -s "$work/pump.log" ] && break; sleep 0.1; done
    port=$(head -1 "$work/pump.log")
    echo "Pump controller simulated on $port"
    export QPX_COM2="$port"
    # The register starts the communicator again when it closes; here that is a
    # stand-in that only notes it was started.
    mkdir -p "$drive_c/Tolvera/AutoTolvera"
    # shellcheck disable=SC2016
    printf '#!/bin/sh\necho "$(date +%%T) AutoTolvera iniciado" >>"%s/autotolvera.log"\n' "$work" \
        >"$drive_c/Tolvera/AutoTolvera/AutoTolvera.exe"
    chmod +x "$drive_c/Tolvera/AutoTolvera/AutoTolvera.exe"
    "$bin/communicator_sim" >"$work/communicator.log" 2>&1 &
fi

if [ -z "$picture" ]; then
    status=0
    "$bin/qpx_cadastro" || status=$?
    if [ "$screen" = cadastro_bomba ]; then
        echo "Frames the pump controller saw:"
        tail -n +2 "$work/pump.log"
    fi
    exit "$status"
fi

QT_QPA_PLATFORM=xcb "$bin/qpx_cadastro" >"$work/program.log" 2>&1 &
program=$!
# The register's window by its title; if it does not come (a message box
# stopped the start-up), whatever window the program shows instead.
title=$("$bin/qpx_admin" telas | awk -F'\t' -v s="$screen" '$1 == s { print $3 }')
window=
for _ in $(seq 1 600); do
    window=$(xdotool search --all --onlyvisible --pid "$program" --name "^$title\$" 2>/dev/null |
        tail -1) || true
    [ -n "$window" ] && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$window" ]; then
    window=$(xdotool search --onlyvisible --pid "$program" 2>/dev/null | tail -1) || true
fi
if [ -z "$window" ]; then
    echo "The screen $screen did not open:" >&2
    cat "$work/program.log" >&2
    exit 1
fi
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || true
for key in "$@"; do
    if [ "$key" = espera ]; then sleep 1; else xdotool key --clearmodifiers "$key"; fi
    sleep 0.3
done
sleep 1
mkdir -p "$(dirname "$picture")"
# The window that has the focus: the register, or the lookup it opened.
scrot --focused --border --overwrite "$picture"
# A session ending closes the screen as its close box would.
kill -TERM "$program" 2>/dev/null || true
for _ in $(seq 1 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
kill -KILL "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
