"""Tiny cases of the start-up formats, written out byte by byte."""

import struct
import unittest

from gentest import u16, u32
import graphic_sets
import scenario
import item_data
import still_sets
import terms
import word_lists


def i32(n):
    return struct.pack("<i", n)


def f32(x):
    return struct.pack("<f", x)


class TinyCases(unittest.TestCase):
    def test_still_index_with_one_item_and_one_image(self):
        pixels = bytes([0x30, 0x20, 0x10, 0xFF]) * 8  # 4 x 2, B, G, R, A
        index = (i32(1) + i32(1) + i32(8) + i32(8) + i32(1) + i32(1)
                 + i32(5) + i32(6) + i32(0) + i32(4) + i32(2)                  # group 5, number 6, image 0, 4 x 2
                 + i32(0) + i32(4) + i32(2) + i32(0) + i32(0) + i32(32) + i32(0))  # part 0, offset 0, 32 bytes, plain
        picture = still_sets.Picture(5, 6, (4, 2), (0x10, 0x20, 0x30, 0xFF))
        got_index, parts, _ = still_sets.still_set([picture], (8, 8))
        self.assertEqual(index, got_index)
        self.assertEqual([pixels], parts)

    def test_still_index_in_palette_form(self):
        palette = bytes(4) + bytes([0x30, 0x20, 0x10, 0xFF]) + bytes(254 * 4)  # entry 1 is the picture's colour
        index = (i32(1) + i32(1) + i32(8) + i32(8) + i32(1) + i32(1) + palette
                 + i32(0) + i32(0) + i32(0) + i32(2) + i32(2)
                 + i32(0) + i32(2) + i32(2) + i32(0) + i32(0) + i32(4) + i32(0))
        picture = still_sets.Picture(0, 0, (2, 2), (0x10, 0x20, 0x30, 0xFF))
        got_index, parts, _ = still_sets.still_set([picture], (8, 8), palette=True)
        self.assertEqual(1024, len(palette))
        self.assertEqual(index, got_index)
        self.assertEqual([bytes([1, 1, 1, 1])], parts)

    def test_one_word_list(self):
        header = b"Marivel word list"
        index = i32(17) + header + i32(2) + i32(1) + u32(4)
        # "AB" in UTF-16: 41 00 42 00, each byte XOR the value of its place: A7 DC 11 46.
        words = i32(17) + header + bytes([0x41 ^ 0xA7, 0x00 ^ 0xDC, 0x42 ^ 0x11, 0x00 ^ 0x46])
        self.assertEqual(index, word_lists.index_file(["AB"]))
        self.assertEqual(words, word_lists.word_file(["AB"]))

    def test_terms_entry(self):
        # "Hi", count 2: masks 8F59 and A3CC.
        expected = b"T1\0" + u32(2) + u16(0x0048 ^ 0x8F59) + u16(0x0069 ^ 0xA3CC)
        self.assertEqual(expected, terms.entry("T1", "Hi"))

    def test_item_appearance_file_with_one_record(self):
        self.assertEqual(u32(1) + u32(1001) + u16(3) + u16(9), item_data.item_file([(1001, 3, 9)]))

    def test_packed_image_file_with_one_record_and_one_texture(self):
        expected = (u32(1) + u32(0) + u32(40)
                    + u32(0) + f32(0.0) + f32(0.0) + f32(1.0) + f32(0.5) + u32(2) + u32(1)
                    + u16(2) + u16(2) + u32(0) + u32(0) + u32(16) + u32(16)
                    + bytes([3, 2, 1, 4]) * 2 + bytes(8))   # row 0 the image, row 1 clear
        g = {"file": 36, "textures": 1, "texture_size": [2, 2],
             "images": [{"id": 0x10000, "texture": 0, "rect": [0, 0, 2, 1], "colour": [1, 2, 3, 4]}]}
        self.assertEqual(expected, graphic_sets.graphic_set(g))

    def test_fixed_images_pack_onto_free_textures_without_overlap(self):
        g = {"file": 35, "textures": 3, "texture_size": [8, 8],
             "images": [{"id": 0, "texture": 0, "rect": [0, 0, 8, 8], "colour": [1, 2, 3, 4]}],
             "atlas": [{"ids": [0, 2], "size": [4, 4]}, {"ids": [5, 6], "size": [8, 4]}]}
        scenario.place_atlas(g)
        placed = {i["id"]: (i["texture"], i["rect"]) for i in g["images"]}
        self.assertEqual({0: (0, [0, 0, 8, 8]),  # listed already: keeps its place
                          1: (1, [0, 0, 4, 4]), 2: (1, [4, 0, 4, 4]),
                          5: (1, [0, 4, 8, 4]), 6: (2, [0, 0, 8, 4])}, placed)
        self.assertEqual([(6 * 73 + 40) & 0xFF, (6 * 151 + 90) & 0xFF, (6 * 199 + 17) & 0xFF, 255],
                         [i for i in g["images"] if i["id"] == 6][0]["colour"])
        scenario.place_atlas(g)
        self.assertEqual(5, len(g["images"]), "placing twice adds nothing")

    def test_profiles_hold_every_fixed_image_the_controls_draw(self):
        data = scenario.profile(scenario.load(), "login")
        ids = {i["id"] for g in data["graphic_sets"] for i in g["images"]}
        wanted = (list(range(0, 9)) + list(range(27, 36)) + list(range(54, 63)) + list(range(90, 99))
                  + list(range(108, 120)) + list(range(144, 147)) + list(range(162, 165))
                  + list(range(607, 627)) + list(range(664, 674)) + list(range(811, 823))
                  + list(range(827, 836)) + [1081] + list(range(1134, 1143)) + list(range(1146, 1155))
                  + list(range(131297, 131305)) + list(range(131408, 131470)))
        self.assertEqual([], [i for i in wanted if i not in ids])
        stills = {(p["group"], p["number"]) for s in data["still_sets"] if s["set"] == 2 for p in s["pictures"]}
        self.assertIn((99, 901), stills)
        self.assertEqual([], scenario.check(scenario.load(), "login"))


if __name__ == "__main__":
    unittest.main()
