"""Character looks of the scenario ("characters"): each character's body and
base appearance (SCharaLook entries 0-2: body, face part, second part, each an
index and four colour bytes), the same in its packed 17-byte form as the
servers send it, and the six ids of its equipment look (SCharaEquipLook:
costume, head gear, equipment part 4, hands, accessory, one unused).

Packed form p: body = p[16] x 256 + p[0] with its colour p[1..3]; face part =
p[7] x 1000 + p[8]; second part = p[9] with its colour p[10..12]; the other
bytes are not used (0 here). An unpacked entry has the fourth colour byte
0xFF, and the face keeps the empty colour (0xFF x 4)."""

import chara_parts
import static_tables

NAME = "looks"

EMPTY_COLOUR = [0xFF, 0xFF, 0xFF, 0xFF]
PACKED_SIZE = 17
FACE_ID_UNIT = 1000
EQUIP_SLOTS = [2, 3, 4, 5]  # part slots of equipment entries 0-3; 4 is the accessory, 5 unused


def pack(look):
    """The 17 bytes of SCharaLook entries 0-2 ([index, r, g, b, fourth])."""
    body, face, second = look[:3]
    if face[0] % FACE_ID_UNIT > 0xFF or face[0] // FACE_ID_UNIT > 0xFF or second[0] > 0xFF:
        raise ValueError("look does not fit the packed form: face %d, second part %d" % (face[0], second[0]))
    p = bytearray(PACKED_SIZE)
    p[0], p[16] = body[0] & 0xFF, body[0] >> 8
    p[1:4] = bytes(body[1:4])
    p[7], p[8] = face[0] // FACE_ID_UNIT, face[0] % FACE_ID_UNIT
    p[9] = second[0]
    p[10:13] = bytes(second[1:4])
    return bytes(p)


def unpack(p):
    """SCharaLook entries 0-2 as the client fills them from the packed form."""
    return [[p[16] * 256 + p[0], p[1], p[2], p[3], 0xFF],
            [p[7] * FACE_ID_UNIT + p[8]] + EMPTY_COLOUR,
            [p[9], p[10], p[11], p[12], 0xFF]]


def packed_of(character):
    return bytes.fromhex(character["packed_look"])


def named_parts(character):
    """[(slot, part id)] the look names (id 0 is none)."""
    look, equip = character["look"], character["equip_look"]
    out = [(0, look[1][0]), (1, look[2][0])]
    out += [(slot, equip[k][0]) for k, slot in enumerate(EQUIP_SLOTS)]
    out.append((6, equip[4][0]))
    return [(s, i) for s, i in out if i != 0]


def named_face_motions(character, tables):
    """[(face motion id, what names it)] of the character's face."""
    body, face = character["look"][0][0], character["look"][1][0]
    if body in chara_parts.kit.BODY_IDS:
        body = chara_parts.kit.body(body).model_body  # a body without a model becomes the default of its sex
    n = tables.face_motion_file(body, face // FACE_ID_UNIT)
    if n < 0:
        return []
    return [(static_tables.FACE_MOTION_FAMILY | n,
             "face %d of %s's look (body %d)" % (face, character["name"], body))]


def check(characters, tables=None, parts=None):
    """The rules a scenario's looks break, as texts."""
    tables = tables or static_tables.load()
    faults = []
    for c in characters:
        name = c["name"]
        if len(c["look"]) != 3 or len(c["equip_look"]) != 6:
            faults.append("%s: a look has entries 0-2 and an equipment look six" % name)
            continue
        try:
            if pack(c["look"]) != packed_of(c):
                faults.append("%s: packed look %s is not the packed form of its entries" % (name, c["packed_look"]))
        except ValueError as e:
            faults.append("%s: %s" % (name, e))
        if unpack(packed_of(c)) != [list(e) for e in c["look"]]:
            faults.append("%s: look entries are not what the packed form gives" % name)
        body = c["look"][0][0]
        if chara_parts.body_index(body) < 0 or body not in [b.id for b in chara_parts.kit.BODIES]:
            faults.append("%s: body %d is not a kit body" % (name, body))
            continue
        body = chara_parts.kit.body(body).model_body
        for slot, part_id in named_parts(c):
            if chara_parts.kit_part(slot, part_id, parts) is None:
                faults.append("%s: look names part %d of slot %d, which part table 66 lacks" % (name, part_id, slot))
        if tables.face_motion_file(body, c["look"][1][0] // FACE_ID_UNIT) < 0:
            faults.append("%s: no face motion %d for body %d" % (name, c["look"][1][0] // FACE_ID_UNIT, body))
    return faults
