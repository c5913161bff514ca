"""Still sets: an index file (sub-index 0) and data parts (sub-index 1 to N)
per set. Index: six i32 h0..h5 (items, 1, cell width, cell height, images,
parts), the 1,024-byte palette in the palette set only, items (group, number,
image id, width, height), images (image id, width, height, part, offset,
stored size, packed flag). Pixels are A8R8G8B8 (bytes B, G, R, A), or one
palette index per pixel in the palette set; a packed picture is an envelope."""

import struct

from envelope import envelope
import paths
import scenario as scen

NAME = "still_sets"

HEADER_WORD_1 = 1


class Picture:
    def __init__(self, group, number, size, colour, packed=False, part=0):
        self.group, self.number = group, number
        self.width, self.height = size
        self.colour = tuple(colour)
        self.packed, self.part = packed, part


def bgra(colour):
    r, g, b, a = colour
    return bytes([b, g, r, a])


def palette_of(pictures):
    """Entry 0 clear; entry k + 1 the colour of picture k."""
    if len(pictures) > 255:
        raise ValueError("a palette set holds at most 255 pictures")
    entries = [(0, 0, 0, 0)] + [p.colour for p in pictures]
    return b"".join(bgra(c) for c in entries) + b"\0" * (4 * (256 - len(entries)))


def pixels(picture, k, palette):
    count = picture.width * picture.height
    return bytes([k + 1]) * count if palette else bgra(picture.colour) * count


def still_set(pictures, cell, palette=False, header=None, palette_bytes=None):
    """(index bytes, [part bytes], placements): placement = (image id, part, offset, stored size)."""
    parts_count = max([p.part for p in pictures], default=0) + 1
    parts = [b""] * parts_count
    images = []
    for k, p in enumerate(pictures):
        data = pixels(p, k, palette)
        stored = envelope(data) if p.packed else data
        images.append((k, p.width, p.height, p.part, len(parts[p.part]), len(stored), 1 if p.packed else 0))
        parts[p.part] += stored
    h = [len(pictures), HEADER_WORD_1, cell[0], cell[1], len(images), parts_count]
    if header:
        for i, v in header.items():
            h[i] = v
    index = struct.pack("<6i", *h)
    if palette:
        index += palette_of(pictures) if palette_bytes is None else palette_bytes
    index += b"".join(struct.pack("<5i", p.group, p.number, k, p.width, p.height) for k, p in enumerate(pictures))
    index += b"".join(struct.pack("<7i", *i) for i in images)
    return index, parts, images


def filler_colour(n):
    """Colour of filler picture n: red n, green 255 - n, blue 128."""
    return (n % 256, 255 - n % 256, 128, 255)


def pictures_of(s):
    """The set's pictures, then its filler: "count" pictures (group, 0..count-1)
    of one size, each its own colour (in the palette set, its own index)."""
    pictures = [Picture(p["group"], p["number"], p["size"], p["colour"], p["packed"], p["part"])
                for p in s["pictures"]]
    fill = s.get("filler")
    if fill:
        pictures += [Picture(fill["group"], n, fill["size"], filler_colour(n)) for n in range(fill["count"])]
    return pictures


def write(out, ctx, broken):
    data = ctx.profile_data if getattr(ctx, "profile_data", None) else scen.profile(scen.load(), "boot")
    for s in data["still_sets"]:
        number = s["set"]
        data_file = scen.STILL_SETS[number][0]
        pictures = pictures_of(s)
        index, parts, images = still_set(pictures, s["cell"], palette=number == scen.PALETTE_SET)
        ctx.write_file(paths.path_of(data_file, 0), index)
        for k, part in enumerate(parts):
            ctx.write_file(paths.path_of(data_file, k + 1), part)
        for p, image in zip(pictures, images):
            ctx.note_picture(dict(set=number, group=p.group, number=p.number, image=image[0],
                                  file=paths.path_of(data_file, image[3] + 1), offset=image[4],
                                  stored=image[5], packed=bool(image[6]), size=[p.width, p.height],
                                  colour=list(p.colour)))
    if broken:
        write_broken(ctx)


def write_broken(ctx):
    pictures = [Picture(0, 0, (8, 8), (255, 0, 0, 255)), Picture(0, 1, (8, 4), (0, 255, 0, 255), packed=True)]

    def put(name, rule, index, parts):
        folder = "broken/still/%s/" % name
        ctx.write_file(folder + "index.bin", index)
        for k, part in enumerate(parts):
            ctx.write_file(folder + "part%d.bin" % (k + 1), part)
        ctx.note_broken(folder + "index.bin", rule)

    index, parts, _ = still_set(pictures, (8, 8))
    put("cell_zero", "cell size 0", *still_set(pictures, (8, 8), header={2: 0})[:2])
    put("h1_zero", "header word 1 is 0", *still_set(pictures, (8, 8), header={1: 0})[:2])
    put("h5_zero", "no data parts (h5 0)", *still_set(pictures, (8, 8), header={5: 0})[:2])
    put("items_past_file", "more item records than the index holds", *still_set(pictures, (8, 8), header={0: 0x10000})[:2])
    put("images_past_file", "more image records than the index holds",
        *still_set(pictures, (8, 8), header={4: 0x7FFFFFFF})[:2])
    # Image 1 in part 2, which the set does not have.
    bad = bytearray(index)
    struct.pack_into("<i", bad, 24 + 2 * 20 + 28 + 12, 1)
    put("missing_part", "an image in a data part that does not exist", bytes(bad), parts)
    bad = bytearray(index)
    struct.pack_into("<i", bad, 24 + 2 * 20 + 16, 0x100000)
    put("offset_past_part", "an image offset past the end of its part", bytes(bad), parts)
    # A packed picture whose envelope inflates to fewer bytes than its size.
    short = [pictures[0], Picture(0, 1, (8, 4), (0, 255, 0, 255))]
    index2, parts2, images2 = still_set(short, (8, 8))
    packed = envelope(b"\0" * 16)
    bad = bytearray(index2)
    struct.pack_into("<ii", bad, 24 + 2 * 20 + 28 + 20, len(packed), 1)
    put("packed_short", "a packed picture that inflates short", bytes(bad), [parts2[0][:images2[1][4]] + packed])
    put("picture_past_cell", "a picture larger than its cell",
        *still_set([Picture(0, 0, (16, 8), (1, 2, 3, 255))], (8, 8))[:2])
    put("palette_short", "a palette index shorter than 1,024 bytes",
        *still_set(pictures[:1], (8, 8), palette=True, palette_bytes=b"\0" * 1000)[:2])
