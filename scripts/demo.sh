#!/usr/bin/env bash
# Sets up and runs the program on the embedded demo database, as the suite's
# menu would start it: scripts/demo.sh [SCREEN]   (default cadastro_banco)
# The demo lives in its own root (QPX_ROOT, default ~/.qpx-demo): its C: drive
# holds Tolvera.Net/qpx.ini and the SQLite database PRJ5/QPX/DATA/qpx_data.mdb.
set -euo pipefail
screen=${1:-cadastro_banco}
src=$(cd "$(dirname "$0")/.." && pwd)
cd "$src"
scripts/setup.sh
scripts/build.sh build

export QPX_ROOT=${QPX_ROOT:-$HOME/.qpx-demo}
drive_c=${QPX_DRIVE_C:-$QPX_ROOT/c}
mkdir -p "$drive_c/Tolvera.Net" "$drive_c/PRJ5/QPX/DATA"
if [ ! -f "$drive_c/Tolvera.Net/qpx.ini" ]; then
    printf '%s\r\n' '[LOCAL]' 'Drive=C:' 'Diretorio BD=\PRJ5\QPX\DATA\' \
        'Nome do Banco de Dados=qpx_data.mdb' '' '[SGBD]' \
        'Gerenciador de Banco de Dados=ACCESS' '' '[CUPOM FISCAL]' 'Porta da Automacao=2' \
        >"$drive_c/Tolvera.Net/qpx.ini"
fi
build/qpx_admin criar-banco
build/qpx_admin demo
extra=()
[ "$screen" = cadastro_bomba ] && extra=(--automacao)
build/qpx_admin chamar "$screen" --empresa 1 --usuario 1 "${extra[@]}"

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found: running on Qt's offscreen platform (set DISPLAY to see the window)."
    export QT_QPA_PLATFORM=offscreen
fi

if [ "$screen" = cadastro_bomba ]; then
    # No forecourt here: a simulated pump controller on a pseudo-terminal and a
    # simulated automation communicator answer the register.
    sims=$(mktemp -d /tmp/qpx-demo-sims.XXXXXX)
    trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$sims"' EXIT
    build/pump_sim --preco 01=5,899 --preco 02=5,999 --padrao 6,190 >"$sims/pump.log" 2>&1 &
    for _ in $(seq 1 50); do [ -s "$sims/pump.log" ] && break; sleep 0.1; done
    port=$(head -1 "$sims/pump.log")
    echo "Pump controller simulated on $port (frames in $sims/pump.log)"
    export QPX_COM2="$port"
    # The register starts the communicator again when it closes; here that is a
    # stand-in that only notes it was started.
    mkdir -p "$drive_c/Tolvera/AutoTolvera"
    printf '#!/bin/sh\necho "$(date +%%T) AutoTolvera iniciado" >>"%s/autotolvera.log"\n' "$sims" \
        >"$drive_c/Tolvera/AutoTolvera/AutoTolvera.exe"
    chmod +x "$drive_c/Tolvera/AutoTolvera/AutoTolvera.exe"
    build/communicator_sim >"$sims/communicator.log" 2>&1 &
    echo "Automation communicator simulated (requests in $sims/communicator.log)"
    build/qpx_cadastro
    echo "Frames the pump controller saw:"; tail -n +2 "$sims/pump.log"
    exit 0
fi
exec build/qpx_cadastro
