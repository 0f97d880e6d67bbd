#!/usr/bin/python3
"""A sandboxed process takes its sandboxed folders and routes, through `qvtool`.

Usage: sandbox_routes.py QVTOOL

In a temporary ZELK_HOME, with APP_SANDBOX_CONTAINER_ID set: `qvtool serve` keeps its port
file in the group container's application-support folder, below "Zelk/user" (nothing under
the plain "Zelk" folder), in private folders; `qvtool portfile read` finds it there. With the
port file gone, `qvtool request` (the usual route) still reaches the server, through service
discovery; the same request from an unsandboxed process (the usual route is then the port
file) finds nothing. Exit status 0 when every check holds.
"""

import os
import signal
import stat
import subprocess
import sys
import tempfile
import time

PRODUCT = "Zelk Layers"
FOLDER = PRODUCT + " 2023"
GROUP = "Q7ZELK4V2N.com.tesquali"


def main():
    qvtool = sys.argv[1]
    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)

    with tempfile.TemporaryDirectory() as home:
        plain_env = {k: v for k, v in os.environ.items() if k != "APP_SANDBOX_CONTAINER_ID"}
        plain_env["ZELK_HOME"] = home
        sandbox_env = dict(plain_env, APP_SANDBOX_CONTAINER_ID="vintrel-test")
        data = os.path.join(home, ".local/share")
        support = os.path.join(data, "Group Containers", GROUP, "Library/Application Support")
        port_file = os.path.join(support, "Zelk/user", FOLDER, "ServerData.plist")
        plain_file = os.path.join(data, "Zelk", FOLDER, "ServerData.plist")

        def run(env, *args):
            return subprocess.run([qvtool, *args], env=env, capture_output=True, text=True, timeout=60)

        out_path = os.path.join(home, "serve.out")
        with open(out_path, "w") as out:
            server = subprocess.Popen([qvtool, "serve", PRODUCT], env=sandbox_env, stdout=out,
                                      stderr=subprocess.STDOUT)
        try:
            for _ in range(400):
                with open(out_path) as f:
                    if "listening on" in f.read():
                        break
                time.sleep(0.05)
            with open(out_path) as f:
                started = f.read()
            check("listening on 127.0.0.1:" in started, "server did not start: %r" % started)
            port = started.rsplit(":", 1)[-1].split()[0] if "listening on" in started else ""

            # Folders: the product's data folder below Zelk/user in the container, private.
            check(os.path.isfile(port_file), "no port file in the container: %s" % port_file)
            check(not os.path.exists(plain_file), "a port file in the plain folder")
            for folder in (os.path.join(support, "Zelk"), os.path.join(support, "Zelk/user"),
                           os.path.dirname(port_file)):
                check(os.path.isdir(folder) and stat.S_IMODE(os.stat(folder).st_mode) == 0o700,
                      "folder not private: %s" % folder)
            r = run(sandbox_env, "portfile", "read", PRODUCT)
            check(r.returncode == 0 and ("listen_port=%s" % port) in r.stdout,
                  "sandboxed portfile read: %r %r" % (r.stdout, r.stderr))
            r = run(plain_env, "portfile", "read", PRODUCT)
            check(r.returncode != 0, "an unsandboxed process read the container's port file")

            # Routes: without the port file, only discovery can find the server.
            os.remove(port_file)
            r = run(sandbox_env, "request", PRODUCT, "test", "cmd=ping")
            check(r.returncode == 0 and "<string>pong</string>" in r.stdout,
                  "sandboxed request through discovery: %r %r" % (r.stdout, r.stderr))
            r = run(plain_env, "request", PRODUCT, "test", "cmd=ping")
            check(r.returncode != 0, "an unsandboxed request found the server without a port file")
        finally:
            server.send_signal(signal.SIGTERM)
            try:
                server.wait(timeout=30)
            except subprocess.TimeoutExpired:
                server.kill()
                failures.append("server did not stop")

    for f in failures:
        print("FAIL:", f)
    if not failures:
        print("PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
