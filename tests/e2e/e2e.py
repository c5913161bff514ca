#!/usr/bin/python3
"""The real program end to end: Marivel.exe under Wine on its own Xvfb, on the
generator's boot tree, looked at from outside by the probe, beside the peer.

    e2e.py --config E2E_JSON --list              the rows and the harness checks
    e2e.py --config E2E_JSON --row NAME          one row of ROWS
    e2e.py --config E2E_JSON --harness NAME      the boot row on a harness broken on purpose
    e2e.py --config E2E_JSON --run [ARGS...]     lay out the login folder beside the build, start
                                                 the peer on its fixed ports and the client in the
                                                 run prefix

E2E_JSON is written by CMake (tests/e2e/CMakeLists.txt): the Wine loader and
server, the program, its libraries, the probe, the source folder and this
build's e2e folder. A row's files (program folder, registry overrides, probe
answers, peer transcript, screenshots as PNG) stay in <e2e folder>/rows/<row>.

Each row: a fresh copy of the boot program folder with the row's change, its
own Xvfb (-displayfd, 1280x1024x24, white root) and its own wineserver on the
e2e prefix (never the unit tests' prefix, never the user's), the profile's
registry key deleted and the generator's profile.reg imported, the peer
started on free loopback ports with "Login"/"Server" pointed at it, then the
client with a time limit. A check that cannot be made fails with its reason:
no row passes without having looked.

The login rows (login_stage.py) run the same way on the generator's login tree,
beside the peer with all its listeners, from the first frame to the
world-select dialog; the character-list rows (select_stage.py) go on to the
game server's connection, the character list and the entry request."""

import argparse
import json
import os
import re
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import zlib

FRAME_CLASS = "Marivel Game MainFrame"
DIALOG_CLASS = "#32770"
MOVIE_WINDOW_ID = 0xE900
EXPECTED_CODE_PAGE = 949
SCREEN = (1280, 1024)
LAUNCH_TOKEN = "mrv:LOCALTOKEN"
VK_RETURN = 13

FRAME_LIMIT_S = 60        # launch to visible frame
ALIVE_AFTER_S = 10        # the frame must still be there, alone, this long after
BOX_LIMIT_S = 60          # launch to the error box
EXIT_AFTER_ENTER_S = 15
MOVIES_LIMIT_S = 120      # the logo movies have played
SHOT_PERIOD_S = 0.2
PEER_START_S = 20
PROBE_LIMIT_S = 30
PROBE_ATTEMPTS = 2
DESKTOP_LIMIT_S = 60

# The one record a boot row may send: the start-up version check's query.
VERSION_QUERY = "17000000010007b03500009c40"
KEEP_ALIVE_TYPE = 0x1D

# String 10001 of the resource library: the fatal start text.
FATAL_START_TEXT = "\uce58\uba85\uc801\uc778 \uc624\ub958\uac00 \ubc1c\uc0dd\ud558\uc5ec \uae30\ub3d9\uc5d0 \uc2e4\ud328\ud558\uc600\uc2b5\ub2c8\ub2e4."

PROXY_VARIABLES = ("http_proxy", "https_proxy", "ftp_proxy", "all_proxy", "no_proxy")


class CheckFailed(Exception):
    pass


class Row:
    """One launch of the client: the change to its program folder, the
    registry overrides and what is expected ("boot", "box" or "scene_failed").
    A row marked waiting (what it needs has not landed) is listed, and CTest
    shows it as disabled, never as passed."""

    def __init__(self, name, expect, remove=(), truncate=(), movie_set=0, movies=False, code=None,
                 frame_shown=False, waiting=None):
        self.name = name
        self.expect = expect
        self.remove = list(remove)       # data-file indexes or relative paths
        self.truncate = list(truncate)   # cut to half their size
        self.movie_set = movie_set
        self.movies = movies
        self.code = code
        self.frame_shown = frame_shown  # the failing step comes after the engine showed the frame
        self.waiting = waiting


ROWS = [
    Row("boot", "boot"),
    Row("logo_movies", "boot", movie_set=1, movies=True, remove=[109]),
    Row("movies_missing", "boot", movie_set=1, remove=[106, 107, 108, 109]),
    Row("cursor_missing", "boot", remove=[1]),
    Row("data_global_table", "box", remove=["0001/0000.tbl"], code=0x10000001),
    Row("data_table_0001", "box", remove=["0001/0001.tbl"], code=0x10000002),
    Row("data_table_0002", "box", remove=["0001/0002.tbl"], code=0x10000003),
    Row("data_table_10000000", "box", remove=["0010/0000/10000000.tbl"], code=0x10000004),
    Row("data_table_fi0000", "box", remove=["0001/fi0000.tbl"], code=0x10000008),
    Row("data_file_66", "box", remove=[66], code=0x10000005),
    Row("data_file_68", "box", remove=[68], code=0x10000006),
    Row("data_file_4", "box", remove=[4], code=0x10000007),
    Row("data_file_4_truncated", "box", truncate=[4], code=0x10000007),
    Row("common_set", "box", remove=[35], code=0x20000005, frame_shown=True),
    Row("start_up_set", "scene_failed", remove=[36]),
]

# The boot row on a harness broken on purpose: each must make it fail, and the
# failure must name the reason.
HARNESS = {
    "locale_unset": "code page",
    "fonts_missing": "U+AC00",
    "client_killed": "process",
    "peer_missing": "peer",
}


# ---------------------------------------------------------------------------
# Pictures: the probe's BMP read here, written as PNG with zlib only

class Picture:
    def __init__(self, width, height, bgrx):
        self.width = width
        self.height = height
        self.bgrx = bgrx  # top-down rows of 4 bytes a pixel: blue, green, red, unused

    @staticmethod
    def read_bmp(path):
        with open(path, "rb") as f:
            data = f.read()
        if len(data) < 54 or data[:2] != b"BM":
            raise CheckFailed("the screenshot %s is not a BMP" % path)
        offset = struct.unpack_from("<I", data, 10)[0]
        width, height, _, bits = struct.unpack_from("<iiHH", data, 18)
        if bits != 32 or width <= 0 or height == 0:
            raise CheckFailed("the screenshot is not a 32-bit picture (%d bits, %dx%d)" % (bits, width, height))
        rows, stride = abs(height), width * 4
        if offset + rows * stride > len(data):
            raise CheckFailed("the screenshot is shorter than its pixels")
        pixels = data[offset:offset + rows * stride]
        if height > 0:  # bottom-up
            pixels = b"".join(pixels[(rows - 1 - y) * stride:(rows - y) * stride] for y in range(rows))
        return Picture(width, rows, pixels)

    def rgb(self):
        out = bytearray(self.width * self.height * 3)
        out[0::3] = self.bgrx[2::4]
        out[1::3] = self.bgrx[1::4]
        out[2::3] = self.bgrx[0::4]
        return out

    def write_png(self, path):
        rgb = self.rgb()
        stride = self.width * 3
        raw = b"".join(b"\0" + bytes(rgb[y * stride:(y + 1) * stride]) for y in range(self.height))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))

    def clip(self, rect):
        left, top, right, bottom = rect
        return (max(0, left), max(0, top), min(self.width, right), min(self.height, bottom))

    def channels(self, rect):
        """(blue, green, red) bytes of the pixels inside rect (left, top, right, bottom)."""
        left, top, right, bottom = self.clip(rect)
        if right <= left or bottom <= top:
            return b"", b"", b""
        parts = [self.bgrx[(y * self.width + left) * 4:(y * self.width + right) * 4] for y in range(top, bottom)]
        block = b"".join(parts)
        return block[0::4], block[1::4], block[2::4]

    def pixel(self, x, y):
        i = (y * self.width + x) * 4
        return self.bgrx[i + 2], self.bgrx[i + 1], self.bgrx[i]

    def all_of(self, rect, value):
        """True when every pixel in rect has all three channels equal to value."""
        for channel in self.channels(rect):
            if channel and (min(channel) != value or max(channel) != value):
                return False
        return True

    def subtract(self, rect, holes):
        """The parts of rect (on the screen) outside every hole, as rectangles."""
        parts = [self.clip(rect)]
        for hole in holes:
            hl, ht, hr, hb = hole
            rest = []
            for l, t, r, b in parts:
                if r <= l or b <= t:
                    continue
                if hr <= l or hl >= r or hb <= t or ht >= b:
                    rest.append((l, t, r, b))
                    continue
                rest += [(l, t, r, max(t, ht)), (l, min(b, hb), r, b),
                         (l, max(t, ht), max(l, hl), min(b, hb)), (min(r, hr), max(t, ht), r, min(b, hb))]
            parts = [p for p in rest if p[2] > p[0] and p[3] > p[1]]
        return parts

    def expect_screen(self, black=None, ignore=None):
        """Raises unless the screen is the white root everywhere but in black
        (a client rectangle, all black) and ignore (a box)."""
        holes = [r for r in (black, ignore) if r]
        for rect in self.subtract((0, 0, self.width, self.height), holes):
            if not self.all_of(rect, 0xFF):
                raise CheckFailed("the screen is not the white root in %r" % (rect,))
        if black:
            for rect in self.subtract(black, [ignore] if ignore else []):
                if not self.all_of(rect, 0):
                    raise CheckFailed("the client area %r is not all black (in %r)" % (black, rect))

    def colours(self, rect):
        b, g, r = self.channels(rect)
        return set(zip(r, g, b))

    def dark_pixels(self, rect, limit=0x60):
        b, g, r = self.channels(rect)
        return sum(1 for x, y, z in zip(r, g, b) if x < limit and y < limit and z < limit)


# ---------------------------------------------------------------------------
# The display, the prefix's server and the probe

class Display:
    """A private Xvfb: 1280x1024x24, white root, its number from -displayfd."""

    def __init__(self):
        self.proc = None
        self.name = None

    def start(self):
        if shutil.which("Xvfb") is None:
            raise CheckFailed("Xvfb is not installed (xvfb)")
        read_fd, write_fd = os.pipe()
        self.proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "%dx%dx24" % SCREEN,
                                      "-wr", "-nolisten", "tcp"], pass_fds=(write_fd,),
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as f:
            while not number.endswith(b"\n"):
                c = f.read(1)
                if not c:
                    break
                number += c
        if not number.strip().isdigit():
            self.stop()
            raise CheckFailed("Xvfb did not name its display")
        self.name = ":" + number.strip().decode()
        return self.name

    def stop(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None


class Wine:
    """The e2e prefix: its own WINEPREFIX, HOME and wineserver, the unit tests'
    Wine environment, no proxy variables."""

    def __init__(self, config, root, display):
        self.loader = config["loader"]
        self.server = config["server"]
        self.prefix = os.path.join(root, "prefix")
        self.home = os.path.join(root, "home")
        env = {k: v for k, v in os.environ.items() if k.lower() not in PROXY_VARIABLES}
        env.update({
            "WINEPREFIX": self.prefix, "WINEARCH": config["arch"], "HOME": self.home,
            "WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree,mshtml=",
            "LANG": "ko_KR.UTF-8", "LC_ALL": "ko_KR.UTF-8", "DISPLAY": display,
        })
        env.pop("XAUTHORITY", None)
        self.env = env
        self.server_pid = None
        self.server_proc = None
        self.server_log = None

    def unset_locale(self):
        for k in list(self.env):
            if k in ("LANG", "LANGUAGE") or k.startswith("LC_"):
                del self.env[k]

    def start(self):
        os.makedirs(self.home, exist_ok=True)
        asound = os.path.join(self.home, ".asoundrc")
        if not os.path.exists(asound):
            with open(asound, "w") as f:
                f.write("pcm.!default { type null }\n")
        # A server left over from a broken run serves another display.
        self.run_server("-k")
        self.run_server("-w")
        if not os.path.exists(os.path.join(self.prefix, "system.reg")):
            self.run_quiet([self.loader, "wineboot", "-i"])
            self.run_server("-w")
        # The server runs in the foreground as our own child, in a session of
        # its own: its end (status or signal) is then known, and nothing that
        # signals the harness's process group reaches it.
        self.server_pid = None
        self.server_log = open(os.path.join(self.home, "wineserver.log"), "ab")
        self.server_proc = subprocess.Popen([self.server, "-f", "-p"], env=self.env, stdin=subprocess.DEVNULL,
                                            stdout=self.server_log, stderr=subprocess.STDOUT,
                                            start_new_session=True)
        deadline = time.time() + 30
        while self.server_pid is None and time.time() < deadline:
            if self.server_proc.poll() is not None:
                break
            self.server_pid = self.find_server()
            if self.server_pid is None:
                time.sleep(0.05)
        if self.server_pid != self.server_proc.pid:
            raise CheckFailed("the prefix's wineserver did not start (%s)" % self.server_end())

    def find_server(self):
        """The pid of the wineserver serving this prefix, or None."""
        wanted = ("WINEPREFIX=" + self.prefix).encode()
        for name in os.listdir("/proc"):
            if not name.isdigit():
                continue
            try:
                if os.path.basename(os.readlink("/proc/%s/exe" % name)) != os.path.basename(self.server):
                    continue
                with open("/proc/%s/environ" % name, "rb") as f:
                    if wanted in f.read().split(b"\0"):
                        return int(name)
            except OSError:
                continue
        return None

    def server_end(self):
        """How the foreground server ended, or that it still runs."""
        if self.server_proc is None:
            return "not started"
        code = self.server_proc.poll()
        if code is None:
            return "still running"
        if code < 0:
            return "ended by signal %d" % -code
        return "ended with status %d" % code

    def server_note(self):
        """Whether the server started for the row still serves the prefix: a
        Wine process whose server goes away ends at once with status 0."""
        now = self.find_server()
        if now == self.server_pid:
            return "the prefix's wineserver (pid %s) still runs" % now
        return "the prefix's wineserver changed from pid %s to %s (pid %s %s)" % (
            self.server_pid, now, self.server_pid, self.server_end())

    def stop(self):
        self.run_server("-k")
        self.run_server("-w")
        if self.server_proc is not None:
            try:
                self.server_proc.wait(timeout=60)
            except subprocess.TimeoutExpired:
                self.server_proc.kill()
                self.server_proc.wait()
            self.server_proc = None
        if self.server_log is not None:
            self.server_log.close()
            self.server_log = None

    def run_server(self, *args):
        # The server may stay behind as a daemon: it must not hold our pipes.
        try:
            return subprocess.run([self.server] + list(args), env=self.env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60, check=False)
        except subprocess.TimeoutExpired:
            raise CheckFailed("wineserver %s did not end within 60 s" % " ".join(args))

    def run_quiet(self, cmd):
        """wineboot starts Wine's services, which outlive it: no pipes."""
        try:
            subprocess.run(cmd, env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, timeout=300, check=False)
        except subprocess.TimeoutExpired:
            raise CheckFailed("the e2e prefix was not made within 300 s")

    def run(self, cmd, cwd=None, limit=PROBE_LIMIT_S):
        """Runs a program to its end. Its output goes through files, not pipes:
        a Wine service process it happens to start inherits its handles and
        outlives it, and must not keep the caller waiting for end of file."""
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            try:
                proc = subprocess.run(cmd, cwd=cwd, env=self.env, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                      timeout=limit, check=False)
            except subprocess.TimeoutExpired:
                raise CheckFailed("%s did not end within %d s" % (os.path.basename(cmd[1] if len(cmd) > 1 else cmd[0]),
                                                                    limit))
            out.seek(0)
            err.seek(0)
            return subprocess.CompletedProcess(cmd, proc.returncode, out.read(), err.read())

    def wine(self, args, cwd=None, limit=PROBE_LIMIT_S):
        return self.run([self.loader] + list(args), cwd=cwd, limit=limit)

    def start_program(self, exe, args, cwd, log):
        # Wine's own error lines go to the program's log: they name why a
        # program ended before its first window.
        env = dict(self.env, WINEDEBUG="err+all")
        return subprocess.Popen([self.loader, exe] + list(args), cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                stdout=log, stderr=subprocess.STDOUT)

    def forget_external_fonts(self):
        """Removes from the stopped prefix's registry files every font Wine once
        found outside the prefix (the values naming a Unix file, which every
        Wine program loads again at its start and writes back): the fonts are
        then the ones of this environment's fontconfig set-up only. Done with
        the server stopped, so that no Wine program can race the change."""
        for name in ("system.reg", "user.reg"):
            path = os.path.join(self.prefix, name)
            if not os.path.exists(path):
                continue
            with open(path, encoding="utf-8", errors="surrogateescape", newline="") as f:
                lines = f.readlines()
            kept = []
            key = ""
            for line in lines:
                if line.startswith("["):
                    key = line[1:line.find("]")]
                elif key.endswith("\\\\Fonts") or key.endswith("\\\\External Fonts"):
                    if UNIX_FILE_VALUE.match(line):
                        continue
                kept.append(line)
            with open(path, "w", encoding="utf-8", errors="surrogateescape", newline="") as f:
                f.writelines(kept)

    def reg_delete(self, key):
        self.wine(["reg", "delete", key, "/f"])  # a missing key is what we want

    def reg_import(self, path):
        result = self.wine(["reg", "import", windows_path(path)])
        if result.returncode != 0:
            raise CheckFailed("wine reg import %s failed: %s" % (os.path.basename(path),
                                                                  result.stderr.decode("utf-8", "replace").strip()))

    def reg_query(self, key, value):
        result = self.wine(["reg", "query", key, "/v", value])
        return result.returncode == 0 and value in result.stdout.decode("utf-8", "replace")


UNIX_FILE_VALUE = re.compile(r'^"((?:[^"\\]|\\.)*)"="Z:\\\\')


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Probe:
    def __init__(self, wine, exe, cwd, log):
        self.wine = wine
        self.exe = exe
        self.cwd = cwd
        self.log = log
        self.seconds = []  # launch-to-exit of each command

    def __call__(self, *args):
        # A probe started in the very moment the client starts may end without
        # a word; its question is asked once more before the row gives up.
        for attempt in range(PROBE_ATTEMPTS):
            start = time.monotonic()
            result = self.wine.wine([self.exe] + [str(a) for a in args], cwd=self.cwd)
            self.seconds.append(time.monotonic() - start)
            out = result.stdout.decode("ascii", "replace").strip().splitlines()
            line = out[-1] if out else ""
            self.log.write("probe %s -> %s\n" % (" ".join(str(a) for a in args), line or
                                                  "(no answer, exit %d)" % result.returncode))
            self.log.flush()
            if line:
                break
        try:
            answer = json.loads(line)
        except ValueError:
            raise CheckFailed("the probe's %s gave no answer (exit %d): %r" % (args[0], result.returncode,
                                                                                 result.stderr[-400:]))
        if "error" in answer:
            raise CheckFailed("the probe's %s failed: %s" % (args[0], answer["error"]))
        return answer

    def shot(self, out, name, keep=True):
        bmp = os.path.join(out, name + ".bmp")
        self("shot", windows_path(bmp))
        picture = Picture.read_bmp(bmp)
        os.remove(bmp)  # the PNG is what a person looks at
        if keep:
            picture.write_png(os.path.join(out, name + ".png"))
        return picture


# ---------------------------------------------------------------------------
# The peer

class Peer:
    def __init__(self, config, out):
        self.script = os.path.join(config["source"], "tools", "peer", "peer.py")
        self.out = out
        self.proc = None
        self.ports = None

    def start(self):
        portfile = os.path.join(self.out, "peer.ports")
        log = open(os.path.join(self.out, "peer.log"), "wb")
        self.proc = subprocess.Popen(["/usr/bin/python3", "-B", self.script, "--portfile", portfile,
                                      "--transcript", os.path.join(self.out, "peer-services.jsonl"),
                                      "--lifetime", "900"], stdin=subprocess.DEVNULL, stdout=log,
                                     stderr=subprocess.STDOUT)
        log.close()
        deadline = time.monotonic() + PEER_START_S
        while not os.path.exists(portfile):
            if self.proc.poll() is not None or time.monotonic() > deadline:
                raise CheckFailed("the peer did not start (see peer.log)")
            time.sleep(0.05)
        with open(portfile) as f:
            game, control = (int(p) for p in f.read().split())
        self.ports = {"game": game, "control": control}
        answer = self.control("next cipher=none mode=system")
        if answer != ["ok"]:
            raise CheckFailed("the peer refused its settings: %r" % answer)

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def control(self, line):
        with socket.create_connection(("127.0.0.1", self.ports["control"]), timeout=10) as s:
            s.sendall(line.encode("ascii") + b"\n")
            data = b""
            while True:
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
                if line == "transcript":
                    if data.endswith(b"end\n"):
                        break
                elif data.endswith(b"\n"):
                    break
        lines = data.decode("ascii", "replace").splitlines()
        return lines[:-1] if line == "transcript" else lines

    def stop(self):
        transcript = None
        if self.running():
            try:
                transcript = self.control("transcript")
                self.control("quit")
            except OSError:
                pass
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if transcript is not None:
            with open(os.path.join(self.out, "transcript.txt"), "w") as f:
                f.write("".join(l + "\n" for l in transcript))
        return transcript


def check_transcript(lines, services_path, empty):
    """No connection, or (unless empty is asked) one system-mode connection
    whose first record is the version query and whose others are keep-alives;
    nothing on the peer's other services."""
    if lines is None:
        raise CheckFailed("the peer's transcript could not be read")
    if os.path.exists(services_path) and os.path.getsize(services_path) > 0:
        raise CheckFailed("the client reached the peer's other services (see peer-services.jsonl)")
    accepts = [l for l in lines if l == "accept"]
    if not accepts:
        return "empty"
    if empty:
        raise CheckFailed("the client connected to the peer: %r" % lines[:6])
    if len(accepts) > 1:
        raise CheckFailed("the client made %d connections" % len(accepts))
    errors = [l for l in lines if l.startswith("error")]
    if errors:
        raise CheckFailed("the peer saw a fault: %s" % errors[0])
    records = [l.split()[1] for l in lines if l.startswith("record ")]
    if records and records[0] != VERSION_QUERY:
        raise CheckFailed("the first record is %s, not the version query" % records[0])
    for r in records[1:]:
        if len(r) < 2 or int(r[:2], 16) != KEEP_ALIVE_TYPE:
            raise CheckFailed("a record other than a keep-alive followed: %s" % r)
    return "%d record(s)" % len(records)


# ---------------------------------------------------------------------------
# A row

def data_paths(source):
    sys.path.insert(0, os.path.join(source, "tools", "gen"))
    import paths  # noqa: E402
    return paths.DATA_FILE_PATHS


class Launch:
    """Everything one row starts, stopped in reverse in stop()."""

    def __init__(self, config, row, out, sabotage=None):
        self.config = config
        self.row = row
        self.out = out
        self.sabotage = sabotage
        self.program = os.path.join(out, "program")
        self.display = Display()
        self.wine = None
        self.peer = Peer(config, out)
        self.client = None
        self.client_log = None
        self.probe = None
        self.launched = None
        self.manifest = None
        os.makedirs(out, exist_ok=True)
        self.log = open(os.path.join(out, "row.log"), "w")

    def note(self, text):
        print(text)
        self.log.write(text + "\n")
        self.log.flush()

    # -- the program folder
    def lay_out(self):
        self.manifest = lay_out_program(self.config, self.program, self.row.movies)
        files = data_paths(self.config["source"])
        for item in self.row.remove:
            rel = files[item] if isinstance(item, int) else item
            path = os.path.join(self.program, *rel.split("/"))
            if os.path.exists(path):
                os.remove(path)
            self.note("removed %s" % rel)
        for item in self.row.truncate:
            rel = files[item]
            path = os.path.join(self.program, *rel.split("/"))
            size = os.path.getsize(path)
            with open(path, "r+b") as f:
                f.truncate(size // 2)
            self.note("truncated %s from %d to %d bytes" % (rel, size, size // 2))

    def registry(self):
        key = "HKEY_CURRENT_USER\\Software\\Tavrin\\%s" % self.manifest["profile_name"]
        self.profile_key = key
        self.wine.reg_delete(key)
        self.wine.reg_import(os.path.join(self.program, "profile.reg"))
        lines = ["REGEDIT4", "",
                 "[%s\\Login]" % key, '"Server"="127.0.0.1:%d"' % self.peer.ports["game"], "",
                 "[%s\\sound]" % key, '"movie_set"=dword:%08x' % self.row.movie_set, ""]
        overrides = os.path.join(self.out, "overrides.reg")
        with open(overrides, "wb") as f:
            f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))
        self.wine.reg_import(overrides)

    # -- start and stop
    def start(self):
        self.lay_out()
        display = self.display.start()
        self.wine = Wine(self.config, self.config["work"], display)
        if self.sabotage == "locale_unset":
            self.wine.unset_locale()
        if self.sabotage == "fonts_missing":
            conf = os.path.join(self.out, "fonts.conf")
            with open(conf, "w") as f:
                f.write('<?xml version="1.0"?>\n<fontconfig><cachedir>%s</cachedir></fontconfig>\n'
                        % os.path.join(self.out, "fontconfig-cache"))
            self.wine.env["FONTCONFIG_FILE"] = conf
            self.wine.stop()
            self.wine.forget_external_fonts()
        self.wine.start()
        if self.sabotage != "peer_missing":
            self.peer.start()
        if not self.peer.running():
            raise CheckFailed("the peer is not running: the driver refuses to launch the client")
        self.registry()
        self.probe = Probe(self.wine, self.config["probe"], self.program, self.log)
        self.wait_desktop()
        self.client_log = open(os.path.join(self.out, "client.log"), "wb")
        self.launched = time.monotonic()
        self.client = self.wine.start_program("Marivel.exe", [LAUNCH_TOKEN], self.program, self.client_log)
        self.note("launched on %s (peer game port %d)" % (display, self.peer.ports["game"]))

    def stop(self):
        transcript = None
        try:
            if self.client is not None and self.client.poll() is None:
                self.client.kill()
                self.client.wait()
            transcript = self.peer.stop()
            if self.wine is not None:
                self.wine.stop()
        finally:
            self.display.stop()
            if self.client_log is not None:
                self.client_log.close()
        return transcript

    def wait_desktop(self):
        """The first program that touches a window starts Wine's desktop
        process, which under load can take longer than a program waits for
        it; a client started then finds no desktop, can open neither its frame
        nor a box and ends with status 0. The client starts once a probe sees
        the desktop window over the whole screen."""
        deadline = time.monotonic() + DESKTOP_LIMIT_S
        while True:
            try:
                desktop = self.probe("state").get("desktop", [0, 0, 0, 0])
                if desktop[2] - desktop[0] > 0 and desktop[3] - desktop[1] > 0:
                    return
            except CheckFailed as e:
                desktop = str(e)
            if time.monotonic() > deadline:
                raise CheckFailed("Wine's desktop is not up %d s after the first probe (%s)"
                                  % (DESKTOP_LIMIT_S, desktop))
            time.sleep(0.5)

    def alive(self):
        return self.client is not None and self.client.poll() is None

    def log_tail(self, lines=6):
        """The state of the prefix's server and the last lines of the
        client's log, for a failure text."""
        server = "; %s" % self.wine.server_note() if self.wine is not None else ""
        try:
            with open(os.path.join(self.out, "client.log"), "rb") as f:
                tail = f.read().decode("utf-8", "replace").strip().splitlines()[-lines:]
        except OSError:
            return server
        return server + ("; client.log ends: %s" % " | ".join(tail) if tail else "; client.log is empty")

    def elapsed(self):
        return time.monotonic() - self.launched

    # -- looking
    def windows(self, state, cls):
        return [w for w in state["windows"] if w["class"] == cls]

    def wait_for(self, what, limit, test):
        deadline = self.launched + limit
        while True:
            if not self.alive():
                raise CheckFailed("the client's process ended (status %d) before %s%s"
                                  % (self.client.returncode, what, self.log_tail()))
            state = self.probe("state")
            found = test(state)
            if found:
                return state, found
            if time.monotonic() > deadline:
                raise CheckFailed("no %s within %d s" % (what, limit))
            time.sleep(0.1)

    def visible_frame(self, state):
        frames = [w for w in self.windows(state, FRAME_CLASS) if not w["iconic"]]
        return frames[0] if frames else None

    def save(self, name, answer):
        with open(os.path.join(self.out, name + ".json"), "w") as f:
            json.dump(answer, f, indent=1, ensure_ascii=False)


def lay_out_program(config, folder, movies=False, profile="boot"):
    """A tree of the generator (boot or login) with its sealed "Marivel.id",
    the client and its three libraries, in a fresh folder; returns the manifest."""
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    cmd = ["/usr/bin/python3", "-B", os.path.join(config["source"], "tools", "gen", "gen.py"),
           "--profile", profile, "--out", folder]
    if movies:
        cmd.append("--movies")
    result = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    if result.returncode != 0:
        raise CheckFailed("the generator failed: %s" % result.stderr.decode("utf-8", "replace").strip())
    for f in [config["program"]] + config["libraries"]:
        shutil.copy2(f, folder)
    with open(os.path.join(folder, "manifest.json"), "rb") as f:
        return json.loads(f.read().decode("utf-8"))


def check_start_scene(launch, shot, frame):
    """After the movies the start scene draws the title background over the
    client area; the screen around the frame stays the white root."""
    client = frame["client"]
    if client[2] - client[0] <= 0 or client[3] - client[1] <= 0:
        raise CheckFailed("the frame's client rectangle is empty: %r" % client)
    for rect in shot.subtract((0, 0, shot.width, shot.height), [client]):
        if not shot.all_of(rect, 0xFF):
            raise CheckFailed("the screen is not the white root in %r" % (rect,))
    if shot.all_of(client, 0):
        raise CheckFailed("the client area %r is all black: the start scene drew nothing" % (client,))


def run_boot(launch):
    state, frame = launch.wait_for("visible frame", FRAME_LIMIT_S, launch.visible_frame)
    visible_s = launch.elapsed()
    launch.note("frame visible after %.1f s: client %r" % (visible_s, frame["client"]))
    if launch.row.movies:
        watch_movies(launch, frame)
    if launch.sabotage == "client_killed":
        launch.client.kill()
        launch.client.wait()
    time.sleep(ALIVE_AFTER_S)
    if not launch.alive():
        raise CheckFailed("the client's process is gone %d s after its frame appeared (status %d)"
                          % (ALIVE_AFTER_S, launch.client.returncode))
    state = launch.probe("state")
    launch.save("state", state)
    if state["code_page"] != EXPECTED_CODE_PAGE:
        raise CheckFailed("the probe reports code page %d, not %d" % (state["code_page"], EXPECTED_CODE_PAGE))
    boxes = launch.windows(state, DIALOG_CLASS)
    if boxes:
        texts = launch.probe("texts")
        launch.save("texts", texts)
        raise CheckFailed("a system dialog is open: %r" % texts["dialogs"])
    frame = launch.visible_frame(state)
    if frame is None:
        raise CheckFailed("the frame is no longer visible")
    movie = [c for c in state["frame_children"] if c["id"] == MOVIE_WINDOW_ID]
    if movie:
        raise CheckFailed("the frame still has a child with id 0x%X (a movie window)" % MOVIE_WINDOW_ID)
    font = launch.probe("font", windows_path(os.path.join(launch.program, "MrvNetRs.dll")))
    launch.save("font", font)
    if not font["has_glyph"]:
        raise CheckFailed("the face %r (selected %r, %d bytes of font data) has no glyph for U+AC00"
                          % (font["face"], font["selected"], font["font_bytes"]))
    shot = launch.probe.shot(launch.out, "screen")
    check_start_scene(launch, shot, frame)
    return visible_s


def watch_movies(launch, frame):
    """Shots every 200 ms while the logo movies play: each movie's top colour
    over its bottom colour, in the manifest's order."""
    movies = launch.manifest.get("movies")
    if not movies:
        raise CheckFailed("the generator's manifest lists no movies")
    order = [m for m in sorted(movies, key=lambda m: m["data_file"]) if m["data_file"] in (106, 107, 108)]
    client = frame["client"]
    x = (client[0] + client[2]) // 2
    top_y = client[1] + (client[3] - client[1]) // 4
    bottom_y = client[1] + 3 * (client[3] - client[1]) // 4
    seen = []
    number = 0
    deadline = launch.launched + MOVIES_LIMIT_S
    while time.monotonic() < deadline:
        started = time.monotonic()
        number += 1
        shot = launch.probe.shot(launch.out, "movie-%03d" % number, keep=False)
        top, bottom = shot.pixel(x, top_y), shot.pixel(x, bottom_y)
        match = next((m for m in order if close_to(top, m["top"]) and close_to(bottom, m["bottom"])), None)
        if match is not None and (not seen or seen[-1] != match["data_file"]):
            seen.append(match["data_file"])
            shot.write_png(os.path.join(launch.out, "movie-%d.png" % match["data_file"]))
            launch.note("shot %d: movie %d (top %r, bottom %r)" % (number, match["data_file"], top, bottom))
        # Black shows between two movies as well as after the last one: only
        # the last movie ends the watch.
        if seen == [m["data_file"] for m in order]:
            break
        time.sleep(max(0.0, SHOT_PERIOD_S - (time.monotonic() - started)))
    launch.note("movies seen in order: %r" % seen)
    if seen != [m["data_file"] for m in order]:
        raise CheckFailed("the logo movies showed %r, not %r" % (seen, [m["data_file"] for m in order]))


def close_to(rgb, expected, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(rgb, expected))


def code_text(code):
    return "%08x" % code


def run_box(launch, code):
    """One system dialog naming the code; Enter ends the process."""
    state, boxes = launch.wait_for("system dialog", BOX_LIMIT_S, lambda s: launch.windows(s, DIALOG_CLASS))
    time.sleep(0.5)  # the box draws its text after it is shown
    state = launch.probe("state")
    launch.save("state", state)
    boxes = launch.windows(state, DIALOG_CLASS)
    if len(boxes) != 1:
        raise CheckFailed("%d system dialogs are open" % len(boxes))
    texts = launch.probe("texts")
    launch.save("texts", texts)
    joined = " ".join(" ".join(d["texts"]) for d in texts["dialogs"]).lower()
    launch.note("box text: %r" % joined)
    shot = launch.probe.shot(launch.out, "screen")
    box = boxes[0]["window"]
    return state, joined, shot, box


def check_box_picture(launch, shot, box, windows):
    """Text in the box; beside it only the white root, or where the frame was
    shown before the failing step, the frame's black client area."""
    colours = shot.colours(box)
    dark = shot.dark_pixels(box)
    if len(colours) < 2 or dark < 20:
        raise CheckFailed("the box %r shows %d colour(s) and %d dark pixels: no text drawn" % (box, len(colours), dark))
    frame = None
    others = []
    for w in windows:
        if w["class"] == DIALOG_CLASS:
            continue
        if w["class"] == FRAME_CLASS and launch.row.frame_shown and frame is None:
            frame = w
        else:
            others.append(w)
    if others:
        raise CheckFailed("beside the box the screen holds %r" % [(w["class"], w["title"]) for w in others])
    if launch.row.frame_shown and frame is None:
        raise CheckFailed("the frame, shown before this step, is not on the screen")
    shot.expect_screen(black=frame["client"] if frame else None, ignore=box)


def enter_and_wait_exit(launch):
    launch.probe("key", VK_RETURN)
    try:
        status = launch.client.wait(EXIT_AFTER_ENTER_S)
    except subprocess.TimeoutExpired:
        raise CheckFailed("the process did not end within %d s after Enter" % EXIT_AFTER_ENTER_S)
    launch.note("the process ended with status %d" % status)
    return status


def run_data_load(launch):
    state, joined, shot, box = run_box(launch, launch.row.code)
    if code_text(launch.row.code) not in joined:
        raise CheckFailed("the box does not name %s: %r" % (code_text(launch.row.code), joined))
    check_box_picture(launch, shot, box, [w for w in state["windows"] if not w["iconic"]])
    enter_and_wait_exit(launch)


def run_scene_failed(launch):
    state, joined, shot, box = run_box(launch, None)
    if FATAL_START_TEXT.lower() not in joined:
        raise CheckFailed("the box does not show string 10001: %r" % joined)
    frames = launch.windows(state, FRAME_CLASS)
    if not frames or not frames[0]["iconic"]:
        raise CheckFailed("the frame is not minimised: %r" % frames)
    rect = frames[0]["window"]
    if rect[0] < SCREEN[0] and rect[1] < SCREEN[1] and rect[2] > 0 and rect[3] > 0:
        raise CheckFailed("the minimised frame %r is still on the screen" % rect)
    if shot.colours(box) == {(255, 255, 255)}:
        raise CheckFailed("the box %r is not on the screen" % box)
    status = enter_and_wait_exit(launch)
    if status != 255:
        raise CheckFailed("the process ended with status %d, not 255 (exit code -1)" % status)
    if not launch.wine.reg_query(launch.profile_key + "\\window", "select_device"):
        raise CheckFailed("the orderly exit did not write the \"window\" values again")


def run_row(config, row, out, sabotage=None):
    """Runs one row; returns the launch-to-visible-frame time of a boot row."""
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    launch = Launch(config, row, out, sabotage)
    result = None
    failure = None
    try:
        launch.start()
        if row.expect == "boot":
            result = run_boot(launch)
        elif row.expect == "box":
            run_data_load(launch)
        else:
            run_scene_failed(launch)
    except CheckFailed as e:
        failure = e
    finally:
        transcript = launch.stop()
    try:
        if failure is None and launch.launched is not None:
            rule = check_transcript(transcript, os.path.join(out, "peer-services.jsonl"), row.expect != "boot")
            launch.note("transcript: %s" % rule)
    finally:
        launch.log.close()
    if failure is not None:
        raise failure
    return result, launch


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--config", required=True)
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--list", action="store_true")
    group.add_argument("--row")
    group.add_argument("--harness", choices=sorted(HARNESS))
    group.add_argument("--run", metavar="BUILD_ROOT")
    args, rest = parser.parse_known_args(argv)
    # The login rows live in their own module, which reaches this one as "e2e".
    sys.modules.setdefault("e2e", sys.modules[__name__])
    import login_stage
    import select_stage
    if args.list:
        for row in ROWS + login_stage.ROWS + select_stage.ROWS:
            print("row %s%s" % (row.name, " waiting" if row.waiting else ""))
        for name in sorted(HARNESS):
            print("harness %s" % name)
        return 0
    with open(args.config) as f:
        config = json.load(f)
    try:
        if args.run:
            return login_stage.run_client(config, args.run, rest)
        if args.row:
            rows = {r.name: r for r in ROWS + login_stage.ROWS + select_stage.ROWS}
            if args.row not in rows:
                raise CheckFailed("no row %r" % args.row)
            row = rows[args.row]
            if row.waiting:
                print("row %s %s" % (row.name, row.waiting))
            out = os.path.join(config["work"], "rows", row.name)
            if row.expect == "login":
                login_stage.run_login_row(config, row, out)
            elif row.expect == "select":
                select_stage.run_select_row(config, row, out)
            else:
                run_row(config, row, out)
        else:
            reason = HARNESS[args.harness]
            out = os.path.join(config["work"], "rows", "harness_" + args.harness)
            try:
                run_row(config, ROWS[0], out, sabotage=args.harness)
            except CheckFailed as e:
                print("the boot row failed as it must: %s" % e)
                if reason.lower() not in str(e).lower():
                    raise CheckFailed("the failure does not name its reason (%r): %s" % (reason, e))
                print("passed")
                return 0
            raise CheckFailed("the boot row passed on a harness broken on purpose (%s)" % args.harness)
    except CheckFailed as e:
        print("FAILED: %s" % e)
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
