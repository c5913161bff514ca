"""Event scripts of folder 0004: tiny cases written byte by byte, and a reader
written from the file format (not from the generator) that walks the index
and every script the way the client's loader does."""

import os
import struct
import tempfile
import unittest

import gentest  # noqa: F401  (the generator's folder on the path)
from gentest import u16, u32

import event_scripts as es
import gen

END = 0xFFFFFFFF


class ScriptReadError(Exception):
    pass


class Reader:
    """The loader's rules: tags 0 to 15 only, the archive string forms, the
    u64 length cap, nothing read past the end."""

    def __init__(self, data, max_depth=256):
        self.data, self.pos, self.max_depth = data, 0, max_depth

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise ScriptReadError("read past the end")
        out = self.data[self.pos:self.pos + n]
        self.pos += n
        return out

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def string(self):
        wide = False
        n = self.u8()
        if n == 0xFF:
            n = self.u16()
            if n == 0xFFFE:
                wide = True
                n = self.u8()
                if n == 0xFF:
                    n = self.u16()
            if n == 0xFFFF:
                n = self.u32()
                if n == 0xFFFFFFFF:
                    n = struct.unpack("<Q", self.take(8))[0]
                    if n > 0x7FFFFFFF:
                        raise ScriptReadError("u64 length above 0x7FFFFFFF")
        raw = self.take(2 * n if wide else n)
        return raw.decode("utf-16-le") if wide else raw.decode("latin-1")

    FIELDS = {0: "H", 1: "i", 2: "f", 4: "II", 5: "II", 6: "II", 7: "I", 8: "I", 13: "I", 14: "I", 15: "I"}

    def body(self, tag, depth):
        if depth > self.max_depth:
            raise ScriptReadError("nested deeper than %d" % self.max_depth)
        if tag == 3:
            fields = (self.string(),)
        elif tag in self.FIELDS:
            form = "<" + self.FIELDS[tag]
            fields = struct.unpack(form, self.take(struct.calcsize(form)))
        else:
            fields = ()
        children = []
        while True:
            child = self.u32()
            if child == END:
                return (tag, fields, children)
            if child > 15:
                raise ScriptReadError("tag %d in a child list" % child)
            children.append(self.body(child, depth + 1))

    def script(self):
        if (self.u32(), self.u32()) != (1, 0):
            raise ScriptReadError("header")
        self.take(8)
        events = []
        while self.u32() == 13:
            events.append(self.body(13, 0))
        return events

    def index(self):
        records = []
        while True:
            number = self.u32()
            name = self.string()
            offset, size = self.u32(), self.u32()
            if number == END:
                return records
            records.append((number, name, offset, size))


def load_event(folder, number):
    """What starting an event does with a program folder: the index, the
    name kept inside 0004, the range inside the named file, the script."""
    base = os.path.join(folder, es.FOLDER)
    with open(os.path.join(base, es.INDEX_NAME), "rb") as f:
        records = Reader(f.read()).index()
    for n, name, offset, size in records:
        if n != number:
            continue
        if "\\" in name or "/" in name or name in ("", ".", ".."):
            raise ScriptReadError("a name that leaves 0004")
        with open(os.path.join(base, name), "rb") as f:
            data = f.read()
        if offset + size > len(data):
            raise ScriptReadError("range past the file")
        return Reader(data[offset:offset + size]).script()
    raise ScriptReadError("event not in the index")


def kinds(tree, out=None):
    out = set() if out is None else out
    out.add(tree[0])
    for c in tree[2]:
        kinds(c, out)
    return out


class TinyCaseTest(unittest.TestCase):
    def test_one_event_one_step_one_jump(self):
        expected = (u32(1) + u32(0) + bytes(8) +
                    u32(13) + u32(5) +            # event 5
                    u32(14) + u32(0) +            # step 0
                    u32(15) + u32(3) + u32(END) +  # jump to 3, no children
                    u32(END) +                    # end of the step's children
                    u32(END) +                    # end of the event's children
                    u32(END))                     # end of the event list
        self.assertEqual(expected, es.script([es.event_record(5, es.step(0, es.jump(3)))]))

    def test_index_of_one_record(self):
        expected = (u32(7) + bytes([5]) + b"a.bin" + u32(16) + u32(40) +
                    u32(END) + bytes([0]) + u32(0) + u32(0))
        self.assertEqual(expected, es.index([(7, "a.bin", 16, 40)]))

    def test_string_forms_read_to_the_same_text(self):
        self.assertEqual(bytes([3]) + b"abc", es.narrow_string("abc"))
        self.assertEqual(b"\xff" + u16(0xFFFE) + bytes([3]) + "abc".encode("utf-16-le"), es.wide_string("abc"))
        self.assertEqual(Reader(es.narrow_string("abc")).string(), Reader(es.wide_string("abc")).string())

    def test_boolean_stored_as_2_is_a_raw_u16(self):
        self.assertEqual(u32(0) + u16(2) + u32(END), es.boolean(2))


class SampleFolderTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        ctx = gen.Context(cls.tmp.name)
        gen.run(ctx, ["event_scripts"], broken=True)
        cls.folder = cls.tmp.name

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_every_event_of_the_index_loads(self):
        events = {n: load_event(self.folder, n) for n in (es.FIRST_EVENT,) + es.SECOND_EVENTS}
        for number, loaded in events.items():
            self.assertEqual(1, len(loaded), number)
            self.assertEqual((13, (number,), ), loaded[0][:2], number)

    def test_second_file_holds_two_events_at_offsets(self):
        with open(os.path.join(self.folder, es.FOLDER, es.INDEX_NAME), "rb") as f:
            records = Reader(f.read()).index()
        places = [(off, size) for n, name, off, size in records if name == es.SECOND_FILE]
        self.assertEqual(2, len(places))
        self.assertTrue(all(off > 0 for off, _ in places))
        self.assertEqual(places[0][0] + places[0][1], places[1][0])

    def test_first_event_uses_every_kind_and_both_string_forms(self):
        tree = load_event(self.folder, es.FIRST_EVENT)[0]
        self.assertEqual(set(range(16)), kinds(tree))
        raw = open(os.path.join(self.folder, es.FOLDER, es.FIRST_FILE), "rb").read()
        self.assertIn(es.narrow_string("Tavrin"), raw)
        self.assertIn(es.wide_string("Tavrin"), raw)

    def test_steps_and_jumps_stay_inside_their_event(self):
        tree = load_event(self.folder, es.FIRST_EVENT)[0]
        steps = {s[1][0] for s in tree[2] if s[0] == es.STEP}
        self.assertIn(0, steps)

        def jumps(t):
            return ([t[1][0]] if t[0] == es.JUMP else []) + [j for c in t[2] for j in jumps(c)]
        self.assertTrue(set(jumps(tree)) <= steps)

    def test_calls_name_the_event_manager_and_its_methods(self):
        tree = load_event(self.folder, es.FIRST_EVENT)[0]

        def calls(t):
            own = [(t[0],) + tuple(t[1])] if t[0] in (es.METHOD, es.PROPERTY_GET, es.PROPERTY_SET) else []
            return own + [c2 for c in t[2] for c2 in calls(c)]
        found = calls(tree)
        self.assertTrue(all(c[1] == es.HOST for c in found))
        self.assertTrue({136, 137, 138, 139} <= {c[2] for c in found if c[0] == es.METHOD})
        self.assertTrue(all(0 <= c[2] <= 4 for c in found if c[0] != es.METHOD))

    def test_each_broken_folder_is_refused(self):
        for variant, (differs, _) in sorted(es.broken_folders().items()):
            folder = os.path.join(self.folder, "broken", "port", "scripts", variant)
            with self.subTest(variant=variant):
                self.assertTrue(os.path.isdir(folder))
                with self.assertRaises(ScriptReadError, msg=differs):
                    load_event(folder, es.FIRST_EVENT)

    def test_the_name_outside_0004_leads_to_a_file_that_exists(self):
        # The variant is only worth having if a reader that left the folder
        # would find something there.
        folder = os.path.join(self.folder, "broken", "port", "scripts", "index_outside")
        self.assertTrue(os.path.isfile(os.path.join(folder, "outside.bin")))


if __name__ == "__main__":
    unittest.main()
