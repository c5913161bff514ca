"""The ground device files and the blob shadow file of profile port: tiny
cases byte by byte, the yard's file read back by an independent checker, and
the damaged variants each breaking the one rule their row names."""

import os
import struct
import unittest

import gentest  # the generator on the path
from gentest import f32, u16, u32

import broken_variants  # noqa: F401  (before a rows module: it imports them all)
import broken_rows_port_device
import ground_device as gd
import port_checks as chk
import scenario
import yard

PORT_FIELD = scenario.load()["port_field"]["id"]


def written(broken=False):
    return gentest.written(gd, broken, scenario.load())


IDENTITY = [1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0]


class TinyCases(unittest.TestCase):
    def test_device_file_with_one_object_and_one_subset(self):
        box = (0.0, 0.0, 0.0, 10.0, 0.0, 10.0)
        subset = gd.Subset(0, 0, 0x11, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0, 0, 3, 0, 1)
        obj = gd.GroundObject(gd.PLAIN, 11, [subset], [1, 1, 1, 1, 1, 1], box, box)
        vertices = b"".join(f32(x, 0, z, 0, 1, 0, 0, 0) for x, z in ((0, 0), (0, 10), (10, 0)))
        alpha = gd.TextureRecord(gd.ALPHA8, 1, 1, 1, 1, levels=[b"\x80"])
        d = gd.DeviceFile(77, [obj], [alpha], [(vertices, 0x112, 32)], [struct.pack("<3H", 0, 1, 2)])
        data = gd.device_file(d)

        # Header; texture section at 52; vertex data at 84; indices at 180; buffer tables
        # at 188 and 204; the block at 224 (16-byte aligned); directory at 484; tree at 492.
        expect = u32(0) + u32(1) + u32(77) + u32(484) + u32(1) + u32(492) + u32(1) + u32(52) + u32(32)
        expect += u32(188) + u32(1) + u32(204) + u32(1)
        expect += u32(0) + u32(0) + u32(1) + u32(16) + u32(0) + u16(1) + u16(1) + bytes([0, 1, 1, 0, 0x80, 0, 0, 0])
        expect += vertices
        expect += u16(0) + u16(1) + u16(2) + b"\0\0"
        expect += u32(84) + u32(96) + u32(0x112) + u32(32)
        expect += u32(180) + u32(6) + b"\0" * 12
        block = u16(0) + bytes([0, 11, 0, 1]) + u16(0) + u16(1) + b"".join(u16(1) for _ in range(6)) + u16(0)
        block += f32(*box) + f32(*box)
        block += u32(92) + u32(108) + u32(236) + u32(236) + u32(0)
        block += bytes([0, 1]) + b"\0" * 14 + f32(*IDENTITY) + f32(*IDENTITY)
        block += u16(0) + u16(0) + bytes([0x11, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF]) + u32(0) + u16(0) + u16(3)
        block += u16(0) + u16(1)
        self.assertEqual(260, len(block))
        expect += block + u32(224) + u32(260)
        expect += f32(*box) + u16(0) + u16(0)
        self.assertEqual(expect, data)
        self.assertEqual(set(), chk.device_file(data, 77)[0])

    def test_texture_section_with_one_record(self):
        record = gd.TextureRecord(gd.RGB24, 2, 1, 1, 2, levels=[bytes([1, 2, 3, 4, 5, 6])])
        expect = u32(0) + u32(0) + u32(1) + u32(16)
        expect += u32(20) + u16(2) + u16(1) + bytes([0, 1, 2, 0]) + bytes([1, 2, 3, 4, 5, 6]) + b"\0\0"
        self.assertEqual(expect, gd.texture_section([record]))

    def test_generated_levels_have_their_sizes_and_formats(self):
        cases = [(gd.RGB24, 8, 2, 3, [48, 12, 6]), (gd.ARGB32, 4, 4, 3, [64, 16, 4]), (gd.ALPHA8, 1, 4, 3, [4, 2, 1])]
        for code, w, h, stored, sizes in cases:
            with self.subTest(code=code):
                r = gd.TextureRecord(code, w, h, stored, stored)
                self.assertEqual(sizes, [len(level) for level in r.levels])


class YardDevice(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.ctx = written()
        cls.data = cls.ctx.files[gd.device_path(PORT_FIELD)]
        cls.faults, cls.parsed = chk.device_file(cls.data, PORT_FIELD)

    def test_file_is_named_by_the_field_and_reads_without_fault(self):
        self.assertIn("0002/%08d.bin" % (0x20000 + PORT_FIELD), self.ctx.files)
        self.assertEqual(set(), self.faults)

    def test_objects_are_the_issue_s_kinds(self):
        objects = self.parsed["objects"]
        by_name = dict(zip(["floor", "pillar", "roof", "boat", "crate"], objects))
        floor = by_name["floor"]
        self.assertEqual((0, 11), (floor["cls"], floor["kind"]))
        ends = floor["ends"]
        self.assertEqual(2, ends[2] - 0, "two subsets of set 1")
        self.assertEqual(1, ends[5] - ends[2], "one subset of set 2")
        self.assertGreater(floor["count"], ends[5], "shadow receivers")
        pillar = by_name["pillar"]
        self.assertEqual(2, pillar["cls"])
        self.assertIsNotNone(pillar["collision"])
        self.assertNotEqual(0, pillar["render"])
        self.assertEqual(1, by_name["roof"]["cls"])
        boat = by_name["boat"]
        self.assertEqual(1, boat["kind"])
        self.assertEqual([(2, 2, 4.0)], boat["anim_rows"])
        self.assertEqual(0xFF, by_name["crate"]["kind"])
        self.assertEqual([0x112, 0x142], [fvf for _, _, fvf, _ in self.parsed["vbs"]])

    def test_textures_cover_the_formats_and_level_plans(self):
        textures = self.parsed["textures"]
        codes = {code if code in (20, 21) else "alpha" for code, *_ in textures}
        self.assertEqual({20, 21, "alpha"}, codes)
        self.assertTrue(any(s == t for _, _, _, s, t in textures))
        self.assertTrue(any(s < t and w == h for _, w, h, s, t in textures), "square, for automatic mips")
        self.assertTrue(any(s < t and w != h for _, w, h, s, t in textures), "non-square, for box filters")

    def test_floor_lies_on_the_yard_heights(self):
        floor = self.parsed["objects"][0]
        vb_off, _, _, stride = self.parsed["vbs"][0]
        cx = cz = (yard.PILLAR_LO + yard.PILLAR_HI) / 2
        for i in range(8):
            x, y, z = struct.unpack_from("<3f", self.data, vb_off + stride * i)
            self.assertAlmostEqual(yard.height(x + cx, z + cz), y, places=3)
        self.assertEqual(yard.floor_box(), floor["world_box"])
        self.assertEqual(yard.pillar_box(), self.parsed["objects"][1]["world_box"])
        self.assertEqual(yard.roof_box(), self.parsed["objects"][2]["world_box"])

    def test_culled_and_collision_faces_point_out_of_the_pillar(self):
        cx = cz = (yard.PILLAR_LO + yard.PILLAR_HI) / 2
        pillar = self.parsed["objects"][1]
        points, _ = pillar["collision"]
        self.assertEqual(24, len(points))
        for t in range(0, len(points), 3):
            p0, p1, p2 = points[t:t + 3]
            n = gd.face_normal(p0, p1, p2)
            centre = [(a + b + c) / 3 for a, b, c in zip(p0, p1, p2)]
            self.assertGreater(n[0] * (centre[0] - cx) + n[2] * (centre[2] - cz), 0)
        a, b, c, d = pillar["plane"]
        self.assertGreater(a * cx + b * 0 + c * (cz - 1000) + d, 0, "the front faces -z")
        self.assertLess(a * cx + c * cz + d, 0, "the pillar's centre lies behind its front")


class Blob(unittest.TestCase):
    def test_blob_file_holds_a_texture_and_36_upward_vertices(self):
        data = written().files["0002/g000000.bin"]
        faults, blob = chk.blob_file(data)
        self.assertEqual(set(), faults)
        self.assertEqual(1, len(blob["textures"]))
        self.assertEqual(36, len(blob["vertices"]))
        for q in range(9):
            v = [p[:3] for p in blob["vertices"][4 * q:4 * q + 4]]
            self.assertGreater(gd.face_normal(v[0], v[1], v[2])[1], 0, "strip triangle 0 of quad %d" % q)
            self.assertGreater(gd.face_normal(v[2], v[1], v[3])[1], 0, "strip triangle 1 of quad %d" % q)


# The fault the checker must find in each damaged file.
DEVICE_FAULTS = {
    "device_version_2": "version", "device_other_id": "field id", "device_directory_outside": "directory",
    "device_block_short": "block header", "device_node_table_outside": "node table",
    "device_subset_buffer": "subset buffer", "device_subset_ranges": "subset ranges",
    "device_leaf_missing": "tree leaf", "device_texture_1024": "texture levels",
    "device_texture_count": "texture count", "device_buffer_row_outside": "buffer row",
}
BLOB_FAULTS = {"blob_pack_outside": "pack outside", "blob_vertices_outside": "vertices outside",
               "blob_20_vertices": "vertex count"}


class BrokenVariants(unittest.TestCase):
    def test_each_variant_breaks_exactly_its_rule(self):
        ctx = written(broken=True)
        rows = {r.file: r for r in broken_rows_port_device.ROWS}
        self.assertEqual(sorted(rows), sorted(rel for rel, _ in ctx.broken))
        for rel in rows:
            name = os.path.splitext(os.path.basename(rel))[0]
            with self.subTest(name):
                data = ctx.files[rel]
                if name in DEVICE_FAULTS:
                    self.assertEqual({DEVICE_FAULTS[name]}, chk.device_file(data, PORT_FIELD)[0])
                else:
                    self.assertEqual({BLOB_FAULTS[name]}, chk.blob_file(data)[0])


if __name__ == "__main__":
    unittest.main()
