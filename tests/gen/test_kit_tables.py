"""The kit as the client will find it, read back from a generated login tree:
every id that part tables 66/67, the static model tables or a scenario look
name is packed in the index of its top byte, once; walk and run step with
both feet; face motions show five different frames; the part tables cover
what the character model reads; broken variants are listed with their rules;
and a kit that breaks its own rules is refused."""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

from gentest import GEN
import broken_variants
import kit
import kit_check
import motions
import packed_index
import scenario as scen
import static_tables
from test_packing import index_listing, package_entry


# The motions' and part tables' rows of the one table of broken variants.
MY_ROWS = [r for r in broken_variants.ROWS if r.file.startswith(("broken/motions/", "broken/tables/"))]


def read_part_file(data):
    """{slot: {part id: 56-byte record}}, {key: value}."""
    at, slots = 4, {}
    for slot in range(struct.unpack_from("<I", data, 0)[0]):
        count = struct.unpack_from("<I", data, at)[0]
        at += 4
        slots[slot] = {}
        for _ in range(count):
            part_id = struct.unpack_from("<I", data, at)[0] & 0xFFFF
            slots[slot][part_id] = data[at + 4:at + 60]
            at += 60
    count = struct.unpack_from("<I", data, at)[0]
    options = dict(struct.unpack_from("<II", data, at + 4 + 8 * k) for k in range(count))
    return slots, options


def read_body_file(data):
    """ranges, body records (model, second, sizes), lists[index][slot] of
    (model, texture, [cloth numbers])."""
    r = struct.unpack_from("<I", data, 0)[0]
    ranges = [struct.unpack_from("<HH", data, 4 + 4 * k) for k in range(r)]
    at = 4 + 4 * r
    bodies, slots = struct.unpack_from("<II", data, at)
    at += 8
    records = [struct.unpack_from("<hh3f", data, at + 16 * k) for k in range(bodies)]
    at += 16 * bodies
    lists = []
    for _ in range(bodies):
        per_slot = []
        for _ in range(slots):
            count = struct.unpack_from("<I", data, at)[0]
            at += 4
            entries = []
            for _ in range(count):
                model, texture, cloth_count = struct.unpack_from("<HHH", data, at)
                entries.append((model, texture, list(struct.unpack_from("<%dH" % cloth_count, data, at + 6))))
                at += 12
            per_slot.append(entries)
        lists.append(per_slot)
    assert at == len(data)
    return ranges, records, lists


def body_index(ranges, body):
    if body < ranges[0][0]:
        return -1
    first, index = ranges[-1]
    for (a, ia), (b, _) in zip(ranges, ranges[1:]):
        if b > body:
            return ia + body - a
    return index + body - first


def read_fcvd(data):
    """frame count, [(interpolation, channel, frame, keys)]; keys as stored."""
    assert data[:4] == b"FCVD"
    frames, count = struct.unpack_from("<HH", data, 12)
    curves = []
    for k in range(count):
        at = 16 * struct.unpack_from("<I", data, 16 + 4 * k)[0]
        interpolation, channel, frame, pieces = struct.unpack_from("<BBHI", data, at + 4)
        at += 16
        keys = []
        if interpolation == 3:
            keys = [struct.unpack_from("<HHfff", data, at + 16 * p)[1:] for p in range(pieces)]
        else:
            while True:
                distance, key_frame, value = struct.unpack_from("<HHf", data, at)
                keys.append((key_frame, value))
                if key_frame >= frames - 1:
                    break
                at += 4 * distance
        curves.append((interpolation, channel, frame, keys))
    return frames, curves


def linear_at(keys, f):
    if f <= keys[0][0]:
        return keys[0][1]
    for (fa, va), (fb, vb) in zip(keys, keys[1:]):
        if fa < f <= fb:
            u = (f - fa) / float(fb - fa)
            return (1 - u) * va + u * vb
    return keys[-1][1]


def tod2_translations(data, bone):
    """Per frame block, the translation of a type 0 or 12 record of a bone."""
    assert data[:4] == b"TOD2" and data[0x10] == 0
    count = struct.unpack_from("<H", data, 0x1C)[0]
    out = []
    for n in range(count):
        at = 16 * struct.unpack_from("<I", data, 0x20 + 4 * n)[0]
        records = struct.unpack_from("<I", data, at + 4)[0]
        at += 16
        found = None
        for _ in range(records):
            frame, size, kind = struct.unpack_from("<HBB", data, at + 12)
            if frame == bone and kind in (0, 12):
                found = struct.unpack_from("<3f", data, at)
            at += 16 * size
        out.append(found)
    return out


class KitTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = tempfile.mkdtemp(prefix="kit_tables_")
        subprocess.check_call([sys.executable, os.path.join(GEN, "gen.py"), "--profile", "login", "--broken",
                               "--out", cls.out])
        cls.listing = {}
        for path, top in packed_index.INDEXES:
            cls.listing[top] = index_listing(cls.read(path))
        cls.where = {}
        for top, rows in cls.listing.items():
            for i, name, entry in rows:
                cls.where.setdefault(i, set()).add((top, name, entry))
        cls.tables = static_tables.load()
        cls.scenario = scen.load()
        with open(os.path.join(cls.out, "manifest.json"), "rb") as f:
            cls.manifest = json.loads(f.read().decode("utf-8"))
        cls.parts, cls.options = read_part_file(cls.read("0001/0000.bin"))
        cls.ranges, cls.bodies, cls.lists = read_body_file(cls.read("0001/0001.bin"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out, ignore_errors=True)

    @classmethod
    def read(cls, rel):
        with open(os.path.join(cls.out, *rel.split("/")), "rb") as f:
            return f.read()

    def resource(self, resource_id):
        """The packed bytes of an id, found through the index of its top byte."""
        places = self.where.get(resource_id, set())
        self.assertEqual(1, len(places), "%08x listed at %s" % (resource_id, sorted(places)))
        top, name, entry = next(iter(places))
        self.assertEqual(resource_id >> 24, top)
        return package_entry(self.read(name), entry)

    def variant(self, body, slot, n):
        lists = self.lists[body_index(self.ranges, body)][slot]
        return lists[n] if 0 <= n < len(lists) else None

    def named_variants(self, slot, record):
        numbers = struct.unpack_from("<4h", record, 0)
        used = {0: numbers[:2], 1: numbers[:2], 4: numbers, 5: numbers[:3]}.get(slot, numbers[:1])
        return sorted({n for n in used if n >= 0})

    def model_bodies(self):
        return [b for b in kit.BODY_IDS if self.bodies[body_index(self.ranges, b)][0] >= 0]

    def test_every_named_id_is_packed_once_in_the_index_of_its_top_byte(self):
        named = {}
        for body in kit.BODY_IDS:
            model, second = self.bodies[body_index(self.ranges, body)][:2]
            if model >= 0:
                named[kit.model_id(model)] = "body %d" % body
            if second > 0:
                named[kit.model_id(second)] = "silhouette of body %d" % body
        cloth = set()
        for slot, records in self.parts.items():
            for part_id, record in records.items():
                for body in self.model_bodies():
                    for n in self.named_variants(slot, record):
                        v = self.variant(body, slot, n)
                        self.assertIsNotNone(v, "part %d of slot %d names variant %d of body %d" % (part_id, slot, n, body))
                        named[kit.model_id(v[0])] = named[kit.texture_id(v[1])] = "part %d slot %d" % (part_id, slot)
                        cloth.update(kit.cloth_id(c) for c in v[2])
        for i, body, motion, variant in self.tables.body_motion_ids():
            named[i] = "motion %d/%d of body %d" % (motion, variant, body)
        for i, body, face in self.tables.face_motion_ids():
            named[i] = "face motion %d of body %d" % (face, body)
        for c in self.scenario["characters"]:
            body = c["look"][0][0]
            self.assertGreaterEqual(body_index(self.ranges, body), 0)
            model_body = body if self.bodies[body_index(self.ranges, body)][0] >= 0 else body & 1
            face = self.tables.face_motion_file(model_body, c["look"][1][0] // 1000)
            self.assertGreaterEqual(face, 0, c["name"])
            named[kit.face_motion_id(face)] = "face of %s" % c["name"]
            for slot, part_id in [(0, c["look"][1][0]), (1, c["look"][2][0])] + \
                    [(s, c["equip_look"][k][0]) for k, s in enumerate((2, 3, 4, 5, 6))]:
                if part_id:
                    self.assertIn(part_id, self.parts[slot], "%s: slot %d part %d" % (c["name"], slot, part_id))
        for i, what in sorted(named.items()):
            with self.subTest(id="%08x" % i, what=what):
                self.assertGreater(len(self.resource(i)), 0)
        # Cloth numbers are named for the cloth request chain; none exists yet.
        self.assertTrue(cloth)
        self.assertFalse(cloth & set(self.where))

    def test_no_id_has_two_places(self):
        for i, places in self.where.items():
            self.assertEqual(1, len(places), "%08x at %s" % (i, sorted(places)))

    def test_walk_and_run_step_with_both_feet(self):
        for body in self.model_bodies():
            skeleton = kit.skeleton_of(body)
            for motion in (1, 2):
                data = self.resource(kit.body_motion_id(self.tables.motion_file(body, motion, 0)))
                for foot in kit.FEET:
                    parent = skeleton.bind_matrices()[skeleton.bones[foot].parent]
                    if data[:4] == b"FCVD":
                        frames, curves = read_fcvd(data)
                        keys = {ch: k for interp, ch, frame, k in curves if frame == foot and interp == 1}
                        local = [tuple(linear_at(keys[ch], n) for ch in (0, 1, 2)) for n in range(frames)]
                    else:
                        local = tod2_translations(data, foot)
                    points = [kit.transform_point(p, parent) for p in local]
                    contact = skeleton.bind_height(foot) + 2.0
                    pairs = list(zip(points, points[1:] + points[:1]))
                    with self.subTest(body=body, motion=motion, foot=foot):
                        self.assertTrue(any(a[1] > contact > b[1] for a, b in pairs))
                        self.assertTrue(any(a[2] > 0 > b[2] for a, b in pairs))

    def test_face_motions_show_five_different_frames(self):
        for i, body, face in self.tables.face_motion_ids():
            frames, curves = read_fcvd(self.resource(i))
            self.assertGreaterEqual(frames, 13)
            linear = [keys for interp, ch, frame, keys in curves if interp == 1]
            shown = [tuple(linear_at(k, f) for k in linear) for f in (0, 3, 6, 9, 12)]
            self.assertEqual(5, len(set(shown)), "body %d face %d" % (body, face))
        self.assertEqual(22 * len(self.model_bodies()), len(self.tables.face_motion_ids()))

    def test_motion_tables_cover_the_kit(self):
        for body in self.model_bodies():
            for motion in (0, 1):
                for variant in range(6):
                    self.assertGreaterEqual(self.tables.motion_file(body, motion, variant), 0, (body, motion, variant))
            for motion in (2, 46, 193, 24, 271, 45):
                self.assertGreaterEqual(self.tables.motion_file(body, motion, 0), 0, (body, motion))
            # Motion 7 has no file: its link leads to one that nothing names directly.
            self.assertEqual(-1, self.tables.motion_file(body, 7, 0))
            self.assertEqual(8, self.tables.played_motion(body, 7))
        direct = {s["motion"] for s in self.tables.data["chara_states"]} | {a["motion"] for a in self.tables.data["actions"]}
        self.assertNotIn(8, direct)
        self.assertEqual(0, self.tables.record(271)["loop"])
        self.assertEqual(37, self.tables.row_of(127))
        self.assertEqual(80, self.tables.row_of(239))

    def test_part_tables_cover_what_the_character_model_reads(self):
        flags = {slot: [struct.unpack_from("<H", r, 8)[0] for r in recs.values()] for slot, recs in self.parts.items()}
        self.assertEqual({0, 1, 2, 3, 4, 5}, {f >> 8 & 0xF for f in flags[2]})
        self.assertEqual({0, 1, 2, 3}, {f >> 6 & 3 for f in flags[2]})
        self.assertIn(True, [bool(f & 0x1000) for f in flags[2]])
        self.assertEqual({0, 1, 2}, {f >> 4 & 3 for f in flags[3]})
        self.assertIn(True, [bool(f & 0x2000) for f in flags[3]])
        self.assertEqual({0, 1, 2, 3, 4, 5}, {f & 0xF for fs in flags.values() for f in fs})
        colour_slots = {r[10 + k] for recs in self.parts.values() for r in recs.values()
                        for k in range(struct.unpack_from("<H", r, 8)[0] & 0xF)}
        self.assertEqual(set(range(11)), colour_slots)
        self.assertEqual({0, 1, 2}, set(self.options.values()))
        hands = [self.named_variants(5, r) for r in self.parts[5].values()]
        self.assertIn([0, 1, 2], hands)
        faces = [struct.unpack_from("<2h", r, 0) for r in self.parts[0].values()]
        self.assertTrue(all(far >= 0 and near >= 0 for far, near in faces))
        for part_id in self.parts[0]:
            self.assertIn(part_id - part_id % 1000, self.parts[0])  # the base face of head gear bit 13
        cloth_counts = {len(e[2]) for body in self.lists for slot in body for e in slot}
        self.assertEqual({0, 1, 2, 3}, cloth_counts)
        self.assertEqual([(0, 0), (100, 10), (200, 41)], self.ranges)
        self.assertEqual(-1, self.bodies[body_index(self.ranges, 2)][0])
        self.assertGreater(self.bodies[body_index(self.ranges, 3)][1], 0)

    def test_broken_variants_are_written_and_listed_with_their_rules(self):
        listed = {b["file"]: b["rule"] for b in self.manifest["broken"]}
        self.assertFalse([b for b in self.manifest["broken"] if b["file"] in ("(kit)", "(scenario)")])
        for row in MY_ROWS:
            with self.subTest(row.file):
                self.assertTrue(os.path.isfile(os.path.join(self.out, *row.file.split("/"))))
                self.assertTrue(listed.get(row.file))
        mine = {f for f in listed if f.startswith(("broken/motions/", "broken/tables/"))}
        self.assertEqual(mine, {row.file for row in MY_ROWS})


class Refusals(unittest.TestCase):
    def run_gen(self, *args):
        return subprocess.run([sys.executable, os.path.join(GEN, "gen.py")] + list(args),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)

    def test_a_look_naming_a_missing_part_is_refused_unless_broken(self):
        s = scen.load()
        s["characters"][0]["equip_look"][0][0] = 99
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "scenario.json")
            with open(path, "w") as f:
                json.dump(s, f)
            done = self.run_gen("--profile", "login", "--scenario", path, "--out", os.path.join(tmp, "a"))
            self.assertEqual(2, done.returncode)
            self.assertIn("look names part 99 of slot 2", done.stderr)
            done = self.run_gen("--profile", "login", "--scenario", path, "--out", os.path.join(tmp, "b"), "--broken")
            self.assertEqual(0, done.returncode, done.stderr)

    def test_a_table_row_the_kit_cannot_write_is_refused(self):
        tables = static_tables.load()
        tables.data["motion_files"].append({"body": 2, "row": 2, "motion": 0, "files": [777] + [65535] * 5})
        tables = static_tables.StaticTables(tables.data)
        _, faults = motions.kit_motions(tables)
        self.assertEqual(["static table names motion file 777 (body 2, motion 0, variant 0), which the kit does not write"],
                         faults)

    def test_an_id_named_but_not_written_and_an_id_in_two_packages(self):
        tables = static_tables.load()
        written, _ = motions.kit_motions(tables)
        missing = written[0][0]
        packed = {"motions": written[1:], "other": [written[1]]}
        faults = kit_check.faults_of(packed, ["motions"], tables)
        self.assertIn("id %08x packed in two packages (motions, other)" % written[1][0], faults)
        self.assertTrue(any(f.startswith("id %08x (" % missing) and f.endswith("is named but not written")
                            for f in faults), faults)
        self.assertEqual(2, len(faults))

    def test_two_runs_write_the_same_kit(self):
        with tempfile.TemporaryDirectory() as tmp:
            trees = []
            for name in ("a", "b"):
                out = os.path.join(tmp, name)
                done = self.run_gen("--out", out, "--only", "kit")
                self.assertEqual(0, done.returncode, done.stderr)
                files = {}
                for folder, _, names in os.walk(out):
                    for n in names:
                        with open(os.path.join(folder, n), "rb") as f:
                            files[os.path.relpath(os.path.join(folder, n), out)] = f.read()
                trees.append(files)
            self.assertEqual(trees[0], trees[1])
            self.assertIn(os.path.join("0001", "pk0_motions.pak"), trees[0])


if __name__ == "__main__":
    unittest.main()
