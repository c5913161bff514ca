"""Fixed models of the kit: furniture and props chosen by fixed-model number,
one model (0x05000000 + n) and one texture (0x05000000 + 2000 + n) each,
packed into the index of top byte 5. Model 1 carries its effect at connector
point 1, so it has a second frame at its top; 682 and 683 are the large
models the camera may stand inside."""

import kit
import texture
import xkmd
from xkmd import DrawPart, Frame, Material, Mesh, Model, Node

NAME = "fixed_models"
PACKAGE = "fixed_models"

# number -> (half size x, y, z)
SHAPES = {1: (20.0, 30.0, 20.0), 2: (40.0, 15.0, 25.0), 682: (300.0, 200.0, 300.0), 683: (250.0, 180.0, 400.0)}
TEXTURE_SIZE = 8


def fixed_model(number):
    half = SHAPES[number]
    top = 2 * half[1]
    m = Model()
    m.frames = [Frame(None, (0.0, 0.0, 0.0))]
    m.nodes = [Node(0)]
    m.matrices = [xkmd.identity()]
    if kit.FIXED_MODELS[number][1] == 1:
        m.frames.append(Frame(0, (0.0, top, 0.0)))  # the effect's connector point
    m.materials = [Material(flags=xkmd.MAT_TEXTURED | (2 << xkmd.MAT_FILTER_SHIFT))]
    fvf, stride = xkmd.vertex_format(0)
    v, i = xkmd.box((0.0, half[1], 0.0), half, colour=0xFFFFFFFF)
    m.meshes = [Mesh(fvf, stride, xkmd.pack_vertices(fvf, v), xkmd.INDEX16, i)]
    m.opaque = [DrawPart(0, [0], [(xkmd.TRIANGLE_LIST, 0, 24, 0, 12)], nodes=[0])]
    return m


def fixed_texture(number):
    return texture.xftx([texture.argb_image(TEXTURE_SIZE, TEXTURE_SIZE, [kit.flat_colour(number + 2000)])])


def files():
    """[(resource id, bytes)]: each model, then its texture."""
    out = []
    for n in sorted(kit.FIXED_MODELS):
        out.append((kit.fixed_model_id(n), xkmd.write_model(fixed_model(n))))
        out.append((kit.fixed_texture_id(n), fixed_texture(n)))
    return out


def write(out, ctx, broken):
    for resource_id, data in files():
        ctx.write_file("samples/models/%08x.%s" % (resource_id, "xkmd" if resource_id < kit.fixed_texture_id(0)
                                                     else "tex"), data)
        ctx.pack(resource_id, data, PACKAGE)
