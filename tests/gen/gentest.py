"""What the generator's tests share: the generator's folder on the path."""

import os
import sys

GEN = os.environ.get("MRV_GEN") or os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                os.pardir, os.pardir, "tools", "gen")
GEN = os.path.abspath(GEN)
if GEN not in sys.path:
    sys.path.insert(0, GEN)


def u16(n):
    return n.to_bytes(2, "little")


def u32(n):
    return n.to_bytes(4, "little")
