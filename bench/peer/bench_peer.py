#!/usr/bin/python3
"""Throughput of the test peer's service listeners for a Python client on
loopback, each next to an anchor measured in the same run:

- login exchanges per second (record 21 answered by two 34s, then record 20
  answered by 31, 30 and 32, on one connection), next to plain TCP round trips
  of the same byte counts to a Python server that answers canned bytes;
- HTTPS token exchanges per second (one TLS connection each, as the client
  makes them), next to plain HTTP GETs of the repair list;
- complete game server logins per second (one mode-2 connection each: hello,
  key exchange, admission, pre-login, character list, entry answer), next to
  bare key exchanges with the same listener (hello to the admission notice).

The peer runs as the tests run it (its own process, transcript file on), and
the anchor server runs in a process of its own too: a client and a server in
one process take turns on one interpreter lock, which costs each round trip
more than the server's work. Both sides are warmed up, then measured in
alternating rounds, and each side's best round counts: the first round trips
on a connection run several times slower while the scheduler settles, and
whichever side went first used to carry that alone.
"""
import argparse
import asyncio
import json
import os
import socket
import ssl
import struct
import subprocess
import sys
import tempfile
import time

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "tools", "peer")
sys.path.insert(0, os.path.abspath(TOOLS))

import login  # noqa: E402
import system  # noqa: E402
from kitclient import KitClient  # noqa: E402
import scenario  # noqa: E402
import web  # noqa: E402

ROUND_SECONDS = 1.0
WARM_UP_SECONDS = 0.5
ROUNDS = 3
REC21 = bytes.fromhex("15 00000001 0007B035 00002710 00000011")
REC20 = bytes.fromhex("14 0007B035")
PRELOGIN = bytes.fromhex("63 000d 5001 0001 415431 00 525431 00 00")
LIST = bytes.fromhex("63 0004 0a03 0002")
ENTRY = bytes.fromhex("63 0014 0a02 0003 000003e9 6d616368696e65 00 00000001")


def framed(payload):
    return struct.pack(">H", len(payload)) + payload


def read_exactly(sock, n):
    data = bytearray()
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise EOFError("closed after %d of %d bytes" % (len(data), n))
        data += chunk
    return bytes(data)


def canned_answers(ports):
    """The peer's answers to 21 and 20 for these ports, as raw bytes."""
    answers = system.SystemAnswers(scenario.Values(), scenario.Faults(),
                                   {k: v or 0 for k, v in ports.items() if k != "pid"})
    return {21: b"".join(framed(r) for r in answers.answer(system.parse(REC21))),
            20: b"".join(framed(r) for r in answers.answer(system.parse(REC20)))}


async def canned_server(answers, port_file):
    """Reads one u16-framed record and answers the canned bytes for its first byte."""

    async def on_client(reader, writer):
        try:
            while True:
                (n,) = struct.unpack(">H", await reader.readexactly(2))
                payload = await reader.readexactly(n)
                writer.write(answers[payload[0]])
                await writer.drain()
        except (asyncio.IncompleteReadError, ConnectionError):
            writer.close()

    server = await asyncio.start_server(on_client, "127.0.0.1", 0)
    tmp = port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.sockets[0].getsockname()[1]))
    os.replace(tmp, port_file)
    await asyncio.sleep(3600)


def wait_for(path, proc):
    deadline = time.monotonic() + 60
    while not os.path.exists(path):
        if proc.poll() is not None or time.monotonic() > deadline:
            raise RuntimeError("%s did not start" % " ".join(proc.args))
        time.sleep(0.05)
    with open(path) as f:
        return f.read()


def best_rates(steps):
    """Warms each step up, then runs ROUNDS alternating rounds; the best
    steps per second of each."""
    for step in steps:
        end = time.perf_counter() + WARM_UP_SECONDS
        while time.perf_counter() < end:
            step()
    best = [0.0] * len(steps)
    for _ in range(ROUNDS):
        for i, step in enumerate(steps):
            n, start = 0, time.perf_counter()
            while time.perf_counter() - start < ROUND_SECONDS:
                step()
                n += 1
            best[i] = max(best[i], n / (time.perf_counter() - start))
    return best


def exchange_step(sock, sizes):
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def step():
        sock.sendall(framed(REC21))
        read_exactly(sock, sizes[0])
        sock.sendall(framed(REC20))
        read_exactly(sock, sizes[1])
    return step


def http_step(port, request, context=None):
    def step():
        with socket.create_connection(("127.0.0.1", port)) as raw:
            s = context.wrap_socket(raw, server_hostname="127.0.0.1") if context else raw
            s.sendall(request)
            data = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
            if not data.startswith(b"HTTP/1.0 200"):
                raise RuntimeError("answer %r" % data[:40])
    return step


def game_login_step(port, whole):
    """One game server connection: the key exchange up to the admission
    notice, and with WHOLE the pre-login, the list and the entry too."""
    def step():
        c = KitClient(port)
        try:
            if c.exchange() != 0 or c.record() != login.admission(0):
                raise RuntimeError("no admission")
            if whole:
                for request, cat in ((PRELOGIN, login.CAT_PRELOGIN), (LIST, login.CAT_CHARACTER),
                                     (ENTRY, login.CAT_CHARA_STATE)):
                    c.send(request)
                    if login.messages_of(c.record())[0][1][0] != cat:
                        raise RuntimeError("unexpected answer")
        finally:
            c.close()
    return step


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--anchor-server", nargs=2, metavar=("READY", "PORTFILE"),
                    help="(internal) serve the canned answers for the peer of READY")
    opts = ap.parse_args()
    if opts.anchor_server:
        with open(opts.anchor_server[0]) as f:
            ports = json.load(f)
        asyncio.run(canned_server(canned_answers(ports), opts.anchor_server[1]))
        return

    with tempfile.TemporaryDirectory() as tmp:
        ready_path = os.path.join(tmp, "ready.json")
        peer = subprocess.Popen([sys.executable, "-B", os.path.join(TOOLS, "peer.py"),
                                 "--ready", ready_path, "--transcript", os.path.join(tmp, "t.jsonl"),
                                 "--lifetime", "120"], stdout=subprocess.DEVNULL)
        anchor = None
        try:
            ports = json.loads(wait_for(ready_path, peer))
            anchor_file = os.path.join(tmp, "anchor.port")
            anchor = subprocess.Popen([sys.executable, "-B", os.path.abspath(__file__),
                                       "--anchor-server", ready_path, anchor_file])
            anchor_port = int(wait_for(anchor_file, anchor))
            canned = canned_answers(ports)
            sizes = (len(canned[21]), len(canned[20]))

            with socket.create_connection(("127.0.0.1", ports["login"])) as a, \
                    socket.create_connection(("127.0.0.1", anchor_port)) as b:
                login, plain = best_rates([exchange_step(a, sizes), exchange_step(b, sizes)])
            print("peer login exchanges (21 -> 34 34, 20 -> 31 30 32): %.0f/s; anchor, plain TCP round "
                  "trips of the same bytes (%d+%d out, %d+%d in) to a Python server: %.0f/s; ratio %.2f"
                  % (login, len(framed(REC21)), len(framed(REC20)), sizes[0], sizes[1], plain,
                     login / plain))

            ctx = ssl.create_default_context(cafile=ports["certs"]["ca_a_pem"])
            token, lists = best_rates([
                http_step(ports["https"], ("POST %s HTTP/1.0\r\nAuthorization: Bearer T0K\r\n"
                                           "Content-Length: 0\r\n\r\n" % web.TOKEN_PATH).encode(), ctx),
                http_step(ports["http"], b"GET /repair.lst HTTP/1.0\r\n\r\n")])
            print("peer HTTPS token exchanges: %.0f/s; anchor, plain HTTP GETs of the repair list: %.0f/s; "
                  "ratio %.3f" % (token, lists, token / lists))

            logins, exchanges = best_rates([game_login_step(ports["game_server"], True),
                                            game_login_step(ports["game_server"], False)])
            print("peer game server logins (hello to the entry answer): %.0f/s; anchor, bare key exchanges "
                  "with the same listener (hello to the admission notice): %.0f/s; ratio %.3f"
                  % (logins, exchanges, logins / exchanges))
        finally:
            for proc in (peer, anchor):
                if proc is not None:
                    proc.terminate()
                    proc.wait()


if __name__ == "__main__":
    main()
