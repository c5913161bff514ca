#!/usr/bin/python3
"""Test peer of the client's connections: the server side of the connection
kit and of the base game socket, on 127.0.0.1 only.

It listens on two loopback ports: the game port speaks the kit's server side
(RFC 2409 1024-bit group, generator 2, Blowfish or Rijndael frames, u16
records) and the base game socket's records (category-99 bundles, ping echo,
admission notice); the control port takes one-line commands from the tests:

  next key=value ...   settings for the connections accepted from now on:
                         cipher=none|blowfish|rijndael  keylen=auto|N
                         status=N  params=good|glong|p0|p1|nonhex|peven|...
                         mode=system|game|auth  echo=0|1  admission=N
                         delivery=whole|split|bytes
                         close=accept|hello|keyex  oversized=1
  send HEX             one record (payload, at most 65,535 bytes) on the newest connection
  sendraw HEX          raw bytes on the newest connection
  close                close the newest connection
  transcript           every line recorded so far, then "end"
  reset                forget the transcript and the settings
  quit                 stop the peer

Every answer is one line ("ok", "err ...") except transcript. The peer stops
by itself after --lifetime seconds.

Whatever a client sends that the peer cannot take (a key-exchange reply that
is empty or not hex, a bad frame) is logged as an "error ..." line and ends
that connection ("closed ..."), so a test of that path sees it at once.
"""
import argparse
import asyncio
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vcekit import KitSession, CIPHER_NONE  # noqa: E402
from gamebase import GameBase, admission_notice  # noqa: E402
import game  # noqa: E402

DEFAULTS = {
    "cipher": "blowfish", "keylen": "auto", "status": None, "params": "good",
    "mode": "game", "echo": "1", "admission": None, "delivery": "whole",
    "close": None, "oversized": None,
}
OVERSIZED_FRAME_BYTES = 32768
# The largest record a u16 length can carry; a control line holds it as hex
# after the command word, so the control port reads lines of this size.
MAX_RECORD_BYTES = 0xFFFF
CONTROL_LINE_LIMIT = 2 * MAX_RECORD_BYTES + 64


class Peer:
    def __init__(self):
        self.settings = dict(DEFAULTS)
        self.transcript = []
        self.current = None
        self.stop = asyncio.Event()

    def log(self, line):
        self.transcript.append(line)


class Connection:
    def __init__(self, peer, reader, writer):
        self.peer = peer
        self.reader = reader
        self.writer = writer
        s = dict(peer.settings)
        self.settings = s
        self.session = KitSession(cipher=s["cipher"], keylen=s["keylen"], status=s["status"],
                                  params=s["params"])
        self.base = GameBase(mode=s["mode"], echo_ping=s["echo"] != "0")
        self.closed = False
        self.lock = asyncio.Lock()
        self.pending = []   # records asked for before the key exchange ended

    async def write(self, data):
        if self.closed or not data:
            return
        async with self.lock:
            delivery = self.settings["delivery"]
            try:
                if delivery == "bytes":
                    for i in range(len(data)):
                        self.writer.write(data[i:i + 1])
                        await self.writer.drain()
                        await asyncio.sleep(0.004)
                elif delivery == "split":
                    half = max(1, len(data) // 2)
                    self.writer.write(data[:half])
                    await self.writer.drain()
                    await asyncio.sleep(0.05)
                    self.writer.write(data[half:])
                    await self.writer.drain()
                else:
                    self.writer.write(data)
                    await self.writer.drain()
            except (ConnectionError, OSError):
                self.closed = True

    async def send_record(self, payload):
        if self.session.state != "open":
            self.pending.append(payload)
            return
        await self.write(self.session.wrap_record(payload))

    def close(self, why):
        if not self.closed:
            self.closed = True
            self.peer.log("closed " + why)
            try:
                self.writer.close()
            except OSError:
                pass

    async def on_open(self):
        s = self.settings
        if s["close"] == "keyex":
            self.close("after key exchange")
            return
        if s["oversized"]:
            await self.write(struct.pack(">II", OVERSIZED_FRAME_BYTES, 8))
        if s["admission"] is not None:
            await self.send_record(admission_notice(int(s["admission"])))
        pending, self.pending = self.pending, []
        for payload in pending:
            await self.send_record(payload)

    async def run(self):
        self.peer.log("accept")
        if self.settings["close"] == "accept":
            self.close("on accept")
            return
        if self.session.state == "open":
            await self.on_open()
        while not self.closed:
            try:
                data = await self.reader.read(65536)
            except (ConnectionError, OSError):
                data = b""
            if not data:
                if not self.closed:
                    self.peer.log("eof")
                    self.close("by client")
                return
            was_open = self.session.state == "open"
            try:
                out, records, lines = self.session.feed(data)
            except Exception as e:  # noqa: BLE001 - whatever the client sent, the test must see it
                self.peer.log("error protocol %s: %s" % (type(e).__name__, e))
                self.close("protocol error")
                return
            for line in lines:
                self.peer.log(line)
            if self.settings["close"] == "hello" and any(l.startswith("hello") for l in lines):
                self.close("after hello")
                return
            await self.write(out)
            if self.session.failed:
                self.close("kit error")
                return
            if not was_open and self.session.state == "open":
                await self.on_open()
            for record in records:
                rec_lines, replies = self.base.on_record(record)
                if self.base.mode == "game":
                    rec_lines += game.describe(record)
                for line in rec_lines:
                    self.peer.log(line)
                for reply in replies:
                    await self.send_record(reply)


async def control(peer, reader, writer):
    try:
        while True:
            try:
                line = await reader.readline()
            except ValueError:  # longer than the control port takes
                writer.write(b"err line too long\n")
                await writer.drain()
                return
            if not line:
                return
            words = line.decode("ascii", "replace").split()
            if not words:
                continue
            cmd, args = words[0], words[1:]
            answer = "ok"
            conn = peer.current
            try:
                if cmd == "next":
                    for a in args:
                        k, _, v = a.partition("=")
                        if k not in DEFAULTS:
                            raise ValueError("unknown setting " + k)
                        peer.settings[k] = None if v in ("", "none") and k != "cipher" else v
                elif cmd == "send":
                    if not conn or conn.closed:
                        raise ValueError("no connection")
                    payload = bytes.fromhex(args[0] if args else "")
                    if len(payload) > MAX_RECORD_BYTES:
                        raise ValueError("record of %d bytes" % len(payload))
                    await conn.send_record(payload)
                elif cmd == "sendraw":
                    if not conn or conn.closed:
                        raise ValueError("no connection")
                    await conn.write(bytes.fromhex(args[0]))
                elif cmd == "close":
                    if not conn or conn.closed:
                        raise ValueError("no connection")
                    conn.close("by peer")
                elif cmd == "transcript":
                    writer.write(("".join(l + "\n" for l in peer.transcript) + "end\n").encode())
                    await writer.drain()
                    continue
                elif cmd == "reset":
                    peer.settings = dict(DEFAULTS)
                    peer.transcript.clear()
                elif cmd == "quit":
                    peer.stop.set()
                else:
                    raise ValueError("unknown command " + cmd)
            except (ValueError, IndexError) as e:
                answer = "err %s" % e
            writer.write((answer + "\n").encode())
            await writer.drain()
    except (ConnectionError, OSError):
        pass
    finally:
        writer.close()


async def start_servers(peer, port, control_port):
    """The game and control listeners on loopback (port 0: any free one)."""

    async def on_game(reader, writer):
        conn = Connection(peer, reader, writer)
        peer.current = conn
        await conn.run()

    game = await asyncio.start_server(on_game, "127.0.0.1", port)
    ctl = await asyncio.start_server(lambda r, w: control(peer, r, w), "127.0.0.1", control_port,
                                     limit=CONTROL_LINE_LIMIT)
    return game, ctl


async def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--port", type=int, default=0, help="game port (0: any free one)")
    ap.add_argument("--control-port", type=int, default=0)
    ap.add_argument("--portfile", help="write 'GAMEPORT CONTROLPORT' here once listening")
    ap.add_argument("--lifetime", type=float, default=900.0, help="stop after this many seconds")
    opts = ap.parse_args()

    peer = Peer()
    game, ctl = await start_servers(peer, opts.port, opts.control_port)
    game_port = game.sockets[0].getsockname()[1]
    ctl_port = ctl.sockets[0].getsockname()[1]
    if opts.portfile:
        tmp = opts.portfile + ".tmp"
        with open(tmp, "w") as f:
            f.write("%d %d\n" % (game_port, ctl_port))
        os.replace(tmp, opts.portfile)
    print("peer: game port %d, control port %d" % (game_port, ctl_port), flush=True)
    try:
        await asyncio.wait_for(peer.stop.wait(), timeout=opts.lifetime)
    except asyncio.TimeoutError:
        print("peer: lifetime over", flush=True)
    game.close()
    ctl.close()


if __name__ == "__main__":
    asyncio.run(main())
