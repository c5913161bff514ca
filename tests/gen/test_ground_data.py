"""Ground data files (0x10000 + field id, also the scene environment file):
the byte layout against small cases written from the format tables, a
checking reader that every good file passes and every damaged copy fails for
its own rule, and the yard's consistency (walk mesh, trees, heights, lights)."""

import collections
import copy
import json
import math
import os
import struct
import subprocess
import sys
import tempfile
import unittest

import gentest
from gentest import u16, u32

import ground_data as gd  # noqa: E402
import scenario  # noqa: E402
import yard  # noqa: E402
import broken_variants  # noqa: E402

NONE = 0xFFFFFFFF
NONE16 = 0xFFFF


def f32(*values):
    return b"".join(struct.pack("<f", v) for v in values)


# ---- a checking reader, written from the format tables ----

class Refused(Exception):
    pass


HEADER = ["word0", "version", "field", "fog_main", "fog_second", "light", "sky", "sky2", "water", "sway",
          "floor", "floor_points", "floor_nodes", "walk", "quad", "quad_points", "quad_nodes",
          "occluders", "occluder_count", "occluder_nodes", "areas", "area_count", "area_nodes",
          "grid", "shade", "attribute", "sounds", "sound_count", "placements", "placement_count"]

# The far sky's records: the dome descriptor (direction; light colour,
# intensity, mie_g, mie, rayleigh; A, B, C colour, amount, height; ambient;
# stacks, slices, flags) and the cloud parameters with their far clouds.
DOME = "<3f4B3f" + "4Bf" * 3 + "4B3I"
DOME_HEIGHTS = (14, 19, 24)
CLOUDS = "<12f3I2f4f2f3I2f" + "2I2f"


def dome_faults(d):
    """Why the dome would refuse a descriptor (its validity rules)."""
    faults = set()
    if any(not math.isfinite(v) for v in d if isinstance(v, float)):
        faults.add("not finite")
    if d[0] == d[1] == d[2] == 0.0:
        faults.add("no direction")
    if d[7] in (1.0, -1.0):
        faults.add("mie_g")
    if any(d[k] == 0.0 for k in DOME_HEIGHTS):
        faults.add("height")
    if d[29] < 2 or d[30] < 3 or d[29] * d[30] + 1 > 0xFFFF:
        faults.add("grid")
    return faults


def entry_count(pack):
    assert pack[:4] == b"PRES"
    return struct.unpack_from("<I", pack, 8)[0]


Tree = collections.namedtuple("Tree", "nodes")  # nodes: [(box tuple, first, second)]


class GroundFile:
    """Reads every section the header names, refusing (Refused with the rule)
    any offset, count or index that leaves its file or array."""

    def __init__(self, data, field_id):
        self.data = data
        if len(data) < 120:
            raise Refused("header short")
        self.h = dict(zip(HEADER, struct.unpack_from("<30I", data, 0)))
        h = self.h
        if h["version"] != 1:
            raise Refused("version")
        if h["field"] != field_id:
            raise Refused("field id")
        self.fog_main = self.record("fog_main", 28, "<I6f")
        self.fog_second = self.record("fog_second", 28, "<I6f")
        self.light = self.record("light", 188, "<47f")
        self.sky = self.record("sky", 68, DOME)
        self.sky2 = self.record("sky2", 128, CLOUDS)
        self.water = self.record("water", 72, "<I17f")
        self.sway = self.record("sway", 4, "<f")
        defs_at, defs_count = struct.unpack_from("<II", self.span(h["light"], 188, "light"), 180)
        self.point_lights = [struct.unpack_from("<i13f", self.data, at) for at in
                             self.array(defs_at, defs_count, 56, "point lights")] if defs_at != NONE else []
        self.sounds = [struct.unpack_from("<I3f", data, at)
                       for at in self.array(h["sounds"], h["sound_count"], 16, "sounds")]
        at = h["placements"]
        n = h["placement_count"]
        self.span(at, n * 68, "placements")
        self.objects = list(struct.unpack_from("<%dI" % n, data, at))
        self.matrices = [struct.unpack_from("<16f", data, at + 4 * n + 64 * k) for k in range(n)]
        self.read_floor()
        self.read_walk()
        self.read_quads()
        self.read_occluders()
        self.read_areas()
        self.read_grids()

    # bounds
    def span(self, offset, size, what):
        if offset == NONE or offset + size > len(self.data):
            raise Refused("%s past the end" % what)
        return self.data[offset:offset + size]

    def array(self, offset, count, size, what):
        self.span(offset, count * size, what)
        return [offset + size * k for k in range(count)]

    def record(self, name, size, fmt):
        offset = self.h[name]
        if offset == NONE:
            return None
        return struct.unpack(fmt, self.span(offset, size, name))

    def tree(self, at, count, size, fmt, items, what, leaf_scale=1):
        raw = [struct.unpack_from(fmt, self.data, a) for a in self.array(at, count, size, what + " tree")]
        nodes = [(r[:-2], r[-2], r[-1]) for r in raw]
        seen = set()
        stack = [0] if nodes else []
        while stack:
            k = stack.pop()
            if k in seen:
                raise Refused("%s tree cycle" % what)
            seen.add(k)
            _, first, second = nodes[k]
            if second == 0:
                if first % leaf_scale or first // leaf_scale >= items:
                    raise Refused("%s tree leaf names no item" % what)
                continue
            for child in (first, second):
                if child == 0 or child >= count:
                    raise Refused("%s tree child past the nodes" % what)
                stack.append(child)
        return Tree(nodes)

    # sections
    def read_floor(self):
        h = self.h
        points, nodes = h["floor_points"], h["floor_nodes"]
        if points % 3:
            raise Refused("floor points not whole triangles")
        at = h["floor"]
        self.span(at, points * 12 + nodes * 32 + points // 3 * 2, "floor collision")
        self.floor_points = [struct.unpack_from("<3f", self.data, at + 12 * k) for k in range(points)]
        self.floor_tree = self.tree(at + points * 12, nodes, 32, "<6fII", points // 3, "floor", leaf_scale=3)
        info_at = at + points * 12 + nodes * 32
        self.floor_info = list(struct.unpack_from("<%dH" % (points // 3), self.data, info_at))

    def read_walk(self):
        at = self.h["walk"]
        v, e, n1, t, n2, m = struct.unpack("<6H", self.span(at, 12, "walk mesh"))
        self.span(at, 12 + 8 * v + 8 * e + 20 * n1 + 12 * t + 20 * n2 + 14 * m, "walk mesh")
        p = at + 12
        self.vertices = [struct.unpack_from("<2f", self.data, p + 8 * k) for k in range(v)]
        p += 8 * v
        self.edges = [struct.unpack_from("<2I", self.data, p + 8 * k) for k in range(e)]
        p += 8 * e
        self.edge_tree = self.tree(p, n1, 20, "<4fHH", e, "edge")
        p += 20 * n1
        self.triangles = [struct.unpack_from("<6H", self.data, p + 12 * k) for k in range(t)]
        p += 12 * t
        self.triangle_tree = self.tree(p, n2, 20, "<4fHH", t, "triangle")
        p += 20 * n2
        self.nodes = [struct.unpack_from("<7H", self.data, p + 14 * k) for k in range(m)]
        for a, b in self.edges:
            if a >= v or b >= v:
                raise Refused("edge names no vertex")
        for tri in self.triangles:
            if any(i >= v for i in tri[:3]):
                raise Refused("triangle names no vertex")
            if any(i != NONE16 and i >= m for i in tri[3:]):
                raise Refused("triangle names no node")
        for node in self.nodes:
            if node[0] >= v or any(i != NONE16 and i >= m for i in node[1:5]) or \
                    any(i != NONE16 and i >= t for i in node[5:]):
                raise Refused("node names nothing")

    def read_quads(self):
        h = self.h
        points, nodes = h["quad_points"], h["quad_nodes"]
        if points % 3:
            raise Refused("quad points not whole parallelograms")
        at = h["quad"]
        self.span(at, points * 12 + nodes * 32, "second collision mesh")
        self.quad_points = [struct.unpack_from("<3f", self.data, at + 12 * k) for k in range(points)]
        self.quad_tree = self.tree(at + 12 * points, nodes, 32, "<6fII", points // 3, "quad", leaf_scale=3)

    def read_occluders(self):
        h = self.h
        at, count = h["occluders"], h["occluder_count"]
        self.span(at, count * 36, "occluders")
        self.occluders = [struct.unpack_from("<9f", self.data, at + 36 * k) for k in range(count)]
        self.occluder_tree = self.tree(at + 36 * count, h["occluder_nodes"], 28, "<6fHH", count, "occluder")

    def read_areas(self):
        h = self.h
        at, count = h["areas"], h["area_count"]
        self.span(at, count * 36, "areas")
        self.areas = [struct.unpack_from("<I3ff3fI", self.data, at + 36 * k) for k in range(count)]
        self.area_tree = self.tree(at + 36 * count, h["area_nodes"], 20, "<4fHH", count, "area")

    def read_grids(self):
        at = self.h["grid"]
        w, d, cx, cz = struct.unpack("<iiff", self.span(at, 16, "height grid"))
        if w <= 0 or d <= 0 or w > 4096 or d > 4096:
            raise Refused("height grid size")
        self.w, self.d, self.cx, self.cz = w, d, cx, cz
        n = (w + 1) * (d + 1)
        self.span(at, 16 + 4 * n + w * d, "height grid")
        self.heights = struct.unpack_from("<%df" % n, self.data, at + 16)
        self.flags = self.data[at + 16 + 4 * n:at + 16 + 4 * n + w * d]
        self.shade = self.span(self.h["shade"], n, "shade grid")
        row = int(w * cx) // 400
        self.attribute = self.span(self.h["attribute"], row * (int(d * cz) // 400), "attribute grid")

    # queries as the ground answers them
    def grid_height(self, x, z):
        """The height grid's surface height (the grid's height query)."""
        w, d, cx, cz = self.w, self.d, self.cx, self.cz
        x = min(max(x, 0.0), w * cx - 0.01)
        z = min(max(z, 0.0), d * cz - 0.01)
        i, j = int(x / cx), int(z / cz)
        fx, fz = x / cx - i, z / cz - j

        def corner(c, r):
            return (c * cx, self.heights[r * (w + 1) + c], r * cz)
        if self.flags[j * w + i] & 1 == 0:
            a, b, c = ((corner(i, j), corner(i, j + 1), corner(i + 1, j)) if fx + fz < 1 else
                       (corner(i + 1, j), corner(i, j + 1), corner(i + 1, j + 1)))
        else:
            a, b, c = ((corner(i, j), corner(i + 1, j + 1), corner(i + 1, j)) if fx > fz else
                       (corner(i, j), corner(i, j + 1), corner(i + 1, j + 1)))
        u = [b[k] - a[k] for k in range(3)]
        v = [c[k] - a[k] for k in range(3)]
        n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
        assert n[1] > 0
        return (n[0] * (a[0] - x) + n[1] * a[1] + n[2] * (a[2] - z)) / n[1]

    def find_triangle(self, point, node=0):
        """The walk mesh's triangle under a mesh point, by its tree."""
        box, first, second = self.triangle_tree.nodes[node]
        if point[1] < box[1] or point[1] > box[3] or point[0] < box[0] or point[0] > box[2]:
            return NONE16
        if second == 0:
            a, b, c = (self.vertices[i] for i in self.triangles[first][:3])
            return first if all(yard.cross(p, q, point) >= 0 for p, q in ((a, b), (b, c), (c, a))) else NONE16
        found = self.find_triangle(point, first)
        return found if found != NONE16 else self.find_triangle(point, second)


# ---- profile runs ----

def without_town(s):
    s = copy.deepcopy(s)
    s["world"]["roles"] = {k: v for k, v in s["world"]["roles"].items() if k != "town"}
    return s


def write_profile(out, s, broken=True):
    path = os.path.join(out, "scenario.json")
    with open(path, "w") as f:
        json.dump(s, f)
    subprocess.check_call([sys.executable, os.path.join(gentest.GEN, "gen.py"), "--profile", "port", "--out",
                           os.path.join(out, "tree"), "--scenario", path] + (["--broken"] if broken else []))
    return os.path.join(out, "tree")


def read(tree, rel):
    with open(os.path.join(tree, *rel.split("/")), "rb") as f:
        return f.read()


def ground_rel(field_id):
    return "0002/%08d.bin" % (0x10000 + field_id)


class Profile(unittest.TestCase):
    """The port profile of the shared scenario: its port and its town."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        s = scenario.load()
        cls.tree = write_profile(cls.tmp.name, s)
        with open(os.path.join(cls.tree, "manifest.json"), encoding="utf-8") as f:
            cls.manifest = json.load(f)
        cls.port = s["port_field"]["id"]
        cls.town = s[s["world"]["roles"]["town"]]["id"]
        cls.files = {fid: GroundFile(read(cls.tree, ground_rel(fid)), fid) for fid in (cls.port, cls.town)}

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_one_file_per_land_field_of_the_scenario(self):
        written = sorted(os.listdir(os.path.join(self.tree, "0002")))
        self.assertIn(ground_rel(self.port).split("/")[1], written)
        self.assertIn(ground_rel(self.town).split("/")[1], written)
        # Without the town role only the port's file is written.
        with tempfile.TemporaryDirectory() as out:
            tree = write_profile(out, without_town(scenario.load()), broken=False)
            names = [n for n in os.listdir(os.path.join(tree, "0002")) if n.startswith("0007")]
            self.assertEqual([ground_rel(self.port).split("/")[1]], names)

    def test_far_sky_clouds_name_records_of_the_cloud_containers(self):
        pieces = entry_count(read(self.tree, gd.path_of(95)))
        far = entry_count(read(self.tree, gd.path_of(99)))
        for f in self.files.values():
            c = f.sky2
            self.assertGreater(c[12], 0)                # cloud pieces
            self.assertLess(c[24], pieces)              # their record
            self.assertNotEqual(0, c[13])               # the cloud plane
            self.assertGreater(c[28], 0)                # far clouds
            self.assertLess(c[29], far)                 # their record
            self.assertGreater(c[30], 0.0)              # their alpha
            self.assertTrue(all(math.isfinite(v) for v in c if isinstance(v, float)))

    def test_environment_records(self):
        port, town = self.files[self.port], self.files[self.town]
        self.assertIsNotNone(port.fog_second)
        self.assertIsNone(town.fog_second)          # the town takes the defaults
        for f in (port, town):
            self.assertIn(f.fog_main[0], (1, 2, 3))
            self.assertNotEqual((0.0, 0.0), (f.sky[0], f.sky[2]))   # the sky's direction
            self.assertNotEqual((0.0, 0.0), f.sky2[21:23])          # start wind, bytes 84 to 91
            self.assertEqual(set(), dome_faults(f.sky))
            self.assertLessEqual(f.sky[31], 7)                      # known dome flags
            self.assertLess(f.sky[1], 0.0)                          # the sun above the horizon
            self.assertIn(f.sky2[14], (1, 2, 3))                    # far-sky fog mode
            self.assertGreater(f.sway[0], 0.0)
            self.assertEqual(1, f.water[0] & 1)                     # open water
            self.assertLess(f.water[17], min(p[1] for p in f.floor_points))
            self.assertEqual(1, len(f.sounds))
            kind = f.sounds[0][0]
            self.assertTrue(kind <= 5 or 0x8000 <= kind <= 0x800E, kind)

    def test_six_point_lights_five_lit(self):
        """The lights the real-time land scene makes: a placement whose effect
        has a definition gets one. Six lights, and the scene lights at most
        five at once, so the nearest five take turns."""
        lookup = gd.placement_lookup() or (lambda n: n)
        definition_of = {4: 0, 31: 1, 30: 2, 35: 3, 36: 4, 37: 5, 85: 6}   # effect id -> definition
        for f in self.files.values():
            numbers = [d[0] for d in f.point_lights]
            self.assertEqual(6, len(numbers))
            lights = []
            for obj, matrix in zip(f.objects, f.matrices):
                effect = lookup(obj)
                if effect in definition_of and definition_of[effect] in numbers:
                    lights.append(matrix[12:15])
            self.assertEqual(6, len(lights))
            self.assertEqual({4, 30, 31, 35, 36, 37},
                             {lookup(obj) for obj in f.objects})
            self.assertIn(0.0, [d[13] for d in f.point_lights])     # a steady light
            self.assertIn(1.0, [d[13] for d in f.point_lights])     # a fully flickering one

    def test_every_triangle_counter_clockwise_and_nodes_on_shared_sides(self):
        for f in self.files.values():
            for t in f.triangles:
                a, b, c = (f.vertices[i] for i in t[:3])
                self.assertGreater(yard.cross(a, b, c), 0)
            self.assertEqual((0, NONE16, NONE16, NONE16, NONE16, NONE16, NONE16), f.nodes[0])
            self.assertEqual(1, f.nodes[1][0])
            for q, node in enumerate(f.nodes[2:], 2):
                first, second = f.triangles[node[5]], f.triangles[node[6]]
                k, s = first[3:].index(q), second[3:].index(q)
                side = (first[k], first[(k + 1) % 3])
                self.assertEqual(side[::-1], (second[s], second[(s + 1) % 3]))
                mid = tuple(f.vertices[side[0]][i] * 0.5 + f.vertices[side[1]][i] * 0.5 for i in range(2))
                self.assertEqual(mid, f.vertices[node[0]])
                self.assertEqual((first[3 + (k + 1) % 3], first[3 + (k + 2) % 3],
                                  second[3 + (s + 1) % 3], second[3 + (s + 2) % 3]), node[1:5])
            # Every boundary side is a boundary edge; the floor lies to the right of each edge.
            boundary = {(t[k], t[(k + 1) % 3]) for t in f.triangles for k in range(3) if t[3 + k] == NONE16}
            self.assertEqual(boundary, {(b, a) for a, b in f.edges})
            self.assertEqual(2, min(min(e) for e in f.edges))

    def test_every_tree_node_encloses_its_children_and_leaves_their_items(self):
        for f in self.files.values():
            tri_boxes = [points_box([f.vertices[i] for i in t[:3]]) for t in f.triangles]
            edge_boxes = [points_box([f.vertices[a], f.vertices[b]]) for a, b in f.edges]
            floor_boxes = [points_box(f.floor_points[k:k + 3]) for k in range(0, len(f.floor_points), 3)]
            quad_boxes = [points_box(f.quad_points[k:k + 3] + [tuple(
                f.quad_points[k + 1][i] + f.quad_points[k + 2][i] - f.quad_points[k][i] for i in range(3))])
                for k in range(0, len(f.quad_points), 3)]
            occ_boxes = [points_box([o[0:3], o[3:6], o[6:9], (o[6], o[4], o[8])]) for o in f.occluders]
            area_boxes = [(gd.area_box((a[0], a[1:4], a[4], a[5:8], a[8]))) for a in f.areas]
            for name, tree, boxes, scale in [("triangle", f.triangle_tree, tri_boxes, 1),
                                             ("edge", f.edge_tree, edge_boxes, 1),
                                             ("floor", f.floor_tree, floor_boxes, 3),
                                             ("quad", f.quad_tree, quad_boxes, 3),
                                             ("occluder", f.occluder_tree, occ_boxes, 1),
                                             ("area", f.area_tree, area_boxes, 1)]:
                with self.subTest(name):
                    self.assertTrue(tree.nodes)
                    leaves = []
                    for box, first, second in tree.nodes:
                        if second == 0:
                            leaves.append(first // scale)
                            self.assertTrue(encloses(box, boxes[first // scale]))
                        else:
                            self.assertTrue(encloses(box, tree.nodes[first][0]))
                            self.assertTrue(encloses(box, tree.nodes[second][0]))
                    self.assertEqual(sorted(leaves), list(range(len(boxes))))

    def test_walk_reaches_the_far_corner_only_around_the_pillar(self):
        f = self.files[self.town]
        near = f.find_triangle(yard.mesh_point((10.0, 10.0)))
        far = f.find_triangle(yard.mesh_point((yard.SIZE - 10, yard.SIZE - 10)))
        centre = (yard.PILLAR_LO + yard.PILLAR_HI) / 2
        self.assertEqual(NONE16, f.find_triangle(yard.mesh_point((centre, centre))))
        self.assertNotIn(NONE16, (near, far))
        spawn = scenario.load()["world"]["spawn"]          # the player enters standing on the floor
        self.assertNotEqual(NONE16, f.find_triangle(yard.mesh_point((spawn[0], spawn[2]))))
        # Breadth first over the edge nodes from the near corner's triangle.
        came = {near: None}
        queue = collections.deque([near])
        while queue:
            t = queue.popleft()
            for q in f.triangles[t][3:]:
                if q == NONE16:
                    continue
                other = f.nodes[q][6] if f.nodes[q][5] == t else f.nodes[q][5]
                if other not in came:
                    came[other] = t
                    queue.append(other)
        self.assertIn(far, came)
        self.assertEqual(len(f.triangles), len(came))
        # The floor is the square less the pillar: no triangle covers it.
        area = sum(yard.cross(*(f.vertices[i] for i in t[:3])) / 2 for t in f.triangles)
        self.assertEqual(yard.SIZE ** 2 - (yard.PILLAR_HI - yard.PILLAR_LO) ** 2, area)
        path = []
        t = far
        while t is not None:
            path.append(t)
            t = came[t]
        self.assertGreater(len(path), 2)        # no single side joins the two corners

    def test_floor_collision_lies_on_the_height_grid(self):
        for f in self.files.values():
            self.assertEqual(3 * len(f.triangles), len(f.floor_points))
            for k, t in enumerate(f.triangles):
                for n, i in enumerate(t[:3]):
                    x, y, z = f.floor_points[3 * k + n]
                    self.assertEqual(yard.world_point(f.vertices[i]), (x, z))
                    self.assertAlmostEqual(f.grid_height(x, z), y, delta=1e-3)
            self.assertGreater(len({round(p[1], 3) for p in f.floor_points}), 1)  # the slope
            highs = {v >> 8 for v in f.floor_info}
            lows = {v & 0xFF for v in f.floor_info}
            self.assertIn(0xFF, highs)
            self.assertTrue(highs - {0xFF} and all(h <= 7 for h in highs - {0xFF}))
            self.assertIn(0xFF, lows)
            flags = set(f.flags)
            self.assertTrue({0, 1} <= {v & 1 for v in flags} and 2 in {v & 2 for v in flags})

    def test_pillar_is_blocked_hidden_and_areas_are_a_disc_and_a_band(self):
        f = self.files[self.port]
        lo, hi = yard.PILLAR_LO, yard.PILLAR_HI
        self.assertEqual(3, len(f.quad_points))
        self.assertTrue(all(lo <= p[0] <= hi and lo <= p[2] <= hi for p in f.quad_points))
        self.assertEqual(1, len(f.occluders))
        o = f.occluders[0]
        self.assertGreater(min(o[1], o[7]), o[4])     # P0 and P2 on top, P1 below
        self.assertEqual([0, 1], sorted(a[0] for a in f.areas))

    def test_every_offset_and_span_inside_its_file(self):
        """The checking reader bounds every section; the sections follow the
        header and do not overlap."""
        _, spans = gd.build(gd.GroundPlan(self.port, 6))
        data = read(self.tree, ground_rel(self.port))
        ordered = sorted(spans.values())
        self.assertGreaterEqual(ordered[0][0], 120)
        for (a, size), (b, _) in zip(ordered, ordered[1:]):
            self.assertLessEqual(a + size, b)
        self.assertEqual(len(data), ordered[-1][0] + ordered[-1][1])

    def test_broken_variants_fail_their_own_rule(self):
        listed = {b["file"]: b["rule"] for b in self.manifest["broken"]}
        rows = [r for r in broken_variants.ROWS if r.file.startswith("broken/port/ground_")]
        mine = {f for f in listed if f.startswith("broken/port/ground_")}
        self.assertEqual(mine, {r.file for r in rows})
        # What the checking reader says of each: the rule it breaks.
        expected = {
            "ground_version_2.bin": "version", "ground_other_id.bin": "field id",
            "ground_section_past_end.bin": "light past the end",
            "ground_point_lights_huge.bin": "point lights past the end",
            "ground_walk_counts.bin": "walk mesh past the end",
            "ground_triangle_vertex.bin": "triangle names no vertex",
            "ground_edge_node.bin": "node names nothing",
            "ground_tree_child.bin": "triangle tree child past the nodes",
            "ground_tree_cycle.bin": "edge tree cycle",
            "ground_floor_points.bin": "floor points not whole triangles",
            "ground_floor_nodes.bin": "floor collision past the end",
            "ground_grid_huge.bin": "height grid size",
            "ground_area_count.bin": "areas past the end",
        }
        good = read(self.tree, ground_rel(self.port))
        for row in rows:
            name = row.file.split("/")[-1]
            with self.subTest(name):
                self.assertEqual(row.differs, listed[row.file])
                data = read(self.tree, row.file)
                self.assertEqual(len(good), len(data))
                with self.assertRaises(Refused) as caught:
                    GroundFile(data, self.port)
                self.assertEqual(expected[name], str(caught.exception))


def points_box(points):
    if len(points[0]) == 2:
        return (min(p[0] for p in points), min(p[1] for p in points),
                max(p[0] for p in points), max(p[1] for p in points))
    return tuple(min(p[a] for p in points) for a in range(3)) + tuple(max(p[a] for p in points) for a in range(3))


def encloses(outer, inner):
    n = len(outer) // 2
    return all(outer[a] <= inner[a] + 1e-3 and inner[n + a] <= outer[n + a] + 1e-3 for a in range(n))


# ---- tiny cases from the format tables ----

class TinyCases(unittest.TestCase):
    def test_header_with_fog_and_light_records(self):
        """A 120-byte header naming a fog record at 120 and a light record at
        148, everything else absent, followed by the two records."""
        expected = (u32(0) + u32(1) + u32(7) + u32(120) + u32(NONE) + u32(148)
                    + u32(NONE) * 4                                  # sky, second sky, water, sway
                    + u32(NONE) + u32(0) + u32(0)                    # floor collision
                    + u32(NONE)                                      # walk mesh
                    + u32(NONE) + u32(0) + u32(0)                    # second collision mesh
                    + u32(NONE) + u32(0) + u32(0)                    # occluders
                    + u32(NONE) + u32(0) + u32(0)                    # areas
                    + u32(NONE) * 3                                  # height, shade, attribute grids
                    + u32(NONE) + u32(0) + u32(NONE) + u32(0))       # sound objects, placements
        self.assertEqual(120, len(expected))
        fog = u32(3) + f32(100.0, 900.0, 0.5, 0.25, 1.0, 1.0)
        light = (f32(0.0)
                 + f32(1, 1, 1, 1) + f32(0.5, 0.5, 0.5, 1) + f32(0, -1, 0) + f32(1.0)
                 + f32(0.25, 0.25, 0.25, 1) + f32(0, 0, 0, 1) + f32(1, 0, 0) + f32(1.0)
                 + f32(0, 0, 0, 1) + f32(0, 0, 0, 1) + f32(0, 0, 1) + f32(1.0)
                 + f32(0, -1, 0) + f32(1.0) + f32(0, 0, 0, 0.5)
                 + u32(NONE) + u32(0))
        self.assertEqual(188, len(light))
        made = gd.header({"word0": 0, "version": 1, "field": 7, "fog_main": 120, "light": 148}) \
            + gd.fog_record(3, 100.0, 900.0, (0.5, 0.25, 1.0, 1.0)) \
            + gd.light_record([((1, 1, 1, 1), (0.5, 0.5, 0.5, 1), (0, -1, 0)),
                               ((0.25, 0.25, 0.25, 1), (0, 0, 0, 1), (1, 0, 0)),
                               ((0, 0, 0, 1), (0, 0, 0, 1), (0, 0, 1))],
                              (0, -1, 0), (0, 0, 0, 0.5), NONE, 0)
        self.assertEqual(expected + fog + light, made)

    def test_walk_mesh_of_two_triangles(self):
        """A 10 x 10 square cut along its diagonal from vertex 2 to vertex 4."""
        square = [yard.world_point(p) for p in [(0, 0), (0, 10), (10, 10), (10, 0)]]
        mesh = yard.WalkMesh(outline=square, edges=[(2, 3), (3, 4), (4, 5), (5, 2)],
                             triangles=[(2, 4, 3), (2, 5, 4)])
        expected = (u16(7) + u16(4) + u16(7) + u16(2) + u16(3) + u16(3)
                    # vertices: search start and goal, the square, the diagonal's midpoint
                    + f32(0, 0) + f32(0, 0) + f32(0, 0) + f32(0, 10) + f32(10, 10) + f32(10, 0) + f32(5, 5)
                    + u32(2) + u32(3) + u32(3) + u32(4) + u32(4) + u32(5) + u32(5) + u32(2)
                    # edge tree: root, two inner nodes, four leaves
                    + f32(0, 0, 10, 10) + u16(1) + u16(4)
                    + f32(0, 0, 10, 10) + u16(2) + u16(3)
                    + f32(0, 0, 0, 10) + u16(0) + u16(0)
                    + f32(0, 10, 10, 10) + u16(1) + u16(0)
                    + f32(0, 0, 10, 10) + u16(5) + u16(6)
                    + f32(0, 0, 10, 0) + u16(3) + u16(0)
                    + f32(10, 0, 10, 10) + u16(2) + u16(0)
                    # triangles: vertices, then the node of each side
                    + u16(2) + u16(4) + u16(3) + u16(2) + u16(NONE16) + u16(NONE16)
                    + u16(2) + u16(5) + u16(4) + u16(NONE16) + u16(NONE16) + u16(2)
                    # triangle tree
                    + f32(0, 0, 10, 10) + u16(1) + u16(2)
                    + f32(0, 0, 10, 10) + u16(0) + u16(0)
                    + f32(0, 0, 10, 10) + u16(1) + u16(0)
                    # nodes: start, goal, the diagonal
                    + u16(0) + u16(NONE16) * 6
                    + u16(1) + u16(NONE16) * 6
                    + u16(6) + u16(NONE16) * 4 + u16(0) + u16(1))
        self.assertEqual(12 + 7 * 8 + 4 * 8 + 7 * 20 + 2 * 12 + 3 * 20 + 3 * 14, len(expected))
        self.assertEqual(expected, gd.walk_mesh_section(mesh))


if __name__ == "__main__":
    unittest.main()
