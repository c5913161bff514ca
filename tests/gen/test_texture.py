"""Texture files: tiny cases written out byte by byte, and the samples' layout."""

import struct
import unittest

from gentest import u16, u32
import texture


class TinyCases(unittest.TestCase):
    def test_one_pixel_argb(self):
        expected = (b"XFTX" + b"0200" + u32(0) + u32(0) + u32(1) + u32(0x18)
                    # record: 1 x 1, A8R8G8B8 (21), no palette, 1 level, 1 plane, no frames
                    + u16(1) + u16(1) + u32(21) + bytes([0xFF, 1, 1, 0])
                    + u32(0x10)                      # level 0 right after the table
                    + bytes([0x30, 0x20, 0x10, 0x40]))  # B, G, R, A
        image = texture.argb_image(1, 1, [(0x10, 0x20, 0x30, 0x40)])
        self.assertEqual(expected, texture.xftx([image]))

    def test_one_dxt1_block(self):
        # Pure red is 0xF800 in 5:6:5; colour 1 is 0; every index 0.
        expected = (b"XFTX0200" + u32(0) + u32(0) + u32(1) + u32(0x18)
                    + u16(4) + u16(4) + b"DXT1" + bytes([0xFF, 1, 1, 0]) + u32(0x10)
                    + bytes([0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0]))
        image = texture.block_image(texture.DXT1, 4, 4, 1, (255, 0, 0, 255))
        self.assertEqual(expected, texture.xftx([image]))

    def test_p8_with_a_two_colour_palette(self):
        # The smallest palette a record can name is 32 entries (code 3); the
        # image uses two of them. The frame count is the number of palettes.
        palette = bytes([0, 0, 255, 255, 0, 255, 0, 255]) + bytes(30 * 4)  # red, green in B, G, R, A
        expected = (b"XFTX0200" + u32(0) + u32(0) + u32(1) + u32(0x18)
                    + u16(2) + u16(2) + u32(41) + bytes([3, 1, 1, 1])
                    + u32(0x14) + u32(0x18)          # level 0, then palette 0
                    + bytes([0, 1, 1, 0]) + palette)
        image = texture.p8_image(2, 2, [0, 1, 1, 0], [[(255, 0, 0, 255), (0, 255, 0, 255)]], 32)
        self.assertEqual(expected, texture.xftx([image]))

    def test_two_entry_container(self):
        a = b"XFTX0200" + bytes(12)
        b = b"XFTX0200" + bytes(8) + u32(0) + b"!"
        expected = (b"MFTF" + b"0100" + u32(0) + u32(0) + u32(2)
                    + u32(41) + u32(0x34) + u32(len(a)) + u32(0)
                    + b"DXT5" + u32(0x34 + len(a)) + u32(len(b)) + u32(0)
                    + a + b)
        self.assertEqual(expected, texture.mftf([(41, a), (texture.DXT5, b)]))


def records(data):
    count = struct.unpack_from("<I", data, 0x10)[0]
    return [struct.unpack_from("<I", data, 0x14 + 4 * i)[0] for i in range(count)]


def image_head(data, at):
    w, h, fmt, code, levels, planes, frames = struct.unpack_from("<HHIBBBB", data, at)
    return dict(w=w, h=h, fmt=fmt, code=code, levels=levels, planes=planes, frames=frames)


class Samples(unittest.TestCase):
    def setUp(self):
        self.samples = dict(texture.samples())

    def test_every_sample_is_version_0200_numbering_0(self):
        for name, data in self.samples.items():
            with self.subTest(name):
                if data[:4] == b"MFTF":
                    self.assertEqual(b"0100", data[4:8])
                    self.assertEqual(0, struct.unpack_from("<I", data, 0x0C)[0])
                    count = struct.unpack_from("<I", data, 0x10)[0]
                    files = []
                    for i in range(count):
                        fmt, off, size, unused = struct.unpack_from("<4I", data, 0x14 + 16 * i)
                        self.assertLessEqual(off + size, len(data))
                        files.append(data[off:off + size])
                else:
                    files = [data]
                for f in files:
                    self.assertEqual(b"XFTX0200", f[:8])
                    self.assertEqual(0, struct.unpack_from("<I", f, 0x0C)[0])

    def test_chain_has_nine_levels_down_to_one_pixel(self):
        data = self.samples["argb_chain"]
        at = records(data)[0]
        head = image_head(data, at)
        self.assertEqual((256, 64, 21, 9), (head["w"], head["h"], head["fmt"], head["levels"]))
        table = struct.unpack_from("<9I", data, at + 12)
        sizes = [table[i + 1] - table[i] for i in range(8)] + [len(data) - at - table[8]]
        self.assertEqual([max(1, 256 >> L) * max(1, 64 >> L) * 4 for L in range(9)], sizes)
        self.assertEqual(4, sizes[8])

    def test_block_levels_are_at_least_one_block(self):
        data = self.samples["dxt1_flat"]
        at = records(data)[0]
        table = struct.unpack_from("<7I", data, at + 12)
        sizes = [table[i + 1] - table[i] for i in range(6)] + [len(data) - at - table[6]]
        self.assertEqual([2048, 512, 128, 32, 8, 8, 8], sizes)

    def test_p8_has_three_palettes(self):
        data = self.samples["p8_frames"]
        at = records(data)[0]
        head = image_head(data, at)
        self.assertEqual((41, 0, 1, 3), (head["fmt"], head["code"], head["levels"], head["frames"]))
        level, *palettes = struct.unpack_from("<4I", data, at + 12)
        self.assertEqual(32 * 16, palettes[0] - level)
        self.assertEqual([1024, 1024], [palettes[1] - palettes[0], palettes[2] - palettes[1]])
        # Palette 1, entry 1: blue, stored B, G, R, A.
        self.assertEqual(bytes([255, 0, 0, 255]), data[at + palettes[1] + 4:at + palettes[1] + 8])

    def test_three_formats_in_one_file(self):
        data = self.samples["xftx_three_formats"]
        fmts = [image_head(data, at)["fmt"] for at in records(data)]
        self.assertEqual([texture.DXT1, 41, 21], fmts)

    def test_container_orders(self):
        for name, first in (("mftf_p8_first", 41), ("mftf_dxt5_first", texture.DXT5)):
            data = self.samples[name]
            fmts = [struct.unpack_from("<I", data, 0x14 + 16 * i)[0] for i in range(2)]
            self.assertEqual([first, 21], fmts)


if __name__ == "__main__":
    unittest.main()
