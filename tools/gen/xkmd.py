"""Model files ("XKMD") in the current form "0211" and the older "0210" and "0200".

A file is the head (a 128-byte header and the tables), the vertex block and
the index block (in either order) and an optional tail. The main image is the
head followed directly by the tail; every offset in the header and the tables
is a position in the main image, except the file offsets of the vertex block
(0x74), the index block (0x78) and the tail (0x7C, 0 = none). Tables of offsets
hold per entry an offset from the table's own first byte.

This writer lays the main image out in one fixed order: header, mesh records,
matrix table, node table, frame records, material records, attach table,
colour-material offsets and records, layer-animation offsets and records,
opaque draw-part offsets, translucent draw-part offsets, draw-part records;
pieces moved to the tail keep that order there. Tables are 4-byte aligned.

Older forms: "0210" differs only in its version (its reader rewrites the
filter bits of every material). "0200" also stores each mesh's data offsets as
the reader's upgrade undoes them: the reader adds P - [0x78] to the vertex
offset and P - [0x74] to the index offset of the mesh record at image position
P, so the file holds offset - (P - [0x78]) and offset - (P - [0x74]) (32-bit).
"""

import struct

NAME = "xkmd"

MAGIC = b"XKMD"
CURRENT = b"0211"
VERSIONS = (b"0211", b"0210", b"0200")
HEADER_SIZE = 128
MESH_SIZE = 52
MATRIX_SIZE = 64
NODE_SIZE = 8
FRAME_SIZE = 44
MATERIAL_SIZE = 32
PART_HEAD_SIZE = 0x2C
GROUP_SIZE = 20
LAYER_ANIM_SIZE = 12
ATTACH_HEAD_SIZE = 8
ATTACH_ENTRY_SIZE = 8
NONE16 = 0xFFFF

# Direct3D vertex formats.
FVF_XYZ = 0x002
FVF_XYZB1 = 0x006
FVF_XYZB2 = 0x008
FVF_XYZB3 = 0x00A
FVF_XYZB4 = 0x00C
FVF_NORMAL = 0x010
FVF_DIFFUSE = 0x040
FVF_TEX1 = 0x100
FVF_POSITION_MASK = 0x00E
BETAS = {FVF_XYZ: 0, FVF_XYZB1: 1, FVF_XYZB2: 2, FVF_XYZB3: 3, FVF_XYZB4: 4}

INDEX16 = 101
INDEX32 = 102
NO_INDEX_BUFFER = 0  # any other format: the mesh gets no index buffer

TRIANGLE_LIST = 4

# Material flags.
MAT_TEXTURED = 0x1
MAT_LAYER_ANIM = 0x2
MAT_COLORARG0 = 0x4
MAT_ALPHAARG0 = 0x8
MAT_FACTOR = 0x10
MAT_RESULT_TEMP = 0x20
MAT_FILTER_SHIFT = 8
MAT_MIP_SHIFT = 12
MAT_TEXGEN_NORMAL = 0x10000
MAT_TEXGEN_POSITION = 0x20000
MAT_TEXGEN_REFLECTION = 0x30000

# Texture stage values.
TOP_SELECTARG1 = 2
TOP_MODULATE = 4
TA_DIFFUSE = 0
TA_CURRENT = 1
TA_TEXTURE = 2
ADDRESS_WRAP, ADDRESS_MIRROR, ADDRESS_CLAMP, ADDRESS_BORDER, ADDRESS_MIRRORONCE = 1, 2, 3, 4, 5

# Draw-part flags.
PART_OWNER_POSE = 0x4
PART_OWN_COLOUR = 0x8  # bits 3-4 = 1: this model's colour-material table
PART_OWNER_COLOUR = 0x10  # bits 3-4 = 2: the skeleton owner's table


def part_owner_bone(k):
    return 1 << (5 + k)


PART_NO_DEPTH_WRITE = 1 << 11
PART_ALPHA_TEST = 1 << 12
PART_NO_LIGHTING = 1 << 13
PART_UNTEXTURED = 1 << 14
PART_BLEND = 1 << 15
PART_DEPTH_BIAS_SHIFT = 16

# Layer animations.
ANIM_SCROLL, ANIM_TILE, ANIM_FLIP = 0, 1, 2


# --- records -------------------------------------------------------------

class Mesh:
    def __init__(self, fvf, stride, vertices, index_format, indices, count=None):
        self.fvf = fvf
        self.stride = stride
        self.vertices = vertices  # bytes
        self.count = len(vertices) // stride if count is None else count
        self.index_format = index_format
        self.indices = list(indices)

    def index_bytes(self):
        if self.index_format == INDEX16:
            return struct.pack("<%dH" % len(self.indices), *self.indices)
        if self.index_format == INDEX32:
            return struct.pack("<%dI" % len(self.indices), *self.indices)
        return b""


class Material:
    def __init__(self, flags=MAT_TEXTURED, image=0, anim=0, address=(ADDRESS_WRAP, ADDRESS_WRAP), coords=0,
                 colorop=TOP_MODULATE, alphaop=TOP_SELECTARG1, colorarg1=TA_TEXTURE, alphaarg1=TA_TEXTURE,
                 colorarg2=TA_DIFFUSE, alphaarg2=TA_DIFFUSE, colorarg0=0, alphaarg0=0, factor=0xFFFFFFFF):
        self.flags = flags
        self.image = image
        self.anim = anim
        self.address = address
        self.coords = coords
        self.ops = (colorop, alphaop, colorarg1, alphaarg1, colorarg2, alphaarg2, colorarg0, alphaarg0)
        self.factor = factor

    def record(self):
        return struct.pack("<IHHBBH8HI", self.flags, self.image, self.anim, self.address[0], self.address[1],
                           self.coords, *self.ops, self.factor)


class DrawPart:
    """groups: (primitive type, minimum vertex index, vertex count, start index, primitive count)."""

    def __init__(self, mesh, layers, groups, flags=0, nodes=(), colour=0, blend=(0, 0), group_count=None):
        self.flags = flags
        self.mesh = mesh
        self.colour = colour
        self.blend = blend
        self.layers = list(layers)
        self.nodes = list(nodes)
        self.groups = list(groups)
        self.group_count = len(self.groups) if group_count is None else group_count

    def record(self):
        layers = (self.layers + [0] * 8)[:8]
        nodes = (self.nodes + [NONE16] * 4)[:4]
        out = struct.pack("<IHHHBBHBB", self.flags, 0, self.mesh, self.colour, self.blend[0], self.blend[1],
                          len(self.layers), 0, 0)
        out += struct.pack("<8H4HI", *layers, *nodes, self.group_count)
        return out + b"".join(struct.pack("<5I", *g) for g in self.groups)


class Node:
    def __init__(self, frame, animated=NONE16, owner=False):
        self.frame = frame
        self.animated = animated
        self.owner = owner

    def record(self):
        return struct.pack("<HHHBB", self.frame, self.animated, 0, 1 if self.owner else 0, 0)


class Frame:
    def __init__(self, parent, translation, rotation=(0.0, 0.0, 0.0, 1.0), scale=(1.0, 1.0, 1.0)):
        self.parent = NONE16 if parent is None else parent
        self.translation = translation
        self.rotation = rotation
        self.scale = scale

    def record(self):
        return struct.pack("<HH3f4f3f", 0, self.parent, *self.translation, *self.rotation, *self.scale)


def colour_material(kind, ambient=(1.0, 1.0, 1.0, 1.0), diffuse=(1.0, 1.0, 1.0), alpha=1.0,
                    specular=(0.0, 0.0, 0.0), power=0.0):
    """A colour-material record of type 0-3."""
    out = struct.pack("<HH", 0, kind)
    if kind == 1:
        out += struct.pack("<4f", *ambient)
    elif kind in (2, 3):
        out += struct.pack("<3f3ff", *ambient[:3], *diffuse, alpha)
        if kind == 3:
            out += struct.pack("<3ff", *specular, power)
    return out


def layer_animation(kind, count_frames=False, a=0.0, b=0.0):
    """scroll: a, b = speed U, V; tile: a = (columns, rows), b = rate; flip: a = image count, b = rate.
    A rate is steps per second, or frames per step (integer) when counting frames."""
    head = struct.pack("<HBB", 0, kind, 1 if count_frames else 0)
    if kind == ANIM_SCROLL:
        return head + struct.pack("<ff", a, b)
    rate = struct.pack("<I", int(b)) if count_frames else struct.pack("<f", b)
    if kind == ANIM_TILE:
        return head + struct.pack("<HH", a[0], a[1]) + rate
    return head + struct.pack("<I", a) + rate


def identity():
    return [[1.0 if i == j else 0.0 for j in range(4)] for i in range(4)]


class Model:
    """Everything of one model file. matrices: one per node. attach:
    [(own frame, owner frame)] or None for no table. tail: the names of the
    pieces placed in the tail ("colour", "anims", "parts")."""

    def __init__(self):
        self.meshes = []
        self.frames = []
        self.nodes = []
        self.matrices = []
        self.colour_materials = []  # record bytes
        self.materials = []
        self.layer_anims = []  # record bytes
        self.opaque = []
        self.translucent = []
        self.attach = None
        self.bounds = None  # ((min), (max)); None = from the vertices
        self.tail = ()
        self.vertex_first = True


# --- layout --------------------------------------------------------------

def _align(n):
    return (n + 3) & ~3


def _offset_table(positions, table_at):
    return b"".join(struct.pack("<I", p - table_at) for p in positions)


class Layout:
    """Where each piece of a written model lies: image positions (pos), file
    offsets of the blocks and tail, and the positions of each mesh's record."""

    def __init__(self):
        self.pos = {}
        self.head_size = 0
        self.tail_size = 0
        self.vertex_at = 0
        self.index_at = 0
        self.tail_at = 0
        self.part_pos = []  # image position of each draw-part record, opaque then translucent
        self.colour_pos = []
        self.anim_pos = []


def _blocks(model):
    vertex_block, index_block = b"", b""
    vertex_offsets, index_offsets = [], []
    for m in model.meshes:
        vertex_offsets.append(len(vertex_block))
        vertex_block += m.vertices
        index_offsets.append(len(index_block))
        index_block += m.index_bytes()
        vertex_block += b"\0" * (_align(len(vertex_block)) - len(vertex_block))
        index_block += b"\0" * (_align(len(index_block)) - len(index_block))
    return vertex_block, index_block, vertex_offsets, index_offsets


def _bounds(model):
    if model.bounds is not None:
        return model.bounds
    points = []
    for m in model.meshes:
        if m.fvf & FVF_POSITION_MASK in BETAS:
            for k in range(m.count):
                points.append(struct.unpack_from("<3f", m.vertices, k * m.stride))
    if not points:
        return (0.0, 0.0, 0.0), (0.0, 0.0, 0.0)
    return tuple(min(p[i] for p in points) for i in range(3)), tuple(max(p[i] for p in points) for i in range(3))


def build(model, version=CURRENT):
    """(file bytes, Layout) of a model in one of the three forms."""
    parts = model.opaque + model.translucent
    part_records = [p.record() for p in parts]
    attach = b""
    if model.attach is not None:
        attach = struct.pack("<6xH", len(model.attach))
        attach += b"".join(struct.pack("<HH4x", own, owner) for own, owner in model.attach)

    # Sizes of the pieces in their fixed order, each with whether it goes to the tail.
    pieces = [
        ("meshes", MESH_SIZE * len(model.meshes)),
        ("matrices", MATRIX_SIZE * len(model.matrices)),
        ("nodes", NODE_SIZE * len(model.nodes)),
        ("frames", FRAME_SIZE * len(model.frames)),
        ("materials", MATERIAL_SIZE * len(model.materials)),
        ("attach", len(attach)),
        ("colour_table", 4 * len(model.colour_materials)),
        ("colour", sum(_align(len(r)) for r in model.colour_materials)),
        ("anim_table", 4 * len(model.layer_anims)),
        ("anims", sum(_align(len(r)) for r in model.layer_anims)),
        ("opaque_table", 4 * len(model.opaque)),
        ("translucent_table", 4 * len(model.translucent)),
        ("parts", sum(_align(len(r)) for r in part_records)),
    ]
    lay = Layout()
    at = HEADER_SIZE
    for name, size in pieces:
        if name not in model.tail:
            lay.pos[name] = at
            at += _align(size)
    lay.head_size = at
    for name, size in pieces:
        if name in model.tail:
            lay.pos[name] = at
            at += _align(size)
    lay.tail_size = at - lay.head_size

    def runs(records, start):
        out, p = [], start
        for r in records:
            out.append(p)
            p += _align(len(r))
        return out

    lay.colour_pos = runs(model.colour_materials, lay.pos["colour"])
    lay.anim_pos = runs(model.layer_anims, lay.pos["anims"])
    lay.part_pos = runs(part_records, lay.pos["parts"])

    vertex_block, index_block, vertex_offsets, index_offsets = _blocks(model)
    first, second = (vertex_block, index_block) if model.vertex_first else (index_block, vertex_block)
    if model.vertex_first:
        lay.vertex_at, lay.index_at = lay.head_size, lay.head_size + len(vertex_block)
    else:
        lay.index_at, lay.vertex_at = lay.head_size, lay.head_size + len(index_block)
    total = lay.head_size + len(vertex_block) + len(index_block) + lay.tail_size
    lay.tail_at = lay.head_size + len(first) + len(second) if lay.tail_size else 0
    if lay.tail_size and lay.tail_size > len(vertex_block) + len(index_block):
        # The reader takes a main image larger than the tail offset for a file without tail.
        raise ValueError("a tail longer than the two blocks cannot be read back")

    image = bytearray(lay.head_size + lay.tail_size)
    lo, hi = _bounds(model)
    struct.pack_into("<4s4sIIHH3f3fHHHHHHIIII", image, 0, MAGIC, version, total, 0, 0, 0, *lo, *hi,
                     len(model.meshes), 0, len(model.frames), len(model.colour_materials), len(model.materials),
                     len(model.layer_anims), len(model.opaque), len(model.translucent),
                     len(vertex_block), len(index_block))

    def table_offset(name, count_or_flag=True):
        return lay.pos[name] if count_or_flag else 0

    struct.pack_into("<14I", image, 0x48,
                     table_offset("attach", model.attach is not None),
                     lay.pos["meshes"], lay.pos["matrices"], lay.pos["nodes"], lay.pos["frames"], 0,
                     table_offset("colour_table", bool(model.colour_materials)), lay.pos["materials"],
                     table_offset("anim_table", bool(model.layer_anims)),
                     lay.pos["opaque_table"], lay.pos["translucent_table"],
                     lay.vertex_at, lay.index_at, lay.tail_at)

    for i, m in enumerate(model.meshes):
        p = lay.pos["meshes"] + MESH_SIZE * i
        voff, ioff = vertex_offsets[i], index_offsets[i]
        if version == b"0200":
            voff = (voff - (p - lay.index_at)) & 0xFFFFFFFF
            ioff = (ioff - (p - lay.vertex_at)) & 0xFFFFFFFF
        struct.pack_into("<13I", image, p, m.fvf, m.stride, m.count, voff, 0, 0, 0, m.index_format,
                         len(m.indices) if m.index_format in (INDEX16, INDEX32) else 0, ioff, 0, 0, 0)
    for i, mat in enumerate(model.matrices):
        struct.pack_into("<16f", image, lay.pos["matrices"] + MATRIX_SIZE * i, *[v for row in mat for v in row])
    for name, records, size in (("nodes", [n.record() for n in model.nodes], NODE_SIZE),
                                ("frames", [f.record() for f in model.frames], FRAME_SIZE),
                                ("materials", [m.record() for m in model.materials], MATERIAL_SIZE)):
        for i, r in enumerate(records):
            image[lay.pos[name] + size * i:lay.pos[name] + size * (i + 1)] = r
    image[lay.pos["attach"]:lay.pos["attach"] + len(attach)] = attach
    for table, positions, records in (("colour_table", lay.colour_pos, model.colour_materials),
                                      ("anim_table", lay.anim_pos, model.layer_anims)):
        data = _offset_table(positions, lay.pos[table])
        image[lay.pos[table]:lay.pos[table] + len(data)] = data
        for p, r in zip(positions, records):
            image[p:p + len(r)] = r
    n = len(model.opaque)
    for table, positions in (("opaque_table", lay.part_pos[:n]), ("translucent_table", lay.part_pos[n:])):
        data = _offset_table(positions, lay.pos[table])
        image[lay.pos[table]:lay.pos[table] + len(data)] = data
    for p, r in zip(lay.part_pos, part_records):
        image[p:p + len(r)] = r

    head, tail = bytes(image[:lay.head_size]), bytes(image[lay.head_size:])
    return head + first + second + tail, lay


def write_model(model, version=CURRENT):
    return build(model, version)[0]


# --- vertices and shapes ---------------------------------------------------

def vertex_format(betas, normal=True, diffuse=True, tex=True):
    """(FVF, stride) of positions with 0-4 blend weights."""
    position = {0: FVF_XYZ, 1: FVF_XYZB1, 2: FVF_XYZB2, 3: FVF_XYZB3, 4: FVF_XYZB4}[betas]
    fvf = position | (FVF_NORMAL if normal else 0) | (FVF_DIFFUSE if diffuse else 0) | (FVF_TEX1 if tex else 0)
    return fvf, 12 + 4 * betas + (12 if normal else 0) + (4 if diffuse else 0) + (8 if tex else 0)


def pack_vertices(fvf, vertices):
    """vertices: (position, weights, normal, colour ARGB, uv); fields the FVF lacks are left out."""
    betas = BETAS[fvf & FVF_POSITION_MASK]
    out = b""
    for position, weights, normal, colour, uv in vertices:
        out += struct.pack("<3f", *position)
        out += struct.pack("<%df" % betas, *(list(weights) + [0.0] * betas)[:betas])
        if fvf & FVF_NORMAL:
            out += struct.pack("<3f", *normal)
        if fvf & FVF_DIFFUSE:
            out += struct.pack("<I", colour)
        if fvf & FVF_TEX1:
            out += struct.pack("<2f", *uv)
    return out


BOX_FACES = [  # normal, four corners as signs of (x, y, z)
    ((1, 0, 0), [(1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)]),
    ((-1, 0, 0), [(-1, -1, 1), (-1, 1, 1), (-1, 1, -1), (-1, -1, -1)]),
    ((0, 1, 0), [(-1, 1, -1), (-1, 1, 1), (1, 1, 1), (1, 1, -1)]),
    ((0, -1, 0), [(-1, -1, 1), (-1, -1, -1), (1, -1, -1), (1, -1, 1)]),
    ((0, 0, 1), [(1, -1, 1), (1, 1, 1), (-1, 1, 1), (-1, -1, 1)]),
    ((0, 0, -1), [(-1, -1, -1), (-1, 1, -1), (1, 1, -1), (1, -1, -1)]),
]
UV = [(0.0, 1.0), (0.0, 0.0), (1.0, 0.0), (1.0, 1.0)]


def box(centre, half, weights_of=lambda p: (), colour=0xFFFFFFFF, first=0):
    """24 vertices and 36 triangle-list indices (from first) of a box;
    weights_of(position) gives a corner's blend weights."""
    vertices, indices = [], []
    for normal, corners in BOX_FACES:
        base = first + len(vertices)
        for c, uv in zip(corners, UV):
            p = tuple(centre[i] + c[i] * half[i] for i in range(3))
            vertices.append((p, weights_of(p), tuple(float(v) for v in normal), colour, uv))
        indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return vertices, indices


def argb(colour):
    r, g, b, a = colour
    return (a << 24) | (r << 16) | (g << 8) | b


# --- samples ---------------------------------------------------------------

def tiny_model():
    """The smallest whole model: one mesh of three coloured vertices, one
    frame, one node, one material, one opaque draw part, no tail."""
    m = Model()
    fvf, stride = vertex_format(0, normal=False, tex=False)
    vertices = [((0.0, 0.0, 0.0), (), None, 0xFFFF0000, None), ((10.0, 0.0, 0.0), (), None, 0xFF00FF00, None),
                ((0.0, 20.0, 0.0), (), None, 0xFF0000FF, None)]
    m.meshes = [Mesh(fvf, stride, pack_vertices(fvf, vertices), INDEX16, [0, 1, 2])]
    m.frames = [Frame(None, (0.0, 0.0, 0.0))]
    m.nodes = [Node(0, 0)]
    m.matrices = [identity()]
    m.materials = [Material(flags=MAT_TEXTURED | (2 << MAT_FILTER_SHIFT))]
    m.opaque = [DrawPart(0, [0], [(TRIANGLE_LIST, 0, 3, 0, 1)], nodes=[0])]
    return m


def write(out, ctx, broken):
    for version in VERSIONS:
        ctx.write_file("samples/models/tiny_%s.xkmd" % version.decode("ascii"), write_model(tiny_model(), version))
