"""The textures of the static effect table's entries that the world scenes
acquire: 0 (lens flare), 20 (foam), 22 (storm spray) and 1000 to 1007 (the
land-battle effect textures). Each entry's texture id names the texture
0x2010000 | id (static_tables.py); the textures are "XFTX" files of one flat
colour with every level stored, packed under those ids (top byte 2: the index
"0001/0002.tbl") and listed in the manifest's "textures"."""

import texture
import static_tables

NAME = "port_effects"

LENS_FLARE, FOAM, SPRAY = 0, 20, 22
LAND_BATTLE = list(range(1000, 1008))
EFFECTS = {LENS_FLARE: "lens flare", FOAM: "foam", SPRAY: "storm spray"}
EFFECTS.update({e: "land-battle effect %d" % (e - 1000) for e in LAND_BATTLE})

SIZE = 32


def colour_of(texture_id):
    low = texture_id & 0xFFFF
    return ((low * 97 + 31) & 0xFF, (low * 57 + 140) & 0xFF, (low * 13 + 200) & 0xFF, 255)


def texture_file(texture_id):
    levels = SIZE.bit_length()  # 32 .. 1
    return texture.xftx([texture.argb_image(SIZE, SIZE, [colour_of(texture_id)] * levels)])


def effect_textures(tables=None):
    """(effect, packed id) of every entry this module writes, by effect."""
    tables = tables or static_tables.load()
    out = []
    for effect in sorted(EFFECTS):
        texture_id = tables.effect_texture_id(effect)
        if texture_id is None:
            raise ValueError("effect %d names no texture" % effect)
        out.append((effect, texture_id))
    return out


def write(out, ctx, broken):
    # Texture 4 takes the id of an index sample (0x2010004), which the packing
    # step then leaves out: only the trees of the world scenes pay that price.
    import fields
    if not fields.builds_on(ctx, "port"):
        return
    loose = set(range(texture.TEXTURE_ID_BASE, texture.TEXTURE_ID_BASE + len(texture.samples())))
    for effect, texture_id in effect_textures():
        if texture_id in loose:
            raise ValueError("effect %d's texture %08x is a texture sample's id" % (effect, texture_id))
        ctx.pack(texture_id, texture_file(texture_id), NAME)
        ctx.note_texture({"id": texture_id, "effect": effect, "of": EFFECTS[effect], "size": [SIZE, SIZE],
                          "colour": list(colour_of(texture_id))})
