#!/usr/bin/python3
"""Checks of the peer's service listeners: the login server's system records,
the authentication records, the repair site and the token service, the fault
switches and the transcript. Byte tables first, then Python clients on
loopback against the peer running in this process."""
import asyncio
import json
import os
import secrets
import socket
import ssl
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import auth  # noqa: E402
import peer as peer_module  # noqa: E402
import scenario  # noqa: E402
import system  # noqa: E402
import web  # noqa: E402
from vcekit import (KitSession, BlockCipher, RFC2409_PRIME_1024, key_from_secret, kit_hex,  # noqa: E402
                    parse_kit_hex)

GUARD_SECONDS = 30
CERTS = tempfile.TemporaryDirectory()  # made once for every check here
SC = 503861
PORTS = {"https": 9443, "auth": 9100, "http": 8080, "game_server": 40000}
H = bytes.fromhex


def records_of(stream):
    """Split a plain kit stream into its u16-framed records."""
    session = KitSession(cipher="none")
    _, records, _ = session.feed(stream)
    return records


def answers(faults=(), ports=PORTS):
    return system.SystemAnswers(scenario.Values(), scenario.Faults(faults), dict(ports))


REC23 = H("17 00000001 0007B035 00009C40")
REC21 = H("15 00000001 0007B035 00002710 00000011")
REC20 = H("14 0007B035")
AUTH12 = H("0C 00000001 00000001 00000002 00000000") + b"tester\0" + H("00000000")
AUTH13 = H("0D") + AUTH12[1:]


def url_record(ports=PORTS):
    urls = ("http://127.0.0.1:%d/repair.lst\nhttp://127.0.0.1:%d/files/" % (ports["http"], ports["http"]))
    return H("22 0007B035 00009C40 00000001 01 01") + bytes([len(urls)]) + urls.encode() + H("00 00")


def world_record(port):
    return (H("1E 0001 0000 00000000 04") + b"Test" + H("00 09") + b"127.0.0.1" + struct.pack(">H", port)
            + H("09 0000 0D 01 00000001 00000000 00000000"))


class SystemRecordTest(unittest.TestCase):
    def test_client_records_are_parsed_with_their_length_prefix(self):
        cases = [
            ("23", H("000D 17 00000001 0007B035 00009C40"), {"type": 23, "one": 1, "service": SC, "key": 40000}),
            ("21", H("0011 15 00000001 0007B035 00002710 00000011"),
             {"type": 21, "entries": [{"service": SC, "id": 10000, "version": 17}]}),
            ("20", H("0005 14 0007B035"), {"type": 20, "service": SC, "account": 0}),
            ("20 with b", H("0009 14 0007B035 00000005"), {"type": 20, "service": SC, "account": 5}),
            ("29", H("0005 1D 00000064"), {"type": 29, "tick": 100}),
        ]
        for name, stream, fields in cases:
            with self.subTest(name):
                (rec,) = records_of(stream)
                self.assertEqual(fields, system.parse(rec))

    def test_records_the_login_server_cannot_take_are_refused(self):
        cases = [
            ("empty", b""), ("short 23", REC23[:12]), ("long 23", REC23 + b"\0"),
            ("short 21", H("15 000000")), ("21 without entries", H("15 00000000")),
            ("21 with 43 entries", H("15 0000002B") + bytes(12 * 43)),
            ("21 shorter than its count", REC21[:-1]), ("short 20", H("14 0007B0")),
            ("20 of 7 bytes", H("14 0007B035 0000")), ("unknown type", H("63 00")),
        ]
        for name, payload in cases:
            with self.subTest(name):
                with self.assertRaises(system.RecordError):
                    system.parse(payload)
        # 42 entries still fit the client's buffer.
        rec = H("15 0000002A") + H("0007B035 00002710 00000001") * 42
        self.assertEqual(42, len(system.parse(rec)["entries"]))

    def test_default_answers_carry_the_listed_bytes(self):
        a = answers()
        r23 = a.answer(system.parse(REC23))
        self.assertEqual(2, len(r23))
        self.assertEqual(H("22 0007B035 00009C40 00000001 01 00 00 16") + b"127.0.0.1:9443/account"
                         + H("0E") + b"127.0.0.1:9100", r23[0])
        self.assertEqual(url_record(), r23[1])
        r21 = a.answer(system.parse(REC21))
        self.assertEqual([H("22 0007B035 00002710 00000000 00 00 00 16") + b"127.0.0.1:9443/account"
                          + H("0E") + b"127.0.0.1:9100",
                          H("22 0007B035 00002710 00000000 01 01 00 00 00")], r21)
        self.assertEqual([H("1F 0001"), world_record(40000), H("20")], a.answer(system.parse(REC20)))
        self.assertEqual([], a.answer(system.parse(H("1D 00000001"))))

    def test_world_port_goes_out_as_its_sixteen_bits(self):
        for port, wire in ((1234, H("04D2")), (32767, H("7FFF")), (32768, H("8000")), (40000, H("9C40"))):
            with self.subTest(port):
                rec = system.world(scenario.DEFAULTS["worlds"][0], port)
                self.assertEqual(wire, rec[25:27])
                self.assertEqual(port, struct.unpack(">h", wire)[0] & 0xFFFF)

    def test_counts_of_byte_arrays(self):
        self.assertEqual(b"\xfc" + bytes(252), system.byte_array(bytes(252)))
        self.assertEqual(H("FD 000000FD") + bytes(253), system.byte_array(bytes(253)))
        self.assertEqual(H("00"), system.byte_array(b""))
        rec = system.version_notice(SC, 10000, 1, 1, 1, bytes(300))
        self.assertEqual(H("FD 0000012C"), rec[15:20])


class AuthRecordTest(unittest.TestCase):
    def test_records_and_answers(self):
        self.assertEqual({"type": 12, "one": 1, "service": 1, "account": 2, "zero": 0, "text": "tester", "c": 0},
                         auth.parse(AUTH12))
        a = auth.AuthAnswers(scenario.Faults())
        self.assertEqual([H("0C 00000000 00000001")], a.answer(auth.parse(AUTH12)))
        self.assertEqual([H("0D 00000000 00000000")], a.answer(auth.parse(AUTH13)))
        for name, payload in (("short", AUTH12[:20]), ("no text end", AUTH12[:17] + b"x" * 10),
                              ("long", AUTH12 + b"\0"), ("type 10", H("0A") + AUTH12[1:])):
            with self.subTest(name):
                with self.assertRaises(auth.RecordError):
                    auth.parse(payload)


# ---- the repair list as the client reads it
def read_varnum(data, pos):
    b = data[pos]
    if b < 0xFF:
        return b, pos + 1
    (w,) = struct.unpack_from("<H", data, pos + 1)
    if w < 0xFFFF:
        return w, pos + 3
    return struct.unpack_from("<I", data, pos + 3)[0], pos + 7


def read_name(data, pos):
    n, pos = read_varnum(data, pos)
    if n >= 260:
        raise ValueError("name length %d" % n)
    if pos + n > len(data):
        raise ValueError("list ends inside a name")
    return data[pos:pos + n].decode("ascii"), pos + n


def read_list(data):
    out, pos = [], 0
    while pos < len(data):
        count, flags = data[pos], data[pos + 1]
        (crc,) = struct.unpack_from("<I", data, pos + 2)
        size, pos = read_varnum(data, pos + 6)
        created, modified = struct.unpack_from("<QQ", data, pos)
        name, pos = read_name(data, pos + 16)
        parts = []
        for _ in range(max(count, 1)):
            pflags = flags
            if count:
                pflags = data[pos]
                _, pos = read_varnum(data, pos + 5)
            (pcrc,) = struct.unpack_from("<I", data, pos)
            psize, pos = read_varnum(data, pos + 4)
            pname, pos = read_name(data, pos)
            parts.append({"flags": pflags, "crc": pcrc, "size": psize, "name": pname})
        out.append({"count": count, "flags": flags, "crc": crc, "size": size, "created": created,
                    "modified": modified, "name": name, "parts": parts})
    return out


def inflate(envelope):
    magic, plain, packed = struct.unpack_from("<III", envelope)
    if magic != web.ENVELOPE_MAGIC or packed != len(envelope) - 12:
        raise ValueError("not an envelope")
    data = zlib.decompress(envelope[12:])
    if len(data) != plain:
        raise ValueError("inflated size")
    return data


def get_part(parts, part):
    return web.Routes(scenario.Values(), scenario.Faults(), parts).repair("GET", "/files/" + part)


class RepairSiteTest(unittest.TestCase):
    def test_default_list_and_its_part(self):
        site = web.Site(scenario.Values())
        (rec,) = read_list(inflate(site.listing(scenario.Faults())))
        with open(os.path.join(HERE, "..", "gen", "scenario", "repair_site", "data", "readme.txt"), "rb") as f:
            data = f.read()
        self.assertEqual((0, 0x40, zlib.crc32(data), len(data), "data\\readme.txt"),
                         (rec["count"], rec["flags"], rec["crc"], rec["size"], rec["name"]))
        self.assertEqual((133000000000000000, 133000000010000000), (rec["created"], rec["modified"]))
        (part,) = rec["parts"]
        status, body = get_part(site, part["name"])
        self.assertEqual((200, part["size"], part["crc"]), (status, len(body), zlib.crc32(body)))
        self.assertEqual(data, body)

    def test_packed_and_split_publishing(self):
        data = bytes(range(256)) * 5
        for publish, count in (("packed", 0), ("parts", 3)):
            with self.subTest(publish):
                site = web.Site(scenario.Values())
                site.sources = [("big/file.bin", data, publish)]
                (rec,) = read_list(inflate(web.envelope(site.records())))
                self.assertEqual((count, len(data), zlib.crc32(data)), (rec["count"], rec["size"], rec["crc"]))
                joined = b""
                for part in rec["parts"]:
                    status, body = get_part(site, part["name"])
                    self.assertEqual((200, part["size"], part["crc"]), (status, len(body), zlib.crc32(body)))
                    joined += inflate(body)
                self.assertEqual(data, joined)

    def test_varnum_forms(self):
        for n, raw in ((0xFE, H("FE")), (0xFF, H("FF FF00")), (0x1234, H("FF 3412")),
                       (0xFFFF, H("FF FFFF FFFF0000")), (0x12345678, H("FF FFFF 78563412"))):
            self.assertEqual(raw, web.varnum(n))
            self.assertEqual((n, len(raw)), read_varnum(raw, 0))


# ---- the fault switches, each against every exchange
def exchanges(faults):
    """Every answer of the peer, under FAULTS, one key per exchange."""
    f = scenario.Faults(faults)
    a = system.SystemAnswers(scenario.Values(), f, dict(PORTS))
    au = auth.AuthAnswers(f)
    routes = web.Routes(scenario.Values(), f, web.Site(scenario.Values()))
    return {
        "23": a.answer(system.parse(REC23)),
        "21": a.answer(system.parse(REC21)),
        "20": a.answer(system.parse(REC20)),
        "12": au.answer(auth.parse(AUTH12)),
        "13": au.answer(auth.parse(AUTH13)),
        "list": routes.repair("GET", "/repair.lst"),
        "token": routes.token("POST", web.TOKEN_PATH),
    }


def list_error(answer):
    status, body = answer
    try:
        read_list(inflate(body))
    except (ValueError, IndexError, struct.error, zlib.error) as e:
        return type(e).__name__ if not isinstance(e, ValueError) else str(e)
    return None


class FaultSwitchTest(unittest.TestCase):
    def test_each_switch_changes_only_its_own_answer(self):
        good = exchanges(())
        k21 = (SC, 10000)
        cases = [
            ("verdict3=Closed", "21", lambda a: a[1] == system.version_notice(*k21, -100, 0, 0, b"Closed")),
            ("verdict4", "21", lambda a: a[1] == H("24 0007B035 00002710 FFFFFF9E 01 01 00 00")),
            ("verdict5", "21", lambda a: a[1] == system.version_notice(*k21, -99, 0, 0)),
            ("verdict6", "21", lambda a: a[1] == system.version_notice(*k21, -1, 0, 0)),
            ("verdict7", "21", lambda a: a[1] == system.version_notice(*k21, -2, 0, 0)),
            ("update-required", "21", lambda a: a[1][:15] == H("22 0007B035 00002710 00000001 01 01")),
            ("verdict5@23", "23", lambda a: a[1] == system.version_notice(SC, 40000, -99, 0, 0)),
            ("no-urls", "23", lambda a: a[1] == H("22 0007B035 00009C40 00000001 01 01 00 00 00")),
            ("notice=Hello^pWorld", "21", lambda a: a[0][15:29] == H("0C") + b"Hello^pWorld" + H("16")),
            ("no-end", "20", lambda a: a == [H("1F 0001"), world_record(40000)]),
            ("local-data=0x80", "20", lambda a: a[-2:] == [H("20"), H("26 80")]),
            ("terms-required", "12", lambda a: a == [H("0C 00000000 00000000")]),
            ("agreement-refused", "13", lambda a: a == [H("0D 00000000 FFFFFFFF")]),
            ("repair-404", "list", lambda a: a == (404, b"")),
            ("repair-plain", "list", lambda a: a[0] == 200 and list_error(a) == "not an envelope"),
            ("repair-bad-name", "list", lambda a: list_error(a) == "name length 260"),
            ("repair-truncated", "list", lambda a: list_error(a) == "list ends inside a name"),
            ("repair-bad-crc", "list", lambda a: read_list(inflate(a[1]))[0]["crc"]
             != zlib.crc32(get_part(web.Site(scenario.Values()), "data/readme.txt")[1])),
            ("repair-bad-part", "list", lambda a: read_list(inflate(a[1]))[-1]["parts"][0]["name"] == "a/..\\x"),
            ("repair-long-part", "list", lambda a: read_list(inflate(a[1]))[-1]["parts"][0]["size"]
             == web.LONG_PART_LISTED),
            ("repair-large=20000", "list", lambda a: [r["name"] for r in read_list(inflate(a[1]))][::9999]
             == ["bench\\00000.bin", "bench\\09999.bin", "bench\\19998.bin"]),
            ("repair-oversize", "list", lambda a: len(a[1]) == web.MAX_LIST_BYTES + 1),
            ("token-refused", "token", lambda a: a == (401, b'{"error":"invalid_token"}')),
        ]
        for switch, exchange, check in cases:
            for once in ("", ":once"):
                with self.subTest(switch + once):
                    got = exchanges([switch + once])
                    self.assertTrue(check(got[exchange]), got[exchange])
                    for other in good:
                        if other != exchange:
                            self.assertEqual(good[other], got[other], other)
        silent = exchanges(["silent"])
        self.assertEqual(([], [], []), (silent["23"], silent["21"], silent["20"]))

    def test_a_once_switch_serves_one_exchange_and_goes_first(self):
        f = scenario.Faults(["verdict6", "verdict5:once"])
        a = system.SystemAnswers(scenario.Values(), f, dict(PORTS))
        codes = [struct.unpack(">i", a.answer(system.parse(REC21))[1][9:13])[0] for _ in range(3)]
        self.assertEqual([-99, -1, -1], codes)
        f = scenario.Faults(["no-urls:once"])
        a = system.SystemAnswers(scenario.Values(), f, dict(PORTS))
        self.assertEqual([H("00"), url_record()[15:16]], [a.answer(system.parse(REC23))[1][15:16] for _ in range(2)])

    def test_unknown_or_incomplete_switches_are_refused(self):
        for text in ("verdict9", "silent@23", "drop-after", "notice", "no-end@23", "local-data=x",
                     "local-data=256", "drop-after=-1"):
            with self.subTest(text):
                with self.assertRaises(ValueError):
                    scenario.parse_switch(text)


# ---- clients on loopback
class Client:
    """A plain or enciphered kit client over asyncio streams."""

    def __init__(self, reader, writer):
        self.reader, self.writer = reader, writer
        self.session = KitSession(cipher="none")
        self.queue = []

    async def key_exchange(self, key_length):
        self.writer.write(struct.pack(">II", 0, key_length))
        status, = struct.unpack(">I", await self.reader.readexactly(4))
        texts = []
        for _ in range(3):
            (n,) = struct.unpack(">I", await self.reader.readexactly(4))
            texts.append(await self.reader.readexactly(n))
        g, p, y = (parse_kit_hex(t) for t in texts)
        x = secrets.randbits(160) | 1
        mine = kit_hex(pow(g, x, p)).encode()
        self.writer.write(struct.pack(">I", len(mine)) + mine)
        key = key_from_secret(pow(y, x, RFC2409_PRIME_1024), key_length)
        self.session = KitSession(cipher="blowfish")
        self.session._cipher = BlockCipher("blowfish", key)
        self.session.state = "open"
        return status

    def send(self, payload):
        self.writer.write(self.session.wrap_record(payload))

    async def records(self, n):
        while len(self.queue) < n:
            data = await self.reader.read(65536)
            if not data:
                raise EOFError("peer closed after %d records" % len(self.queue))
            self.queue += self.session.feed(data)[1]
        out, self.queue = self.queue[:n], self.queue[n:]
        return out


class LiveTest(unittest.TestCase):
    def run_async(self, body, faults=()):
        async def wrapped():
            with tempfile.TemporaryDirectory() as tmp:
                self.tmp = tmp
                p = peer_module.Peer(faults=scenario.Faults(faults),
                                     transcript=peer_module.Transcript(os.path.join(tmp, "t.jsonl")))
                game, ctl = await peer_module.start_servers(p, 0, 0)
                services = await peer_module.start_services(p, False, CERTS.name)
                try:
                    await body(p)
                finally:
                    for s in [game, ctl] + list(services.values()):
                        s.close()
                    p.events.close()
        asyncio.run(asyncio.wait_for(wrapped(), GUARD_SECONDS))

    async def connect(self, p, listener):
        return Client(*await asyncio.open_connection("127.0.0.1", p.ports[listener]))

    async def until(self, p, check):
        while not check(p.events.events):
            await asyncio.sleep(0.01)

    def test_login_exchanges_and_their_transcript(self):
        async def body(p):
            c = await self.connect(p, "login")
            c.send(REC23)
            r23 = await c.records(2)
            c.send(REC21)
            r21 = await c.records(2)
            c.send(REC20)
            r20 = await c.records(3)
            self.assertEqual(([34, 34], [34, 34], [31, 30, 32]),
                             ([r[0] for r in r23], [r[0] for r in r21], [r[0] for r in r20]))
            self.assertEqual(url_record(p.ports), r23[1])
            self.assertEqual(world_record(p.ports["game_server"]), r20[1])
            # Still open: a garbled record is logged and ignored, the next one answered.
            c.send(H("63 0102"))
            c.send(REC20)
            self.assertEqual(3, len(await c.records(3)))
            c.writer.close()
            await self.until(p, lambda ev: ev[-1]["event"] == "close")
            with open(os.path.join(self.tmp, "t.jsonl")) as f:
                lines = [json.loads(line) for line in f]
            self.assertEqual(p.events.events, lines)
            seen = [(e["event"], e.get("dir"), e.get("type"), e.get("by")) for e in lines if e["listener"] == "login"]
            expected = ([("open", None, None, None), ("record", "in", 23, None)] + [("record", "out", 34, None)] * 2
                        + [("record", "in", 21, None)] + [("record", "out", 34, None)] * 2
                        + [("record", "in", 20, None), ("record", "out", 31, None), ("record", "out", 30, None),
                           ("record", "out", 32, None), ("record", "in", 99, None), ("record", "in", 20, None),
                           ("record", "out", 31, None), ("record", "out", 30, None), ("record", "out", 32, None),
                           ("close", None, None, "client")])
            self.assertEqual(expected, seen)
            login = [e for e in lines if e["listener"] == "login"]
            self.assertEqual(REC23.hex(), login[1]["hex"])
            self.assertEqual(url_record(p.ports).hex(), login[3]["hex"])
            self.assertIn("error", login[11])
            self.assertEqual(sorted(login, key=lambda e: e["ms"]), login)

        self.run_async(body)

    def test_hostile_clients_end_only_their_own_connection(self):
        async def body(p):
            first = await self.connect(p, "login")
            first.writer.write(H("000D 17 0000"))  # closes inside a record
            first.writer.close()
            bad = await self.connect(p, "auth")
            bad.writer.write(struct.pack(">II", 0, 16))
            await bad.reader.readexactly(4)
            bad.writer.write(struct.pack(">I", 3) + b"XYZ")  # not a key
            await bad.reader.read()  # the rest of the parameters, then the close
            self.assertTrue(bad.reader.at_eof())
            c = await self.connect(p, "login")
            c.send(REC20)
            self.assertEqual(3, len(await c.records(3)))
            closes = [(e["conn"], e["by"]) for e in p.events.events if e["event"] == "close"]
            self.assertIn("client", [by for _, by in closes])
            self.assertIn("peer", [by for _, by in closes])
            c.writer.close()

        self.run_async(body)

    def test_auth_listener_agrees_a_sixteen_byte_key(self):
        async def body(p):
            c = await self.connect(p, "auth")
            self.assertEqual(0, await c.key_exchange(16))
            c.send(AUTH12)
            self.assertEqual([H("0C 00000000 00000001")], await c.records(1))
            c.send(AUTH13)
            self.assertEqual([H("0D 00000000 00000000")], await c.records(1))
            c.writer.close()
            # An 8-byte key is refused with status 4.
            c = await self.connect(p, "auth")
            self.assertEqual(4, await c.key_exchange(8))
            c.writer.close()

        self.run_async(body)

    def test_drop_after_closes_after_that_many_records(self):
        async def body(p):
            c = await self.connect(p, "login")
            c.send(REC20)
            self.assertEqual(2, len(await c.records(2)))
            self.assertEqual(b"", await c.reader.read())
            self.assertEqual("drop-after", p.events.events[-1]["why"])

        self.run_async(body, ["drop-after=2"])

    def test_refused_listeners_are_not_opened(self):
        async def body(p):
            self.assertEqual((None, None), (p.ports["login"], p.ports["auth"]))

        self.run_async(body, ["refuse-login", "refuse-auth"])

    def test_repair_site_over_http(self):
        async def body(p):
            async def get(path):
                r, w = await asyncio.open_connection("127.0.0.1", p.ports["http"])
                w.write(("GET %s HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n" % path).encode())
                answer = await r.read()  # the peer closes after the body
                w.close()
                head, _, body = answer.partition(b"\r\n\r\n")
                lines = head.decode().split("\r\n")
                length = [int(l.split(":")[1]) for l in lines if l.lower().startswith("content-length")]
                self.assertEqual([len(body)], length)
                self.assertTrue(lines[0].startswith("HTTP/1.0 "))
                return int(lines[0].split()[1]), body

            status, body = await get("/repair.lst")
            (rec,) = read_list(inflate(body))
            for part in rec["parts"]:
                status, body = await get("/files/" + part["name"])
                self.assertEqual((200, part["size"], part["crc"]), (status, len(body), zlib.crc32(body)))
            for path in ("/", "/files/", "/files/../peer.py", "/repair.lst?x"):
                self.assertEqual(404, (await get(path))[0], path)
            logged = [e for e in p.events.events if e["event"] == "http"]
            self.assertEqual(("GET", "/repair.lst", 200), (logged[0]["method"], logged[0]["path"], logged[0]["status"]))

        self.run_async(body)

    def test_token_over_https_trusting_only_ca_a(self):
        async def body(p):
            ctx = ssl.create_default_context(cafile=p.cert_paths["ca_a_pem"])

            async def post():
                r, w = await asyncio.open_connection("127.0.0.1", p.ports["https"], ssl=ctx,
                                                     server_hostname="127.0.0.1")
                w.write(("POST %s HTTP/1.0\r\nAuthorization: Bearer T0K\r\nContent-Length: 0\r\n\r\n"
                         % web.TOKEN_PATH).encode())
                answer = await r.read()
                w.close()
                return answer

            answer = await post()
            self.assertTrue(answer.startswith(b"HTTP/1.0 200"))
            self.assertEqual(b'{"data":{"access_token":"AT1","expires_in":3600},"refresh_token":"RT1",'
                             b'"age":30,"userInfoExt":{"userName":"tester","x":0}}', answer.split(b"\r\n\r\n")[1])
            token = [e for e in p.events.events if e["event"] == "http"][-1]
            self.assertEqual(("Bearer T0K", 0, 200), (token["authorization"], token["body_length"], token["status"]))
            p.faults.add("token-untrusted")
            with self.assertRaises(ssl.SSLCertVerificationError):
                await post()
            hellos = [e["certificate"] for e in p.events.events if e["event"] == "tls-hello"]
            self.assertEqual(["A", "B"], hellos)

        self.run_async(body)

    def test_failed_handshakes_are_in_the_transcript(self):
        """A client refusing the certificate, one sending plain HTTP and one
        leaving mid-handshake: each failure is logged on its own connection,
        which the peer then closes, and the listener goes on serving."""
        async def body(p):
            def failures():
                return [e for e in p.events.events if e["event"] == "tls-failure"]

            async def wait_failures(n):
                await self.until(p, lambda ev: len(failures()) >= n)
                return failures()[n - 1]

            def refuse_certificate():
                # A blocking client, which tells the server why before it goes.
                untrusting = ssl.create_default_context(cafile=p.cert_paths["ca_b_pem"])
                with socket.create_connection(("127.0.0.1", p.ports["https"])) as raw:
                    with self.assertRaises(ssl.SSLCertVerificationError):
                        untrusting.wrap_socket(raw, server_hostname="127.0.0.1")

            await asyncio.to_thread(refuse_certificate)
            refused = await wait_failures(1)
            self.assertIn("UNKNOWN_CA", refused["error"].upper())

            r, w = await asyncio.open_connection("127.0.0.1", p.ports["https"])
            w.write(b"GET /repair.lst HTTP/1.0\r\n\r\n")
            await r.read()  # the peer closes
            w.close()
            garbage = await wait_failures(2)
            self.assertIn("SSLError", garbage["error"])

            r, w = await asyncio.open_connection("127.0.0.1", p.ports["https"])
            w.write(H("16 0301 0200 01"))  # a record header, then gone
            w.close()
            gone = await wait_failures(3)

            for failure in (refused, garbage, gone):
                conn = [(e["event"], e.get("by")) for e in p.events.events
                        if e["listener"] == "https" and e.get("conn") == failure["conn"]]
                self.assertEqual([("open", None), ("tls-failure", None), ("close", "peer")], conn)
            self.assertEqual(3, len({f["conn"] for f in (refused, garbage, gone)}))

            trusting = ssl.create_default_context(cafile=p.cert_paths["ca_a_pem"])
            r, w = await asyncio.open_connection("127.0.0.1", p.ports["https"], ssl=trusting,
                                                 server_hostname="127.0.0.1")
            w.write(("POST %s HTTP/1.0\r\nContent-Length: 0\r\n\r\n" % web.TOKEN_PATH).encode())
            self.assertTrue((await r.read()).startswith(b"HTTP/1.0 200"))
            w.close()
            with open(os.path.join(self.tmp, "t.jsonl")) as f:
                self.assertEqual(3, sum(json.loads(line)["event"] == "tls-failure" for line in f))

        self.run_async(body)


class ProcessTest(unittest.TestCase):
    def test_the_peer_exits_by_itself_and_listens_on_loopback_only(self):
        with tempfile.TemporaryDirectory() as tmp:
            ready = os.path.join(tmp, "ready.json")
            proc = subprocess.Popen([sys.executable, "-B", os.path.join(HERE, "peer.py"), "--ready", ready,
                                     "--transcript", os.path.join(tmp, "t.jsonl"), "--lifetime", "3",
                                     "--certs", CERTS.name],
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            out = proc.communicate(timeout=GUARD_SECONDS)[0].decode()
            self.assertEqual(0, proc.returncode, out)
            self.assertIn("lifetime over", out)
            with open(ready) as f:
                ports = json.load(f)
            for name in ("login", "auth", "http", "https", "game", "game_server", "control"):
                self.assertIsInstance(ports[name], int, name)
            refused = subprocess.run([sys.executable, "-B", os.path.join(HERE, "peer.py"), "--bind", "0.0.0.0",
                                      "--lifetime", "1"], capture_output=True, timeout=GUARD_SECONDS)
            self.assertEqual(2, refused.returncode)
            self.assertIn(b"127.0.0.1 only", refused.stderr)

    def test_every_listener_is_bound_to_loopback(self):
        async def body():
            with tempfile.TemporaryDirectory() as tmp:
                p = peer_module.Peer()
                servers = list(await peer_module.start_servers(p, 0, 0))
                servers += list((await peer_module.start_services(p, False, CERTS.name)).values())
                self.assertEqual(7, len(servers))
                for s in servers:
                    for sock in s.sockets:
                        self.assertEqual((socket.AF_INET, "127.0.0.1"), (sock.family, sock.getsockname()[0]))
                    s.close()
        asyncio.run(asyncio.wait_for(body(), GUARD_SECONDS))


if __name__ == "__main__":
    unittest.main()
