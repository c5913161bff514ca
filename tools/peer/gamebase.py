"""The base game socket's layer of the peer: what a record means in each mode.

Mode "system": system records (type byte first). Mode "game": game messages,
usually in category-99 bundles ([99] then {u16 length, message} entries); a
category-3 ping [3][u32 time] is echoed in a bundle. Mode "auth":
authentication records.
"""
import struct

CAT_PING = 3
CAT_BUNDLE = 99
CAT_NOTICE = 255


def bundle(messages):
    out = bytearray([CAT_BUNDLE])
    for m in messages:
        out += struct.pack(">H", len(m)) + m
    return bytes(out)


def split_bundle(payload):
    """Messages of a category-99 record, or None when it is malformed."""
    msgs, pos = [], 1
    while pos < len(payload):
        if pos + 2 > len(payload):
            return None
        (n,) = struct.unpack(">H", payload[pos:pos + 2])
        pos += 2
        if pos + n > len(payload):
            return None
        msgs.append(payload[pos:pos + n])
        pos += n
    return msgs


def admission_notice(flag):
    return bytes([CAT_NOTICE, flag & 0xFF])


class GameBase:
    def __init__(self, mode="game", echo_ping=True):
        self.mode = mode
        self.echo_ping = echo_ping

    def on_record(self, payload):
        """Returns (transcript lines, records to send back)."""
        lines = ["record %s" % payload.hex()]
        replies = []
        if self.mode != "game" or not payload:
            return lines, replies
        messages = [payload]
        if payload[0] == CAT_BUNDLE:
            messages = split_bundle(payload)
            if messages is None:
                lines.append("error bad bundle")
                return lines, replies
        for m in messages:
            lines.append("msg %s" % m.hex())
            if m and m[0] == CAT_PING and len(m) == 5:
                (t,) = struct.unpack(">I", m[1:5])
                lines.append("ping %d" % t)
                if self.echo_ping:
                    replies.append(bundle([m]))
        return lines, replies
