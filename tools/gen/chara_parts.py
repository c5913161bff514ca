"""Plain (not compressed) model tables read at start-up:

- the character part file (index 66): u32 slot map count N (at most 7), N slot
  maps of {u32 count, count x (u32 part id, 56-byte part record)}, then the
  option map {u32 count, count x (u32 key, u32 value)};
- the body file (index 67): u32 range count R, R x (u16 first id, u16 first
  index), u32 body count B, u32 slot count S, B x 16-byte body records, then
  for each body and slot {u32 entry count, count x 12 bytes};
- the ship model file (index 68): hull ranges, ship ranges, hull records (64
  bytes), colour records (40 bytes) and three sail texture lists (2 bytes), each
  a u32 count and its array; the u16 shared sail texture; the sail map {u32 n,
  n x (u32 sail number, i16 kind, 6 x i16 models, u16 padding, f32 billow)};
  then flag records (10), ship records (6), colour pairs (8) and custom records
  (10), again each a u32 count and its array.

--broken writes damaged variants under broken/models/.
"""

import struct

from paths import path_of

NAME = "chara_parts"

PART_FILE = 66
BODY_FILE = 67
SHIP_MODEL_FILE = 68


def part_record(part_id, flags):
    out = struct.pack("<II", part_id, part_id * 3) + struct.pack("<H", flags)
    return out + bytes(56 - len(out))


# Slot -> [(part id, flags)]; part ids use only their low 16 bits.
SLOT_PARTS = [
    [(1, 0x0001), (2, 0x0102)],
    [(0x10003, 0x0000)],
    [],
    [(7, 0x2030)],
]
OPTIONS = [(5, 0), (6, 1), (7, 2)]

RANGES = [(100, 0), (200, 10)]
BODY_COUNT = 12
SLOT_COUNT = 3

# Sail number -> kind, six models, billow.
SAILS = [
    (1, 0, (10, 11, 12, 20, -1, -1), 1.5),
    (2, 1, (13, -1, -1, 21, 22, 23), 0.75),
    (900, 8, (30, 31, 32, 33, 34, 35), 2.0),
]
SHARED_SAIL_TEXTURE = 77


def part_file(slots=SLOT_PARTS, options=OPTIONS, slot_count=None):
    out = struct.pack("<I", len(slots) if slot_count is None else slot_count)
    for parts in slots:
        out += struct.pack("<I", len(parts))
        for part_id, flags in parts:
            out += struct.pack("<I", part_id) + part_record(part_id, flags)
    out += struct.pack("<I", len(options))
    out += b"".join(struct.pack("<II", k, v) for k, v in options)
    return out


def body_file(ranges=RANGES, bodies=BODY_COUNT, slots=SLOT_COUNT, huge_entry_count=False):
    out = struct.pack("<I", len(ranges)) + b"".join(struct.pack("<HH", a, b) for a, b in ranges)
    out += struct.pack("<II", bodies, slots)
    for body in range(bodies):
        out += struct.pack("<hhf", 500 + body, -1, 2.0 + body) + bytes(8)
    for body in range(bodies):
        for slot in range(slots):
            count = (body + slot) % 3
            if huge_entry_count:
                # The first list claims far more entries than the file holds.
                return out + struct.pack("<I", 0x40000000)
            out += struct.pack("<I", count)
            out += b"".join(struct.pack("<HHII", body, slot, k, 0) for k in range(count))
    return out


def ship_model_file(sails=SAILS, sail_count=None):
    def array(count, size, fill):
        return struct.pack("<I", count) + bytes([fill]) * (count * size)

    out = array(2, 4, 1) + array(2, 4, 2) + array(1, 64, 3) + array(1, 40, 4)
    out += array(2, 2, 5) + array(1, 2, 6) + array(0, 2, 7)
    out += struct.pack("<H", SHARED_SAIL_TEXTURE)
    out += struct.pack("<I", len(sails) if sail_count is None else sail_count)
    for number, kind, models, billow in sails:
        out += struct.pack("<Ih6hHf", number, kind, *models, 0, billow)
    out += array(1, 10, 8) + array(2, 6, 9) + array(1, 8, 10) + array(1, 10, 11)
    return out


def write(out, ctx, broken):
    ctx.write_file(path_of(PART_FILE), part_file())
    ctx.write_file(path_of(BODY_FILE), body_file())
    ctx.write_file(path_of(SHIP_MODEL_FILE), ship_model_file())
    if broken:
        ctx.write_file("broken/models/66_eight_slot_maps.bin", part_file(slot_count=8))
        ctx.write_file("broken/models/66_cut.bin", part_file()[:-3])
        ctx.write_file("broken/models/67_no_ranges.bin", body_file(ranges=[]))
        ctx.write_file("broken/models/67_huge_entries.bin", body_file(huge_entry_count=True))
        ctx.write_file("broken/models/68_huge_sail_count.bin", ship_model_file(sail_count=0x7FFFFFFF))
        ctx.write_file("broken/models/68_cut.bin", ship_model_file()[:-60])
