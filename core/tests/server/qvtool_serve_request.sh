#!/bin/sh
# Two processes talk: `qvtool serve "Zelk Layers"` in the background, then `qvtool request`
# through the port file and through the registry. Checks the port file (mode 600, with
# listen_port, pid and token), the refusal of a request without the token, the listening
# socket on 127.0.0.1 only, and a clean stop on SIGTERM that removes the port file.
#   qvtool_serve_request.sh QVTOOL
set -u
qvtool=${1:?usage: qvtool_serve_request.sh QVTOOL}
work=$(mktemp -d /tmp/zelk-serve-XXXXXX)
export ZELK_HOME="$work"
fail() { echo "FAIL: $*"; [ -f "$work/serve.out" ] && cat "$work/serve.out"; kill "$server" 2>/dev/null; rm -rf "$work"; exit 1; }

"$qvtool" serve "Zelk Layers" > "$work/serve.out" 2>&1 &
server=$!
for i in $(seq 200); do grep -q listening "$work/serve.out" 2>/dev/null && break; sleep 0.05; done
grep -q "listening on 127.0.0.1:" "$work/serve.out" || fail "server did not start"

"$qvtool" request "Zelk Layers" test cmd=ping > "$work/answer" || fail "request failed"
grep -q "^status 200" "$work/answer" && grep -q "<string>pong</string>" "$work/answer" || fail "unexpected answer: $(cat "$work/answer")"
"$qvtool" request --discover "Zelk Layers" test cmd=ping | grep -q "<string>pong</string>" || fail "request through the registry failed"

file=$(find "$work" -name ServerData.plist)
[ -n "$file" ] || fail "no port file"
[ "$(stat -c %a "$file")" = 600 ] || fail "port file mode $(stat -c %a "$file")"
for key in listen_port pid token; do grep -q "<key>$key</key>" "$file" || fail "port file without $key"; done

"$qvtool" request --no-token "Zelk Layers" test cmd=ping > "$work/refused" && fail "a request without the token was served"
grep -q "^status 403" "$work/refused" || fail "refusal: $(cat "$work/refused")"
grep -q "<integer>1025</integer>" "$work/refused" || fail "refusal without result 1025"

port=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/serve.out" | head -n 1)
hex=$(printf '%04X' "$port")
listening=$(awk -v p=":$hex" '$4 == "0A" && substr($2, length($2) - 4) == p { print $2 }' /proc/net/tcp /proc/net/tcp6)
[ "$listening" = "0100007F:$hex" ] || fail "listening on: $listening"

kill -TERM "$server"
wait "$server"
status=$?
[ "$status" -eq 0 ] || fail "server exit status $status"
[ -z "$(find "$work" -name ServerData.plist)" ] || fail "port file left behind"
rm -rf "$work"
echo "PASS"
