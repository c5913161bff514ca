"""The models and textures of the character kit (kit.py): one body model per
body with a model (its skeleton, a node per bone, the body's nine materials and
the colour materials its parts may borrow), the silhouette model, and a part
model with its texture for every variant entry. Part models are skinned to
the body's skeleton: their own frames hang from the body's bones through the
attach table, and some of their draw parts name the body's nodes directly.
Items (slot 6) are rigid models with three frames of their own.

Every model is packed by its id in "0211" form and written loose under
samples/models/ in "0211", "0210" and "0200" form. The variants together
carry every vertex format, index format, material, layer animation and draw-
part feature of the format; which one carries what is fixed here, so the
files are the same on every run.

--bench writes 200 larger models (kit.bench_model_ids()) packed the same way."""

import struct

import kit
import texture
import xkmd
from xkmd import DrawPart, Frame, Material, Mesh, Model, Node

NAME = "kit_models"
PACKAGE = "kit_models"
BENCH_PACKAGE = "bench_models"
TEXTURE_SIZE = 8


def loose_path(resource_id, version):
    return "samples/models/%08x_%s.xkmd" % (resource_id, version.decode("ascii"))


def texture_path(resource_id):
    return "samples/models/%08x.tex" % resource_id


# --- body models ---------------------------------------------------------

BODY_BOXES = [  # bone, half size (at body size 1)
    (1, (12, 8, 8)), (8, (14, 14, 8)), (9, (8, 9, 8)), (3, (5, 18, 5)), (6, (5, 18, 5)),
    (4, (5, 3, 8)), (7, (5, 3, 8)), (12, (4, 12, 4)), (17, (4, 12, 4)), (14, (3, 4, 3)), (19, (3, 4, 3)),
]
BODY_COLOURS = [0xFFE0B090, 0xFF603020, 0xFFC0C0C0, 0xFF808080, 0xFF202020, 0xFFFFFFFF, 0xFF4060A0,
                0xFFA04040, 0xFF40A040]


def body_materials():
    """Nine materials: 0, 1, 7 and 8 take the model's colour slots."""
    out = []
    for i in range(9):
        textured = i in (0, 2, 4, 6, 8)
        out.append(Material(flags=(xkmd.MAT_TEXTURED if textured else 0) | (2 << xkmd.MAT_FILTER_SHIFT)
                            | (2 << xkmd.MAT_MIP_SHIFT),
                            colorop=xkmd.TOP_MODULATE if textured else xkmd.TOP_SELECTARG1,
                            colorarg1=xkmd.TA_TEXTURE if textured else xkmd.TA_DIFFUSE,
                            alphaarg1=xkmd.TA_TEXTURE if textured else xkmd.TA_DIFFUSE))
    return out


def owner_colour_materials():
    """Colour materials 0-3 of each type; parts borrow them from their body."""
    return [
        xkmd.colour_material(0),
        xkmd.colour_material(1, ambient=(0.5, 0.5, 0.5, 1.0)),
        xkmd.colour_material(2, ambient=(0.3, 0.3, 0.3, 1.0), diffuse=(0.9, 0.8, 0.7), alpha=1.0),
        xkmd.colour_material(3, ambient=(0.2, 0.2, 0.2, 1.0), diffuse=(0.7, 0.7, 0.9), alpha=0.75,
                             specular=(1.0, 1.0, 1.0), power=16.0),
    ]


def skeleton_frames(skeleton):
    return [Frame(b.parent, b.translation, b.rotation, b.scale) for b in skeleton.bones]


def body_model(body):
    """The body: skeleton, one node per bone, a rigid box per main bone drawn
    with the bone and its parent as the two blend matrices."""
    sk = body.skeleton
    m = Model()
    m.frames = skeleton_frames(sk)
    m.nodes = [Node(b.number, b.number) for b in sk.bones]
    m.matrices = [sk.inverse_bind(b.number) for b in sk.bones]
    m.materials = body_materials()
    m.colour_materials = owner_colour_materials()
    fvf, stride = xkmd.vertex_format(1)
    vertices, indices = [], []
    for k, (bone, half) in enumerate(BODY_BOXES):
        centre = sk.bind_position(bone)
        v, i = xkmd.box(centre, tuple(h * body.size for h in half), lambda p: (1.0,),
                        BODY_COLOURS[k % 9], first=len(vertices))
        parent = sk.bones[bone].parent
        m.opaque.append(DrawPart(0, [k % 9], [(xkmd.TRIANGLE_LIST, len(vertices), 24, len(indices), 12)],
                                 flags=1 | (xkmd.PART_OWN_COLOUR if k < 4 else 0), nodes=[bone, parent],
                                 colour=k % 4))
        vertices += v
        indices += i
    m.meshes = [Mesh(fvf, stride, xkmd.pack_vertices(fvf, vertices), xkmd.INDEX16, indices)]
    return m


def silhouette_model(body):
    """One grey untextured box from the feet to the head on bone 1."""
    sk = body.skeleton
    m = Model()
    m.frames = skeleton_frames(sk)
    m.nodes = [Node(1, 1)]
    m.matrices = [sk.inverse_bind(1)]
    m.materials = [Material(flags=0, colorop=xkmd.TOP_SELECTARG1, colorarg1=xkmd.TA_DIFFUSE)]
    fvf, stride = xkmd.vertex_format(0, normal=False, tex=False)
    top = sk.bind_height(kit.HEAD)
    v, i = xkmd.box((0.0, top / 2, 0.0), (20.0 * body.size, top / 2, 12.0 * body.size), colour=0xFF808080)
    m.meshes = [Mesh(fvf, stride, xkmd.pack_vertices(fvf, v), xkmd.INDEX16, i)]
    m.opaque = [DrawPart(0, [0], [(xkmd.TRIANGLE_LIST, 0, 24, 0, 12)], nodes=[0],
                         flags=xkmd.PART_UNTEXTURED | xkmd.PART_NO_LIGHTING)]
    return m


# --- part models ---------------------------------------------------------

def tex_material(anim=None, **kw):
    flags = xkmd.MAT_TEXTURED | kw.pop("extra", 0)
    if anim is not None:
        flags |= xkmd.MAT_LAYER_ANIM
    return Material(flags=flags, anim=anim or 0, **kw)


# Layer materials that give the multi-pass modes: SELECTARG1 leaves the mode,
# MODULATE as the colour operation gives mode 1, as the alpha operation mode 2.
PLAIN = dict(colorop=xkmd.TOP_SELECTARG1, alphaop=xkmd.TOP_SELECTARG1)
COLOUR_MODULATE = dict(colorop=xkmd.TOP_MODULATE, alphaop=xkmd.TOP_SELECTARG1)
ALPHA_MODULATE = dict(colorop=xkmd.TOP_SELECTARG1, alphaop=xkmd.TOP_MODULATE)

# What each slot's models carry: blend weights (FVF betas), the draw part's
# weight count, the index format.
SLOT_FORMS = {
    0: (1, 1, xkmd.INDEX16),
    1: (2, 2, xkmd.INDEX16),
    2: (3, 3, xkmd.INDEX32),
    3: (0, 0, xkmd.INDEX16),
    4: (4, 3, xkmd.INDEX16),
    5: (1, 1, xkmd.INDEX16),
    6: (0, 0, xkmd.INDEX32),
}
ITEM_LENGTH = 40.0


def part_model(v, skeleton):
    """The model of one variant entry (kit.Variant) on its body's skeleton."""
    slot = v.slot
    betas, count, index_format = SLOT_FORMS[slot]
    fvf, stride = xkmd.vertex_format(betas)
    tint = kit.variant_tint(v)
    colour = 0xFFFFFFFF if tint else xkmd.argb(kit.flat_colour(v.model))
    if slot == 6:
        return item_model(v, fvf, stride, index_format, colour)
    m = Model()
    m.vertex_first = v.number % 2 == 0

    bones = kit.SLOT_BONES[slot]
    m.frames = [Frame(None, (0.0, 0.0, 0.0)) for _ in bones]
    m.attach = [(k, b) for k, b in enumerate(bones)]
    m.nodes = [Node(k, k) for k in range(len(bones))]
    m.matrices = [skeleton.inverse_bind(b) for b in bones]

    # Geometry: one box per bone, weighted to it (the first matrix of its part).
    size = skeleton.bind_height(kit.HEAD) / 155.0
    vertices, indices, spans = [], [], []
    for k, b in enumerate(bones):
        half = {0: (7, 8, 3), 1: (9, 4, 9), 3: (10, 5, 10), 4: (15, 10, 10), 5: (3, 4, 3)}.get(slot, (10, 10, 9))
        centre = skeleton.bind_position(b)
        if slot == 0:
            centre = (centre[0], centre[1], centre[2] + 6 * size)
        v_, i_ = xkmd.box(centre, tuple(h * size for h in half), lambda p: (1.0, 0.0, 0.0, 0.0)[:betas],
                          colour, first=len(vertices))
        spans.append((len(vertices), 24, len(indices), 12))
        vertices += v_
        indices += i_
    m.meshes = [Mesh(fvf, stride, xkmd.pack_vertices(fvf, vertices), index_format, indices)]

    def nodes_of(k):
        """The part's blend matrices: its own bone first, then others of the model."""
        own = [k] + [j for j in range(len(bones)) if j != k]
        return (own + [k] * count)[:count + 1]

    def group(k):
        first, n, start, prims = spans[k]
        return [(xkmd.TRIANGLE_LIST, first, n, start, prims)]

    builder = PART_BUILDERS[slot]
    builder(m, v, count, nodes_of, group, len(bones))
    if v.number % 2 == 1 and slot in (0, 2, 3):
        m.tail = ("colour", "anims", "parts")
    return m


def face_parts(m, v, count, nodes_of, group, n):
    near = v.number % 2 == 1
    m.materials = [tex_material(extra=(1 << xkmd.MAT_FILTER_SHIFT) | (1 << xkmd.MAT_MIP_SHIFT))]
    flags = count | xkmd.PART_NO_LIGHTING | ((2 if near else 0) << xkmd.PART_DEPTH_BIAS_SHIFT)
    for k in range(n):
        m.opaque.append(DrawPart(0, [0], group(k), flags=flags, nodes=nodes_of(k)))


def hair_parts(m, v, count, nodes_of, group, n):
    m.layer_anims = [xkmd.layer_animation(xkmd.ANIM_SCROLL, False, 0.25, -0.5)]
    m.materials = [tex_material(anim=0, address=(xkmd.ADDRESS_WRAP, xkmd.ADDRESS_CLAMP))]
    m.opaque.append(DrawPart(0, [0], group(0), flags=count, nodes=nodes_of(0)))
    m.translucent.append(DrawPart(0, [0], group(1), nodes=nodes_of(1),
                                  flags=count | xkmd.PART_BLEND | xkmd.PART_NO_DEPTH_WRITE, blend=(5, 6)))


def costume_parts(m, v, count, nodes_of, group, n):
    """Own colour materials of types 0-3; parts of one, two and three layers
    giving multi-pass modes 0-3; tile animations counting seconds and frames;
    a second mesh without an index buffer that no part draws."""
    m.colour_materials = owner_colour_materials()
    m.layer_anims = [
        xkmd.layer_animation(xkmd.ANIM_TILE, False, (4, 2), 8.0),
        xkmd.layer_animation(xkmd.ANIM_TILE, True, (2, 2), 3),
        xkmd.layer_animation(xkmd.ANIM_SCROLL, True, 0.01, 0.0),
    ]
    m.materials = [
        tex_material(**COLOUR_MODULATE),  # 0: mode 1 at layer 0
        tex_material(**PLAIN),  # 1
        tex_material(anim=0, address=(xkmd.ADDRESS_MIRRORONCE, xkmd.ADDRESS_BORDER), **ALPHA_MODULATE),  # 2
        tex_material(anim=1, extra=xkmd.MAT_TEXGEN_REFLECTION | xkmd.MAT_RESULT_TEMP, **COLOUR_MODULATE),
        Material(flags=xkmd.MAT_COLORARG0 | xkmd.MAT_ALPHAARG0 | xkmd.MAT_FACTOR, colorarg0=xkmd.TA_CURRENT,
                 alphaarg0=xkmd.TA_CURRENT, factor=0x80FFFFFF, **PLAIN),  # 4: untextured
        tex_material(anim=2, extra=xkmd.MAT_TEXGEN_NORMAL | (3 << xkmd.MAT_FILTER_SHIFT), **PLAIN),  # 5
    ]
    layers = [
        [0],  # one layer: mode 0 whatever it says
        [1, 3],  # mode 1
        [1, 2],  # mode 2
        [0, 2, 4],  # mode 1, then 3 with more than two textures (2 with two)
        [5, 3, 2],  # mode 1 then 3
    ]
    for k in range(n):
        colour_bits = [xkmd.PART_OWN_COLOUR, xkmd.PART_OWNER_COLOUR, xkmd.PART_OWN_COLOUR | xkmd.PART_OWNER_COLOUR,
                       0][k % 4]
        part = DrawPart(0, layers[k % len(layers)], group(k), flags=count | colour_bits, nodes=nodes_of(k),
                        colour=k % 4)
        (m.opaque if k < 6 else m.translucent).append(part)
        if k >= 6:
            part.flags |= xkmd.PART_BLEND | (k << xkmd.PART_DEPTH_BIAS_SHIFT)
            part.blend = (2, 2)
    fvf, stride = xkmd.vertex_format(0, normal=False, tex=False)
    points = [((float(x), 0.0, float(z)), (), None, 0xFFFFFFFF, None) for x in (0, 10) for z in (0, 10)]
    m.meshes.append(Mesh(fvf, stride, xkmd.pack_vertices(fvf, points), xkmd.NO_INDEX_BUFFER, []))


def head_gear_parts(m, v, count, nodes_of, group, n):
    """One matrix, taken from the body's node of the head (owner bone 0);
    the owner's colour materials; an image-flip animation."""
    m.layer_anims = [xkmd.layer_animation(xkmd.ANIM_FLIP, v.number % 2 == 1, 2, 4 if v.number % 2 else 2.0)]
    m.materials = [tex_material(anim=0, image=0, extra=xkmd.MAT_TEXGEN_POSITION)]
    m.opaque.append(DrawPart(0, [0], group(0), nodes=[kit.HEAD], colour=v.number % 4,
                             flags=xkmd.part_owner_bone(0) | xkmd.PART_OWNER_COLOUR | xkmd.PART_ALPHA_TEST))


def equipment_parts(m, v, count, nodes_of, group, n):
    """Four blend matrices: the own two, then the body's nodes 1 and 2 (owner bones 2 and 3)."""
    m.materials = [tex_material(address=(xkmd.ADDRESS_MIRROR, xkmd.ADDRESS_WRAP))]
    for k in range(n):
        nodes = nodes_of(k)[:2] + [kit.HIPS, 2]
        m.opaque.append(DrawPart(0, [0], group(k), nodes=nodes,
                                 flags=count | xkmd.part_owner_bone(2) | xkmd.part_owner_bone(3)
                                 | xkmd.PART_OWNER_POSE))


def hand_parts(m, v, count, nodes_of, group, n):
    """Nodes whose animated frame is the body's hand bone (owner frame flag);
    the second blend matrix is the body's node of the wrist (owner bone 1)."""
    m.nodes = [Node(k, b, owner=True) for k, b in enumerate(kit.SLOT_BONES[5])]
    m.materials = [tex_material()]
    wrists = [kit.LEFT_WRIST, kit.RIGHT_WRIST]
    for k in range(n):
        m.opaque.append(DrawPart(0, [0], group(k), flags=count | xkmd.part_owner_bone(1),
                                 nodes=[k, wrists[k]]))


PART_BUILDERS = {0: face_parts, 1: hair_parts, 2: costume_parts, 3: head_gear_parts, 4: equipment_parts,
                 5: hand_parts}


def item_model(v, fvf, stride, index_format, colour):
    """A rigid item along +y from its grip: three frames (grip, middle, tip),
    no attach table (the character hangs frame 0 from the connector), nodes
    without animated frame for the handle, with one for the blade."""
    m = Model()
    m.vertex_first = v.number % 2 == 0
    third = ITEM_LENGTH / 3
    m.frames = [Frame(None, (0.0, 0.0, 0.0)), Frame(0, (0.0, third, 0.0)), Frame(1, (0.0, third, 0.0))]
    m.nodes = [Node(0), Node(1, 1)]
    m.matrices = [xkmd.identity(), [[1.0, 0, 0, 0], [0, 1.0, 0, 0], [0, 0, 1.0, 0], [0, -third, 0, 1.0]]]
    m.materials = [tex_material(), Material(flags=0, **PLAIN)]
    handle, hi = xkmd.box((0.0, third / 2, 0.0), (2.0, third / 2, 2.0), colour=colour)
    blade, bi = xkmd.box((0.0, 2 * third, 0.0), (1.0, third, 3.0), colour=colour, first=24)
    m.meshes = [Mesh(fvf, stride, xkmd.pack_vertices(fvf, handle + blade), index_format, hi + bi)]
    m.opaque.append(DrawPart(0, [0], [(xkmd.TRIANGLE_LIST, 0, 24, 0, 12)], nodes=[0]))
    m.opaque.append(DrawPart(0, [1], [(xkmd.TRIANGLE_LIST, 24, 24, 36, 12)], nodes=[1],
                             flags=xkmd.PART_UNTEXTURED))
    return m


# --- textures ------------------------------------------------------------

def part_texture(v):
    """A flat-coloured texture (the body's tint where it has one); head gear
    has the two images its flip animation walks."""
    colour = kit.variant_tint(v) or kit.flat_colour(v.texture)
    images = [texture.argb_image(TEXTURE_SIZE, TEXTURE_SIZE, [colour])]
    if v.slot == 3:
        second = (255 - colour[0], 255 - colour[1], 255 - colour[2], 255)
        images.append(texture.argb_image(TEXTURE_SIZE, TEXTURE_SIZE, [second]))
    return texture.xftx(images)


# --- the kit -------------------------------------------------------------

def kit_models():
    """[(model id, Model)] of the whole kit, in id order of writing."""
    out = []
    for b in kit.BODIES:
        if b.model >= 0:
            out.append((kit.model_id(b.model), body_model(b)))
        if b.silhouette > 0:
            out.append((kit.model_id(b.silhouette), silhouette_model(kit.body(b.model_body))))
    for v in kit.all_variants():
        out.append((v.model_id, part_model(v, kit.skeleton_of(v.body))))
    return out


def kit_textures():
    return [(v.texture_id, part_texture(v)) for v in kit.all_variants()]


def write(out, ctx, broken):
    for resource_id, model in kit_models():
        for version in xkmd.VERSIONS:
            data = xkmd.write_model(model, version)
            ctx.write_file(loose_path(resource_id, version), data)
            if version == xkmd.CURRENT:
                ctx.pack(resource_id, data, PACKAGE)
    for resource_id, data in kit_textures():
        ctx.write_file(texture_path(resource_id), data)
        ctx.pack(resource_id, data, PACKAGE)
    if broken:
        write_broken(ctx)


# --- bench ---------------------------------------------------------------

BENCH_GRID = 32


def bench_model(k):
    """A 32 x 32 grid of skinned vertices between the hips and the chest."""
    sk = kit.skeleton_of(0)
    m = Model()
    m.frames = skeleton_frames(sk)
    m.nodes = [Node(kit.HIPS, kit.HIPS), Node(kit.CHEST, kit.CHEST)]
    m.matrices = [sk.inverse_bind(kit.HIPS), sk.inverse_bind(kit.CHEST)]
    m.materials = [tex_material()]
    fvf, stride = xkmd.vertex_format(1)
    colour = xkmd.argb(kit.flat_colour(kit.BENCH_MODEL_BASE + k))
    vertices = []
    for row in range(BENCH_GRID):
        for col in range(BENCH_GRID):
            t = row / (BENCH_GRID - 1)
            p = (-20.0 + 40.0 * col / (BENCH_GRID - 1), 80.0 + 50.0 * t, 10.0 + (k % 7))
            vertices.append((p, (1.0 - t,), (0.0, 0.0, 1.0), colour, (col / (BENCH_GRID - 1), t)))
    indices = []
    for row in range(BENCH_GRID - 1):
        for col in range(BENCH_GRID - 1):
            a = row * BENCH_GRID + col
            indices += [a, a + BENCH_GRID, a + 1, a + 1, a + BENCH_GRID, a + BENCH_GRID + 1]
    m.meshes = [Mesh(fvf, stride, xkmd.pack_vertices(fvf, vertices), xkmd.INDEX16, indices)]
    m.opaque = [DrawPart(0, [0], [(xkmd.TRIANGLE_LIST, 0, len(vertices), 0, len(indices) // 3)], flags=1,
                         nodes=[0, 1])]
    return m


def write_bench(out, ctx):
    for k, resource_id in enumerate(kit.bench_model_ids()):
        ctx.pack(resource_id, xkmd.write_model(bench_model(k)), BENCH_PACKAGE)


# --- broken variants -----------------------------------------------------

def broken_base():
    """The model the broken variants damage: body 0's first costume (attach
    table, colour materials, layer animations, two meshes, no tail)."""
    v = kit.variant(kit.MODEL_BODY_IDS[0], 2, 0)
    return part_model(v, kit.skeleton_of(v.body))


def broken_models():
    """[(file name, what differs, bytes)] of every damaged model."""
    model = broken_base()
    good, lay = xkmd.build(model)
    out = []

    def patch(name, rule, fmt, at, *values):
        data = bytearray(good)
        struct.pack_into(fmt, data, at, *values)
        out.append((name, rule, bytes(data)))

    total = len(good)
    vsize, isize = struct.unpack_from("<II", good, 0x40)
    main_size = lay.head_size
    mesh0 = lay.pos["meshes"]
    part0 = lay.part_pos[0]
    stride, vcount = struct.unpack_from("<II", good, mesh0 + 4)
    icount = struct.unpack_from("<I", good, mesh0 + 0x20)[0]
    frames, nodes, mats = len(model.frames), len(model.nodes), len(model.materials)

    out.append(("header_short.xkmd", "header under 128 bytes", good[:100]))
    patch("magic_xkmx.xkmd", "magic XKMX", "<4s", 0, b"XKMX")
    patch("version_0199.xkmd", "version 0199", "<4s", 4, b"0199")
    patch("load_tag_set.xkmd", "load tag [0x12] = 1 in the file", "<H", 0x12, 1)
    patch("total_below_blocks.xkmd", "total size smaller than the vertex and index blocks", "<I", 8,
          vsize + isize - 1)
    patch("tail_past_end.xkmd", "tail offset past the end of the file", "<I", 0x7C, total + 64)
    patch("block_outside.xkmd", "index block starting past the end of the file", "<I", 0x78, total + 16)
    patch("mesh_vertex_range.xkmd", "mesh 0's vertex range (offset + count x stride) leaves the vertex block",
          "<I", mesh0 + 8, vsize // stride + 1)
    patch("mesh_index_range.xkmd", "mesh 0's index range leaves the index block", "<I", mesh0 + 0x20,
          isize // 4 + 1)
    patch("table_offset_past_head.xkmd", "node table offset past the main image", "<I", 0x54, main_size + 16)
    patch("part_entry_past_image.xkmd", "opaque draw-part table entry past the image", "<I",
          lay.pos["opaque_table"], 0x7FFFFF00)
    patch("layer_count_0.xkmd", "draw part with layer count 0", "<H", part0 + 0x0C, 0)
    patch("layer_count_9.xkmd", "draw part with layer count 9", "<H", part0 + 0x0C, 9)
    patch("material_index.xkmd", "draw part layer naming a material past the table", "<H", part0 + 0x10, mats)
    patch("mesh_index.xkmd", "draw part naming a mesh past the table", "<H", part0 + 0x06, len(model.meshes))
    patch("node_index.xkmd", "draw part blend matrix naming a node past the table", "<H", part0 + 0x20, nodes)
    patch("colour_material_index.xkmd", "draw part naming a colour material past the table", "<H", part0 + 0x08,
          len(model.colour_materials))
    anim_material = next(i for i, m in enumerate(model.materials) if m.flags & xkmd.MAT_LAYER_ANIM)
    patch("layer_anim_index.xkmd", "material naming a layer animation past the table", "<H",
          lay.pos["materials"] + xkmd.MATERIAL_SIZE * anim_material + 6, len(model.layer_anims))
    patch("node_frame_past.xkmd", "node naming a frame past the frame count", "<HH", lay.pos["nodes"], frames,
          frames)
    data = bytearray(good)
    struct.pack_into("<H", data, lay.pos["frames"] + 2, 1)
    struct.pack_into("<H", data, lay.pos["frames"] + xkmd.FRAME_SIZE + 2, 0)
    out.append(("frame_cycle.xkmd", "frames 0 and 1 are each other's parent", bytes(data)))
    patch("group_count_past_record.xkmd", "primitive group count past the draw-part record", "<I", part0 + 0x28,
          1000)
    patch("group_indices_leave_mesh.xkmd", "primitive group whose indices leave the mesh", "<I", part0 + 0x2C + 12,
          icount - 3)
    patch("attach_count_past_table.xkmd", "attach count past the table", "<H", lay.pos["attach"] + 6, 1000)
    return out


def kit_id_twice_index():
    """The kit's package listed in an index with its first three models, then
    a second package listing the first of them again: an id in two packages."""
    import packed_index as pi
    ids = [i for i, _ in kit_models()][:3]
    name = b"0001/pk0_" + PACKAGE.encode("ascii") + b".pak"
    data = pi.package_block(len(ids), name) + b"".join(pi.entry_block(i, e) for e, i in enumerate(ids))
    data += pi.package_block(1, b"0001/pk0_kit_copy.pak") + pi.entry_block(ids[0], 0)
    return pi.scramble(data)


BROKEN_FOLDER = "broken/models/"
KIT_ID_TWICE = BROKEN_FOLDER + "index_kit_id_twice.tbl"


def write_broken(ctx):
    for name, rule, data in broken_models():
        ctx.write_file(BROKEN_FOLDER + name, data)
        ctx.note_broken(BROKEN_FOLDER + name, rule)
    ctx.write_file(KIT_ID_TWICE, kit_id_twice_index())
    ctx.note_broken(KIT_ID_TWICE, "one kit id in two packages")
