"""The scenario's creation data ("account" / "creation"), which the test peer
turns into the block of its creation-data answer: the rules that keep it
naming what the generated data holds.

- nations, jobs and starting skills have records (names) in the data tables;
- styles are (body type, body model) with a body of the kit; part B choices
  (body model, part id) name slot-1 parts; part A types and variants combine
  (type x 1000 + variant) into slot-0 parts for every style's body type;
- colours are 0x00RRGGBB;
- equipment candidates (job, body type, item) name an item of the item
  appearance table whose appearance is a part of the slot of its class
  (class = item id / 100000: 0 costume, 1 head gear, 2 equipment, 3 hands);
  the fixed item, when set, names an item shown in the item slot;
- places name a style index.
"""

import chara_parts
import kit
import tables

NAME = "creation"

PART_A_UNIT = 1000
ITEM_CLASS_DIVISOR = 100000
SLOT_OF_CLASS = {0: 2, 1: 3, 2: 4, 3: 5}
ITEM_SLOT = 6
EQUIPMENT_SECTIONS = ["equipment1", "equipment2", "equipment3", "equipment4"]


def kit_parts(slot):
    return {p.id for p in chara_parts.KIT_PARTS if p.slot == slot}


def check(scenario):
    """The rules the scenario's creation section breaks, as texts."""
    c = scenario.get("account", {}).get("creation")
    if c is None:
        return []
    faults = []
    names = tables.CREATION_NAMES
    nations = [r[0] for r in c.get("nations", [])]
    jobs = [r[0] for r in c.get("jobs", [])]
    for n in nations:
        if n not in names[tables.NATION_TABLE]:
            faults.append("creation: nation %d has no name in the nation table" % n)
    for j in jobs:
        if j not in names[tables.JOB_TABLE]:
            faults.append("creation: job %d has no name in the job table" % j)
    for section, keys in (("nation_skills", nations), ("job_skills", jobs)):
        for key, skill, level in c.get(section, []):
            if key not in keys:
                faults.append("creation: %s names %d, which is not offered" % (section, key))
            if level and skill not in names[tables.SKILL_TABLE]:
                faults.append("creation: skill %d has no name in the skill table" % skill)
    styles = c.get("styles", [])
    body_types = sorted({t for t, _ in styles})
    models = sorted({m for _, m in styles})
    for _, model in styles:
        if model not in kit.MODEL_BODY_IDS:
            faults.append("creation: style body %d has no model in the kit" % model)
    hair = kit_parts(1)
    for model, part in c.get("part_b", []):
        if model not in models:
            faults.append("creation: part B for body %d, which no style uses" % model)
        if part not in hair:
            faults.append("creation: part B %d is not a slot-1 part" % part)
    faces = kit_parts(0)
    variants = {}
    for body_type, variant in c.get("part_a_variants", []):
        variants.setdefault(body_type, []).append(variant)
    for body_type in body_types:
        for (t,) in c.get("part_a_types", []):
            for v in variants.get(body_type, []):
                if t * PART_A_UNIT + v not in faces:
                    faults.append("creation: face %d (body type %d) is not a slot-0 part"
                                  % (t * PART_A_UNIT + v, body_type))
    for section in ("colours_a", "colours_b"):
        for pair in c.get(section, []):
            if any(not 0 <= v <= 0xFFFFFF for v in pair):
                faults.append("creation: %s colour is not 0x00RRGGBB" % section)
    looks = {r["item"]: r["appearance"] for r in scenario.get("item_appearances", [])}
    for section in EQUIPMENT_SECTIONS:
        for job, body_type, item in c.get(section, []):
            if job not in jobs or body_type not in body_types:
                faults.append("creation: %s item %d for job %d, body type %d, which are not offered"
                              % (section, item, job, body_type))
            slot = SLOT_OF_CLASS.get(item // ITEM_CLASS_DIVISOR)
            if slot is None:
                faults.append("creation: %s item %d is of no equipment class" % (section, item))
            elif item not in looks:
                faults.append("creation: %s item %d is not in the item appearance table" % (section, item))
            elif looks[item] not in kit_parts(slot):
                faults.append("creation: item %d looks like %d, not a slot-%d part" % (item, looks[item], slot))
    fixed = c.get("fixed_item", 0)
    if fixed and (fixed not in looks or looks[fixed] not in kit_parts(ITEM_SLOT)):
        faults.append("creation: fixed item %d is not an item of the item slot" % fixed)
    for place in c.get("places", []):
        if not 0 <= place[0] < len(styles):
            faults.append("creation: place %d names no style" % place[0])
    return faults
