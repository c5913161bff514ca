"""The character-list rows of the end-to-end driver: the login rows' steps up
to the world-select dialog, then Enter, the game server's mode-2 connection
(admission, pre-login with the exchanged tokens, the character list), the list
on the screen with its turning figure, the keep-alive ping and the entry
request for the chosen character.

The client writes no log and draws its boxes with its own window system,
which the probe cannot read: a box is named by OCR of the message id that the
generated text carries ("[N] [N] [N]"), the figure by the flat magenta of its
generated body inside the preview's place; the wire is the peer's transcript.
Every region is in client coordinates, placed by the probe's client rectangle.
A row keeps its screenshots, its OCR crops and what tesseract read beside the
transcript."""

import os
import re
import shutil
import subprocess
import time

import e2e
import login_stage as ls
from e2e import CheckFailed

# Messages as the client must send them and the peer answers them.
HELLO_GAME = "hello version=0 keylen=8"
ADMITTED, REFUSED_ADMISSION = "ff00", "ff01"
PRELOGIN_TOKENS = "41543100" + "52543100" + "00"   # "AT1", "RT1", the empty third text
PRELOGIN_EMPTY = "00" + "00" + "00"
PRELOGIN_ANSWER_BYTES = 17
LIST_ANSWER_BYTES = 87
CHARACTER = "000003e9"                              # id 1001
WORLD = "00000001"
ENTRY = re.compile(r"^0a02([0-9a-f]{4})" + CHARACTER + r"((?:3[0-9]|6[1-6]){32})00" + WORLD + "$")
OK = "0001"
PRELOGIN_REFUSED = "fdf4"                           # -524
LIST_REFUSED = "ffff"                               # -1
OTHER_WORLD = "fbea"                                # -1046
OTHER_WORLD_NAME = "OtherWorld"
LAST_SEQUENCE = 32767
PING_CATEGORY = 3

# Message ids the screen shows.
TEXT_SELECT = 5002          # the selection dialog with its remembered character
TEXT_NO_CHARACTER = 5005
TEXT_ENTRY_RETRY = 2585     # the entry's reply time-out: retry?
TEXT_ADMISSION = 2538
TEXT_PRELOGIN = 30601
TEXT_LIST = 2542
TEXT_OTHER_WORLD = 42218
OCR_REPEATS = 2             # "[N]" read this often: text N is shown

# Places in the full-screen client (1280 x 1024): the selection dialog
# centred, the preview inside it; the screen's centre where boxes open.
DIALOG_SIZE = (864, 664)
PREVIEW = (482, 72, 342, 552)       # left, top, width, height inside the dialog
CENTRE_SIZE = (640, 400)
FIGURE_PIXELS = 500
# The program-wide title window over the top of the screen: the selection
# dialog's title (5002, or 5005 with no character) in dark text.
TITLE_BAND = (0, 44)
KEY_FUZZ = "25%"

# The input script's limits.
GAME_OPEN_S = 30            # Enter on the world-select dialog to the game connection
REPLY_S = 30                # a request to its answer
SCREEN_S = 20               # the list answer to the passed screen checks
PING_S = 45                 # the pre-login answer to the first ping
ENTRY_PERIOD_S = 5.0
ENTRY_RETURNS = 3
RETRY_FROM_S, RETRY_TO_S = 10.0, 14.0
OPEN_UNDER_BOX_S = 5.0      # a refused admission keeps the connection this long
BOX_S = 20
CLOSE_S = 15
START_S = 60


class SelectRow:
    """A character-list row: the peer's switches and what it proves
    ("main", "token" or "chain")."""

    def __init__(self, name, switches, kind, waiting=None):
        self.name = name
        self.switches = list(switches)
        self.switch = None
        self.kind = kind
        self.waiting = waiting
        self.expect = "select"


ROWS = [
    SelectRow("select", ["entry-silent"], "main"),
    SelectRow("select_token_refused", ["token-refused", "entry-silent"], "token"),
    SelectRow("select_failures", ["admission=1:once", "prelogin=-524:once", "list=-1:once", "entry=-1046:once",
                                  "entry-silent"], "chain"),
]


def next_sequence(s):
    return 1 if s >= LAST_SEQUENCE else s + 1


# ---------------------------------------------------------------------------
# The game server's transcript, by connection

class GameConn:
    def __init__(self, number, index):
        self.number = number
        self.opened = index
        self.events = []        # (index, event)
        self.closed = None      # (index, by)

    def of(self, name):
        return [(i, e) for i, e in self.events if e["event"] == name]

    def kit(self):
        return [e.get("text", "") for i, e in self.of("kit")]

    def admission(self):
        found = self.of("admission")
        return found[0] if found else None

    def pings(self):
        return self.of("ping")

    def steps(self):
        """Requests and answers in order, pings and their echoes left out."""
        return [(i, e) for i, e in self.events if e["event"] == "request" or
                (e["event"] == "answer" and e.get("cat") != PING_CATEGORY)]

    def requests(self):
        return self.of("request")

    def answers(self):
        return self.of("answer")

    def describe(self):
        parts = []
        for i, e in self.steps():
            parts.append(("%s %s" % ("in" if e["event"] == "request" else "out", e.get("hex", "")[:16])))
        return "game connection %d (%s)" % (self.number, ", ".join(parts) or "no request")


def game_conns(events):
    conns = {}
    for index, e in enumerate(events):
        if e.get("listener") != "game_server":
            continue
        key = e.get("conn")
        if e.get("event") == "open":
            conns[key] = GameConn(key, index)
        conn = conns.get(key)
        if conn is None:
            continue
        if e["event"] == "close":
            if conn.closed is None:
                conn.closed = (index, e.get("by"))
        elif e["event"] != "open":
            conn.events.append((index, e))
    return sorted(conns.values(), key=lambda c: c.opened)


def expect(cond, text):
    if not cond:
        raise CheckFailed(text)


def message_of(answer):
    """The one message of an answer record."""
    messages = answer.get("messages") or []
    expect(len(messages) == 1, "an answer record holds %d messages, not one: %r" % (len(messages), messages))
    return messages[0]


def check_opening(conn, admission_hex):
    kit = conn.kit()
    expect(kit[:1] == [HELLO_GAME], "%s: the hello is %r, not %r (00 00 00 00 00 00 00 08)"
           % (conn.describe(), kit[:1], HELLO_GAME))
    expect(any(k.startswith("params status=0") for k in kit) and any(k.startswith("reply") for k in kit),
           "%s: no finished key exchange: %r" % (conn.describe(), kit))
    errors = conn.of("error") + [(i, e) for i, e in conn.requests() if e.get("error")]
    expect(not errors, "%s: the peer saw a fault: %r" % (conn.describe(), [e for i, e in errors][:2]))
    admission = conn.admission()
    expect(admission is not None, "%s: no admission notice" % conn.describe())
    expect(admission[1].get("hex") == admission_hex, "%s: the admission notice is %s, not %s"
           % (conn.describe(), admission[1].get("hex"), admission_hex))
    first = conn.steps()
    expect(not first or first[0][0] > admission[0], "%s: a request came before the admission notice"
           % conn.describe())


def check_pings(conn, refused=False):
    """Every ping in a bundle and echoed (a refused connection's pings are
    not answered: the peer answers nothing after a refusal)."""
    for i, e in conn.pings():
        expect(e.get("depth", 0) >= 1, "%s: a ping outside a bundle: %s" % (conn.describe(), e.get("hex")))
        expect(refused or e.get("echoed"), "%s: the ping %s was not echoed" % (conn.describe(), e.get("hex")))


class Steps:
    """Walks the requests and answers of one connection in order."""

    def __init__(self, conn):
        self.conn = conn
        self.items = conn.steps()
        self.pos = 0
        self.sequence = None

    def request(self, what, pattern, answered=True):
        """The next request, which must match pattern (a regex of its hex
        whose first group is the sequence number); checks the numbering."""
        expect(self.pos < len(self.items), "%s: no %s" % (self.conn.describe(), what))
        index, e = self.items[self.pos]
        self.pos += 1
        expect(e["event"] == "request", "%s: an answer where the %s was due" % (self.conn.describe(), what))
        m = re.match(pattern, e.get("hex", ""))
        expect(m is not None, "%s: the %s is %s, not %s" % (self.conn.describe(), what, e.get("hex"), pattern))
        expect(e.get("depth", 0) >= 1, "%s: the %s came outside a bundle" % (self.conn.describe(), what))
        ss = int(m.group(1), 16)
        if self.sequence is not None:
            expect(ss == next_sequence(self.sequence), "%s: the %s has sequence number %d after %d"
                   % (self.conn.describe(), what, ss, self.sequence))
        self.sequence = ss
        if not answered:
            expect(not e.get("answered"), "%s: the %s was answered" % (self.conn.describe(), what))
        return index, e, ss, m

    def answer(self, what, head, length=None):
        expect(self.pos < len(self.items), "%s: no answer to the %s" % (self.conn.describe(), what))
        index, e = self.items[self.pos]
        self.pos += 1
        expect(e["event"] == "answer", "%s: no answer to the %s" % (self.conn.describe(), what))
        m = message_of(e)
        expect(m.startswith(head), "%s: the answer to the %s is %s, not %s..." % (self.conn.describe(), what, m,
                                                                                    head))
        if length is not None:
            expect(len(m) == 2 * length, "%s: the answer to the %s has %d bytes, not %d"
                   % (self.conn.describe(), what, len(m) // 2, length))
        return index, e

    def end(self):
        rest = self.items[self.pos:]
        expect(not rest, "%s: more followed: %s" % (self.conn.describe(), [e.get("hex") for i, e in rest][:3]))


def prelogin_pattern(tokens):
    return r"^5001([0-9a-f]{4})" + tokens + "$"


def list_pattern(ss):
    return r"^0a03(%04x)$" % ss


def entry_pattern(ss=None):
    return ENTRY.pattern.replace("([0-9a-f]{4})", "(%04x)" % ss if ss is not None else "([0-9a-f]{4})", 1)


def walk_to_list(steps, tokens, prelogin=OK, listing=OK):
    """Pre-login and list with their answers; returns the list answer's index."""
    i, e, s1, m = steps.request("pre-login", prelogin_pattern(tokens))
    expect(e.get("tokens_match") is True, "%s: the pre-login's tokens do not match" % steps.conn.describe())
    steps.answer("pre-login", "5001%04x%s" % (s1, prelogin), PRELOGIN_ANSWER_BYTES if prelogin == OK else None)
    if prelogin != OK:
        return None
    i, e, s2, m = steps.request("list request", list_pattern(next_sequence(s1)))
    index, e = steps.answer("list request", "0a03%04x%s" % (s2, listing),
                            LIST_ANSWER_BYTES if listing == OK else None)
    return index


def check_main(events, token_refused=False):
    """The game server's side of the main and token rows: one mode-2
    connection, still open, carrying admission, pre-login, list and the
    unanswered entry request; a ping between the list and the entry."""
    conns = game_conns(events)
    expect(len(conns) == 1, "%d game connections, not one" % len(conns))
    conn = conns[0]
    expect(conn.closed is None, "%s was closed by the %s" % (conn.describe(), conn.closed and conn.closed[1]))
    check_opening(conn, ADMITTED)
    check_pings(conn)
    steps = Steps(conn)
    list_index = walk_to_list(steps, PRELOGIN_EMPTY if token_refused else PRELOGIN_TOKENS)
    entry_index, e, s3, m = steps.request("entry request", entry_pattern(), answered=False)
    steps.end()
    pings = [i for i, p in conn.pings() if list_index < i < entry_index]
    expect(pings, "%s: no ping between the list answer and the entry request" % conn.describe())
    return "one game connection: admission, pre-login, list, entry %s unanswered, %d ping(s)" % (
        m.group(2)[:8], len(conn.pings()))


def check_chain(events):
    """The failure chain: (a) refused admission, (b) refused pre-login, (c)
    refused list, each connection closed by the client; (d) the entry
    refused for the other world, the list again on the same connection and
    a second entry request, the connection still open."""
    conns = game_conns(events)
    expect(len(conns) == 4, "%d game connections, not four: %s" % (len(conns), "; ".join(c.describe() for c in conns)))
    a, b, c, d = conns
    check_opening(a, REFUSED_ADMISSION)
    check_pings(a, refused=True)
    expect(not a.steps(), "(a) %s: requests after a refused admission" % a.describe())
    for conn in (b, c, d):
        check_opening(conn, ADMITTED)
        check_pings(conn)
    steps = Steps(b)
    walk_to_list(steps, PRELOGIN_TOKENS, prelogin=PRELOGIN_REFUSED)
    steps.end()
    steps = Steps(c)
    walk_to_list(steps, PRELOGIN_TOKENS, listing=LIST_REFUSED)
    steps.end()
    for step, conn in (("a", a), ("b", b), ("c", c)):
        expect(conn.closed is not None and conn.closed[1] == "client", "(%s) %s was not closed by the client (%r)"
               % (step, conn.describe(), conn.closed))
    expect(a.closed[0] < b.opened and b.closed[0] < c.opened and c.closed[0] < d.opened,
           "the game connections overlap")
    steps = Steps(d)
    walk_to_list(steps, PRELOGIN_TOKENS)
    i, e, ss, m = steps.request("entry request", entry_pattern())
    steps.answer("entry request", "0a02%04x%s%s00" % (ss, OTHER_WORLD, OTHER_WORLD_NAME.encode("ascii").hex()))
    i, e, ss, m = steps.request("second list request", list_pattern(next_sequence(ss)))
    steps.answer("second list request", "0a03%04x%s" % (ss, OK), LIST_ANSWER_BYTES)
    steps.request("second entry request", entry_pattern(next_sequence(ss)), answered=False)
    steps.end()
    expect(d.closed is None, "(d) %s was closed by the %s" % (d.describe(), d.closed and d.closed[1]))
    return "four game connections: admission, pre-login and list refused, then the other world and a second entry"


def check_services_closed(events):
    """Every mode-1 and mode-3 connection closed by the client."""
    t = ls.Transcript(events)
    for conn in t.of("login") + t.of("auth"):
        ls.closed_by_client(conn)
    return len(t.of("login")), len(t.of("auth"))


# ---------------------------------------------------------------------------
# The screen: regions, the figure's hue and OCR

def dialog_rect(client):
    """The selection dialog on the screen."""
    w, h = client[2] - client[0], client[3] - client[1]
    left, top = client[0] + (w - DIALOG_SIZE[0]) // 2, client[1] + (h - DIALOG_SIZE[1]) // 2
    return (left, top, left + DIALOG_SIZE[0], top + DIALOG_SIZE[1])


def preview_rect(client):
    d = dialog_rect(client)
    return (d[0] + PREVIEW[0], d[1] + PREVIEW[1], d[0] + PREVIEW[0] + PREVIEW[2], d[1] + PREVIEW[1] + PREVIEW[3])


def centre_rect(client):
    cx, cy = (client[0] + client[2]) // 2, (client[1] + client[3]) // 2
    return (cx - CENTRE_SIZE[0] // 2, cy - CENTRE_SIZE[1] // 2, cx + CENTRE_SIZE[0] // 2, cy + CENTRE_SIZE[1] // 2)


def is_figure(r, g, b):
    """The figure's magenta under near-grey light."""
    return r >= 48 and b >= 48 and 5 * g <= min(r, b) and 4 * abs(r - b) <= max(r, b)


def figure_pixels(shot, rect):
    b, g, r = shot.channels(rect)
    return sum(1 for x, y, z in zip(r, g, b) if z >= 48 and x >= 48 and is_figure(x, y, z))


def figure_pixels_outside(shot, client, hole):
    return sum(figure_pixels(shot, part) for part in shot.subtract(client, [hole]))


def crop(shot, rect):
    left, top, right, bottom = shot.clip(rect)
    rows = [shot.bgrx[(y * shot.width + left) * 4:(y * shot.width + right) * 4] for y in range(top, bottom)]
    return e2e.Picture(max(0, right - left), max(0, bottom - top), b"".join(rows))


def ids_read(text):
    """How often each "[N]" occurs in an OCR text."""
    counts = {}
    for n in re.findall(r"\[(\d+)\]", text):
        counts[int(n)] = counts.get(int(n), 0) + 1
    return counts


def shown(text, n):
    return ids_read(text).get(n, 0) >= OCR_REPEATS


def image_magick():
    for name in ("/usr/bin/convert", shutil.which("convert") or "", shutil.which("magick") or ""):
        if name and os.path.exists(name):
            return name
    raise CheckFailed("ImageMagick is not installed (imagemagick): no OCR of the screen")


def tesseract():
    found = shutil.which("tesseract")
    if found is None:
        raise CheckFailed("tesseract is not installed (tesseract-ocr): no OCR of the screen")
    return found


def ocr(shot, rect, out, name, key=None):
    """The text of rect: scaled x4 (Lanczos), grey, negated, read with the id
    characters only. The flat tiles behind a box or the title band's stripes
    hide the text from tesseract: key "light" first turns what is not near
    white black (a box's white text), key "dark" what is not near black
    white (the title's black text, then not negated). The crop and what was
    read stay as NAME.png / NAME.txt."""
    picture = crop(shot, rect)
    if picture.width == 0 or picture.height == 0:
        raise CheckFailed("the OCR region %r lies outside the screen" % (rect,))
    plain = os.path.join(out, name + ".png")
    big = os.path.join(out, name + "-x4.png")
    picture.write_png(plain)
    keyed = {None: [], "light": ["-fuzz", KEY_FUZZ, "-fill", "black", "+opaque", "white"],
             "dark": ["-fuzz", KEY_FUZZ, "-fill", "white", "+opaque", "black"]}[key]
    steps = keyed + ["-filter", "Lanczos", "-resize", "400%", "-colorspace", "Gray"] + \
        ([] if key == "dark" else ["-negate"])
    result = subprocess.run([image_magick(), plain] + steps + [big], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            check=False)
    if result.returncode != 0:
        raise CheckFailed("ImageMagick failed on %s: %s" % (plain, result.stderr.decode("utf-8", "replace")[:200]))
    # One thread: tesseract's OpenMP threads spin on a busy machine and take
    # minutes over what one thread reads in seconds.
    result = subprocess.run([tesseract(), big, "stdout", "--psm", "6", "-c",
                             "tessedit_char_whitelist=[]0123456789 "],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False,
                            env=dict(os.environ, OMP_THREAD_LIMIT="1"))
    os.remove(big)
    if result.returncode != 0:
        raise CheckFailed("tesseract failed on %s: %s" % (plain, result.stderr.decode("utf-8", "replace")[:200]))
    text = result.stdout.decode("utf-8", "replace")
    with open(os.path.join(out, name + ".txt"), "w") as f:
        f.write(text)
    return text


def list_screen(shot, client, text):
    """The failed screen checks of the character list, as texts; text is
    what OCR read in the title, or a function that reads it, called once the
    figure checks have passed (a shot taken while the figure still loads
    costs no OCR)."""
    wrong = figure_screen(shot, client)
    if wrong:
        return wrong
    text = text() if callable(text) else text
    if not shown(text, TEXT_SELECT):
        wrong.append("[%d] not read twice in the title (read %r)" % (TEXT_SELECT, ids_read(text)))
    if ids_read(text).get(TEXT_NO_CHARACTER):
        wrong.append("[%d] shown" % TEXT_NO_CHARACTER)
    return wrong


def figure_screen(shot, client):
    wrong = []
    inside = figure_pixels(shot, preview_rect(client))
    if inside < FIGURE_PIXELS:
        wrong.append("%d pixels of the figure's hue in the preview %r, fewer than %d"
                     % (inside, preview_rect(client), FIGURE_PIXELS))
    outside = figure_pixels_outside(shot, client, dialog_rect(client))
    if outside:
        wrong.append("%d pixels of the figure's hue outside the dialog %r" % (outside, dialog_rect(client)))
    return wrong


# ---------------------------------------------------------------------------
# A character-list row

class SelectLaunch(ls.LoginLaunch):
    def game(self):
        return game_conns(self.events())

    def game_event(self, number, test):
        """The first event of game connection NUMBER that test() accepts."""
        for conn in self.game():
            if conn.number == number:
                return next(((i, e) for i, e in conn.events if test(e)), None)
        return None

    def game_closed(self, number):
        return next((c.closed for c in self.game() if c.number == number), None)

    def events_at(self, index):
        return self.peer_seconds(self.events()[index])


def wait_screen(launch, frame, name, test, limit, period=0.5):
    """Screenshots until test(shot) has no complaint; keeps the last shot."""
    last = [None, None]

    def passed():
        shot = launch.probe.shot(launch.out, name, keep=False)
        wrong = test(shot)
        last[0], last[1] = shot, wrong
        return shot if not wrong else None

    try:
        shot = launch.until(name, limit, passed, period)
    except CheckFailed as e:
        if last[0] is not None:
            last[0].write_png(os.path.join(launch.out, name + ".png"))
            raise CheckFailed("%s: %s" % (e, "; ".join(last[1] or [])))
        raise
    shot.write_png(os.path.join(launch.out, name + ".png"))
    return shot


def title_rect(client):
    return (client[0], client[1] + TITLE_BAND[0], client[2], client[1] + TITLE_BAND[1])


def check_list_screen(launch, frame, name):
    client = frame["client"]
    wait_screen(launch, frame, name, lambda shot: list_screen(shot, client, lambda: ocr(
        shot, title_rect(client), launch.out, name + "-ocr", key="dark")), SCREEN_S)
    launch.note("screen checks passed (%s)" % name)


def wait_text(launch, frame, name, number, limit=BOX_S, title=False):
    """OCR of the screen's centre (or the title band) until [number] is read."""
    rect = title_rect(frame["client"]) if title else centre_rect(frame["client"])

    def test(shot):
        text = ocr(shot, rect, launch.out, name + "-ocr", key="dark" if title else "light")
        return [] if shown(text, number) else ["[%d] not read (read %r)" % (number, ids_read(text))]

    wait_screen(launch, frame, name, test, limit)
    launch.note("[%d] shown (%s)" % (number, name))


def new_game_conn(launch, known):
    conns = launch.game()
    return conns[known] if len(conns) > known else None


def enter_game(launch, frame, name):
    """Enter on the drawn world-select dialog until the client takes the
    choice (its next login connection), then no input until the game
    connection: a second Enter would close the box of a refused admission."""
    known = len(launch.game())
    logins = len(launch.transcript().of("login"))
    launch.mark("%s: world-select Enter" % name)
    ls.enter_until(launch, lambda: len(launch.transcript().of("login")) > logins or new_game_conn(launch, known),
                   "login connection after the choice")
    return launch.until("game server connection", GAME_OPEN_S, lambda: new_game_conn(launch, known))


def answered(launch, conn, what, test, limit=REPLY_S):
    found = launch.until(what, limit, lambda: launch.game_event(conn.number, test))
    return found


def list_answered(launch, conn, count=1):
    def nth_list_answer(e):
        return e["event"] == "answer" and (e.get("messages") or [""])[0].startswith("0a03")

    def found():
        answers = [(i, e) for i, e in next(c for c in launch.game() if c.number == conn.number).events
                   if nth_list_answer(e)]
        return answers[count - 1] if len(answers) >= count else None

    return launch.until("list answer", REPLY_S, found)


def return_until(launch, test, what, returns=ENTRY_RETURNS, period=ENTRY_PERIOD_S):
    """Return on the frame window, again every 5 s, at most three times."""
    for n in range(returns):
        launch.probe("key", e2e.VK_RETURN)
        deadline = time.monotonic() + period
        while time.monotonic() < deadline:
            found = test()
            if found:
                return found
            if not launch.alive():
                raise CheckFailed("the client's process ended before %s" % what)
            time.sleep(0.1)
    raise CheckFailed("%d Returns in %d s brought no %s" % (returns, returns * period, what))


def entry_requests(launch, conn):
    return [(i, e) for i, e in next(c for c in launch.game() if c.number == conn.number).requests()
            if e.get("hex", "").startswith("0a02")]


def wait_closed(launch, conn, what):
    closed = launch.until("close of the %s" % what, CLOSE_S, lambda: launch.game_closed(conn.number))
    if closed[1] != "client":
        raise CheckFailed("the %s was closed by the %s" % (what, closed[1]))


def back_to_game(launch, frame, name):
    """After a refusal: Start until record 21, the world-select dialog, Enter."""
    known = len(launch.transcript().with_record("15"))
    conn, clicks = ls.click_start_until(launch, frame, lambda: ls.new_version_conn(launch, known), START_S, name)
    if conn is None:
        raise CheckFailed("%s: %d Start clicks in %d s brought no record 21" % (name, clicks, START_S))
    ls.wait_world_select(launch, frame["client"])
    return enter_game(launch, frame, name)


def list_and_entry(launch, frame, conn, name, ping=False, prelogin_at=None):
    """The list answer, the screen checks, (the first ping,) Return until the
    entry request; returns the entry request's event."""
    list_answered(launch, conn)
    launch.mark("%s: list answer" % name)
    check_list_screen(launch, frame, name + "-list")
    launch.mark("%s: screen checks passed" % name)
    if ping:
        limit = max(1.0, prelogin_at + PING_S - launch.elapsed())
        launch.until("first ping within %d s of the pre-login answer" % PING_S, limit,
                     lambda: launch.game_event(conn.number, lambda e: e["event"] == "ping" and e.get("echoed")))
        launch.mark("%s: first ping echoed" % name)
    known = len(entry_requests(launch, conn))
    return_until(launch, lambda: len(entry_requests(launch, conn)) > known, "entry request")
    launch.mark("%s: entry request" % name)


def run_main(launch, frame):
    conn = enter_game(launch, frame, "game")
    admission = answered(launch, conn, "admission notice", lambda e: e["event"] == "admission")
    launch.mark("admission", launch.events_at(admission[0]))
    prelogin = answered(launch, conn, "pre-login answer",
                        lambda e: e["event"] == "answer" and (e.get("messages") or [""])[0].startswith("5001"))
    list_and_entry(launch, frame, conn, "game", ping=True, prelogin_at=launch.events_at(prelogin[0]))
    entered = time.monotonic()
    while time.monotonic() < entered + RETRY_FROM_S:
        time.sleep(0.2)
    wait_text(launch, frame, "entry-retry", TEXT_ENTRY_RETRY, RETRY_TO_S - RETRY_FROM_S)


def run_chain(launch, frame):
    # (a) admission refused: the box while the connection stays open.
    conn = enter_game(launch, frame, "a")
    admission = answered(launch, conn, "admission notice", lambda e: e["event"] == "admission")
    wait_text(launch, frame, "a-admission", TEXT_ADMISSION)
    shown_at = launch.events_at(admission[0]) + OPEN_UNDER_BOX_S
    while launch.elapsed() < shown_at:
        time.sleep(0.1)
    if launch.game_closed(conn.number):
        raise CheckFailed("(a) the refused connection closed within %d s, before its box was closed"
                          % OPEN_UNDER_BOX_S)
    launch.probe("key", e2e.VK_RETURN)
    wait_closed(launch, conn, "refused connection (a)")
    # (b) pre-login refused.
    conn = back_to_game(launch, frame, "b")
    answered(launch, conn, "pre-login answer", lambda e: e["event"] == "answer")
    wait_text(launch, frame, "b-prelogin", TEXT_PRELOGIN)
    if launch.game_closed(conn.number):
        raise CheckFailed("(b) the connection closed before its box was closed")
    launch.probe("key", e2e.VK_RETURN)
    wait_closed(launch, conn, "connection of the refused pre-login (b)")
    # (c) list refused.
    conn = back_to_game(launch, frame, "c")
    list_answered(launch, conn)
    wait_text(launch, frame, "c-list", TEXT_LIST)
    if launch.game_closed(conn.number):
        raise CheckFailed("(c) the connection closed before its box was closed")
    launch.probe("key", e2e.VK_RETURN)
    wait_closed(launch, conn, "connection of the refused list (c)")
    # (d) the other world, then the list again and a second entry.
    conn = back_to_game(launch, frame, "d")
    list_and_entry(launch, frame, conn, "d")
    answered(launch, conn, "entry answer",
             lambda e: e["event"] == "answer" and (e.get("messages") or [""])[0].startswith("0a02"))
    wait_text(launch, frame, "d-other-world", TEXT_OTHER_WORLD)
    launch.probe("key", e2e.VK_RETURN)
    list_answered(launch, conn, 2)
    wait_text(launch, frame, "d-list-again", TEXT_SELECT, SCREEN_S, title=True)
    known = len(entry_requests(launch, conn))
    return_until(launch, lambda: len(entry_requests(launch, conn)) > known, "second entry request")


def finish(launch):
    ls.finish(launch)


def run_select(launch):
    frame = ls.run_to_world_select(launch)
    if launch.row.kind == "chain":
        run_chain(launch, frame)
    else:
        run_main(launch, frame)
    finish(launch)


def check_row(events, row, version):
    if row.kind == "chain":
        account = check_chain(events)
    else:
        account = ls.check_flow(events, ls.LoginRow(row.name, kind=row.kind), version)
        account += "; " + check_main(events, token_refused=row.kind == "token")
    check_services_closed(events)
    return account


def run_select_row(config, row, out):
    """Runs one character-list row; returns the launch (its milestones)."""
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    launch = SelectLaunch(config, row, out)
    launch.final_events = None
    failure = None
    try:
        launch.start()
        run_select(launch)
    except CheckFailed as e:
        failure = e
    finally:
        events = launch.final_events if launch.final_events is not None else launch.events()
        launch.stop()
    try:
        if failure is None:
            launch.note("transcript: %s" % check_row(events, row, launch.version))
            ls.transcript_milestones(launch, events)
        with open(os.path.join(out, "milestones.json"), "w") as f:
            import json
            json.dump(launch.milestones, f, indent=1)
    except CheckFailed as e:
        failure = e
    finally:
        launch.log.close()
    if failure is not None:
        raise failure
    return launch
