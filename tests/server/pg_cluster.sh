#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the tests, in a temporary folder, reached on a Unix socket
# there (no TCP port). PostgreSQL refuses to run as root, so under root the cluster belongs to
# the unprivileged user "nobody".
#   pg_cluster.sh start STATE   makes and starts a cluster; STATE gets its connection string (no dbname)
#   pg_cluster.sh pause STATE   stops it, keeping its data (a database restart in a test)
#   pg_cluster.sh resume STATE  starts it again
#   pg_cluster.sh stop STATE    stops it and removes its folder
set -euo pipefail
command=${1:?start, pause, resume or stop}
state=$(realpath -m -- "${2:?state file}")
# The cluster's owner may not read the caller's folder (a CI clone under a private folder).
cd /
bin=${VORN_PG_BIN:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)}
[ -x "$bin/pg_ctl" ] || { echo "pg_cluster.sh: no PostgreSQL server programs (Debian's postgresql)" >&2; exit 2; }

as_owner() {
    if [ "$(id -u)" = 0 ]; then setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
    else "$@"; fi
}

folder_of() { sed -n 's/^host=\([^ ]*\) .*/\1/p' "$state"; }

start_server() {
    local dir=$1
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 \
        -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c fsync=off \
            -c synchronous_commit=off -c full_page_writes=off -c max_connections=400 \
            -c shared_buffers=64MB" start >/dev/null
}

case "$command" in
start)
    if [ -f "$state" ]; then "$0" stop "$state" || true; fi
    dir=$(mktemp -d /tmp/vorn-pg.XXXXXX)
    chmod 755 "$dir"
    [ "$(id -u)" = 0 ] && chown nobody:nogroup "$dir"
    as_owner "$bin/initdb" -D "$dir/data" -U vorn --auth=trust --no-sync -E UTF8 \
        --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    start_server "$dir" || { cat "$dir/server.log" >&2; exit 1; }
    echo "host=$dir port=5432 user=vorn" >"$state"
    ;;
pause)
    as_owner "$bin/pg_ctl" -D "$(folder_of)/data" -m fast -w stop >/dev/null
    ;;
resume)
    start_server "$(folder_of)"
    ;;
stop)
    [ -f "$state" ] || exit 0
    dir=$(folder_of)
    if [ -n "$dir" ] && [ -d "$dir/data" ]; then
        as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
        rm -rf "$dir"
    fi
    rm -f "$state"
    ;;
*)
    echo "pg_cluster.sh: unknown command $command" >&2; exit 2
    ;;
esac
