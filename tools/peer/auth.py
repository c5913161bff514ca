"""Authentication records of the terms step (mode-3 connections, Blowfish
with a 16-byte key).

Client to server, records 12 and 13: type, u32 1, u32 a, u32 b, u32 0, the
account text with one zero byte, u32 c. Server to client: type, u32 first
value, u32 result (9 bytes).
"""
import struct

KEY_LENGTH = 16
MAX_TEXT = 489              # the client writes the record into 512 bytes


class RecordError(ValueError):
    pass


def parse(payload):
    if not payload:
        raise RecordError("empty record")
    kind = payload[0]
    if kind not in (12, 13):
        raise RecordError("record type %d" % kind)
    if len(payload) < 22:
        raise RecordError("record %d of %d bytes" % (kind, len(payload)))
    one, a, b, zero = struct.unpack(">IIII", payload[1:17])
    end = payload.find(b"\0", 17)
    if end < 0 or end - 17 > MAX_TEXT:
        raise RecordError("record %d without a text end" % kind)
    if len(payload) != end + 5:
        raise RecordError("record %d of %d bytes for a text of %d" % (kind, len(payload), end - 17))
    (c,) = struct.unpack(">I", payload[end + 1:end + 5])
    return {"type": kind, "one": one, "service": a, "account": b, "zero": zero,
            "text": payload[17:end].decode("latin-1"), "c": c}


def result(kind, value):
    return struct.pack(">BIi", kind, 0, value)


class AuthAnswers:
    def __init__(self, faults):
        self.faults = faults

    def answer(self, rec):
        if rec["type"] == 12:
            return [result(12, 0 if self.faults.take("terms-required") else 1)]
        return [result(13, -1 if self.faults.take("agreement-refused") else 0)]


def describe(payload):
    return {"type": payload[0] if payload else None}
