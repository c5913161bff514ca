"""Sea chart files of the compass map: 39 (sea cells, 64 x 32, index = row x 64
+ column), 40 (one 256 x 256 image per level of the fields of kind 13, index =
level - 1) and 41 (cells of the fields of kinds 21 and 24, indexed as 39).

Layout: u32 count; count entries of (u32 offset, u32 size) at 4 + 8 i; each
entry's bytes a compressed block (the envelope: magic, inflated size, deflated
size, zlib stream) of 32-bit pixels B, G, R, A, row by row: 48 x 48 for a cell,
256 x 256 for a kind-13 image. Entries the sample does not fill are empty
(offset 0, size 0): a reader skips them as a block that does not inflate.

The sample fills the 5 x 5 cells around the weather-zone field's cell (its
column wraps east-west) in flat colours listed in the manifest's "charts"."""

import struct

from envelope import envelope
import fields
import paths

NAME = "charts"

SEA_CHART, LEVEL_CHART, SPECIAL_CHART = 39, 40, 41
GRID_COLUMNS, GRID_ROWS = 64, 32
CELL = 48
LEVEL_IMAGE = 256
BLOCK_SIDE = 5
WORK_BUFFER = 18432  # the compass map's buffer for one cell block


def entry_file(blocks, count=None, places=None):
    """count, the (offset, size) table and the blocks; a block of None is an
    empty entry (0, 0). places may replace the table's pairs."""
    n = len(blocks)
    body = b""
    pairs = []
    for b in blocks:
        if b is None:
            pairs.append((0, 0))
            continue
        pairs.append((4 + 8 * n + len(body), len(b)))
        body += b
    if places is not None:
        pairs = places
    return struct.pack("<I", n if count is None else count) + b"".join(struct.pack("<II", *p) for p in pairs) + body


def flat_pixels(width, height, colour):
    r, g, b, a = colour
    return bytes([b, g, r, a]) * (width * height)


def block_cells(column, row, side=BLOCK_SIDE):
    """(column, row) of the side x side block around a cell, row by row; the
    columns wrap at 64."""
    half = side // 2
    return [((column + dc) % GRID_COLUMNS, row + dr) for dr in range(-half, half + 1) for dc in range(-half, half + 1)]


def cell_colour(file, column, row):
    """Apart for neighbouring cells and for the two cell files."""
    return [(column * 37 + row * 71 + file * 5) & 0xFF, (column * 113 + row * 29 + 60) & 0xFF,
            (row * 53 + file * 90 + 20) & 0xFF, 255]


def cell_chart(file, cells):
    """A cell chart holding cells [(column, row)] in their flat colours: the
    count reaches the last of them."""
    by_index = {r * GRID_COLUMNS + c: (c, r) for c, r in cells}
    count = max(by_index) + 1
    blocks = [envelope(flat_pixels(CELL, CELL, cell_colour(file, *by_index[i]))) if i in by_index else None
              for i in range(count)]
    return entry_file(blocks)


LEVEL_COLOUR = [40, 120, 200, 255]


def level_chart():
    return entry_file([envelope(flat_pixels(LEVEL_IMAGE, LEVEL_IMAGE, LEVEL_COLOUR))])


def sample_cells():
    return block_cells(*fields.WEATHER_CELL)


def write(out, ctx, broken):
    cells = sample_cells()
    for file in (SEA_CHART, SPECIAL_CHART):
        ctx.write_file(paths.path_of(file), cell_chart(file, cells))
        for c, r in cells:
            note(ctx, {"file": paths.path_of(file), "index": r * GRID_COLUMNS + c, "cell": [c, r],
                       "size": [CELL, CELL], "colour": cell_colour(file, c, r)})
    ctx.write_file(paths.path_of(LEVEL_CHART), level_chart())
    note(ctx, {"file": paths.path_of(LEVEL_CHART), "index": 0, "size": [LEVEL_IMAGE, LEVEL_IMAGE],
               "colour": LEVEL_COLOUR})
    if broken:
        write_broken(ctx)


def note(ctx, entry):
    ctx.manifest.setdefault("charts", []).append(entry)


def short_block(plain, claimed):
    """A compressed block whose header claims more bytes than its stream inflates to."""
    b = bytearray(envelope(plain))
    struct.pack_into("<I", b, 4, claimed)
    return bytes(b)


def write_broken(ctx):
    def put(name, rule, data):
        rel = "broken/port/chart_%s.bin" % name
        ctx.write_file(rel, data)
        ctx.note_broken(rel, rule)

    cell = envelope(flat_pixels(CELL, CELL, cell_colour(SEA_CHART, 0, 0)))
    put("count_past_file", "a count of 0x10000000 cells in a file that ends after the count",
        entry_file([], count=0x10000000))
    put("entry_past_file", "an entry whose offset + size lies past the end of the file",
        entry_file([cell], places=[(12, len(cell) + 4096)]))
    put("inflates_short", "a block that inflates to 9,000 of the 9,216 bytes it claims",
        entry_file([short_block(b"\x40" * 9000, CELL * CELL * 4)]))
    big = envelope(bytes(range(256)) * 80, level=0)
    assert len(big) > WORK_BUFFER
    put("block_over_buffer", "a block larger than the 18,432-byte work buffer", entry_file([big]))
