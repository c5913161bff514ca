"""Sky and weather files: sky environment tables, sun and moon, stars, cloud containers and textures, snow, rain ripples and the ocean texture."""

NAME = "sky_files"


def write(out, ctx, broken):
    pass
