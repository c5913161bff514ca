"""Ground device files of the land fields (data file 58, 0x20000 + field id): ground objects, their animation, buffers and texture section; the shadow blob file."""

NAME = "ground_device"


def write(out, ctx, broken):
    pass
