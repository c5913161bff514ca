"""Package files: an entry count (1, 3 or 7 bytes), count + 1 absolute offsets,
then the entries' bytes. Entry i runs from offset i up to offset i + 1."""

import struct

NAME = "package"


def count_bytes(count, form=None):
    """The count in its growing form; form 1, 3 or 7 forces a longer form."""
    if form is None:
        form = 1 if count < 0xFF else 3 if count < 0xFFFF else 7
    if form == 1:
        return bytes([count])
    if form == 3:
        return b"\xff" + struct.pack("<H", count)
    return b"\xff\xff\xff" + struct.pack("<I", count)


def package(entries, form=None):
    head = count_bytes(len(entries), form)
    offset = len(head) + 4 * (len(entries) + 1)
    offsets = []
    for e in entries:
        offsets.append(offset)
        offset += len(e)
    offsets.append(offset)
    return head + struct.pack("<%dI" % len(offsets), *offsets) + b"".join(entries)


def sample_entries(count):
    """Entry i of the sample packages; entry 2 is empty."""
    return [b"" if i == 2 else b"pkg-entry %d" % i for i in range(count)]


def write(out, ctx, broken):
    ctx.write_file("samples/pkg_count1.pak", package(sample_entries(5), 1))
    ctx.write_file("samples/pkg_count3.pak", package(sample_entries(0x1234), 3))
    ctx.write_file("samples/pkg_count7.pak", package(sample_entries(3), 7))
    if broken:
        write_broken(ctx)


def write_broken(ctx):
    ctx.write_file("broken/pkg_empty.pak", b"")
    # Two entries whose offsets go 100 then 90.
    ctx.write_file("broken/pkg_decreasing.pak", bytes([2]) + struct.pack("<3I", 100, 90, 120) + b"x" * 120)
    # The count says 5, the offset table stops after three.
    ctx.write_file("broken/pkg_short_table.pak", bytes([5]) + struct.pack("<3I", 25, 26, 27))
    # The largest count there is, in a file of a few bytes.
    ctx.write_file("broken/pkg_huge_count.pak", b"\xff\xff\xff" + struct.pack("<I", 0xFFFFFFFF) + b"\0" * 16)
    # The last entry claims bytes the file does not have.
    good = package(sample_entries(3), 1)
    offsets = list(struct.unpack_from("<4I", good, 1))
    offsets[3] += 1000
    ctx.write_file("broken/pkg_entry_past_end.pak", good[:1] + struct.pack("<4I", *offsets) + good[17:])
    # The last entry claims close to 4 GiB of a file of a few dozen bytes.
    offsets[3] = 0xFFFFFFFF
    ctx.write_file("broken/pkg_entry_4gib.pak", good[:1] + struct.pack("<4I", *offsets) + good[17:])
