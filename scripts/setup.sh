#!/usr/bin/env bash
# Installs what building, running and testing need, on Debian, as root and
# without prompts. Installs only what is missing, so a second run is quick.
set -euo pipefail
packages=(
    cmake ninja-build g++ clang libclang-rt-dev clang-format lld
    qt6-base-dev qt6-base-dev-tools qt6-serialport-dev libqt6svg6 libgl-dev
    libqt6sql6-sqlite libqt6sql6-mysql libqt6sql6-odbc
    mariadb-server mariadb-client unixodbc odbcinst libsqliteodbc sqlite3 libsqlite3-dev
    fontconfig libfontconfig-dev fonts-dejavu-core fonts-urw-base35 ccache qt6-translations-l10n
    xvfb openbox xdotool scrot x11-utils dpkg-dev
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO=sudo
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
