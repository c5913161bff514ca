"""The boot and login profiles: their trees, profile.reg and manifest, a second
run's sameness, and the scenario refusals."""

import filecmp
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

from gentest import GEN
import localize
import scenario as scen
import seal

SEALED = {"Marivel.id", "profile.reg"}


def run_gen(*args):
    return subprocess.run([sys.executable, os.path.join(GEN, "gen.py")] + list(args),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)


def tree(root):
    out = set()
    for folder, _, files in os.walk(root):
        for f in files:
            out.add(os.path.relpath(os.path.join(folder, f), root).replace(os.sep, "/"))
    return out


def open_version(pl, service_code, start_key=0x5A):
    scrambled = seal.open_record(pl)
    rolling, inner = scrambled[0], bytearray()
    assert rolling == start_key
    for b in scrambled[1:]:
        inner.append(b ^ rolling)
        rolling = (rolling + seal.SCRAMBLE_STEP) & 0xFF
    words = [int(w, 16) for w in seal.open_text(inner.decode("ascii"), service_code).split("|")]
    mask = seal.make_mask(service_code, 0)
    return seal.htonl(words[0] ^ mask), seal.htonl(words[1] ^ (~mask & 0xFFFFFFFF))


def reg_values(text):
    values, section = {}, None
    for line in text.splitlines():
        if line.startswith("["):
            section = line[1:-1]
        elif "=" in line:
            name, value = line.split("=", 1)
            values[(section, name.strip('"'))] = value
    return values


class Profiles(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.scenario = scen.load()
        cls.out = {}
        for name, copy in (("boot", ""), ("login", ""), ("login", "_again")):
            out = os.path.join(cls.tmp.name, name + copy)
            result = run_gen("--profile", name, "--out", out)
            assert result.returncode == 0, result.stderr
            cls.out[name + copy] = out

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def manifest(self, name):
        with open(os.path.join(self.out[name], "manifest.json"), encoding="utf-8") as f:
            return json.load(f)

    def test_every_manifest_picture_lies_where_it_says(self):
        for name in ("boot", "login"):
            for p in self.manifest(name)["pictures"]:
                with self.subTest(name=name, set=p["set"], group=p["group"], number=p["number"]):
                    with open(os.path.join(self.out[name], *p["file"].split("/")), "rb") as f:
                        stored = f.read()[p["offset"]:p["offset"] + p["stored"]]
                    self.assertEqual(p["stored"], len(stored))
                    if p["packed"]:
                        magic, plain, size = struct.unpack_from("<III", stored)
                        stored = zlib.decompress(stored[12:])
                        self.assertEqual(plain, len(stored))
                    w, h = p["size"]
                    r, g, b, a = p["colour"]
                    if p["set"] == scen.PALETTE_SET:
                        self.assertEqual(w * h, len(stored))
                    else:
                        self.assertEqual(bytes([b, g, r, a]) * (w * h), stored)

    def test_profile_contents(self):
        boot = self.manifest("boot")
        login = self.manifest("login")
        sets = lambda m: {p["set"] for p in m["pictures"]}
        self.assertEqual(set(range(9)) | {12, 13, 14}, sets(boot))
        self.assertEqual(set(range(15)) - {9}, sets(login))
        backgrounds = sorted(p["number"] for p in login["pictures"] if p["set"] == 10)
        self.assertEqual(list(range(12)) + list(range(20, 32)), backgrounds)
        ids = {i["id"] for i in login["images"]}
        self.assertTrue(set(range(0x10000, 0x10007)) | set(range(65543, 65552)) <= ids)
        self.assertIn(2516, login["messages"])
        self.assertIn(5114, login["messages"])
        self.assertEqual(set(), {"0000/local/lc000000.bin"} & tree(self.out["boot"]))
        self.assertIn("0000/local/lc000000.bin", tree(self.out["login"]))

    def test_registry_file(self):
        with open(os.path.join(self.out["login"], "profile.reg"), "rb") as f:
            text = f.read().decode("ascii")
        self.assertTrue(text.startswith("REGEDIT4\r\n"))
        key = "HKEY_CURRENT_USER\\Software\\Tavrin\\Marivel"
        values = reg_values(text)
        self.assertEqual("dword:00000001", values[(key + "\\Special", "MultiInstance")])
        self.assertEqual("dword:00000000", values[(key + "\\sound", "movie_set")])
        self.assertEqual("dword:00000000", values[(key + "\\Login", "UseProxy")])
        self.assertEqual('"127.0.0.1:47611"', values[(key + "\\Login", "Server")])
        self.assertEqual((3, 17), open_version(values[(key, "PL")].strip('"'), 503861))

    def test_second_run_is_the_same_but_for_fresh_seals(self):
        a, b = self.out["login"], self.out["login_again"]
        self.assertEqual(tree(a), tree(b))
        differing = [rel for rel in sorted(tree(a)) if not filecmp.cmp(os.path.join(a, rel), os.path.join(b, rel), False)]
        self.assertEqual(sorted(SEALED), differing)
        for out in (a, b):
            with open(os.path.join(out, "Marivel.id"), "rb") as f:
                line = f.read().decode("ascii").strip()
            record = seal.open_record(seal.open_text(line, seal.LOCALIZE_CONTEXT))
            self.assertEqual(localize.opened_record(949, b"Marivel"), record)


class Refusals(unittest.TestCase):
    def test_each_fatal_rule_is_refused_and_named(self):
        def no_items(s):
            s["item_appearances"] = []

        def picture_past_cell(s):
            s["profiles"]["boot"]["still_sets"][0]["pictures"][0]["size"] = [64, 8]

        def cell_past_stage(s):
            s["profiles"]["boot"]["still_sets"][0]["cell"] = [512, 32]

        def missing_texture(s):
            s["profiles"]["boot"]["graphic_sets"][0]["images"][0]["texture"] = 32

        rows = [
            (no_items, "item appearance file with a count of 0"),
            (picture_past_cell, "larger than its cell"),
            (cell_past_stage, "larger than its stage"),
            (missing_texture, "names texture 32, which the set lacks"),
        ]
        with tempfile.TemporaryDirectory() as tmp:
            for change, rule in rows:
                with self.subTest(rule):
                    s = scen.load()
                    change(s)
                    path = os.path.join(tmp, "scenario.json")
                    with open(path, "w", encoding="utf-8") as f:
                        json.dump(s, f)
                    refused = run_gen("--profile", "boot", "--scenario", path, "--out", os.path.join(tmp, "r"))
                    self.assertNotEqual(0, refused.returncode)
                    self.assertIn(rule, refused.stderr)
                    # Asked for as a broken variant, it is written and named in the manifest.
                    out = os.path.join(tmp, "b")
                    written = run_gen("--profile", "boot", "--scenario", path, "--out", out, "--broken")
                    self.assertEqual(0, written.returncode, written.stderr)
                    with open(os.path.join(out, "manifest.json"), encoding="utf-8") as f:
                        self.assertTrue(any(rule in b["rule"] for b in json.load(f)["broken"]))


if __name__ == "__main__":
    unittest.main()
