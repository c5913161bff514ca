"""Message tables: a key, the record list (id, offset in the data block), then
the data block XOR the key. A record: an ignored 16-bit field, the chunk count,
(kind, offset from the record, length) per chunk, then the chunks' bytes. A
chunk is UTF-16 units, each stored as byteswap(unit ^ mask(id, k)). A literal
chunk (kind 0) is text ending in a zero unit; a parameter slot (any other kind)
is [formatting kind, position] + format text + 0 + suffix + 0.

Tables are stored as language-variant compressed files."""

import struct

from constants import message_mask
import envelope
import paths

NAME = "message_table"

KEY = b"tide-table key \x01\x7f\xfe"


class Slot:
    def __init__(self, fkind, position, fmt, suffix="", kind=1):
        self.fkind, self.position, self.fmt, self.suffix, self.kind = fkind, position, fmt, suffix, kind

    def units(self):
        return [self.fkind, self.position] + utf16(self.fmt) + [0] + utf16(self.suffix) + [0]


def N(position, fmt="%d", fkind=0):
    return Slot(fkind, position, fmt)


def S(fkind, position, fmt="%s", suffix=""):
    return Slot(fkind, position, fmt, suffix)


def utf16(text):
    data = text.encode("utf-16-le")
    return list(struct.unpack("<%dH" % (len(data) // 2), data))


def chunk_units(chunk):
    if isinstance(chunk, Slot):
        return chunk.kind, chunk.units()
    if isinstance(chunk, tuple):  # (kind, raw units) for odd chunks
        return chunk
    return 0, utf16(chunk) + [0]


def encode_units(message_id, units):
    return b"".join(struct.pack(">H", (u ^ message_mask(message_id, k)) & 0xFFFF) for k, u in enumerate(units))


def record(message_id, chunks):
    descriptors = []
    bodies = b""
    head = 4 + 6 * len(chunks)
    for chunk in chunks:
        kind, units = chunk_units(chunk)
        data = encode_units(message_id, units)
        descriptors.append((kind, head + len(bodies), len(data)))
        bodies += data
    out = struct.pack("<HH", 0xBEEF, len(chunks))
    out += b"".join(struct.pack("<HHH", *d) for d in descriptors)
    return out + bodies


def table(messages, key=KEY, records=None, data_override=None):
    """messages: list of (id, chunks). records/data_override let broken variants
    replace the record list or the data block."""
    data = b""
    listed = []
    for message_id, chunks in messages:
        listed.append((message_id, len(data)))
        data += record(message_id, chunks)
    if records is not None:
        listed = records
    if data_override is not None:
        data = data_override
    head = struct.pack("<i", len(key)) + key + struct.pack("<II", len(listed), 0)
    offset_d = len(head) + 8 * len(listed)
    head = struct.pack("<i", len(key)) + key + struct.pack("<II", len(listed), offset_d)
    head += b"".join(struct.pack("<II", i, o) for i, o in listed)
    scrambled = bytes(b ^ key[i % len(key)] for i, b in enumerate(data)) if key else data
    return head + struct.pack("<I", len(data)) + scrambled


def in_all_slots(plain, korean_slot_only=None):
    """The same table in every language slot, or a different one in slot 1."""
    payloads = {s: plain for s in range(5)}
    if korean_slot_only is not None:
        payloads = {s: korean_slot_only if s == 1 else plain for s in range(5)}
    return envelope.language_variant(payloads)


MAIN_MESSAGES = [
    (1001, ["항해를 시작합니다."]),
    (1002, [N(1), "척의 배가 ", S(0, 1, "%s", "에"), " 입항했습니다."]),
    (1003, [S(1, 1, "%s", "로"), " 출항합니다."]),
    (1004, ["값: ", N(2, "%05d")]),
    (1005, [N(1, "%+6d"), "|", S(0, 1, "%-8s"), "|", S(0, 2, "%.2s"), "|"]),
    (1006, ["A", N(1, "%*d"), "B", S(0, 1, "%n"), "C", N(2, "%99999d"), "D", N(3, "%d", fkind=3), "E",
            N(4, "%x"), "F"]),
    (1007, ["남은 시간 ", N(1), "분 ", N(2, "%02d"), "초"]),
    (1008, [S(1, 1, "%s", "이"), " 나타났다!"]),
    (1009, [S(0, 1, "%s", "님"), ", ", S(2, 2), "!"]),
    (1010, [(0, utf16("앞") + [0] + utf16("뒤") + [0])]),
    (1011, [(0, utf16("끝이 없는 글"))]),
    (1012, ["100% ", N(1, "%-5d"), "|", N(2, "% d"), "|", N(3, "%.3d")]),
    (1013, [S(1, 1, "%s", "님")]),
    (1014, ["먼저"]),
    (1014, ["나중"]),
    # A one-word waiting text, narrower than the login scenes' smallest box.
    (1015, ["OK"]),
]

SLOT_TEXT = [(1001, ["slot text"])]

SECOND_MESSAGES = [(2001, ["두 번째 표"])]
THIRD_MESSAGES = [(3001, ["세 번째 표"])]


def indexed_messages(n):
    return [(1, ["표 %d" % n]), (2, [S(0, 1), "/", N(1), "/", S(0, 2), "/", N(2)])]


def scenario_text(message):
    """"[N] [N] [N]" and the parameter slots the message needs."""
    n = message["id"]
    chunks = ["[%d] [%d] [%d]" % (n, n, n)]
    for position, kind in enumerate(message["parameters"], 1):
        chunks += [" ", N(position) if kind == "number" else S(0, position)]
    return n, chunks


def scenario_messages(ctx):
    data = getattr(ctx, "profile_data", None) or {}
    return [scenario_text(m) for m in data.get("messages", [])]


def write(out, ctx, broken):
    main = MAIN_MESSAGES + scenario_messages(ctx)
    ctx.write_file(paths.path_of(5), in_all_slots(table(SLOT_TEXT), korean_slot_only=table(main)))
    ctx.write_file(paths.path_of(6), in_all_slots(table(SECOND_MESSAGES)))
    ctx.write_file(paths.path_of(8), in_all_slots(table(THIRD_MESSAGES)))
    for n in range(8):
        ctx.write_file(paths.path_of(9 + n), in_all_slots(table(indexed_messages(n))))
    if broken:
        write_broken(ctx)


def write_broken(ctx):
    good = [(1, ["좋은 글"]), (2, ["둘째 글"])]

    def put(name, data):
        ctx.write_file("broken/" + name, in_all_slots(data))

    body = table(good)
    # The key length alone, absurd or negative.
    put("msg_key_huge.bin", struct.pack("<i", 0x7FFFFFFF) + body[4:])
    put("msg_key_negative.bin", struct.pack("<i", -1) + body[4:])
    # No key but a data block: cannot be unscrambled.
    put("msg_key_empty.bin", table(good, key=b""))
    # Far more records than the file holds.
    klen = len(KEY)
    put("msg_count_past_end.bin", body[:4 + klen] + struct.pack("<I", 0x10000000) + body[8 + klen:])
    # The data offset, or the data size, past the end.
    put("msg_data_offset_past_end.bin", body[:8 + klen] + struct.pack("<I", 0x00F00000) + body[12 + klen:])
    cut = table(good)
    d = struct.unpack_from("<I", cut, 8 + klen)[0]
    put("msg_data_size_past_end.bin", cut[:d] + struct.pack("<I", 0x00100000) + cut[d + 4:])
    # The file ends before the data size.
    put("msg_no_data_size.bin", cut[:d])
    # Record 2's offset lies outside the data block; record 1 still loads.
    put("msg_record_offset_out.bin", table(good, records=[(1, 0), (2, 0x7000)]))
    # Record 2's chunk descriptor points outside the block; its count runs past it.
    rec1 = record(1, ["좋은 글"])
    bad_chunk = struct.pack("<HH", 0, 1) + struct.pack("<HHH", 0, 10, 0x4000)
    put("msg_chunk_out.bin", table(good, records=[(1, 0), (2, len(rec1))], data_override=rec1 + bad_chunk))
    bad_count = struct.pack("<HH", 0, 0x2000)
    put("msg_chunk_count_out.bin", table(good, records=[(1, 0), (2, len(rec1))], data_override=rec1 + bad_count))
    # A record cut in its header: two bytes where four are needed.
    put("msg_record_header_cut.bin", table(good, records=[(1, 0), (2, len(rec1))], data_override=rec1 + b"\0\0"))
    # An empty table is fine.
    put("msg_empty.bin", table([]))


def write_bench(out, ctx):
    """A main table of 20,000 messages, each with a number and a string slot."""
    messages = [(i, ["항구 ", N(1), "번 ", S(1, 1, "%s", "로"), " 가는 배 %d" % i]) for i in range(1, 20001)]
    ctx.write_file("bench/messages_big.bin", in_all_slots(table(messages)))
