#!/usr/bin/python3
"""Draws the resource library's frame icon and arrow cursor (32 x 32, 32-bit).

usage: make_images.py OUTPUT_FOLDER
"""
import math
import os
import struct
import sys

SIZE = 32


def bitmap(pixels):
    """One icon image: BITMAPINFOHEADER, bottom-up BGRA rows, 1-bit AND mask."""
    header = struct.pack('<IiiHHIIiiII', 40, SIZE, SIZE * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in reversed(range(SIZE)):
        rows.append(b''.join(struct.pack('<BBBB', b, g, r, a) for (r, g, b, a) in pixels[y]))
    mask = b''
    for y in reversed(range(SIZE)):
        bits = 0
        for x in range(SIZE):
            if pixels[y][x][3] == 0:
                bits |= 1 << (SIZE - 1 - x)
        mask += struct.pack('>I', bits)
    return header + b''.join(rows) + mask


def container(kind, image, hotspot):
    """ICO (kind 1) or CUR (kind 2) file holding one image."""
    plane_or_x, bits_or_y = (1, 32) if kind == 1 else hotspot
    head = struct.pack('<HHH', 0, kind, 1)
    entry = struct.pack('<BBBBHHII', SIZE, SIZE, 0, 0, plane_or_x, bits_or_y, len(image), 6 + 16)
    return head + entry + image


def frame_icon():
    pixels = []
    c = (SIZE - 1) / 2.0
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            d = math.hypot(x - c, y - c)
            if d > 15.5:
                row.append((0, 0, 0, 0))
            elif d > 13.5:
                row.append((230, 190, 90, 255))          # brass rim
            elif 9 <= x <= 22 and 6 <= y <= 21 and (x - 9) <= (y - 6) * 13 // 15 + 1:
                row.append((245, 245, 240, 255))         # sail
            elif 22 <= y <= 25 and 6 <= x <= 25:
                row.append((120, 72, 40, 255))           # hull
            else:
                row.append((24, 52, 110, 255))           # sea
        pixels.append(row)
    return container(1, bitmap(pixels), None)


def arrow_cursor():
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            inside = y < 20 and x <= y * 11 // 16 and not (y >= 16 and x > 23 - y)
            edge = inside and (x == 0 or x == y * 11 // 16 or y == 19)
            if inside:
                row.append((0, 0, 0, 255) if edge else (255, 255, 255, 255))
            else:
                row.append((0, 0, 0, 0))
        pixels.append(row)
    return container(2, bitmap(pixels), (0, 0))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, 'frame.ico'), 'wb') as f:
        f.write(frame_icon())
    with open(os.path.join(out, 'arrow.cur'), 'wb') as f:
        f.write(arrow_cursor())


if __name__ == '__main__':
    main()
