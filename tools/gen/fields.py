"""Field data files of the world map: the field table (index 3, a
language-variant compressed file), the seagull paths and life sounds (28), the
town maps (30), the three sea grid files (18, 20, 33) and the cell data of the
fields of kind 0 (19), all compressed.

The sample world holds the fields that the client's map tests look at; a
profile run adds the scenario's fields (port, town), and profile port the
weather-zone field 0x4010000 with its one-cell grid (file 18) and the cell
data file (19) that the land and port scenes bind, and a suburb whose town map
is the town's, rotated. The damaged variants under broken/world/ replace one
file each for the error-path tests (every count, offset and length of these
files checked against the data).
"""

import struct

from envelope import envelope, language_variant
from constants import LANGUAGE_SLOT_COUNT
from paths import path_of
from tables import text_field

NAME = "fields"

FIELD_TABLE_FILE = 3
SEAGULL_FILE = 28
TOWN_MAP_FILE = 30
SEA_GRID_FILES = (18, 20, 33)

SPECIAL_FIELD = 0x08A40000


def zstr(text):
    return text.encode("ascii") + b"\0"


class Field:
    def __init__(self, fid, kind, name, town_id=0, town_key=0, map_id=0, bgm=0, volume=0, ambient=(0, 0, 0),
                 flags=(0, 0, 0), map_words=(-1, 2, -3, 4)):
        self.fid = fid
        self.kind = kind
        self.name = name
        self.town_id = town_id
        self.town_key = town_key
        self.map_id = map_id
        self.bgm = bgm
        self.volume = volume
        self.ambient = ambient  # preset, value 1, value 2
        self.flags = flags
        self.map_words = map_words  # town map: rotated flag, origin x, origin z, scale


# Field id, kind, name and the values the tests read.
FIELDS = [
    Field(100, 0, "North Sea", map_id=6120, bgm=10, volume=50),
    Field(101, 0, "South Sea", bgm=11, volume=50),
    Field(200, 1, "Harbour Town", town_id=11001, town_key=7, bgm=20, volume=80, ambient=(3, 4, 5),
          flags=(1, 1, 0)),
    Field(201, 1, "Second Town", town_id=11002, town_key=8),
    Field(202, 1, "Third Town", town_id=11003, town_key=9),
    Field(300, 3, "Suburb", town_key=7, ambient=(6, 0, 0)),
    Field(400, 4, "Custom Place"),
    Field(600, 6, "Fort", town_id=11003),
    Field(1100, 11, "Instance", bgm=30, volume=100),
    Field(1200, 12, "Liner Deck", map_id=6121),
    Field(2400, 24, "Fantasy Sea"),
    Field(SPECIAL_FIELD, 0, "Special Sea"),
    Field(102, 0, "Old Record"),
    Field(102, 13, "New Record"),  # the same id again: this record takes the place in the map
]

# Instance tables 1 to 4: key, text 2, text 3, map id, map word.
INSTANCES = [
    [(1, "inst1-b", "inst1-c", 6122, 91)],
    [(2, "inst2-b", "inst2-c", 7002, 92)],
    [(3, "inst3-b", "inst3-c", 7003, 93)],
    [(4, "inst4-b", "inst4-c", 7004, 94)],
]

CUSTOMS = [(200, (1, -1, 3, -1, 5))]


def field_record(f, name_field=None, text3=None):
    out = struct.pack("<IIII", f.kind, f.fid, 0x33, f.town_id)
    out += name_field if name_field is not None else text_field(f.name, f.fid)
    out += zstr("t1-%d" % f.fid) + zstr("t2-%d" % f.fid)
    out += text3 if text3 is not None else zstr("t3-%d" % f.fid)
    out += struct.pack("<III", f.map_id, 0x44, f.town_key)
    out += struct.pack("<4i", *f.map_words)
    out += struct.pack("<5I", f.bgm, f.volume, *f.ambient)
    out += struct.pack("<2I", 0x55, 0x66)
    out += struct.pack("<IBB", *f.flags)
    return out


def instance_table(records, count=None):
    out = struct.pack("<I", len(records) if count is None else count)
    for key, t2, t3, map_id, word in records:
        out += struct.pack("<I", key) + zstr(t2) + zstr(t3) + struct.pack("<II", map_id, word)
    return out


def custom_table(records, count=None):
    out = struct.pack("<i", len(records) if count is None else count)
    for fid, settings in records:
        out += struct.pack("<I5i", fid, *settings)
    return out


def field_table(records=None, field_count=None, tail=None):
    records = [field_record(f) for f in FIELDS] if records is None else records
    out = struct.pack("<I", len(records) if field_count is None else field_count) + b"".join(records)
    if tail is not None:
        return out + tail
    out += b"".join(instance_table(t) for t in INSTANCES)
    return out + custom_table(CUSTOMS)


def localized(payload):
    return language_variant({slot: payload for slot in range(LANGUAGE_SLOT_COUNT)})


# Seagull paths: field id -> list of (value, points); life sounds: field id -> (x, y, z, value).
PATHS = [
    (100, [(7, [(1.0, 2.0, 3.0), (4.0, 5.0, 6.0), (7.0, 8.0, 9.0)]), (1, [])]),
    (200, [(3, [(10.0, 0.0, 10.0)])]),
]
SOUNDS = [
    (100, [(1.5, 2.5, 3.5, 11), (4.5, 5.5, 6.5, 12)]),
    (200, [(9.0, 8.0, 7.0, 13)]),
]


def path_bytes(value, points, count=None):
    out = struct.pack("<ii", len(points) if count is None else count, value)
    return out + b"".join(struct.pack("<3f", *p) for p in points)


def seagull_file(paths=PATHS, sounds=SOUNDS, path_section_tail=b"", cut=None):
    out = struct.pack("<I", 0xDEAD)
    for fid, entries in paths:
        out += struct.pack("<Ii", fid, len(entries)) + b"".join(path_bytes(v, p) for v, p in entries)
    out += path_section_tail + struct.pack("<I", 0)
    for fid, entries in sounds:
        out += struct.pack("<Ii", fid, len(entries)) + b"".join(struct.pack("<3fi", *s) for s in entries)
    out += struct.pack("<I", 0)
    return out if cut is None else out[:cut]


# Town map sections: town key -> elements (a, x, y, radius, b, c, flag). Key 55
# names no town field: its section is passed over.
TOWN_MAPS = [
    (7, [(1, 100, 50, 10, 2, 3, 1), (4, 0, 0, 5, 5, 6, 0)]),
    (55, [(9, 9, 9, 9, 9, 9, 1), (9, 9, 9, 9, 9, 9, 1)]),
    (8, [(1, 1, 1, 1, 1, 1, 1)]),
    (9, [(2, 2, 2, 2, 2, 2, 0)]),
]


def town_element(e):
    return struct.pack("<6iB", *e)


def town_map_file(sections=TOWN_MAPS, section_count=None, counts=None):
    out = struct.pack("<i", len(sections) if section_count is None else section_count)
    for i, (key, elements) in enumerate(sections):
        count = len(elements) if counts is None or counts[i] is None else counts[i]
        out += struct.pack("<Ii", key, count) + b"".join(town_element(e) for e in elements)
    return out


def grid_block(origin_x, origin_y, width, height, first_words, header_wh=None):
    w, h = header_wh if header_wh else (width, height)
    out = struct.pack("<6I", origin_x & 0xFFFFFFFF, origin_y & 0xFFFFFFFF, 0x11, 0x22, w, h)
    for word in first_words:
        out += struct.pack("<5I", word, 1, 2, 3, 4)
    return out


def sea_grid_file(entries, count=None, places=None):
    """entries: (field id, block). places may override (offset, size) pairs."""
    n = len(entries)
    header = 4 + 12 * n
    out_ids = b"".join(struct.pack("<I", fid) for fid, _ in entries)
    blocks = b""
    pairs = []
    for _, block in entries:
        pairs.append((header + len(blocks), len(block)))
        blocks += block
    if places is not None:
        pairs = places
    return struct.pack("<i", n if count is None else count) + out_ids + \
        b"".join(struct.pack("<II", o, s) for o, s in pairs) + blocks


SEA_GRIDS = {
    18: [(100, grid_block(10, 20, 2, 1, [0, 5])), (999, grid_block(0, 0, 1, 1, [0]))],
    20: [(101, grid_block(-3, 4, 3, 2, [0, 1, 0, 0, 0, 2])), (2400, grid_block(0, 0, 2, 2, [0, 0, 0, 0]))],
    # Field 2400 again: this later block replaces the one of file 20.
    33: [(2400, grid_block(5, 5, 1, 1, [7]))],
}


# The world of profile port (and the profiles built on it): the weather-zone
# field that the land and port scenes bind their sea grid locator to, with a
# one-cell grid and one cell-data record, and a second town-map record, rotated.
WEATHER_FIELD = 0x4010000
WEATHER_CELL = (1, 2)  # global column and row of its one cell: the 5 x 5 block around it wraps east-west
CELL_DATA_FILE = 19    # cell data of fields of kinds other than 13, 21 and 24
CELL_RECORD_SIZE = 1060
CELL_BLOCKED, CELL_OPEN = 1, 2  # block types: blocked everywhere, open everywhere
WORLD_COLUMNS = 64
SUBURB_FIELD = 6003

# Town maps of the scenario's town: the picture (number 1 of archive 42) is
# 180 x 140 pixels; scale 240 puts the whole yard (0..32768) on it. Spots: id,
# centre x, y, radius, entrance x, z (tenths of world units), flag (bit 7 hidden).
TOWN_MAP_PICTURE = 1
TOWN_MAP_WORDS = (0, 0, 0, 240)
SUBURB_MAP_WORDS = (1, 0, 0, 240)
TOWN_SPOTS = [
    (1, 68, 68, 6, 163840, 163840, 0x01),   # the pillar
    (2, 20, 120, 4, 49152, 327680, 0x03),
    (3, 150, 20, 4, 360448, 49152, 0x82),   # hidden
]


def builds_on(ctx, name):
    """Whether the profile of a run is name or built on it."""
    import scenario as scen
    profile = (getattr(ctx, "profile_data", None) or {}).get("name")
    while profile is not None:
        if profile == name:
            return True
        profile = scen.PROFILE_BASE.get(profile)
    return False


def scenario_fields(ctx):
    """The scenario's port field and the field of every role of its world
    section (town, sea), in a profile run; the town carries its town key (its
    own id) and town-map words."""
    scenario = getattr(ctx, "scenario", None)
    if scenario is None:
        return []
    keys = ["port_field"]
    for key in ((scenario.get("world") or {}).get("roles") or {}).values():
        if key not in keys and key in scenario:
            keys.append(key)
    out = []
    for f in (scenario[k] for k in keys):
        town = f["kind"] == 1
        out.append(Field(f["id"], f["kind"], f["name"], map_id=f["map_id"], bgm=f["music"],
                         town_key=f["id"] if town else 0, map_words=TOWN_MAP_WORDS if town else (0, 0, 0, 0)))
    return out


def port_fields(ctx):
    """The fields of profile port beyond the scenario's: the weather zone and a
    suburb (kind 3: its town map number is its town key) on the town's picture,
    rotated."""
    if not builds_on(ctx, "port"):
        return []
    return [Field(WEATHER_FIELD, 0, "Weather Zone", map_id=WEATHER_FIELD, map_words=(0, 0, 0, 0)),
            Field(SUBURB_FIELD, 3, "Test Suburb", town_key=TOWN_MAP_PICTURE, map_id=SUBURB_FIELD,
                  map_words=SUBURB_MAP_WORDS)]


def town_sections(ctx):
    """Town map sections: the scenario's towns first, so that the first of them
    gets town map number 1 (the first picture of archive 42)."""
    towns = [f for f in scenario_fields(ctx) if f.kind == 1]
    return [(f.town_key, TOWN_SPOTS) for f in towns] + TOWN_MAPS


def weather_grid_block():
    """Header: grid column and row offset, origin x and z (map units), width,
    height; one cell whose flag word is 0 (open sea, has data)."""
    column, row = WEATHER_CELL
    return struct.pack("<6I", column, row, 0, 0, 1, 1) + struct.pack("<5I", 0, 0, 0, 0, 0)


def cell_record(block_type):
    """A cell-data record: type word, the 64 x 64 blocking bitmap, the rest 0."""
    return struct.pack("<I", block_type) + b"\0" * (CELL_RECORD_SIZE - 4)


def cell_record_index(column, row):
    return column % WORLD_COLUMNS + row * WORLD_COLUMNS


def cell_data_file():
    """A 4-byte header, then records in index order up to the weather cell's:
    the weather cell's record is open everywhere, every other one blocked, so
    that a record read from the wrong index shows."""
    wanted = cell_record_index(*WEATHER_CELL)
    records = [cell_record(CELL_OPEN if i == wanted else CELL_BLOCKED) for i in range(wanted + 1)]
    return struct.pack("<I", len(records)) + b"".join(records)


def sea_grids(ctx):
    grids = {k: list(v) for k, v in SEA_GRIDS.items()}
    if builds_on(ctx, "port"):
        grids[18].append((WEATHER_FIELD, weather_grid_block()))
    return grids


def write(out, ctx, broken):
    fields = FIELDS + scenario_fields(ctx) + port_fields(ctx)
    ctx.write_file(path_of(FIELD_TABLE_FILE), localized(field_table([field_record(f) for f in fields])))
    ctx.write_file(path_of(SEAGULL_FILE), envelope(seagull_file()))
    ctx.write_file(path_of(TOWN_MAP_FILE), envelope(town_map_file(town_sections(ctx))))
    grids = sea_grids(ctx)
    for index in SEA_GRID_FILES:
        ctx.write_file(path_of(index), envelope(sea_grid_file(grids[index])))
    if builds_on(ctx, "port"):
        ctx.write_file(path_of(CELL_DATA_FILE), envelope(cell_data_file()))
    if broken:
        write_broken(ctx)
        if builds_on(ctx, "port"):
            write_broken_port(ctx)


# The grid file of the port tree without the weather zone's grid: the town
# cannot be made, the port runs with an empty locator.
GRID_WITHOUT_WEATHER_FIELD = "broken/port/grid_without_weather_field.bin"
GRID_WITHOUT_WEATHER_FIELD_RULE = "file 18 without field 0x4010000's grid block (the other fields' blocks kept)"


def write_broken_port(ctx):
    grids = [(fid, block) for fid, block in sea_grids(ctx)[18] if fid != WEATHER_FIELD]
    ctx.write_file(GRID_WITHOUT_WEATHER_FIELD, envelope(sea_grid_file(grids)))
    ctx.note_broken(GRID_WITHOUT_WEATHER_FIELD, GRID_WITHOUT_WEATHER_FIELD_RULE)


def write_broken(ctx):
    def put(index, name, data):
        ctx.write_file("broken/world/%d_%s.bin" % (index, name), data)

    good_records = [field_record(f) for f in FIELDS]
    first = FIELDS[0]
    put(3, "not_compressed", field_table())
    put(3, "cut_record", localized(field_table()[:150]))
    put(3, "negative_name", localized(field_table([field_record(first, name_field=struct.pack("<h", -4))])))
    put(3, "long_name", localized(field_table([field_record(first, name_field=struct.pack("<h", 0x7000) + b"AB")])))
    put(3, "open_text", localized(field_table(field_count=1, tail=field_record(first)[:40] + b"t1-no-end")))
    put(3, "huge_field_count", localized(field_table(good_records, field_count=0x7FFFFFFF, tail=b"")))
    put(3, "huge_instances", localized(field_table(good_records, tail=instance_table(INSTANCES[0], 0x40000000))))
    put(3, "huge_customs", localized(field_table(good_records, tail=b"".join(instance_table(t) for t in INSTANCES) +
                                                 custom_table(CUSTOMS, 0x10000000))))

    put(28, "huge_paths", envelope(seagull_file(paths=[], path_section_tail=struct.pack("<Ii", 100, 0x7FFFFFFF))))
    put(28, "huge_points", envelope(seagull_file(paths=[], path_section_tail=struct.pack("<Ii", 100, 1) +
                                                 path_bytes(1, [(1.0, 1.0, 1.0)], count=0x10000000))))
    put(28, "cut_point", envelope(seagull_file(cut=4 + 8 + 8 + 20)))
    put(28, "huge_sounds", envelope(seagull_file(sounds=[(100, [])])[:-8] + struct.pack("<Ii", 100, 0x20000000)))

    put(30, "huge_elements", envelope(town_map_file(counts=[0x7FFFFFFF, None, None, None])))
    put(30, "cut_element", envelope(town_map_file()[:4 + 8 + 30]))
    put(30, "huge_skipped", envelope(town_map_file(counts=[None, 0x10000000, None, None])))
    # Element squares (centre +- radius) that leave the int range.
    put(30, "square_past_int_max", envelope(town_map_file([(7, [(1, 0x7FFFFFFF, 50, 10, 2, 3, 1)])])))
    put(30, "square_below_int_min", envelope(town_map_file([(7, [(1, 100, -0x80000000, 1, 2, 3, 1)])])))

    put(18, "huge_count", envelope(struct.pack("<i", 0x7FFFFFFF) + b"\0" * 16))
    block = grid_block(10, 20, 2, 1, [0, 5])
    put(18, "offset_past_end", envelope(sea_grid_file([(100, block)], places=[(1 << 20, len(block))])))
    put(18, "size_past_end", envelope(sea_grid_file([(100, block)], places=[(16, len(block) + 100)])))
    put(18, "cells_past_block", envelope(sea_grid_file([(100, grid_block(0, 0, 2, 1, [0, 5], header_wh=(4000, 4000)))])))
    put(18, "short_header", envelope(sea_grid_file([(100, b"\1\2\3\4")])))
    # A bare header declaring 2^31 x 2^31 cells: width x height x 20 wraps to 0 in 64 bits.
    put(18, "huge_dimensions", envelope(sea_grid_file([(100, grid_block(0, 0, 0, 0, [], header_wh=(1 << 31, 1 << 31)))])))
    # Cells that are in the block but whose coordinates pass the int range.
    put(18, "origin_past_int_max", envelope(sea_grid_file([(100, grid_block(0x7FFFFFFF, 0, 2, 1, [0, 0]))])))
