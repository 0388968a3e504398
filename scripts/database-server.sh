#!/usr/bin/env bash
# A PostgreSQL 15 server that belongs to one test run: a cluster made by initdb in DIR/data, its
# socket in DIR/socket and no TCP port (listen_addresses is empty), its log in DIR/server.log.
# Its superuser is `veltrix`, let in without a password on the socket; the role `veltrix_pw` needs
# the password `veltrix-test-secret` (for the tests of a wrong password); `veltrix_reader` is let in
# without one and may change nothing the tests do not grant it.
#
#   database-server.sh start DIR   makes a fresh cluster and starts it; DIR/uri then holds the
#                                  location a store connects to (the database `postgres`)
#   database-server.sh stop DIR    stops it and keeps DIR
#   database-server.sh restart DIR starts the cluster already in DIR again (after a kill)
#
# Nothing outside DIR is written but, where the server cannot use DIR, a temporary folder (see
# cluster_folder). As a normal user the server runs as that user; as root it runs
# as the `postgres` system account, since the server refuses to run as root. A machine without the
# server (Debian package postgresql-15) gets DIR/unavailable saying so and the exit code 77, which
# ctest reports as a skip; the tests that need the server skip with that message.
set -euo pipefail

fail() {
    echo "database-server: $*" >&2
    exit 1
}

usage() {
    echo "usage: $0 start|stop|restart DIR" >&2
    exit 2
}

[ $# -eq 2 ] || usage
command=$1
dir=$2
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
bin=${VELTRIX_POSTGRES_BIN:-/usr/lib/postgresql/15/bin}

# The cluster lives in DIR unless the server's account cannot reach DIR (a build under a private home
# folder) or the socket's path there would be too long (Unix socket paths hold at most 107 bytes):
# then in a short temporary folder, which DIR/cluster names and DIR/data links to, removed by stop.
cluster_folder() {
    if [ -f "$dir/cluster" ]; then
        cat "$dir/cluster"
    else
        echo "$dir"
    fi
}
reachable() {
    [ ${#1} -lt 80 ] || return 1
    [ "$(id -u)" -ne 0 ] || runuser -u postgres -- test -x "$1" 2>/dev/null
}
base=$(cluster_folder)
data="$base/data"
socket="$base/socket"

# As root every server command runs as the server's account, with the folder given to it.
as_server() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

stop() {
    rm -f "$dir/uri"
    if [ -f "$data/postmaster.pid" ] && [ -x "$bin/pg_ctl" ]; then
        as_server "$bin/pg_ctl" -D "$data" -m fast -w -t 30 stop >/dev/null 2>&1 || true
    fi
    if [ "$base" != "$dir" ]; then
        rm -rf "$base" "$dir/data" "$dir/cluster"
        base=$dir
        data="$dir/data"
        socket="$dir/socket"
    fi
}

# Whether the process is gone or only a zombie its parent has not yet collected.
gone() {
    ! kill -0 "$1" 2>/dev/null || grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null
}

run() {
    # A server killed a moment ago may still be dying: its pid file holds its place until it is gone.
    if [ -f "$data/postmaster.pid" ]; then
        local pid
        pid=$(head -n 1 "$data/postmaster.pid")
        for _ in $(seq 1 100); do
            gone "$pid" && break
            sleep 0.1
        done
        gone "$pid" && rm -f "$data/postmaster.pid" "$socket"/.s.PGSQL.*
    fi
    as_server "$bin/pg_ctl" -D "$data" -l "$base/server.log" -w -t 30 start >/dev/null ||
        {
            tail -n 20 "$base/server.log" >&2 || true
            fail "the server did not start in $dir"
        }
    echo "postgresql://veltrix@/postgres?host=$socket" >"$dir/uri"
}

start() {
    rm -f "$dir/unavailable" "$dir/uri"
    if [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
        echo "no PostgreSQL 15 server on this machine (install the Debian package postgresql-15): the tests on a server are skipped" |
            tee "$dir/unavailable" >&2
        exit 77
    fi
    if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
        echo "no postgres system account to run the server as: the tests on a server are skipped" |
            tee "$dir/unavailable" >&2
        exit 77
    fi
    stop
    rm -rf "$data" "$socket"
    if ! reachable "$dir"; then
        base=$(mktemp -d "${TMPDIR:-/tmp}/veltrix-db.XXXXXX")
        echo "$base" >"$dir/cluster"
        data="$base/data"
        socket="$base/socket"
        [ "$(id -u)" -eq 0 ] && chown postgres: "$base"
        reachable "$base" || fail "no folder the server can reach: $dir, $base"
    fi
    mkdir -p "$data" "$socket"
    [ "$base" = "$dir" ] || ln -sfn "$data" "$dir/data"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$base" "$data" "$socket"
    chmod 0700 "$data"
    as_server "$bin/initdb" -D "$data" -U veltrix --auth=trust --encoding=UTF8 --locale=C.UTF-8 \
        --no-sync >"$dir/initdb.log" 2>&1 || {
        tail -n 20 "$dir/initdb.log" >&2
        fail "initdb failed in $dir"
    }
    # A server of the test run: reached through its socket alone, quick rather than crash-safe against
    # the machine going down (a killed server still recovers everything it committed: the log is
    # written, only not forced to the disk).
    cat >>"$data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$socket'
port = 5432
max_connections = 60
shared_buffers = 32MB
fsync = off
full_page_writes = off
logging_collector = off
EOF
    cat >"$data/pg_hba.conf" <<EOF
local all veltrix_pw scram-sha-256
local all all trust
EOF
    run
    as_server "$bin/psql" -h "$socket" -U veltrix -d postgres -qAt -v ON_ERROR_STOP=1 \
        -c "CREATE ROLE veltrix_pw LOGIN PASSWORD 'veltrix-test-secret'" \
        -c "CREATE ROLE veltrix_reader LOGIN" >/dev/null ||
        fail "the test roles could not be made in $dir"
    echo "database server running: $(cat "$dir/uri")"
}

case "$command" in
    start) start ;;
    stop) stop ;;
    restart) run ;;
    *) usage ;;
esac
