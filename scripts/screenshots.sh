#!/usr/bin/env bash
# Renews the pictures of the README (docs/screenshots/) on a virtual display,
# from a fresh demo database: scripts/screenshots.sh
# A screen this build cannot open yet (no factory: it would show the
# "not available" stand-in) is skipped with a note, and its old picture kept.
set -euo pipefail

# One row per picture: file name | screen the hand-off file names | keys pressed
# once it shows (xdotool key names; "espera" waits a second).
shots=(
    "cadastro_banco|cadastro_banco|"
    # F3 alters the first nozzle; Alt+V enters the sale price, which the
    # register reads from the (simulated) pump controller; End leaves the
    # selection, whose highlight hides the tail of the comma.
    "cadastro_bomba|cadastro_bomba|F3 alt+v espera espera End"
    # Alt+F: every nozzle's price read from the pump beside the register's.
    "conferencia_precos|cadastro_bomba|alt+f espera espera"
    "cadastro_produto|cadastro_produto|"
    "cadastro_cliente|cadastro_cliente|"
    "cadastro_aliquota|cadastro_aliquota|"
    "cadastro_cartao|cadastro_cartao|"
    "cadastro_composicao_caixa|cadastro_composicao_caixa|"
    "cadastro_convenio|cadastro_convenio|"
    # F2 and the agreement chosen: the next customer number of that agreement.
    "cadastro_cliente_conveniado|cadastro_cliente_conveniado|F2 Down Return"
    "cadastro_funcionario|cadastro_funcionario|"
    "cadastro_dependente|cadastro_dependente|"
    "cadastro_usuario|cadastro_usuario|"
    "cadastro_tabela_folha|cadastro_tabela_folha|"
    # Back to the social-security deduction, whose base holds four items.
    "cadastro_tabela_provento_desconto|cadastro_tabela_provento_desconto|F8 F8 F8"
    "cadastro_tabela_premiacao|cadastro_tabela_premiacao|"
    "cadastro_tabela_vencimento|cadastro_tabela_vencimento|"
    "cadastro_empresa|cadastro_empresa|"
    "cadastro_plano_conta|cadastro_plano_conta|"
    # F3: the data frame open, with the "+..." that opens the bank register.
    "cadastro_conta_bancaria|cadastro_conta_bancaria|F3"
    "cadastro_programa|cadastro_programa|"
    "cadastro_menu|cadastro_menu|"
    "cadastro_configuracao|cadastro_configuracao|"
    # The second page: the cheque drawing with the amount selected.
    "cadastro_configuracao_cheque|cadastro_configuracao|ctrl+Tab"
    "consulta_conversao_medicao|cadastro_conversao_medicao|F5 espera"
    "consulta_cliente|cadastro_cliente|F5 espera"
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
