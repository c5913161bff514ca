"""Texture files: "XFTX" images, optionally inside an "MFTF" container that
holds the same texture in several pixel formats.

"XFTX": magic, version "0200", a word nobody reads, the format numbering (0:
Direct3D format numbers), the image count and one file offset per image record.
An image record: width and height of level 0 (u16), pixel format, palette size
code, level count, planes (1), frame count, then its offset table (offsets from
the record's start) and the level and palette bytes. Palettes are 32-bit
entries stored B, G, R, A.

"MFTF": magic, "0100", a word nobody reads, 0, the entry count, then per entry
{pixel format, file offset of its "XFTX" file, its size, 0}.

The samples are written loose under samples/texture/ and packed under ids
TEXTURE_ID_BASE + n (the texture family, top byte 2)."""

import struct

NAME = "texture"

VERSION = b"0200"
CONTAINER_VERSION = b"0100"
NUMBERING_D3D = 0

A8R8G8B8 = 21
P8 = 41


def fourcc(text):
    return struct.unpack("<I", text.encode("ascii"))[0]


DXT1 = fourcc("DXT1")
DXT3 = fourcc("DXT3")
DXT5 = fourcc("DXT5")
BLOCK_BYTES = {DXT1: 8, DXT3: 16, DXT5: 16}

# Palette size code of an image record, by entry count.
PALETTE_CODES = {256: 0, 128: 1, 64: 2, 32: 3}
NO_PALETTE = 0xFF

# Packed ids of the samples: the texture family, clear of the packed-index samples.
TEXTURE_ID_BASE = 0x02010100


def level_size(width, height, level):
    return max(1, width >> level), max(1, height >> level)


# --- pixels -----------------------------------------------------------------

def argb_level(w, h, colour):
    """A flat A8R8G8B8 level; colour is (r, g, b, a). Bytes B, G, R, A."""
    r, g, b, a = colour
    return bytes([b, g, r, a]) * (w * h)


def rgb565(colour):
    r, g, b = colour[:3]
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)


def dxt1_block(colour):
    """A 4 x 4 block in one colour: colour 0 = the colour, every index 0. Colour 1
    is kept below colour 0 so the block is in the four-colour form."""
    return struct.pack("<HHI", rgb565(colour), 0, 0)


def dxt3_block(colour):
    alpha = colour[3] >> 4
    nibbles = alpha | (alpha << 4)
    return bytes([nibbles]) * 8 + dxt1_block(colour)


def dxt5_block(colour):
    # Alpha 0 = the alpha, alpha 1 = 0, every 3-bit index 0.
    return bytes([colour[3], 0]) + b"\0" * 6 + dxt1_block(colour)


BLOCK_WRITERS = {DXT1: dxt1_block, DXT3: dxt3_block, DXT5: dxt5_block}


def block_level(fmt, w, h, colour):
    blocks = max(1, (w + 3) // 4) * max(1, (h + 3) // 4)
    return BLOCK_WRITERS[fmt](colour) * blocks


def palette_bytes(colours, entries):
    """colours: (r, g, b, a) per entry; the rest of the entries are 0."""
    data = b"".join(bytes([b, g, r, a]) for r, g, b, a in colours)
    return data + b"\0" * (4 * (entries - len(colours)))


# --- images -----------------------------------------------------------------

class Image:
    """One image record: its size, format, levels (per frame) and palettes."""

    def __init__(self, width, height, fmt, frames_levels, palettes=(), palette_code=NO_PALETTE, frame_count=0):
        self.width = width
        self.height = height
        self.fmt = fmt
        self.frames_levels = frames_levels  # [frame][level] -> bytes
        self.palettes = list(palettes)
        self.palette_code = palette_code
        self.frame_count = frame_count

    @property
    def level_count(self):
        return len(self.frames_levels[0])

    def record(self):
        pieces = [data for levels in self.frames_levels for data in levels] + self.palettes
        head = struct.pack("<HHIBBBB", self.width, self.height, self.fmt, self.palette_code,
                           self.level_count, 1, self.frame_count)
        return with_offset_table(head, pieces)


def with_offset_table(head, pieces):
    """head, one u32 offset per piece (from the start of head), the pieces."""
    offsets = []
    offset = len(head) + 4 * len(pieces)
    for p in pieces:
        offsets.append(offset)
        offset += len(p)
    return head + struct.pack("<%dI" % len(offsets), *offsets) + b"".join(pieces)


def argb_image(width, height, level_colours):
    levels = [argb_level(*level_size(width, height, L), c) for L, c in enumerate(level_colours)]
    return Image(width, height, A8R8G8B8, [levels])


def block_image(fmt, width, height, levels, colour):
    data = [block_level(fmt, *level_size(width, height, L), colour) for L in range(levels)]
    return Image(width, height, fmt, [data])


def p8_image(width, height, indices, palettes, entries):
    """indices: one byte per pixel (level 0 only); palettes: colour lists."""
    return Image(width, height, P8, [[bytes(indices)]],
                 [palette_bytes(p, entries) for p in palettes], PALETTE_CODES[entries], len(palettes))


def xftx(images, version=VERSION, numbering=NUMBERING_D3D):
    records = [image.record() if isinstance(image, Image) else image for image in images]
    return with_offset_table(b"XFTX" + version + struct.pack("<III", 0, numbering, len(records)), records)


def mftf(entries, count=None):
    """entries: (pixel format, "XFTX" file bytes)."""
    n = len(entries)
    head_len = 20 + 16 * n
    table = b""
    body = b""
    for fmt, data in entries:
        table += struct.pack("<IIII", fmt, head_len + len(body), len(data), 0)
        body += data
    return b"MFTF" + CONTAINER_VERSION + struct.pack("<III", 0, 0, n if count is None else count) + table + body


# --- the samples --------------------------------------------------------------

RED = (255, 0, 0, 255)
GREEN = (0, 255, 0, 255)
BLUE = (0, 0, 255, 255)
YELLOW = (255, 255, 0, 255)
CYAN = (0, 255, 255, 128)
WHITE = (255, 255, 255, 255)

# The colour of each level of the 256 x 64 chain: every level its own colour.
CHAIN_COLOURS = [(L * 28, 255 - L * 28, (L * 64) & 0xFF, 255) for L in range(9)]

P8_PALETTES = [
    [(0, 0, 0, 255), RED, GREEN],
    [(0, 0, 0, 255), BLUE, YELLOW],
    [(255, 255, 255, 255), (0, 0, 0, 255), (128, 64, 32, 255)],
]


def p8_shape(width, height):
    """Index 0 around, a square of index 1 in the middle, the right-hand column index 2."""
    out = []
    for y in range(height):
        for x in range(width):
            if x == width - 1:
                out.append(2)
            elif width // 4 <= x < 3 * width // 4 and height // 4 <= y < 3 * height // 4:
                out.append(1)
            else:
                out.append(0)
    return out


def samples():
    """(name, file bytes), in packed-id order."""
    chain = xftx([argb_image(256, 64, CHAIN_COLOURS)])
    dxt1 = xftx([block_image(DXT1, 64, 64, 7, RED)])
    dxt3 = xftx([block_image(DXT3, 32, 32, 6, (0, 255, 255, 255))])
    p8 = xftx([p8_image(32, 16, p8_shape(32, 16), P8_PALETTES, 256)])
    same = xftx([
        block_image(DXT1, 16, 16, 1, YELLOW),
        p8_image(16, 16, [1] * 256, [[(0, 0, 0, 255), YELLOW]], 32),
        argb_image(16, 16, [YELLOW]),
    ])
    p8_first = mftf([
        (P8, xftx([p8_image(16, 16, p8_shape(16, 16), P8_PALETTES[:1], 256)])),
        (A8R8G8B8, xftx([argb_image(16, 16, [GREEN])])),
    ])
    dxt5_first = mftf([
        (DXT5, xftx([block_image(DXT5, 16, 16, 5, CYAN)])),
        (A8R8G8B8, xftx([argb_image(16, 16, [CYAN] * 5)])),
    ])
    return [
        ("argb_chain", chain),
        ("dxt1_flat", dxt1),
        ("dxt3_flat", dxt3),
        ("p8_frames", p8),
        ("xftx_three_formats", same),
        ("mftf_p8_first", p8_first),
        ("mftf_dxt5_first", dxt5_first),
    ]


def loose_path(name):
    return "samples/texture/%s.tex" % name


def write(out, ctx, broken):
    for n, (name, data) in enumerate(samples()):
        ctx.write_file(loose_path(name), data)
        ctx.pack(TEXTURE_ID_BASE + n, data, NAME)
    if broken:
        write_broken(ctx)


def write_broken(ctx):
    good = xftx([argb_image(4, 4, [RED, GREEN, BLUE])])

    def put(name, data):
        ctx.write_file("broken/texture_%s.tex" % name, data)
        ctx.note_broken("broken/texture_%s.tex" % name, name.replace("_", " "))

    # The image record's offset lies past the end of the file.
    bad = bytearray(good)
    struct.pack_into("<I", bad, 0x14, len(good) + 64)
    put("record_outside", bytes(bad))
    # The offset table runs past the record: the level count says 200.
    bad = bytearray(good)
    record = struct.unpack_from("<I", good, 0x14)[0]
    bad[record + 9] = 200
    put("table_past_record", bytes(bad))
    # A version above the one the creator accepts.
    put("version_0201", xftx([argb_image(4, 4, [RED])], version=b"0201"))
    # Word 12 (the numbering) not 0.
    put("numbering_1", xftx([argb_image(4, 4, [RED])], numbering=1))
    # A container entry that reaches past the end of the file.
    container = bytearray(mftf([(A8R8G8B8, good)]))
    struct.pack_into("<I", container, 0x14 + 8, len(good) + 100)
    put("mftf_entry_outside", bytes(container))
    # The entry count runs past the entries the header holds.
    put("mftf_count_past_header", mftf([(A8R8G8B8, good)], count=40))
