"""Packed image files of the interface graphic sets (data files 35 to 38): an
envelope around: image record count N, a word nobody reads (0), the offset of
the texture section, N 28-byte image records (texture index, left u, top v,
right u, bottom v, width, height), then per texture: i16 width, i16 height, the
kept value (0), format code, image size, pixel byte count, pixels B, G, R, A.

An image id's low 16 bits are its record number; records the scenario does not
name are empty (texture 0, size 0)."""

import struct

from envelope import envelope
import paths
import scenario as scen

NAME = "graphic_sets"

COMMON_SET_FILE = 35


def texture_entry(width, height, fmt, pixels, pixel_bytes=None):
    size = len(pixels)
    return struct.pack("<hhIIII", width, height, 0, fmt, size,
                       len(pixels) if pixel_bytes is None else pixel_bytes) + pixels


def image_record(texture, rect, tex_size):
    x, y, w, h = rect
    tw, th = tex_size
    return struct.pack("<Iffff II", texture, x / tw, y / th, (x + w) / tw, (y + h) / th, w, h)


def texture_pixels(width, height, images):
    """Clear pixels, each image's rectangle in its flat colour."""
    rows = [bytearray(4 * width) for _ in range(height)]
    for image in images:
        x, y, w, h = image["rect"]
        r, g, b, a = image["colour"]
        for row in rows[y:y + h]:
            row[4 * x:4 * (x + w)] = bytes([b, g, r, a]) * w
    return b"".join(bytes(r) for r in rows)


def format_code(file, t):
    # The common set uses all three codes so that every quality rule applies.
    return t % 3 if file == COMMON_SET_FILE else 0


def packed_image_file(records, textures, section_offset=None, count=None):
    head_len = 12 + 28 * len(records)
    head = struct.pack("<III", len(records) if count is None else count, 0,
                       head_len if section_offset is None else section_offset)
    return head + b"".join(records) + b"".join(textures)


def graphic_set(g):
    by_record = {}
    for image in g["images"]:
        by_record[image["id"] & 0xFFFF] = image
    count = max(by_record) + 1 if by_record else 0
    records = []
    for n in range(count):
        image = by_record.get(n)
        records.append(image_record(image["texture"], image["rect"], g["texture_size"]) if image
                       else image_record(0, (0, 0, 0, 0), g["texture_size"]))
    tw, th = g["texture_size"]
    textures = []
    for t in range(g["textures"]):
        mine = [i for i in g["images"] if i["texture"] == t]
        textures.append(texture_entry(tw, th, format_code(g["file"], t), texture_pixels(tw, th, mine)))
    return packed_image_file(records, textures)


def write(out, ctx, broken):
    data = ctx.profile_data if getattr(ctx, "profile_data", None) else scen.profile(scen.load(), "boot")
    for g in data["graphic_sets"]:
        ctx.write_file(paths.path_of(g["file"]), envelope(graphic_set(g)))
        for image in g["images"]:
            x, y, w, h = image["rect"]
            ctx.note_image(dict(id=image["id"], file=paths.path_of(g["file"]), texture=image["texture"],
                                rect=[x, y, w, h], size=[w, h], colour=image["colour"],
                                format=format_code(g["file"], image["texture"])))
    if broken:
        write_broken(ctx)
        import fields
        if fields.builds_on(ctx, "port"):
            write_port_broken(ctx, [g for g in data["graphic_sets"] if g["file"] in PORT_SET_FILES])


# The sets of the world scenes: the main set and the logo set.
PORT_SET_FILES = (37, 38)

# What each damaged copy of a world scene's set changes: (name, rule, change of
# the set's plain bytes given its record count and its first texture's offset;
# None: the set written with one texture fewer).
def _set_word(data, at, fmt, value):
    b = bytearray(data)
    struct.pack_into(fmt, b, at, value)
    return bytes(b)


PORT_DAMAGE = [
    ("records_past_end", "an image record count whose records run past the end of the file",
     lambda d, n, t: _set_word(d, 0, "<I", (len(d) - 12) // 28 + 1)),
    ("records_wrap", "a record count whose byte length wraps 32 bits",
     lambda d, n, t: _set_word(d, 0, "<I", 0x24924925)),
    ("section_outside", "texture section offset outside the file",
     lambda d, n, t: _set_word(d, 8, "<I", 0x100000)),
    ("header_cut", "the first texture's header cut short by the end of the file",
     lambda d, n, t: d[:t + 8]),
    ("pixels_past_end", "the first texture's pixel byte count past the end of the file",
     lambda d, n, t: _set_word(d, t + 16, "<I", 0x7FFFFFF0)),
    ("width_zero", "the first texture's width 0", lambda d, n, t: _set_word(d, t, "<h", 0)),
    ("height_negative", "the first texture's height negative", lambda d, n, t: _set_word(d, t + 2, "<h", -4)),
    ("texture_missing", "the last of the set's textures missing", None),
]


def write_port_broken(ctx, sets):
    """Each world scene set damaged the ways the sets of the login scenes are:
    broken/port/graphic_<file>_<name>.bin."""
    for g in sets:
        plain = graphic_set(g)
        records = struct.unpack_from("<I", plain)[0]
        first = 12 + 28 * records
        for name, rule, change in PORT_DAMAGE:
            if change is None:
                short = dict(g, textures=g["textures"] - 1, images=[i for i in g["images"]
                                                                    if i["texture"] < g["textures"] - 1])
                data = graphic_set(short)
            else:
                data = change(plain, records, first)
            rel = "broken/port/graphic_%d_%s.bin" % (g["file"], name)
            ctx.write_file(rel, envelope(data))
            ctx.note_broken(rel, "set %d: %s" % (g["file"], rule))


def write_broken(ctx):
    size = (4, 4)
    pixels = b"\x10\x20\x30\xff" * 16
    record = image_record(0, (0, 0, 4, 4), size)

    def put(name, rule, data):
        rel = "broken/graphic_%s.bin" % name
        ctx.write_file(rel, envelope(data))
        ctx.note_broken(rel, rule)

    tex = texture_entry(4, 4, 0, pixels)
    put("records_past_end", "image records past the end", packed_image_file([record], [tex], count=5000))
    put("section_outside", "texture section offset outside the file",
        packed_image_file([record], [tex], section_offset=0x100000))
    put("pixels_short", "fewer pixel bytes than width x height x 4",
        packed_image_file([record], [struct.pack("<hhIIII", 4, 4, 0, 0, 64, 32) + pixels[:32]]))
    put("height_zero", "texture height 0", packed_image_file([record], [texture_entry(4, 0, 0, b"")]))
    put("height_negative", "negative texture height",
        packed_image_file([record], [struct.pack("<hhIIII", 4, -4, 0, 0, 64, 64) + pixels]))
    put("width_zero", "texture width 0", packed_image_file([record], [texture_entry(0, 4, 0, b"")]))
    put("header_cut", "a texture header cut short by the end of the file",
        packed_image_file([record], [struct.pack("<hhI", 4, 4, 0)]))
    put("pixels_past_end", "a pixel byte count past the end of the file",
        packed_image_file([record], [texture_entry(4, 4, 0, pixels, pixel_bytes=0x7FFFFFF0)]))
    put("no_textures", "fewer textures than the set holds (none where one is read)",
        packed_image_file([record], []))
    put("records_wrap", "a record count whose byte length wraps 32 bits",
        packed_image_file([record], [tex], count=0x24924925))
    # The three below load: no records at all, or damage confined to one image or one field.
    put("no_records", "no image records (loads its textures only)", packed_image_file([], [tex]))
    put("texture_beyond_set", "an image record naming a texture beyond the set (the image is unknown)",
        packed_image_file([image_record(7, (0, 0, 4, 4), size), record], [tex]))
    put("image_size_long", "an image size far above width x height x 4 (rows stay width x 4 bytes)",
        packed_image_file([record], [struct.pack("<hhIIII", 4, 4, 0, 0, 0x10000, 64) + pixels]))
