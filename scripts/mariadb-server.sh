#!/usr/bin/env bash
# Throw-away MariaDB server for the tests: data folder under /tmp, unix socket,
# TCP on loopback only. Prints the client option file to use.
#   scripts/mariadb-server.sh start DIR    starts (or reuses) a server in DIR
#   scripts/mariadb-server.sh stop DIR     stops it and removes DIR
set -euo pipefail
cmd=${1:?start|stop}
dir=${2:?folder}
port=${QPX_TEST_MARIADB_PORT:-33061}

case "$cmd" in
start)
    mkdir -p "$dir"
    if [ -S "$dir/mysqld.sock" ] && mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot ping >/dev/null 2>&1; then
        # The tests' account administers the server: it creates the stations'
        # accounts and grants them their rights (also on a server started
        # before it had that right).
        mariadb --no-defaults --socket="$dir/mysqld.sock" -uroot -e \
            "GRANT ALL PRIVILEGES ON *.* TO 'qpx'@'localhost' WITH GRANT OPTION;
             GRANT ALL PRIVILEGES ON *.* TO 'qpx'@'127.0.0.1' WITH GRANT OPTION;"
        echo "$dir/client.cnf"; exit 0
    fi
    if [ ! -d "$dir/data/mysql" ]; then
        mkdir -p "$dir/tmp"
        mariadb-install-db --no-defaults --datadir="$dir/data" --user="$(id -un)" \
            --auth-root-authentication-method=socket --skip-test-db --tmpdir="$dir/tmp" \
            >"$dir/install.log" 2>&1
    fi
    mkdir -p "$dir/tmp"
    mariadbd --no-defaults --datadir="$dir/data" --tmpdir="$dir/tmp" --socket="$dir/mysqld.sock" \
        --pid-file="$dir/mysqld.pid" --bind-address=127.0.0.1 --port="$port" \
        --user="$(id -un)" --innodb-buffer-pool-size=64M --innodb-log-file-size=16M \
        --skip-log-bin --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
        --log-error="$dir/error.log" >/dev/null 2>&1 &
    for _ in $(seq 1 100); do
        if mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot ping >/dev/null 2>&1; then break; fi
        sleep 0.2
    done
    mariadb-admin --no-defaults --socket="$dir/mysqld.sock" -uroot ping >/dev/null || {
        cat "$dir/error.log" >&2; exit 1; }
    pw=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
    mariadb --no-defaults --socket="$dir/mysqld.sock" -uroot <<SQL
CREATE USER IF NOT EXISTS 'qpx'@'localhost' IDENTIFIED BY '$pw';
ALTER USER 'qpx'@'localhost' IDENTIFIED BY '$pw';
CREATE USER IF NOT EXISTS 'qpx'@'127.0.0.1' IDENTIFIED BY '$pw';
ALTER USER 'qpx'@'127.0.0.1' IDENTIFIED BY '$pw';
GRANT ALL PRIVILEGES ON *.* TO 'qpx'@'localhost' WITH GRANT OPTION;
GRANT ALL PRIVILEGES ON *.* TO 'qpx'@'127.0.0.1' WITH GRANT OPTION;
FLUSH PRIVILEGES;
SQL
    umask 077
    cat >"$dir/client.cnf" <<CNF
[client]
user=qpx
password=$pw
socket=$dir/mysqld.sock
port=$port
CNF
    echo "$dir/client.cnf"
    ;;
stop)
    if [ -f "$dir/mysqld.pid" ]; then
        pid=$(cat "$dir/mysqld.pid")
        kill "$pid" 2>/dev/null || true
        for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -rf "$dir"
    ;;
*) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
