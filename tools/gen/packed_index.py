"""Packed-file indexes and the package files they name.

An index is a run of blocks, all scrambled by XOR with one running cursor over
the key text. A block: its length in the growing form (1 byte; or 0xFF and 16
bits; or 0xFF, 0xFFFF and 32 bits), then that many bytes: the CRC-32 of the
rest, then the body. A package block (entry count, name length, name) is
followed by its entry blocks (high 16 bits of the id unless short ids, low 16
bits, the entry's number in the package)."""

import struct
import zlib

from constants import PACKED_INDEX_KEY
import package as pkg

NAME = "packed_index"

# The application's five indexes: file, top byte of the ids that it holds.
INDEXES = [
    ("0001/0000.tbl", 0),
    ("0001/0001.tbl", 3),
    ("0001/0002.tbl", 2),
    ("0010/0000/10000000.tbl", 4),
    ("0001/fi0000.tbl", 5),
]
PACKAGES_PER_INDEX = 3


def entries_in_package(p):
    return 300 if p == 1 else 40


def sample_id(top, p, e):
    return (top << 24) | ((p + 1) << 16) | (e * 3 + 1)


def package_name(index_path, m, p):
    folder = index_path.rsplit("/", 1)[0]
    return "%s/pk%d%02d.pak" % (folder, m, p)


def sample_resource(resource_id):
    return b"res %08x" % resource_id


def grow(n, form=None):
    if form is None:
        form = 1 if n < 0xFF else 3 if n < 0xFFFF else 7
    if form == 1:
        return bytes([n])
    if form == 3:
        return b"\xff" + struct.pack("<H", n)
    return b"\xff\xff\xff" + struct.pack("<I", n)


def block(body, form=None, crc=None):
    if crc is None:
        crc = zlib.crc32(body) & 0xFFFFFFFF
    payload = struct.pack("<I", crc) + body
    return grow(len(payload), form) + payload


def package_block(count, name, count_form=None, form=None):
    return block(grow(count, count_form) + grow(len(name)) + name, form)


def entry_block(resource_id, value, short=False, value_form=None, form=None):
    body = b"" if short else struct.pack("<H", resource_id >> 16)
    body += struct.pack("<H", resource_id & 0xFFFF) + grow(value, value_form)
    return block(body, form)


def scramble(data):
    key = PACKED_INDEX_KEY
    return bytes(b ^ key[i % len(key)] for i, b in enumerate(data))


def write(out, ctx, broken):
    """Registers the sample packages; finish() writes them with the indexes."""
    ctx.index_samples = {}
    for m, (index_path, top) in enumerate(INDEXES):
        packages = []
        for p in range(PACKAGES_PER_INDEX):
            count = entries_in_package(p)
            name = package_name(index_path, m, p)
            ctx.write_file(name, pkg.package([sample_resource(sample_id(top, p, e)) for e in range(count)]))
            listed = [(sample_id(top, p, e), e) for e in reversed(range(count))]
            if p == 0:
                listed.insert(5, listed[3])  # the same id again, same package and entry: legal
            packages.append((name, listed))
        ctx.index_samples[m] = packages

    write_forms(ctx)
    if broken:
        write_broken(ctx)


def finish(ctx):
    """The one packing step, after every module: each package that modules
    registered (ctx.pack) goes into the index of its ids' top byte, after the
    samples; each index file is written once. An entry's value is its number
    in its package."""
    # A sample id that a module packs a resource under is left out of the
    # samples' listing: an id in two packages would refuse the whole index.
    claimed = {i for resources in ctx.packed.values() for i, _ in resources}
    blocks = {}
    for m, packages in getattr(ctx, "index_samples", {}).items():
        data = b""
        for name, listed in packages:
            kept = [(i, e) for i, e in listed if i not in claimed]
            data += package_block(len(kept), name.encode("ascii"))
            data += b"".join(entry_block(i, e) for i, e in kept)
        blocks[m] = data
    for key, resources in ctx.packed.items():
        for m, (index_path, top) in enumerate(INDEXES):
            mine = [(i, data) for i, data in resources if i >> 24 == top]
            if not mine:
                continue
            name = "%s/pk%d_%s.pak" % (index_path.rsplit("/", 1)[0], m, key)
            ctx.write_file(name, pkg.package([data for _, data in mine]))
            listed = package_block(len(mine), name.encode("ascii"))
            listed += b"".join(entry_block(i, e) for e, (i, _) in enumerate(mine))
            blocks[m] = blocks.get(m, b"") + listed
        unplaced = [i for i, _ in resources if not any(i >> 24 == top for _, top in INDEXES)]
        if unplaced:
            raise ValueError("no index holds resource id %08x" % unplaced[0])
    for m, data in sorted(blocks.items()):
        ctx.write_file(INDEXES[m][0], scramble(data))


def write_forms(ctx):
    """Every growing form, and an index of short (16-bit) ids."""
    long_name = ("long/" + "n" * 300 + ".pak").encode("ascii")
    data = package_block(2, long_name)  # a block length in the 16-bit form
    data += entry_block(0x00010002, 7, value_form=7)
    data += entry_block(0x00010003, 0x1234, form=7)  # a 32-bit block length
    data += package_block(1, b"forms/b.pak", count_form=7, form=3)
    data += entry_block(0x00020001, 300)
    ctx.write_file("samples/index_forms.tbl", scramble(data))

    data = package_block(2, b"short/a.pak") + entry_block(0x0005, 1, short=True) + entry_block(0x0006, 0, short=True)
    ctx.write_file("samples/index_short_ids.tbl", scramble(data))


def write_broken(ctx):
    good = package_block(2, b"b/a.pak") + entry_block(0x00000001, 0) + entry_block(0x00000002, 1)

    def put(name, data):
        ctx.write_file("broken/" + name, scramble(data))

    # 3: a block that says 50 bytes where 10 remain.
    put("index_short_read.tbl", good + bytes([50]) + b"\0" * 10)
    # 4: a block of length 4 (a CRC and nothing else).
    put("index_length4.tbl", good + bytes([4]) + b"\0" * 4)
    # 4: the file ends inside a growing length.
    put("index_length_cut.tbl", good + b"\xff\x01")
    # 4: a package body whose name runs past the body.
    put("index_name_cut.tbl", block(grow(1) + grow(10) + b"abc"))
    # 4: an entry body with no byte left for its number.
    put("index_entry_short.tbl", package_block(1, b"b/a.pak") + block(struct.pack("<HH", 0, 1)))
    # 5: one body byte flipped.
    bad = bytearray(good)
    bad[-1] ^= 0x40
    put("index_crc.tbl", bytes(bad))
    # 6: one id in two packages.
    put("index_duplicate_package.tbl",
        good + package_block(1, b"b/b.pak") + entry_block(0x00000002, 1))
    # 6: one id at two entries of one package.
    put("index_duplicate_entry.tbl",
        package_block(2, b"b/a.pak") + entry_block(0x00000009, 0) + entry_block(0x00000009, 1))
    # Loads: the last package declares far more entries than the file holds.
    put("index_count_past_end.tbl",
        good + package_block(0xFFFFFFFF, b"b/c.pak", count_form=7) + entry_block(0x00000003, 4))
    # 3, without a huge allocation: a 32-bit block length far past the end.
    put("index_huge_length.tbl", good + b"\xff\xff\xff" + struct.pack("<I", 0x7FFFFFF0) + b"\0" * 8)


def write_bench(out, ctx):
    """One index of 100,000 ids over ten packages (packages not written)."""
    data = b""
    for p in range(10):
        data += package_block(10000, ("bench/pk%02d.pak" % p).encode("ascii"))
        data += b"".join(entry_block((p << 16) | e, e) for e in range(10000))
    ctx.write_file("bench/index_big.tbl", scramble(data))
