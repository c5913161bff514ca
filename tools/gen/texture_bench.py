"""Benchmark textures: many 256 x 256 "XFTX" files with full mip chains, in
A8R8G8B8 and in DXT1, written loose under bench/texture/ (only with --bench)."""

import texture

NAME = "texture_bench"

BENCH_COUNT = 32
BENCH_SIZE = 256
BENCH_LEVELS = 9


def bench_files():
    """(relative path, bytes) of every benchmark texture."""
    out = []
    for n in range(BENCH_COUNT):
        colours = [((n * 7 + L * 28) & 0xFF, (255 - L * 28) & 0xFF, (n * 13) & 0xFF, 255) for L in range(BENCH_LEVELS)]
        argb = texture.xftx([texture.argb_image(BENCH_SIZE, BENCH_SIZE, colours)])
        dxt1 = texture.xftx([texture.block_image(texture.DXT1, BENCH_SIZE, BENCH_SIZE, BENCH_LEVELS, colours[0])])
        out.append(("bench/texture/argb256_%02d.tex" % n, argb))
        out.append(("bench/texture/dxt1_256_%02d.tex" % n, dxt1))
    return out


def write(out, ctx, broken):
    pass


def write_bench(out, ctx):
    for rel, data in bench_files():
        ctx.write_file(rel, data)
