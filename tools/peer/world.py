"""The game server's in-world side: entering the field the scenario names
for its role (port, town or sea), the player's pieces of information,
position reports and pings. The login script (login.py) hands it every game
message that is not one of its own; answers depend only on the request, the
scenario and the switches, so a client may enter the world without logging in.

Every message is a table of field widths (FIELD_CODES): big-endian, except
the outline payloads of 43 and 44, which are little-endian. A reply is
[cat][sub][u16 seq][i16 result][body]; a push is [cat][sub][body]. Answers
to the requests of one client record leave in one bundle, in request order;
pings are echoed at once, in a bundle of their own.

Answer -> what the client's world scene does with it:

  | answer                          | the client's scene                                          |
  |---------------------------------|-------------------------------------------------------------|
  | 101/9 before the load (10/2)    | names the field to enter; no flag                           |
  | 101/9 while a world scene runs  | flag 4 (RequestWorldChange): the scene is reset, then       |
  |                                 | enters the stored field (asks 14/1 again)                   |
  | 14/1 success                    | every listed id appears; then flag 1 (SetFieldReady): the   |
  |                                 | scene leaves state 8 and the player asks its pieces:        |
  |                                 | port and sea 41, 42, 44, 46; town 41, 42, 43, 45            |
  | 14/1 result -1044               | nothing: the scene waits in state 8                         |
  | 14/1 any other failure          | text 2552 in the fatal slot: the scene ends in the error    |
  |                                 | scene                                                       |
  | 14/1 without the player's id    | no player appears, nothing is asked: waits in state 9       |
  | 45 or 46 success for the player | flag 2 (SetWorldEntered), then OnWorldReady at once; the    |
  |                                 | port then asks 63                                           |
  | 45 or 46 failure                | the piece is wanted again and asked again                   |
  | 101/100 with flag 0             | flags 8 and 0x10: the scene logs out                        |

Flag 2 needs the player in the 14/1 list and its 45 or 46 asked. The
transcript names every answer ("answer", its messages in hex) and every
unasked message ("push"), so end-to-end drivers wait on these lines.

Logged with their fields and never answered: 10/11, 10/12 (form 1 of 12
bytes, form 2 of 10), 10/13, 10/21, 10/22, 10/25, 10/31, 10/32, 14/2.
A request shorter or longer than its layout, a sub-command this side does not
know, and a bundle entry running past its record are logged with their bytes
and answered by nothing.

Fault switches (each changes only its own answer; ":once" serves one answer):
  field-fail=R           14/1 answered with result R alone (6 bytes)
  field-no-player        the player's id left out of the 14/1 list
  field-count-4097       14/1 with a count of 4097 and no ids after it
  field-kind11-short     14/1 of kind 11 with 3 of its 6 optional bytes
  status-fail            45 and 46 answered with result 0 (header and id)
  silent=SUBS            no answer to those category-10 sub-commands (silent=41,42)
  field-change=ROLE[@S]  S seconds (default 5) after the status answer, 101/9
                         with ROLE's field; the next 14/1 gets that field
  drop-in-world=S        the peer closes S seconds after the status answer
  push-after-entry=FILE  named messages after the status answer: a JSON list
                         of {"name": NAME, "after": SECONDS, key: value...}
"""
import json
import math
import struct

CAT_PING = 3
CAT_BUNDLE = 99
CAT_CHARACTER = 10
CAT_FIELD = 14
CAT_CHARA_STATE = 101
CAT_FIELD_OBJECT = 103
RESULT_OK = 1
RESULT_STATUS_FAIL = 0
ROLES = ("port", "town", "sea")
# The scenario key of each role's field, and the field kind the role needs.
ROLE_FIELDS = {"port": "port_field", "town": "town_field", "sea": "sea_field"}
ROLE_KINDS = {"port": 6, "town": 1, "sea": 0}
NO_POSITION = 0xFFFFFF
MAX_FIELD_IDS = 4096
MAP_UNIT = 10.0
FIELD_CHANGE_SECONDS = 5.0
LOOK_BYTES = 17
EQUIPMENT_SLOTS = 6


class WorldError(ValueError):
    pass


# ---- field widths
# code -> (struct code or None, width); "pos" is a 3-byte map coordinate
# (0xFFFFFF is -1), "text" a zero-ended UTF-8 string, "raw:N" N bytes.
FIELD_CODES = {
    "u8": (">B", 1), "i8": (">b", 1), "u16": (">H", 2), "i16": (">h", 2), "u32": (">I", 4), "i32": (">i", 4),
    "u16le": ("<H", 2), "i16le": ("<h", 2), "u32le": ("<I", 4), "i32le": ("<i", 4),
}


def width(code):
    if code in FIELD_CODES:
        return FIELD_CODES[code][1]
    if code == "pos":
        return 3
    if code.startswith("raw:"):
        return int(code[4:])
    raise WorldError("field code %s has no width" % code)


def pack(layout, values):
    """The bytes of LAYOUT ((name, code) pairs); a missing value is 0."""
    out = bytearray()
    for name, code in layout:
        v = values.get(name, 0)
        if code in FIELD_CODES:
            out += struct.pack(FIELD_CODES[code][0], v)
        elif code == "pos":
            v = NO_POSITION if v < 0 or v > NO_POSITION else v
            out += struct.pack(">I", v)[1:]
        elif code == "text":
            out += (v or "").encode("utf-8") + b"\0"
        else:
            n = width(code)
            raw = bytes(v) if v else b""
            if len(raw) > n:
                raise WorldError("%s of %d bytes where %d fit" % (name, len(raw), n))
            out += raw + bytes(n - len(raw))
    return bytes(out)


def unpack(layout, data, pos=0, what="message"):
    """(values, position after them); raises WorldError when a field runs
    past DATA."""
    values = {}
    for name, code in layout:
        if code == "text":
            end = data.find(b"\0", pos)
            if end < 0:
                raise WorldError("%s: %s without its terminator" % (what, name))
            values[name] = data[pos:end].decode("utf-8", "replace")
            pos = end + 1
            continue
        n = width(code)
        if pos + n > len(data):
            raise WorldError("%s: %s runs past the message" % (what, name))
        raw = data[pos:pos + n]
        if code in FIELD_CODES:
            values[name] = struct.unpack(FIELD_CODES[code][0], raw)[0]
        elif code == "pos":
            v = int.from_bytes(raw, "big")
            values[name] = -1 if v == NO_POSITION else v
        else:
            values[name] = raw.hex()
        pos += n
    return values, pos


# ---- the client's requests: (cat, sub) -> (name, numbered, layouts after
# the header); the header is [cat][sub][u16 seq] when numbered, else
# [cat][sub]. Of several layouts the one whose length matches is taken.
REQUEST_LAYOUTS = {
    (10, 11): ("posture", False, [[("posture", "u8"), ("placed", "u8")]]),
    (10, 12): ("position", False, [
        [("form", "u8"), ("x", "pos"), ("y", "pos"), ("direction", "i8"), ("value", "u16")],
        [("form", "u8"), ("x", "pos"), ("y", "pos"), ("direction", "i8")]]),
    (10, 13): ("body posture", False, [[("posture", "u8"), ("body", "u8")]]),
    (10, 21): ("steer", False, [[("x", "pos"), ("y", "pos")]]),
    (10, 22): ("heading", False, [[("direction", "i8")]]),
    (10, 31): ("walk report", False, [[("x", "pos"), ("y", "pos"), ("value", "u16")]]),
    (10, 32): ("value", False, [[("value", "u8")]]),
    (10, 23): ("sail level", True, [[("level", "i8")]]),
    (10, 24): ("sail level 2", True, [[("level", "i8")]]),
    (10, 25): ("navigation", True, [[("value", "u16"), ("byte", "u8")]]),
    (10, 41): ("base information", True, [[("id", "u32")]]),
    (10, 42): ("appearance", True, [[("id", "u32")]]),
    (10, 43): ("outline", True, [[("id", "u32")], [("id", "u32"), ("cached_kind", "u8"), ("check", "u16")]]),
    (10, 44): ("ship outline", True, [[("id", "u32")], [("id", "u32"), ("cached_kind", "u8"), ("check", "u16")]]),
    (10, 45): ("status", True, [[], [("id", "u32")]]),
    (10, 46): ("sea status", True, [[], [("id", "u32")]]),
    (10, 63): ("action list", True, [[]]),
    (14, 1): ("field", True, [[]]),
    (14, 2): ("field object", True, [[("id", "u32")]]),
}
# Sub-commands of 12 by their form byte and the length of each form.
POSITION_FORMS = {1: 12, 2: 10}


def handles(m):
    return len(m) >= 2 and (m[0], m[1]) in REQUEST_LAYOUTS


def layout_length(layout):
    return sum(width(code) for _, code in layout)


def parse_request(m):
    """The fields of one in-world request as a dict with "cat", "sub",
    "name" and, for an answered one, "ss"; raises WorldError when it does
    not fit its layout."""
    name, numbered, layouts = REQUEST_LAYOUTS[(m[0], m[1])]
    head = 4 if numbered else 2
    if len(m) < head:
        raise WorldError("%s of %d bytes" % (name, len(m)))
    f = {"cat": m[0], "sub": m[1], "name": name}
    if numbered:
        f["ss"] = struct.unpack(">H", m[2:4])[0]
    for layout in layouts:
        if head + layout_length(layout) == len(m):
            values, _ = unpack(layout, m, head, name)
            f.update(values)
            break
    else:
        raise WorldError("%s of %d bytes" % (name, len(m)))
    if (m[0], m[1]) == (10, 12) and POSITION_FORMS.get(f["form"]) != len(m):
        raise WorldError("position form %d of %d bytes" % (f["form"], len(m)))
    return f


# ---- answers
def reply(cat, sub, ss, result, body=b""):
    return struct.pack(">BBHh", cat, sub, ss, result) + body


def push(cat, sub, body=b""):
    return struct.pack(">BB", cat, sub) + body


FIELD_POSITION = [("field", "u32"), ("code", "i8")]
# Kind-dependent part of 14/1 by kind; kinds not listed have none.
FIELD_KIND_PARTS = {
    0: [("flags", "u8"), ("K", "u32"), ("S", "u8")],
    1: [("P", "u8"), ("Q", "u8"), ("R", "u8"), ("T", "i8"), ("S", "u8")],
    2: [("P", "u8"), ("Q", "u8"), ("R", "u8"), ("T", "i8"), ("S", "u8")],
    6: [("P", "u8"), ("Q", "u8"), ("R", "u8"), ("T", "i8"), ("S", "u8")],
    4: [("text", "text")],
    11: [("L", "u32"), ("text", "text")],
    13: [("U", "u8"), ("V", "u8")],
    21: [("U", "u8"), ("V", "u8"), ("S", "u8")],
    24: [("U", "u8"), ("V", "u8"), ("S", "u8"), ("W", "i8")],
}
FIELD_HEAD = [("field", "u32"), ("kind", "i8")]
FIELD_COMMON = [("A", "u8"), ("B", "u32"), ("C", "u8"), ("D", "u32"), ("count", "u16")]
FIELD_KIND11_TAIL = [("Y1", "i8"), ("Y2", "u8"), ("Y3", "u8"), ("Y4", "u16"), ("Y5", "i8")]

BASE_INFO = [("id", "u32"), ("base", "u32"), ("name", "text"), ("packed", "u8"), ("byte1", "u8"),
             ("byte2", "u8")]
APPEARANCE = [("id", "u32"), ("type", "i8"), ("x", "pos"), ("y", "pos"), ("direction", "i8"), ("byte1", "u8"),
              ("byte2", "u8"), ("value1", "u32"), ("byte3", "u8"), ("byte4", "u8"), ("byte5", "u8"),
              ("word1", "u16"), ("byte6", "u8"), ("word2", "u16"), ("parts", "raw:12"), ("flags", "u8"),
              ("byte9", "u8"), ("byte10", "u8"), ("last", "u8")]
OUTLINE = [("id", "u32"), ("kind", "u8"), ("length", "u16")]
# Outline payloads, little-endian.
OUTLINE_KIND0 = [("look", "raw:17"), ("unused", "u8")] + [("equipment%d" % i, "u16le") for i in range(6)] + [
    ("outline", "raw:3")]
OUTLINE_KIND1 = [("word1", "u16le"), ("byte1", "u8"), ("bytes3_8", "raw:6"), ("byte2", "u8"),
                 ("ship_id1", "i16le"), ("ship_id2", "i16le"), ("word2", "u16le")]
STATUS_TAIL = [("tail", "raw:3"), ("byte20", "u8"), ("byte21", "u8"), ("byte22", "u8"), ("byte23", "u8"),
               ("byte24", "u8")]
# 45 and 46 with their presence flags 0: no optional block.
STATUS = ([("id", "u32"), ("A", "u32"), ("B", "u32"), ("C", "u32"), ("D", "u32"), ("tens", "u32")]
          + [("word%d" % i, "u16") for i in range(1, 8)]
          + [("signed_word", "i16"), ("packed", "u8"), ("byte1", "u8"), ("byte2", "u8"), ("byte3", "u8"),
             ("byte4", "u8"), ("signed_byte", "i8"), ("word10", "u16"), ("byte5", "u8"), ("E", "u32"),
             ("byte6", "u8"), ("direction", "u8"), ("byte7", "u8"), ("F", "u32"), ("G", "u32"),
             ("bytes8_10", "raw:3"), ("H", "u32"), ("bytes11_12", "raw:2"), ("bytes13_16", "raw:4"),
             ("flags12", "u8"), ("byte17", "u8"), ("byte18", "u8"), ("I", "u32"), ("presence", "u8")]
          + STATUS_TAIL)
SEA_STATUS = ([("id", "u32"), ("A", "u32"), ("B", "u32"), ("D", "u32"), ("tens", "u32")]
              + [("word%d" % i, "u16") for i in (1, 2, 3, 4, 5, 8, 9, 6, 7)]
              + [("signed_word", "i16"), ("packed", "u8"), ("bytes1_4", "raw:4"), ("signed_byte", "i8"),
                 ("direction", "u8"), ("byte7", "u8"), ("direction2", "u8"), ("bytes25_26", "raw:2"),
                 ("F", "u32"), ("word11", "u16"), ("S", "u32"), ("parts", "u8"), ("byte27", "u8"),
                 ("word10", "u16"), ("byte5", "u8"), ("E", "u32"), ("word12", "u16"), ("byte6", "u8"),
                 ("G", "u32"), ("bytes8_10", "raw:3"), ("H", "u32"), ("bytes11_12", "raw:2"),
                 ("bytes13_16", "raw:4"), ("flags12", "u8"), ("byte17", "u8"), ("byte18", "u8"),
                 ("presence", "u8")]
              + STATUS_TAIL)
ACTION_LIST = [("count", "i8")]
SAIL_RESULT = [("level", "i8")]

# Pushes by name (the control port's `push` and push-after-entry): name ->
# (category, sub, layout, what it means to the client).
PUSHES = {
    "field-position": (101, 9, FIELD_POSITION, "the field to be in (a field change in the world)"),
    "chara-move": (101, 6, [("id", "u32"), ("x", "pos"), ("y", "pos"), ("direction", "i8"), ("speed", "i16"),
                            ("value", "u32")], "a character moves"),
    "chara-in-view": (101, 21, [("id", "u32")], "another character comes into view"),
    "chara-leaves": (101, 22, [("id", "u32")], "a character leaves the view"),
    "chara-changed": (101, 23, [("id", "u32")], "a character's data changed"),
    "logout": (101, 100, [("flag", "u32"), ("count", "u32")], "logout with its flag and count"),
    "field-object": (103, 1, [("id", "u32")], "a field object changed"),
}
# The numbers of the pushes name them too: "101/21" is "chara-in-view".
PUSH_NUMBERS = {"%d/%d" % (cat, sub): name for name, (cat, sub, _, _) in PUSHES.items()}


def build_push(name, values):
    """One named push; VALUES are its fields by name (text or numbers),
    "id" the player's id unless given. Raises WorldError for an unknown
    name or field."""
    name = PUSH_NUMBERS.get(name, name)
    if name not in PUSHES:
        raise WorldError("unknown message " + name)
    cat, sub, layout, _ = PUSHES[name]
    fields = dict(layout)
    numbers = {}
    for k, v in values.items():
        if k not in fields:
            raise WorldError("%s has no field %s" % (name, k))
        try:
            numbers[k] = int(v, 0) if isinstance(v, str) else int(v)
        except (TypeError, ValueError):
            raise WorldError("%s: %s=%r is no number" % (name, k, v))
    try:
        return push(cat, sub, pack(layout, numbers))
    except struct.error as e:
        raise WorldError("%s: %s" % (name, e))


def field_position(field):
    """[101][9][u32 F][i8 0]: the field to be in."""
    return push(CAT_CHARA_STATE, 9, pack(FIELD_POSITION, {"field": field}))


def field_answer(ss, field, kind, ids, result=RESULT_OK, count=None, kind11_tail=None):
    """14/1: on success the field, its kind, the kind's part, the common
    values and the ids (all values but F, the kind and the ids 0); a
    failure is the header alone. COUNT overrides the list's count (and
    sends no ids); KIND11_TAIL is the optional block of kind 11 as bytes."""
    if result != RESULT_OK:
        return reply(CAT_FIELD, 1, ss, result)
    body = pack(FIELD_HEAD, {"field": field, "kind": kind}) + pack(FIELD_KIND_PARTS.get(kind, []), {})
    body += pack(FIELD_COMMON, {"count": len(ids) if count is None else count})
    if count is None:
        body += b"".join(struct.pack(">I", i) for i in ids)
    if kind11_tail is not None:
        body += kind11_tail
    return reply(CAT_FIELD, 1, ss, result, body)


def base_info_answer(ss, cid, name):
    return reply(CAT_CHARACTER, 41, ss, RESULT_OK, pack(BASE_INFO, {"id": cid, "name": name}))


def world_to_map(v):
    """A world coordinate's map coordinate: a tenth, truncated toward zero."""
    return int(math.trunc(v / MAP_UNIT))


def appearance_answer(ss, cid, spawn):
    x, _, z = spawn
    return reply(CAT_CHARACTER, 42, ss, RESULT_OK,
                 pack(APPEARANCE, {"id": cid, "x": world_to_map(x), "y": world_to_map(z)}))


def outline_answer(ss, sub, cid, kind, payload):
    return reply(CAT_CHARACTER, sub, ss, RESULT_OK,
                 pack(OUTLINE, {"id": cid, "kind": kind, "length": len(payload)}) + payload)


def look_outline(look, equipment):
    """Kind-0 payload: the look, 0, six little-endian equipment ids, three
    zero bytes (33 bytes)."""
    values = {"look": bytes(look)}
    values.update({"equipment%d" % i: e for i, e in enumerate(equipment)})
    return pack(OUTLINE_KIND0, values)


def ship_outline():
    return pack(OUTLINE_KIND1, {})


def status_answer(ss, sub, cid, result=RESULT_OK):
    if result != RESULT_OK:
        return reply(CAT_CHARACTER, sub, ss, result, struct.pack(">I", cid))
    return reply(CAT_CHARACTER, sub, ss, result, pack(STATUS if sub == 45 else SEA_STATUS, {"id": cid}))


def action_list_answer(ss):
    return reply(CAT_CHARACTER, 63, ss, RESULT_OK, pack(ACTION_LIST, {}))


def sail_answer(ss, sub, level):
    return reply(CAT_CHARACTER, sub, ss, RESULT_OK, pack(SAIL_RESULT, {"level": level}))


# ---- the scenario's world section
class World:
    """The world section of a scenario: the field of each role the scenario
    has, the player (the account's first character), the spawn point and
    the other characters by role."""

    def __init__(self, values, player):
        own = values.get("world")
        if own is None:
            # A scenario from before the world section: its port field is the port.
            own = {"roles": {"port": "port_field"}} if "port_field" in values else {}
        self.roles = {}
        for role, key in (own.get("roles") or {}).items():
            if role not in ROLES:
                raise WorldError("unknown role %s" % role)
            f = values.get(key)
            if not isinstance(f, dict) or "id" not in f or "kind" not in f:
                raise WorldError("role %s names %s, which the scenario lacks" % (role, key))
            self.roles[role] = {"id": f["id"], "kind": f["kind"]}
        spawn = own.get("spawn", [0.0, 0.0, 0.0])
        if len(spawn) != 3:
            raise WorldError("the spawn point has three coordinates")
        self.spawn = [float(v) for v in spawn]
        self.player = player
        looks = {}
        for c in values.get("characters") or []:
            looks[c.get("name")] = c
        self.others = []
        for o in own.get("characters") or []:
            if o.get("role") not in ROLES or not 0 < o.get("id", 0) <= 0xFFFFFFFF:
                raise WorldError("world character %r" % o.get("name"))
            self.others.append(dict(o, look=look_of(looks, o), equipment=equipment_of(looks, o)))
        self.player_look = list(player["look"])
        self.player_equipment = equipment_of(looks, player)

    def field(self, role):
        if role not in self.roles:
            raise WorldError("the scenario has no %s field (role %s)" % (role, role))
        return self.roles[role]

    def role_of_field(self, field_id):
        return next((r for r, f in self.roles.items() if f["id"] == field_id), None)

    def ids_of(self, role):
        return [self.player["id"]] + [o["id"] for o in self.others if o["role"] == role]

    def character(self, cid):
        """(name, look, equipment) of an id in the world, or None."""
        if cid == self.player["id"]:
            return self.player["name"], self.player_look, self.player_equipment
        o = next((o for o in self.others if o["id"] == cid), None)
        return (o["name"], o["look"], o["equipment"]) if o else None


def look_of(looks, c):
    c2 = looks.get(c.get("look_of"))
    try:
        look = list(bytes.fromhex(c2["packed_look"])) if c2 else [0] * LOOK_BYTES
    except (TypeError, ValueError, KeyError):
        look = [0] * LOOK_BYTES
    return look if len(look) == LOOK_BYTES else [0] * LOOK_BYTES


def equipment_of(looks, c):
    """The six ids of the equipment look of the scenario character that C's
    "look_of" names; zeros without one."""
    c2 = looks.get(c.get("look_of")) or {}
    ids = [e[0] for e in (c2.get("equip_look") or [])][:EQUIPMENT_SLOTS]
    return [i & 0xFFFF for i in ids] + [0] * (EQUIPMENT_SLOTS - len(ids))


# ---- switches
FLAG_SWITCHES = ("field-no-player", "field-count-4097", "field-kind11-short", "status-fail")
VALUED_SWITCHES = ("field-fail", "silent", "field-change", "drop-in-world", "push-after-entry")
SWITCHES = FLAG_SWITCHES + VALUED_SWITCHES
MAX_DELAY_SECONDS = 3600.0


def parse_delay(text):
    s = float(text)
    if not 0 <= s <= MAX_DELAY_SECONDS or s != s:
        raise ValueError("a delay of %s s" % text)
    return s


def parse_silent(text):
    subs = {int(x, 0) for x in text.split(",")}
    if not subs or any(not 0 < s < 256 for s in subs):
        raise ValueError("silent takes sub-commands 1 to 255")
    return subs


def parse_field_change(text):
    role, _, delay = text.partition("@")
    if role not in ROLES:
        raise ValueError("field-change takes %s" % "|".join(ROLES))
    return role, parse_delay(delay) if delay else FIELD_CHANGE_SECONDS


def check_switch(name, value):
    """Raises ValueError when VALUE is not one that switch NAME takes (the
    flag form of "silent" belongs to the login server)."""
    if name in FLAG_SWITCHES:
        if value is not None and value not in ("0", "1"):
            raise ValueError("switch %s takes no value" % name)
        return
    if value is None:
        if name == "silent":
            return
        raise ValueError("switch %s needs a value" % name)
    if name == "field-fail":
        r = int(value, 0)
        if not -0x8000 <= r <= 0x7FFF or r == RESULT_OK:
            raise ValueError("field-fail takes a failure result")
    elif name == "silent":
        parse_silent(value)
    elif name == "field-change":
        parse_field_change(value)
    elif name == "drop-in-world":
        parse_delay(value)
    elif name == "push-after-entry":
        load_push_list(value)


def load_push_list(path):
    """[(seconds, message bytes, name)] of a push-after-entry file."""
    try:
        with open(path, "rb") as f:
            items = json.loads(f.read().decode("utf-8"))
    except (OSError, ValueError) as e:
        raise ValueError("push list %s: %s" % (path, e))
    if not isinstance(items, list):
        raise ValueError("push list %s is not a list" % path)
    out = []
    for item in items:
        if not isinstance(item, dict) or "name" not in item:
            raise ValueError("push list entry %r" % (item,))
        values = {k: v for k, v in item.items() if k not in ("name", "after")}
        try:
            out.append((parse_delay(str(item.get("after", 0))), build_push(item["name"], values), item["name"]))
        except WorldError as e:
            raise ValueError(str(e))
    return out


class WorldScript:
    """One connection's in-world side, sans I/O. switch(name) -> (on, value)
    is the login script's, so that `next` settings and the run's switches
    hold here too. After a status answer, `later` holds (seconds, action,
    payload) for the connection: action "send" (a record) or "close"."""

    def __init__(self, world, switch, role="port"):
        self.world = world
        self.switch = switch
        self.role = role
        self.world.field(role)
        self.later = []
        self.changed_role = None

    def entry_field(self):
        return self.world.field(self.role)["id"]

    def on_message(self, m):
        """(event, answers) of one in-world message."""
        ev = {"event": "request", "hex": m.hex()}
        try:
            f = parse_request(m)
        except WorldError as e:
            ev.update({"cat": m[0], "sub": m[1], "error": str(e), "answered": False})
            return ev, []
        ev["fields"] = f
        out = self.answer(f, ev)
        ev["answered"] = bool(out)
        return ev, out

    def silent(self, sub):
        """Whether silent=SUBS holds for SUB; a once-switch is used up only
        by a sub-command it names."""
        on, value = self.switch("silent", use=False, part=sub)
        if not on or value == "1" or sub not in parse_silent(value):
            return False
        self.switch("silent", part=sub)
        return True

    def answer(self, f, ev):
        cat, sub = f["cat"], f["sub"]
        if "ss" not in f:
            return []
        ss = f["ss"]
        if cat == CAT_FIELD:
            return [self.field_answer(ss, ev)] if sub == 1 else []
        if self.silent(sub):
            ev["silent"] = True
            return []
        w = self.world
        cid = f.get("id", w.player["id"])
        if sub in (41, 42, 43, 44, 45, 46):
            known = w.character(cid)
            ev["known"] = known is not None
            if known is None:
                return [reply(CAT_CHARACTER, sub, ss, RESULT_STATUS_FAIL, struct.pack(">I", cid))]
            name, look, equipment = known
        if sub == 41:
            return [base_info_answer(ss, cid, name)]
        if sub == 42:
            return [appearance_answer(ss, cid, w.spawn)]
        if sub == 43:
            return [outline_answer(ss, 43, cid, 0, look_outline(look, equipment))]
        if sub == 44:
            return [outline_answer(ss, 44, cid, 1, ship_outline())]
        if sub in (45, 46):
            if self.switch("status-fail")[0]:
                return [status_answer(ss, sub, cid, RESULT_STATUS_FAIL)]
            self.after_status()
            return [status_answer(ss, sub, cid)]
        if sub == 63:
            return [action_list_answer(ss)]
        if sub in (23, 24):
            return [sail_answer(ss, sub, f["level"])]
        return []

    def field_answer(self, ss, ev):
        role = self.changed_role or self.role
        field = self.world.field(role)
        ev["role"] = role
        on, value = self.switch("field-fail")
        if on:
            return field_answer(ss, field["id"], field["kind"], [], int(value, 0))
        ids = self.world.ids_of(role)
        if self.switch("field-no-player")[0]:
            ids = ids[1:]
        if self.switch("field-count-4097")[0]:
            return field_answer(ss, field["id"], field["kind"], [], count=MAX_FIELD_IDS + 1)
        if self.switch("field-kind11-short")[0]:
            return field_answer(ss, field["id"], 11, ids, kind11_tail=bytes(3))
        ev["ids"] = ids
        return field_answer(ss, field["id"], field["kind"], ids)

    def after_status(self):
        """Queues the timed switches that start at the status answer."""
        on, value = self.switch("field-change")
        if on:
            role, delay = parse_field_change(value)
            self.world.field(role)
            self.later.append((delay, "field-change", role))
        on, value = self.switch("push-after-entry")
        if on:
            for delay, message, name in load_push_list(value):
                self.later.append((delay, "send", message))
        on, value = self.switch("drop-in-world")
        if on:
            self.later.append((parse_delay(value), "close", None))

    def change_field(self, role):
        """The 101/9 of a field change; the next 14/1 answers that field."""
        self.changed_role = role
        return field_position(self.world.field(role)["id"])
