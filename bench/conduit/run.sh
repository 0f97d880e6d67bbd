#!/bin/sh
# The conduit timed (release tree), under a private X server with a window manager:
#   1. the round trip of "check_conduit_status" (the conduit's own answer) against "ping" (the
#      main window's, the protocol's floor): 1,000 of each in turns (after 100 of each unmeasured)
#      on one connection to a running Vintrel, the median of each and their ratio;
#   2. conduitclient --edit from its start to "conduit: document open", with no Vintrel running
#      (it starts Vintrel) and with Vintrel running; the machine's processor count with them.
#   bench/conduit/run.sh BUILD_DIR
set -eu
build=$(realpath "${1:?usage: run.sh BUILD_DIR}")
src=$(cd "$(dirname "$0")/../.." && pwd)
exec "$src/scripts/with-xvfb.sh" --window-manager sh -c '
set -eu
build=$1 src=$2
work=$(mktemp -d /tmp/zelk-conduitbench-XXXXXX)
app_pid=
trap "[ -n \"\$app_pid\" ] && kill \$app_pid 2>/dev/null && wait \$app_pid; rm -rf \"\$work\"" EXIT
export ZELK_HOME="$work/home" XDG_RUNTIME_DIR="$work/run" HOME="$work/home" QT_XCB_GL_INTEGRATION=none
mkdir -p "$ZELK_HOME/Pictures" && mkdir -m 0700 "$XDG_RUNTIME_DIR"
qs="$build/tools/qvsettings/qvsettings"
"$qs" set ShowFirstRun/ShowFirstRunBrowse false --as bool DidShowDoubleClickDlg true --as bool \
  LeaveOpenAfterConduitCompletes false --as bool >/dev/null
app="$ZELK_HOME/opt/Zelk Lumora 2023/Zelk Lumora 2023.app"
mkdir -p "$(dirname "$app")"
printf "#!/bin/sh\necho \$\$ >\"%s/app.pid\"\nZELK_STARTUP_TRACE=1 exec \"%s\" \"\$@\" >>\"%s/stdout\" 2>>\"%s/trace\"\n" "$work" "$build/app/Vintrel" "$work" "$work" >"$app"
chmod 0755 "$app"
/usr/bin/python3 -c "
from PIL import Image
Image.new(\"RGB\", (3000, 2000), (90, 140, 200)).save(\"$work/photo.tif\")
"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
wait_line() {  # TEXT SKIP: waits for the trace line after the first SKIP lines
  i=0
  until tail -n +$(($2 + 1)) "$work/trace" 2>/dev/null | grep -qF "$1"; do
    i=$((i + 1)); [ "$i" -lt 6000 ] || { echo "no \"$1\"" >&2; exit 1; }; sleep 0.01
  done
}
: >"$work/trace"
# 2a: no Vintrel running.
t0=$(now_ms)
"$build/tools/conduitclient/conduitclient" --edit "$work/photo.tif" --timeout 600 >"$work/client1.out" 2>&1 &
client=$!
wait_line "conduit: document open" 0
cold=$(($(now_ms) - t0))
kill $client 2>/dev/null || true
started=$(cat "$work/app.pid")
kill -TERM "$started" 2>/dev/null || true
while kill -0 "$started" 2>/dev/null; do sleep 0.1; done
# 1: the round trips against a running Vintrel without the trace (each traced request would pay
# for its line), on one connection with the token of the port file.
"$build/app/Vintrel" >>"$work/stdout" 2>>"$work/stderr" &
app_pid=$!
/usr/bin/python3 - "$ZELK_HOME" <<PY
import http.client, os, plistlib, statistics, sys, time
deadline = time.time() + 120
conn = None
while time.time() < deadline:
    files = [os.path.join(d, "ServerData.plist") for d, _, names in os.walk(sys.argv[1]) if "ServerData.plist" in names]
    if files:
        data = plistlib.load(open(files[0], "rb"))
        port = data["listen_port"]
        token = next(v for k, v in data.items() if "token" in k.lower())
        try:
            conn = http.client.HTTPConnection("127.0.0.1", int(port))
            conn.request("GET", "/layers?cmd=check_conduit_status&token=" + token)
            if b"<key>app_ready_to_run</key>\n\t<integer>1" in conn.getresponse().read():
                break
        except OSError:
            pass
        conn = None
    time.sleep(0.2)
assert conn, "Vintrel did not become ready"
def once(cmd):
    t = time.perf_counter()
    conn.request("GET", "/layers?cmd=" + cmd)
    body = conn.getresponse().read()
    return (time.perf_counter() - t) * 1e6, body
# Taken in turns, so that neither command gets the connection warm or the machine quiet alone.
for _ in range(100):
    once("ping"), once("check_conduit_status")
pings, statuses = [], []
for _ in range(1000):
    pings.append(once("ping")[0])
    spent, body = once("check_conduit_status")
    statuses.append(spent)
assert b"app_ready_to_run" in body, body
ping, status = statistics.median(pings), statistics.median(statuses)
print("1 round trip (median of 1,000 each, in turns): check_conduit_status %.0f us, ping %.0f us: %.2f x" % (status, ping, status / ping))
PY
kill -TERM "$app_pid"
wait "$app_pid" || true
app_pid=
# 2b needs the trace: Vintrel started again with it, its launch waited for.
: >"$work/trace"
ZELK_STARTUP_TRACE=1 "$build/app/Vintrel" >>"$work/stdout" 2>>"$work/trace" &
app_pid=$!
wait_line "HMApplication did finish launching end>" 0
# 2b: Vintrel running.
mark=$(wc -l <"$work/trace")
t0=$(now_ms)
"$build/tools/conduitclient/conduitclient" --edit "$work/photo.tif" --timeout 600 >"$work/client2.out" 2>&1 &
client=$!
wait_line "conduit: document open" "$mark"
warm=$(($(now_ms) - t0))
kill $client 2>/dev/null || true
echo "2 conduitclient --edit to the document open (3000 x 2000 TIFF), $(nproc) processors: no Vintrel running $cold ms, Vintrel running $warm ms"
' sh "$build" "$src"
