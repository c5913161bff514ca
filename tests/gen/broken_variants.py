"""The one table of the kit's broken variants: each file under broken/, what
differs from the good file, the reader that meets it and what that reader
answers (it refuses the file, or makes it and bears the damage safely). Each half of the kit keeps its rows in its own module named
broken_rows_*.py beside this one (models: broken_rows_models.py; motions and
tables: broken_rows_motions.py), as a list ROWS of Row; ROWS here is all of them."""

import collections
import glob
import importlib
import os

Row = collections.namedtuple("Row", "file differs reader result")

# The readers' answers.
MODEL_CREATOR_REFUSES = "model creator returns NULL; the load fails with reason 3"
MOTION_CREATOR_REFUSES = "motion creator returns NULL; the load fails with reason 3"
# Damage the motion reader survives: the motion is made and its sampling stays
# inside the image.
MOTION_CREATOR_BEARS = "motion creator makes the motion; "
PART_SLOT_EMPTY = "character model leaves the part slot empty"


def _rows():
    here = os.path.dirname(os.path.abspath(__file__))
    out = []
    for path in sorted(glob.glob(os.path.join(here, "broken_rows_*.py"))):
        module = importlib.import_module(os.path.splitext(os.path.basename(path))[0])
        out += module.ROWS
    return out


ROWS = _rows()
