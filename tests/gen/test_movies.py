"""The logo movies: MPEG-1 system streams of the stated size, one colour pair
each, listed in the manifest; skipped with a message where ffmpeg is missing."""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from gentest import GEN
import movies

PACK_START = b"\x00\x00\x01\xba"
SEQUENCE_HEADER = b"\x00\x00\x01\xb3"


def run_gen(args, env=None):
    return subprocess.run([sys.executable, os.path.join(GEN, "gen.py")] + args, env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, universal_newlines=True)


class Movies(unittest.TestCase):
    def test_login_and_boot_with_movies_list_three_movies_each_its_own_pair(self):
        if shutil.which("ffmpeg") is None:
            self.fail("ffmpeg is not installed: build.sh setup installs it")
        for args in (["--profile", "login"], ["--profile", "boot", "--movies"]):
            with tempfile.TemporaryDirectory() as out:
                r = run_gen(args + ["--out", out])
                self.assertEqual(r.returncode, 0, r.stderr)
                with open(os.path.join(out, "manifest.json"), encoding="utf-8") as f:
                    listed = json.load(f)["movies"]
                self.assertEqual([m["data_file"] for m in listed], [106, 107, 108])
                pairs = {(tuple(m["top"]), tuple(m["bottom"])) for m in listed}
                self.assertEqual(len(pairs), 3)
                for m in listed:
                    self.assertNotEqual(m["top"], m["bottom"])
                    with open(os.path.join(out, m["file"]), "rb") as f:
                        data = f.read()
                    self.assertTrue(data.startswith(PACK_START), m["file"])
                    at = data.find(SEQUENCE_HEADER)
                    self.assertGreater(at, 0, m["file"])
                    size = int.from_bytes(data[at + 4:at + 7], "big")
                    self.assertEqual((size >> 12, size & 0xFFF), (m["width"], m["height"]))

    def test_plain_boot_has_none_and_a_missing_ffmpeg_skips_with_a_message(self):
        with tempfile.TemporaryDirectory() as out:
            r = run_gen(["--profile", "boot", "--out", out])
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(os.path.join(out, "manifest.json"), encoding="utf-8") as f:
                self.assertEqual(json.load(f)["movies"], [])
        env = dict(os.environ, PATH=tempfile.gettempdir())
        with tempfile.TemporaryDirectory() as out:
            r = run_gen(["--only", "movies", "--out", out], env=env)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn("movies skipped: ffmpeg not found", r.stderr)
            self.assertFalse(os.path.exists(os.path.join(out, movies.path_of(106))))


if __name__ == "__main__":
    unittest.main()
