#!/bin/sh
# wrk against `qvtool serve`: starts the server for a product in a scratch ZELK_HOME, reads
# port and token from its port file, runs wrk on loopback with the token as a URL parameter,
# then stops the server with SIGTERM and checks that it shut down cleanly and removed its
# port file. Exit 0 when wrk saw no socket errors and no non-2xx answers.
#   bench/messaging/run_wrk.sh BUILD_DIR [THREADS CONNECTIONS SECONDS]
set -eu
build=$(realpath "${1:?usage: run_wrk.sh BUILD_DIR [THREADS CONNECTIONS SECONDS]}")
threads=${2:-2}
connections=${3:-32}
seconds=${4:-10}
qvtool="$build/tools/qvtool/qvtool"
work=$(mktemp -d /tmp/zelk-wrk-XXXXXX)
export ZELK_HOME="$work"
"$qvtool" serve "Zelk Layers" > "$work/serve.out" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
for i in $(seq 100); do grep -q listening "$work/serve.out" 2>/dev/null && break; sleep 0.05; done
port=$("$qvtool" portfile read "Zelk Layers" | sed -n 's/^listen_port=//p')
token=$("$qvtool" portfile read "Zelk Layers" | sed -n 's/^token=//p')
wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency "http://127.0.0.1:$port/test?cmd=ping&token=$token" | tee "$work/wrk.out"
kill -TERM "$server"
wait "$server"
status=$?
trap 'rm -rf "$work"' EXIT
echo "server exit status: $status"
if "$qvtool" portfile read "Zelk Layers" > /dev/null 2>&1; then echo "port file left behind"; exit 1; fi
if grep -q "Socket errors" "$work/wrk.out"; then echo "socket errors"; exit 1; fi
if grep -q "Non-2xx" "$work/wrk.out"; then echo "non-2xx answers"; exit 1; fi
[ "$status" -eq 0 ]
