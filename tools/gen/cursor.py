"""The cursor shapes file (data file 1): u32 unused, u32 count, count hot
spots (u16 x, u16 y), then count 32 x 32 images of A8R8G8B8 pixels (bytes
blue, green, red, alpha), rows top to bottom; the whole file in an envelope.

Sample shapes: shape i has hot spot (i, 2 * i) and every pixel of it holds
(blue, green, red, alpha) = (i, x, y, 255), so a reader can check each byte.
"""

import struct

from envelope import envelope
from paths import path_of

NAME = "cursor"

EXTENT = 32
SAMPLE_COUNT = 3


def shape_image(i):
    return b"".join(bytes((i, x, y, 255)) for y in range(EXTENT) for x in range(EXTENT))


def cursor_file(count, hot_spots=None, images=None, stated_count=None):
    hot_spots = hot_spots if hot_spots is not None else [(i, 2 * i) for i in range(count)]
    images = images if images is not None else [shape_image(i) for i in range(count)]
    stated = count if stated_count is None else stated_count
    body = struct.pack("<II", 0, stated)
    body += b"".join(struct.pack("<HH", x, y) for x, y in hot_spots)
    body += b"".join(images)
    return body


def write(out, ctx, broken):
    scenario = getattr(ctx, "scenario", None)
    ctx.write_file(path_of(1), envelope(cursor_file(scenario["cursor_shapes"] if scenario else SAMPLE_COUNT)))
    if broken:
        # A count far larger than the file holds.
        ctx.write_file("broken/cursor_count_too_large.bin",
                       envelope(cursor_file(SAMPLE_COUNT, stated_count=0x40000000)))
        # One image cut short.
        whole = cursor_file(SAMPLE_COUNT)
        ctx.write_file("broken/cursor_truncated.bin", envelope(whole[:-100]))
        # No header at all.
        ctx.write_file("broken/cursor_empty.bin", envelope(b"\x00\x00"))
