"""The static model tables of the character motion definitions, kept once as
data in data/tables/static_model_tables.json (the client compiles the same file
in). The generator reads it to know which motion files the kit must hold.

Rows: body groups (first body, first row) (0, 0), (100, 10), (200, 41); a body
belongs to the last group whose first body is not above it. Tables: motion
files (rows x 278 motions x 6 variants: 0 body, 1 hands, 2-4 costume by costume
motion kind 1-3, 5 held item), face motion files (rows x 22), extra motions
(rows 0-40 x 22), motion records (by motion: linked motion, expression,
expression end frames, loop, flag), chara states (100), actions (208), event
lists (26 x 12 timed events) and the six facial expressions. Entries that the
file does not list are none (65535; timed events of kind -1).

The same file holds the effect table (1,148 entries of 11 values: effect data
id, texture id, ...; a texture id names the texture 0x2010000 | id) and the
placement table (object number of a placed effect object -> effect-table id;
291 entries, objects not listed have no effect, 1148)."""

import json
import os

NAME = "static_tables"

DATA_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                         "data", "tables", "static_model_tables.json")

NONE = 0xFFFF

# Resource id families of motions.
BODY_MOTION_FAMILY = 0xC90000
FACE_MOTION_FAMILY = 0xCA0000

# Variants of a body motion.
VARIANT_BODY, VARIANT_HANDS, VARIANT_ITEM = 0, 1, 5

EFFECT_COUNT = 1148
NO_EFFECT = 1148
EFFECT_TEXTURE_FAMILY = 0x2010000


def costume_variant(motion_kind):
    return motion_kind + 1


class StaticTables:
    def __init__(self, data):
        self.data = data
        self.groups = [tuple(g) for g in data["kind_groups"]]
        self.files = {}  # (row, motion) -> six file numbers
        for e in data["motion_files"]:
            self.files[(e["row"], e["motion"])] = list(e["files"])
        self.faces = {e["row"]: list(e["files"]) for e in data["face_motion_files"]}
        self.records = {r["motion"]: r for r in data["motion_records"]}
        self.states = {s["state"]: s for s in data["chara_states"]}
        self.actions = {a["action"]: a for a in data["actions"]}

    def row_of(self, body):
        row = None
        for first, first_row in self.groups:
            if body >= first:
                row = first_row + body - first
        return row

    def motion_file(self, body, motion, variant):
        """The motion file number, or -1."""
        row = self.row_of(body)
        n = self.files.get((row, motion), [NONE] * 6)[variant]
        return -1 if n == NONE else n

    def face_motion_file(self, body, face):
        row = self.row_of(body)
        if row not in self.faces or not 0 <= face < len(self.faces[row]):
            return -1
        n = self.faces[row][face]
        return -1 if n == NONE else n

    def record(self, motion):
        return self.records.get(motion, {"motion": motion, "linked": NONE, "expression": 0,
                                         "expression_end_frames": 0, "loop": 0, "flag": 0})

    def played_motion(self, body, motion):
        """The motion a body plays for a motion id: itself, or its linked
        motion when the body lacks it (-1 for neither)."""
        if self.motion_file(body, motion, VARIANT_BODY) >= 0:
            return motion
        linked = self.record(motion)["linked"]
        if linked != NONE and self.motion_file(body, linked, VARIANT_BODY) >= 0:
            return linked
        return -1

    def body_motion_ids(self):
        """Every body motion resource id the tables name: (id, body, motion, variant)."""
        out = []
        for (row, motion), files in sorted(self.files.items()):
            body = self.body_of_row(row)
            for variant, n in enumerate(files):
                if n != NONE:
                    out.append((BODY_MOTION_FAMILY | n, body, motion, variant))
        return out

    def face_motion_ids(self):
        """(id, body, face number) of every face motion the tables name."""
        out = []
        for row, files in sorted(self.faces.items()):
            body = self.body_of_row(row)
            out += [(FACE_MOTION_FAMILY | n, body, face) for face, n in enumerate(files) if n != NONE]
        return out

    def body_of_row(self, row):
        for e in self.data["motion_files"] + self.data["face_motion_files"]:
            if e["row"] == row:
                return e["body"]
        return None

    def effect_entry(self, effect):
        """The 11 values of an effect-table entry, or None outside the table."""
        if not 0 <= effect < EFFECT_COUNT:
            return None
        for e in self.data.get("effect_table", []):
            if e["effect"] == effect:
                return list(e["values"])
        return [NONE, NONE, 0, 0, 0, NONE, 0, NONE, 0, NONE, 0]

    def effect_texture_id(self, effect):
        """The packed texture id (0x2010000 | texture id) of an entry, or None."""
        entry = self.effect_entry(effect)
        return None if entry is None or entry[1] == NONE else EFFECT_TEXTURE_FAMILY | entry[1]

    def placement_effect_id(self, number):
        """The effect-table id of a placed effect object; NO_EFFECT beyond the table."""
        if not 0 <= number < self.data.get("placement_effect_count", 0):
            return NO_EFFECT
        return dict((n, e) for n, e in self.data.get("placement_effects", [])).get(number, NO_EFFECT)

    def check(self):
        """The rules of the tables themselves, as texts."""
        d, faults = self.data, []
        for e in d["motion_files"]:
            if self.row_of(e["body"]) != e["row"]:
                faults.append("motion file row %d does not belong to body %d" % (e["row"], e["body"]))
            if not 0 <= e["row"] < d["rows"] or not 0 <= e["motion"] < d["motions"] or len(e["files"]) != d["variants"]:
                faults.append("motion file entry (%d, %d) outside the table" % (e["row"], e["motion"]))
        for e in d["face_motion_files"]:
            if len(e["files"]) != d["face_motions"]:
                faults.append("face motion row %d does not hold %d entries" % (e["row"], d["face_motions"]))
        for kind, rows, key in (("chara state", d["chara_state_rows"], "state"), ("action", d["action_rows"], "action")):
            for r in d["chara_states" if key == "state" else "actions"]:
                if not 0 <= r[key] < rows:
                    faults.append("%s %d outside the table" % (kind, r[key]))
        for n, e in d.get("placement_effects", []):
            if not 0 <= n < d.get("placement_effect_count", 0) or not 0 <= e <= NO_EFFECT:
                faults.append("placement %d -> effect %d outside the tables" % (n, e))
        for r in d["motion_records"]:
            if r["linked"] != NONE and not 0 <= r["linked"] < d["motions"]:
                faults.append("motion %d links to motion %d outside the table" % (r["motion"], r["linked"]))
        return faults


def load(path=DATA_FILE):
    with open(path, "rb") as f:
        return StaticTables(json.loads(f.read().decode("utf-8")))


def placement_effect_ids(tables=None):
    """The placement table whole: the effect-table id by object number (291 entries)."""
    tables = tables or load()
    return [tables.placement_effect_id(n) for n in range(tables.data.get("placement_effect_count", 0))]


PLACEMENT_EFFECT_IDS = placement_effect_ids()
