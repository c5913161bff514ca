"""The localisation record beside the program ("Marivel.id"): the plain form is
two text lines, the code page and the profile name. The sealed form is one line
that the sealing library opens into the record bytes: the 32-bit code page, the
name length in the growing form (1, 3 or 7 bytes), the name."""

import struct

NAME = "localize"

PLAIN_CODE_PAGE = 949
PLAIN_PROFILE = "Marivel Korea"


def grow(n, form=None):
    if form is None:
        form = 1 if n < 0xFF else 3 if n < 0xFFFF else 7
    if form == 1:
        return bytes([n])
    if form == 3:
        return b"\xff" + struct.pack("<H", n)
    return b"\xff\xff\xff" + struct.pack("<I", n)


def opened_record(code_page, name, form=None):
    """The record bytes that the sealing library gives back for a sealed line."""
    return struct.pack("<i", code_page) + grow(len(name), form) + name


def write(out, ctx, broken):
    ctx.write_file("Marivel.id", ("%d\r\n%s\r\n" % (PLAIN_CODE_PAGE, PLAIN_PROFILE)).encode("ascii"))
    ctx.write_file("samples/localize_nan.id", b"abc\nSomeone\n")
    ctx.write_file("samples/localize_opened_1.bin", opened_record(950, b"Marivel TW"))
    ctx.write_file("samples/localize_opened_3.bin", opened_record(949, b"Hello", form=3))
    ctx.write_file("samples/localize_opened_7.bin", opened_record(936, b"CN", form=7))
    if broken:
        ctx.write_file("broken/localize_opened_cut.bin", opened_record(949, b"Marivel")[:8])
        ctx.write_file("broken/localize_opened_huge.bin", struct.pack("<i", 949) + b"\xff\xff\xff\xff\xff\xff\x7f")
        ctx.write_file("broken/localize_opened_short.bin", b"\x01\x02")
