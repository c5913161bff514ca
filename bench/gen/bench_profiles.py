#!/usr/bin/python3
"""Writes the boot, login and port profiles of the sample-data generator and
reports, for each, the time to write it and its size on disk, next to the time
that zlib.compress takes over the same uncompressed payload (every plain
payload the profile compresses, at the generator's level) in the same run; and
the time to write profile port next to the time to write profile login."""

import os
import shutil
import sys
import tempfile
import zlib

GEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "tools", "gen")
sys.path.insert(0, os.path.abspath(GEN))

import envelope  # noqa: E402

PAYLOADS = []
_envelope = envelope.envelope


def recording_envelope(data, level=9):
    PAYLOADS.append(bytes(data))
    return _envelope(data, level)


# Before the modules import it by name.
envelope.envelope = recording_envelope

import profiles  # noqa: E402
from gentiming import best_of, disk_size  # noqa: E402

ROUNDS = 5
LEVEL = 9


def main():
    tmp = tempfile.mkdtemp(prefix="bench_profiles_")
    try:
        times = {}
        for name in ("boot", "login", "port"):
            out = os.path.join(tmp, name)

            def write():
                shutil.rmtree(out, ignore_errors=True)
                del PAYLOADS[:]
                if profiles.write_profile(name, out) != 0:
                    raise SystemExit("bench_profiles: the %s profile was refused" % name)

            write_ms = best_of(write, ROUNDS) * 1000.0
            times[name] = write_ms
            files, size = disk_size(out)
            payload = b"".join(PAYLOADS)
            zlib_ms = best_of(lambda: zlib.compress(payload, LEVEL), ROUNDS) * 1000.0
            print("profile %s: written in %.1f ms, %d files, %d bytes on disk (%.1f KiB)"
                  % (name, write_ms, files, size, size / 1024.0))
            print("  anchor zlib.compress level %d over its %d-byte uncompressed payload: %.1f ms; ratio %.1f"
                  % (LEVEL, len(payload), zlib_ms, write_ms / zlib_ms))
        print("profile port against profile login in the same run: %.1f ms / %.1f ms; ratio %.2f"
              % (times["port"], times["login"], times["port"] / times["login"]))
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
