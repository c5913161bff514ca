"""The logo movies (data files 106 to 108): real MPEG-1 system streams made
with Debian's ffmpeg, the generator's one step that calls a program. Each is
64 x 48, 2 s at 25 frames a second, with no sound; every frame is one colour
on top and another at the bottom (rows 0-23 and 24-47), each file its own
pair, so a reader of the screen can tell the movies apart and see that the
picture stands upright. Every movie goes into the manifest's "movies".

Where ffmpeg is missing the movies are skipped with a message on stderr; the
rest of the tree is written as usual."""

import os
import shutil
import subprocess
import sys
import tempfile

from paths import path_of

NAME = "movies"

WIDTH = 64
HEIGHT = 48
SPLIT = 24  # first row of the bottom colour
SECONDS = 2
FRAME_RATE = 25

# data file -> (top colour, bottom colour) as (red, green, blue)
MOVIES = [
    (106, (255, 0, 0), (0, 0, 255)),
    (107, (0, 255, 0), (255, 0, 255)),
    (108, (255, 255, 0), (0, 255, 255)),
]


def ffmpeg_path():
    return shutil.which("ffmpeg")


def hex_colour(rgb):
    return "0x%02X%02X%02X" % rgb


def movie_bytes(ffmpeg, top, bottom):
    graph = ("color=c=%s:s=%dx%d:d=%d:r=%d[top];color=c=%s:s=%dx%d:d=%d:r=%d[bottom];"
             "[top][bottom]overlay=0:%d[v]" % (hex_colour(top), WIDTH, HEIGHT, SECONDS, FRAME_RATE,
                                               hex_colour(bottom), WIDTH, HEIGHT - SPLIT, SECONDS, FRAME_RATE,
                                               SPLIT))
    with tempfile.TemporaryDirectory() as folder:
        target = os.path.join(folder, "movie.mpg")
        subprocess.run([ffmpeg, "-nostdin", "-hide_banner", "-loglevel", "error", "-y",
                        "-filter_complex", graph, "-map", "[v]", "-an",
                        "-c:v", "mpeg1video", "-q:v", "2", "-pix_fmt", "yuv420p",
                        "-fflags", "+bitexact", "-flags", "+bitexact", "-f", "mpeg", target],
                       check=True, stdout=subprocess.DEVNULL)
        with open(target, "rb") as f:
            return f.read()


def write(out, ctx, broken):
    ffmpeg = ffmpeg_path()
    if ffmpeg is None:
        sys.stderr.write("gen.py: movies skipped: ffmpeg not found (install Debian's ffmpeg to make "
                         "data files 106-108)\n")
        return
    for index, top, bottom in MOVIES:
        rel = path_of(index)
        ctx.write_file(rel, movie_bytes(ffmpeg, top, bottom))
        ctx.note_movie({"file": rel, "data_file": index, "width": WIDTH, "height": HEIGHT, "split": SPLIT,
                        "seconds": SECONDS, "frame_rate": FRAME_RATE, "top": list(top), "bottom": list(bottom)})
