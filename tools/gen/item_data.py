"""The item data file of the game core (index 65). The client only needs it to
be present and readable for now; its records are read by the scenes' item data
table when that is built."""

import struct

from paths import path_of

NAME = "item_data"

ITEM_DATA_FILE = 65


def write(out, ctx, broken):
    ctx.write_file(path_of(ITEM_DATA_FILE), struct.pack("<I", 0))
