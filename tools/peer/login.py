"""The game server's login side (mode-2 connections, Blowfish with an 8-byte
key): admission, pre-login, the character list, creation data, making,
deleting and renaming characters, and the entry with a character.

Every integer is big-endian except inside the creation data block, which is
little-endian. A request is [category][sub][u16 ss][fields]; its answer is
[category][sub][u16 ss][i16 result][fields]. Requests arrive in category-99
bundles (nested bundles are unpacked); each answer, or group of answers, goes
out as one category-99 record. The peer never closes first and sends nothing
unasked besides the admission notice.

LoginScript is one connection's script, sans I/O: it takes the records the
client sent and gives back transcript events and records to send. The
account's character list lives in Account, one per run, so that a character
made on one connection is listed on the next.

Fault switches (each changes only its own answer; a connection's `next`
settings of the control port come before the run's switches):
  admission=N                FF N; N not 0 refuses and nothing else is answered
  prelogin=R                 pre-login answered with result R, values 0, no text
  prelogin-silent, list-silent, entry-silent   that request is not answered
  list=R                     0A 03 ss R, value A, count 0
  list-count=-1|0            success with that count and no records
  entry=R                    0A 02 ss R (R = -1046: the other world's name)
  position=off               the entry answer without the field position 101/9
  making=R, create=R, delete=R, rename=R, check=R   that answer with result R
  no-echo                    pings are logged, not echoed
"""
import copy
import struct

import world
from gamebase import CAT_BUNDLE, CAT_NOTICE, CAT_PING, bundle

KEY_LENGTH = 8
CAT_CHARACTER = 10
CAT_PRELOGIN = 80
CAT_CHARA_STATE = 101
SUB_FIELD_POSITION = 9
SUB_CREATE, SUB_ENTRY, SUB_LIST, SUB_DELETE, SUB_MAKING, SUB_RENAME, SUB_CHECK = 1, 2, 3, 4, 5, 6, 7
RESULT_OK = 1
RESULT_OTHER_WORLD = -1046
MAX_DEPTH = 16
LOOK_BYTES = 17
MAX_MAKING_BYTES = 4096
# The client keeps ids of its characters below this.
MAX_CHARACTER_ID = 0x1000000
# Sections of the creation data block and the record layout of each
# (little-endian struct codes); "one" sections hold a single value.
CREATION_SECTIONS = 24
CREATION_LAYOUT = (
    ["nations", "<B"], ["jobs", "<B"], ["job_values", "<HHH"], ["nation_skills", "<HHH"],
    ["job_skills", "<HHH"],
    ["carried5", "one<H"], ["carried6", "one<H"], ["carried7", "one<H"], ["carried8", "one<H"],
    ["carried9", "one<H"],
    ["styles", "<BB"], ["part_b", "<BB"], ["part_a_types", "<B"], ["part_a_variants", "<BB"],
    ["colours_a", "<II"], ["colours_b", "<II"],
    ["equipment1", "<BBI"], ["equipment2", "<BBI"], ["equipment3", "<BBI"], ["equipment4", "<BBI"],
    ["carried20", "<B4s"], ["carried21", "<B4s"], ["fixed_item", "one<I"], ["places", "<iffffff"],
)

# The look of a character whose scenario entry names none: body model 0 in
# colour c8 96 78, part A 1/0, part B 1 in colour 3c 28 14 (the generated
# kit's first body and parts).
DEFAULT_LOOK = list(bytes.fromhex("00c896780000000100013c281400000000"))

DEFAULT_ACCOUNT = {
    "account_id": 42,
    "world": 1,
    "world_name": "TestWorld",
    "world_tag": "TW",
    "other_world_name": "OtherWorld",
    "settings_value": 3,
    "list_values": [-1, -1, -1, -1],
    "characters": [{"id": 1001, "name": "Tester", "look_of": "Aldo", "nation": 1, "job": 1, "third": 0,
                    "class": 0, "world": 1, "status": 0, "flags": 0, "equipment": []}],
    "creation": {
        "nations": [[1]], "jobs": [[1]],
        "job_values": [[1, 0, 10], [1, 1, 10], [1, 2, 10]],
        "nation_skills": [[1, 100, 1]], "job_skills": [[1, 200, 1]],
        "carried5": 0, "carried6": 0, "carried7": 0, "carried8": 0, "carried9": 0,
        "styles": [[1, 0]], "part_b": [[0, 1]], "part_a_types": [[1]], "part_a_variants": [[1, 0]],
        "colours_a": [[0x00C89678, 0]], "colours_b": [[0x003C2814, 0]],
        "equipment1": [[1, 1, 1001]], "equipment2": [], "equipment3": [], "equipment4": [],
        "carried20": [], "carried21": [], "fixed_item": 0,
        "places": [[0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0]],
    },
}


class RequestError(ValueError):
    pass


# ---- reading requests
class Reader:
    """Bounds-checked big-endian fields of one message."""

    def __init__(self, data, pos=0):
        self.data, self.pos = data, pos

    def take(self, n, what):
        if self.pos + n > len(self.data):
            raise RequestError("%s runs past the message" % what)
        out = self.data[self.pos:self.pos + n]
        self.pos += n
        return out

    def u8(self, what):
        return self.take(1, what)[0]

    def u16(self, what):
        return struct.unpack(">H", self.take(2, what))[0]

    def u32(self, what):
        return struct.unpack(">I", self.take(4, what))[0]

    def text(self, what):
        end = self.data.find(b"\0", self.pos)
        if end < 0:
            raise RequestError("%s without its terminator" % what)
        raw = self.data[self.pos:end]
        self.pos = end + 1
        return raw.decode("utf-8", "replace")

    def end(self, what):
        if self.pos != len(self.data):
            raise RequestError("%s with %d bytes after its fields" % (what, len(self.data) - self.pos))


def _look_length(r, what):
    n = r.u16(what)
    if n != LOOK_BYTES:
        raise RequestError("%s of %d" % (what, n))
    return n


def _empty_text(r, what):
    if r.text(what) != "":
        raise RequestError("%s not empty" % what)


FIELD_READERS = {
    "u8": Reader.u8, "u16": Reader.u16, "u32": Reader.u32, "text": Reader.text,
    "look length": _look_length, "look": lambda r, what: list(r.take(LOOK_BYTES, what)),
    "items": lambda r, what: [r.u32(what) for _ in range(4)], "empty text": _empty_text,
}

# The client's requests: (category, sub) -> (name, fields after the
# sequence number in wire order); an empty text's value is not kept.
REQUESTS = {
    (CAT_PRELOGIN, 1): ("pre-login", [("text_a", "text"), ("text_b", "text"), ("third", "empty text")]),
    (CAT_CHARACTER, SUB_LIST): ("list", []),
    (CAT_CHARACTER, SUB_MAKING): ("creation data", []),
    (CAT_CHARACTER, SUB_ENTRY): ("entry", [("id", "u32"), ("text", "text"), ("world", "u32")]),
    (CAT_CHARACTER, SUB_CREATE): ("create", [
        ("name", "text"), ("body_type", "u8"), ("nation", "u8"), ("job", "u16"), ("look_length", "look length"),
        ("look", "look"), ("items", "items"), ("zero", "u32"), ("extra", "u32")]),
    (CAT_CHARACTER, SUB_DELETE): ("delete", [("id", "u32")]),
    (CAT_CHARACTER, SUB_RENAME): ("rename", [("id", "u32"), ("text1", "text"), ("text2", "text"), ("byte", "u8"),
                                             ("value", "u32")]),
    (CAT_CHARACTER, SUB_CHECK): ("name check", [("id", "u32"), ("text1", "text"), ("text2", "text")]),
}


def parse_request(m):
    """The fields of one game message from the client as a dict with "cat"
    and, for a request, "sub" and "ss"; raises RequestError for a request of
    this script that does not parse. Messages the script does not know come
    back with "known": False."""
    if not m:
        raise RequestError("empty message")
    cat = m[0]
    if cat == CAT_PING:
        if len(m) != 5:
            raise RequestError("ping of %d bytes" % len(m))
        return {"cat": cat, "time": struct.unpack(">I", m[1:5])[0]}
    if len(m) < 4 or (cat, m[1]) not in REQUESTS:
        return {"cat": cat, "sub": m[1] if len(m) > 1 else None, "known": False}
    name, fields = REQUESTS[(cat, m[1])]
    r = Reader(m, 2)
    f = {"cat": cat, "sub": m[1], "ss": r.u16("sequence number")}
    for field, kind in fields:
        value = FIELD_READERS[kind](r, "%s %s" % (name, field))
        if kind != "empty text":
            f[field] = value
    r.end(name)
    return f


def messages_of(payload, depth=0, out=None):
    """(depth, message) of one record, bundles unpacked in order; raises
    RequestError, with the messages before the fault in .messages, for a
    bundle whose entry runs past it."""
    out = [] if out is None else out
    if not payload or payload[0] != CAT_BUNDLE:
        out.append((depth, payload))
        return out
    pos = 1
    while pos < len(payload):
        fault = None
        if depth >= MAX_DEPTH:
            fault = "bundles nested deeper than %d" % MAX_DEPTH
        elif pos + 2 > len(payload):
            fault = "bundle entry length runs past the bundle"
        else:
            (n,) = struct.unpack(">H", payload[pos:pos + 2])
            if pos + 2 + n > len(payload):
                fault = "bundle entry of %d bytes runs past the bundle" % n
        if fault:
            e = RequestError(fault)
            e.messages = out
            raise e
        if n:
            messages_of(payload[pos + 2:pos + 2 + n], depth + 1, out)
        pos += 2 + n
    return out


# ---- building answers
def text(s):
    return s.encode("utf-8") + b"\0"


def reply(cat, sub, ss, result, body=b""):
    return struct.pack(">BBHh", cat, sub, ss, result) + body


def admission(flag):
    return bytes([CAT_NOTICE, flag & 0xFF])


def prelogin_answer(ss, account_id, result=RESULT_OK):
    """[80][1][ss][result][u32 A][i8 B][u32 C][u16 n][text]: on success the
    account id, 0, class 1 and no text; otherwise values 0."""
    if result == RESULT_OK:
        return reply(CAT_PRELOGIN, 1, ss, result, struct.pack(">IbIH", account_id, 0, 1, 0))
    return reply(CAT_PRELOGIN, 1, ss, result, struct.pack(">IbIH", 0, 0, 0, 0))


def list_record(c, world):
    look = bytes(c["look"])
    out = text(c["name"]) + struct.pack(">BBB", c["nation"], c["job"], c.get("third", 0))
    out += struct.pack(">H", len(look)) + look
    out += struct.pack(">B", len(c["equipment"])) + b"".join(struct.pack(">H", e) for e in c["equipment"])
    out += struct.pack(">IBI", c["id"], c.get("class", 0), c["world"])
    if c["world"] != world:
        out += text(c.get("world_name", ""))
    out += struct.pack(">IIBIHH", c["location"], c.get("second_field", 0), c.get("status", 0),
                       c.get("flags", 0) & 0x7FFFFFFF, c.get("word_n", 0), c.get("word_p", 0))
    return out


def list_answer(ss, world, characters, values, flag=0, result=RESULT_OK, count=None):
    """Sub-command 3. A failure carries value A and count 0 alone; count
    -1 or 0 without records still carries the four values and the flag."""
    if result != RESULT_OK:
        return reply(CAT_CHARACTER, SUB_LIST, ss, result, struct.pack(">Ii", world, 0))
    records = [] if count is not None else characters
    body = struct.pack(">Ii", world, len(records) if count is None else count)
    body += b"".join(list_record(c, world) for c in records)
    body += struct.pack(">iiiiB", *values, flag)
    return reply(CAT_CHARACTER, SUB_LIST, ss, result, body)


def settings_record(value_a):
    """The client settings the server keeps (102 bytes): value A, four
    words, byte G, 18 colours (none), byte B, four floats 0."""
    return struct.pack(">I4HB", value_a, 0, 0, 0, 0, 0) + bytes(72) + b"\0" + bytes(16)


def load_body(a):
    """The entry answer's body: no ids, the settings record, no 24-byte
    list, ten values 0, two bytes 0, one world entry, two bytes 1 and the
    world flag 0."""
    out = b"\0" + settings_record(a["settings_value"]) + struct.pack(">H", 0) + bytes(40) + b"\0\0"
    out += b"\x01" + b"\x01" + text(a["world_name"]) + text(a["world_tag"])
    return out + b"\x01\x01" + struct.pack(">I", 0)


def entry_answer(ss, a, result=RESULT_OK):
    if result == RESULT_OK:
        return reply(CAT_CHARACTER, SUB_ENTRY, ss, result, load_body(a))
    if result == RESULT_OTHER_WORLD:
        return reply(CAT_CHARACTER, SUB_ENTRY, ss, result, text(a["other_world_name"]))
    return reply(CAT_CHARACTER, SUB_ENTRY, ss, result)


def field_position(field):
    return struct.pack(">BBIB", CAT_CHARA_STATE, SUB_FIELD_POSITION, field, 0)


def creation_block(section):
    """The creation data block: 24 little-endian u16 offsets, then each
    section as a u8 count and its records (a single value for the carried
    sections and the fixed item). Raises ValueError for a section the
    block cannot hold."""
    parts = []
    for name, layout in CREATION_LAYOUT:
        value = section.get(name, 0 if layout.startswith("one") else [])
        if layout.startswith("one"):
            parts.append(b"\x01" + struct.pack(layout[3:], value))
            continue
        if len(value) > 0xFF:
            raise ValueError("creation section %s has %d records" % (name, len(value)))
        # A record's byte-string field is written in the scenario as hex.
        parts.append(bytes([len(value)]) + b"".join(
            struct.pack(layout, *[bytes.fromhex(x) if isinstance(x, str) else x for x in r]) for r in value))
    header = 2 * CREATION_SECTIONS
    offsets, pos = [], header
    for p in parts:
        offsets.append(pos)
        pos += len(p)
    if pos > MAX_MAKING_BYTES:
        raise ValueError("creation data of %d bytes" % pos)
    return struct.pack("<%dH" % CREATION_SECTIONS, *offsets) + b"".join(parts)


def making_answer(ss, block, result=RESULT_OK):
    if result != RESULT_OK:
        return reply(CAT_CHARACTER, SUB_MAKING, ss, result)
    return reply(CAT_CHARACTER, SUB_MAKING, ss, result, struct.pack(">H", len(block)) + block)


def create_answer(ss, new_id, world, result=RESULT_OK):
    if result != RESULT_OK:
        new_id, world = 0, 0
    return reply(CAT_CHARACTER, SUB_CREATE, ss, result, struct.pack(">II", new_id, world))


def ping_echo(t):
    return bundle([struct.pack(">BI", CAT_PING, t)])


# ---- the scenario's account
def account_section(values):
    """The scenario's account section over the defaults. A character
    without its own "look" takes the packed look of the scenario character
    its "look_of" names (the generator's looks), else the default."""
    a = copy.deepcopy(DEFAULT_ACCOUNT)
    own = values.get("account") or {}
    a.update({k: copy.deepcopy(own[k]) for k in own})
    looks = looks_of(values)
    field = (values.get("port_field") or {}).get("id", 0)
    a["port_field"] = field
    for c in a["characters"]:
        c.setdefault("location", field)
        c.setdefault("equipment", [])
        if "look" not in c:
            c["look"] = list(looks.get(c.get("look_of"), DEFAULT_LOOK))
        if len(c["look"]) != LOOK_BYTES or not 0 < c["id"] < MAX_CHARACTER_ID:
            raise ValueError("scenario character %r" % c.get("name"))
    return a


def looks_of(values):
    """Packed 17-byte looks of the scenario's characters by name: its
    "characters" entries with a "packed_look" in hex."""
    out = {}
    for c in values.get("characters") or []:
        try:
            look = bytes.fromhex(c["packed_look"])
        except (KeyError, TypeError, ValueError):
            continue
        if len(look) == LOOK_BYTES:
            out[c.get("name")] = list(look)
    return out


class Account:
    """The account's characters for one run: a create adds one, a delete
    removes one, a rename renames one."""

    def __init__(self, values):
        self.section = account_section(values)
        self.reset()

    def reset(self):
        self.characters = copy.deepcopy(self.section["characters"])
        self.creates = 0
        self.block = creation_block(self.section["creation"])

    def find(self, cid):
        return next((c for c in self.characters if c["id"] == cid), None)

    def create(self, f):
        self.creates += 1
        cid = self.characters_base() + self.creates
        s = self.section
        self.characters.append({"id": cid, "name": f["name"], "nation": f["nation"], "job": f["job"] & 0xFF,
                                "third": 0, "class": 0, "world": s["world"], "look": list(f["look"]),
                                "equipment": [], "location": s["port_field"]})
        return cid

    def characters_base(self):
        return self.section["characters"][0]["id"] if self.section["characters"] else 1001


# ---- one connection
FLAG_SWITCHES = ("prelogin-silent", "list-silent", "entry-silent", "no-echo")
# Valued switches: name -> the values they take (a result is an i16).
RESULT_RANGE = (-0x8000, 0x7FFF)
VALUED_SWITCHES = {"admission": (0, 0xFF), "prelogin": RESULT_RANGE, "list": RESULT_RANGE,
                   "list-count": (-1, 0), "entry": RESULT_RANGE, "position": ("off",),
                   "making": RESULT_RANGE, "create": RESULT_RANGE, "delete": RESULT_RANGE,
                   "rename": RESULT_RANGE, "check": RESULT_RANGE}
SWITCHES = FLAG_SWITCHES + tuple(VALUED_SWITCHES)


def check_switch(name, value):
    """Raises ValueError when VALUE is not one that switch NAME takes."""
    allowed = VALUED_SWITCHES.get(name)
    if allowed is None:
        if value is not None and value not in ("0", "1"):
            raise ValueError("switch %s takes no value" % name)
        return
    if value is None:
        raise ValueError("switch %s needs a value" % name)
    if isinstance(allowed[0], str):
        if value not in allowed:
            raise ValueError("switch %s takes %s" % (name, "|".join(allowed)))
        return
    number = int(value, 0)  # ValueError for anything else
    if not allowed[0] <= number <= allowed[1]:
        raise ValueError("switch %s takes %d to %d" % (name, allowed[0], allowed[1]))


class LoginScript:
    """One game-server connection as the peer plays it.

    settings: the connection's `next` settings (switch name -> value text,
    or None when unset); faults: the run's fault switches."""

    def __init__(self, account, faults, settings=None, tokens=("AT1", "RT1"), world_=None, role="port"):
        self.account = account
        self.faults = faults
        self.settings = settings or {}
        self.tokens = tokens
        self.refused = False
        # The in-world side takes every game message that is not a login
        # request; without a world section nothing of it is answered.
        self.world = world.WorldScript(world_, self.switch, role) if world_ else None

    def switch(self, name, use=True, part=None):
        """(set, value) of a switch for this exchange: the connection's
        setting first (a flag switch set to 0 is off), then the run's
        switches. With use False a once-switch is not used up; with PART it
        is used up for that part only."""
        v = self.settings.get(name)
        if v is None:
            s = self.faults.take(name, use=use, valued=True if name == "silent" else None, part=part)
            v = s.value if s else None
            if s and v is None:
                v = "1"
        if v is None or (name in FLAG_SWITCHES + world.FLAG_SWITCHES and v == "0"):
            return False, None
        return True, v

    def once(self, name):
        """The value of an unused once-switch NAME (using it up) when the
        connection has no setting of its own for it, else None."""
        if self.settings.get(name) is not None:
            return None
        s = self.faults.take_once(name)
        return None if s is None else (s.value if s.value is not None else "1")

    def result(self, name):
        on, value = self.switch(name)
        return int(value, 0) if on else RESULT_OK

    def opening(self):
        """Events and records once the key exchange is done."""
        on, value = self.switch("admission")
        flag = int(value, 0) if on else 0
        self.refused = flag != 0
        notice = admission(flag)
        return [{"event": "admission", "flag": flag, "hex": notice.hex()}], [notice]

    def on_record(self, payload):
        """Events and records for one record: each message in order (the
        messages of a bundle before an entry that runs past it too), each
        answer or answer group one record."""
        events, records, fault = [], [], None
        try:
            messages = messages_of(payload)
        except RequestError as e:
            messages, fault = e.messages, e
        if fault:
            # A record whose bundle is broken is answered by nothing.
            for depth, m in messages:
                events.append({"event": "request", "depth": depth, "hex": m.hex(), "answered": False})
            events.append({"event": "error", "error": str(fault), "hex": payload.hex()})
            return events, records
        in_world = []
        for depth, m in messages:
            ev, out = self.on_message(m)
            ev["depth"] = depth
            events.append(ev)
            if out and ev.get("world"):
                in_world += out
            elif out:
                self.answer_record(out, events, records)
        if in_world:
            # Answers to the in-world requests of one record leave in one bundle.
            self.answer_record(in_world, events, records)
        return events, records

    @staticmethod
    def answer_record(out, events, records):
        rec = bundle(out)
        records.append(rec)
        events.append({"event": "answer", "cat": out[-1][0], "sub": out[-1][1],
                       "messages": [x.hex() for x in out], "hex": rec.hex()})

    def on_message(self, m):
        try:
            f = parse_request(m)
        except RequestError as e:
            return {"event": "request", "cat": m[0] if m else None, "sub": m[1] if len(m) > 1 else None,
                    "error": str(e), "hex": m.hex()}, []
        ev = {"event": "request", "fields": f, "hex": m.hex()}
        if f["cat"] == CAT_PING:
            ev["event"] = "ping"
            echo = not self.switch("no-echo")[0]
            ev["echoed"] = echo and not self.refused
            return ev, [struct.pack(">BI", CAT_PING, f["time"])] if ev["echoed"] else []
        if not f.get("known", True) and self.world is not None and not self.refused and world.handles(m):
            ev, out = self.world.on_message(m)
            ev["world"] = True
            return ev, out
        if not f.get("known", True) or self.refused:
            ev["answered"] = False
            return ev, []
        out = self.answer(f, ev)
        ev["answered"] = bool(out)
        return ev, out

    def answer(self, f, ev):
        a, acc, ss = self.account.section, self.account, f["ss"]
        if f["cat"] == CAT_PRELOGIN:
            ev["tokens_match"] = (f["text_a"], f["text_b"]) in (tuple(self.tokens), ("", ""))
            if self.switch("prelogin-silent")[0]:
                return []
            return [prelogin_answer(ss, a["account_id"], self.result("prelogin"))]
        sub = f["sub"]
        if sub == SUB_LIST:
            if self.switch("list-silent")[0]:
                return []
            result = self.result("list")
            on, count = self.switch("list-count") if result == RESULT_OK else (False, None)
            return [list_answer(ss, a["world"], acc.characters, a["list_values"], 0, result,
                                int(count, 0) if on else None)]
        if sub == SUB_MAKING:
            return [making_answer(ss, acc.block, self.result("making"))]
        if sub == SUB_CREATE:
            result = self.result("create")
            new_id = acc.create(f) if result == RESULT_OK else 0
            ev["new_id"] = new_id
            return [create_answer(ss, new_id, a["world"], result)]
        if sub == SUB_DELETE:
            result = self.result("delete")
            c = acc.find(f["id"])
            ev["known"] = c is not None
            if result == RESULT_OK and c is not None:
                acc.characters.remove(c)
            return [reply(CAT_CHARACTER, SUB_DELETE, ss, result)]
        if sub == SUB_RENAME:
            result = self.result("rename")
            c = acc.find(f["id"])
            ev["known"] = c is not None
            if result == RESULT_OK and c is not None:
                c["name"] = f["text1"]
            return [reply(CAT_CHARACTER, SUB_RENAME, ss, result)]
        if sub == SUB_CHECK:
            return [reply(CAT_CHARACTER, SUB_CHECK, ss, self.result("check"))]
        if sub == SUB_ENTRY:
            c = acc.find(f["id"])
            ev["known"] = c is not None
            # An unused once-switch of the entry answer goes before a standing
            # silence, as a once-switch goes before a standing one.
            once = self.once("entry")
            if once is None and self.switch("entry-silent")[0]:
                return []
            result = int(once, 0) if once is not None else self.result("entry")
            answer = entry_answer(ss, a, result)
            if result != RESULT_OK:
                return [answer]
            on, value = self.switch("position")
            if on and value == "off":
                return [answer]
            field = self.world.entry_field() if self.world else (c["location"] if c else a["port_field"])
            return [field_position(field), answer]
        return []
