"""Event scripts (folder 0004 beside the program, plain files): the index
"00000000.bin" and the script files it names.

Index record: u32 event number, archive string (file name), u32 offset, u32
size; it ends with the record of event number 0xFFFFFFFF. A script (the byte
range [offset, offset + size) of its file): u32 1, u32 0, 8 bytes the reader
skips, then the event list: u32 tag 13 + event body per event, ended by
0xFFFFFFFF. Element record: u32 tag (0 to 15), the kind's own fields, then its
child list ended by 0xFFFFFFFF.

The sample events use every element kind, strings in the narrow and the
UTF-16 archive form, steps with jumps, a switch with cases, comparisons,
logical operators and calls on host class 0 (the event manager): methods 136
and 137 (parallel block), 138 (wait seconds), 139 (end value); properties 0 to 4.

Broken variants: each a small program folder broken/port/scripts/<name>/ with
its own 0004/00000000.bin and script file, so that a reader test points the
program folder there and starts event FIRST_EVENT."""

import struct

NAME = "event_scripts"

FOLDER = "0004"
INDEX_NAME = "00000000.bin"
END = 0xFFFFFFFF

# Element tags.
BOOLEAN, INTEGER, REAL, STRING, PROPERTY_GET, PROPERTY_SET, METHOD = range(7)
LOGICAL, COMPARISON, SUCCESS, FAILURE, SWITCH, CASE, EVENT, STEP, JUMP = range(7, 16)

# Host class 0: the event manager; its method numbers used here.
HOST = 0
BEGIN_PARALLEL, END_PARALLEL, WAIT_SECONDS, SET_END_VALUE = 136, 137, 138, 139

# Comparison and logical operations.
EQUAL, NOT_EQUAL, GREATER, LESS = 0, 1, 2, 3
AND, OR = 0, 1

FIRST_EVENT = 1001      # in the first script file, alone
SECOND_EVENTS = (1002, 1003)  # both in the second file, at offsets
FIRST_FILE = "00000001.bin"
SECOND_FILE = "00000002.bin"
# Bytes before the first script of the second file, so that no event starts at 0.
SECOND_FILE_LEAD = 24


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def narrow_string(text):
    data = text.encode("latin-1")
    if len(data) < 0xFF:
        return bytes([len(data)]) + data
    if len(data) < 0xFFFF:
        return b"\xff" + struct.pack("<H", len(data)) + data
    return b"\xff\xff\xff" + struct.pack("<I", len(data)) + data


def wide_string(text):
    """The UTF-16 form: 0xFF, 0xFFFE, then the length in units and the units."""
    data = text.encode("utf-16-le")
    units = len(data) // 2
    if units < 0xFF:
        length = bytes([units])
    elif units < 0xFFFF:
        length = b"\xff" + struct.pack("<H", units)
    else:
        length = b"\xff\xff\xff" + struct.pack("<I", units)
    return b"\xff" + struct.pack("<H", 0xFFFE) + length + data


def element(tag, fields=b"", children=()):
    return u32(tag) + fields + b"".join(children) + u32(END)


def boolean(raw):
    """raw is the stored u16: any non-zero value reads as true."""
    return element(BOOLEAN, struct.pack("<H", raw))


def integer(v):
    return element(INTEGER, struct.pack("<i", v))


def real(v):
    return element(REAL, struct.pack("<f", v))


def string(text, wide=False):
    return element(STRING, wide_string(text) if wide else narrow_string(text))


def method(number, *arguments):
    return element(METHOD, u32(HOST) + u32(number), arguments)


def property_get(number):
    return element(PROPERTY_GET, u32(HOST) + u32(number))


def property_set(number, value):
    return element(PROPERTY_SET, u32(HOST) + u32(number), [value])


def logical(operation, *children):
    return element(LOGICAL, u32(operation), children)


def comparison(operation, *children):
    return element(COMPARISON, u32(operation), children)


def success(*children):
    return element(SUCCESS, b"", children)


def failure(*children):
    return element(FAILURE, b"", children)


def switch(*children):
    return element(SWITCH, b"", children)


def case(*children):
    return element(CASE, b"", children)


def step(number, *children):
    return element(STEP, u32(number), children)


def jump(to):
    return element(JUMP, u32(to))


def event_record(number, *steps):
    """An entry of the event list: the tag 13 and the event's body."""
    return element(EVENT, u32(number), steps)


def script(events, header=(1, 0), end=True):
    """A whole script: the 16-byte header and the event list."""
    body = b"".join(events)
    return u32(header[0]) + u32(header[1]) + b"\0" * 8 + body + (u32(END) if end else b"")


def index_record(number, name, offset, size, wide=False):
    return u32(number) + (wide_string(name) if wide else narrow_string(name)) + u32(offset) + u32(size)


def index(records, end=True):
    return b"".join(index_record(*r) for r in records) + (index_record(END, "", 0, 0) if end else b"")


def first_event():
    """Every element kind 0 to 15: step 0 stores an end value, switches on
    property 3 of the host, compares, combines with And and jumps to step 1;
    step 1 runs a parallel block and jumps to step 2; step 2 decides with Or
    and ends the event."""
    return event_record(
        FIRST_EVENT,
        step(0,
             method(SET_END_VALUE, integer(7)),
             switch(property_get(3),
                    case(integer(0), success(method(SET_END_VALUE, integer(8)))),
                    case(integer(1), success(method(SET_END_VALUE, integer(9))))),
             comparison(GREATER, real(1.5), integer(1),
                        success(method(WAIT_SECONDS, real(0.5))),
                        failure(jump(2))),
             logical(AND, boolean(2),
                     comparison(EQUAL, string("Tavrin"), string("Tavrin", wide=True)),
                     success(property_set(0, integer(5))),
                     failure(jump(2))),
             jump(1)),
        step(1,
             method(BEGIN_PARALLEL),
             method(SET_END_VALUE, property_get(4)),
             method(END_PARALLEL),
             jump(2)),
        step(2,
             logical(OR, boolean(0), comparison(NOT_EQUAL, integer(3), integer(4)),
                     success(method(SET_END_VALUE, integer(1))),
                     failure(method(SET_END_VALUE, integer(0))))))


def second_events():
    a = event_record(SECOND_EVENTS[0],
                     step(0, comparison(LESS, integer(1), integer(2), success(jump(5)), failure()), jump(9)),
                     step(5, method(SET_END_VALUE, string("Lucia de Marivel", wide=True))))
    b = event_record(SECOND_EVENTS[1], step(0, method(WAIT_SECONDS, real(0.25))))
    return a, b


def second_file():
    """Two scripts after a lead, each with its own header; their places."""
    a, b = (script([e]) for e in second_events())
    first_at = SECOND_FILE_LEAD
    second_at = first_at + len(a)
    data = b"\xee" * SECOND_FILE_LEAD + a + b + b"\xee" * 8
    return data, [(SECOND_EVENTS[0], first_at, len(a)), (SECOND_EVENTS[1], second_at, len(b))]


def sample_folder():
    """{name: bytes} of folder 0004."""
    first = script([first_event()])
    second, places = second_file()
    records = [(FIRST_EVENT, FIRST_FILE, 0, len(first))]
    records += [(n, SECOND_FILE, off, size, True) for n, off, size in places]
    return {INDEX_NAME: index(records), FIRST_FILE: first, SECOND_FILE: second}


def nested_children(depth):
    """An event whose step holds `depth` success elements, one inside the other."""
    opening = (u32(SUCCESS)) * depth
    closing = u32(END) * depth
    inner = opening + closing
    return u32(EVENT) + u32(FIRST_EVENT) + u32(STEP) + u32(0) + inner + u32(END) + u32(END)


def broken_folders():
    """{variant name: (differs, {name: bytes})}: one damaged file per program folder."""
    good = script([first_event()])

    def alone(data, differs, name=FIRST_FILE, size=None):
        return differs, {INDEX_NAME: index([(FIRST_EVENT, name, 0, len(data) if size is None else size)]),
                         name: data}

    long_string = event_record(FIRST_EVENT, step(0, element(STRING, b"\x40" + b"abc")))
    huge_u64 = event_record(FIRST_EVENT, step(0, element(
        STRING, b"\xff" + struct.pack("<H", 0xFFFF) + struct.pack("<I", 0xFFFFFFFF) + struct.pack("<Q", 0x80000000))))
    tag16 = event_record(FIRST_EVENT, step(0, element(16)))
    out = {
        "header_2_0": alone(script([first_event()], header=(2, 0)), "script header (2, 0)"),
        "tag_16": alone(script([tag16]), "tag 16 in a step's child list"),
        "string_past_data": alone(script([long_string]), "string of 64 characters, 3 stored before the data ends"),
        "u64_length": alone(script([huge_u64]), "string length in the u64 form above 0x7FFFFFFF"),
        "event_list_no_end": alone(script([first_event()], end=False), "event list without its 0xFFFFFFFF end"),
        "nested_100000": alone(script([])[:-4] + nested_children(100000) + u32(END),
                               "child lists nested 100,000 deep"),
        "range_past_file": alone(good, "index range offset 0, size past the end of the file", size=len(good) + 64),
    }
    out["index_no_end"] = ("index without its 0xFFFFFFFF record",
                           {INDEX_NAME: index([(FIRST_EVENT - 1, FIRST_FILE, 0, len(good))], end=False),
                            FIRST_FILE: good})
    out["index_outside"] = ("index naming ..\\outside.bin",
                            {INDEX_NAME: index([(FIRST_EVENT, "..\\outside.bin", 0, len(good))]),
                             FIRST_FILE: good})
    return out


def write(out, ctx, broken):
    for name, data in sorted(sample_folder().items()):
        ctx.write_file("%s/%s" % (FOLDER, name), data)
    if broken:
        for variant, (differs, files) in sorted(broken_folders().items()):
            base = "broken/port/scripts/%s" % variant
            for name, data in sorted(files.items()):
                ctx.write_file("%s/%s/%s" % (base, FOLDER, name), data)
            ctx.note_broken(base, differs)
        # The file that the index of index_outside names, beside the variant's
        # program folder: a reader that leaves 0004 would find a good script.
        ctx.write_file("broken/port/scripts/index_outside/outside.bin", script([first_event()]))
