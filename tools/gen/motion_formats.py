"""Motion file forms: the writers, free of any kit.

"FCVD" curve motion: magic, 8 bytes nobody reads, u16 frame count, u16 curve
count, one u32 per curve (its place in 16-byte units from the file start).
A curve: 4 unread bytes, u8 interpolation (0 step, 1 linear, 2 Hermite, 3
quadratic pieces), u8 channel, u16 skeleton frame, u32 piece count
(interpolation 3 only), 4 unread bytes, then its keys or pieces; curves start
on 16-byte boundaries. A key: u16 distance to the next key in 4-byte units, u16
frame, f32 value, and for Hermite keys f32 incoming and outgoing tangents. A
piece (16 bytes): u16 unread, u16 last frame, f32 c0, c1, c2.

"TOD2" per-frame motion: magic, 12 unread bytes, u8 relocated (0 in a file),
11 unread bytes, u16 frame count at 0x1C, u16 unread, one u32 per frame block
(16-byte units). A block: u32 unread, u32 record count, 8 unread bytes, then
its records; each record is a multiple of 16 bytes whose bytes 0x0C-0x0F are
u16 skeleton frame, u8 size in 16-byte units, u8 type.

"FCSD" and "FCVQ": the magic, 8 unread bytes and two u16 counts at 0x0C and
0x0E; nothing else is read of them."""

import struct

# Interpolations of a curve.
STEP, LINEAR, HERMITE, QUADRATIC = 0, 1, 2, 3
# Distance to the next key, in 4-byte units, by interpolation.
KEY_DISTANCE = {STEP: 2, LINEAR: 2, HERMITE: 4}

# Curve channels.
TRANSLATE = (0, 1, 2)
ANGLES = (3, 4, 5)
SCALE = (6, 7, 8)
QUATERNION = (34, 35, 36, 37)
CAMERA = tuple(range(9, 17))  # eye x y z, target x y z, roll, field of view
OTHER_FAMILY = tuple(range(17, 26))

# Record types of a frame block, with their size in 16-byte units.
RECORD_SIZES = {0: 3, 1: 2, 2: 1, 3: 1, 12: 3, 13: 2, 14: 2, 6: 3, 7: 3, 8: 3}
CAMERA_TYPES = (6, 7, 8)


def pad16(data):
    return data + bytes(-len(data) % 16)


class Curve:
    """One animated scalar. keys: (frame, value) for step and linear,
    (frame, value, incoming, outgoing) for Hermite, (last frame, c0, c1, c2)
    pieces for quadratic. distance overrides every key's distance field."""

    def __init__(self, interpolation, channel, frame, keys, distance=None, piece_count=None):
        self.interpolation = interpolation
        self.channel = channel
        self.frame = frame
        self.keys = list(keys)
        self.distance = distance
        self.piece_count = piece_count

    def to_bytes(self):
        pieces = len(self.keys) if self.interpolation == QUADRATIC else 0
        if self.piece_count is not None:
            pieces = self.piece_count
        out = bytes(4) + struct.pack("<BBHI", self.interpolation, self.channel, self.frame, pieces) + bytes(4)
        for key in self.keys:
            if self.interpolation == QUADRATIC:
                last, c0, c1, c2 = key
                out += struct.pack("<HHfff", 0, last, c0, c1, c2)
                continue
            distance = KEY_DISTANCE.get(self.interpolation, 2) if self.distance is None else self.distance
            if self.interpolation == HERMITE:
                frame, value, incoming, outgoing = key
                out += struct.pack("<HHfff", distance, frame, value, incoming, outgoing)
            else:
                frame, value = key
                out += struct.pack("<HHf", distance, frame, value)
        return pad16(out)


def fcvd(frame_count, curves, curve_count=None, offset_shift=0):
    """An "FCVD" file of the curves in order. curve_count and offset_shift
    (added to the last curve's place) exist for the broken variants."""
    count = len(curves) if curve_count is None else curve_count
    head_size = 16 + 4 * len(curves)
    at = (head_size + 15) // 16 * 16
    offsets, body = [], b""
    for c in curves:
        data = c.to_bytes()
        offsets.append((at + len(body)) // 16)
        body += data
    if offsets:
        offsets[-1] += offset_shift
    head = b"FCVD" + bytes(8) + struct.pack("<HH", frame_count, count)
    head += struct.pack("<%dI" % len(offsets), *offsets)
    return pad16(head) + body


class Record:
    """One record of a frame block: type, skeleton frame and its values by
    name (translation, angles, scale: 3 floats; quaternion: 4; camera: eye,
    target (3 each), roll, fov). size overrides the size byte."""

    def __init__(self, kind, frame, size=None, **values):
        self.kind = kind
        self.frame = frame
        self.size = size
        self.values = values

    def to_bytes(self):
        units = RECORD_SIZES.get(self.kind, 1)
        data = bytearray(16 * units)
        v = self.values

        def put(at, floats):
            struct.pack_into("<%df" % len(floats), data, at, *floats)

        if self.kind == 0:
            put(0x00, v["translation"]), put(0x10, v["angles"]), put(0x20, v["scale"])
        elif self.kind == 1:
            put(0x00, v["angles"]), put(0x10, v["scale"])
        elif self.kind == 2:
            put(0x00, v["angles"])
        elif self.kind == 3:
            put(0x00, v["scale"])
        elif self.kind == 12:
            put(0x00, v["translation"]), put(0x10, v["scale"]), put(0x20, v["quaternion"])
        elif self.kind == 13:
            put(0x00, v["scale"]), put(0x10, v["quaternion"])
        elif self.kind == 14:
            put(0x10, v["quaternion"])
        elif self.kind in CAMERA_TYPES:
            put(0x00, v["eye"]), put(0x10, v["target"]), put(0x1C, [v["roll"]]), put(0x20, [v["fov"]])
        struct.pack_into("<HBB", data, 0x0C, self.frame, units if self.size is None else self.size, self.kind)
        return bytes(data)


def frame_block(records, record_count=None):
    count = len(records) if record_count is None else record_count
    return struct.pack("<II", 0, count) + bytes(8) + b"".join(r.to_bytes() for r in records)


def tod2(blocks, relocated=0, block_shift=0):
    """A "TOD2" file; blocks is one list of records (or one ready frame block)
    per frame. relocated and block_shift (added to the last block's place)
    exist for the broken variants."""
    head_size = 0x20 + 4 * len(blocks)
    at = (head_size + 15) // 16 * 16
    offsets, body = [], b""
    for records in blocks:
        offsets.append((at + len(body)) // 16)
        body += pad16(records if isinstance(records, bytes) else frame_block(records))
    if offsets:
        offsets[-1] += block_shift
    head = b"TOD2" + bytes(12) + bytes([relocated]) + bytes(11) + struct.pack("<HH", len(blocks), 0)
    head += struct.pack("<%dI" % len(offsets), *offsets)
    return pad16(head) + body


def channel_header(tag, count_a, count_b):
    """An "FCSD" or "FCVQ" file: the header its readers look at."""
    return tag + bytes(8) + struct.pack("<HH", count_a, count_b)
