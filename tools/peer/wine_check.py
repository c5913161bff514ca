#!/usr/bin/python3
"""HTTPS set-up of a Wine test prefix, checked end to end.

Starts the peer, trusts its CA A in the prefix with `wincert add`, then makes
the token request with `wincert request` as the client does: it must give 200
from the https listener (the peer sees the Authorization header and an empty
body), and "error 12045" once the listener serves certificate B. Any other
outcome stops here and names it."""
import argparse
import json
import os
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
STEP_SECONDS = 120
TOKEN_PATH = "/api/v1/secured/tokens/exchange/MRV"


def fail(message):
    print("wine_check: " + message, file=sys.stderr)
    sys.exit(1)


def run(opts, *args):
    try:
        done = subprocess.run([opts.wine, opts.wincert] + list(args), capture_output=True,
                              timeout=STEP_SECONDS, stdin=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        fail("wincert %s took more than %d s" % (" ".join(args), STEP_SECONDS))
    out = done.stdout.decode("utf-8", "replace")
    print("wincert %s -> %s" % (" ".join(args), out.strip().splitlines()[:1]), flush=True)
    return out, done.stderr.decode("utf-8", "replace")


def control(port, line):
    with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
        s.sendall(line.encode() + b"\n")
        answer = s.makefile().readline().strip()
    if answer != "ok":
        fail("control %r: %s" % (line, answer))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--wine", required=True)
    ap.add_argument("--wincert", required=True)
    ap.add_argument("--dir", required=True)
    opts = ap.parse_args()
    os.makedirs(opts.dir, exist_ok=True)
    ready = os.path.join(opts.dir, "ready.json")
    transcript = os.path.join(opts.dir, "transcript.jsonl")
    for f in (ready, transcript):
        if os.path.exists(f):
            os.remove(f)
    peer = subprocess.Popen([sys.executable, "-B", os.path.join(HERE, "peer.py"), "--ready", ready,
                             "--transcript", transcript, "--lifetime", "600"],
                            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        deadline = time.monotonic() + 60
        while not os.path.exists(ready):
            if peer.poll() is not None or time.monotonic() > deadline:
                fail("the peer did not start: " + peer.stderr.read().decode("utf-8", "replace")
                     if peer.poll() is not None else "the peer did not start in time")
            time.sleep(0.05)
        with open(ready) as f:
            ports = json.load(f)
        url = "https://127.0.0.1:%d%s" % (ports["https"], TOKEN_PATH)

        out, err = run(opts, "add", ports["certs"]["ca_a_der"])
        if not out.startswith("added"):
            fail("wincert add: %s %s" % (out.strip(), err.strip()))

        out, err = run(opts, "request", url, "T0K")
        if not out.startswith("status 200"):
            fail("token request through the trusted listener gave %r %s" % (out.strip(), err.strip()))
        if '"access_token":"AT1"' not in out:
            fail("token request answered without the token line: %r" % out)
        with open(transcript) as f:
            http = [json.loads(line) for line in f if '"event":"http"' in line]
        if not http or http[-1]["authorization"] != "Bearer T0K" or http[-1]["body_length"] != 0:
            fail("the peer saw %r" % http[-1:])

        control(ports["control"], "fault token-untrusted")
        out, err = run(opts, "request", url, "T0K")
        if not out.startswith("error 12045"):
            fail("a listener with an untrusted certificate gave %r (12045 expected)" % out.strip())
        print("wine_check: trusted 200, untrusted 12045")
    finally:
        peer.terminate()
        peer.wait(timeout=30)


if __name__ == "__main__":
    main()
