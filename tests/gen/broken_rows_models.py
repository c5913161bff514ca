"""The models' rows of the broken-variant table (see broken_variants.py)."""

ROWS = []
