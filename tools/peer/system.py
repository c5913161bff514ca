"""The login server's system records (plain mode-1 connections).

Client to server: 20 world list, 21 version check, 23 start-up check, 29
keep-alive (logged, never answered). Server to client: 30 world, 31 world
count, 32 end of list, 34 version notice, 36 version data, 38 local data.
Integers are big-endian; byte arrays carry the kit's count (0-252 one byte,
else 0xFD and a u32).
"""
import struct

MAX_CHECK_ENTRIES = 42       # record 21 is built in a 512-byte buffer
COUNT_ESCAPE = 0xFD
CODE_PAGE = "cp949"


class RecordError(ValueError):
    pass


def put_count(n):
    if n < COUNT_ESCAPE:
        return bytes([n])
    return bytes([COUNT_ESCAPE]) + struct.pack(">I", n)


def byte_array(data):
    return put_count(len(data)) + data


def text(s):
    return s.encode(CODE_PAGE, "replace") if isinstance(s, str) else s


# ---- client records
def parse(payload):
    """The fields of one client record as a dict with "type"; raises
    RecordError for anything the login server cannot take."""
    if not payload:
        raise RecordError("empty record")
    kind, n = payload[0], len(payload)
    if kind == 23:
        if n != 13:
            raise RecordError("record 23 of %d bytes" % n)
        one, a, b = struct.unpack(">III", payload[1:13])
        return {"type": 23, "one": one, "service": a, "key": b}
    if kind == 21:
        if n < 5:
            raise RecordError("record 21 of %d bytes" % n)
        (count,) = struct.unpack(">I", payload[1:5])
        if count == 0 or count > MAX_CHECK_ENTRIES:
            raise RecordError("record 21 with %d entries" % count)
        if n != 5 + 12 * count:
            raise RecordError("record 21 of %d bytes for %d entries" % (n, count))
        entries = [struct.unpack(">III", payload[5 + 12 * i:17 + 12 * i]) for i in range(count)]
        return {"type": 21, "entries": [{"service": s, "id": i, "version": v} for s, i, v in entries]}
    if kind == 20:
        if n not in (5, 9):
            raise RecordError("record 20 of %d bytes" % n)
        (a,) = struct.unpack(">I", payload[1:5])
        b = struct.unpack(">I", payload[5:9])[0] if n == 9 else 0
        return {"type": 20, "service": a, "account": b}
    if kind == 29:
        if n != 5:
            raise RecordError("record 29 of %d bytes" % n)
        return {"type": 29, "tick": struct.unpack(">I", payload[1:5])[0]}
    raise RecordError("record type %d" % kind)


# ---- server records
def version_notice(key_a, key_b, code, count, index, data=b"", text1=b"", text2=b""):
    return (struct.pack(">BIIiBB", 34, key_a, key_b, code, count & 0xFF, index & 0xFF)
            + byte_array(data) + byte_array(text(text1)) + byte_array(text(text2)))


def version_data(key_a, key_b, code, count, index, data=b"", text1=b""):
    return (struct.pack(">BIIiBB", 36, key_a, key_b, code, count & 0xFF, index & 0xFF)
            + byte_array(data) + byte_array(text(text1)))


def world_count(n):
    return struct.pack(">Bh", 31, n)


def world(w, port):
    """Record 30. The port goes out as its 16 bits: a port from 32768 up
    reads as a negative i16, and the client takes the low 16 bits."""
    ext = struct.pack(">BIII", w.get("open", 1), w.get("features", 1), w.get("extension1", 0),
                      w.get("extension2", 0))
    out = struct.pack(">Bhhi", 30, w["id"], w.get("second_id", 0), 0)
    out += byte_array(w["name"].encode("utf-8")) + b"\0" + byte_array(text(w.get("host", "127.0.0.1")))
    out += struct.pack(">HbH", port & 0xFFFF, w.get("status", 9), w.get("value2", 0) & 0xFFFF)
    out += byte_array(ext)
    if "extra" in w:
        out += struct.pack(">b", w["extra"])
    return out


END_OF_LIST = bytes([32])


def local_data(flag):
    return bytes([38, flag & 0xFF])


class SystemAnswers:
    """What the login listener sends for each client record.

    ports: dict with "https", "auth", "http" and "game_server" (the game
    server listener, whose port the world records carry)."""

    def __init__(self, values, faults, ports):
        self.v = values
        self.faults = faults
        self.ports = ports

    def web_texts(self):
        web = self.v["web_service"] or "127.0.0.1:%d/account" % self.ports["https"]
        return web, "127.0.0.1:%d" % self.ports["auth"]

    def urls(self):
        h = self.ports["http"]
        return ("http://127.0.0.1:%d/repair.lst\nhttp://127.0.0.1:%d/files/" % (h, h)).encode("ascii")

    def verdict(self, suffix, key_a, key_b):
        """The record a verdict switch puts in place of the second notice,
        or None when none is set."""
        s = self.faults.take(*(v + suffix for v in ("verdict3", "verdict4", "verdict5",
                                                    "verdict6", "verdict7", "update-required")))
        if s is None:
            return None
        name = s.name[:-len(suffix)] if suffix else s.name
        value = text(s.value or "")
        if name == "verdict3":
            return version_notice(key_a, key_b, -100, 0, 0, value)
        if name == "verdict4":
            return version_data(key_a, key_b, -98, 1, 1)
        if name == "update-required":
            return version_notice(key_a, key_b, 1, 1, 1, value or b"update")
        code = {"verdict5": -99, "verdict6": -1, "verdict7": -2}[name]
        return version_notice(key_a, key_b, code, 0, 0)

    def answer(self, rec):
        t = rec["type"]
        if t == 29 or (t in (20, 21, 23) and self.faults.take("silent", valued=False)):
            return []
        web, auth = self.web_texts()
        if t == 23:
            a, b = rec["service"], rec["key"]
            urls = b"" if self.faults.take("no-urls") else self.urls()
            second = self.verdict("@23", a, b) or version_notice(a, b, 1, 1, 1, urls)
            return [version_notice(a, b, 1, 1, 0, b"", web, auth), second]
        if t == 21:
            out = []
            for e in rec["entries"]:
                a, b = e["service"], e["id"]
                notice = self.faults.take("notice")
                data = text(notice.value if notice else self.v["notice"])
                out.append(version_notice(a, b, 0, 0, 0, data, web, auth))
                out.append(self.verdict("", a, b) or version_notice(a, b, 0, 1, 1))
            return out
        if t == 20:
            worlds = self.v["worlds"]
            out = [world_count(len(worlds))] + [world(w, self.ports["game_server"]) for w in worlds]
            if not self.faults.take("no-end"):
                out.append(END_OF_LIST)
            local = self.faults.take("local-data")
            if local is not None:
                out.append(local_data(int(local.value, 0)))
            return out
        return []


def describe(payload):
    """Fields of a server record for the transcript (type and key only)."""
    if len(payload) >= 9 and payload[0] in (34, 36):
        a, b, code = struct.unpack(">IIi", payload[1:13]) if len(payload) >= 13 else (0, 0, 0)
        return {"type": payload[0], "service": a, "key": b, "code": code}
    return {"type": payload[0] if payload else None}
