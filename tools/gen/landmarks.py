"""Land marks of the game core (index 29, compressed): u32 N, then N records
of five little-endian i32 (three values, x, z)."""

import struct

from envelope import envelope
from paths import path_of

NAME = "landmarks"

LAND_MARK_FILE = 29
CELL = 2560000

# (a, b, c, x, z). The first and last share a cell; the third has negative
# coordinates and lands in cell (0, -1).
LAND_MARKS = [
    (1, 2, 3, 100, 200),
    (4, 5, 6, CELL + 5, 7),
    (7, 8, 9, -5, -CELL - 1),
    (10, 11, 12, 300, 400),
]


def land_mark_file(marks=LAND_MARKS, count=None):
    out = struct.pack("<I", len(marks) if count is None else count)
    return out + b"".join(struct.pack("<5i", *m) for m in marks)


def write(out, ctx, broken):
    ctx.write_file(path_of(LAND_MARK_FILE), envelope(land_mark_file()))
    if broken:
        ctx.write_file("broken/world/29_huge_count.bin", envelope(land_mark_file(count=0x7FFFFFFF)))
        ctx.write_file("broken/world/29_cut_record.bin", envelope(land_mark_file()[:4 + 20 + 7]))
        ctx.write_file("broken/world/29_not_compressed.bin", land_mark_file())
