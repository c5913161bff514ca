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

The index 66 and 67 files hold the character kit (kit.py): one slot map per
part slot 0-6 whose records name the kit's variants, and a body file whose
ranges follow the body groups of the static model tables ((0, 0), (100, 10),
(200, 41)), one body record per row and the kit's variant entries. The first
forms of both files (a handful of made-up records) stay as samples under
samples/tables/, with the ranges example {(100, 0), (200, 10)} as a file of
its own.

--broken writes damaged variants under broken/models/ (whole-file faults) and
broken/tables/ (faults inside records, which the start-up load accepts).
"""

import struct

import kit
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


def body_file(ranges=RANGES, bodies=BODY_COUNT, slots=SLOT_COUNT, huge_entry_count=False, no_model=()):
    """Body i has model 500 + i, or -1 when i is in no_model."""
    out = struct.pack("<I", len(ranges)) + b"".join(struct.pack("<HH", a, b) for a, b in ranges)
    out += struct.pack("<II", bodies, slots)
    for body in range(bodies):
        model = -1 if body in no_model else 500 + body
        out += struct.pack("<hhf", model, -1, 2.0 + body) + bytes(8)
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
    faults = check_kit()
    if faults and not broken:
        raise KitRefused(faults)
    ctx.write_file(path_of(PART_FILE), kit_part_file())
    ctx.write_file(path_of(BODY_FILE), kit_body_file())
    ctx.write_file(path_of(SHIP_MODEL_FILE), ship_model_file())
    ctx.write_file(FIRST_PART_FILE, part_file())
    ctx.write_file(FIRST_BODY_FILE, body_file())
    ctx.write_file(RANGES_EXAMPLE_FILE, body_file(bodies=20, slots=1))
    ctx.write_file(NO_SLOT_MAPS_FILE, part_file(slots=[]))
    ctx.write_file(NO_MODEL_BODY_FILE, body_file(ranges=[(0, 0)], bodies=8, slots=2, no_model=(7,)))
    if broken:
        write_broken_tables(ctx)
        ctx.write_file("broken/models/66_eight_slot_maps.bin", part_file(slot_count=8))
        ctx.write_file("broken/models/66_cut.bin", part_file()[:-3])
        ctx.write_file("broken/models/67_no_ranges.bin", body_file(ranges=[]))
        ctx.write_file("broken/models/67_huge_entries.bin", body_file(huge_entry_count=True))
        ctx.write_file("broken/models/67_cut_in_lists.bin", body_file()[:-5])
        ctx.write_file("broken/models/67_cut_in_bodies.bin", body_file()[:4 + 4 * len(RANGES) + 8 + 20])
        ctx.write_file("broken/models/68_huge_sail_count.bin", ship_model_file(sail_count=0x7FFFFFFF))
        ctx.write_file("broken/models/68_cut.bin", ship_model_file()[:-60])


# --- the kit's part tables -------------------------------------------------

FIRST_PART_FILE = "samples/tables/66_first.bin"
FIRST_BODY_FILE = "samples/tables/67_first.bin"
RANGES_EXAMPLE_FILE = "samples/tables/67_ranges_example.bin"
# No slot maps, the option map all the same.
NO_SLOT_MAPS_FILE = "samples/tables/66_no_slot_maps.bin"
# Ranges {(0, 0)}, eight bodies; body 7 has no model of its own.
NO_MODEL_BODY_FILE = "samples/tables/67_body7_no_model.bin"

# Body ranges of the kit's body file: the body groups of the static model tables.
KIT_RANGES = [(0, 0), (100, 10), (200, 41)]
KIT_BODY_ROWS = 118
KIT_SLOT_COUNT = kit.TABLE_SLOT_COUNT

COLOUR_SLOT_COUNT = 11
MAX_COLOUR_ENTRIES = 5  # 16 + 8 x 5 = 56 bytes
ENTRY_CLOTH_ROOM = 3  # cloth numbers a 12-byte entry holds

# Flag bits of a part record.
HEAD_GEAR_KIND_SHIFT = 4
COSTUME_BITS_6_7_SHIFT = 6
COSTUME_MOTION_KIND_SHIFT = 8
COSTUME_FOLLOWS_EQUIPMENT = 1 << 12
HEAD_GEAR_REPLACES_FACE = 1 << 13


class KitPart:
    """One part record of the kit: slot, part id, the four i16 numbers at
    bytes 0-7 (-1 none), flag bits above the colour count, and colour entries
    (colour slot, first colour, second colour)."""

    def __init__(self, slot, part_id, numbers, flags=0, colours=()):
        self.slot = slot
        self.id = part_id
        self.numbers = tuple(numbers) + (-1,) * (4 - len(numbers))
        self.flags = flags
        self.colours = list(colours)

    def record(self, colour_count=None):
        count = len(self.colours) if colour_count is None else colour_count
        out = bytearray(56)
        struct.pack_into("<4hH", out, 0, *self.numbers, (self.flags & ~0xF) | (count & 0xF))
        for i, (slot, first, second) in enumerate(self.colours):
            out[10 + i] = slot
            out[16 + 8 * i:19 + 8 * i] = bytes(first)
            out[20 + 8 * i:23 + 8 * i] = bytes(second)
        return bytes(out)

    def named_variants(self):
        """The variant numbers of its slot that the record names."""
        if self.slot in (0, 1):
            used = self.numbers[:2]  # face: far and near; slot 1: variant and alternative
        elif self.slot == 4:
            used = self.numbers  # one per costume kind (bits 6-7); [1] also without costume
        elif self.slot == 5:
            used = self.numbers[:3]  # the three hand variants
        else:
            used = self.numbers[:1]
        return sorted({n for n in used if n >= 0})

    @property
    def face_number(self):
        return self.id // 1000


def _c(n):
    return ((n * 53) & 0xFF, (n * 97 + 40) & 0xFF, (n * 151 + 80) & 0xFF)


def _colours(slots):
    return [(s, _c(s + 1), _c(s + 20)) for s in slots]


def _costume(part_id, variant, motion_kind, bits_6_7, follows=False, colour_slots=()):
    flags = (motion_kind << COSTUME_MOTION_KIND_SHIFT) | (bits_6_7 << COSTUME_BITS_6_7_SHIFT)
    if follows:
        flags |= COSTUME_FOLLOWS_EQUIPMENT
    return KitPart(2, part_id, [variant], flags, _colours(colour_slots))


def _head_gear(part_id, variant, kind, replaces_face=False, colour_slots=()):
    flags = (kind << HEAD_GEAR_KIND_SHIFT) | (HEAD_GEAR_REPLACES_FACE if replaces_face else 0)
    return KitPart(3, part_id, [variant], flags, _colours(colour_slots))


# Face ids: face number x 1000 + n; the face number picks one of the body's 22
# face motions, and a head gear with bit 13 shows the face of the id truncated
# to a multiple of 1000.
KIT_PARTS = [
    KitPart(0, 1000, [0, 1], colours=_colours([0])),
    KitPart(0, 1001, [2, 3]),
    KitPart(0, 2000, [0, 1]),
    KitPart(0, 2005, [2, 1], colours=_colours([0])),
    KitPart(0, 21000, [0, 3]),
    KitPart(0, 21003, [2, 3]),
    KitPart(1, 1, [0, 1], colours=_colours([1, 8])),
    KitPart(1, 2, [1, 1]),
    _costume(10, 0, 0, 0),
    _costume(11, 1, 1, 1, colour_slots=[4, 5, 6]),
    _costume(12, 2, 2, 2, follows=True),
    _costume(13, 3, 3, 3),
    _costume(14, 4, 4, 0, follows=True),
    _costume(15, 5, 5, 1),
    _head_gear(20, 0, 0),
    _head_gear(21, 1, 1, colour_slots=[2, 3, 7, 0]),
    _head_gear(22, 2, 2),
    _head_gear(23, 3, 0, replaces_face=True),
    KitPart(4, 30, [0, 4, 2, 3], colours=_colours([9])),
    KitPart(4, 31, [1, 4, 2, 3], COSTUME_FOLLOWS_EQUIPMENT),
    KitPart(5, 40, [0, 1, 2], colours=_colours([10])),
    KitPart(6, 50, [0]),
    KitPart(6, 51, [1]),
    KitPart(6, 52, [2], colours=_colours([0, 1, 2, 3, 4])),
    KitPart(6, 53, [3]),
]
# Option map: part id -> 0 (always allowed), 1 (allowed in mode 1), 2 (never).
KIT_OPTIONS = [(10, 0), (11, 1), (23, 2)]


def kit_part(slot, part_id, parts=None):
    for p in KIT_PARTS if parts is None else parts:
        if p.slot == slot and p.id == part_id:
            return p
    return None


def kit_part_file(parts=None, options=KIT_OPTIONS, colour_counts=None):
    """The kit's index 66 file. colour_counts: {(slot, id): count} to store a
    count other than the record's own (broken variants)."""
    parts = KIT_PARTS if parts is None else parts
    colour_counts = colour_counts or {}
    out = struct.pack("<I", KIT_SLOT_COUNT)
    for slot in range(KIT_SLOT_COUNT):
        mine = [p for p in parts if p.slot == slot]
        out += struct.pack("<I", len(mine))
        for p in mine:
            out += struct.pack("<I", p.id) + p.record(colour_counts.get((slot, p.id)))
    out += struct.pack("<I", len(options))
    return out + b"".join(struct.pack("<II", k, v) for k, v in options)


def body_index(body_id, ranges=KIT_RANGES):
    """The record index of a body id (-1 below the first range)."""
    if body_id < ranges[0][0]:
        return -1
    first, index = ranges[-1]
    for (a, ia), (b, _) in zip(ranges, ranges[1:]):
        if b > body_id:
            first, index = a, ia
            break
    return index + body_id - first


def variant_entry(v, cloth_count=None):
    count = len(v.cloth) if cloth_count is None else cloth_count
    cloth = list(v.cloth) + [0] * (ENTRY_CLOTH_ROOM - len(v.cloth))
    return struct.pack("<HHH3H", v.model, v.texture, count, *cloth)


def body_table(ranges, records, lists, slot_count):
    """An index 67 file: ranges [(first id, first index)], body records
    [(model, second model, size 1, 2, 3)], and per body and slot the list of
    12-byte entries (lists[body][slot])."""
    out = struct.pack("<I", len(ranges)) + b"".join(struct.pack("<HH", a, i) for a, i in ranges)
    out += struct.pack("<II", len(records), slot_count)
    out += b"".join(struct.pack("<hh3f", *r) for r in records)
    for body_lists in lists:
        for entries in body_lists:
            out += struct.pack("<I", len(entries)) + b"".join(entries)
    return out


def kit_body_file(drop=None, cloth_counts=None):
    """The kit's index 67 file: one record per body row (none: model -1,
    sizes 0), each model body's variant lists, empty lists elsewhere. drop:
    (body, slot, variant) left out with the variants after it; cloth_counts:
    {(body, slot, variant): n} stored in place of the true count (both for
    broken variants)."""
    cloth_counts = cloth_counts or {}
    by_index = {body_index(b.id): b for b in kit.BODIES}
    records, lists = [], []
    for index in range(KIT_BODY_ROWS):
        b = by_index.get(index)
        records.append((-1, 0, 0.0, 0.0, 0.0) if b is None else (b.model, b.silhouette) + tuple(b.sizes))
        body_lists = []
        for slot in range(KIT_SLOT_COUNT):
            entries = [] if b is None else kit.variants(b.id, slot)
            if drop is not None and b is not None and (b.id, slot) == drop[:2]:
                entries = entries[:drop[2]]
            body_lists.append([variant_entry(v, cloth_counts.get((v.body, v.slot, v.number))) for v in entries])
        lists.append(body_lists)
    return body_table(KIT_RANGES, records, lists, KIT_SLOT_COUNT)


def named_variants(parts=None):
    """Every (body, slot, variant) that a 66 record names, for each model body."""
    out = set()
    for p in KIT_PARTS if parts is None else parts:
        for b in kit.MODEL_BODY_IDS:
            for n in p.named_variants():
                out.add((b, p.slot, n))
    return sorted(out)


class KitRefused(Exception):
    """The kit breaks its own consistency; the message names the rules."""

    def __init__(self, faults):
        Exception.__init__(self, "; ".join(faults))
        self.faults = faults


def check_kit(parts=None):
    """The part-table rules the kit keeps, as texts."""
    faults = []
    parts = KIT_PARTS if parts is None else parts
    for body, slot, n in named_variants(parts):
        if kit.variant(body, slot, n) is None:
            faults.append("part table 66 names variant %d of slot %d, which body %d's list in 67 lacks"
                          % (n, slot, body))
    for p in parts:
        if len(p.colours) > MAX_COLOUR_ENTRIES:
            faults.append("part %d of slot %d has %d colour entries, more than a record holds"
                          % (p.id, p.slot, len(p.colours)))
        for s, _, _ in p.colours:
            if not 0 <= s < COLOUR_SLOT_COUNT:
                faults.append("part %d of slot %d names colour slot %d" % (p.id, p.slot, s))
        if p.slot == 0 and kit_part(0, p.id - p.id % 1000, parts) is None:
            faults.append("face %d has no base face %d" % (p.id, p.id - p.id % 1000))
    for v in kit.all_variants():
        if len(v.cloth) > ENTRY_CLOTH_ROOM:
            faults.append("variant %d of slot %d of body %d names %d cloth numbers, more than an entry holds"
                          % (v.number, v.slot, v.body, len(v.cloth)))
    return faults


def write_broken_tables(ctx):
    """Faults inside records: the start-up load reads these files; the
    character model must leave the part empty."""
    rows = [
        ("broken/tables/66_colour_count_15.bin", kit_part_file(colour_counts={(6, 52): 15}),
         "part record of slot 6 id 52 says 15 colour entries in a 56-byte record"),
        ("broken/tables/66_colour_slot_200.bin",
         kit_part_file(parts=[KitPart(p.slot, p.id, p.numbers, p.flags,
                                      [(200, c1, c2) for _, c1, c2 in p.colours] if (p.slot, p.id) == (5, 40)
                                      else p.colours) for p in KIT_PARTS]),
         "part record of slot 5 id 40 names colour slot 200 (slots are 0-10)"),
        ("broken/tables/67_cloth_count_9.bin", kit_body_file(cloth_counts={(0, 2, 2): 9}),
         "body 0 slot 2 variant 2 says 9 cloth numbers in a 12-byte entry (room for 3)"),
        ("broken/tables/67_missing_variant.bin", kit_body_file(drop=(0, 5, 2)),
         "body 0's slot 5 list lacks variant 2, which hands part 40 names"),
    ]
    for rel, data, rule in rows:
        ctx.write_file(rel, data)
        ctx.note_broken(rel, rule)
