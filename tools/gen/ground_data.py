"""Ground data files of the land fields (data file 58, number 0x10000 + field
id): the scene environment of the field (fog, lights with their point-light
definitions, sky, water, sound objects, effect placements) and its ground
(floor collision, walk mesh, second collision mesh, occluders, areas and the
height, shade and attribute grids). One file, one 120-byte header.

Every land field of the scenario's world section (the port, the town) gets a
file; every one stands on the yard of yard.py. Little-endian throughout; an
offset of 0xFFFFFFFF marks an absent section.

--broken adds damaged copies of the port's file under broken/port/, one rule
each (broken_variants below).
"""

import math
import struct

from paths import path_of
import sky_files
import yard

NAME = "ground_data"

DATA_FILE = 58
NUMBER_BASE = 0x10000
VERSION = 1
HEADER_SIZE = 120
ABSENT = 0xFFFFFFFF

# Field kinds that stand on ground: town (1) and port (6).
LAND_KINDS = (1, 6)

LIGHT_SIZE = 188
POINT_LIGHT_SIZE = 56
SKY_SIZE = 68
SKY2_SIZE = 112
SKY2_TAIL = 16
WATER_SIZE = 72
WALK_HEADER = 12
COLLISION_NODE = 32
OCCLUDER_NODE = 28
ATTRIBUTE_CELL = 400

# The light effects a point light stands on, with the definition each takes
# (the real-time land scene's table): effect id -> definition number.
LIGHT_EFFECTS = [(4, 0), (31, 1), (30, 2), (35, 3), (36, 4), (37, 5)]


PLACEMENT_TABLE_SIZE = 291


def placement_lookup():
    """Object number -> effect-table id by the static tables' placement table,
    or None while those tables have none."""
    import static_tables
    tables = static_tables.load()
    return getattr(tables, "placement_effect_id", None)


def placement_objects():
    """Object number of each light effect: the first number that the placement
    table turns into that effect id (the effect id itself while there is no
    table)."""
    lookup = placement_lookup()
    if lookup is None:
        return [effect for effect, _ in LIGHT_EFFECTS]
    ids = [lookup(n) for n in range(PLACEMENT_TABLE_SIZE)]
    return [ids.index(effect) for effect, _ in LIGHT_EFFECTS]


def f32s(*values):
    return struct.pack("<%df" % len(values), *values)


# ---- records of the scene environment ----

def fog_record(mode, start, end, colour):
    return struct.pack("<I6f", mode, start, end, *colour)


def light_record(lights, shadow_direction, shadow_colour, definitions_offset, definition_count):
    """lights: three (diffuse RGBA, ambient RGBA, direction xyz). Word 0 and the
    fourth word of each direction are not read; they hold 1.0 here, which the
    readers replace by 0."""
    out = f32s(0.0)
    for diffuse, ambient, direction in lights:
        out += f32s(*diffuse) + f32s(*ambient) + f32s(*direction) + f32s(1.0)
    out += f32s(*shadow_direction) + f32s(1.0) + f32s(*shadow_colour)
    out += struct.pack("<II", definitions_offset, definition_count)
    assert len(out) == LIGHT_SIZE
    return out


def point_light(number, diffuse, ambient, range_, attenuation, flicker):
    out = struct.pack("<i", number) + f32s(*diffuse) + f32s(*ambient) + f32s(range_, *attenuation) + f32s(flicker)
    assert len(out) == POINT_LIGHT_SIZE
    return out


# The far sky's dome: direction, then the light D (colour, intensity percent,
# mie_g, mie, rayleigh), the inscatter A, extinction B and haze C layers
# (colour, amount percent, height), the ambient E, stacks, slices and flags
# (1 fade below the horizon, 2 extinction by the light's height).
SKY_DOME = {
    "D": ((255, 240, 220), 100, 0.75, 0.02, 0.5),
    "A": ((90, 140, 255), 60, 0.2),
    "B": ((255, 220, 180), 50, 0.1),
    "C": ((200, 210, 230), 30, 0.05),
    "E": (10, 10, 20, 255),
    "stacks": 16,
    "slices": 32,
    "flags": 3,
}


def sky_record(direction, dome=None):
    """First sky record (68 bytes): the far sky's dome descriptor; the scenes
    also take their heading from the direction's x and z."""
    d = SKY_DOME if dome is None else dome
    out = f32s(*direction) + sky_files.light_source(*d["D"])
    out += b"".join(sky_files.colour_layer(*d[k]) for k in ("A", "B", "C"))
    out += bytes(d["E"]) + struct.pack("<3I", d["stacks"], d["slices"], d["flags"])
    assert len(out) == SKY_SIZE
    return out


# The far sky's clouds: a disc of pieces from record 0 of the piece container
# (95), the cloud plane, and a ring of far clouds from record 1 of the far
# cloud container (99).
SKY_CLOUDS = {
    "light": (0.45, 0.45, 0.4, 1.0),
    "base": (0.5, 0.5, 0.55, 1.0),
    "pieces": 24,
    "plane": 1,
    "fog": (3, 2000.0, 60000.0, (0.7, 0.75, 0.8, 1.0)),
    "strength": 16,
    "pieces_record": 0,
    "g": 0.6,
    "shade": 0.3,
    "far": (12, 1, 0.5, 0.2),  # count, record, alpha, shade
}


def sky2_record(light_direction, wind_z, wind_x, clouds=None):
    """Second sky record (112 bytes, the far sky's cloud parameters) and the
    16 bytes after it (its far clouds); the start wind is bytes 84 to 91
    (z, then x)."""
    c = SKY_CLOUDS if clouds is None else clouds
    mode, start, end, colour = c["fog"]
    out = f32s(*c["light"]) + f32s(*c["base"]) + f32s(*light_direction, 0.0)
    out += struct.pack("<3I2f", c["pieces"], c["plane"], mode, start, end) + f32s(*colour)
    out += f32s(wind_z, wind_x) + struct.pack("<3I2f", c["strength"], c["pieces_record"], 0, c["g"], c["shade"])
    assert len(out) == SKY2_SIZE
    count, record, alpha, shade = c["far"]
    out += struct.pack("<2I2f", count, record, alpha, shade)
    assert len(out) == SKY2_SIZE + SKY2_TAIL
    return out


def water_record(open_water, colour_a, colour_b, sun_diffuse, sun_ambient, water_height):
    out = struct.pack("<I", 1 if open_water else 0) + f32s(*colour_a) + f32s(*colour_b)
    out += f32s(*sun_diffuse) + f32s(*sun_ambient) + f32s(water_height)
    assert len(out) == WATER_SIZE
    return out


def sound_row(kind, x, y, z):
    return struct.pack("<I3f", kind, x, y, z)


def translation(x, y, z):
    """Row-major world matrix with the translation in the fourth row."""
    return f32s(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1)


def placements(objects, matrices):
    return struct.pack("<%dI" % len(objects), *objects) + b"".join(matrices)


# ---- ground sections ----

def walk_mesh_section(mesh):
    v, e, t = mesh.vertices, mesh.edges, mesh.triangles
    out = struct.pack("<6H", len(v), len(e), len(mesh.edge_tree), len(t), len(mesh.triangle_tree), len(mesh.nodes))
    out += b"".join(f32s(*p) for p in v)
    out += b"".join(struct.pack("<II", *p) for p in e)
    out += b"".join(f32s(*box) + struct.pack("<HH", a, b) for box, a, b in mesh.edge_tree)
    out += b"".join(struct.pack("<6H", *tri) for tri in t)
    out += b"".join(f32s(*box) + struct.pack("<HH", a, b) for box, a, b in mesh.triangle_tree)
    out += b"".join(struct.pack("<7H", *n) for n in mesh.nodes)
    return out


def floor_triangles_3d(mesh):
    """The walk mesh's triangles at the floor's heights, as world points."""
    out = []
    for tri in mesh.triangles:
        points = []
        for i in tri[:3]:
            x, z = yard.world_point(mesh.vertices[i])
            points.append((x, yard.height(x, z), z))
        out.append(points)
    return out


# Info value per floor triangle: attribute code in the low byte (0xFF none),
# corner light flags in the high byte (0xFF none).
FLOOR_INFO = [0x0701, 0x0302, 0xFF03, 0x00FF, 0xFFFF, 0x0504, 0x0600, 0x01FF]


def box3(points):
    return tuple(min(p[a] for p in points) for a in range(3)) + tuple(max(p[a] for p in points) for a in range(3))


def collision_nodes(boxes):
    """32-byte tree nodes; a leaf names its element's first point (3 x index)."""
    out = b""
    for box, first, second in yard.box_tree(boxes):
        if second == 0:
            first *= 3
        out += f32s(*box) + struct.pack("<II", first, second)
    return out


def floor_collision(triangles, info):
    """(points, node count, section bytes): points, tree nodes, one u16 per triangle."""
    points = [p for t in triangles for p in t]
    nodes = collision_nodes([box3(t) for t in triangles])
    data = b"".join(f32s(*p) for p in points) + nodes + struct.pack("<%dH" % len(info), *info)
    return len(points), len(nodes) // COLLISION_NODE, data


def pillar_parallelogram():
    """The pillar's face towards low x: P0, P1 along z at the floor, P2 above P0."""
    lo, hi, top = yard.PILLAR_LO, yard.PILLAR_HI, yard.PILLAR_TOP
    floor = yard.height(lo)
    return [(lo, floor, lo), (lo, floor, hi), (lo, top, lo)]


def quad_collision(quads):
    points = [p for q in quads for p in q]
    boxes = [box3(q + [tuple(q[1][a] + q[2][a] - q[0][a] for a in range(3))]) for q in quads]
    nodes = collision_nodes(boxes)
    return len(points), len(nodes) // COLLISION_NODE, b"".join(f32s(*p) for p in points) + nodes


def pillar_occluder():
    """A quad across the pillar's middle: P0 and P2 on top, P1 below P0; the
    fourth corner is (P2.x, P1.y, P2.z)."""
    lo, hi, top = yard.PILLAR_LO, yard.PILLAR_HI, yard.PILLAR_TOP
    mid = (lo + hi) / 2
    return [(lo, top, mid), (lo, yard.height(lo), mid), (hi, top, mid)]


def occluders(quads):
    boxes = [box3(q + [(q[2][0], q[1][1], q[2][2])]) for q in quads]
    nodes = b"".join(f32s(*box) + struct.pack("<HH", a, b) for box, a, b in yard.box_tree(boxes))
    return len(quads), len(nodes) // OCCLUDER_NODE, b"".join(f32s(*c) for q in quads for c in q) + nodes


DISC_RADIUS = 80.0
BAND_HALF_WIDTH = 80.0


def yard_areas():
    """(kind, A, kept value, B, value): a disc near the spawn point and a band
    along z on the low-x side of the pillar."""
    def at(x, z):
        return (x, yard.height(x), z)
    return [(0, at(12000.0, 23000.0), DISC_RADIUS, at(12000.0, 23000.0), 1),
            (1, at(4096.0, 4096.0), BAND_HALF_WIDTH, at(4096.0, 12288.0), 2)]


def area_box(area):
    """(min z, min x, max z, max x) of what an area covers."""
    kind, a, _, b, _ = area
    if kind == 0:
        r = DISC_RADIUS
        return (a[2] - r, a[0] - r, a[2] + r, a[0] + r)
    dx, dz = b[0] - a[0], b[2] - a[2]
    length = math.hypot(dx, dz)
    nx, nz = -dz / length, dx / length
    corners = [(p[0] + s * BAND_HALF_WIDTH * nx, p[2] + s * BAND_HALF_WIDTH * nz) for p in (a, b) for s in (-1, 1)]
    return (min(c[1] for c in corners), min(c[0] for c in corners),
            max(c[1] for c in corners), max(c[0] for c in corners))


def areas_section(areas):
    records = b"".join(struct.pack("<I3ff3fI", k, *a, kept, *b, value) for k, a, kept, b, value in areas)
    nodes = yard.box_tree([area_box(a) for a in areas])
    return len(areas), len(nodes), records + b"".join(f32s(*box) + struct.pack("<HH", f, s) for box, f, s in nodes)


def cell_flag(i, j):
    """Bit 0 (the diagonal) alternates like a chessboard; bit 1 marks the
    cells of the grid's diagonal."""
    return ((i + j) & 1) | (2 if i == j else 0)


def height_grid(cells=yard.GRID_CELLS, cell=yard.GRID_CELL):
    heights = yard.grid_heights()
    flags = bytes(cell_flag(i, j) for j in range(cells) for i in range(cells))
    return struct.pack("<iiff", cells, cells, cell, cell) + f32s(*heights) + flags


def shade_grid(cells=yard.GRID_CELLS):
    """One byte per height-grid vertex: the vertices at and next to the pillar are shaded."""
    n = cells + 1
    lo, hi = yard.PILLAR_LO - yard.GRID_CELL, yard.PILLAR_HI + yard.GRID_CELL
    near = [i for i in range(n) if lo <= i * yard.GRID_CELL <= hi]
    return bytes(1 if (i in near and j in near) else 0 for j in range(n) for i in range(n))


def attribute_row_length(cells=yard.GRID_CELLS, cell=yard.GRID_CELL):
    return int(cells * cell) // ATTRIBUTE_CELL


def attribute_grid(cells=yard.GRID_CELLS, cell=yard.GRID_CELL):
    """One byte per 400 x 400 cell: 0 everywhere, 3 in the quarter of low x and low z."""
    n = attribute_row_length(cells, cell)
    return bytes(3 if (i < n // 4 and j < n // 4) else 0 for j in range(n) for i in range(n))


# ---- the file ----

class Layout:
    """Appends sections after the header, each at a 4-byte boundary, and keeps
    their (offset, size) by name."""

    def __init__(self):
        self.data = bytearray(HEADER_SIZE)
        self.spans = {}

    def add(self, name, data):
        while len(self.data) % 4:
            self.data.append(0)
        offset = len(self.data)
        self.data += data
        self.spans[name] = (offset, len(data))
        return offset


HEADER_FIELDS = [
    "word0", "version", "field", "fog_main", "fog_second", "light", "sky", "sky2", "water", "sway",
    "floor", "floor_points", "floor_nodes", "walk", "quad", "quad_points", "quad_nodes",
    "occluders", "occluder_count", "occluder_nodes", "areas", "area_count", "area_nodes",
    "grid", "shade", "attribute", "sounds", "sound_count", "placements", "placement_count",
]


def header(values):
    """The 120-byte header from a dict of HEADER_FIELDS (missing offsets absent, missing counts 0)."""
    words = []
    for name in HEADER_FIELDS:
        default = 0 if name in ("word0", "version", "field") or name.endswith(("count", "points", "nodes")) \
            else ABSENT
        words.append(values.get(name, default))
    return struct.pack("<30I", *words)


class GroundPlan:
    """What one field's file holds."""

    def __init__(self, field_id, kind):
        self.field_id = field_id
        self.kind = kind
        town = kind == 1
        self.version = VERSION
        self.fog_main = (3, 2000.0, 60000.0, (0.7, 0.75, 0.8, 1.0))
        self.fog_second = None if town else (3, 1000.0, 30000.0, (0.5, 0.6, 0.7, 1.0))
        self.lights = [((1.0, 0.95, 0.9, 1.0), (0.3, 0.3, 0.35, 1.0), (0.5, -1.0, 0.25)),
                       ((0.4, 0.4, 0.5, 1.0), (0.1, 0.1, 0.1, 1.0), (-0.5, -0.5, -0.5)),
                       ((0.2, 0.25, 0.3, 1.0), (0.0, 0.0, 0.0, 1.0), (0.0, 1.0, 0.0))]
        self.shadow_direction = (0.25, -1.0, 0.5)
        self.shadow_colour = (0.0, 0.0, 0.0, 0.5)
        # Six definitions, numbers 0 to 5: steady, half and full flicker.
        self.point_lights = [point_light(n, (1.0, 0.8 - 0.1 * n, 0.5, 1.0), (0.2, 0.1, 0.05, 1.0), 600.0 + 100 * n,
                                         (1.0, 0.002, 0.0), (0.0, 0.5, 1.0)[n % 3]) for n in range(6)]
        sun = (0.6, -0.5, 0.8)
        self.sky = sky_record(sun)
        self.sky2 = sky2_record(sun, 0.5, -0.25)
        self.sway = 0.75
        self.water = water_record(True, (0.1, 0.3, 0.4, 1.0), (0.0, 0.1, 0.2, 1.0), (1.0, 1.0, 0.9, 1.0),
                                  (0.3, 0.3, 0.3, 1.0), yard.WATER_HEIGHT)
        self.sounds = [sound_row(3, 20480.0, yard.height(20480.0) + 100.0, 20480.0)]
        # Six lamps around the pillar, 300 above the floor.
        self.placement_points = [(x, yard.height(x) + 300.0, z) for x, z in
                                 [(14336.0, 14336.0), (18432.0, 14336.0), (18432.0, 18432.0), (14336.0, 18432.0),
                                  (16384.0, 13312.0), (16384.0, 19456.0)]]
        self.objects = placement_objects()
        self.mesh = yard.WalkMesh()
        self.floor_info = list(FLOOR_INFO)
        self.quads = [pillar_parallelogram()]
        self.occluders = [pillar_occluder()]
        self.areas = yard_areas()
        self.grid = height_grid()
        self.shade = shade_grid()
        self.attribute = attribute_grid()


def build(plan):
    """(file bytes, spans): spans maps each section name to (offset, size)."""
    lay = Layout()
    h = {"word0": 0, "version": plan.version, "field": plan.field_id}
    h["fog_main"] = lay.add("fog_main", fog_record(*plan.fog_main))
    if plan.fog_second is not None:
        h["fog_second"] = lay.add("fog_second", fog_record(*plan.fog_second))
    light_at = lay.add("light", bytes(LIGHT_SIZE))
    defs_at = lay.add("point_lights", b"".join(plan.point_lights))
    count = len(plan.point_lights)
    lay.data[light_at:light_at + LIGHT_SIZE] = light_record(plan.lights, plan.shadow_direction, plan.shadow_colour,
                                                            defs_at, count)
    h["light"] = light_at
    h["sky"] = lay.add("sky", plan.sky)
    h["sky2"] = lay.add("sky2", plan.sky2)
    h["sway"] = lay.add("sway", f32s(plan.sway))
    h["water"] = lay.add("water", plan.water)
    points, nodes, data = floor_collision(floor_triangles_3d(plan.mesh), plan.floor_info)
    h["floor"], h["floor_points"], h["floor_nodes"] = lay.add("floor", data), points, nodes
    h["walk"] = lay.add("walk", walk_mesh_section(plan.mesh))
    points, nodes, data = quad_collision(plan.quads)
    h["quad"], h["quad_points"], h["quad_nodes"] = lay.add("quad", data), points, nodes
    count, nodes, data = occluders(plan.occluders)
    h["occluders"], h["occluder_count"], h["occluder_nodes"] = lay.add("occluders", data), count, nodes
    count, nodes, data = areas_section(plan.areas)
    h["areas"], h["area_count"], h["area_nodes"] = lay.add("areas", data), count, nodes
    h["grid"] = lay.add("grid", plan.grid)
    h["shade"] = lay.add("shade", plan.shade)
    h["attribute"] = lay.add("attribute", plan.attribute)
    h["sounds"], h["sound_count"] = lay.add("sounds", b"".join(plan.sounds)), len(plan.sounds)
    matrices = [translation(*p) for p in plan.placement_points]
    h["placements"] = lay.add("placements", placements(plan.objects, matrices))
    h["placement_count"] = len(plan.objects)
    lay.data[:HEADER_SIZE] = header(h)
    return bytes(lay.data), lay.spans


def file_number(field_id):
    return NUMBER_BASE + field_id


def land_fields(ctx):
    """(field data id, kind) of every land field of the scenario's world
    section (and its port field), in scenario order."""
    s = getattr(ctx, "scenario", None)
    if s is None:
        return []
    keys = ["port_field"]
    for key in ((s.get("world") or {}).get("roles") or {}).values():
        if key not in keys:
            keys.append(key)
    out = []
    for key in keys:
        f = s.get(key)
        if isinstance(f, dict) and f.get("kind") in LAND_KINDS:
            out.append((f.get("data_id", f["id"]), f["kind"]))
    return out


def write(out, ctx, broken):
    fields = land_fields(ctx)
    for field_id, kind in fields:
        data, _ = build(GroundPlan(field_id, kind))
        ctx.write_file(path_of(DATA_FILE, file_number(field_id)), data)
    if broken and fields:
        port = next((f for f in fields if f[1] == 6), fields[0])
        other = next((f[0] for f in fields if f[0] != port[0]), port[0] + 1)
        for name, rule, data in broken_variants(port[0], port[1], other):
            rel = BROKEN_FOLDER + name
            ctx.write_file(rel, data)
            ctx.note_broken(rel, rule)


# ---- broken variants ----

BROKEN_FOLDER = "broken/port/"


def _patch(data, offset, fmt, *values):
    out = bytearray(data)
    struct.pack_into(fmt, out, offset, *values)
    return bytes(out)


def walk_offsets(mesh):
    """Byte offsets inside the walk-mesh section of its arrays."""
    at = {"vertices": WALK_HEADER}
    at["edges"] = at["vertices"] + 8 * len(mesh.vertices)
    at["edge_tree"] = at["edges"] + 8 * len(mesh.edges)
    at["triangles"] = at["edge_tree"] + 20 * len(mesh.edge_tree)
    at["triangle_tree"] = at["triangles"] + 12 * len(mesh.triangles)
    at["nodes"] = at["triangle_tree"] + 20 * len(mesh.triangle_tree)
    return at


def broken_variants(field_id, kind, other_id):
    """(file name, rule, bytes) of every damaged copy of a field's file."""
    good, spans = build(GroundPlan(field_id, kind))
    mesh = yard.WalkMesh()
    walk_at = spans["walk"][0]
    wo = walk_offsets(mesh)
    header_at = {name: 4 * i for i, name in enumerate(HEADER_FIELDS)}
    floor_points = len(mesh.triangles) * 3
    out = []

    def add(name, rule, data):
        out.append((name, rule, data))

    add("ground_version_2.bin", "ground data header version 2", _patch(good, 4, "<I", 2))
    add("ground_other_id.bin", "ground data header naming another field", _patch(good, 8, "<I", other_id))
    add("ground_section_past_end.bin", "light record offset 100 bytes before the end (188-byte record)",
        _patch(good, header_at["light"], "<I", len(good) - 100))
    add("ground_walk_counts.bin", "walk-mesh vertex and triangle counts 65535 (arrays past the section)",
        _patch(_patch(good, walk_at, "<H", 0xFFFF), walk_at + 6, "<H", 0xFFFF))
    add("ground_triangle_vertex.bin", "walk-mesh triangle 0 naming vertex V",
        _patch(good, walk_at + wo["triangles"] + 2, "<H", len(mesh.vertices)))
    add("ground_edge_node.bin", "walk-mesh edge node 2 naming node M as its first neighbour",
        _patch(good, walk_at + wo["nodes"] + 14 * 2 + 2, "<H", len(mesh.nodes)))
    add("ground_tree_child.bin", "walk-mesh triangle-tree root naming a child equal to the node count",
        _patch(good, walk_at + wo["triangle_tree"] + 18, "<H", len(mesh.triangle_tree)))
    inner = [k for k, (_, a, b) in enumerate(mesh.edge_tree) if b != 0 and k != 0]
    child = next(k for k in inner if mesh.edge_tree[k][1] in inner)
    grandchild = mesh.edge_tree[child][1]
    add("ground_tree_cycle.bin", "walk-mesh edge-tree node naming its parent as first child",
        _patch(good, walk_at + wo["edge_tree"] + 20 * grandchild + 16, "<H", child))
    add("ground_floor_points.bin", "floor-collision point count not a multiple of 3",
        _patch(good, header_at["floor_points"], "<I", floor_points - 1))
    add("ground_floor_nodes.bin", "floor-collision node count 0x10000000 (nodes past the end)",
        _patch(good, header_at["floor_nodes"], "<I", 0x10000000))
    add("ground_grid_huge.bin", "height grid of 65536 x 65536 cells",
        _patch(good, spans["grid"][0], "<ii", 65536, 65536))
    add("ground_area_count.bin", "ground-area count 0x00FFFFFF (areas past the end)",
        _patch(good, header_at["area_count"], "<I", 0x00FFFFFF))
    add("ground_point_lights_huge.bin", "0x7FFFFFFF point-light definitions",
        _patch(good, spans["light"][0] + 46 * 4, "<I", 0x7FFFFFFF))
    return out
