"""Sky and weather files: the sky environment tables (74, 75), the sun and
moon pack (94), the cloud containers (95, 99) and plane texture (96), the snow
flake texture (97), the star pack (98), the rain ripple texture (100) and the
animated ocean texture (73).

Sky environment table: "PSCD", grid width and height, record count, record
size 152, the grid of record numbers (row-major), the records. A record: water,
dark water and shoal colour (R, G, B, A bytes), 16 reserved bytes, a 76-byte
packed sky key, twelve lighting colours.

Entry pack: "PRES", end offset (the pack's size), entry count, one start offset
per entry from the file's start; an entry runs to the next one's start, the
last to the end offset. The sun and moon pack holds five texture files (sun by
kind 0 and 1, moon disc, moon normal map, halo); the star pack two entries:
"SVD " star data (magic, unused word, star count, 20-byte stars: x, y, z of a
unit direction, size, ARGB colour) and the star texture. A cloud container's
entries are "CDPT" records (magic, texture offset from the record, texture
size, columns, rows (0 read as 1), an unused word), each followed here by its
texture file.

Every texture is a texture file of texture.py. All little-endian."""

import math
import struct

import paths
import texture as tex

NAME = "sky_files"

OCEAN_TEXTURE = 73
SKY_TABLES = (74, 75)
SUN_MOON = 94
CLOUD_PIECES = 95
CLOUD_PLANE = 96
SNOW = 97
STARS = 98
FAR_CLOUDS = 99
RIPPLES = 100

RECORD_SIZE = 152
PACKED_KEY_SIZE = 76
GRID = (2, 2)
GRID_RECORDS = [0, 1, 2, 1]
CDPT_HEADER = 24
STAR_SIZE = 20
STAR_COUNT = 64


def fourcc(text):
    return text.encode("ascii")


def align(data, n=4):
    return data + b"\0" * (-len(data) % n)


# --- packed sky key and environment table -----------------------------------------

def colour_layer(colour, amount, height):
    """Colour bytes, amount in percent, height as a float."""
    return bytes(colour) + bytes([amount]) + struct.pack("<f", height)


def light_source(colour, intensity, mie_g, mie, rayleigh):
    return bytes(colour) + bytes([intensity]) + struct.pack("<3f", mie_g, mie, rayleigh)


def packed_sky_key(k):
    """k: D, A, B, C, E, D2, A2, B2 in the order of the packed form."""
    data = light_source(*k["D"]) + colour_layer(*k["A"]) + colour_layer(*k["B"]) + colour_layer(*k["C"])
    data += bytes(k["E"]) + light_source(*k["D2"]) + colour_layer(*k["A2"]) + colour_layer(*k["B2"])
    assert len(data) == PACKED_KEY_SIZE
    return data


def sky_key(n):
    """A valid key (no height 0, no mie_g of +-1), a little different per record."""
    return {
        "D": ((255, 240 - 20 * n, 220), 100, 0.75, 0.02 + 0.01 * n, 0.5),
        "A": ((90, 140, 255 - 30 * n), 60, 0.2),
        "B": ((255, 220, 180), 50, 0.1 + 0.05 * n),
        "C": ((200, 210, 230), 30 + 10 * n, 0.05),
        "E": (10, 10, 20 + n, 255),
        "D2": ((200, 200, 255), 30, 0.6, 0.0, 0.0),
        "A2": ((25, 25, 150), 30, 0.2),
        "B2": ((255, 204, 102), 50, 0.1),
    }


def environment_record(n, table=0):
    water = (20 + 40 * n, 60 + 20 * table, 120, 255)
    dark = (10, 30 + 10 * n, 60, 255)
    shoal = (80, 160, 140 + 20 * n, 200)
    lights = b"".join(bytes(((32 * i + 50 * n) & 0xFF, (255 - 16 * i) & 0xFF, (100 + 10 * n + table) & 0xFF,
                             255)) for i in range(12))
    data = bytes(water) + bytes(dark) + bytes(shoal) + b"\0" * 16 + packed_sky_key(sky_key(n)) + lights
    assert len(data) == RECORD_SIZE
    return data


def pscd(records, width, height, grid, record_size=RECORD_SIZE, count=None, magic=b"PSCD"):
    head = magic + struct.pack("<iiII", width, height, len(records) if count is None else count, record_size)
    return head + struct.pack("<%dI" % len(grid), *grid) + b"".join(records)


def sky_table(table):
    return pscd([environment_record(n, table) for n in range(3)], GRID[0], GRID[1], GRID_RECORDS)


# --- entry packs and cloud records ---------------------------------------------------------

def pres(entries, count=None, end=None, magic=b"PRES"):
    """Each entry but the last padded to 4 bytes; the last ends the pack."""
    offset = 12 + 4 * len(entries)
    offsets = []
    body = b""
    for i, e in enumerate(entries):
        offsets.append(offset + len(body))
        body = body + e if i + 1 == len(entries) else align(body + e)
    total = offset + len(body)
    n = len(entries) if count is None else count
    return magic + struct.pack("<II", total if end is None else end, n) + \
        struct.pack("<%dI" % len(offsets), *offsets) + body


def cdpt(texture_file, columns, rows, texture_offset=CDPT_HEADER, texture_size=None, magic=b"CDPT"):
    """A record with its texture right after the header."""
    size = len(texture_file) if texture_size is None else texture_size
    return magic + struct.pack("<IIIII", texture_offset, size, columns, rows, 0) + texture_file


def flat_texture(width, height, colour, levels=1):
    return tex.xftx([tex.argb_image(width, height, [colour] * levels)])


def cloud_containers():
    pieces = pres([
        cdpt(flat_texture(64, 32, (240, 240, 255, 200), 2), 4, 2),
        cdpt(flat_texture(32, 32, (200, 200, 210, 160)), 0, 0),
        cdpt(flat_texture(32, 32, (128, 128, 255, 128)), 2, 2),
    ])
    far = pres([
        cdpt(flat_texture(64, 16, (230, 220, 210, 180)), 0, 0),
        cdpt(flat_texture(32, 16, (180, 190, 200, 140)), 2, 1),
    ])
    return pieces, far


# --- sun, moon and stars ---------------------------------------------------------------------

def sun_moon_pack():
    return pres([
        flat_texture(32, 32, (255, 250, 220, 255), 6),
        flat_texture(32, 32, (255, 180, 90, 255), 6),
        flat_texture(32, 32, (230, 230, 240, 255), 6),
        flat_texture(32, 32, (128, 128, 255, 255), 6),
        flat_texture(16, 16, (255, 255, 255, 64), 5),
    ])


def stars(n=STAR_COUNT):
    """Directions on the unit sphere by the golden-angle spiral; sizes 1 to 3."""
    out = []
    golden = math.pi * (3 - math.sqrt(5))
    for i in range(n):
        y = 1 - 2 * (i + 0.5) / n
        r = math.sqrt(1 - y * y)
        a = golden * i
        colour = 0xFF000000 | ((200 + 7 * i) & 0xFF) << 16 | ((210 + 5 * i) & 0xFF) << 8 | 0xFF
        out.append((r * math.cos(a), y, r * math.sin(a), 1.0 + (i % 3), colour))
    return out


def star_data(records, count=None, magic=b"SVD "):
    data = magic + struct.pack("<II", 0, len(records) if count is None else count)
    return data + b"".join(struct.pack("<4fI", *s) for s in records)


def star_pack():
    return pres([star_data(stars()), flat_texture(16, 16, (255, 255, 255, 255), 5)])


# --- single textures ---------------------------------------------------------------------------

def ocean_texture():
    """The animated water normal map: eight images, one per frame."""
    images = []
    for f in range(8):
        a = 2 * math.pi * f / 8
        colour = (int(128 + 60 * math.cos(a)), int(128 + 60 * math.sin(a)), 240, 255)
        images.append(tex.argb_image(32, 32, [colour] * 6))
    return tex.xftx(images)


def single_textures():
    return {
        OCEAN_TEXTURE: ocean_texture(),
        CLOUD_PLANE: flat_texture(64, 64, (235, 235, 245, 180), 7),
        SNOW: flat_texture(16, 16, (255, 255, 255, 220), 5),
        RIPPLES: flat_texture(64, 64, (255, 255, 255, 96), 7),
    }


# --- the files -------------------------------------------------------------------------------

def files():
    """{data-file index: bytes} of every file this module writes."""
    pieces, far = cloud_containers()
    out = {74: sky_table(0), 75: sky_table(1), SUN_MOON: sun_moon_pack(), CLOUD_PIECES: pieces,
           STARS: star_pack(), FAR_CLOUDS: far}
    out.update(single_textures())
    return out


def pres_spans(data):
    """(offset, size) of each entry of a well-formed pack."""
    end, n = struct.unpack_from("<II", data, 4)
    starts = list(struct.unpack_from("<%dI" % n, data, 12))
    return [(s, (starts[i + 1] if i + 1 < n else end) - s) for i, s in enumerate(starts)]


def texture_spans():
    """(path, offset, size) of every texture file written whole or inside a
    pack entry or a cloud record: what the texture creator must read."""
    data = files()
    out = []
    for index in (OCEAN_TEXTURE, CLOUD_PLANE, SNOW, RIPPLES):
        out.append((paths.path_of(index), 0, len(data[index])))
    for offset, size in pres_spans(data[SUN_MOON]):
        out.append((paths.path_of(SUN_MOON), offset, size))
    offset, size = pres_spans(data[STARS])[1]
    out.append((paths.path_of(STARS), offset, size))
    for index in (CLOUD_PIECES, FAR_CLOUDS):
        for o, _ in pres_spans(data[index]):
            t_off, t_size = struct.unpack_from("<II", data[index], o + 4)
            out.append((paths.path_of(index), o + t_off, t_size))
    return out


def write(out, ctx, broken):
    for index, data in sorted(files().items()):
        ctx.write_file(paths.path_of(index), data)
    if broken:
        write_broken(ctx)


BROKEN = "broken/port/"


def broken_variants():
    """(name, rule, bytes)."""
    records = [environment_record(n) for n in range(3)]
    out = [
        ("pscd_record_size_151", "record size 151", pscd(records, 2, 2, GRID_RECORDS, record_size=151)),
        ("pscd_count_0", "record count 0", pscd(records, 2, 2, GRID_RECORDS, count=0)),
        ("pscd_width_0", "grid width 0", pscd(records, 0, 2, [])),
        ("pscd_grid_past_end", "a 2 x 100000 grid past the end of the file", pscd(records, 2, 100000, GRID_RECORDS)),
        ("pscd_grid_entry_3", "a grid entry 3 with 3 records", pscd(records, 2, 2, [0, 1, 3, 1])),
    ]
    sun = sun_moon_pack()
    out.append(("sun_pres_magic", "pack magic \"PREZ\"", b"PREZ" + sun[4:]))
    bad = bytearray(sun)
    struct.pack_into("<I", bad, 12 + 4 * 4, len(sun) + 64)
    out.append(("sun_entry_past_end", "entry 4 starting past the end offset", bytes(bad)))
    pieces, _ = cloud_containers()
    bad = bytearray(pieces)
    first = struct.unpack_from("<I", pieces, 12)[0]
    bad[first:first + 4] = b"CDPX"
    out.append(("cloud_cdpt_magic", "record 0 magic \"CDPX\"", bytes(bad)))
    out.append(("cloud_count_0", "entry count 0", pres([], count=0)))
    bad = bytearray(pieces)
    struct.pack_into("<I", bad, 8, 0x7FFFFFFF)
    out.append(("cloud_count_huge", "entry count 0x7FFFFFFF", bytes(bad)))
    bad = bytearray(pieces)
    struct.pack_into("<I", bad, first + 8, len(pieces))
    out.append(("cloud_texture_past_file", "record 0's texture span past the file", bytes(bad)))
    texture = flat_texture(16, 16, (255, 255, 255, 255))
    out.append(("star_3_entries", "a star pack with 3 entries",
                pres([star_data(stars(4)), texture, texture])))
    out.append(("star_count_past_data", "star count 100000, 4 stars stored",
                pres([star_data(stars(4), count=100000), texture])))
    return out


def write_broken(ctx):
    for name, rule, data in broken_variants():
        rel = BROKEN + name + ".bin"
        ctx.write_file(rel, data)
        ctx.note_broken(rel, rule)
