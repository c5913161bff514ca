#!/usr/bin/python3
"""Writes the character kit with its benchmark additions (gen.py --only kit
--bench: the kit, 200 more models and 1,000 more motions) and reports the
time and the bytes written, next to the time that writing the same number of
bytes as one plain file takes in the same run."""

import os
import shutil
import sys
import tempfile

GEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "tools", "gen")
sys.path.insert(0, os.path.abspath(GEN))

import gen  # noqa: E402
from gentiming import best_of, disk_size  # noqa: E402

ROUNDS = 3


def main():
    tmp = tempfile.mkdtemp(prefix="bench_kit_")
    try:
        out = os.path.join(tmp, "kit")

        def write_kit():
            shutil.rmtree(out, ignore_errors=True)
            ctx = gen.Context(out)
            os.makedirs(out)
            gen.run(ctx, gen.only_modules(["kit"]), False, bench=True)

        kit_s = best_of(write_kit, ROUNDS)
        files, size = disk_size(out)
        payload = bytes(range(256)) * (size // 256) + bytes(size % 256)
        plain = os.path.join(tmp, "plain.bin")

        def write_plain():
            with open(plain, "wb") as f:
                f.write(payload)

        plain_s = best_of(write_plain, ROUNDS)
        print("bench kit: written in %.3f s, %d files, %d bytes (%.1f MiB)" % (kit_s, files, size, size / 1048576.0))
        print("  anchor one plain file of the same %d bytes: %.3f s; ratio %.1f" % (size, plain_s, kit_s / plain_s))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
