"""The login rows of the end-to-end driver: the real client from its first
frame to the world-select dialog against the test peer with all its listeners.

Each row: the generator's login tree; the peer with its ready and transcript
files and the certificates of <e2e folder>/certs; CA A trusted in the e2e
prefix and checked with two token requests (200 from the https listener,
12045 once it serves certificate B), else the row stops and names the error;
the registry overrides after the generator's profile; the client started with
mrv:TESTTOKEN; the input script (Start clicks and Enter, screenshots of the
start menu and of the world-select dialog); then the peer's transcript, read
before the client is stopped, checked step by step. Keep-alives (record 29)
are left out wherever they fall.

Places and colours come from the probe's client rectangle, the generator's
manifest and the layout rules of the login screens, never from constants."""

import json
import os
import shutil
import socket
import subprocess
import time

import e2e
from e2e import CheckFailed

TOKEN = "TESTTOKEN"
LAUNCH_TOKEN = "mrv:" + TOKEN
TOKEN_PATH = "/api/v1/secured/tokens/exchange/MRV"
LIST_PATH = "/repair.lst"
UNTRUSTED_ERROR = "12045"   # ERROR_INTERNET_INVALID_CA

# Records as the client must send them (SC = 503861 = 00 07 B0 35).
START_UP_CHECK = "17000000010007b03500009c40"
VERSION_CHECK_HEAD = "15000000010007b035000027" + "10"
WORLD_LIST = "140007b035"
HELLO_AUTH = "hello version=0 keylen=16"
TERMS_QUERY = "0c000000010007b035000000030000000074657374657200000000" + "00"
TERMS_QUERY_EMPTY = "0c000000010007b03500000003000000000000000000"
TERMS_ANSWER = "0c0000000000000001"
KEEP_ALIVE = 29

# The input script's periods and limits.
PEER_START_S = 30
WEB_STEPS_S = 60          # launch to the list GET and the end of the token exchange
MENU_S = 30               # the start menu drawn
START_PERIOD_S = 2.0      # a Start click every 2 s, Enter between clicks
START_S = 60              # Start clicks until record 21
CLICK_SHOTS = 3           # screenshots kept after the first clicks
REFUSED_CLICKS_S = 30     # the repair-404 row's clicks
AUTH_CLOSE_S = 40         # record 21 to the client's close of the mode-3 connection
SHOT_PERIOD_S = 0.5
DIALOG_S = 30
ENTER_PERIOD_S = 2.0
NEW_LOGIN_S = 30
CLOSE_S = 15
BOX_S = 15
BOX_SETTLE_S = 1.0
WINCERT_S = 60

# Layout of the login screens (the scene base's background, the start menu,
# the world-select dialog).
TILE_COLUMNS, TILE_ROWS = 4, 3
START_BUTTONS = ((12000, 65546), (12001, 65543), (12002, 65549))
START_BUTTON_STEP = 36
LOGO_IMAGES = ((0x10000, 0, 0), (0x10001, 512, 0), (0x10002, 512, 150))
BOTTOM_IMAGES = ((0x10005, 0), (0x10006, 512))
MENU_TEXT_BAND = (30, 72)        # the menu's heading text (y 40)
TITLE_BAND = (0, 44)             # the program-wide title window over the dialog's screen (y 4 to 40)
DIALOG_SIZE = (308, 456)
DIALOG_INSET = (16, 40)          # buttons end 16 from the right, 40 above the bottom
BACK_PICTURE, DECIDE_PICTURE = 13, 1
BUTTON_SET = 5
BACKGROUND_SET = 10
LIST_ORIGIN = (16, 40)
ROW_HEIGHT = 24
NAME_WIDTH = 120
LEVELS = 2                       # accepted difference per channel


class LoginRow:
    """A login row: the peer switch set once the https check is done, and
    what the transcript must show (see check_flow)."""

    def __init__(self, name, switch=None, kind="main", waiting=None):
        self.name = name
        self.switch = switch
        self.kind = kind      # main, verdict, token, untrusted, repair404
        self.waiting = waiting
        self.expect = "login"


ROWS = [
    LoginRow("login"),
    LoginRow("login_verdict3", "verdict3=V3:once", "verdict"),
    LoginRow("login_verdict5", "verdict5:once", "verdict"),
    LoginRow("login_token_refused", "token-refused", "token"),
    LoginRow("login_token_untrusted", "token-untrusted", "untrusted"),
    LoginRow("login_repair_404", "repair-404", "repair404"),
]


# ---------------------------------------------------------------------------
# The peer with all its listeners

class LoginPeer:
    def __init__(self, config, out):
        self.script = os.path.join(config["source"], "tools", "peer", "peer.py")
        self.certs = os.path.join(config["work"], "certs")
        self.out = out
        self.ready_path = os.path.join(out, "peer.ready.json")
        self.transcript_path = os.path.join(out, "peer-services.jsonl")
        self.proc = None
        self.ready = None

    def start(self, fixed_ports=False, lifetime=900):
        for f in (self.ready_path, self.transcript_path):
            if os.path.exists(f):
                os.remove(f)
        log = open(os.path.join(self.out, "peer.log"), "wb")
        cmd = ["/usr/bin/python3", "-B", self.script, "--ready", self.ready_path, "--transcript",
               self.transcript_path, "--certs", self.certs, "--lifetime", str(lifetime)]
        if fixed_ports:
            cmd.append("--fixed-ports")
        self.proc = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        deadline = time.monotonic() + PEER_START_S
        while not os.path.exists(self.ready_path):
            if self.proc.poll() is not None or time.monotonic() > deadline:
                raise CheckFailed("the peer did not start (see peer.log)")
            time.sleep(0.05)
        with open(self.ready_path) as f:
            self.ready = json.load(f)
        for name in ("login", "auth", "http", "https"):
            if not self.ready.get(name):
                raise CheckFailed("the peer has no %s listener: %r" % (name, self.ready))

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def control(self, line):
        with socket.create_connection(("127.0.0.1", self.ready["control"]), timeout=10) as s:
            s.sendall(line.encode("ascii") + b"\n")
            answer = s.makefile().readline().strip()
        if answer != "ok":
            raise CheckFailed("the peer refused %r: %s" % (line, answer))

    def events(self):
        """Every event written so far (a line still being written is left for later)."""
        out = []
        if not os.path.exists(self.transcript_path):
            return out
        with open(self.transcript_path, "rb") as f:
            data = f.read()
        for line in data.split(b"\n")[:-1]:
            if line.strip():
                out.append(json.loads(line.decode("utf-8")))
        return out

    def stop(self):
        if self.running():
            try:
                self.control("quit")
            except (OSError, CheckFailed):
                pass
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def https_check(wine, wincert, peer, note):
    """CA A into the prefix's root store, then the token request as the client
    makes it: 200 from the https listener, and 12045 with certificate B."""
    url = "https://127.0.0.1:%d%s" % (peer.ready["https"], TOKEN_PATH)

    def run(*args):
        result = wine.wine([wincert] + list(args), limit=WINCERT_S)
        text = result.stdout.decode("utf-8", "replace").strip()
        note("wincert %s -> %s" % (args[0], text.splitlines()[0] if text else "(nothing, exit %d)"
                                                                             % result.returncode))
        return text

    out = run("add", e2e.windows_path(peer.ready["certs"]["ca_a_der"]))
    if not out.startswith("added"):
        raise CheckFailed("https set-up: wincert add of CA A gave %r" % out)
    out = run("request", url, "CHECK")
    if not out.startswith("status 200"):
        raise CheckFailed("https set-up: the token request with CA A trusted gave %r, not status 200" % out)
    answered = [e for e in peer.events() if e.get("event") == "http"]
    if not answered:
        raise CheckFailed("https set-up: the peer logged no request")
    # The peer's clock: its transcript counts milliseconds from its own start.
    offset = time.monotonic() - answered[-1]["ms"] / 1000.0
    peer.control("fault token-untrusted:once")
    out = run("request", url, "CHECK")
    if not out.startswith("error " + UNTRUSTED_ERROR):
        raise CheckFailed("https set-up: the token request against certificate B gave %r, not error %s"
                          % (out, UNTRUSTED_ERROR))
    # The row's transcript starts after the peer has logged the end of the
    # refused connection.
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        if len([e for e in peer.events() if e.get("listener") == "https" and e.get("event") == "close"]) >= 2:
            break
        time.sleep(0.05)
    return len(peer.events()), offset


# ---------------------------------------------------------------------------
# The transcript, by connection

class Conn:
    def __init__(self, listener, number, index):
        self.listener = listener
        self.number = number
        self.opened = index
        self.items = []          # (index, "in"/"out", type, hex)
        self.kit = []
        self.closed = None       # (index, by)

    def ins(self):
        return [(i, h) for i, d, t, h in self.items if d == "in" and t != KEEP_ALIVE]

    def outs(self):
        return [(i, t) for i, d, t, h in self.items if d == "out"]

    def sequence(self):
        return [("%s%d" % (d, t)) for i, d, t, h in self.items if t != KEEP_ALIVE]

    def describe(self):
        return "%s connection %d (%s)" % (self.listener, self.number, " ".join(self.sequence()) or "no record")


class Transcript:
    def __init__(self, events):
        self.events = events
        self.conns = {}
        self.web = []            # (index, event)
        for index, e in enumerate(events):
            listener = e.get("listener")
            if listener in ("login", "auth"):
                key = e["conn"]
                if e["event"] == "open":
                    self.conns[key] = Conn(listener, key, index)
                conn = self.conns.get(key)
                if conn is None:
                    continue
                if e["event"] == "record":
                    conn.items.append((index, e.get("dir"), e.get("type"), e.get("hex", "")))
                elif e["event"] == "kit":
                    conn.kit.append(e.get("text", ""))
                elif e["event"] == "close" and conn.closed is None:
                    conn.closed = (index, e.get("by"))
            elif listener in ("http", "https"):
                if e["event"] in ("http", "tls-failure"):
                    self.web.append((index, e))

    def of(self, listener):
        return sorted((c for c in self.conns.values() if c.listener == listener), key=lambda c: c.opened)

    def gets(self):
        return [(i, e) for i, e in self.web if e["listener"] == "http" and e["event"] == "http"
                and e.get("path") == LIST_PATH]

    def posts(self):
        return [(i, e) for i, e in self.web if e["listener"] == "https" and e["event"] == "http"
                and e.get("method") is not None]

    def tls_failures(self):
        """Handshakes the client gave up: one the peer saw fail, or one the
        peer finished but after which the client closed without a request
        (it refused the certificate once it had it)."""
        return [(i, e) for i, e in self.web if e["listener"] == "https" and
                (e["event"] == "tls-failure" or (e["event"] == "http" and e.get("method") is None))]

    def with_record(self, type_hex):
        return [c for c in self.of("login") if any(h.startswith(type_hex) for i, h in c.ins())]


def expect(cond, text):
    if not cond:
        raise CheckFailed(text)


def closed_by_client(conn):
    expect(conn.closed is not None, "%s is still open" % conn.describe())
    expect(conn.closed[1] == "client", "%s was closed by the %s, not by the client" % (conn.describe(),
                                                                                       conn.closed[1]))


def check_start_up(conn):
    ins = [h for i, h in conn.ins()]
    expect(ins == [START_UP_CHECK], "the first login connection carries %r, not the start-up check %s"
           % (ins, START_UP_CHECK))
    expect([t for i, t in conn.outs()] == [34, 34], "the first login connection got %r, not two records 34"
           % [t for i, t in conn.outs()])
    closed_by_client(conn)


def check_version(conn, version):
    expected = VERSION_CHECK_HEAD + "%08x" % version
    expect(conn.sequence() == ["in21", "out34", "out34", "in20", "out31", "out30", "out32"],
           "the version connection shows %s, not record 21, two 34, record 20, 31, 30, 32" % conn.describe())
    ins = [h for i, h in conn.ins()]
    expect(ins[0] == expected, "record 21 is %s, not %s" % (ins[0], expected))
    expect(ins[1] == WORLD_LIST, "record 20 is %s, not %s" % (ins[1], WORLD_LIST))
    closed_by_client(conn)


def check_terms(conn, record):
    expect(conn.kit[:1] == [HELLO_AUTH], "the auth connection's hello is %r, not %r" % (conn.kit[:1], HELLO_AUTH))
    expect(any(k.startswith("params status=0") for k in conn.kit) and any(k.startswith("reply") for k in conn.kit),
           "the auth connection has no finished key exchange: %r" % conn.kit)
    ins = [h for i, h in conn.ins()]
    expect(ins == [record], "the auth connection carries %r, not record 12 %s" % (ins, record))
    outs = [h for i, d, t, h in conn.items if d == "out"]
    expect(outs == [TERMS_ANSWER], "the auth connection answered %r, not %s" % (outs, TERMS_ANSWER))
    closed_by_client(conn)


def check_flow(events, row, version):
    """The row's transcript up to the decision in the world-select dialog;
    returns a short account of it."""
    t = Transcript(events)
    logins, auths = t.of("login"), t.of("auth")
    gets, posts, failures = t.gets(), t.posts(), t.tls_failures()
    expect(logins, "no connection reached the login listener")
    first = logins[0]
    check_start_up(first)
    expect(len(gets) == 1, "%d GET %s, not one" % (len(gets), LIST_PATH))
    get_index, get = gets[0]
    expect(get_index > max(i for i, h in first.ins()), "the list GET came before the start-up check's record 23")

    for c in logins + auths:
        closed_by_client(c)

    if row.kind == "repair404":
        expect(get["status"] == 404, "the list GET was answered %s, not 404" % get["status"])
        expect(len(logins) == 1, "Start led on to %d more login connections: %s"
               % (len(logins) - 1, "; ".join(c.describe() for c in logins[1:])))
        expect(not auths, "the client reached the auth listener")
        return "record 23, GET 404, no record 21"

    expect(get["status"] == 200, "the list GET was answered %s, not 200" % get["status"])
    versions = t.with_record("15")
    if row.kind == "untrusted":
        expect(not posts, "%d POST reached the token service over an untrusted certificate" % len(posts))
        expect(failures, "no failed TLS handshake at the token service")
    else:
        expect(len(posts) == 1, "%d POST to the token service, not one" % len(posts))
        post_index, post = posts[0]
        expect(post.get("method") == "POST" and post.get("path") == TOKEN_PATH,
               "the token request was %s %s" % (post.get("method"), post.get("path")))
        expect(post.get("authorization") == "Bearer " + TOKEN,
               "the token request's Authorization is %r" % post.get("authorization"))
        expect(post.get("body_length") == 0, "the token request has a body of %s bytes" % post.get("body_length"))
        expect(post["status"] == (401 if row.kind == "token" else 200),
               "the token request was answered %s" % post["status"])
    expected_versions = 2 if row.kind == "verdict" else 1
    expect(len(versions) == expected_versions, "%d connections carry record 21, not %d"
           % (len(versions), expected_versions))
    expect(logins[1:1 + expected_versions] == versions, "the connections after the start-up check are %s"
           % "; ".join(c.describe() for c in logins[1:]))
    if posts:
        expect(posts[0][0] < versions[0].opened, "the POST came after the version connection opened")
    for v in versions:
        check_version(v, version)
    last = versions[-1]
    expect(len(auths) == 1, "%d connections to the auth listener, not one" % len(auths))
    auth = auths[0]
    expect(auth.opened > max(i for i, t in last.outs()), "the auth connection opened before the world list arrived")
    check_terms(auth, TERMS_QUERY if row.kind in ("main", "verdict") else TERMS_QUERY_EMPTY)
    rest = logins[1 + expected_versions:]
    expect(len(rest) == 1, "%d login connections after the terms step, not one: %s"
           % (len(rest), "; ".join(c.describe() for c in rest)))
    final = rest[0]
    expect(final.opened > auth.closed[0], "the last login connection opened before the auth connection closed")
    expect(not final.ins(), "the last login connection carries %s" % final.describe())
    return "%d login connections, one auth connection, %d POST" % (len(logins), len(posts))


# ---------------------------------------------------------------------------
# Pictures: places from the client rectangle, colours from the manifest

def background(kind, width, height):
    """(x0, w, tiles): tiles as (rect, image) in client coordinates."""
    side = -(-height // 256) * 256
    w = side * 4 // 3
    w = -(-w // 4) * 4
    if kind == 0:
        w = min(w, height * 4 // 3)
    x0 = int((width - w) / 2)
    tw, th = (w + 3) // 4, (height + 2) // 3
    base = 0 if kind == 0 else 20
    tiles = []
    for i in range(TILE_COLUMNS * TILE_ROWS):
        col, row = i % TILE_COLUMNS, i // TILE_COLUMNS
        tiles.append(((x0 + col * tw, row * th, x0 + col * tw + tw, row * th + th), base + i))
    return x0, w, tiles


class Manifest:
    def __init__(self, manifest):
        self.pictures = {(p["set"], p["group"], p["number"]): p for p in manifest["pictures"]}
        self.images = {i["id"]: i for i in manifest["images"]}

    def picture(self, still_set, number):
        p = self.pictures.get((still_set, 0, number))
        if p is None:
            raise CheckFailed("the manifest has no picture %d of still set %d" % (number, still_set))
        return tuple(p["size"]), tuple(p["colour"][:3])

    def image(self, image_id):
        i = self.images.get(image_id)
        if i is None:
            raise CheckFailed("the manifest has no image %d" % image_id)
        return tuple(i["size"]), tuple(i["colour"][:3])


def inside(point, rect):
    return rect[0] <= point[0] < rect[2] and rect[1] <= point[1] < rect[3]


def sample_point(area, covers, screen):
    """A point of area (left, top, right, bottom) at least 3 pixels away from
    every cover and from the screen's edges; the centre when it is free."""
    l, t, r, b = max(area[0], 0), max(area[1], 0), min(area[2], screen[0]), min(area[3], screen[1])
    if r - l < 7 or b - t < 7:
        return None
    grown = [(c[0] - 3, c[1] - 3, c[2] + 3, c[3] + 3) for c in covers]
    candidates = [((l + r) // 2, (t + b) // 2)]
    for fy in (0.5, 0.25, 0.75, 0.1, 0.9):
        for fx in (0.5, 0.25, 0.75, 0.1, 0.9):
            candidates.append((l + 3 + int((r - l - 7) * fx), t + 3 + int((b - t - 7) * fy)))
    for p in candidates:
        if not any(inside(p, c) for c in grown):
            return p
    return None


class Sample:
    def __init__(self, what, point, colour):
        self.what, self.point, self.colour = what, point, colour


def close(a, b, levels=LEVELS):
    return all(abs(x - y) <= levels for x, y in zip(a, b))


def flat_at(shot, point, colour):
    """The 5x5 pixels around point all within the accepted levels of colour."""
    x, y = point
    for dy in range(-2, 3):
        for dx in range(-2, 3):
            if not close(shot.pixel(x + dx, y + dy), colour):
                return False
    return True


def mismatches(shot, samples):
    return ["%s at %r is %r, not %r" % (s.what, s.point, shot.pixel(*s.point), s.colour)
            for s in samples if not flat_at(shot, s.point, s.colour)]


def start_button_origin(client_size):
    x0, w, tiles = background(0, *client_size)
    return x0 + int(w * 0.5) - 128, int(client_size[1] * 0.5) + 62


def start_button_centre(manifest, client_size):
    x, y = start_button_origin(client_size)
    (bw, bh), colour = manifest.image(START_BUTTONS[0][1])
    return x + bw // 2, y + bh // 2


def menu_samples(manifest, client):
    """The twelve kind-0 tiles and the three Start-menu buttons."""
    ox, oy = client[0], client[1]
    size = (client[2] - client[0], client[3] - client[1])
    x0, w, tiles = background(0, *size)
    covers = []
    cx, cy = x0 + int(w * 0.5) - 306, int(size[1] * 0.5) - 262
    for image_id, dx, dy in LOGO_IMAGES:
        (iw, ih), c = manifest.image(image_id)
        covers.append((cx + dx, cy + dy, cx + dx + iw, cy + dy + ih))
    bx, by = (size[0] - 600) // 2, size[1] - 56
    for image_id, dx in BOTTOM_IMAGES:
        (iw, ih), c = manifest.image(image_id)
        covers.append((bx + dx, by, bx + dx + iw, by + ih))
    covers.append((0, MENU_TEXT_BAND[0], size[0], MENU_TEXT_BAND[1]))
    x, y = start_button_origin(size)
    buttons = []
    for n, (control, image_id) in enumerate(START_BUTTONS):
        (iw, ih), colour = manifest.image(image_id)
        rect = (x, y + n * START_BUTTON_STEP, x + iw, y + n * START_BUTTON_STEP + ih)
        covers.append(rect)
        buttons.append(Sample("button %d (image %d)" % (control, image_id),
                              (ox + (rect[0] + rect[2]) // 2, oy + (rect[1] + rect[3]) // 2), colour))
    samples = tile_samples(manifest, tiles, covers, size, (ox, oy))
    return samples + buttons


def tile_samples(manifest, tiles, covers, size, offset):
    samples = []
    for rect, image in tiles:
        (pw, ph), colour = manifest.picture(BACKGROUND_SET, image)
        area = (rect[0], rect[1], rect[0] + min(pw, rect[2] - rect[0]), rect[1] + min(ph, rect[3] - rect[1]))
        point = sample_point(area, covers, size)
        if point is None:
            continue
        samples.append(Sample("tile %d" % image, (offset[0] + point[0], offset[1] + point[1]), colour))
    return samples


def dialog_rect(client):
    size = (client[2] - client[0], client[3] - client[1])
    left, top = (size[0] - DIALOG_SIZE[0]) // 2, (size[1] - DIALOG_SIZE[1]) // 2
    return (left, top, left + DIALOG_SIZE[0], top + DIALOG_SIZE[1])


def dialog_samples(manifest, client, extra_covers=()):
    """The kind-1 tiles around the dialog, its back and decide pictures."""
    ox, oy = client[0], client[1]
    size = (client[2] - client[0], client[3] - client[1])
    d = dialog_rect(client)
    right, top = d[2] - DIALOG_INSET[0], d[3] - DIALOG_INSET[1]
    (bw, bh), back = manifest.picture(BUTTON_SET, BACK_PICTURE)
    (cw, ch), decide = manifest.picture(BUTTON_SET, DECIDE_PICTURE)
    back_rect = (right - bw, top, right, top + bh)
    decide_rect = (right - bw - cw, top, right - bw, top + ch)
    x0, w, tiles = background(1, *size)
    covers = [d, (0, TITLE_BAND[0], size[0], TITLE_BAND[1])] + list(extra_covers)
    samples = tile_samples(manifest, tiles, covers, size, (ox, oy))
    for what, rect, colour in (("back (picture %d)" % BACK_PICTURE, back_rect, back),
                               ("decide (picture %d)" % DECIDE_PICTURE, decide_rect, decide)):
        samples.append(Sample(what, (ox + (rect[0] + rect[2]) // 2, oy + (rect[1] + rect[3]) // 2), colour))
    return samples


def world_row_rect(client):
    d = dialog_rect(client)
    left, top = client[0] + d[0] + LIST_ORIGIN[0], client[1] + d[1] + LIST_ORIGIN[1]
    return (left, top, left + NAME_WIDTH, top + ROW_HEIGHT)


def text_pixels(shot, rect):
    """Pixels of rect that differ from its most common colour."""
    b, g, r = shot.channels(rect)
    counts = {}
    for p in zip(r, g, b):
        counts[p] = counts.get(p, 0) + 1
    if not counts:
        return 0
    return len(r) - max(counts.values())


def box_at_centre(shot, client, background_colour):
    """Most of the 41x41 pixels at the screen's centre are not the background
    colour there: a box covers it."""
    cx, cy = (client[0] + client[2]) // 2, (client[1] + client[3]) // 2
    other = 0
    for y in range(cy - 20, cy + 21, 4):
        for x in range(cx - 20, cx + 21, 4):
            if not close(shot.pixel(x, y), background_colour, 8):
                other += 1
    return other > 60


def centre_tile_colour(manifest, client, kind):
    size = (client[2] - client[0], client[3] - client[1])
    x0, w, tiles = background(kind, *size)
    cx, cy = size[0] // 2, size[1] // 2
    for rect, image in tiles:
        if inside((cx, cy), rect):
            return manifest.picture(BACKGROUND_SET, image)[1]
    return (0, 0, 0)


# ---------------------------------------------------------------------------
# A login row

class LoginLaunch(e2e.Launch):
    """The stage-1 launch with the login tree, the peer with all listeners,
    the https check and the login overrides."""

    def __init__(self, config, row, out):
        e2e.Launch.__init__(self, config, row, out)
        self.peer = LoginPeer(config, out)
        self.first_event = 0
        self.milestones = []
        self.version = None

    def mark(self, name, at=None):
        at = self.elapsed() if at is None else at
        self.milestones.append((name, round(at, 2)))
        self.note("%6.1f s  %s" % (at, name))

    def peer_seconds(self, event):
        """An event's time in seconds since the launch."""
        return event["ms"] / 1000.0 + self.peer_clock - self.launched

    def lay_out(self):
        self.manifest = e2e.lay_out_program(self.config, self.program, profile="login")
        self.version = self.manifest["version"][0]
        self.pictures = Manifest(self.manifest)

    def registry(self):
        key = "HKEY_CURRENT_USER\\Software\\Tavrin\\%s" % self.manifest["profile_name"]
        self.profile_key = key
        self.wine.reg_delete(key)
        self.wine.reg_import(os.path.join(self.program, "profile.reg"))
        write_overrides(os.path.join(self.out, "overrides.reg"), key, self.peer.ready)
        self.wine.reg_import(os.path.join(self.out, "overrides.reg"))

    def start(self):
        self.lay_out()
        display = self.display.start()
        self.wine = e2e.Wine(self.config, self.config["work"], display)
        self.wine.start()
        self.peer.start()
        self.note("peer: %s" % " ".join("%s %s" % (k, self.peer.ready[k])
                                        for k in ("login", "auth", "http", "https")))
        self.first_event, self.peer_clock = https_check(self.wine, self.config["wincert"], self.peer, self.note)
        if self.row.switch:
            self.peer.control("fault " + self.row.switch)
        for switch in getattr(self.row, "switches", ()):
            self.peer.control("fault " + switch)
        self.registry()
        self.probe = e2e.Probe(self.wine, self.config["probe"], self.program, self.log)
        self.wait_desktop()
        self.client_log = open(os.path.join(self.out, "client.log"), "wb")
        self.launched = time.monotonic()
        self.client = self.wine.start_program("Marivel.exe", [LAUNCH_TOKEN], self.program, self.client_log)
        self.mark("launch")

    def stop(self):
        try:
            if self.client is not None and self.client.poll() is None:
                self.client.kill()
                self.client.wait()
            self.peer.stop()
            if self.wine is not None:
                self.wine.stop()
        finally:
            self.display.stop()
            if self.client_log is not None:
                self.client_log.close()

    def events(self):
        return self.peer.events()[self.first_event:]

    def transcript(self):
        return Transcript(self.events())

    def until(self, what, limit, test, period=0.1):
        """Polls test() (with the client alive) until it answers something."""
        deadline = time.monotonic() + limit
        while True:
            if not self.alive():
                raise CheckFailed("the client's process ended (status %d) before %s%s"
                                  % (self.client.returncode, what, self.log_tail()))
            found = test()
            if found:
                return found
            if time.monotonic() > deadline:
                raise CheckFailed("no %s within %d s" % (what, limit))
            time.sleep(period)


def write_overrides(path, key, ready):
    lines = ["REGEDIT4", "",
             "[%s]" % key, '"auth_test"=dword:00000001', "",
             "[%s\\Login]" % key, '"Server"="127.0.0.1:%d"' % ready["login"], '"UseProxy"=dword:00000000', "",
             "[%s\\Special]" % key, '"TokenTestHost"="127.0.0.1:%d"' % ready["https"],
             '"MultiInstance"=dword:00000001', "",
             "[%s\\sound]" % key, '"movie_set"=dword:00000000', ""]
    with open(path, "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("ascii"))


def web_steps_done(launch):
    t = launch.transcript()
    token_done = any(e.get("status") is not None for i, e in t.posts()) or t.tls_failures()
    return bool(t.gets()) and bool(token_done)


def wait_menu(launch, frame, name, enter=False):
    """Screenshots until the start menu shows; with enter, Enter every 2 s
    meanwhile (a box may still be open before it)."""
    samples = menu_samples(launch.pictures, frame["client"])
    last = [None]
    next_enter = [time.monotonic() + ENTER_PERIOD_S]

    def drawn():
        if enter and time.monotonic() > next_enter[0]:
            launch.probe("key", e2e.VK_RETURN)
            next_enter[0] = time.monotonic() + ENTER_PERIOD_S
        shot = launch.probe.shot(launch.out, name, keep=False)
        last[0] = shot
        return shot if not mismatches(shot, samples) else None

    try:
        shot = launch.until("start menu", MENU_S, drawn, SHOT_PERIOD_S)
    except CheckFailed as e:
        if last[0] is not None:
            last[0].write_png(os.path.join(launch.out, name + ".png"))
            raise CheckFailed("%s; the last shot shows %s" % (e, "; ".join(mismatches(last[0], samples)[:4])))
        raise
    shot.write_png(os.path.join(launch.out, name + ".png"))
    launch.note("start menu drawn (%d samples)" % len(samples))
    return shot


def wait_box(launch, frame, name, colour):
    """A box over the screen's centre, kept as a screenshot; Enter closes it."""
    def shown():
        shot = launch.probe.shot(launch.out, name, keep=False)
        return shot if box_at_centre(shot, frame["client"], colour) else None

    shot = launch.until("box at the screen's centre", BOX_S, shown, SHOT_PERIOD_S)
    shot.write_png(os.path.join(launch.out, name + ".png"))
    launch.note("box shown (%s)" % name)
    launch.probe("key", e2e.VK_RETURN)


def click_start(launch, centre, clicks):
    """One Start click on a living client; returns the clicks made."""
    if not launch.alive():
        raise CheckFailed("the client's process ended (status %d) during the Start clicks%s"
                          % (launch.client.returncode, launch.log_tail()))
    launch.probe("click", centre[0], centre[1])
    if clicks == 0:
        launch.mark("first Start click")
    return clicks + 1


def click_start_until(launch, frame, test, limit, name):
    """A Start click every 2 s with Enter between clicks, until test()."""
    centre = start_button_centre(launch.pictures, (frame["client"][2] - frame["client"][0],
                                                   frame["client"][3] - frame["client"][1]))
    deadline = time.monotonic() + limit
    clicks = 0
    while time.monotonic() < deadline:
        clicks = click_start(launch, centre, clicks)
        if clicks <= CLICK_SHOTS:
            launch.probe.shot(launch.out, "%s-click-%d" % (name, clicks))
        for half in (0, 1):
            step_end = time.monotonic() + START_PERIOD_S / 2
            while time.monotonic() < step_end:
                found = test()
                if found:
                    return found, clicks
                time.sleep(0.1)
            if half == 0:
                launch.probe("key", e2e.VK_RETURN)
    return None, clicks


def new_version_conn(launch, known):
    versions = launch.transcript().with_record("15")
    return versions[known] if len(versions) > known else None


def run_login(launch):
    frame = run_to_world_select(launch)
    if frame is None:
        return None
    known = len(launch.transcript().of("login"))

    def new_login():
        logins = launch.transcript().of("login")
        return logins[known] if len(logins) > known else None

    found = enter_until(launch, new_login, "new login connection")
    launch.mark("login connection after the decision")
    launch.until("close of the last login connection", CLOSE_S,
                 lambda: launch.transcript().conns[found.number].closed)
    finish(launch)


def run_to_world_select(launch):
    """From the first frame to the drawn world-select dialog; returns the
    frame, or None for the repair-404 row, which ends at the start menu."""
    state, frame = launch.wait_for("visible frame", e2e.FRAME_LIMIT_S, launch.visible_frame)
    launch.mark("visible frame")
    client = frame["client"]
    row = launch.row

    def milestone_23():
        return any(START_UP_CHECK == h for c in launch.transcript().of("login") for i, h in c.ins())

    launch.until("start-up check (record 23)", WEB_STEPS_S, milestone_23)
    launch.until("list GET", WEB_STEPS_S, lambda: launch.transcript().gets())
    launch.until("end of the token exchange", WEB_STEPS_S, lambda: web_steps_done(launch))
    if row.kind in ("token", "untrusted"):
        # The peer logs an answer before it sends it: the waiting text goes
        # only once the client has read it.
        time.sleep(BOX_SETTLE_S)
        wait_box(launch, frame, "token-box", (0, 0, 0))

    wait_menu(launch, frame, "start-menu", enter=row.kind in ("token", "untrusted"))

    if row.kind == "repair404":
        run_refused_start(launch, frame)
        return None

    conn, clicks = click_start_until(launch, frame, lambda: new_version_conn(launch, 0), START_S, "start")
    if conn is None:
        raise CheckFailed("%d Start clicks in %d s brought no record 21" % (clicks, START_S))
    if row.kind == "verdict":
        launch.until("close of the version connection", CLOSE_S,
                     lambda: launch.transcript().conns[conn.number].closed)
        wait_box(launch, frame, "verdict-box", centre_tile_colour(launch.pictures, client, 1))
        wait_menu(launch, frame, "start-menu-again", enter=True)
        conn, clicks = click_start_until(launch, frame, lambda: new_version_conn(launch, 1), START_S, "start")
        if conn is None:
            raise CheckFailed("%d Start clicks after the verdict brought no second record 21" % clicks)

    launch.until("close of the auth connection", AUTH_CLOSE_S, lambda: auth_closed(launch))
    wait_world_select(launch, client)
    return frame


def auth_closed(launch, number=0):
    auths = launch.transcript().of("auth")
    return len(auths) > number and auths[number].closed


def wait_world_select(launch, client):
    """Screenshots until the world-select dialog is drawn; then the whole
    screen and the row of world "Test" are checked."""
    samples = dialog_samples(launch.pictures, client)
    last = [None]

    def dialog_drawn():
        shot = launch.probe.shot(launch.out, "world-select", keep=False)
        last[0] = shot
        return shot if not mismatches(shot, samples[-2:]) else None

    try:
        shot = launch.until("world-select dialog", DIALOG_S, dialog_drawn, SHOT_PERIOD_S)
    except CheckFailed as e:
        if last[0] is not None:
            last[0].write_png(os.path.join(launch.out, "world-select.png"))
            raise CheckFailed("%s; the last shot shows %s" % (e, "; ".join(mismatches(last[0], samples)[:4])))
        raise
    launch.mark("dialog drawn")
    shot.write_png(os.path.join(launch.out, "world-select.png"))
    wrong = mismatches(shot, samples)
    if wrong:
        raise CheckFailed("the world-select screen is not as laid out: %s" % "; ".join(wrong[:6]))
    row_rect = world_row_rect(client)
    if text_pixels(shot, row_rect) < 12:
        raise CheckFailed("no text in the row of world \"Test\" at %r" % (row_rect,))
    return shot


def enter_until(launch, test, what):
    """Enter on the world-select dialog every 2 s until test() answers."""
    found = None
    deadline = time.monotonic() + NEW_LOGIN_S
    while found is None and time.monotonic() < deadline:
        launch.probe("key", e2e.VK_RETURN)
        step_end = time.monotonic() + ENTER_PERIOD_S
        while found is None and time.monotonic() < step_end:
            found = test()
            time.sleep(0.1)
    if found is None:
        raise CheckFailed("Enter on the world-select dialog brought no %s within %d s" % (what, NEW_LOGIN_S))
    return found


def run_refused_start(launch, frame):
    """30 s of Start clicks with Enter between them: no record 21, and the
    clicks the client takes each show a box (the installer's error) that
    Enter closes."""
    menu_colour = centre_tile_colour(launch.pictures, frame["client"], 0)
    centre = start_button_centre(launch.pictures, (frame["client"][2] - frame["client"][0],
                                                   frame["client"][3] - frame["client"][1]))
    deadline = time.monotonic() + REFUSED_CLICKS_S
    clicks = boxes = 0
    while time.monotonic() < deadline:
        clicks = click_start(launch, centre, clicks)
        step_end = time.monotonic() + START_PERIOD_S
        while time.monotonic() < step_end:
            shot = launch.probe.shot(launch.out, "refused-click-%d" % clicks, keep=clicks <= CLICK_SHOTS)
            if box_at_centre(shot, frame["client"], menu_colour):
                boxes += 1
                if boxes <= CLICK_SHOTS:
                    shot.write_png(os.path.join(launch.out, "refused-box-%d.png" % boxes))
                break
        launch.probe("key", e2e.VK_RETURN)
        if launch.transcript().with_record("15"):
            raise CheckFailed("Start click %d brought record 21 although the list did not load" % clicks)
    launch.note("%d Start clicks, %d boxes that Enter closed" % (clicks, boxes))
    if not boxes:
        raise CheckFailed("%d Start clicks showed no box" % clicks)
    finish(launch)


def finish(launch):
    if not launch.alive():
        raise CheckFailed("the client's process ended (status %d)%s" % (launch.client.returncode, launch.log_tail()))
    state = launch.probe("state")
    launch.save("state", state)
    boxes = launch.windows(state, e2e.DIALOG_CLASS)
    if boxes:
        raise CheckFailed("a system dialog is open: %r" % launch.probe("texts")["dialogs"])
    launch.final_events = launch.events()


def transcript_milestones(launch, events):
    """The peer's side of the milestones, on the launch's clock."""
    t = Transcript(events)
    logins = t.of("login")
    found = []

    def first(name, index):
        if index is not None:
            found.append((name, launch.peer_seconds(events[index])))

    first("record 23", next((i for c in logins for i, h in c.ins() if h == START_UP_CHECK), None))
    first("list GET", t.gets()[0][0] if t.gets() else None)
    first("POST answered", t.posts()[0][0] if t.posts() else None)
    versions = t.with_record("15")
    if versions:
        first("record 21", versions[-1].ins()[0][0])
        first("record 32", next((i for i, ty in versions[-1].outs() if ty == 32), None))
    auths = t.of("auth")
    if auths and auths[0].outs():
        first("record 12 answered", auths[0].outs()[0][0])
    for name, at in found:
        launch.mark(name, at)
    launch.milestones.sort(key=lambda m: m[1])


def run_login_row(config, row, out):
    """Runs one login row; returns the launch (its milestones)."""
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    launch = LoginLaunch(config, row, out)
    launch.final_events = None
    failure = None
    try:
        launch.start()
        run_login(launch)
    except CheckFailed as e:
        failure = e
    finally:
        events = launch.final_events
        launch.stop()
    try:
        if failure is None:
            account = check_flow(events, row, launch.version)
            launch.note("transcript: %s" % account)
            transcript_milestones(launch, events)
        with open(os.path.join(out, "milestones.json"), "w") as f:
            json.dump(launch.milestones, f, indent=1)
    except CheckFailed as e:
        failure = e
    finally:
        launch.log.close()
    if failure is not None:
        raise failure
    return launch


# ---------------------------------------------------------------------------
# The README's run command

def run_client(config, build_root, args):
    """The login tree beside the build, the peer on its fixed ports (the
    client's built-in addresses), CA A in the run prefix, then the client."""
    folder = os.path.join(build_root, "boot")
    manifest = e2e.lay_out_program(config, folder, profile="login")
    display = os.environ.get("DISPLAY")
    if not display:
        raise CheckFailed("no X display")
    run_dir = os.path.join(build_root, "run")
    os.makedirs(run_dir, exist_ok=True)
    peer_config = dict(config, work=run_dir)
    peer = LoginPeer(peer_config, run_dir)
    wine = e2e.Wine(config, run_dir, display)
    wine.start()
    try:
        peer.start(fixed_ports=True, lifetime=24 * 3600)
        added = wine.wine([config["wincert"], "add", e2e.windows_path(peer.ready["certs"]["ca_a_der"])],
                          limit=WINCERT_S).stdout.decode("utf-8", "replace")
        if not added.startswith("added"):
            raise CheckFailed("wincert add of CA A gave %r" % added.strip())
        key = "HKEY_CURRENT_USER\\Software\\Tavrin\\%s" % manifest["profile_name"]
        wine.reg_delete(key)
        wine.reg_import(os.path.join(folder, "profile.reg"))
        # The built-in login address is the peer's fixed one: no override.
        wine.wine(["reg", "delete", key + "\\Login", "/v", "Server", "/f"])
        print("e2e.py: peer on login %d, https %d; starting %s in %s (prefix %s)"
              % (peer.ready["login"], peer.ready["https"], e2e.LAUNCH_TOKEN, folder, wine.prefix), flush=True)
        proc = subprocess.Popen([wine.loader, "Marivel.exe", e2e.LAUNCH_TOKEN] + args, cwd=folder, env=wine.env)
        try:
            return proc.wait()
        except KeyboardInterrupt:  # Ctrl-C ends the client, the peer and the run prefix's server
            proc.terminate()
            proc.wait()
            return 130
    finally:
        peer.stop()
        wine.stop()
