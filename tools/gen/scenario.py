"""The scenario: one JSON file that describes the test world (profile name,
code page, login host, the port field, message ids, item appearances, word
lists, and the still-set pictures and graphic-set images of each profile).
Its "world" section is what the game server's test peer plays in the world:
"roles" names the scenario field of each role the profile has (port, town,
sea: "port_field", "town_field", later "sea_field"), "spawn" the player's
spawn point in world units, "characters" other characters by role (id,
name, the scenario character whose look they wear).
The test peer reads the same file;
"characters" holds the looks of the scenario's characters (looks.py).

check() lists every fatal rule of a reader that the scenario would break; the
generator refuses such a scenario unless broken variants are asked for."""

import json
import os

NAME = "scenario"

DEFAULT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenario", "test_world.json")

# Still sets: set -> (data file, stages, stage width, stage height); set 7 is the palette set.
STILL_SETS = {
    0: (45, 1, 256, 256), 1: (46, 1, 512, 512), 2: (47, 1, 512, 512), 3: (48, 7, 512, 512),
    4: (49, 1, 256, 256), 5: (50, 4, 512, 512), 6: (51, 2, 256, 256), 7: (52, 1, 256, 256),
    8: (53, 1, 128, 128), 10: (43, 9, 512, 512), 11: (44, 1, 256, 256), 12: (54, 2, 512, 512),
    13: (55, 1, 512, 512), 14: (56, 1, 512, 512),
}
PALETTE_SET = 7

# Graphic sets: data file -> texture count.
GRAPHIC_SETS = {35: 32, 36: 2, 37: 24, 38: 1}

# Which profiles build on which.
PROFILE_BASE = {"boot": None, "login": "boot", "port": "login"}


def load(path=None):
    with open(path or DEFAULT, "rb") as f:
        return json.loads(f.read().decode("utf-8"))


def merge_sets(base, extra, key):
    out = {s[key]: dict(s) for s in base}
    for s in extra:
        if s[key] in out:
            merged = dict(out[s[key]])
            items = "pictures" if key == "set" else "images"
            merged[items] = out[s[key]][items] + s[items]
            out[s[key]] = merged
        else:
            out[s[key]] = dict(s)
    return [out[k] for k in sorted(out)]


def figure_hue(colour):
    """Magenta under near-grey light: the hue of the character body whose
    parts are flat magenta, which a screenshot finds in the figure alone."""
    r, g, b = colour[:3]
    return r >= 48 and b >= 48 and 5 * g <= min(r, b) and 4 * abs(r - b) <= max(r, b)


def atlas_colour(image_id):
    """The flat colour of a fixed image: apart for neighbouring ids, in every
    channel's top four bits too; never the figure's hue (green moved by 128)."""
    r, g, b = (image_id * 73 + 40) & 0xFF, (image_id * 151 + 90) & 0xFF, (image_id * 199 + 17) & 0xFF
    if figure_hue((r, g, b)):
        g = (g + 128) & 0xFF
    return [r, g, b, 255]


def place_atlas(g):
    """Adds the set's fixed images ("atlas": id ranges with one size each) as
    flat-colour images, packed in rows onto the textures that no listed image
    uses. Ids the set lists already keep their own place; placing twice adds
    nothing."""
    have = {image["id"] for image in g["images"]}
    wanted = [(i, entry["size"]) for entry in g.get("atlas", [])
              for i in range(entry["ids"][0], entry["ids"][1] + 1) if i not in have]
    if not wanted:
        return
    tw, th = g["texture_size"]
    used = {image["texture"] for image in g["images"]}
    free = [t for t in range(g["textures"]) if t not in used]
    texture, x, y, row = (free.pop(0) if free else g["textures"]), 0, 0, 0
    g["images"] = list(g["images"])
    for image_id, (w, h) in wanted:
        if x + w > tw:
            x, y, row = 0, y + row, 0
        if y + h > th:
            texture, x, y, row = (free.pop(0) if free else g["textures"]), 0, 0, 0
        g["images"].append({"id": image_id, "texture": texture, "rect": [x, y, w, h],
                            "colour": atlas_colour(image_id)})
        x += w
        row = max(row, h)


def profile(scenario, name):
    """The whole content of a profile: its own lists on top of its base's."""
    own = scenario["profiles"].get(name, {})
    base_name = PROFILE_BASE[name]
    if base_name is None:
        merged = {"still_sets": own.get("still_sets", []), "graphic_sets": own.get("graphic_sets", [])}
    else:
        base = profile(scenario, base_name)
        merged = {"still_sets": merge_sets(base["still_sets"], own.get("still_sets", []), "set"),
                  "graphic_sets": merge_sets(base["graphic_sets"], own.get("graphic_sets", []), "file")}
        for k in ("terms", "messages"):
            if k in base:
                merged[k] = base[k]
    for k in ("terms", "messages"):
        if k in own:
            merged[k] = own[k]
    for g in merged["graphic_sets"]:
        place_atlas(g)
    merged["name"] = name
    return merged


# The field kind each role of the world section needs.
WORLD_ROLE_KINDS = {"port": 6, "town": 1, "sea": 0}


def check_world(scenario):
    """The rules of the world section the test peer would break on."""
    w = scenario.get("world")
    if w is None:
        return []
    broken = []
    roles = w.get("roles") or {}
    for role, key in roles.items():
        f = scenario.get(key)
        if role not in WORLD_ROLE_KINDS:
            broken.append("world role %s is none of %s" % (role, ", ".join(WORLD_ROLE_KINDS)))
        elif not isinstance(f, dict) or "id" not in f:
            broken.append("world role %s names %s, which the scenario lacks" % (role, key))
        elif f.get("kind") != WORLD_ROLE_KINDS[role]:
            broken.append("world role %s: field %s of kind %s, not %d" % (role, key, f.get("kind"),
                                                                           WORLD_ROLE_KINDS[role]))
    spawn = w.get("spawn", [0, 0, 0])
    if len(spawn) != 3 or not all(isinstance(v, (int, float)) for v in spawn):
        broken.append("world spawn point %r is not three numbers" % (spawn,))
    elif not all(0 <= v / 10.0 < 0xFFFFFF for v in (spawn[0], spawn[2])):
        broken.append("world spawn point %r lies outside the map coordinates" % (spawn,))
    for c in w.get("characters") or []:
        if c.get("role") not in roles or not 0 < c.get("id", 0) <= 0xFFFFFFFF or not c.get("name"):
            broken.append("world character %r: an id, a name and a role of the section" % c.get("name"))
    return broken


def check(scenario, name):
    """The reader rules the profile would break, as texts."""
    broken = []
    import creation
    import looks
    broken += looks.check(scenario.get("characters", []))
    broken += creation.check(scenario)
    broken += check_world(scenario)
    if not scenario.get("item_appearances"):
        broken.append("item appearance file with a count of 0")
    data = profile(scenario, name)
    for s in data["still_sets"]:
        number = s["set"]
        if number not in STILL_SETS:
            broken.append("still set %d does not exist" % number)
            continue
        _, _, stage_w, stage_h = STILL_SETS[number]
        cw, ch = s["cell"]
        if cw <= 0 or ch <= 0:
            broken.append("still set %d: cell size 0" % number)
        if cw > stage_w or ch > stage_h:
            broken.append("still set %d: cell %d x %d larger than its stage %d x %d" % (number, cw, ch, stage_w, stage_h))
        for p in s["pictures"]:
            if figure_hue(p["colour"]):
                broken.append("still set %d: picture %d/%d has the figure's hue %r"
                              % (number, p["group"], p["number"], p["colour"][:3]))
            w, h = p["size"]
            if w > cw or h > ch:
                broken.append("still set %d: picture %d/%d of %d x %d larger than its cell %d x %d"
                              % (number, p["group"], p["number"], w, h, cw, ch))
    for g in data["graphic_sets"]:
        textures = GRAPHIC_SETS.get(g["file"])
        if textures is None:
            broken.append("graphic set file %d does not exist" % g["file"])
            continue
        if g["textures"] != textures:
            broken.append("graphic set %d: %d textures where the set has %d" % (g["file"], g["textures"], textures))
        for image in g["images"]:
            if figure_hue(image["colour"]):
                broken.append("graphic set %d: image %#x has the figure's hue %r"
                              % (g["file"], image["id"], image["colour"][:3]))
            if not 0 <= image["texture"] < g["textures"]:
                broken.append("graphic set %d: image %#x names texture %d, which the set lacks"
                              % (g["file"], image["id"], image["texture"]))
            x, y, w, h = image["rect"]
            tw, th = g["texture_size"]
            if x < 0 or y < 0 or x + w > tw or y + h > th:
                broken.append("graphic set %d: image %#x lies outside its texture" % (g["file"], image["id"]))
    return broken
