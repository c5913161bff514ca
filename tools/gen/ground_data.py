"""Ground data files of the land fields (data file 58, 0x10000 + field id): header, fog, lights, sky, water, sounds, walk mesh, collision, occluders, areas and information grids."""

NAME = "ground_data"


def write(out, ctx, broken):
    pass
