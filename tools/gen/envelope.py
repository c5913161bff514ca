"""Compressed data files: the 12-byte envelope before a zlib stream, the
multi-entry file (count byte, offsets) and the language-variant file (five
offset/length pairs, one per language slot)."""

import struct
import zlib

from constants import ENVELOPE_MAGIC, LANGUAGE_SLOT_COUNT

NAME = "envelope"


def envelope(data, level=9):
    stream = zlib.compress(data, level)
    return struct.pack("<III", ENVELOPE_MAGIC, len(data), len(stream)) + stream


def multi_entry(payloads):
    """Byte 0 the count, then count + 1 offsets from the file start, then the
    envelopes one after another."""
    envelopes = [envelope(p) for p in payloads]
    offset = 1 + 4 * (len(envelopes) + 1)
    offsets = []
    for e in envelopes:
        offsets.append(offset)
        offset += len(e)
    offsets.append(offset)
    return bytes([len(envelopes)]) + struct.pack("<%dI" % len(offsets), *offsets) + b"".join(envelopes)


def language_variant(payloads_by_slot):
    """payloads_by_slot: slot -> plain bytes (compressed here), or None for an
    empty slot."""
    header_bytes = 8 * LANGUAGE_SLOT_COUNT
    body = b""
    pairs = []
    for slot in range(LANGUAGE_SLOT_COUNT):
        payload = payloads_by_slot.get(slot)
        if payload is None:
            pairs.append((0, 0))
            continue
        e = envelope(payload)
        pairs.append((header_bytes + len(body), len(e)))
        body += e
    return b"".join(struct.pack("<II", o, n) for o, n in pairs) + body


# Sample contents that the client's tests rebuild to compare.
def sample_envelope_payload():
    return b"".join(b"line %04d of the sample envelope\n" % i for i in range(200))


def sample_multi_payloads():
    return [(b"entry %d " % i) * ((i + 1) * 10) for i in range(3)]


def sample_language_payloads():
    # Slot 3 is left empty on purpose.
    return {0: b"language slot 0", 1: b"language slot 1", 2: b"language slot 2", 4: b"language slot 4"}


def write(out, ctx, broken):
    ctx.write_file("samples/envelope.bin", envelope(sample_envelope_payload()))
    ctx.write_file("samples/multi.bin", multi_entry(sample_multi_payloads()))
    ctx.write_file("samples/lang.bin", language_variant(sample_language_payloads()))
    ctx.write_file("samples/envelope_empty.bin", envelope(b""))
    if broken:
        write_broken(ctx)


def write_broken(ctx):
    good = envelope(sample_envelope_payload())
    magic, plain_len, stream_len = struct.unpack_from("<III", good)
    stream = good[12:]

    ctx.write_file("broken/envelope_short.bin", good[:8])
    ctx.write_file("broken/envelope_bad_magic.bin", b"MWC\x1b" + good[4:])
    # Stored stream length no longer matches the file.
    ctx.write_file("broken/envelope_length_mismatch.bin",
                   struct.pack("<III", magic, plain_len, stream_len + 1) + stream)
    # The stream is cut short, and the stored length says so: inflating runs dry.
    cut = stream[: len(stream) // 2]
    ctx.write_file("broken/envelope_truncated_stream.bin",
                   struct.pack("<III", magic, plain_len, len(cut)) + cut)
    # A whole stream that yields fewer bytes than the stated inflated length.
    ctx.write_file("broken/envelope_inflated_too_long.bin",
                   struct.pack("<III", magic, plain_len + 100, stream_len) + stream)
    # Not a zlib stream at all.
    junk = bytes((i * 37 + 11) & 0xFF for i in range(64))
    ctx.write_file("broken/envelope_bad_stream.bin", struct.pack("<III", magic, 1000, len(junk)) + junk)
    # A stated inflated length far beyond what any stream here can give.
    ctx.write_file("broken/envelope_huge_length.bin",
                   struct.pack("<III", magic, 0xFFFFFFF0, stream_len) + stream)

    multi = multi_entry(sample_multi_payloads())
    # The count says 40 entries, but the file ends inside the offset table.
    ctx.write_file("broken/multi_count_past_end.bin", bytes([40]) + multi[1:9])
    # Entry 1 ends before it starts.
    offsets = list(struct.unpack_from("<4I", multi, 1))
    swapped = [offsets[0], offsets[2], offsets[1], offsets[3]]
    ctx.write_file("broken/multi_decreasing.bin", multi[:1] + struct.pack("<4I", *swapped) + multi[17:])
    # The last offset points past the end of the file.
    past = offsets[:3] + [offsets[3] + 5000]
    ctx.write_file("broken/multi_offset_past_end.bin", multi[:1] + struct.pack("<4I", *past) + multi[17:])

    lang = language_variant(sample_language_payloads())
    ctx.write_file("broken/lang_short_header.bin", lang[:20])
    o1, n1 = struct.unpack_from("<II", lang, 8)
    ctx.write_file("broken/lang_slot_past_end.bin",
                   lang[:8] + struct.pack("<II", o1, n1 + 100000) + lang[16:])
