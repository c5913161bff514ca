"""Profile port as a whole: the one table of its broken variants (the rows of
every broken_rows_port_*.py), two runs that give the same bytes, the switches
that leave out one file a world scene needs, and the world files of the port
and the town (fields, grid and cell data of the weather zone, charts, the
town-map archive, the effect textures) read back apart from the generator."""

import glob
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

from gentest import GEN
from test_packing import package_entry, read_index
import broken_variants
import charts
import envelope
import fields
import paths
import profiles
import static_tables
import town_maps

BLOCK_MAGIC = 0x1A43574D


def generate(out, *extra):
    subprocess.check_call([sys.executable, os.path.join(GEN, "gen.py"), "--profile", "port", "--out", out] +
                          list(extra), stdout=subprocess.DEVNULL)


def tree_files(root):
    out = {}
    for folder, _, names in os.walk(root):
        for n in names:
            path = os.path.join(folder, n)
            out[os.path.relpath(path, root).replace(os.sep, "/")] = path
    return out


def read(root, rel):
    with open(os.path.join(root, *rel.split("/")), "rb") as f:
        return f.read()


def inflate_block(data):
    """A compressed block: (plain bytes) or None when its header, stream or size disagree."""
    if len(data) < 12:
        return None
    magic, plain, packed = struct.unpack_from("<III", data)
    if magic != BLOCK_MAGIC or packed != len(data) - 12:
        return None
    try:
        out = zlib.decompress(data[12:])
    except zlib.error:
        return None
    return out if len(out) == plain else None


def entry_faults(data, index, want_bytes, buffer=None):
    """The faults a reader of the chart and town-map layout finds in entry index."""
    if len(data) < 4:
        return {"short"}
    count = struct.unpack_from("<I", data)[0]
    if index >= count:
        return {"index past count"}
    if 8 + 8 * index > len(data) - 4:
        return {"entry table past file"}
    offset, size = struct.unpack_from("<II", data, 4 + 8 * index)
    if offset + size > len(data):
        return {"block past file"}
    if buffer is not None and size > buffer:
        return {"block over buffer"}
    plain = inflate_block(data[offset:offset + size])
    if plain is None:
        return {"block does not inflate"}
    if len(plain) < want_bytes:
        return {"picture short"}
    return set()


def field_table(data):
    """{field id: (kind, town key, four town-map words, map id)} of the field table's first language slot."""
    offset, size = struct.unpack_from("<II", data)
    plain = inflate_block(data[offset:offset + size])
    count = struct.unpack_from("<I", plain)[0]
    at, out = 4, {}
    for _ in range(count):
        kind, fid, _, _ = struct.unpack_from("<4I", plain, at)
        length = struct.unpack_from("<h", plain, at + 16)[0]
        at += 18 + length
        for _ in range(3):
            at = plain.index(b"\0", at) + 1
        map_id, _, town_key = struct.unpack_from("<3I", plain, at)
        words = struct.unpack_from("<4i", plain, at + 12)
        at += 12 + 16 + 20 + 8 + 6
        out[fid] = (kind, town_key, words, map_id)
    return out


class PortProfile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.root = os.path.join(cls.tmp.name, "a")
        generate(cls.root, "--broken")
        with open(os.path.join(cls.root, "manifest.json"), encoding="utf-8") as f:
            cls.manifest = json.load(f)

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_every_broken_variant_has_one_row_naming_its_reader(self):
        here = os.path.dirname(os.path.abspath(__file__))
        port_modules = {os.path.splitext(os.path.basename(p))[0]
                        for p in glob.glob(os.path.join(here, "broken_rows_port_*.py"))}
        self.assertTrue({"broken_rows_port_world", "broken_rows_port_ground"} <= port_modules, port_modules)
        rows = [r for r in broken_variants.ROWS if r.file.startswith("broken/port/")]
        files = [r.file for r in rows]
        self.assertEqual(len(files), len(set(files)), "a variant listed twice")
        rules = {b["file"]: b["rule"] for b in self.manifest["broken"] if b["file"].startswith("broken/port/")}
        self.assertEqual(set(), set(rules) - set(files), "variants written without a row")
        self.assertEqual(set(), set(files) - set(rules), "rows naming no written variant")
        import broken_rows_port_world
        for row in rows:
            with self.subTest(row.file):
                self.assertTrue(row.differs and row.reader and row.result)
                if row in broken_rows_port_world.ROWS:
                    self.assertEqual(rules[row.file], row.differs)

    def test_chart_and_town_map_variants_are_refused_and_the_good_files_read(self):
        good = [(39, charts.CELL * charts.CELL * 4), (41, charts.CELL * charts.CELL * 4)]
        cells = charts.block_cells(*fields.WEATHER_CELL)
        for file, size in good:
            data = read(self.root, paths.path_of(file))
            for column, row in cells:
                self.assertEqual(set(), entry_faults(data, row * 64 + column, size, charts.WORK_BUFFER))
        self.assertEqual(set(), entry_faults(read(self.root, paths.path_of(40)), 0, 256 * 256 * 4))
        self.assertEqual(set(), entry_faults(read(self.root, paths.path_of(42)), 0, town_maps.PICTURE_BYTES))
        for rel in sorted(tree_files(self.root)):
            name = os.path.basename(rel)
            if name.startswith("chart_"):
                data, index, size, buffer = read(self.root, rel), 0, charts.CELL * charts.CELL * 4, charts.WORK_BUFFER
            elif name.startswith("town_map_"):
                data, index, size, buffer = read(self.root, rel), 0, town_maps.PICTURE_BYTES, None
            else:
                continue
            with self.subTest(rel):
                self.assertNotEqual(set(), entry_faults(data, index, size, buffer))

    def test_tiny_cases_from_the_layout(self):
        # A chart file of one cell: count 1, the entry (12, size), the block.
        pixels = bytes([30, 20, 10, 255]) * (48 * 48)
        stream = zlib.compress(pixels, 9)
        block = struct.pack("<III", 0x1A43574D, 9216, len(stream)) + stream
        expected = struct.pack("<I", 1) + struct.pack("<II", 12, len(block)) + block
        self.assertEqual(expected, charts.entry_file([envelope.envelope(charts.flat_pixels(48, 48, (10, 20, 30, 255)))]))
        # A town archive of one picture: the same layout around 100,800 bytes.
        picture = town_maps.picture()
        self.assertEqual(100800, len(picture))
        stream = zlib.compress(picture, 9)
        expected = struct.pack("<III", 1, 12, 12 + len(stream)) + struct.pack("<III", 0x1A43574D, 100800,
                                                                              len(stream)) + stream
        self.assertEqual(expected, town_maps.archive([picture]))

    def test_two_runs_give_the_same_bytes_apart_from_sealed_values(self):
        other = os.path.join(self.tmp.name, "b")
        generate(other, "--broken")
        a, b = tree_files(self.root), tree_files(other)
        self.assertEqual(sorted(a), sorted(b))
        sealed = {"Marivel.id"}
        for rel in sorted(a):
            if rel in sealed:
                continue
            with self.subTest(rel):
                x, y = read(self.root, rel), read(other, rel)
                if rel == "profile.reg":  # the sealed version value "PL"
                    x, y = ([line for line in d.split(b"\r\n") if not line.startswith(b'"PL"=')] for d in (x, y))
                self.assertTrue(x == y, rel)

    def test_each_leave_out_switch_removes_exactly_its_file(self):
        s = json.loads(read(self.root, "manifest.json").decode("utf-8"))
        import scenario
        world = scenario.load()
        switches = sorted(profiles.LEAVE_OUT) + ["ground@town", "environment@town"]
        named = {w: profiles.left_out_file(world, w) for w in switches}
        self.assertEqual(len(switches), len(set(named.values())), named)
        written = set(tree_files(self.root))
        for w, rel in named.items():
            self.assertIn(rel, written, w)
        self.assertEqual([], s["left_out"])
        # Two whole runs: a file of the sky and a field's file.
        for w in ("colour_table", "ground@town"):
            with self.subTest(w):
                out = os.path.join(self.tmp.name, w.replace("@", "_"))
                generate(out, "--broken", "--leave-out", w)
                self.assertEqual({named[w]}, written - set(tree_files(out)))
                self.assertEqual(set(), set(tree_files(out)) - written)
        with self.assertRaises(subprocess.CalledProcessError):
            generate(os.path.join(self.tmp.name, "x"), "--leave-out", "snow@town")

    def test_the_world_of_port(self):
        table = field_table(read(self.root, paths.path_of(3)))
        self.assertEqual(6, table[6001][0])
        kind, key, words, map_id = table[6002]
        self.assertEqual((1, 6002, 6002), (kind, key, map_id))
        self.assertEqual((0, 0, 0, 240), words)
        self.assertEqual((0, 0x4010000), (table[0x4010000][0], table[0x4010000][3]))
        self.assertEqual((3, 1, 1), (table[6003][0], table[6003][1], table[6003][2][0]), "the rotated suburb")
        # The town's section comes first and has a flagged spot: town map number 1.
        maps = inflate_block(read(self.root, paths.path_of(30)))
        first_key, elements = struct.unpack_from("<Ii", maps, 4)
        flags = [maps[12 + 25 * i + 24] for i in range(elements)]
        self.assertEqual(6002, first_key)
        self.assertTrue(any(f & 0x7F for f in flags))
        # The weather zone's one cell: grid in file 18, record (1 + 2 x 64) of file 19 open everywhere.
        grids = inflate_block(read(self.root, paths.path_of(18)))
        n = struct.unpack_from("<i", grids)[0]
        ids = struct.unpack_from("<%dI" % n, grids, 4)
        offset, size = struct.unpack_from("<II", grids, 4 + 4 * n + 8 * ids.index(0x4010000))
        self.assertEqual((1, 2, 0, 0, 1, 1, 0), struct.unpack_from("<7I", grids, offset))
        self.assertEqual(6 * 4 + 20, size)
        cells = inflate_block(read(self.root, paths.path_of(19)))
        types = [struct.unpack_from("<I", cells, 4 + i * 1060)[0] for i in range((len(cells) - 4) // 1060)]
        self.assertEqual(2, types[1 + 2 * 64])
        self.assertEqual({1}, set(types[:129]))
        # Chart cells in their manifest colours: the block wraps from column 63 to 0.
        listed = {(c["file"], c["index"]): c["colour"] for c in self.manifest["charts"]}
        self.assertIn((paths.path_of(39), 2 * 64 + 63), listed)
        data = read(self.root, paths.path_of(39))
        for (file, index), colour in listed.items():
            if file == paths.path_of(39):
                at, length = struct.unpack_from("<II", data, 4 + 8 * index)
                r, g, b, a = colour
                self.assertEqual(bytes([b, g, r, a]) * 2304, inflate_block(data[at:at + length]))

    def test_the_grid_variant_lacks_only_the_weather_zone(self):
        def blocks(data):
            grids = inflate_block(data)
            n = struct.unpack_from("<i", grids)[0]
            ids = struct.unpack_from("<%dI" % n, grids, 4)
            out = {}
            for i, fid in enumerate(ids):
                offset, size = struct.unpack_from("<II", grids, 4 + 4 * n + 8 * i)
                out[fid] = grids[offset:offset + size]
            return out
        good = blocks(read(self.root, paths.path_of(18)))
        broken = blocks(read(self.root, "broken/port/grid_without_weather_field.bin"))
        self.assertIn(0x4010000, good)
        self.assertNotIn(0x4010000, broken)
        self.assertEqual({k: v for k, v in good.items() if k != 0x4010000}, broken)

    def test_effect_textures_are_packed_under_their_table_ids(self):
        tables = static_tables.load()
        listed = read_index(read(self.root, "0001/0002.tbl"))
        packed = {t["id"]: t for t in self.manifest["textures"]}
        wanted = [0, 20, 22] + list(range(1000, 1008))
        self.assertEqual(0x2010004, tables.effect_texture_id(22))
        for effect in wanted:
            with self.subTest(effect=effect):
                texture_id = tables.effect_texture_id(effect)
                self.assertIn(texture_id, packed)
                name, entry = listed[texture_id]
                data = package_entry(read(self.root, name), entry)
                self.assertEqual(b"XFTX0200", data[:8])
        self.assertEqual(11, len({tables.effect_texture_id(e) for e in wanted}))
        # Lamp placements reach the light effects.
        self.assertEqual([4, 30, 31, 35, 36, 37],
                         [static_tables.PLACEMENT_EFFECT_IDS[n] for n in (4, 30, 31, 35, 36, 37)])
        self.assertEqual(291, len(static_tables.PLACEMENT_EFFECT_IDS))


if __name__ == "__main__":
    unittest.main()
