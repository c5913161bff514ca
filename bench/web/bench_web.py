#!/usr/bin/python3
"""One HTTPS token exchange of the client next to one plain HTTP GET, same
peer and run: starts the test peer, trusts its CA A in the build's Wine
prefix, then runs web_exchange_bench of the runnable build tree
(MRV_BUILD_ROOT, default ./build)."""
import glob
import json
import os
import subprocess
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir))
RUN_PEER = os.path.join(ROOT, "tools", "peer", "run_peer.sh")


def main():
    build_root = os.environ.get("MRV_BUILD_ROOT", os.path.join(ROOT, "build"))
    trees = [t for t in (os.path.join(build_root, "win64"), os.path.join(build_root, "win32"))
             if glob.glob(os.path.join(t, "bench", "web", "web_exchange_bench.exe"))]
    if not trees:
        print("bench_web: no web_exchange_bench.exe under %s" % build_root, file=sys.stderr)
        return 1
    tree = trees[0]
    wine = os.path.join(tree, "wine-run.sh")
    wincert = glob.glob(os.path.join(tree, "tests", "peer", "wincert", "wincert.exe"))
    if not wincert:
        print("bench_web: wincert.exe is not built in %s" % tree, file=sys.stderr)
        return 1
    peer_dir = os.path.join(tree, "bench", "web", "peer")
    subprocess.run(["sh", RUN_PEER, "start", peer_dir], check=True, stdout=subprocess.DEVNULL)
    try:
        with open(os.path.join(peer_dir, "peer.ready.json")) as f:
            ready = json.load(f)
        added = subprocess.run([wine, wincert[0], "add", ready["certs"]["ca_a_der"]], capture_output=True,
                               timeout=180, stdin=subprocess.DEVNULL)
        if not added.stdout.startswith(b"added"):
            print("bench_web: trusting the peer's CA failed: %r" % added.stdout, file=sys.stderr)
            return 1
        exe = os.path.join(tree, "bench", "web", "web_exchange_bench.exe")
        done = subprocess.run([wine, exe, str(ready["https"]), str(ready["http"])], cwd=os.path.dirname(exe),
                              stdin=subprocess.DEVNULL, timeout=600)
        return done.returncode
    finally:
        subprocess.run(["sh", RUN_PEER, "stop", peer_dir], stdout=subprocess.DEVNULL)


if __name__ == "__main__":
    sys.exit(main())
