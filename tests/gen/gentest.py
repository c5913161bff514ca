"""What the generator's tests share: the generator's folder on the path."""

import os
import struct
import sys
import tempfile

GEN = os.environ.get("MRV_GEN") or os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                os.pardir, os.pardir, "tools", "gen")
GEN = os.path.abspath(GEN)
if GEN not in sys.path:
    sys.path.insert(0, GEN)


def u16(n):
    return n.to_bytes(2, "little")


def u32(n):
    return n.to_bytes(4, "little")


def f32(*values):
    return struct.pack("<%df" % len(values), *values)


class Ctx:
    """Collects what a generator module writes, in place of the real writer."""

    def __init__(self, scenario=None):
        self.files = {}
        self.broken = []
        if scenario is not None:
            self.scenario = scenario

    def write_file(self, rel, data):
        self.files[rel] = data

    def note_broken(self, rel, rule):
        self.broken.append((rel, rule))


def written(module, broken=False, scenario=None):
    """The files module writes (and the broken ones it notes, with broken)."""
    ctx = Ctx(scenario)
    module.write(tempfile.gettempdir(), ctx, broken)
    return ctx
