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
                       and, for the game server listener, every switch of
                       login.py and world.py (prelogin=R list-silent=1
                       position=off silent=44 ...) and role=port|town|sea (the
                       field the player enters); echo=0 there is no-echo,
                       "none" unsets a setting
  push NAME [key=value]...   one named in-world message (world.py's PUSHES, or
                       its number: "101/21") in a bundle on the newest game
                       server connection
  send HEX             one record (payload, at most 65,535 bytes) on the newest connection
  sendraw HEX          raw bytes on the newest connection
  close                close the newest connection
  transcript           every line recorded so far, then "end"
  fault NAME[=VALUE][:once]  set a fault switch (see scenario.py)
  reset                forget the transcript, the settings, the switches and the
                       characters made, deleted or renamed
  quit                 stop the peer

Beside the game port it serves, on 127.0.0.1 only, the game server's login
side and, after it, its in-world side (mode 2, login.py and world.py; the
world records name its port; --role chooses the field the player enters, and
a role whose field the scenario lacks is refused at start), the login server's
system records (mode 1), the authentication records of the terms step (mode 3), the
repair site over HTTP and the token service over HTTPS; their events go to
the JSON-lines transcript (--transcript) and all ports to the ready file
(--ready), written last.

Every answer is one line ("ok", "err ...") except transcript. The peer stops
by itself after --lifetime seconds.

Whatever a client sends that the peer cannot take (a key-exchange reply that
is empty or not hex, a bad frame) is logged as an "error ..." line and ends
that connection ("closed ..."), so a test of that path sees it at once.
"""
import argparse
import asyncio
import itertools
import json
import os
import socket
import ssl
import struct
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vcekit import KitSession, CIPHER_NONE  # noqa: E402
from gamebase import GameBase, admission_notice  # noqa: E402
import game  # noqa: E402
import login  # noqa: E402
import world  # noqa: E402
import auth  # noqa: E402
import certs  # noqa: E402
import scenario  # noqa: E402
import system  # noqa: E402
import web  # noqa: E402

DEFAULTS = {
    "cipher": "blowfish", "keylen": "auto", "status": None, "params": "good",
    "mode": "game", "echo": "1", "admission": None, "delivery": "whole",
    "close": None, "oversized": None,
}
# The game server listener's switches; "admission" is shared with the game port.
DEFAULTS.update({name: None for name in login.SWITCHES if name not in DEFAULTS})
# The in-world side's switches and the role whose field the player enters.
DEFAULTS.update({name: None for name in world.SWITCHES})
DEFAULTS["role"] = None
OVERSIZED_FRAME_BYTES = 32768
# The largest record a u16 length can carry; a control line holds it as hex
# after the command word, so the control port reads lines of this size.
MAX_RECORD_BYTES = 0xFFFF
CONTROL_LINE_LIMIT = 2 * MAX_RECORD_BYTES + 64
LOOPBACK = "127.0.0.1"
FIXED_PORTS = {"login": 9070, "https": 9443}
# Bounds of one service connection: records taken, seconds for an HTTP request.
MAX_RECORDS_PER_CONNECTION = 100000
REQUEST_SECONDS = 30
TRANSCRIPT_MEMORY = 100000


def loopback_only(host):
    """The one address the listeners bind; anything else is refused."""
    if host != LOOPBACK:
        raise ValueError("the peer listens on %s only, not %s" % (LOOPBACK, host))
    return host


class Transcript:
    """One JSON line per event of the service listeners, with milliseconds
    since the start; the newest events are kept in memory too."""

    def __init__(self, path=None):
        self.start = time.monotonic()
        if path:
            os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
        self.file = open(path, "a", encoding="utf-8") if path else None
        self.events = []

    def write(self, flush=True, **event):
        """Adds one event; with flush=False it reaches the file at the next
        flush (a connection flushes before it sends what the events say)."""
        line = {"ms": int((time.monotonic() - self.start) * 1000)}
        line.update(event)
        self.events.append(line)
        if len(self.events) > TRANSCRIPT_MEMORY:
            del self.events[:len(self.events) - TRANSCRIPT_MEMORY]
        if self.file:
            self.file.write(json.dumps(line, separators=(",", ":")) + "\n")
            if flush:
                self.file.flush()

    def flush(self):
        if self.file:
            self.file.flush()

    def close(self):
        if self.file:
            self.file.close()
            self.file = None


class Peer:
    def __init__(self, values=None, faults=None, transcript=None):
        self.settings = dict(DEFAULTS)
        self.transcript = []
        self.current = None
        self.stop = asyncio.Event()
        self.values = values or scenario.Values()
        self.faults = faults or scenario.Faults()
        self.events = transcript or Transcript()
        self.numbers = itertools.count(1)
        self.ports = {}
        self.account = login.Account(self.values.scenario)
        self.world = world.World(self.values.scenario, self.account.section["characters"][0])
        self.role = "port"
        self.game_connection = None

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


class ServiceConnection:
    """One connection to the login or the auth listener: kit records in,
    answers out. The peer never closes first, except for the drop-after
    switch, a broken key exchange or the record bound."""

    def __init__(self, peer, listener, reader, writer, session, parse, answers, describe):
        self.peer, self.listener = peer, listener
        self.reader, self.writer = reader, writer
        self.session, self.parse, self.answers, self.describe = session, parse, answers, describe
        self.number = next(peer.numbers)
        self.sent = 0
        drop = peer.faults.take("drop-after")
        self.drop_after = int(drop.value) if drop else None

    def log(self, event, flush=True, **fields):
        self.peer.events.write(flush, listener=self.listener, conn=self.number, event=event, **fields)

    def put(self, out):
        """Sends OUT after the events that describe it are in the file."""
        self.peer.events.flush()
        self.writer.write(out)

    def close(self, by, why=None):
        self.log("close", by=by, **({"why": why} if why else {}))
        try:
            self.writer.close()
        except OSError:
            pass

    def send(self, payload, out):
        """Adds one record to OUT, which the caller writes once per answer."""
        out += self.session.wrap_record(payload)
        self.sent += 1
        self.log("record", False, dir="out", type=payload[0], fields=self.describe(payload), hex=payload.hex())

    async def run(self):
        self.log("open")
        sock = self.writer.get_extra_info("socket")
        if sock is not None:
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        taken = 0
        try:
            while True:
                data = await self.reader.read(65536)
                if not data:
                    return self.close("client")
                was_open = self.session.state == "open"
                out, records, lines = self.session.feed(data)
                for line in lines:
                    if line.startswith(("hello", "params", "reply")):
                        self.log("kit", dir="in" if not line.startswith("params") else "out", text=line)
                if out:
                    self.writer.write(out)
                    await self.writer.drain()
                if self.session.failed:
                    stage = "frame" if was_open else "key exchange"
                    return self.close("peer", "%s: %s" % (stage, self.session.failed))
                if not was_open and self.session.state == "open":
                    await self.on_open()
                for payload in records:
                    taken += 1
                    if taken > MAX_RECORDS_PER_CONNECTION:
                        return self.close("peer", "record bound")
                    if not await self.on_record(payload):
                        return self.close("peer", "drop-after")
                self.peer.events.flush()
        except (ConnectionError, OSError) as e:
            self.log("close", by="client", why=type(e).__name__)

    async def on_open(self):
        """Called once the key exchange has ended."""

    async def on_record(self, payload):
        """Answers one record; False when the connection is to be dropped."""
        try:
            fields = self.parse(payload)
        except ValueError as e:
            self.log("record", dir="in", type=payload[0] if payload else None,
                     error=str(e), hex=payload.hex())
            return True
        self.log("record", False, dir="in", type=fields["type"], fields=fields, hex=payload.hex())
        out = bytearray()
        for reply in self.answers.answer(fields):
            self.send(reply, out)
            if self.drop_after is not None and self.sent >= self.drop_after:
                self.put(out)
                await self.writer.drain()
                return False
        if out:
            self.put(out)
            await self.writer.drain()
        return True


class GameServerConnection(ServiceConnection):
    """One connection to the game server listener: the key exchange (8-byte
    key), the admission notice, then the login script of login.py. Every
    request, answer, ping and error is one transcript event."""

    def __init__(self, peer, reader, writer):
        self.peer, self.listener = peer, "game_server"
        self.reader, self.writer = reader, writer
        self.number = next(peer.numbers)
        s = peer.settings
        settings = {k: s.get(k) for k in login.SWITCHES + world.SWITCHES}
        if s.get("echo") == "0":
            settings["no-echo"] = "1"
        token = peer.values["token"]
        self.script = login.LoginScript(peer.account, peer.faults, settings,
                                        (token["access_token"], token["refresh_token"]),
                                        peer.world, s.get("role") or peer.role)
        self.session = KitSession(cipher="blowfish", keylen=str(login.KEY_LENGTH))
        self.closed = False
        self.timers = []
        peer.game_connection = self

    def close(self, by, why=None):
        if self.closed and by != "peer-timer":
            return
        self.closed = True
        super().close("peer" if by == "peer-timer" else by, why)

    async def answer(self, events, records):
        for e in events:
            name = e.pop("event")
            self.log(name, False, **e)
        if self.closed:
            return
        self.put(b"".join(self.session.wrap_record(r) for r in records))
        await self.writer.drain()
        later, self.script.world.later = self.script.world.later, []
        for delay, action, payload in later:
            self.timers.append(asyncio.ensure_future(self.after(delay, action, payload)))

    async def after(self, delay, action, payload):
        """A timed switch of the in-world side, DELAY seconds on."""
        await asyncio.sleep(delay)
        if self.closed:
            return
        try:
            if action == "close":
                self.close("peer-timer", "drop-in-world")
                return
            if action == "field-change":
                message = self.script.world.change_field(payload)
                self.log("field-change", False, role=payload)
            else:
                message = payload
            await self.push([message])
        except (ConnectionError, OSError):
            pass

    async def push(self, messages):
        """Messages of the in-world side in one bundle, unasked."""
        rec = login.bundle(messages)
        self.log("push", False, cat=messages[-1][0], sub=messages[-1][1], messages=[m.hex() for m in messages],
                 hex=rec.hex())
        self.put(self.session.wrap_record(rec))
        await self.writer.drain()

    async def run(self):
        try:
            await super().run()
        finally:
            self.closed = True
            for t in self.timers:
                t.cancel()

    async def on_open(self):
        await self.answer(*self.script.opening())

    async def on_record(self, payload):
        try:
            events, records = self.script.on_record(payload)
        except Exception as e:  # noqa: BLE001 - whatever a client sends, the peer goes on
            events, records = [{"event": "error", "error": "%s: %s" % (type(e).__name__, e),
                                "hex": payload.hex()}], []
        await self.answer(events, records)
        return True


async def web_connection(peer, listener, reader, writer, route, tls=None):
    number = next(peer.numbers)

    def log(event, **fields):
        peer.events.write(listener=listener, conn=number, event=event, **fields)

    log("open")
    if tls is not None:
        # The handshake runs here rather than in the listener, where a failed
        # one would end the connection without a word to this handler.
        try:
            await writer.start_tls(tls, ssl_handshake_timeout=REQUEST_SECONDS)
        except (ssl.SSLError, ConnectionError, OSError, asyncio.TimeoutError) as e:
            log("tls-failure", error=tls_error_text(e))
            writer.transport.abort()
            log("close", by="peer", why="tls-failure")
            return
    try:
        try:
            method, path, headers, body = await asyncio.wait_for(web.read_request(reader),
                                                                 REQUEST_SECONDS)
        except (web.BadRequest, asyncio.TimeoutError) as e:
            log("http", error=str(e) or type(e).__name__, status=400)
            writer.write(web.response(400, b""))
            await writer.drain()
            return
        status, answer = route(method, path)
        log("http", method=method, path=path, authorization=headers.get("authorization"),
            body_length=len(body), status=status)
        writer.write(web.response(status, answer))
        await writer.drain()
    except (ConnectionError, OSError, ssl.SSLError) as e:
        log("close", by="client", why=type(e).__name__)
        return
    finally:
        try:
            writer.close()
        except (OSError, RuntimeError):
            pass
    log("close", by="peer")


def tls_error_text(e):
    """What went wrong in a handshake, in the words of the TLS library."""
    if isinstance(e, ssl.SSLError):
        return "%s: %s" % (type(e).__name__, e.reason or e)
    if isinstance(e, asyncio.TimeoutError):
        return "TimeoutError: no handshake within %d s" % REQUEST_SECONDS
    return "%s: %s" % (type(e).__name__, e or "closed during the handshake")


async def start_services(peer, fixed_ports=False, cert_folder=None):
    """The login, auth, http and https listeners (a refused one is None);
    fills peer.ports. The game port must be in peer.ports already."""
    v, faults = peer.values, peer.faults
    servers = {}

    async def bind(name, handler):
        port = FIXED_PORTS.get(name, 0) if fixed_ports else 0
        server = await asyncio.start_server(handler, loopback_only(LOOPBACK), port)
        servers[name] = server
        peer.ports[name] = server.sockets[0].getsockname()[1]

    site = web.Site(v)
    routes = web.Routes(v, faults, site)
    paths = certs.ensure(cert_folder) if cert_folder else None
    contexts = {}
    if paths:
        for tag in ("a", "b"):
            ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            ctx.load_cert_chain(paths["server_%s_pem" % tag], paths["server_%s_key" % tag])
            contexts[tag] = ctx
    peer.cert_paths = paths

    def choose(ssl_object, server_name, context):
        # Runs inside each handshake: token-untrusted serves certificate B.
        tag = "b" if faults.take("token-untrusted") else "a"
        ssl_object.context = contexts[tag]
        peer.events.write(listener="https", event="tls-hello", server_name=server_name,
                          certificate=tag.upper())

    if paths:
        contexts["a"].sni_callback = choose

    await bind("http", lambda r, w: web_connection(peer, "http", r, w, routes.repair))
    if paths:
        await bind("https", lambda r, w: web_connection(peer, "https", r, w, routes.token,
                                                        contexts["a"]))
    else:
        peer.ports["https"] = None

    await bind("game_server", lambda r, w: GameServerConnection(peer, r, w).run())
    if not faults.standing("refuse-auth"):
        await bind("auth", lambda r, w: ServiceConnection(
            peer, "auth", r, w, KitSession(cipher="blowfish", keylen=str(auth.KEY_LENGTH)),
            auth.parse, auth.AuthAnswers(faults), auth.describe).run())
    else:
        peer.ports["auth"] = None
    ports_for_records = lambda: {k: (p or 0) for k, p in peer.ports.items()}
    if not faults.standing("refuse-login"):
        answers = system.SystemAnswers(v, faults, None)
        await bind("login", lambda r, w: ServiceConnection(
            peer, "login", r, w, KitSession(cipher=CIPHER_NONE), system.parse, answers,
            system.describe).run())
        answers.ports = ports_for_records()
    else:
        peer.ports["login"] = None
    return servers


def write_ready(path, data):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1)
    os.replace(tmp, path)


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
                        value = None if v in ("", "none") and k != "cipher" else v
                        if k in login.SWITCHES and value is not None:
                            login.check_switch(k, value)
                        if k in world.SWITCHES and value is not None:
                            world.check_switch(k, value)
                        if k == "role" and value is not None:
                            peer.world.field(value)
                        peer.settings[k] = value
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
                elif cmd == "push":
                    g = peer.game_connection
                    if not g or g.closed or g.session.state != "open":
                        raise ValueError("no game connection")
                    values = dict(a.partition("=")[::2] for a in args[1:])
                    if not args:
                        raise ValueError("push takes a message name")
                    message = world.build_push(args[0], values)
                    await g.push([message])
                elif cmd == "fault":
                    if len(args) != 1:
                        raise ValueError("fault takes one switch")
                    peer.faults.add(args[0])
                elif cmd == "reset":
                    peer.settings = dict(DEFAULTS)
                    peer.transcript.clear()
                    peer.faults.clear()
                    peer.account.reset()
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

    game = await asyncio.start_server(on_game, loopback_only(LOOPBACK), port)
    ctl = await asyncio.start_server(lambda r, w: control(peer, r, w), loopback_only(LOOPBACK),
                                     control_port, limit=CONTROL_LINE_LIMIT)
    peer.ports["game"] = game.sockets[0].getsockname()[1]
    peer.ports["control"] = ctl.sockets[0].getsockname()[1]
    return game, ctl


async def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--port", type=int, default=0, help="game port (0: any free one)")
    ap.add_argument("--control-port", type=int, default=0)
    ap.add_argument("--portfile", help="write 'GAMEPORT CONTROLPORT' here once listening")
    ap.add_argument("--lifetime", type=float, default=300.0, help="stop after this many seconds")
    ap.add_argument("--scenario", help="scenario file (default: the generator's test world)")
    ap.add_argument("--ready", help="write every port here (JSON), last of all")
    ap.add_argument("--transcript", help="append one JSON line per service event here")
    ap.add_argument("--certs", help="certificate folder (default: 'certs' beside the ready file)")
    ap.add_argument("--fault", action="append", default=[], help="NAME[=VALUE][:once]")
    ap.add_argument("--fixed-ports", action="store_true", help="login on 9070, https on 9443")
    ap.add_argument("--bind", default=LOOPBACK, help="listen address (127.0.0.1 only)")
    ap.add_argument("--role", default="port", choices=world.ROLES,
                    help="the field the player enters: the scenario's field of this role")
    opts = ap.parse_args()
    try:
        loopback_only(opts.bind)
        faults = scenario.Faults(opts.fault)
    except ValueError as e:
        ap.error(str(e))

    values = scenario.Values(opts.scenario)
    try:
        # A role whose field the scenario lacks is refused here, by name.
        world.World(values.scenario, login.Account(values.scenario).section["characters"][0]).field(opts.role)
    except (world.WorldError, ValueError, IndexError) as e:
        ap.error(str(e))
    transcript = Transcript(opts.transcript)
    peer = Peer(values, faults, transcript)
    peer.role = opts.role
    game, ctl = await start_servers(peer, opts.port, opts.control_port)
    game_port, ctl_port = peer.ports["game"], peer.ports["control"]
    cert_folder = opts.certs
    if cert_folder is None and opts.ready:
        cert_folder = os.path.join(os.path.dirname(os.path.abspath(opts.ready)), "certs")
    services = await start_services(peer, opts.fixed_ports, cert_folder)
    if opts.portfile:
        tmp = opts.portfile + ".tmp"
        with open(tmp, "w") as f:
            f.write("%d %d\n" % (game_port, ctl_port))
        os.replace(tmp, opts.portfile)
    if opts.ready:
        ready = dict(peer.ports)
        ready["pid"] = os.getpid()
        ready["transcript"] = os.path.abspath(opts.transcript) if opts.transcript else None
        ready["certs"] = peer.cert_paths
        write_ready(opts.ready, ready)
    print("peer: ports %s" % json.dumps(peer.ports, sort_keys=True), flush=True)
    try:
        await asyncio.wait_for(peer.stop.wait(), timeout=opts.lifetime)
    except asyncio.TimeoutError:
        print("peer: lifetime over", flush=True)
    for server in [game, ctl] + list(services.values()):
        server.close()
    transcript.close()


if __name__ == "__main__":
    asyncio.run(main())
