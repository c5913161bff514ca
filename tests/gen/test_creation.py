"""The scenario's creation data: it names only what the generated data holds
(nations, jobs and skills with table names, bodies and parts of the kit,
items of the item appearance table in the slot of their class), offers the
variety the creation pages are tested with, and each broken rule is named."""

import copy
import unittest

from gentest import GEN  # noqa: F401  (puts the generator on the path)
import creation
import scenario as scen
import tables


class CreationSection(unittest.TestCase):
    def setUp(self):
        self.s = scen.load()
        self.c = self.s["account"]["creation"]

    def test_the_scenario_keeps_every_rule(self):
        self.assertEqual([], creation.check(self.s))

    def test_it_offers_what_the_pages_are_tested_with(self):
        c = self.c
        self.assertGreaterEqual(len(c["nations"]), 2)
        jobs = [j for (j,) in c["jobs"]]
        self.assertGreaterEqual(len(jobs), 2)
        for j in jobs:
            self.assertTrue(any(k == j for k, _, level in c["job_skills"] if level), j)
        self.assertEqual(4, len(c["styles"]))
        self.assertEqual([0, 2], sorted(p[0] for p in c["places"]))
        classes = {item // creation.ITEM_CLASS_DIVISOR for s in creation.EQUIPMENT_SECTIONS for _, _, item in c[s]}
        self.assertEqual({0, 1, 2, 3}, classes)
        # Two class-2 candidates for one job and body type.
        pairs = {}
        for s in creation.EQUIPMENT_SECTIONS:
            for job, body_type, item in c[s]:
                if item // creation.ITEM_CLASS_DIVISOR == 2:
                    pairs.setdefault((job, body_type), set()).add(item)
        self.assertTrue(any(len(items) >= 2 for items in pairs.values()))
        # The colour entry of the packed-look case.
        self.assertIn([0x112233, 0x445566], c["colours_a"])

    def test_names_are_in_the_generated_tables(self):
        for order, rclass, tokens in [(o, r, t) for o, _, r, t in tables.TABLES if o in tables.CREATION_NAMES]:
            names = {rec.rid: rec.texts.get("name") for rec in tables.sample_records(order, rclass, tokens)}
            for rid, name in tables.CREATION_NAMES[order].items():
                self.assertEqual(name, names.get(rid), (order, rid))

    def test_each_broken_rule_is_named(self):
        def section(name, value):
            def change(c):
                c[name] = value
            return change

        rows = [
            (section("nations", [[1], [77]]), "nation 77 has no name"),
            (section("job_skills", [[1, 999, 1]]), "skill 999 has no name"),
            (section("styles", [[0, 2]]), "style body 2 has no model"),
            (section("part_b", [[0, 9]]), "part B 9 is not a slot-1 part"),
            (section("part_a_types", [[3]]), "face 3000 (body type 0) is not a slot-0 part"),
            (section("colours_b", [[0x1000000, 0]]), "colours_b colour is not 0x00RRGGBB"),
            (section("equipment1", [[1, 0, 10099]]), "item 10099 is not in the item appearance table"),
            (section("equipment2", [[1, 0, 110030]]), "item 110030 is not in the item appearance table"),
            (section("equipment4", [[1, 0, 510000]]), "item 510000 is of no equipment class"),
            (section("fixed_item", 10010), "fixed item 10010 is not an item of the item slot"),
            (section("places", [[4, 0, 0, 0, 0, 0, 1]]), "place 4 names no style"),
        ]
        for change, rule in rows:
            with self.subTest(rule):
                s = copy.deepcopy(self.s)
                change(s["account"]["creation"])
                faults = creation.check(s)
                self.assertTrue(any(rule in f for f in faults), faults)
        s = copy.deepcopy(self.s)
        s["item_appearances"] = [r for r in s["item_appearances"] if r["item"] != 210031]
        self.assertTrue(any("item 210031" in f for f in creation.check(s)))


if __name__ == "__main__":
    unittest.main()
