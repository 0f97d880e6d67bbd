#!/bin/sh
# Runs the messaging benchmark on loopback: writes nginx's static files (the server's own
# small answer body and 2 MB packed body), starts nginx on 127.0.0.1 with nginx.conf.in,
# runs bench_messaging against the three servers, then stops nginx.
#   bench/messaging/run.sh BUILD_DIR [DURATION_MS]
set -eu
build=$(realpath "${1:?usage: run.sh BUILD_DIR [DURATION_MS]}")
duration=${2:-5000}
here=$(dirname "$(realpath "$0")")
bench="$build/bench/messaging/bench_messaging"
work=$(mktemp -d /tmp/zelk-msgbench-XXXXXX)
trap 'if [ -f "$work/nginx.pid" ]; then kill "$(cat "$work/nginx.pid")" 2>/dev/null || true; fi; sleep 0.2; rm -rf "$work"' EXIT
export ZELK_HOME="$work/home"
mkdir -p "$ZELK_HOME" "$work/root"
# nginx's workers run as another user: they need to reach the static files.
chmod 755 "$work" "$work/root"
"$bench" --write-static "$work/root"
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
sed -e "s|@PORT@|$port|" -e "s|@ROOT@|$work/root|" -e "s|@PREFIX@|$work|g" "$here/nginx.conf.in" > "$work/nginx.conf"
/usr/sbin/nginx -p "$work" -c "$work/nginx.conf" &
for i in $(seq 50); do [ -f "$work/nginx.pid" ] && break; sleep 0.1; done
"$bench" --duration-ms "$duration" --nginx-port "$port"
