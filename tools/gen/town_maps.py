"""The town-map picture archive, data file 42: u32 count N; at 4 + 8 i the
offset and at 8 + 8 i the byte size of picture i (town map number i + 1); each
picture a compressed block (the envelope) of 180 x 140 pixels, rows top to
bottom, B, G, R, A (100,800 bytes).

The sample holds one picture, number 1, of the scenario's town (and of the
rotated suburb that shares it): a flat ground colour with a square of another
colour where the pillar stands (town-map words and spots in fields.py). Both
colours and the square are listed in the manifest's "town_maps"."""

import struct

from charts import entry_file, short_block
from envelope import envelope
import fields
import paths

NAME = "town_maps"

ARCHIVE = 42
WIDTH, HEIGHT = 180, 140
PICTURE_BYTES = WIDTH * HEIGHT * 4  # 100,800
GROUND = [90, 160, 70, 255]
PILLAR = [200, 60, 40, 255]


def pillar_square():
    """The pillar's square in map pixels: the yard's pillar through the town-map words."""
    import yard
    _, origin_x, origin_z, scale = fields.TOWN_MAP_WORDS
    s = 1.0 / max(1, scale)
    left, top = int((yard.PILLAR_LO - origin_x) * s), int((yard.PILLAR_LO - origin_z) * s)
    right, bottom = int((yard.PILLAR_HI - origin_x) * s), int((yard.PILLAR_HI - origin_z) * s)
    return [left, top, right - left, bottom - top]


def picture(width=WIDTH, height=HEIGHT):
    x0, y0, w, h = pillar_square()
    ground = bytes([GROUND[2], GROUND[1], GROUND[0], GROUND[3]])
    pillar = bytes([PILLAR[2], PILLAR[1], PILLAR[0], PILLAR[3]])
    rows = []
    for y in range(height):
        inside = y0 <= y < y0 + h
        rows.append(ground * x0 + (pillar if inside else ground) * w + ground * (width - x0 - w) if inside
                    else ground * width)
    return b"".join(rows)


def archive(pictures):
    return entry_file([envelope(p) for p in pictures])


def write(out, ctx, broken):
    ctx.write_file(paths.path_of(ARCHIVE), archive([picture()]))
    ctx.manifest.setdefault("town_maps", []).append({
        "file": paths.path_of(ARCHIVE), "number": fields.TOWN_MAP_PICTURE, "size": [WIDTH, HEIGHT],
        "colour": GROUND, "square": pillar_square(), "square_colour": PILLAR})
    if broken:
        write_broken(ctx)


def write_broken(ctx):
    def put(name, rule, data):
        rel = "broken/port/town_map_%s.bin" % name
        ctx.write_file(rel, data)
        ctx.note_broken(rel, rule)

    good = envelope(picture())
    put("count_past_file", "a picture count of 0x10000000 in a file that ends after the count",
        entry_file([], count=0x10000000))
    put("entry_past_file", "picture 1's offset + size past the end of the file",
        entry_file([good], places=[(12, len(good) + 4096)]))
    put("inflates_short", "a block that inflates to fewer bytes than it claims",
        entry_file([short_block(picture()[:PICTURE_BYTES - 720], PICTURE_BYTES)]))
    put("number_past_count", "no pictures: the town's map number 1 lies past the count", entry_file([]))
    put("picture_small", "a picture that inflates to 180 x 139 pixels, below 100,800 bytes",
        entry_file([envelope(picture(height=HEIGHT - 1))]))
