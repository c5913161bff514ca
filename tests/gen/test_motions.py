"""The motion forms, the kit part tables and the packed look: tiny cases
written out here field by field, compared with what the generator writes."""

import struct
import unittest

from gentest import u16, u32
import chara_parts
import kit
import looks
import motion_formats as mf
import motions


def f32(v):
    return struct.pack("<f", v)


def zeros(n):
    return b"\0" * n


class CurveMotion(unittest.TestCase):
    def test_one_curve_of_each_interpolation(self):
        # Head: magic, 8 unread bytes, 11 frames, 4 curves, their places (in
        # 16-byte units), padded to 16 bytes: 16 + 16 = 32 bytes.
        head = b"FCVD" + zeros(8) + u16(11) + u16(4) + u32(2) + u32(4) + u32(6) + u32(9)
        # Step: translation x of frame 0, keys (0, 1.0) and (10, 2.0), 2 units apart.
        step = zeros(4) + bytes([0, 0]) + u16(0) + u32(0) + zeros(4)
        step += u16(2) + u16(0) + f32(1.0) + u16(2) + u16(10) + f32(2.0)
        # Linear: translation y.
        linear = zeros(4) + bytes([1, 1]) + u16(0) + u32(0) + zeros(4)
        linear += u16(2) + u16(0) + f32(1.0) + u16(2) + u16(10) + f32(3.0)
        # Hermite: translation z, keys of 16 bytes (4 units) with tangents.
        hermite = zeros(4) + bytes([2, 2]) + u16(0) + u32(0) + zeros(4)
        hermite += u16(4) + u16(0) + f32(0.0) + f32(0.0) + f32(1.0)
        hermite += u16(4) + u16(10) + f32(1.0) + f32(1.0) + f32(0.0)
        # Quadratic: scale x of frame 1, two pieces (last frame, c0, c1, c2).
        quadratic = zeros(4) + bytes([3, 6]) + u16(1) + u32(2) + zeros(4)
        quadratic += zeros(2) + u16(4) + f32(1.0) + f32(0.0) + f32(0.0)
        quadratic += zeros(2) + u16(10) + f32(1.0) + f32(0.5) + f32(-0.05)
        expected = head + zeros(32 - len(head)) + step + linear + hermite + quadratic
        self.assertEqual(expected, motions.interpolation_sample())

    def test_the_header_grows_and_curves_stay_aligned(self):
        curves = [mf.Curve(mf.STEP, ch, 0, [(0, 0.0), (4, 1.0)]) for ch in range(5)]
        data = mf.fcvd(5, curves)
        offsets = struct.unpack_from("<5I", data, 16)
        self.assertEqual((3, 5, 7, 9, 11), offsets)  # a 36-byte head takes 48 bytes
        self.assertEqual(16 * 13, len(data))


class FrameMotion(unittest.TestCase):
    def test_two_frames_of_types_0_and_13(self):
        q = (0.0, 0.0, 0.5, 0.75)
        data = mf.tod2([
            [mf.Record(0, 2, translation=(1.0, 2.0, 3.0), angles=(0.1, 0.2, 0.3), scale=(1.0, 1.0, 1.0))],
            [mf.Record(13, 5, scale=(2.0, 2.0, 2.0), quaternion=q)],
        ])
        # Head: magic, 12 unread, relocated 0, 11 unread, 2 frames, unread
        # u16, two block places; 40 bytes padded to 48.
        head = b"TOD2" + zeros(12) + b"\0" + zeros(11) + u16(2) + u16(0) + u32(3) + u32(7)
        head += zeros(48 - len(head))
        # Block: unread u32, record count, 8 unread bytes, then the record.
        block0 = u32(0) + u32(1) + zeros(8)
        block0 += f32(1.0) + f32(2.0) + f32(3.0) + u16(2) + bytes([3, 0])
        block0 += f32(0.1) + f32(0.2) + f32(0.3) + zeros(4)
        block0 += f32(1.0) + f32(1.0) + f32(1.0) + zeros(4)
        block1 = u32(0) + u32(1) + zeros(8)
        block1 += f32(2.0) + f32(2.0) + f32(2.0) + u16(5) + bytes([2, 13])
        block1 += f32(0.0) + f32(0.0) + f32(0.5) + f32(0.75)
        self.assertEqual(head + block0 + block1, data)

    def test_one_camera_block_of_type_6(self):
        data = mf.tod2([[mf.Record(6, 0, eye=(1.0, 2.0, 3.0), target=(4.0, 5.0, 6.0), roll=0.5, fov=0.75)]])
        head = b"TOD2" + zeros(24) + u16(1) + u16(0) + u32(3)
        head += zeros(48 - len(head))
        block = u32(0) + u32(1) + zeros(8)
        block += f32(1.0) + f32(2.0) + f32(3.0) + u16(0) + bytes([3, 6])
        block += f32(4.0) + f32(5.0) + f32(6.0) + f32(0.5)
        block += f32(0.75) + zeros(12)
        self.assertEqual(head + block, data)


class ChannelHeaders(unittest.TestCase):
    def test_fcsd_and_fcvq(self):
        self.assertEqual(b"FCSD" + zeros(8) + u16(3) + u16(20), mf.channel_header(b"FCSD", 3, 20))
        self.assertEqual(b"FCVQ" + zeros(8) + u16(5) + u16(40), mf.channel_header(b"FCVQ", 5, 40))
        written = dict(motions.samples())
        self.assertEqual(mf.channel_header(b"FCSD", 3, 20), written["samples/motions/fcsd.bin"])
        self.assertEqual(mf.channel_header(b"FCVQ", 5, 40), written["samples/motions/fcvq.bin"])


class PartTables(unittest.TestCase):
    def test_a_slot_map_of_one_record(self):
        part = chara_parts.KitPart(5, 40, [0, 1, 2], flags=chara_parts.HEAD_GEAR_REPLACES_FACE,
                                   colours=[(10, (1, 2, 3), (4, 5, 6))])
        data = chara_parts.kit_part_file(parts=[part], options=[(40, 2)])
        record = struct.pack("<hhhh", 0, 1, 2, -1) + u16(0x2001) + bytes([10]) + zeros(5)
        record += bytes([1, 2, 3, 0, 4, 5, 6, 0]) + zeros(32)
        self.assertEqual(56, len(record))
        expected = u32(7) + u32(0) * 5 + u32(1) + u32(40) + record + u32(0) + u32(1) + u32(40) + u32(2)
        self.assertEqual(expected, data)

    def test_a_body_of_one_entry(self):
        v = kit.Variant(0, 0, 0, "face", 1200, 1201, [7001, 7002])
        data = chara_parts.body_table([(0, 0)], [(910, 0, 160.0, 40.0, 30.0)], [[[chara_parts.variant_entry(v)]]], 1)
        expected = u32(1) + u16(0) + u16(0) + u32(1) + u32(1)
        expected += u16(910) + u16(0) + f32(160.0) + f32(40.0) + f32(30.0)
        expected += u32(1) + u16(1200) + u16(1201) + u16(2) + u16(7001) + u16(7002) + u16(0)
        self.assertEqual(expected, data)

    def test_body_index_follows_the_ranges(self):
        cases = [(0, 0), (3, 3), (99, 99), (100, 10), (127, 37), (199, 109), (200, 41), (239, 80)]
        for body, index in cases:
            self.assertEqual(index, chara_parts.body_index(body), body)
        example = [(100, 0), (200, 10)]
        for body, index in [(99, -1), (100, 0), (150, 50), (205, 15)]:
            self.assertEqual(index, chara_parts.body_index(body, example), body)


class PackedLook(unittest.TestCase):
    def test_one_packed_look(self):
        look = [[0x1EF, 10, 20, 30, 0xFF], [21003, 0xFF, 0xFF, 0xFF, 0xFF], [7, 40, 50, 60, 0xFF]]
        expected = bytes([0xEF, 10, 20, 30, 0, 0, 0, 21, 3, 7, 40, 50, 60, 0, 0, 0, 0x01])
        self.assertEqual(expected, looks.pack(look))
        self.assertEqual(look, looks.unpack(expected))

    def test_a_look_the_form_cannot_carry_is_refused(self):
        with self.assertRaises(ValueError):
            looks.pack([[0, 0, 0, 0, 0xFF], [1256, 0xFF, 0xFF, 0xFF, 0xFF], [1, 0, 0, 0, 0xFF]])


if __name__ == "__main__":
    unittest.main()
