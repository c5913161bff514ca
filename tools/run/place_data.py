#!/usr/bin/python3
"""Lays out what the program needs in its own folder to start for real:

    place_data.py --out DIR

the generated data folder (tools/gen) and the localisation record
"Marivel.id" in its sealed form, which is the form the program reads."""

import argparse
import os
import sys

GEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "gen")
sys.path.insert(0, os.path.abspath(GEN))

import gen  # noqa: E402
import localize  # noqa: E402
import seal  # noqa: E402

CODE_PAGE = 949
PRODUCT_NAME = b"Marivel"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="the program's folder")
    args = parser.parse_args(argv)
    out = os.path.abspath(args.out)
    result = gen.main(["--out", out])
    if result != 0:
        return result
    line = seal.sealed_localize_line(localize.opened_record(CODE_PAGE, PRODUCT_NAME))
    with open(os.path.join(out, "Marivel.id"), "wb") as f:
        f.write(line.encode("ascii") + b"\r\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
