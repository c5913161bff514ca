"""The packing step: every registered resource is listed in the index of its
top byte, at its entry number in its package, and the samples stay."""

import os
import struct
import subprocess
import sys
import tempfile
import unittest

from gentest import GEN
import packed_index
import texture


def read_grow(data, at):
    n = data[at]
    if n != 0xFF:
        return n, at + 1
    n = struct.unpack_from("<H", data, at + 1)[0]
    if n != 0xFFFF:
        return n, at + 3
    return struct.unpack_from("<I", data, at + 3)[0], at + 7


def index_listing(data):
    """[(resource id, package name, entry number)] of a whole index, in order, repeats kept."""
    data = packed_index.scramble(data)  # XOR both ways
    at, out, left, name = 0, [], 0, None
    while at < len(data):
        size, at = read_grow(data, at)
        body = data[at + 4:at + size]
        at += size
        if left == 0:
            left, p = read_grow(body, 0)
            length, p = read_grow(body, p)
            name = body[p:p + length].decode("ascii")
        else:
            resource = struct.unpack_from("<HH", body, 0)
            value, _ = read_grow(body, 4)
            out.append(((resource[0] << 16) | resource[1], name, value))
            left -= 1
    return out


def read_index(data):
    """{resource id: (package name, entry number)} of a whole index."""
    return {i: (name, value) for i, name, value in index_listing(data)}


def package_entry(data, n):
    count, at = read_grow(data, 0)
    start, end = struct.unpack_from("<2I", data, at + 4 * n)
    return data[start:end]


class Packing(unittest.TestCase):
    def test_textures_and_samples_share_one_index(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.check_call([sys.executable, os.path.join(GEN, "gen.py"), "--out", out,
                                   "--only", "packed_index", "texture"])
            with open(os.path.join(out, "0001", "0002.tbl"), "rb") as f:
                listed = read_index(f.read())
            self.assertEqual(("0001/pk200.pak", 0), listed[packed_index.sample_id(2, 0, 0)])
            for n, (name, data) in enumerate(texture.samples()):
                with self.subTest(name):
                    pkg_name, entry = listed[texture.TEXTURE_ID_BASE + n]
                    with open(os.path.join(out, *pkg_name.split("/")), "rb") as f:
                        self.assertEqual(data, package_entry(f.read(), entry))
                    with open(os.path.join(out, *texture.loose_path(name).split("/")), "rb") as f:
                        self.assertEqual(data, f.read())


if __name__ == "__main__":
    unittest.main()
