"""Ground device files of the land fields (data file 58, number 0x20000 + field
id) and the blob shadow file (data file 59).

Device file: a 52-byte header (word 0 unused, version 1, field id, then offset
and count of the object directory, the object tree, the texture section, the
vertex-buffer table and the index-buffer table; the texture section has a byte
size in place of a count). Directory rows: block offset, block size. Tree nodes
(28 bytes): a world box, u16 first, u16 second; second 0 marks a leaf naming an
object, node 0 is the root. Vertex-buffer rows: data offset, byte size, FVF
code, stride; index-buffer rows: data offset, byte size (16-bit indices).

An object block: a 92-byte header (class, animation kind, flags, node count,
subset count and the six subset-range ends, local and world box, offsets of
the node table, matrix table, texture-animation table and subset table from
the block's start, render block size), a wall's plane right after the header,
then the tables. A non-zero render block size is followed by the point count,
the tree node count, the points and the 32-byte nodes of the object's
collision model.

Texture section: two unused words, the texture count and one offset per
texture from the section's start; a texture: format code (20: B, G, R; 21: B,
G, R, A; other: one alpha byte), u16 width and height, an unused byte, the
stored and the total level count, an unused byte, the stored levels' pixels.

Blob file: two unused words, the texture section's length (it starts at byte
20), the offset and length of the vertex data (20-byte vertices: x, y, z, u,
v; nine quads drawn as 4-vertex strips).

The yard is yard.py's: the floor with the pillar in its middle, a
roof on the pillar, a rocking boat beside the floor and a crate whose
vertices are stored in world space. All little-endian."""

import collections
import math
import struct

import fields
import paths
import yard

NAME = "ground_device"

DEVICE_FILE = 58
BLOB_FILE = 59
DEVICE_NUMBER_BASE = 0x20000
VERSION = 1

HEADER_SIZE = 52
OBJECT_HEADER_SIZE = 92
SUBSET_SIZE = 24
TREE_NODE_SIZE = 28
COLLISION_NODE_SIZE = 32
BLOB_HEADER_SIZE = 20
BLOB_VERTEX_SIZE = 20
BLOB_VERTEX_COUNT = 36

# Texture format codes; any code but 20 and 21 is read as 8-bit alpha.
RGB24 = 20
ARGB32 = 21
ALPHA8 = 0
BYTES_PER_PIXEL = {RGB24: 3, ARGB32: 4}
MAX_LEVELS = 10  # the reader's level buffers: sides up to 512

# Object classes.
PLAIN, FADING, WALL = 0, 1, 2
STATIC_KIND = 11  # node matrices used, no controller
SHIP_KIND = 1
WORLD_SPACE_KIND = 0xFF
NO_ROW = 0xFF

# FVF codes.
FVF_XYZ = 0x002
FVF_NORMAL = 0x010
FVF_DIFFUSE = 0x040
FVF_TEX1 = 0x100
LIT_FVF = FVF_XYZ | FVF_NORMAL | FVF_TEX1
LIT_STRIDE = 32
COLOURED_FVF = FVF_XYZ | FVF_DIFFUSE | FVF_TEX1
COLOURED_STRIDE = 24

# Subset flags.
ALPHA_TEST_HIGH = 0x01
ALPHA_TEST_ANY = 0x02
TEXTURE_ALPHA = 0x04
DETAIL = 0x08
CULL_CW = 0x10
NO_DEPTH_WRITE = 0x20
DEPTH_BIAS = 0x40

WRAP = 0x11
CLAMP = 0x33


def field_number(field_id):
    return DEVICE_NUMBER_BASE + field_id


def device_path(field_id):
    return paths.path_of(DEVICE_FILE, field_number(field_id))


def align(data, n, fill=b"\0"):
    return data + fill * (-len(data) % n)


# --- texture section ------------------------------------------------------------

def level_colour(code, index, level):
    """A flat colour per texture and level, so a reader can tell the levels apart."""
    return ((40 * index + 30 * level) & 0xFF, (200 - 20 * level) & 0xFF, (60 + 50 * index) & 0xFF,
            (255 - 16 * level) & 0xFF)


def level_pixels(code, w, h, colour):
    r, g, b, a = colour
    if code == RGB24:
        return bytes([b, g, r]) * (w * h)
    if code == ARGB32:
        return bytes([b, g, r, a]) * (w * h)
    return bytes([a]) * (w * h)


def level_count(width, height):
    """The whole mip chain: down to 1 x 1."""
    return max(width, height).bit_length()


class TextureRecord:
    def __init__(self, code, width, height, stored, total, index=0, levels=None):
        self.code = code
        self.width = width
        self.height = height
        self.stored = stored
        self.total = total
        if levels is None:
            levels = [level_pixels(code, max(1, width >> k), max(1, height >> k), level_colour(code, index, k))
                      for k in range(stored)]
        self.levels = levels

    def record(self):
        return struct.pack("<IHHBBBB", self.code, self.width, self.height, 0, self.stored, self.total, 0) + \
            b"".join(self.levels)


def texture_section(textures, count=None):
    """Header (two unused words, count), the offsets, the records (4-byte aligned)."""
    records = [t.record() if isinstance(t, TextureRecord) else t for t in textures]
    offset = 12 + 4 * len(records)
    offsets = []
    body = b""
    for r in records:
        offsets.append(offset + len(body))
        body = align(body + r, 4)
    n = len(records) if count is None else count
    return struct.pack("<III", 0, 0, n) + struct.pack("<%dI" % len(offsets), *offsets) + body


def device_textures():
    """32-bit with all levels stored; 24-bit non-square and 8-bit alpha square
    with fewer stored than total; a 24-bit animation atlas and a small 32-bit one
    with all stored."""
    return [
        TextureRecord(ARGB32, 16, 16, 5, 5, 0),
        TextureRecord(RGB24, 32, 8, 1, 6, 1),
        TextureRecord(ALPHA8, 16, 16, 1, 5, 2),
        TextureRecord(RGB24, 8, 8, 4, 4, 3),
        TextureRecord(ARGB32, 4, 4, 3, 3, 4),
    ]


# --- object blocks ----------------------------------------------------------------

Subset = collections.namedtuple(
    "Subset", "flags texture address anim_row vb ib world_node blend_node blend_switch "
              "base_vertex min_index vertex_count start_index triangles")


def subset_bytes(s):
    return struct.pack("<HHBBBBBBBBIHHHH", s.flags, s.texture, s.address, s.anim_row, s.vb, s.ib, s.world_node, 0,
                       s.blend_node, s.blend_switch, s.base_vertex, s.min_index, s.vertex_count, s.start_index,
                       s.triangles)


def identity():
    return [1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0]


def translation(x, y, z):
    m = identity()
    m[12:15] = [x, y, z]
    return m


class GroundObject:
    """One block. ends: the six subset-range ends (set 1 opaque, blended,
    translucent, set 2 opaque, blended, translucent); subsets from the last end
    to the count are shadow receivers. nodes: (parent, matrix index)."""

    def __init__(self, cls, kind, subsets, ends, local_box, world_box, nodes=((0, 1),), matrices=None, flags=0,
                 anim_rows=(), plane=None, collision=None, name=""):
        self.cls = cls
        self.kind = kind
        self.flags = flags
        self.subsets = list(subsets)
        self.ends = list(ends)
        self.local_box = local_box
        self.world_box = world_box
        self.nodes = list(nodes)
        self.matrices = matrices if matrices is not None else [identity(), identity()]
        self.anim_rows = list(anim_rows)
        self.plane = plane
        self.collision = collision  # (points, nodes) or None
        self.name = name


def object_header(o, tables, render_size, subset_count=None):
    node_off, matrix_off, anim_off, subset_off = tables
    n = len(o.subsets) if subset_count is None else subset_count
    return struct.pack("<HBBBBHH6HH6f6fIIIII", 0, o.cls, o.kind, o.flags, len(o.nodes), 0, n, *o.ends, 0,
                       *o.local_box, *o.world_box, node_off, matrix_off, anim_off, subset_off, render_size)


def collision_bytes(points, nodes):
    data = struct.pack("<II", len(points), len(nodes))
    data += b"".join(struct.pack("<3f", *p) for p in points)
    data += b"".join(struct.pack("<6fII", *lo, *hi, first, second) for lo, hi, first, second in nodes)
    return data


def object_block(o):
    body = b""
    if o.plane is not None:
        body += struct.pack("<4f", *o.plane)
    node_off = OBJECT_HEADER_SIZE + len(body)
    body += b"".join(struct.pack("<BB", p, m) for p, m in o.nodes)
    body = align(body, 16)
    matrix_off = OBJECT_HEADER_SIZE + len(body)
    body += b"".join(struct.pack("<16f", *m) for m in o.matrices)
    anim_off = OBJECT_HEADER_SIZE + len(body)
    body += b"".join(struct.pack("<HHf", c, r, fps) for c, r, fps in o.anim_rows)
    subset_off = OBJECT_HEADER_SIZE + len(body)
    body += b"".join(subset_bytes(s) for s in o.subsets)
    render_size = OBJECT_HEADER_SIZE + len(body) if o.collision else 0
    block = object_header(o, (node_off, matrix_off, anim_off, subset_off), render_size) + body
    if o.collision:
        block += collision_bytes(*o.collision)
    return block


# --- trees ------------------------------------------------------------------------

def box_of(points):
    xs, ys, zs = zip(*points)
    return (min(xs), min(ys), min(zs)), (max(xs), max(ys), max(zs))


def union(a, b):
    return (tuple(map(min, a[0], b[0])), tuple(map(max, a[1], b[1])))


def build_tree(boxes, leaf_value=lambda i: i):
    """A box tree over the elements, split in halves: [(min, max, first, second)],
    node 0 the root, children after their parent, so no child is node 0."""
    nodes = [None]

    def build(slot, items):
        if len(items) == 1:
            i = items[0]
            nodes[slot] = (boxes[i][0], boxes[i][1], leaf_value(i), 0)
            return boxes[i]
        half = len(items) // 2
        first, second = len(nodes), len(nodes) + 1
        nodes.extend([None, None])
        box = union(build(first, items[:half]), build(second, items[half:]))
        nodes[slot] = (box[0], box[1], first, second)
        return box

    build(0, list(range(len(boxes))))
    return nodes


def tree_bytes(nodes):
    return b"".join(struct.pack("<6fHH", *lo, *hi, first, second) for lo, hi, first, second in nodes)


# --- meshes -------------------------------------------------------------------------

def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def face_normal(p0, p1, p2):
    return cross(sub(p1, p0), sub(p2, p0))


def facing(positions, tri, outward):
    """The triangle in the order whose (P1 - P0) x (P2 - P0) points along outward."""
    a, b, c = tri
    n = face_normal(positions[a], positions[b], positions[c])
    return tri if sum(x * y for x, y in zip(n, outward)) > 0 else (a, c, b)


class Mesh:
    """Vertices (position, normal or colour, uv) and triangles over them."""

    def __init__(self):
        self.positions = []
        self.extra = []
        self.uvs = []
        self.triangles = []

    def quad(self, corners, outward, extra, uvs=((0, 0), (1, 0), (1, 1), (0, 1))):
        base = len(self.positions)
        self.positions += [tuple(c) for c in corners]
        self.extra += [extra] * 4
        self.uvs += list(uvs)
        for tri in ((base, base + 1, base + 2), (base, base + 2, base + 3)):
            self.triangles.append(facing(self.positions, tri, outward))

    def box(self, lo, hi, extra_of=lambda n: n, skip_bottom=True):
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        faces = [
            ([(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)], (0, 1, 0)),
            ([(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)], (0, 0, -1)),
            ([(x1, y0, z0), (x1, y0, z1), (x1, y1, z1), (x1, y1, z0)], (1, 0, 0)),
            ([(x1, y0, z1), (x0, y0, z1), (x0, y1, z1), (x1, y1, z1)], (0, 0, 1)),
            ([(x0, y0, z1), (x0, y0, z0), (x0, y1, z0), (x0, y1, z1)], (-1, 0, 0)),
            ([(x0, y0, z0), (x0, y0, z1), (x1, y0, z1), (x1, y0, z0)], (0, -1, 0)),
        ]
        if skip_bottom:
            faces = faces[:5]
        for corners, out in faces:
            self.quad(corners, out, extra_of(out))

    def indices(self):
        return [i for t in self.triangles for i in t]


def lit_vertex_bytes(mesh):
    return b"".join(struct.pack("<8f", *p, *n, *uv) for p, n, uv in zip(mesh.positions, mesh.extra, mesh.uvs))


def coloured_vertex_bytes(mesh):
    return b"".join(struct.pack("<3fI2f", *p, c, *uv) for p, c, uv in zip(mesh.positions, mesh.extra, mesh.uvs))


def index_bytes(indices):
    return struct.pack("<%dH" % len(indices), *indices)


def moved(points, offset):
    return [tuple(a + b for a, b in zip(p, offset)) for p in points]


class DeviceFile:
    """What a device file holds, before layout."""

    def __init__(self, field_id, objects, textures, vertex_buffers, index_buffers, tree=None):
        self.field_id = field_id
        self.objects = objects
        self.textures = textures
        self.vertex_buffers = vertex_buffers  # (data, fvf, stride)
        self.index_buffers = index_buffers  # data
        self.tree = tree if tree is not None else build_tree([(o.world_box[:3], o.world_box[3:]) for o in objects])


def device_file(d, version=VERSION, field_id=None, spoil=None):
    """Lays the file out: header, texture section, vertex data, index data, the
    two buffer tables, the blocks (16-byte aligned), the directory, the tree.
    spoil(layout) may change the layout's rows before they are packed."""
    out = bytearray(HEADER_SIZE)
    section = texture_section(d.textures)
    section_off = len(out)
    out += align(section, 4)
    vb_rows = []
    for data, fvf, stride in d.vertex_buffers:
        vb_rows.append([len(out), len(data), fvf, stride])
        out += align(data, 4)
    ib_rows = []
    for data in d.index_buffers:
        ib_rows.append([len(out), len(data)])
        out += align(data, 4)
    layout = {"vb_rows": vb_rows, "ib_rows": ib_rows, "directory": [], "tree": list(d.tree),
              "header": {}}
    vb_off = len(out)
    out += b"\0" * (16 * len(vb_rows))
    ib_off = len(out)
    out += b"\0" * (8 * len(ib_rows))
    for o in d.objects:
        out = bytearray(align(bytes(out), 16))
        block = object_block(o)
        layout["directory"].append([len(out), len(block)])
        out += block
    dir_off = len(out)
    out += b"\0" * (8 * len(d.objects))
    tree_off = len(out)
    out += b"\0" * (TREE_NODE_SIZE * len(layout["tree"]))
    header = layout["header"]
    header.update(version=version, field_id=d.field_id if field_id is None else field_id,
                  dir_off=dir_off, object_count=len(d.objects), tree_off=tree_off, tree_count=len(layout["tree"]),
                  section_off=section_off, section_size=len(section), vb_off=vb_off, vb_count=len(vb_rows),
                  ib_off=ib_off, ib_count=len(ib_rows))
    if spoil:
        spoil(layout)
    h = layout["header"]
    struct.pack_into("<13I", out, 0, 0, h["version"], h["field_id"], h["dir_off"], h["object_count"],
                     h["tree_off"], h["tree_count"], h["section_off"], h["section_size"], h["vb_off"],
                     h["vb_count"], h["ib_off"], h["ib_count"])
    for i, row in enumerate(vb_rows):
        struct.pack_into("<4I", out, vb_off + 16 * i, *row)
    for i, row in enumerate(ib_rows):
        struct.pack_into("<2I", out, ib_off + 8 * i, *row)
    for i, row in enumerate(layout["directory"]):
        struct.pack_into("<2I", out, dir_off + 8 * i, *row)
    out[tree_off:tree_off + TREE_NODE_SIZE * len(layout["tree"])] = tree_bytes(layout["tree"])
    return bytes(out)


# --- the yard's objects -----------------------------------------------------------------

UP = (0.0, 1.0, 0.0)
WHITE = 0xFFFFFFFF


def yard_device(field_id):
    """The floor (plain, sets 1 and 2, shadow receivers), the pillar (a wall with
    its plane and collision model), the roof (fading), the boat (rocking, three
    nodes, an animated flag) and the crate (world-space vertices)."""
    side = yard.SIZE
    half = (yard.PILLAR_HI - yard.PILLAR_LO) / 2
    cx = cz = (yard.PILLAR_LO + yard.PILLAR_HI) / 2
    h = yard.height
    objects = []

    # Floor: the ring around the pillar at the floor's heights, and a decal.
    floor_at = (cx, 0.0, cz)
    floor = Mesh()
    ring = [(0, 0), (side, 0), (side, side), (0, side),
            (cx - half, cz - half), (cx + half, cz - half), (cx + half, cz + half), (cx - half, cz + half)]
    floor.positions = [(x - cx, h(x, z), z - cz) for x, z in ring]
    floor.extra = [UP] * 8
    floor.uvs = [(x / 512.0, z / 512.0) for x, z in ring]
    for k in range(4):
        a, b, c, d = k, (k + 1) % 4, 4 + (k + 1) % 4, 4 + k
        floor.triangles.append(facing(floor.positions, (a, b, c), UP))
        floor.triangles.append(facing(floor.positions, (a, c, d), UP))
    ring_tris = len(floor.triangles)
    d0, d1 = 200.0, 600.0
    floor.quad([(x - cx, h(x, z) + 2.0, z - cz) for x, z in ((d0, d0), (d1, d0), (d1, d1), (d0, d1))], UP, UP)

    # Pillar: four sides and the top, from the floor at its low side up to its top.
    pillar_at = (cx, 0.0, cz)
    pillar_box = yard.pillar_box()
    pillar = Mesh()
    pillar.box((-half, pillar_box[1], -half), (half, pillar_box[4], half))

    # Roof: a slab on the pillar, its upper face opaque and its underside translucent.
    roof_half, thick = (yard.ROOF_HI - yard.ROOF_LO) / 2, yard.ROOF_THICKNESS
    roof_at = (cx, yard.ROOF_Y, cz)
    roof = Mesh()
    roof.quad([(-roof_half, thick, -roof_half), (roof_half, thick, -roof_half), (roof_half, thick, roof_half),
               (-roof_half, thick, roof_half)], UP, UP)
    roof_upper = len(roof.triangles)
    roof.quad([(-roof_half, 0.0, -roof_half), (roof_half, 0.0, -roof_half), (roof_half, 0.0, roof_half),
               (-roof_half, 0.0, roof_half)], (0, -1, 0), (0.0, -1.0, 0.0))

    # Boat: beside the floor's low edge; node 1 a mast 100 up, node 2 the flag 80 above it.
    boat_at = (-400.0, 0.0, cz)
    mast, flag_up = 100.0, 80.0
    boat = Mesh()
    boat.quad([(-150.0, 20.0, -60.0), (150.0, 20.0, -60.0), (150.0, 20.0, 60.0), (-150.0, 20.0, 60.0)], UP, UP)
    hull_tris = len(boat.triangles)
    boat.quad([(0.0, 0.0, 0.0), (0.0, 0.0, 60.0), (0.0, 40.0, 60.0), (0.0, 40.0, 0.0)], (1, 0, 0), (1.0, 0.0, 0.0))
    flag_local = [(p[0], p[1] + mast + flag_up, p[2]) for p in boat.positions[4:]]

    meshes = [floor, pillar, roof, boat]
    bases = []
    vb0 = b""
    ib0 = []
    starts = []
    count = 0
    for m in meshes:
        bases.append(count)
        count += len(m.positions)
        vb0 += lit_vertex_bytes(m)
        starts.append(len(ib0))
        ib0 += m.indices()

    def sub_of(mesh_no, first_tri, tris, **kw):
        m = meshes[mesh_no]
        args = dict(flags=0, texture=0, address=WRAP, anim_row=NO_ROW, vb=0, ib=0, world_node=0,
                    blend_node=NO_ROW, blend_switch=NO_ROW, base_vertex=bases[mesh_no], min_index=0,
                    vertex_count=len(m.positions), start_index=starts[mesh_no] + 3 * first_tri, triangles=tris)
        args.update(kw)
        return Subset(**args)

    def boxes(points, at):
        local = box_of(points)
        return local[0] + local[1], tuple(moved([local[0]], at)[0]) + tuple(moved([local[1]], at)[0])

    lb, wb = boxes(floor.positions, floor_at)
    objects.append(GroundObject(PLAIN, STATIC_KIND, [
        sub_of(0, 0, ring_tris, texture=1, flags=DETAIL),
        sub_of(0, ring_tris, 2, texture=2, address=CLAMP, flags=TEXTURE_ALPHA | NO_DEPTH_WRITE | DEPTH_BIAS),
        sub_of(0, 0, ring_tris, texture=1),
        sub_of(0, 0, ring_tris, texture=1),
    ], [1, 2, 2, 3, 3, 3], lb, wb, matrices=[translation(*floor_at), identity()], name="floor"))

    # The wall's front is its side facing -z; its collision model holds the four sides in world space.
    lb, wb = boxes(pillar.positions, pillar_at)
    front_z = cz - half
    plane = (0.0, 0.0, -1.0, front_z)
    side_points = []
    for a, b, c in pillar.triangles[2:]:
        side_points += moved([pillar.positions[a], pillar.positions[b], pillar.positions[c]], pillar_at)
    tri_boxes = [box_of(side_points[3 * i:3 * i + 3]) for i in range(len(side_points) // 3)]
    collision_nodes = build_tree(tri_boxes, leaf_value=lambda i: 3 * i)
    pillar_tris = len(pillar.triangles)
    objects.append(GroundObject(WALL, STATIC_KIND, [
        sub_of(1, 0, pillar_tris, texture=0, flags=CULL_CW),
        sub_of(1, 0, pillar_tris, texture=0, flags=CULL_CW),
    ], [1, 1, 1, 2, 2, 2], lb, wb, matrices=[translation(*pillar_at), identity()], plane=plane,
        collision=(side_points, collision_nodes), name="pillar"))

    lb, wb = boxes(roof.positions, roof_at)
    objects.append(GroundObject(FADING, STATIC_KIND, [
        sub_of(2, 0, roof_upper, texture=0, flags=ALPHA_TEST_HIGH | CULL_CW),
        sub_of(2, roof_upper, 2, texture=4, flags=NO_DEPTH_WRITE | TEXTURE_ALPHA),
        sub_of(2, 0, roof_upper, texture=0),
    ], [1, 1, 2, 3, 3, 3], lb, wb, matrices=[translation(*roof_at), identity()], name="roof"))

    lb, wb = boxes(boat.positions[:4] + flag_local, boat_at)
    objects.append(GroundObject(PLAIN, SHIP_KIND, [
        sub_of(3, 0, hull_tris, texture=0, flags=CULL_CW),
        sub_of(3, hull_tris, 2, texture=3, anim_row=0, world_node=2, flags=ALPHA_TEST_ANY),
    ], [1, 2, 2, 2, 2, 2], lb, wb, nodes=[(0, 1), (0, 2), (1, 3)],
        matrices=[translation(*boat_at), identity(), translation(0.0, mast, 0.0), translation(0.0, flag_up, 0.0)],
        anim_rows=[(2, 2, 4.0)], name="boat"))

    # Crate: its own buffers, vertices already in world space.
    crate = Mesh()
    crate_x, crate_z, size = side - 2048.0, side - 2048.0, 100.0
    floor_y = h(crate_x + size, crate_z)
    crate.box((crate_x, floor_y - 5.0, crate_z), (crate_x + size, floor_y + size, crate_z + size),
              extra_of=lambda n: WHITE if n[1] > 0 else 0xFFA0A0A0)
    cb = box_of(crate.positions)
    objects.append(GroundObject(PLAIN, WORLD_SPACE_KIND, [
        Subset(CULL_CW | DETAIL, 4, WRAP, NO_ROW, 1, 1, 0, NO_ROW, NO_ROW, 0, 0, len(crate.positions), 0,
               len(crate.triangles)),
    ], [1, 1, 1, 1, 1, 1], cb[0] + cb[1], cb[0] + cb[1], name="crate"))

    return DeviceFile(field_id, objects, device_textures(),
                      [(vb0, LIT_FVF, LIT_STRIDE), (coloured_vertex_bytes(crate), COLOURED_FVF, COLOURED_STRIDE)],
                      [index_bytes(ib0), index_bytes(crate.indices())])


# --- the blob file -------------------------------------------------------------------------

# Blob quads by start vertex: 0 middle body size, 4 large, 8 small, then the special kinds 200 to 205.
BLOB_HALF_SIZES = [40.0, 60.0, 25.0, 30.0, 50.0, 80.0, 120.0, 35.0, 45.0]


def blob_quad(half):
    """A strip of two triangles facing up (+y): (-s, -s), (-s, s), (s, -s), (s, s) in x and z."""
    corners = [(-half, -half, 0.0, 0.0), (-half, half, 0.0, 1.0), (half, -half, 1.0, 0.0), (half, half, 1.0, 1.0)]
    return b"".join(struct.pack("<5f", x, 0.0, z, u, v) for x, z, u, v in corners)


def blob_vertices(sizes=BLOB_HALF_SIZES):
    return b"".join(blob_quad(s) for s in sizes)


def blob_texture():
    """A 32 x 32 alpha disc, dark in the middle, with all six levels stored."""
    levels = []
    for k in range(6):
        n = 32 >> k
        px = bytearray()
        for j in range(n):
            for i in range(n):
                dx, dz = (i + 0.5) / n - 0.5, (j + 0.5) / n - 0.5
                r = math.sqrt(dx * dx + dz * dz) * 2
                px.append(max(0, min(255, int(round(200 * (1 - r))))))
        levels.append(bytes(px))
    return TextureRecord(ALPHA8, 32, 32, 6, 6, levels=levels)


def blob_file(pack=None, vertices=None, pack_length=None, vertex_offset=None, vertex_length=None):
    pack = texture_section([blob_texture()]) if pack is None else pack
    vertices = blob_vertices() if vertices is None else vertices
    offset = align_len(BLOB_HEADER_SIZE + len(pack), 4)
    head = struct.pack("<5I", 0, 0, len(pack) if pack_length is None else pack_length,
                       offset if vertex_offset is None else vertex_offset,
                       len(vertices) if vertex_length is None else vertex_length)
    return align(head + pack, 4) + vertices


def align_len(n, k):
    return n + (-n % k)


# --- writing ------------------------------------------------------------------------------

# Field kinds that stand on ground: town (1) and port (6), as for the ground data file.
LAND_KINDS = (1, 6)


def land_fields(ctx):
    return [f for f in fields.scenario_fields(ctx) if f.kind in LAND_KINDS]


def write(out, ctx, broken):
    lands = land_fields(ctx)
    for f in lands:
        ctx.write_file(device_path(f.fid), device_file(yard_device(f.fid)))
    ctx.write_file(paths.path_of(BLOB_FILE), blob_file())
    if broken and lands:
        write_broken(ctx, lands[0].fid)


BROKEN = "broken/port/"


def broken_device_variants(field_id):
    """(name, rule, bytes) of the damaged device files."""
    d = yard_device(field_id)
    good = device_file(d)
    out = []

    def put(name, rule, data):
        out.append((name, rule, data))

    def spoiled(fn):
        return device_file(d, spoil=fn)

    put("device_version_2", "version 2", device_file(d, version=2))
    put("device_other_id", "the field id of another field", device_file(d, field_id=field_id + 1))
    put("device_directory_outside", "a directory row outside the file",
        spoiled(lambda l: l["directory"][2].__setitem__(0, len(good) + 4096)))
    put("device_block_short", "a block shorter than its 92-byte header",
        spoiled(lambda l: l["directory"][0].__setitem__(1, 40)))

    # The boat's node table offset moved past its block.
    boat = bytearray(good)
    boat_off, boat_size = struct.unpack_from("<2I", good, struct.unpack_from("<I", good, 12)[0] + 8 * 3)
    struct.pack_into("<I", boat, boat_off + 72, boat_size + 64)
    put("device_node_table_outside", "a node table past its block", bytes(boat))

    crate = bytearray(good)
    crate_off, _ = struct.unpack_from("<2I", good, struct.unpack_from("<I", good, 12)[0] + 8 * 4)
    subset_off = struct.unpack_from("<I", good, crate_off + 84)[0]
    crate[crate_off + subset_off + 6] = 9
    put("device_subset_buffer", "a subset naming vertex buffer 9 of 2", bytes(crate))

    floor = bytearray(good)
    floor_off, _ = struct.unpack_from("<2I", good, struct.unpack_from("<I", good, 12)[0])
    struct.pack_into("<H", floor, floor_off + 12, 0)  # set-1 blended ends at 0, below the opaque end 1
    put("device_subset_ranges", "decreasing subset ranges", bytes(floor))

    def missing_leaf(l):
        leaf = next(i for i, n in enumerate(l["tree"]) if n[3] == 0)
        lo, hi, _, _ = l["tree"][leaf]
        l["tree"][leaf] = (lo, hi, 50, 0)
    put("device_leaf_missing", "a tree leaf naming object 50 of 5", spoiled(missing_leaf))

    wide = DeviceFile(field_id, d.objects, d.textures[:4] + [TextureRecord(ARGB32, 1024, 4, 1, 11, 4)],
                      d.vertex_buffers, d.index_buffers, d.tree)
    put("device_texture_1024", "a texture of width 1024 (11 levels, more than the 10 level buffers)",
        device_file(wide))

    count = bytearray(good)
    section_off = struct.unpack_from("<I", good, 28)[0]
    struct.pack_into("<I", count, section_off + 8, 0x01000000)
    put("device_texture_count", "a texture count past the section", bytes(count))

    put("device_buffer_row_outside", "a vertex-buffer row past the file",
        spoiled(lambda l: l["vb_rows"][1].__setitem__(1, len(good))))
    return out


def broken_blob_variants():
    good = blob_file()
    return [
        ("blob_pack_outside", "texture pack length past the file", blob_file(pack_length=len(good) + 100)),
        ("blob_vertices_outside", "vertex data past the file", blob_file(vertex_length=BLOB_VERTEX_COUNT * 20 + 400)),
        ("blob_20_vertices", "20 vertices where 36 are drawn", blob_file(vertices=blob_vertices()[:20 * 20])),
    ]


def write_broken(ctx, field_id):
    for name, rule, data in broken_device_variants(field_id) + broken_blob_variants():
        rel = BROKEN + name + ".bin"
        ctx.write_file(rel, data)
        ctx.note_broken(rel, rule)
