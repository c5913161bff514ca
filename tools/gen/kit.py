"""The character kit: one definition of the bodies, their skeletons, the part
slots and their variants, and the resource id of every model, texture, cloth
and motion of the kit. The model writer (xkmd.py, fixed_models.py), the motion
writer and the part tables all take their numbers from here, so that what one
of them names the others write.

Resource ids: the upper 16 bits name the family, the lower 16 bits the number.
Every character family has top byte 0 and so lives in the first packed index
("0001/0000.tbl"); fixed models (top byte 5) live in "0001/fi0000.tbl".

Skeletons: frames are kept in the model file's rest-pose form (parent, local
translation, rotation quaternion x, y, z, w, scale). Matrices are row-vector
4x4 (a point is v x M, translation in row 3); a frame's local matrix is
scale x rotation x translation and its bind matrix is local x bind(parent).
The rest pose stands with both feet (bones 4 and 7) at y 0; +z is forward.
"""

import math

NAME = "kit"

# --- resource id families ------------------------------------------------

MODEL_FAMILY = 0x00010000
TEXTURE_FAMILY = 0x00650000
CLOTH_FAMILY = 0x00960000
BODY_MOTION_FAMILY = 0x00C90000
FACE_MOTION_FAMILY = 0x00CA0000
FIXED_MODEL_BASE = 0x05000000
FIXED_TEXTURE_OFFSET = 2000

# The packed index of each top byte: index file, top byte.
INDEX_OF_TOP_BYTE = {
    0: "0001/0000.tbl",
    3: "0001/0001.tbl",
    2: "0001/0002.tbl",
    4: "0010/0000/10000000.tbl",
    5: "0001/fi0000.tbl",
}


def model_id(number):
    return MODEL_FAMILY | (number & 0xFFFF)


def texture_id(number):
    return TEXTURE_FAMILY | (number & 0xFFFF)


def cloth_id(number):
    return CLOTH_FAMILY | (number & 0xFFFF)


def body_motion_id(index):
    return BODY_MOTION_FAMILY | (index & 0xFFFF)


def face_motion_id(index):
    return FACE_MOTION_FAMILY | (index & 0xFFFF)


def fixed_model_id(number):
    return FIXED_MODEL_BASE + number


def fixed_texture_id(number):
    return FIXED_MODEL_BASE + FIXED_TEXTURE_OFFSET + number


def index_file_of(resource_id):
    """The index file that holds an id (by its top byte), or None."""
    return INDEX_OF_TOP_BYTE.get(resource_id >> 24)


# --- quaternions and matrices (row-vector convention) ----------------------

def quat_axis(axis, radians):
    """Rotation quaternion (x, y, z, w) about a unit axis."""
    s = math.sin(radians / 2.0)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(radians / 2.0))


IDENTITY_QUAT = (0.0, 0.0, 0.0, 1.0)


def quat_matrix(q):
    """The rotation matrix of q for row vectors (v x M rotates v by q)."""
    x, y, z, w = q
    return [
        [1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w), 0.0],
        [2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w), 0.0],
        [2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y), 0.0],
        [0.0, 0.0, 0.0, 1.0],
    ]


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(4)) for j in range(4)] for i in range(4)]


def local_matrix(translation, rotation, scale=(1.0, 1.0, 1.0)):
    m = quat_matrix(rotation)
    for i in range(3):
        for j in range(3):
            m[i][j] *= scale[i]
    m[3] = [translation[0], translation[1], translation[2], 1.0]
    return m


def rigid_inverse(m):
    """Inverse of a rotation + translation matrix (no scale)."""
    r = [[m[j][i] for j in range(3)] for i in range(3)]
    t = m[3][:3]
    out = [[r[i][0], r[i][1], r[i][2], 0.0] for i in range(3)]
    out.append([-sum(t[k] * r[k][j] for k in range(3)) for j in range(3)] + [1.0])
    return out


def transform_point(p, m):
    return tuple(p[0] * m[0][j] + p[1] * m[1][j] + p[2] * m[2][j] + m[3][j] for j in range(3))


# --- skeletons -----------------------------------------------------------

class Bone:
    """One frame of a skeleton in its rest pose."""

    def __init__(self, number, name, parent, translation, rotation=IDENTITY_QUAT, scale=(1.0, 1.0, 1.0)):
        self.number = number
        self.name = name
        self.parent = parent  # None for a root
        self.translation = tuple(float(v) for v in translation)
        self.rotation = tuple(float(v) for v in rotation)
        self.scale = tuple(float(v) for v in scale)


ROOT = 0
HIPS = 1
LEFT_FOOT = 4
RIGHT_FOOT = 7
CHEST = 8
HEAD = 9
LEFT_WRIST = 13
OTHER_HAND = 14  # the left hand: slot 7's connector
RIGHT_ELBOW = 17
RIGHT_WRIST = 18
RIGHT_HAND = 19  # slot 6's connector
HAIR = 23

FEET = (LEFT_FOOT, RIGHT_FOOT)

_DOWN = quat_axis((0.0, 0.0, 1.0), -math.pi / 2)  # local +x points down, local +y outwards (left)
_HEAD_FORWARD = quat_axis((0.0, 1.0, 0.0), -math.pi / 2)  # the head's local x axis looks forward (+z)

# number, name, parent, translation (at scale 1), rotation
_BONES = [
    (0, "root", None, (0, 0, 0), IDENTITY_QUAT),
    (1, "hips", 0, (0, 90, 0), IDENTITY_QUAT),
    (2, "left thigh", 1, (10, -5, 0), IDENTITY_QUAT),
    (3, "left knee", 2, (0, -42, 2), IDENTITY_QUAT),
    (4, "left foot", 3, (0, -43, -2), IDENTITY_QUAT),
    (5, "right thigh", 1, (-10, -5, 0), IDENTITY_QUAT),
    (6, "right knee", 5, (0, -42, 2), IDENTITY_QUAT),
    (7, "right foot", 6, (0, -43, -2), IDENTITY_QUAT),
    (8, "chest", 1, (0, 35, 0), IDENTITY_QUAT),
    (9, "head", 8, (0, 30, 0), _HEAD_FORWARD),
    (10, "left shoulder", 8, (6, 20, 0), _DOWN),
    (11, "left upper arm", 10, (0, 12, 0), IDENTITY_QUAT),
    (12, "left elbow", 11, (28, 0, 0), IDENTITY_QUAT),
    (13, "left wrist", 12, (24, 0, 0), IDENTITY_QUAT),
    (14, "left hand", 13, (8, 0, 0), IDENTITY_QUAT),
    (15, "right shoulder", 8, (-6, 20, 0), _DOWN),
    (16, "right upper arm", 15, (0, -12, 0), IDENTITY_QUAT),
    (17, "right elbow", 16, (28, 0, 0), IDENTITY_QUAT),
    (18, "right wrist", 17, (24, 0, 0), IDENTITY_QUAT),
    (19, "right hand", 18, (8, 0, 0), IDENTITY_QUAT),
    (20, "left toe", 4, (0, 0, 12), IDENTITY_QUAT),
    (21, "right toe", 7, (0, 0, 12), IDENTITY_QUAT),
    (22, "jaw", 9, (6, -6, 0), IDENTITY_QUAT),
    (23, "hair", 9, (-8, 10, 0), IDENTITY_QUAT),
]
BONE_COUNT = len(_BONES)


class Skeleton:
    """The frames of one body model; bones[i].number == i."""

    def __init__(self, bones):
        self.bones = bones
        self._bind = None

    def __len__(self):
        return len(self.bones)

    def bind_matrices(self):
        """Model-space matrix of every frame in the rest pose."""
        if self._bind is None:
            out = [None] * len(self.bones)

            def solve(i):
                if out[i] is None:
                    b = self.bones[i]
                    m = local_matrix(b.translation, b.rotation, b.scale)
                    out[i] = m if b.parent is None else mat_mul(m, solve(b.parent))
                return out[i]

            for i in range(len(self.bones)):
                solve(i)
            self._bind = out
        return self._bind

    def bind_position(self, bone):
        return tuple(self.bind_matrices()[bone][3][:3])

    def bind_height(self, bone):
        """The y of a bone in the rest pose (model space)."""
        return self.bind_position(bone)[1]

    def inverse_bind(self, bone):
        return rigid_inverse(self.bind_matrices()[bone])


def make_skeleton(size):
    """The kit's frame layout scaled by size (the feet stay at y 0)."""
    return Skeleton([Bone(n, name, parent, tuple(v * size for v in t), q)
                     for n, name, parent, t, q in _BONES])


# --- bodies --------------------------------------------------------------

class Body:
    """One body id of the kit. model: body model number, -1 = the default body
    of the sex (id AND 1); silhouette: model number, 0 = none; sizes: body size
    values 1-3; height_offset: the special kind's height offset (the "rate");
    remaps: the body takes the special kinds' state and action remaps; tint: the
    one flat colour of every texture of its parts, drawn on white vertices (a
    hue that a screenshot finds nowhere else), or None."""

    def __init__(self, body_id, model, silhouette, size, height_offset=0.0, remaps=False, note="", tint=None):
        self.id = body_id
        self.model = model
        self.silhouette = silhouette
        self.size = size
        self.sizes = (160.0 * size, 40.0 * size, 30.0 * size)
        self.height_offset = height_offset
        self.remaps = remaps
        self.note = note
        self.tint = tint
        self.skeleton = make_skeleton(size) if model >= 0 else None

    @property
    def sex(self):
        return self.id & 1

    @property
    def model_body(self):
        """The body whose model and variants this body uses."""
        return self.id if self.model >= 0 else self.id & 1


# Model numbers above 118: the packed-index samples of the first index hold
# ids 0x00010001 + 3k (k < 40), which are model ids too.
BODIES = [
    Body(0, 910, 0, 1.0, note="default body of sex 0"),
    Body(1, 911, 0, 0.95, note="default body of sex 1, flat magenta", tint=(255, 0, 255, 255)),
    Body(2, -1, 0, 1.0, note="no model: falls back to body 0"),
    Body(3, 913, 903, 1.0, note="with a silhouette model"),
    Body(127, 927, 0, 0.8, height_offset=1.5, remaps=True, note="special kind: rate 1.5, state and action remaps"),
    Body(239, 939, 0, 1.6, note="high body"),
]
BODY_IDS = [b.id for b in BODIES]
MODEL_BODY_IDS = [b.id for b in BODIES if b.model >= 0]


def body(body_id):
    for b in BODIES:
        if b.id == body_id:
            return b
    raise KeyError(body_id)


def skeleton_of(body_id):
    """The skeleton a body is drawn with (body 2 uses body 0's)."""
    return body(body(body_id).model_body).skeleton


# --- part slots and variants ---------------------------------------------

SLOT_COUNT = 9  # slots 0-8 of a character model
TABLE_SLOT_COUNT = 7  # slots 0-6 have their own variant lists; 7 and 8 use slot 6's

SLOT_NAMES = ["face", "hair", "costume", "head gear", "equipment", "hands", "item", "other hand item", "carried item"]

# The bones each slot's models are skinned to (items hang from their connector).
SLOT_BONES = {
    0: [HEAD, 22],
    1: [HEAD, HAIR],
    2: [HIPS, CHEST, 2, 5, 3, 6, 11, 16],
    3: [HEAD],
    4: [CHEST, HIPS],
    5: [OTHER_HAND, RIGHT_HAND],
    6: [],
}

# Per table slot: the role of variant 0, 1, ... (the variant number is the
# entry's place in the body's list of that slot).
SLOT_VARIANTS = {
    0: ["far face", "near face", "far face 2", "near face 2"],
    1: ["hair", "hair under head gear kind 1"],
    2: ["costume motion kind 0", "costume motion kind 1", "costume motion kind 2",
        "costume motion kind 3", "costume motion kind 4", "costume motion kind 5"],
    3: ["head gear kind 0", "head gear kind 1", "head gear kind 2", "head gear replacing the face"],
    4: ["equipment by costume kind 0", "equipment by costume kind 1", "equipment by costume kind 2",
        "equipment by costume kind 3", "equipment without costume"],
    5: ["open hands", "hands of the hands layer", "holding hands"],
    6: ["right-hand item", "other-hand item", "carried item", "item with cloth"],
}

# (slot, variant) -> cloth count. Cloth numbers of the kit are never written
# (cloth files come later), so the cloth request and its skip on failure run.
CLOTH_COUNTS = {(1, 0): 1, (2, 1): 2, (2, 2): 3, (6, 3): 1}
CLOTH_NUMBER_BASE = 7000
# Frames of item and costume models: slot 8 hangs from a costume frame
# (connector 0, 1, or the carry kind 2 and above) and sounds play at bone 2 of a held item.
ITEM_FRAME_COUNT = 3
COSTUME_FRAME_COUNT = 8  # one frame per bone the costume is skinned to

PART_MODEL_STRIDE = 1000  # part model numbers: 1000 x (1 + body order) + 100 x slot + variant


class Variant:
    """A 12-byte body part entry: model number, texture number, cloth numbers."""

    def __init__(self, body_id, slot, number, role, model, texture, cloth):
        self.body = body_id
        self.slot = slot
        self.number = number
        self.role = role
        self.model = model
        self.texture = texture
        self.cloth = tuple(cloth)

    @property
    def model_id(self):
        return model_id(self.model)

    @property
    def texture_id(self):
        return texture_id(self.texture)

    @property
    def cloth_ids(self):
        return [cloth_id(c) for c in self.cloth]


def _variant(body_id, slot, number):
    order = MODEL_BODY_IDS.index(body_id)
    n = PART_MODEL_STRIDE * (1 + order) + 100 * slot + number
    count = CLOTH_COUNTS.get((slot, number), 0)
    cloth = [CLOTH_NUMBER_BASE + 200 * order + 20 * slot + 4 * number + k for k in range(count)]
    return Variant(body_id, slot, number, SLOT_VARIANTS[slot][number], n, n, cloth)


def variants(body_id, slot):
    """The variant list of (body, slot): empty for a body without a model."""
    if body_id not in MODEL_BODY_IDS or slot not in SLOT_VARIANTS:
        return []
    return [_variant(body_id, slot, k) for k in range(len(SLOT_VARIANTS[slot]))]


def variant(body_id, slot, number):
    """The variant entry or None (slots 7 and 8 read slot 6's list)."""
    slot = 6 if slot in (7, 8) else slot
    found = variants(body_id, slot)
    return found[number] if 0 <= number < len(found) else None


def all_variants():
    return [v for b in MODEL_BODY_IDS for s in range(TABLE_SLOT_COUNT) for v in variants(b, s)]


# --- every model and texture of the kit ----------------------------------

def body_models():
    """[(model number, body id, kind)] with kind "body" or "silhouette"."""
    out = []
    for b in BODIES:
        if b.model >= 0:
            out.append((b.model, b.id, "body"))
        if b.silhouette > 0:
            out.append((b.silhouette, b.id, "silhouette"))
    return out


def model_ids():
    """Every model id the kit writes (bodies, silhouettes, parts)."""
    return [model_id(n) for n, _, _ in body_models()] + [v.model_id for v in all_variants()]


def texture_ids():
    return [v.texture_id for v in all_variants()]


def named_cloth_ids():
    """Cloth ids named by variants; none of them is written."""
    return [i for v in all_variants() for i in v.cloth_ids]


# Fixed models of the kit: number -> (effect-table id or 1148, connector point).
NO_EFFECT = 1148
FIXED_MODELS = {1: (680, 1), 2: (NO_EFFECT, 0), 682: (NO_EFFECT, 0), 683: (NO_EFFECT, 0)}


def fixed_model_ids():
    return [fixed_model_id(n) for n in sorted(FIXED_MODELS)]


def fixed_texture_ids():
    return [fixed_texture_id(n) for n in sorted(FIXED_MODELS)]


# --bench models: numbers clear of the kit's.
BENCH_MODEL_COUNT = 200
BENCH_MODEL_BASE = 20000


def bench_model_ids():
    return [model_id(BENCH_MODEL_BASE + k) for k in range(BENCH_MODEL_COUNT)]


def variant_tint(v):
    """The flat colour of a variant's body, or None."""
    return body(v.body).tint


def flat_colour(number):
    """The flat colour (r, g, b, a) of a model or texture number."""
    h = (number * 2654435761) & 0xFFFFFFFF
    return (64 + (h & 0x7F), 64 + ((h >> 8) & 0x7F), 64 + ((h >> 16) & 0x7F), 255)
