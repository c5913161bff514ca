#!/usr/bin/python3
"""Entry exchanges per second with the test peer's game server listener for a
Python client on loopback, next to an anchor measured in the same run.

One entry exchange, on one enciphered mode-2 connection: the field request
(14/1) answered, then the player's four pieces (41, 42, 44, 46) asked in one
bundle and answered in one bundle. The anchor: plain TCP round trips of the
same byte counts on the wire (frame headers and cipher padding included) to
a Python echo server, which sends back each request's bytes, repeated to the
length the request asks for.

The peer and the echo server each run in a process of their own, as in
bench_peer.py; both sides are warmed up, then measured in alternating rounds,
and each side's best round counts.
"""
import argparse
import asyncio
import json
import os
import socket
import struct
import subprocess
import sys
import tempfile
import time

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "tools", "peer")
sys.path.insert(0, os.path.abspath(TOOLS))

import login  # noqa: E402
from kitclient import KitClient  # noqa: E402
from vcekit import BlockCipher, KitSession  # noqa: E402

ROUND_SECONDS = 1.0
WARM_UP_SECONDS = 0.5
ROUNDS = 3
FIELD = login.bundle([bytes.fromhex("0e010001")])
PIECES = login.bundle([bytes.fromhex(h) for h in ("0a290002000003e9", "0a2a0003000003e9",
                                                   "0a2c0004000003e9", "0a2e0005")])
# Answer bytes of the default scenario's port: 14/1 with the player alone
# (32), then 41 (24), 42 (48), 44 (29) and 46 (108).
FIELD_ANSWER_BYTES = 32
PIECES_ANSWER_BYTES = (24, 48, 29, 108)


def wire_bytes(payload_length):
    """Bytes on the wire of one record of PAYLOAD_LENGTH in a Blowfish frame."""
    session = KitSession(cipher="blowfish")
    session._cipher = BlockCipher("blowfish", bytes(8))
    return len(session.wrap_stream(bytes(2 + payload_length)))


def read_exactly(sock, n):
    data = bytearray()
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise EOFError("closed after %d of %d bytes" % (len(data), n))
        data += chunk
    return bytes(data)


async def echo_server(port_file):
    """[u32 n][u32 answer length][n - 4 bytes] in; the request's bytes,
    repeated to the answer length, back."""

    async def on_client(reader, writer):
        try:
            while True:
                n, want = struct.unpack(">II", await reader.readexactly(8))
                body = struct.pack(">I", want) + await reader.readexactly(n - 4)
                writer.write((body * (want // len(body) + 1))[:want])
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


def entry_step(client):
    def step():
        client.send(FIELD)
        answer = login.messages_of(client.record())
        if len(answer) != 1 or answer[0][1][:2] != b"\x0e\x01":
            raise RuntimeError("no field answer")
        client.send(PIECES)
        if [m[1] for _, m in login.messages_of(client.record())] != [41, 42, 44, 46]:
            raise RuntimeError("the pieces did not come back in one bundle")
    return step


def echo_step(sock, trips):
    """TRIPS: (bytes out, bytes in) of each round trip."""
    requests = [(struct.pack(">II", out - 4, back) + bytes(out - 8), back) for out, back in trips]

    def step():
        for request, back in requests:
            sock.sendall(request)
            read_exactly(sock, back)
    return step


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--echo-server", metavar="PORTFILE", help="(internal) run the echo server")
    opts = ap.parse_args()
    if opts.echo_server:
        asyncio.run(echo_server(opts.echo_server))
        return

    trips = [(wire_bytes(len(FIELD)), wire_bytes(1 + 2 + FIELD_ANSWER_BYTES)),
             (wire_bytes(len(PIECES)), wire_bytes(1 + sum(2 + n for n in PIECES_ANSWER_BYTES)))]
    with tempfile.TemporaryDirectory() as tmp:
        ready_path = os.path.join(tmp, "ready.json")
        peer = subprocess.Popen([sys.executable, "-B", os.path.join(TOOLS, "peer.py"),
                                 "--ready", ready_path, "--transcript", os.path.join(tmp, "t.jsonl"),
                                 "--certs", os.path.join(tmp, "certs"), "--lifetime", "120"],
                                stdout=subprocess.DEVNULL)
        echo = None
        try:
            ports = json.loads(wait_for(ready_path, peer))
            echo_file = os.path.join(tmp, "echo.port")
            echo = subprocess.Popen([sys.executable, "-B", os.path.abspath(__file__), "--echo-server", echo_file])
            echo_port = int(wait_for(echo_file, echo))
            client = KitClient(ports["game_server"])
            if client.exchange() != 0 or client.record() != login.admission(0):
                raise RuntimeError("no admission")
            with socket.create_connection(("127.0.0.1", echo_port)) as plain:
                plain.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                entries, echoes = best_rates([entry_step(client), echo_step(plain, trips)])
            client.close()
            print("peer entry exchanges (14/1 answered, then 41 42 44 46 answered in one bundle): %.0f/s; "
                  "anchor, plain TCP round trips of the same wire bytes (%d out %d in, %d out %d in) to a "
                  "Python echo server: %.0f/s; ratio %.2f"
                  % (entries, trips[0][0], trips[0][1], trips[1][0], trips[1][1], echoes, entries / echoes))
        finally:
            for proc in (peer, echo):
                if proc is not None:
                    proc.terminate()
                    proc.wait()


if __name__ == "__main__":
    main()
