"""The terms file (data file 17): a multi-entry file, one entry per kind of
terms. An entry: the terms id (zero-terminated), u32 count of UTF-16 units,
then the units, each XOR terms_mask(count, position)."""

import struct

from constants import terms_mask
import envelope
import paths

NAME = "terms"

TERMS_FILE = 17

SAMPLE_ENTRIES = [("NONE", "")] * 4 + [("T0001", "Terms of the test world\nSecond line")]


def units(text):
    data = text.encode("utf-16-le")
    return struct.unpack("<%dH" % (len(data) // 2), data)


def entry(terms_id, text, count=None):
    plain = units(text)
    n = len(plain) if count is None else count
    stored = b"".join(struct.pack("<H", u ^ terms_mask(n, k)) for k, u in enumerate(plain))
    return terms_id.encode("ascii") + b"\0" + struct.pack("<I", n) + stored


def write(out, ctx, broken):
    data = getattr(ctx, "profile_data", None)
    entries = SAMPLE_ENTRIES
    if data and "terms" in data:
        entries = [(e["id"], e["text"]) for e in data["terms"]]
    ctx.write_file(paths.path_of(TERMS_FILE), envelope.multi_entry([entry(i, t) for i, t in entries]))
    if broken:
        # Entry 1's count runs past the entry.
        rel = "broken/terms_count_past_entry.bin"
        ctx.write_file(rel, envelope.multi_entry([entry("NONE", ""), entry("T0002", "short", count=5000)]))
        ctx.note_broken(rel, "terms entry whose count runs past the entry")
