"""The start-up character records (data file 27) that dress the figure beside
the start-up information pages: a u32 record count, then 32-byte records.

Record: bytes 0-15 the packed look's first 16 bytes (body id low byte, colour A,
three unused, part A thousands and units, part B, colour B, three unused; the
body's high byte is always 0 here), then two equipment items, each a u32 item
id, three colour bytes and one unused byte.

The looks are those of the scenario's characters whose body fits one byte
(the kit's bodies and parts), wearing the first items of the item appearance
table, so that every id a record names is one the generated data holds."""

import struct

import item_data
import looks
from paths import path_of

NAME = "startup_models"

STARTUP_MODEL_FILE = 27
RECORD_SIZE = 32

# Used when no scenario is given: Aldo's and Bria's looks.
SAMPLE_LOOKS = [
    [[0, 200, 150, 120, 255], [1000, 255, 255, 255, 255], [1, 60, 40, 20, 255]],
    [[1, 230, 190, 160, 255], [2005, 255, 255, 255, 255], [1, 150, 60, 30, 255]],
]
ITEM_COLOURS = [(0xB4, 0xB4, 0xB4), (0xFF, 0x80, 0x80)]


def record(look, item_a, item_b):
    packed = looks.pack(look)
    if packed[16] != 0:
        raise ValueError("a start-up record holds only the low byte of the body id")
    out = bytearray(packed[:16])
    out += struct.pack("<I", item_a) + bytes(ITEM_COLOURS[0]) + b"\0"
    out += struct.pack("<I", item_b) + bytes(ITEM_COLOURS[1]) + b"\0"
    assert len(out) == RECORD_SIZE
    return bytes(out)


def startup_file(records, count=None):
    return struct.pack("<I", len(records) if count is None else count) + b"".join(records)


def records_of(scenario):
    if scenario is not None:
        source = [c["look"] for c in scenario["characters"] if c["look"][0][0] < 0x100]
        items = [r["item"] for r in scenario["item_appearances"]]
    else:
        source = SAMPLE_LOOKS
        items = [r[0] for r in item_data.SAMPLE_RECORDS]
    items = (items + [0, 0])[:2]
    return [record(look, items[0], items[1]) for look in source]


def write(out, ctx, broken):
    records = records_of(getattr(ctx, "scenario", None))
    ctx.write_file(path_of(STARTUP_MODEL_FILE), startup_file(records))
    # Twelve records: record 11 is the one shown closer.
    ctx.write_file("variants/startup_models_12.bin", startup_file([records[k % len(records)] for k in range(12)]))
    # Items that no table knows.
    unknown = [record(SAMPLE_LOOKS[0], 0x7FFFFFF0, 0x7FFFFFF1)]
    ctx.write_file("variants/startup_models_unknown_items.bin", startup_file(unknown))
    # The damaged files are small and the login tree's tests use them: always
    # written, whether or not broken variants were asked for.
    ctx.write_file("broken/startup_models_count0.bin", startup_file([]))
    ctx.note_broken("broken/startup_models_count0.bin", "start-up record count 0")
    # A count far past what the file holds.
    ctx.write_file("broken/startup_models_count_past.bin", startup_file(records, count=0x7FFFFFFF))
    ctx.note_broken("broken/startup_models_count_past.bin", "start-up record count past the file")
    # Two records announced, the file ends inside the second.
    ctx.write_file("broken/startup_models_cut.bin", startup_file(records[:1] * 2)[:4 + RECORD_SIZE + 10])
    ctx.note_broken("broken/startup_models_cut.bin", "start-up file cut inside a record")
