"""The item appearance table of the game core (data file 65, "idata.bin"): a
u32 record count (at least 1), then per record u32 item id, u16 appearance
(the model part number), u16 extra."""

import struct

from paths import path_of

NAME = "item_data"

ITEM_DATA_FILE = 65

# The records of the unit-test data folder; the profiles take the scenario's.
SAMPLE_RECORDS = [(1001, 3, 0), (1002, 7, 1), (2001, 12, 0)]


def item_file(records, count=None):
    head = struct.pack("<I", len(records) if count is None else count)
    return head + b"".join(struct.pack("<IHH", i, a, e) for i, a, e in records)


def write(out, ctx, broken):
    records = SAMPLE_RECORDS
    scenario = getattr(ctx, "scenario", None)
    if scenario is not None:
        records = [(r["item"], r["appearance"], r["extra"]) for r in scenario["item_appearances"]]
    ctx.write_file(path_of(ITEM_DATA_FILE), item_file(records))
    if broken:
        ctx.write_file("broken/idata_count0.bin", item_file([]))
        ctx.note_broken("broken/idata_count0.bin", "item appearance count 0")
        # Three records announced, the file ends inside the second.
        ctx.write_file("broken/idata_cut.bin", item_file(SAMPLE_RECORDS)[:4 + 8 + 5])
        ctx.note_broken("broken/idata_cut.bin", "item appearance file cut inside a record")
