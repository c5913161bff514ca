"""The character kit's models: a tiny model written out byte by byte from the
format's tables in its three forms, the kit's files read back by the test
reader in every form, two runs alike, the models' half of the kit's
consistency and the broken model files with their rows."""

import filecmp
import os
import struct
import subprocess
import sys
import tempfile
import unittest

from gentest import GEN
import broken_variants
import kit
import xkmd
import xkmd_reader
from test_packing import index_listing, package_entry, read_index
from test_profiles import tree


def run_gen(out, *args):
    subprocess.check_call([sys.executable, os.path.join(GEN, "gen.py"), "--out", out] + list(args))


def read_file(root, rel):
    with open(os.path.join(root, *rel.split("/")), "rb") as f:
        return f.read()


def f32(*values):
    return struct.pack("<%df" % len(values), *values)


def tiny_by_hand(version, vertex_field=0, index_field=0):
    """One mesh of three XYZ + DIFFUSE vertices (stride 16) and three 16-bit
    indices, one root frame, one node, one identity matrix, one material and
    one opaque draw part of one layer and one group; no tail. Laid out:
    header 0-127, mesh 128, matrix 180, node 244, frame 252, material 296,
    opaque table 328, translucent table (empty) 332, draw part 332-395,
    vertex block 396-443, index block 444-451 (6 bytes and 2 of padding)."""
    h = b"XKMD" + version
    h += struct.pack("<IIHH", 452, 0, 0, 0)
    h += f32(0.0, 0.0, 0.0) + f32(10.0, 20.0, 0.0)  # bounds of the three vertices
    h += struct.pack("<HHHHHH", 1, 0, 1, 0, 1, 0)  # meshes, -, frames, colour materials, materials, layer anims
    h += struct.pack("<II", 1, 0)  # opaque, translucent draw parts
    h += struct.pack("<II", 48, 8)  # vertex and index block sizes
    h += struct.pack("<I", 0)  # no attach table
    h += struct.pack("<IIII", 128, 180, 244, 252)  # meshes, matrices, nodes, frames
    h += struct.pack("<III", 0, 0, 296)  # no per-frame data, no colour materials, materials
    h += struct.pack("<III", 0, 328, 332)  # no layer animations, opaque, translucent tables
    h += struct.pack("<III", 396, 444, 0)  # vertex block, index block, no tail
    assert len(h) == 128
    mesh = struct.pack("<IIII", 0x042, 16, 3, vertex_field) + struct.pack("<III", 0, 0, 0)
    mesh += struct.pack("<III", 101, 3, index_field) + struct.pack("<III", 0, 0, 0)
    matrix = f32(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1)
    node = struct.pack("<HHHBB", 0, 0, 0, 0, 0)
    frame = struct.pack("<HH", 0, 0xFFFF) + f32(0, 0, 0) + f32(0, 0, 0, 1) + f32(1, 1, 1)
    material = struct.pack("<IHHBBH", 0x201, 0, 0, 1, 1, 0)  # textured, linear filter
    material += struct.pack("<8H", 4, 2, 2, 2, 0, 0, 0, 0) + struct.pack("<I", 0xFFFFFFFF)
    opaque_table = struct.pack("<I", 4)  # the part 4 bytes after the table
    part = struct.pack("<IHHHBBHBB", 0, 0, 0, 0, 0, 0, 1, 0, 0)
    part += struct.pack("<8H", 0, 0, 0, 0, 0, 0, 0, 0) + struct.pack("<4H", 0, 0xFFFF, 0xFFFF, 0xFFFF)
    part += struct.pack("<I", 1) + struct.pack("<5I", 4, 0, 3, 0, 1)
    vertices = b""
    for x, y, colour in ((0.0, 0.0, 0xFFFF0000), (10.0, 0.0, 0xFF00FF00), (0.0, 20.0, 0xFF0000FF)):
        vertices += f32(x, y, 0.0) + struct.pack("<I", colour)
    indices = struct.pack("<3H", 0, 1, 2) + b"\0\0"
    return h + mesh + matrix + node + frame + material + opaque_table + part + vertices + indices


def upgraded_materials(got):
    """A current image with every material's filter bits as the upgrade from
    an older form leaves them (both filters linear)."""
    image = bytearray(got.image)
    at = struct.unpack_from("<I", image, 0x64)[0]
    for i in range(got.material_count):
        flags = struct.unpack_from("<I", image, at + 32 * i)[0]
        struct.pack_into("<I", image, at + 32 * i, (flags & ~xkmd_reader.UPGRADE_CLEAR) | xkmd_reader.UPGRADE_SET)
    return bytes(image)


class TinyModel(unittest.TestCase):
    def test_three_forms_equal_the_hand_written_bytes(self):
        model = xkmd.tiny_model()
        self.assertEqual(tiny_by_hand(b"0211"), xkmd.write_model(model, b"0211"))
        self.assertEqual(tiny_by_hand(b"0210"), xkmd.write_model(model, b"0210"))
        # "0200": the reader adds P - [0x78] to the vertex offset and P - [0x74]
        # to the index offset (P = 128, the mesh record): 0 - (128 - 444), 0 - (128 - 396).
        self.assertEqual(tiny_by_hand(b"0200", 316, 268), xkmd.write_model(model, b"0200"))

    def test_the_test_reader_brings_each_form_to_the_current_one(self):
        model = xkmd.tiny_model()
        current = xkmd_reader.read(xkmd.write_model(model))
        for version in (b"0210", b"0200"):
            older = xkmd_reader.read(xkmd.write_model(model, version))
            self.assertEqual(upgraded_materials(current), older.image, version)
            self.assertEqual(current.meshes, older.meshes, version)


class KitFiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.full = os.path.join(cls.tmp.name, "full")
        cls.kit = os.path.join(cls.tmp.name, "kit")
        cls.again = os.path.join(cls.tmp.name, "again")
        run_gen(cls.full, "--broken")
        run_gen(cls.kit, "--only", "kit", "--broken")
        run_gen(cls.again, "--only", "kit", "--broken")
        cls.indexes = {}
        for top, rel in kit.INDEX_OF_TOP_BYTE.items():
            path = os.path.join(cls.full, *rel.split("/"))
            cls.indexes[top] = read_index(read_file(cls.full, rel)) if os.path.exists(path) else {}

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def packed(self, resource_id):
        """The bytes packed under an id in the index of its top byte, or None."""
        found = self.indexes.get(resource_id >> 24, {}).get(resource_id)
        if found is None:
            return None
        return package_entry(read_file(self.full, found[0]), found[1])

    def test_two_runs_write_the_same_kit(self):
        files = tree(self.kit)
        self.assertEqual(files, tree(self.again))
        self.assertIn("0001/0000.tbl", files)
        _, mismatch, errors = filecmp.cmpfiles(self.kit, self.again, sorted(files), shallow=False)
        self.assertEqual(([], []), (mismatch, errors))

    def test_every_model_reads_in_all_three_forms(self):
        ids = kit.model_ids()
        self.assertEqual(len(ids), len(set(ids)))
        for resource_id in ids:
            current = read_file(self.full, "samples/models/%08x_0211.xkmd" % resource_id)
            self.assertEqual(current, self.packed(resource_id), "%08x" % resource_id)
            got = xkmd_reader.read(current)
            image = upgraded_materials(got)
            for version in ("0210", "0200"):
                older = xkmd_reader.read(read_file(self.full, "samples/models/%08x_%s.xkmd" % (resource_id, version)))
                self.assertEqual(image, older.image, "%08x %s" % (resource_id, version))
                self.assertEqual(got.meshes, older.meshes)
                self.assertEqual((got.vertices, got.indices), (older.vertices, older.indices))

    def test_the_kit_covers_the_format(self):
        seen = {k: set() for k in ("fvf", "index", "layers", "weights", "colour_type", "anim", "tail", "order",
                                   "flags", "owner_bones", "address", "texgen", "filter")}
        for resource_id in kit.model_ids():
            data = read_file(self.full, "samples/models/%08x_0211.xkmd" % resource_id)
            got = xkmd_reader.read(data)
            image = got.image
            seen["fvf"].update(m["fvf"] & 0xE for m in got.meshes)
            seen["index"].update(m["format"] for m in got.meshes)
            seen["tail"].add(struct.unpack_from("<I", data, 0x7C)[0] != 0)
            seen["order"].add(struct.unpack_from("<I", data, 0x74)[0] < struct.unpack_from("<I", data, 0x78)[0])
            for _, p in got.parts:
                seen["layers"].add(len(p["layers"]))
                seen["weights"].add(p["flags"] & 3)
                seen["flags"].update(b for b in (11, 12, 13, 14, 15) if p["flags"] >> b & 1)
                seen["flags"].update(["bias"] if p["flags"] >> 16 & 15 else [])
                seen["owner_bones"].update(k for k in range(4) if p["flags"] >> (5 + k) & 1)
                seen["flags"].update(["colour %d" % (p["flags"] >> 3 & 3)])
            count, at = struct.unpack_from("<H", image, 0x32)[0], struct.unpack_from("<I", image, 0x60)[0]
            for k in range(count):
                seen["colour_type"].add(struct.unpack_from("<H", image, at + struct.unpack_from("<I", image, at + 4 * k)[0] + 2)[0])
            count, at = struct.unpack_from("<H", image, 0x36)[0], struct.unpack_from("<I", image, 0x68)[0]
            for k in range(count):
                rec = at + struct.unpack_from("<I", image, at + 4 * k)[0]
                seen["anim"].add((image[rec + 2], image[rec + 3] & 1))
            at = struct.unpack_from("<I", image, 0x64)[0]
            for k in range(got.material_count):
                flags, _, _, u, v = struct.unpack_from("<IHHBB", image, at + 32 * k)
                seen["address"].add((u, v))
                seen["texgen"].add(flags >> 16 & 3)
                seen["filter"].add(flags >> 8 & 0xFF)
        self.assertEqual({0x2, 0x6, 0x8, 0xA, 0xC}, seen["fvf"])
        self.assertTrue({101, 102} < seen["index"])
        self.assertEqual({1, 2, 3}, seen["layers"])
        self.assertEqual({0, 1, 2, 3}, seen["weights"])
        self.assertEqual({0, 1, 2, 3}, seen["colour_type"])
        self.assertEqual({0, 1, 2, 3}, seen["owner_bones"])
        self.assertEqual({(t, c) for t in range(3) for c in range(2)}, seen["anim"])
        self.assertEqual({True, False}, seen["tail"])
        self.assertEqual({True, False}, seen["order"])
        self.assertTrue({11, 12, 13, 14, 15, "bias", "colour 1", "colour 2", "colour 3"} <= seen["flags"])
        self.assertIn((5, 4), seen["address"])
        self.assertEqual({0, 1, 2, 3}, seen["texgen"])
        self.assertTrue(len(seen["filter"]) >= 3)

    def test_multi_pass_modes_one_to_three_come_from_the_layers(self):
        """The multi-pass mode each costume part gets at load, computed from its
        layers as the creator does (with more than two textures)."""
        modes = set()
        for resource_id in kit.model_ids():
            got = xkmd_reader.read(read_file(self.full, "samples/models/%08x_0211.xkmd" % resource_id))
            at = struct.unpack_from("<I", got.image, 0x64)[0]
            for _, p in got.parts:
                mode = 0
                if len(p["layers"]) >= 2:
                    for j, m in enumerate(p["layers"]):
                        flags, = struct.unpack_from("<I", got.image, at + 32 * m)
                        colorop, alphaop = struct.unpack_from("<HH", got.image, at + 32 * m + 0x0C)
                        if not flags & 1:
                            continue
                        if alphaop == 4:
                            mode = {0: 2, 1: 3}.get(mode, mode)
                        elif colorop == 4:
                            mode = {0: 1, 2: 3}.get(mode, mode)
                modes.add(mode)
        self.assertEqual({0, 1, 2, 3}, modes)

    def test_every_named_id_is_packed_once_in_the_index_of_its_top_byte(self):
        named = kit.model_ids() + kit.texture_ids() + kit.fixed_model_ids() + kit.fixed_texture_ids()
        for v in kit.all_variants():
            self.assertIn(v.model_id, named)
            self.assertIn(v.texture_id, named)
        for resource_id in named:
            self.assertIsNotNone(self.packed(resource_id), "%08x not packed" % resource_id)
        # No id in two places: every index lists each id once (read_index would
        # keep the last), and the kit's ids lie in no other index.
        for top, rel in kit.INDEX_OF_TOP_BYTE.items():
            listed = self.indexes[top]
            raw = packed_ids(read_file(self.full, rel)) if listed else []
            # The packed-index samples list one id twice (same package and entry) on purpose.
            self.assertEqual(len(set(raw)), len(raw) - 1, rel)
        for resource_id in named:
            holders = [top for top, listed in self.indexes.items() if resource_id in listed]
            self.assertEqual([resource_id >> 24], holders)
        # Cloth files come later: the variants' cloth ids are named but absent.
        for resource_id in kit.named_cloth_ids():
            self.assertIsNone(self.packed(resource_id))

    def test_fixed_models_and_textures(self):
        for n in sorted(kit.FIXED_MODELS):
            got = xkmd_reader.read(self.packed(kit.fixed_model_id(n)))
            self.assertEqual(2 if n == 1 else 1, len(got.frames), n)  # model 1's effect hangs from point 1
            tex = self.packed(kit.fixed_texture_id(n))
            self.assertEqual(b"XFTX0200", tex[:8])
            self.assertEqual(kit.fixed_model_id(n) + 2000, kit.fixed_texture_id(n))

    def test_part_models_hang_from_the_bones_of_their_body(self):
        for v in kit.all_variants():
            got = xkmd_reader.read(self.packed(v.model_id))
            body = xkmd_reader.read(self.packed(kit.model_id(kit.body(v.body).model)))
            self.assertEqual(kit.BONE_COUNT, len(body.frames))
            if v.slot == 6:
                self.assertIsNone(got.attach)  # items hang from their connector
                self.assertGreaterEqual(len(got.frames), 3)
                continue
            self.assertEqual([(k, b) for k, b in enumerate(kit.SLOT_BONES[v.slot])], got.attach)
            for translucent, p in got.parts:
                for j, node in enumerate(p["nodes"][:(p["flags"] & 3) + 1]):
                    if p["flags"] >> (5 + j) & 1:
                        self.assertLess(node, len(body.nodes))
                if p["flags"] >> 3 & 3 == 2:
                    self.assertLess(p["colour"], body.colour_count)

    def test_rest_pose_feet_on_the_ground(self):
        for body_id in kit.MODEL_BODY_IDS:
            sk = kit.skeleton_of(body_id)
            self.assertGreaterEqual(len(sk), 20)
            for foot in kit.FEET:
                self.assertAlmostEqual(0.0, sk.bind_height(foot), places=4)
            self.assertGreater(sk.bind_height(kit.HEAD), sk.bind_height(kit.HIPS))
            self.assertAlmostEqual(sk.bind_height(kit.RIGHT_HAND), sk.bind_height(kit.OTHER_HAND), places=4)

    def test_broken_models_are_refused_and_listed(self):
        rows = {r.file: r for r in broken_variants.ROWS if r.file.startswith("broken/models/")}
        written = {f for f in tree(self.kit) if f.startswith("broken/models/")}
        from_chara_parts = {f for f in written if f.split("/")[-1][:3] in ("66_", "67_", "68_")}
        self.assertEqual(written - from_chara_parts, {f for f in rows if f in written} - from_chara_parts)
        for rel, row in rows.items():
            self.assertIn(rel, written)
            if rel.endswith(".xkmd"):
                self.assertEqual(broken_variants.MODEL_CREATOR_REFUSES, row.result)
                with self.assertRaises(xkmd_reader.Refused, msg=rel):
                    xkmd_reader.read(read_file(self.kit, rel))
        # The index that lists a kit id in two packages.
        listed = packed_ids(read_file(self.kit, "broken/models/index_kit_id_twice.tbl"))
        self.assertEqual(len(listed) - 1, len(set(listed)))

    def test_broken_rows_name_the_rule_of_the_manifest(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.check_call([sys.executable, os.path.join(GEN, "gen.py"), "--profile", "login", "--broken",
                                   "--out", out])
            import json
            with open(os.path.join(out, "manifest.json"), encoding="utf-8") as f:
                manifest = {b["file"]: b["rule"] for b in json.load(f)["broken"]}
        for row in broken_variants.ROWS:
            if row.file.startswith("broken/models/") and row.file.endswith((".xkmd", ".tbl")):
                self.assertEqual(row.differs, manifest.get(row.file), row.file)


def packed_ids(index_bytes):
    """Every id an index lists, in order, repeats kept."""
    return [i for i, _, _ in index_listing(index_bytes)]


if __name__ == "__main__":
    unittest.main()
