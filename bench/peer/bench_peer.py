#!/usr/bin/python3
"""Throughput of the test peer's service listeners for a Python client on
loopback, each next to an anchor measured in the same run:

- login exchanges per second (record 21 answered by two 34s, then record 20
  answered by 31, 30 and 32, on one connection), next to plain TCP round trips
  of the same byte counts to a Python server that answers canned bytes;
- HTTPS token exchanges per second (one TLS connection each, as the client
  makes them), next to plain HTTP GETs of the repair list.
"""
import asyncio
import os
import socket
import ssl
import struct
import sys
import tempfile
import threading
import time

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "tools", "peer")
sys.path.insert(0, os.path.abspath(TOOLS))

import peer as peer_module  # noqa: E402
import system  # noqa: E402
import web  # noqa: E402

SECONDS = 2.0
REC21 = bytes.fromhex("15 00000001 0007B035 00002710 00000011")
REC20 = bytes.fromhex("14 0007B035")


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


class Loop:
    """An event loop in a thread, for the servers."""

    def __init__(self):
        self.loop = asyncio.new_event_loop()
        self.thread = threading.Thread(target=self.loop.run_forever, daemon=True)
        self.thread.start()

    def run(self, coroutine):
        return asyncio.run_coroutine_threadsafe(coroutine, self.loop).result(60)


async def canned_server(answers):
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

    return await asyncio.start_server(on_client, "127.0.0.1", 0)


def rate(step):
    """Steps per second over SECONDS, after one warm-up step."""
    step()
    n, start = 0, time.perf_counter()
    while time.perf_counter() - start < SECONDS:
        step()
        n += 1
    return n / (time.perf_counter() - start)


def exchange_rate(port, sizes):
    with socket.create_connection(("127.0.0.1", port)) as s:
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

        def step():
            s.sendall(framed(REC21))
            read_exactly(s, sizes[0])
            s.sendall(framed(REC20))
            read_exactly(s, sizes[1])
        return rate(step)


def http_rate(port, request, context=None):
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
    return rate(step)


def main():
    loop = Loop()
    with tempfile.TemporaryDirectory() as tmp:
        p = peer_module.Peer()
        loop.run(peer_module.start_servers(p, 0, 0))
        loop.run(peer_module.start_services(p, False, os.path.join(tmp, "certs")))
        answers = system.SystemAnswers(p.values, p.faults, {k: v or 0 for k, v in p.ports.items()})
        canned = {21: b"".join(framed(r) for r in answers.answer(system.parse(REC21))),
                  20: b"".join(framed(r) for r in answers.answer(system.parse(REC20)))}
        sizes = (len(canned[21]), len(canned[20]))
        anchor = loop.run(canned_server(canned))
        anchor_port = anchor.sockets[0].getsockname()[1]

        login = exchange_rate(p.ports["login"], sizes)
        plain = exchange_rate(anchor_port, sizes)
        print("peer login exchanges (21 -> 34 34, 20 -> 31 30 32): %.0f/s; anchor, plain TCP round trips "
              "of the same bytes (%d+%d out, %d+%d in) to a Python server: %.0f/s; ratio %.2f"
              % (login, len(framed(REC21)), len(framed(REC20)), sizes[0], sizes[1], plain, login / plain))

        ctx = ssl.create_default_context(cafile=p.cert_paths["ca_a_pem"])
        token = http_rate(p.ports["https"], ("POST %s HTTP/1.0\r\nAuthorization: Bearer T0K\r\n"
                                             "Content-Length: 0\r\n\r\n" % web.TOKEN_PATH).encode(), ctx)
        lists = http_rate(p.ports["http"], b"GET /repair.lst HTTP/1.0\r\n\r\n")
        print("peer HTTPS token exchanges: %.0f/s; anchor, plain HTTP GETs of the repair list: %.0f/s; "
              "ratio %.3f" % (token, lists, token / lists))


if __name__ == "__main__":
    main()
