#!/usr/bin/python3
"""The real program on the boot profile, seen from outside.

    boot_screen.py --wine WINE_RUN --gen TOOLS_GEN --program Marivel.exe
                   --library DLL ... --out DIR

Generates the boot tree in DIR/boot, puts the program and its libraries in
it, covers the screen with a backdrop window in a colour the program never
draws, starts the program there under Wine on the X display with a number of
frames after which it closes itself, and while it runs:
  - finds its frame window in the X window list (the profile's title),
  - takes a screenshot of the whole screen (DIR/boot_screen.png, kept for a
    person to look at) and checks that the window's area shows the program's
    drawing, not the background,
  - checks that the program opened no second window with a title (a message
    box always has one; Wine's own helper windows have none).
Then the program must exit by itself with code 0.

Without an X display, xwd or xwininfo the check fails with its reason: it
never passes without having looked."""

import argparse
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import zlib

FRAMES = 900            # about 15 s at the program's 60 frames a second
START_LIMIT_S = 120     # until the frame window is on the screen
EXIT_LIMIT_S = 240      # until the program has ended by itself
SETTLE_S = 2.0          # frames drawn after the window appeared, before the shot
MIN_CHANGED_SHARE = 0.25
BACKGROUND = (0x33, 0x66, 0xCC)


class CheckFailed(Exception):
    pass


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False, **kw)


def require_display():
    display = os.environ.get("DISPLAY")
    if not display:
        raise CheckFailed("no X display: DISPLAY is not set (run through build.sh test, which starts Xvfb)")
    for tool in ("xwd", "xlogo", "xwininfo", "xdpyinfo"):
        if shutil.which(tool) is None:
            raise CheckFailed("%s is not installed (x11-apps, x11-utils)" % tool)
    if run(["xdpyinfo"]).returncode != 0:
        raise CheckFailed("the X display %s does not answer" % display)


# ---------------------------------------------------------------------------
# The X window list

WINDOW_LINE = re.compile(r'^\s*(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)):.*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)\s*$')


def top_level_windows():
    """{id: (name, x, y, width, height)} of the root's children that are shown."""
    out = run(["xwininfo", "-root", "-children"]).stdout.decode("utf-8", "replace")
    windows = {}
    for line in out.splitlines():
        m = WINDOW_LINE.match(line)
        if not m:
            continue
        wid, name = m.group(1), m.group(2) or ""
        w, h = int(m.group(3)), int(m.group(4))
        x, y = int(m.group(7)), int(m.group(8))
        info = run(["xwininfo", "-id", wid]).stdout.decode("utf-8", "replace")
        if "Map State: IsViewable" not in info:
            continue
        windows[wid] = (name, x, y, w, h)
    return windows


# ---------------------------------------------------------------------------
# Screenshots: xwd's dump of the root window, read here, written as PNG

def grab_screen(path):
    result = run(["xwd", "-root", "-silent", "-out", path])
    if result.returncode != 0:
        raise CheckFailed("xwd could not take the screenshot: %s" % result.stderr.decode(errors="replace"))
    with open(path, "rb") as f:
        data = f.read()
    os.remove(path)  # the PNG is what a person looks at
    return read_xwd(data)


def read_xwd(data):
    """(width, height, rows of (r, g, b) tuples) of a 24/32-bit TrueColor dump."""
    if len(data) < 100:
        raise CheckFailed("the screenshot is shorter than its header")
    fields = struct.unpack(">25I", data[:100])
    header_size, _, pixmap_format, _, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask, ncolors = fields[14], fields[15], fields[16], fields[19]
    if pixmap_format != 2 or bits_per_pixel != 32:
        raise CheckFailed("the screenshot is not a 32-bit ZPixmap (format %d, %d bits)" % (pixmap_format, bits_per_pixel))
    start = header_size + ncolors * 12
    if start + bytes_per_line * height > len(data):
        raise CheckFailed("the screenshot is shorter than its pixels")
    order = "<" if byte_order == 0 else ">"

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
        values = struct.unpack("%s%dI" % (order, width), line)
        rows.append([(channel(v, red_mask), channel(v, green_mask), channel(v, blue_mask)) for v in values])
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))


def changed_share(shot, area):
    """Share of the pixels in area (x, y, w, h) that are not the background."""
    x0, y0, w, h = area
    width, height, rows = shot
    total = changed = 0
    for y in range(max(0, y0), min(height, y0 + h)):
        for x in range(max(0, x0), min(width, x0 + w)):
            total += 1
            if rows[y][x] != BACKGROUND:
                changed += 1
    return changed / total if total else 0.0


def start_backdrop(out):
    """A window over the whole screen in the backdrop colour (xlogo with its
    logo in the same colour), below every window mapped after it."""
    width, height = screen_size()
    colour = "#%02x%02x%02x" % BACKGROUND
    backdrop = subprocess.Popen(["xlogo", "-geometry", "%dx%d+0+0" % (width, height), "-bw", "0",
                                 "-bg", colour, "-fg", colour, "-bd", colour],
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        if any(v[0] == "xlogo" for v in top_level_windows().values()):
            _, _, rows = grab_screen(os.path.join(out, "before.xwd"))
            if rows[height // 2][width // 2] == BACKGROUND:
                return backdrop
        time.sleep(0.2)
    backdrop.kill()
    backdrop.wait()
    raise CheckFailed("the backdrop window did not cover the screen")


def screen_size():
    out = run(["xdpyinfo"]).stdout.decode("utf-8", "replace")
    m = re.search(r"dimensions:\s+(\d+)x(\d+) pixels", out)
    if not m:
        raise CheckFailed("xdpyinfo names no screen size")
    return int(m.group(1)), int(m.group(2))


# ---------------------------------------------------------------------------

def make_tree(args, tree):
    if os.path.isdir(tree):
        shutil.rmtree(tree)
    result = run(["/usr/bin/python3", "-B", os.path.join(args.gen, "gen.py"), "--profile", "boot", "--out", tree])
    if result.returncode != 0:
        raise CheckFailed("the generator failed: %s" % result.stderr.decode(errors="replace"))
    for f in [args.program] + args.library:
        shutil.copy2(f, tree)
    with open(os.path.join(tree, "manifest.json"), "rb") as f:
        manifest = json.loads(f.read().decode("utf-8"))
    with open(os.path.join(args.gen, "scenario", "test_world.json"), "rb") as f:
        title = json.loads(f.read().decode("utf-8"))["profile_name"]
    return manifest, title


def check(args):
    require_display()
    tree = os.path.join(args.out, "boot")
    _, title = make_tree(args, tree)
    shot_path = os.path.join(args.out, "boot_screen.png")
    if os.path.exists(shot_path):
        os.remove(shot_path)

    backdrop = start_backdrop(args.out)
    try:
        run_program(args, tree, title, top_level_windows(), shot_path)
    finally:
        backdrop.kill()
        backdrop.wait()


def run_program(args, tree, title, before_windows, shot_path):
    program = os.path.basename(args.program)
    log = open(os.path.join(args.out, "program.log"), "wb")
    proc = subprocess.Popen([args.wine, program, "--exit-after-frames=%d" % FRAMES], cwd=tree,
                            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
    try:
        frame = None
        deadline = time.monotonic() + START_LIMIT_S
        while frame is None:
            if proc.poll() is not None:
                raise CheckFailed("the program ended with code %d before its frame window was seen" % proc.returncode)
            if time.monotonic() > deadline:
                raise CheckFailed("no window titled %r appeared within %d s" % (title, START_LIMIT_S))
            new = {k: v for k, v in top_level_windows().items() if k not in before_windows}
            frame_id = next((k for k, v in sorted(new.items()) if v[0] == title), None)
            if frame_id is None:
                time.sleep(0.2)
            else:
                frame = new[frame_id]
        time.sleep(SETTLE_S)
        if proc.poll() is not None:
            raise CheckFailed("the program ended (code %d) before the screenshot" % proc.returncode)
        windows = {k: v for k, v in top_level_windows().items() if k not in before_windows}
        after = grab_screen(os.path.join(args.out, "boot_screen.xwd"))
        write_png(shot_path, *after)
        print("frame window %r at %d,%d size %dx%d; screenshot %s" % (frame[0], frame[1], frame[2], frame[3],
                                                                     frame[4], shot_path))
        others = [v for k, v in windows.items() if v[0] and k != frame_id]
        if others:
            raise CheckFailed("a second window is open beside the frame (a message box?): %r" % others)
        untitled = [v for v in windows.values() if not v[0]]
        if untitled:
            print("untitled helper windows: %r" % untitled)
        share = changed_share(after, frame[1:])
        print("the frame's area shows the program's drawing in %.0f%% of its pixels" % (share * 100))
        if share < MIN_CHANGED_SHARE:
            raise CheckFailed("the frame window's area shows mostly the background (%.0f%% drawn)" % (share * 100))
        try:
            code = proc.wait(EXIT_LIMIT_S)
        except subprocess.TimeoutExpired:
            raise CheckFailed("the program did not end by itself within %d s after %d frames" % (EXIT_LIMIT_S, FRAMES))
        if code != 0:
            raise CheckFailed("the program exited with code %d" % code)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        log.close()
        with open(os.path.join(args.out, "program.log"), "rb") as f:
            output = f.read().decode("utf-8", "replace")
        if output.strip():
            print("program output:\n" + output[-4000:])


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--wine", required=True, help="the build's wine-run.sh")
    parser.add_argument("--gen", required=True, help="tools/gen")
    parser.add_argument("--program", required=True)
    parser.add_argument("--library", action="append", default=[])
    parser.add_argument("--out", required=True)
    args = parser.parse_args(argv)
    args.wine = os.path.abspath(args.wine)
    os.makedirs(args.out, exist_ok=True)
    try:
        check(args)
    except CheckFailed as e:
        print("FAILED: %s" % e)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
