"""The sky and weather files of profile port: tiny cases byte by byte, the
written files read back by an independent checker, and the damaged variants
each breaking the one rule their row names."""

import math
import os
import unittest

import gentest  # the generator on the path
from gentest import f32, u32

import broken_variants  # noqa: F401  (before a rows module: it imports them all)
import broken_rows_port_sky
import port_checks as chk
import sky_files as sky


def written(broken=False):
    return gentest.written(sky, broken)


KEY = {
    "D": ((1, 2, 3), 4, 0.5, 0.25, 0.125),
    "A": ((5, 6, 7), 8, 2.0),
    "B": ((9, 10, 11), 12, 4.0),
    "C": ((13, 14, 15), 16, 8.0),
    "E": (17, 18, 19, 20),
    "D2": ((21, 22, 23), 24, 0.75, 1.5, 3.0),
    "A2": ((25, 26, 27), 28, 16.0),
    "B2": ((29, 30, 31), 32, 32.0),
}


class TinyCases(unittest.TestCase):
    def test_packed_sky_key_follows_the_table(self):
        expect = bytes([1, 2, 3, 4]) + f32(0.5, 0.25, 0.125)
        expect += bytes([5, 6, 7, 8]) + f32(2.0) + bytes([9, 10, 11, 12]) + f32(4.0)
        expect += bytes([13, 14, 15, 16]) + f32(8.0) + bytes([17, 18, 19, 20])
        expect += bytes([21, 22, 23, 24]) + f32(0.75, 1.5, 3.0)
        expect += bytes([25, 26, 27, 28]) + f32(16.0) + bytes([29, 30, 31, 32]) + f32(32.0)
        self.assertEqual(expect, sky.packed_sky_key(KEY))

    def test_pscd_of_one_record(self):
        record = bytes(range(1, 13)) + b"\0" * 16 + sky.packed_sky_key(KEY) + bytes(range(100, 148))
        expect = b"PSCD" + u32(1) + u32(1) + u32(1) + u32(152) + u32(0) + record
        self.assertEqual(expect, sky.pscd([record], 1, 1, [0]))
        faults, table = chk.pscd(expect)
        self.assertEqual(set(), faults)
        self.assertEqual((1, 2, 3, 4), table["records"][0]["water"])
        self.assertEqual((17, 18, 19, 20), table["records"][0]["key"]["E"])

    def test_pres_pack_of_two_entries(self):
        expect = b"PRES" + u32(26) + u32(2) + u32(20) + u32(24) + b"abc\0" + b"xy"
        self.assertEqual(expect, sky.pres([b"abc", b"xy"]))
        self.assertEqual((set(), [(20, 4), (24, 2)]), chk.pres(expect))

    def test_cdpt_record(self):
        expect = b"CDPT" + u32(24) + u32(4) + u32(0) + u32(0) + u32(0) + b"TEX!"
        self.assertEqual(expect, sky.cdpt(b"TEX!", 0, 0))

    def test_svd_header_with_one_star(self):
        expect = b"SVD " + u32(0) + u32(1) + f32(0.0, 1.0, 0.0, 2.0) + u32(0xFF8040FF)
        self.assertEqual(expect, sky.star_data([(0.0, 1.0, 0.0, 2.0, 0xFF8040FF)]))


class WrittenFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = written().files

    def test_sky_tables_hold_a_2x2_grid_over_three_valid_records(self):
        for path in ("0003/cm000000.bin", "0003/cm000001.bin"):
            with self.subTest(path):
                faults, table = chk.pscd(self.files[path])
                self.assertEqual(set(), faults)
                self.assertEqual((2, 2, 3), (table["width"], table["height"], len(table["records"])))
                self.assertEqual({0, 1, 2}, set(table["grid"]))
        self.assertNotEqual(self.files["0003/cm000000.bin"], self.files["0003/cm000001.bin"])

    def test_packs_and_containers_have_their_entries(self):
        faults, spans = chk.pres(self.files["0003/wt000000.bin"])
        self.assertEqual((set(), 5), (faults, len(spans)))
        faults, stars = chk.star_pack(self.files["0003/wt000004.bin"])
        self.assertEqual(set(), faults)
        self.assertEqual(sky.STAR_COUNT, len(stars["stars"]))
        for x, y, z, size, _ in stars["stars"]:
            self.assertAlmostEqual(1.0, math.sqrt(x * x + y * y + z * z), places=5)
            self.assertGreater(size, 0)
        for path, count in (("0003/wt000001.bin", 3), ("0003/wt000005.bin", 2)):
            with self.subTest(path):
                faults, records = chk.cloud_container(self.files[path])
                self.assertEqual(set(), faults)
                self.assertEqual(count, len(records))
                self.assertIn((0, 0), [(c, r) for _, _, c, r in records])

    def test_every_texture_span_is_a_texture_file_inside_its_file(self):
        spans = sky.texture_spans()
        self.assertEqual(4 + 5 + 1 + 3 + 2, len(spans))
        for path, offset, size in spans:
            with self.subTest(path=path, offset=offset):
                data = self.files[path]
                self.assertTrue(chk.inside(offset, size, len(data)))
                self.assertEqual(set(), chk.texture_file(data, offset, size)[0])
        self.assertEqual((set(), 8), chk.texture_file(self.files["0001/oc0000.bin"]), "the ocean's frames")


# The fault the checker must find in each damaged file, and the checker.
SKY_FAULTS = {
    "pscd_record_size_151": (chk.pscd, "record size"), "pscd_count_0": (chk.pscd, "record count"),
    "pscd_width_0": (chk.pscd, "grid side"), "pscd_grid_past_end": (chk.pscd, "grid outside"),
    "pscd_grid_entry_3": (chk.pscd, "grid entry"), "sun_pres_magic": (chk.pres, "pack magic"),
    "sun_entry_past_end": (chk.pres, "entry outside"), "cloud_cdpt_magic": (chk.cloud_container, "record magic"),
    "cloud_count_0": (chk.cloud_container, "entry count"), "cloud_count_huge": (chk.cloud_container, "entry count"),
    "cloud_texture_past_file": (chk.cloud_container, "texture outside"),
    "star_3_entries": (chk.star_pack, "entry count"), "star_count_past_data": (chk.star_pack, "star count"),
}


class BrokenVariants(unittest.TestCase):
    def test_each_variant_breaks_exactly_its_rule(self):
        ctx = written(broken=True)
        rows = [r.file for r in broken_rows_port_sky.ROWS]
        self.assertEqual(sorted(rows), sorted(rel for rel, _ in ctx.broken))
        for rel in rows:
            name = os.path.splitext(os.path.basename(rel))[0]
            with self.subTest(name):
                check, fault = SKY_FAULTS[name]
                self.assertEqual({fault}, check(ctx.files[rel])[0])


if __name__ == "__main__":
    unittest.main()
