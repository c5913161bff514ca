"""The scenario's world section: the rules the generator checks for the test
peer, and the fields of its roles in the profile's field table."""
import copy
import os
import sys
import unittest

sys.path.insert(0, os.environ.get("MRV_GEN") or os.path.join(os.path.dirname(__file__), "..", "..", "tools", "gen"))

import fields  # noqa: E402
import scenario  # noqa: E402


class Ctx:
    def __init__(self, s):
        self.scenario = s


def without_town(s):
    s = copy.deepcopy(s)
    del s["town_field"]
    del s["world"]["roles"]["town"]
    return s


class WorldSectionTest(unittest.TestCase):
    def test_the_shared_scenario_has_a_port_and_a_town_role(self):
        s = scenario.load()
        self.assertEqual({"port": "port_field", "town": "town_field"}, s["world"]["roles"])
        self.assertEqual([], scenario.check_world(s))
        self.assertEqual([], scenario.check_world(without_town(s)))

    def test_broken_sections(self):
        base = scenario.load()
        cases = [
            ("unknown role", lambda w, s: w["roles"].update(harbour="port_field"), "harbour"),
            ("missing field", lambda w, s: w["roles"].update(sea="sea_field"), "sea_field"),
            ("wrong kind", lambda w, s: s["town_field"].update(kind=6), "town"),
            ("short spawn", lambda w, s: w.update(spawn=[1.0, 2.0]), "spawn"),
            ("negative spawn", lambda w, s: w.update(spawn=[-10.0, 0.0, 5.0]), "outside"),
            ("character without role", lambda w, s: w.update(characters=[{"id": 5, "name": "X", "role": "sea"}]),
             "X"),
        ]
        for name, spoil, word in cases:
            with self.subTest(name):
                s = copy.deepcopy(base)
                spoil(s["world"], s)
                broken = scenario.check_world(s)
                self.assertEqual(1, len(broken), broken)
                self.assertIn(word, broken[0])

    def test_role_fields_go_into_the_field_table(self):
        s = scenario.load()
        self.assertEqual([6001], [f.fid for f in fields.scenario_fields(Ctx(without_town(s)))])
        self.assertEqual([(6001, 6, 0), (6002, 1, 6002)],
                         [(f.fid, f.kind, f.town_key) for f in fields.scenario_fields(Ctx(s))])


if __name__ == "__main__":
    unittest.main()
