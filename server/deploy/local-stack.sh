#!/usr/bin/env bash
# A whole backend on loopback in a temporary folder: a PostgreSQL cluster of its own, vorn-server
# instances on it and nginx in front with a certificate made for the run; the production
# configs, with loopback addresses and free ports.
#   local-stack.sh up [BUILD_DIR]   prints the folder, then "url https://127.0.0.1:PORT/"
#   local-stack.sh down FOLDER      stops everything and removes the folder
#   INSTANCES=2 STORE=postgres|sqlite THREADS=4 NGINX_WORKERS=2 ACCESS_LOG=false
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

case "${1:?up or down}" in
up)
    build=$(cd "${2:-${VORN_BUILD_DIR:-$root/build}}" && pwd)
    [ -x "$build/server/vorn-server" ] || { echo "local-stack.sh: no $build/server/vorn-server" >&2; exit 1; }
    dir=$(mktemp -d /tmp/vorn-stack.XXXXXX)
    chmod 755 "$dir"
    # The certificate is for this run only; the key stays readable by nginx's user alone.
    openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 \
        -subj /CN=localhost -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" \
        -keyout "$dir/tls.key" -out "$dir/tls.crt" 2>/dev/null
    chmod 600 "$dir/tls.key"
    [ "$(id -u)" = 0 ] && chown nobody "$dir/tls.key"
    songs=$root/content/mp3
    instance_user=
    if [ "$(id -u)" = 0 ]; then
        # The services run as nobody; a checkout nobody may not read (under /root, say) keeps
        # the instances as root and gives nginx a copy of the songs.
        as_nobody=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
        if ! "${as_nobody[@]}" test -x "$build/server/vorn-server" -a -r "$root/content/ContentsData.json"; then
            instance_user=root
        fi
        if ! "${as_nobody[@]}" test -r "$songs/$(ls "$songs" | head -n1)"; then
            cp -r "$songs" "$dir/mp3"
            songs=$dir/mp3
        fi
    fi
    instances=""
    for _ in $(seq "${INSTANCES:-2}"); do instances+="127.0.0.1:$(free_port) "; done
    pg_port=$(free_port)
    {
        echo "VORN_STACK_DIR=$dir/stack"
        echo "VORN_SERVER=$build/server/vorn-server"
        echo "VORN_LISTEN=127.0.0.1:$(free_port)"
        echo "VORN_SERVER_NAME=localhost"
        echo "VORN_TLS_CERT=$dir/tls.crt"
        echo "VORN_TLS_KEY=$dir/tls.key"
        echo "VORN_INSTANCES=\"${instances% }\""
        echo "VORN_CONTENT=$root/content"
        echo "VORN_SONGS=$songs"
        [ -z "$instance_user" ] || echo "VORN_INSTANCE_USER=$instance_user"
        echo "VORN_THREADS=${THREADS:-4}"
        echo "VORN_NGINX_WORKERS=${NGINX_WORKERS:-2}"
        echo "VORN_ACCESS_LOG=${ACCESS_LOG:-false}"
        if [ "${STORE:-postgres}" = postgres ]; then
            echo "VORN_PG_CLUSTER=$dir/postgres"
            echo "VORN_PG_PORT=$pg_port"
            echo "VORN_POSTGRES=\"host=127.0.0.1 port=$pg_port dbname=vorn user=vorn\""
        fi
    } >"$dir/stack.env"
    echo "$dir"
    if ! "$here/vorn-stack" up "$dir/stack.env"; then
        "$here/vorn-stack" down "$dir/stack.env" || true
        exit 1
    fi
    . "$dir/stack.env"
    echo "url https://$VORN_LISTEN/"
    ;;
down)
    dir=${2:?folder}
    [ -f "$dir/stack.env" ] || { echo "local-stack.sh: $dir holds no stack" >&2; exit 1; }
    "$here/vorn-stack" down "$dir/stack.env"
    rm -rf "$dir"
    ;;
*)
    echo "local-stack.sh: up or down" >&2
    exit 2
    ;;
esac
