#!/usr/bin/python3
"""Checks of the game server's in-world side of the peer: the answers as byte
tables written out by hand from the message layouts, the parsing of the
client's in-world requests, one table of fault switches against the bytes
they change, hostile clients, and Python clients that log in and enter the
port, the town and the sea on loopback."""
import copy
import json
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import login  # noqa: E402
import scenario  # noqa: E402
import world  # noqa: E402
from kitclient import KitClient  # noqa: E402

GUARD_SECONDS = 30
H = bytes.fromhex
CID = "000003e9"                 # the scenario's player, 1001
OTHER = "00004e21"               # the fixture's other character in the port, 20001
PORT, TOWN, SEA = "00001771", "00000bb9", "00002329"   # fields 6001, 3001, 9001


def hx(text, **ss):
    """Hex with spaces; {name} fields are u16 sequence numbers."""
    return H(text.format(**{k: "%04x" % v for k, v in ss.items()}).replace(" ", ""))


def fixture_values():
    """The shared scenario with a town and a sea field and roles for them,
    and one more character in the port: until the profile writes the town
    and the sea, the peer's own checks use this."""
    v = copy.deepcopy(scenario.Values().scenario)
    v["town_field"] = {"id": 3001, "kind": 1, "name": "Test Town", "map_id": 3001, "data_id": 3001, "music": 0,
                       "sound_bank": 0}
    v["sea_field"] = {"id": 9001, "kind": 0, "name": "Test Sea", "map_id": 9001, "data_id": 9001, "music": 0,
                      "sound_bank": 0}
    v["world"]["roles"].update({"town": "town_field", "sea": "sea_field"})
    v["world"]["characters"] = [{"id": 20001, "name": "Bria", "look_of": "Bria", "role": "port"}]
    v.setdefault("peer", {}).setdefault("repair_site", copy.deepcopy(scenario.DEFAULTS["repair_site"]))
    v["peer"]["repair_site"]["folder"] = os.path.join(os.path.dirname(scenario.DEFAULT_SCENARIO),
                                                      v["peer"]["repair_site"]["folder"])
    return v


def script(faults=(), settings=None, values=None, role="port"):
    v = values or scenario.Values().scenario
    account = login.Account(v)
    w = world.World(v, account.section["characters"][0])
    return login.LoginScript(account, scenario.Faults(faults), settings, world_=w, role=role)


def bundle_of(*messages):
    out = b"\x63"
    for m in messages:
        out += len(m).to_bytes(2, "big") + m
    return out


def records(s, *requests):
    """The records the script sends for REQUESTS in one bundle."""
    return s.on_record(bundle_of(*requests))[1]


def answers(s, *requests):
    """The messages of the records the script sends for REQUESTS."""
    return [m for r in records(s, *requests) for _, m in login.messages_of(r)]


# Requests as the client writes them.
FIELD = "0e01 {ss}"
PIECES = {41: "0a29 {ss} " + CID, 42: "0a2a {ss} " + CID, 43: "0a2b {ss} " + CID, 44: "0a2c {ss} " + CID,
          45: "0a2d {ss}", 46: "0a2e {ss}"}

# The answers, from the layouts: [cat][sub][seq][result 1] then the body.
LOOK = "01e6bea0000000020501963c1e00000000"       # Bria's packed look (the player looks like her)
EQUIPMENT = "0c00 1700 1f00 2800 3400 0000"        # 12, 23, 31, 40, 52, 0 little-endian
ANSWERS = {
    "field-position": "6509 " + PORT + " 00",
    "field port": "0e01 {ss} 0001 " + PORT + " 06 0000000000 00 00000000 00 00000000 0001 " + CID,
    "field town": "0e01 {ss} 0001 " + TOWN + " 01 0000000000 00 00000000 00 00000000 0001 " + CID,
    "field sea": "0e01 {ss} 0001 " + SEA + " 00 00 00000000 00 00 00000000 00 00000000 0001 " + CID,
    "field port two": ("0e01 {ss} 0001 " + PORT + " 06 0000000000 00 00000000 00 00000000 0002 " + CID
                       + " " + OTHER),
    "field failed": "0e01 {ss} ffff",
    41: "0a29 {ss} 0001 " + CID + " 00000000 546573746572 00 00 00 00",
    42: "0a2a {ss} 0001 " + CID + " 00 0004d2 000929 00 0000 00000000 000000 0000 00 0000 " + "00" * 12
        + " 00 0000 00",
    43: "0a2b {ss} 0001 " + CID + " 00 0021 " + LOOK + " 00 " + EQUIPMENT + " 000000",
    44: "0a2c {ss} 0001 " + CID + " 01 0010 " + "00" * 16,
    45: "0a2d {ss} 0001 " + CID + " " + "00" * 89,
    46: "0a2e {ss} 0001 " + CID + " " + "00" * 98,
    63: "0a3f {ss} 0001 00",
    23: "0a17 {ss} 0001 03",
}
LENGTHS = {"field-position": 7, "field port": 32, "field town": 32, "field sea": 33, "field port two": 36,
           "field failed": 6, 41: 24, 42: 48, 43: 46, 44: 29, 45: 99, 46: 108, 63: 7, 23: 7}


class AnswerBytesTest(unittest.TestCase):
    def test_each_answer_has_its_length(self):
        for name, length in LENGTHS.items():
            with self.subTest(name):
                self.assertEqual(length, len(hx(ANSWERS[name], ss=1)))

    def test_field_position_leads_the_entry_answer(self):
        entry = hx("0a02 0009 000003e9 6d6100 00000001")
        (rec,) = records(script(), entry)
        messages = [m for _, m in login.messages_of(rec)]
        self.assertEqual(2, len(messages))
        self.assertEqual(H(ANSWERS["field-position"].replace(" ", "")), messages[0])
        self.assertEqual(hx("0a02 0009 0001"), messages[1][:6])
        (rec,) = records(script(values=fixture_values(), role="sea"), entry)
        self.assertEqual(hx("6509" + SEA + "00"), login.messages_of(rec)[0][1])

    def test_field_answers_by_role(self):
        cases = [("port, the player alone", None, "port", "field port"),
                 ("town", fixture_values(), "town", "field town"),
                 ("sea", fixture_values(), "sea", "field sea"),
                 ("port with another character", fixture_values(), "port", "field port two")]
        for name, values, role, answer in cases:
            with self.subTest(name):
                s = script(values=values, role=role)
                self.assertEqual([bundle_of(hx(ANSWERS[answer], ss=5))], records(s, hx(FIELD, ss=5)))

    def test_the_players_pieces_leave_in_one_bundle_in_request_order(self):
        s = script()
        for subs in ((41, 42, 44, 46), (41, 42, 43, 45), (46, 41)):
            with self.subTest(subs):
                requests = [hx(PIECES[sub], ss=10 + i) for i, sub in enumerate(subs)]
                want = bundle_of(*[hx(ANSWERS[sub], ss=10 + i) for i, sub in enumerate(subs)])
                self.assertEqual([want], records(s, *requests))

    def test_requests_45_to_46_of_8_bytes_and_43_44_of_11_bytes(self):
        s = script()
        for request, answer in (("0a2d {ss} " + CID, 45), ("0a2e {ss} " + CID, 46),
                                ("0a2b {ss} " + CID + " 00 1234", 43), ("0a2c {ss} " + CID + " 01 abcd", 44)):
            with self.subTest(request):
                self.assertEqual([hx(ANSWERS[answer], ss=3)], answers(s, hx(request, ss=3)))

    def test_action_list_sail_level_and_ping(self):
        s = script()
        self.assertEqual([hx(ANSWERS[63], ss=4)], answers(s, hx("0a3f {ss}", ss=4)))
        self.assertEqual([hx(ANSWERS[23], ss=5)], answers(s, hx("0a17 {ss} 03", ss=5)))
        self.assertEqual([hx("0a18 {ss} 0001 fe", ss=6)], answers(s, hx("0a18 {ss} fe", ss=6)))
        self.assertEqual([H("63 0005 03 00001234")], s.on_record(H("03 00001234"))[1])

    def test_a_character_the_world_lacks_gets_a_failed_answer(self):
        s = script()
        self.assertEqual([hx("0a29 {ss} 0000 00000007", ss=2)], answers(s, hx("0a29 {ss} 00000007", ss=2)))
        self.assertEqual([hx("0a29 {ss} 0001 " + OTHER + " 00000000 42726961 00 000000", ss=2)],
                         answers(script(values=fixture_values()), hx("0a29 {ss} " + OTHER, ss=2)))

    def test_named_pushes(self):
        cases = [("field-position", {"field": "6001"}, "6509 00001771 00"),
                 ("101/21", {"id": "20001"}, "6515 00004e21"),
                 ("chara-changed", {"id": "20001"}, "6517 00004e21"),
                 ("chara-move", {"id": "5", "x": "1234", "y": "-1", "direction": "3", "speed": "-2", "value": "9"},
                  "6506 00000005 0004d2 ffffff 03 fffe 00000009"),
                 ("chara-leaves", {"id": "5"}, "6516 00000005"),
                 ("logout", {"flag": "0", "count": "3"}, "6564 00000000 00000003"),
                 ("103/1", {"id": "77"}, "6701 0000004d")]
        for name, values, want in cases:
            with self.subTest(name):
                self.assertEqual(H(want.replace(" ", "")), world.build_push(name, values))
        for name, values in (("nothing", {}), ("logout", {"level": "1"}), ("chara-leaves", {"id": "x"}),
                             ("chara-leaves", {"id": "0x100000000"})):
            with self.subTest(name):
                with self.assertRaises(world.WorldError):
                    world.build_push(name, values)


class RequestParsingTest(unittest.TestCase):
    def test_logged_requests_yield_their_fields_and_no_answer(self):
        cases = [
            ("walk form 1", "0a0c 01 000100 ffffff 05 0032",
             {"form": 1, "x": 256, "y": -1, "direction": 5, "value": 50}),
            ("stop form 2", "0a0c 02 ffffff 000200 fb", {"form": 2, "x": -1, "y": 512, "direction": -5}),
            ("walk report", "0a1f 000010 000020 0003", {"x": 16, "y": 32, "value": 3}),
            ("steer", "0a15 000001 000002", {"x": 1, "y": 2}),
            ("heading", "0a16 80", {"direction": -128}),
            ("posture", "0a0b 03 01", {"posture": 3, "placed": 1}),
            ("body posture", "0a0d 05 00", {"posture": 5, "body": 0}),
            ("value", "0a20 07", {"value": 7}),
            ("navigation", "0a19 0011 0102 03", {"ss": 0x11, "value": 0x102, "byte": 3}),
            ("field object", "0e02 0012 0000004d", {"ss": 0x12, "id": 77}),
        ]
        for name, request, fields in cases:
            with self.subTest(name):
                events, out = script().on_record(bundle_of(hx(request)))
                self.assertEqual([], out)
                self.assertFalse(events[0]["answered"])
                got = events[0]["fields"]
                self.assertEqual(fields, {k: got[k] for k in fields})

    def test_pieces_requests_of_each_length(self):
        cases = [("45 of 4", "0a2d 0001", {}), ("45 of 8", "0a2d 0001 000003e9", {"id": 1001}),
                 ("46 of 4", "0a2e 0001", {}), ("46 of 8", "0a2e 0001 000003e9", {"id": 1001}),
                 ("43 of 8", "0a2b 0001 000003e9", {"id": 1001}),
                 ("43 of 11", "0a2b 0001 000003e9 00 beef", {"id": 1001, "cached_kind": 0, "check": 0xBEEF}),
                 ("44 of 8", "0a2c 0001 000003e9", {"id": 1001}),
                 ("44 of 11", "0a2c 0001 000003e9 02 0102", {"id": 1001, "cached_kind": 2, "check": 0x102})]
        for name, request, fields in cases:
            with self.subTest(name):
                f = world.parse_request(hx(request))
                self.assertEqual(dict(fields, ss=1), {k: f[k] for k in list(fields) + ["ss"]})
                self.assertEqual(set(fields), set(f) - {"cat", "sub", "name", "ss"})

    def test_hostile_messages_are_logged_with_their_bytes_and_answered_by_nothing(self):
        cases = [
            ("field of 3 bytes", "0e01 00"),
            ("field with a byte more", "0e01 0001 00"),
            ("41 without its id", "0a29 0001 0000"),
            ("45 of 6 bytes", "0a2d 0001 0000"),
            ("43 of 10 bytes", "0a2b 0001 000003e9 0000"),
            ("walk form 1 of 10 bytes", "0a0c 01 000100 000200 05"),
            ("stop form 2 of 12 bytes", "0a0c 02 000100 000200 05 0032"),
            ("walk form 3", "0a0c 03 000100 000200 05"),
            ("unknown sub-command", "0a5a 0001"),
            ("unknown category", "0f01 0001"),
            ("one byte", "0a"),
        ]
        for name, request in cases:
            with self.subTest(name):
                s = script()
                events, out = s.on_record(bundle_of(hx(request)))
                self.assertEqual([], out)
                self.assertFalse(events[0]["answered"])
                self.assertEqual(hx(request).hex(), events[0]["hex"])
                # The connection goes on: the next request is answered.
                self.assertEqual([hx(ANSWERS[63], ss=2)], answers(s, hx("0a3f {ss}", ss=2)))

    def test_a_bundle_entry_running_past_its_record_is_logged_as_broken(self):
        s = script()
        for name, record in (("second entry cut", bundle_of(hx(FIELD, ss=1)) + H("0009 0a29")),
                             ("length cut", bundle_of(hx(FIELD, ss=1)) + H("00")),
                             ("nested entry cut", bundle_of(H("63 0010") + hx(FIELD, ss=1)))):
            with self.subTest(name):
                events, out = s.on_record(record)
                self.assertEqual([], out)
                self.assertEqual("error", events[-1]["event"])
                self.assertEqual(record.hex(), events[-1]["hex"])
                self.assertFalse(any(e.get("answered") for e in events))


# ---- switches: the standard in-world exchange, twice
STEPS = ["entry", "field", "port pieces", "town pieces", "actions", "sail", "ping"]


def step_requests(step, ss):
    if step == "entry":
        return [hx("0a02 {ss} 000003e9 6d6100 00000001", ss=ss)]
    if step == "field":
        return [hx(FIELD, ss=ss)]
    if step == "port pieces":
        return [hx(PIECES[sub], ss=ss + i) for i, sub in enumerate((41, 42, 44, 46))]
    if step == "town pieces":
        return [hx(PIECES[sub], ss=ss + i) for i, sub in enumerate((41, 42, 43, 45))]
    if step == "actions":
        return [hx("0a3f {ss}", ss=ss)]
    if step == "sail":
        return [hx("0a17 {ss} 03", ss=ss)]
    return [H("03 00000abc")]


def exchange(faults=(), settings=None):
    """{(pass, step): records} of the standard exchange run twice."""
    s = script(faults, settings)
    out = {}
    for n in (0, 1):
        for i, step in enumerate(STEPS):
            out[(n, step)] = records(s, *step_requests(step, 100 * n + 10 * i))
    return out


def ss_of(n, step):
    return 100 * n + 10 * STEPS.index(step)


def pieces(subs, ss, **changed):
    """The pieces bundle of SUBS (asked from SS on), CHANGED giving the
    answers that differ (None: left out)."""
    out = []
    for i, sub in enumerate(subs):
        a = changed.get("a%d" % sub, ANSWERS[sub])
        if a is not None:
            out.append(hx(a, ss=ss + i))
    return [bundle_of(*out)] if out else []


def field_bytes(body):
    return lambda ss: [bundle_of(hx("0e01 {ss} " + body, ss=ss))]


STATUS_FAILED = {"a45": "0a2d {ss} 0000 " + CID, "a46": "0a2e {ss} 0000 " + CID}
SWITCH_TABLE = [
    ("field-fail=-1", {"field": field_bytes("ffff")}),
    ("field-fail=-1044", {"field": field_bytes("fbec")}),
    ("field-no-player", {"field": field_bytes("0001 " + PORT + " 06 0000000000 00 00000000 00 00000000 0000")}),
    ("field-count-4097", {"field": field_bytes("0001 " + PORT + " 06 0000000000 00 00000000 00 00000000 1001")}),
    ("field-kind11-short", {"field": field_bytes("0001 " + PORT + " 0b 00000000 00 00 00000000 00 00000000 0001 "
                                                 + CID + " 000000")}),
    ("status-fail", {"port pieces": lambda ss: pieces((41, 42, 44, 46), ss, **STATUS_FAILED),
                     "town pieces": lambda ss: pieces((41, 42, 43, 45), ss, **STATUS_FAILED)}),
    ("silent=44", {"port pieces": lambda ss: pieces((41, 42, 44, 46), ss, a44=None)}),
    ("silent=41,42", {"port pieces": lambda ss: pieces((41, 42, 44, 46), ss, a41=None, a42=None),
                      "town pieces": lambda ss: pieces((41, 42, 43, 45), ss, a41=None, a42=None)}),
    ("silent=63", {"actions": lambda ss: []}),
    ("position=off", {"entry": lambda ss: [
        bundle_of(*[m for _, m in login.messages_of(records(script(), *step_requests("entry", ss))[0])][1:])]}),
]


class SwitchTableTest(unittest.TestCase):
    def test_each_switch_changes_only_its_own_answer(self):
        default = exchange()
        self.assertEqual(pieces((41, 42, 44, 46), ss_of(0, "port pieces")), default[(0, "port pieces")])
        for switch, changed in SWITCH_TABLE:
            name, _, value = switch.partition("=")
            for kind, run in (("standing", lambda: exchange([switch])),
                              ("once", lambda: exchange([switch + ":once"])),
                              ("next", lambda: exchange(settings={name: value or "1"}))):
                with self.subTest(switch=switch, kind=kind):
                    got = run()
                    for key, recs in got.items():
                        n, step = key
                        once_used = kind == "once" and (n == 1 or (step == "town pieces" and "status-fail" in switch
                                                                   or step == "town pieces" and "silent" in switch))
                        if step in changed and not once_used:
                            self.assertEqual(changed[step](ss_of(n, step)), recs, key)
                        else:
                            self.assertEqual(default[key], recs, key)

    def test_switch_values_are_checked(self):
        for text in ("field-fail", "field-fail=1", "field-fail=x", "silent=0", "silent=44,x", "field-change=harbour",
                     "field-change=town@-1", "drop-in-world", "drop-in-world=nan", "push-after-entry=/nonexistent",
                     "status-fail=2"):
            with self.subTest(text):
                with self.assertRaises(ValueError):
                    scenario.parse_switch(text)
        for text in ("silent", "silent=41,42", "field-change=sea", "field-change=town@0.5", "drop-in-world=2"):
            with self.subTest(text):
                scenario.parse_switch(text)

    def test_the_login_servers_silent_is_not_the_worlds(self):
        f = scenario.Faults(["silent=44"])
        self.assertIsNone(f.take("silent", valued=False))
        self.assertEqual("44", f.take("silent", valued=True).value)

    def test_timed_switches_start_at_the_status_answer(self):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "pushes.json")
            with open(path, "w") as f:
                json.dump([{"name": "chara-in-view", "after": 0.5, "id": 20001}, {"name": "103/1", "id": 77}], f)
            s = script(["field-change=town@2", "drop-in-world=9", "push-after-entry=" + path],
                       values=fixture_values())
            w = s.world
            records(s, hx(FIELD, ss=1), hx(PIECES[41], ss=2))
            self.assertEqual([], w.later)
            records(s, hx(PIECES[46], ss=3))
            self.assertEqual([(2.0, "field-change", "town"), (0.5, "send", H("6515 00004e21")),
                              (0.0, "send", H("6701 0000004d")), (9.0, "close", None)], w.later)
            self.assertEqual(hx("6509" + TOWN + "00"), w.change_field("town"))
            (rec,) = records(s, hx(FIELD, ss=4))
            self.assertEqual(bundle_of(hx(ANSWERS["field town"], ss=4)), rec)


class ScenarioTest(unittest.TestCase):
    def test_roles_are_checked(self):
        v = fixture_values()
        player = login.Account(v).section["characters"][0]
        self.assertEqual({"port": {"id": 6001, "kind": 6}, "town": {"id": 3001, "kind": 1},
                          "sea": {"id": 9001, "kind": 0}}, world.World(v, player).roles)
        # The shared scenario has a port and a town, no sea yet.
        w = world.World(scenario.Values().scenario, player)
        self.assertEqual({"id": 6002, "kind": 1}, w.field("town"))
        with self.assertRaisesRegex(world.WorldError, "sea"):
            w.field("sea")
        old = copy.deepcopy(v)
        del old["world"]
        self.assertEqual({"port": {"id": 6001, "kind": 6}}, world.World(old, player).roles)
        bad = copy.deepcopy(v)
        bad["world"]["roles"]["sea"] = "lake_field"
        with self.assertRaisesRegex(world.WorldError, "lake_field"):
            world.World(bad, player)

    def test_the_peer_refuses_a_role_the_scenario_lacks_at_start(self):
        with tempfile.TemporaryDirectory() as tmp:
            p = subprocess.run([sys.executable, "-B", os.path.join(HERE, "peer.py"), "--role", "sea",
                                "--ready", os.path.join(tmp, "r.json"), "--lifetime", "5"],
                               stdin=subprocess.DEVNULL, capture_output=True, timeout=GUARD_SECONDS)
            self.assertEqual(2, p.returncode)
            self.assertIn(b"no sea field", p.stderr)
            self.assertFalse(os.path.exists(os.path.join(tmp, "r.json")))


# ---- the peer on loopback
class LivePeer:
    def __init__(self, tmp, values, *args):
        path = os.path.join(tmp, "scenario.json")
        with open(path, "w") as f:
            json.dump(values, f)
        self.ready = os.path.join(tmp, "ready.json")
        self.transcript = os.path.join(tmp, "t.jsonl")
        self.proc = subprocess.Popen([sys.executable, "-B", os.path.join(HERE, "peer.py"), "--ready", self.ready,
                                      "--transcript", self.transcript, "--lifetime", "120", "--scenario", path]
                                     + list(args), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        deadline = time.monotonic() + GUARD_SECONDS
        while not os.path.exists(self.ready):
            if self.proc.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the peer did not start")
            time.sleep(0.05)
        with open(self.ready) as f:
            self.ports = json.load(f)

    def control(self, line):
        with socket.create_connection(("127.0.0.1", self.ports["control"]), timeout=10) as s:
            s.sendall(line.encode() + b"\n")
            return s.makefile().readline().strip()

    def events(self, conn=None):
        with open(self.transcript) as f:
            out = [json.loads(line) for line in f]
        return [e for e in out if e.get("listener") == "game_server" and (conn is None or e["conn"] == conn)]

    def connect(self):
        c = KitClient(self.ports["game_server"])
        if c.exchange() != 0:
            raise RuntimeError("key exchange refused")
        return c

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=GUARD_SECONDS)


ROLE_PIECES = {"port": (41, 42, 44, 46), "town": (41, 42, 43, 45), "sea": (41, 42, 44, 46)}
ROLE_FIELDS = {"port": PORT, "town": TOWN, "sea": SEA}
PRELOGIN = hx("5001 0001 41 54 31 00 52 54 31 00 00")
WALK_SECONDS = 30.0
WALK_STEP = 0.25
PING_EVERY = 10.0


def messages(rec):
    return [m for _, m in login.messages_of(rec)]


class LoopbackEntryTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.peer = LivePeer(self.tmp.name, fixture_values())

    def tearDown(self):
        self.peer.stop()
        self.tmp.cleanup()

    def enter(self, role):
        """Logs in and enters ROLE's field; returns the client."""
        self.assertEqual("ok", self.peer.control("next role=" + role))
        c = self.peer.connect()
        self.assertEqual(H("ff00"), c.record())
        c.send(bundle_of(PRELOGIN))
        self.assertEqual(0x50, c.record()[3])
        c.send(bundle_of(hx("0a03 0002")))
        self.assertEqual(hx("0a03 0002 0001"), messages(c.record())[0][:6])
        c.send(bundle_of(hx("0a02 0003 000003e9 6d6100 00000001")))
        entry = messages(c.record())
        self.assertEqual([hx("6509" + ROLE_FIELDS[role] + "00"), hx("0a02 0003 0001")], [entry[0], entry[1][:6]])
        c.send(bundle_of(hx(FIELD, ss=4)))
        (field,) = messages(c.record())
        self.assertEqual(hx("0e01 0004 0001" + ROLE_FIELDS[role]), field[:10])
        at = 11 + (6 if role == "sea" else 5) + 10
        count = int.from_bytes(field[at:at + 2], "big")
        self.assertEqual(len(field), at + 2 + 4 * count)
        self.assertEqual(H(CID), field[at + 2:at + 6])
        subs = ROLE_PIECES[role]
        c.send(bundle_of(*[hx(PIECES[sub], ss=5 + i) for i, sub in enumerate(subs)]))
        got = messages(c.record())
        self.assertEqual([(10, sub, 5 + i, 1) for i, sub in enumerate(subs)],
                         [(m[0], m[1], int.from_bytes(m[2:4], "big"), int.from_bytes(m[4:6], "big")) for m in got])
        c.send(bundle_of(hx("0a3f 0009")))
        self.assertEqual([hx(ANSWERS[63], ss=9)], messages(c.record()))
        return c

    def walk(self, c, role, failures):
        """WALK_SECONDS of 10/12 every WALK_STEP and a ping every PING_EVERY,
        each ping's echo awaited."""
        try:
            start, n, pings = time.monotonic(), 0, 0
            c.sock.settimeout(GUARD_SECONDS)
            while time.monotonic() - start < WALK_SECONDS:
                if n * WALK_STEP >= pings * PING_EVERY:
                    t = 0x1000 + pings
                    c.send(bytes([3]) + t.to_bytes(4, "big"))
                    if c.record() != bundle_of(bytes([3]) + t.to_bytes(4, "big")):
                        failures.append("%s: ping %d not echoed" % (role, pings))
                    pings += 1
                c.send(bundle_of(hx("0a0c 01 %06x %06x 00 0032" % (1000 + n, 2000))))
                n += 1
                time.sleep(WALK_STEP)
            c.counts = (n, pings)
        except Exception as e:  # noqa: BLE001 - reported by the test
            failures.append("%s: %s: %s" % (role, type(e).__name__, e))

    def test_login_and_entry_per_role_then_half_a_minute_in_the_world(self):
        clients = {role: self.enter(role) for role in ("port", "town", "sea")}
        failures = []
        threads = [threading.Thread(target=self.walk, args=(c, role, failures)) for role, c in clients.items()]
        for t in threads:
            t.start()
        for t in threads:
            t.join(WALK_SECONDS + GUARD_SECONDS)
        self.assertEqual([], failures)
        for role, c in clients.items():
            c.sock.settimeout(0.3)
            with self.assertRaises(socket.timeout, msg=role):
                c.sock.recv(1)   # nothing unasked, and no close by the peer
            c.close()

        for conn, (role, c) in enumerate(clients.items(), start=1):
            with self.subTest(role):
                events = [e for e in self.peer.events(conn) if e["event"] not in ("open", "kit")]
                walks, pings = c.counts
                self.assertGreaterEqual(walks, 100)
                order = [(e["event"], e.get("fields", {}).get("cat"), e.get("fields", {}).get("sub"))
                         for e in events[:16]]
                subs = ROLE_PIECES[role]
                self.assertEqual([("admission", None, None), ("request", 80, 1), ("answer", None, None),
                                  ("request", 10, 3), ("answer", None, None), ("request", 10, 2),
                                  ("answer", None, None), ("request", 14, 1), ("answer", None, None)]
                                 + [("request", 10, s) for s in subs] + [("answer", None, None),
                                                                          ("request", 10, 63), ("answer", None, None)],
                                 order)
                entry = events[6]
                self.assertEqual(["6509" + ROLE_FIELDS[role] + "00"], entry["messages"][:1])
                self.assertEqual(2, len(entry["messages"]))
                self.assertEqual(len(subs), len(events[13]["messages"]))
                rest = events[16:]
                self.assertEqual(walks, sum(1 for e in rest if e["event"] == "request"
                                            and e["fields"]["sub"] == 12 and e["answered"] is False))
                self.assertEqual([True] * pings, [e["echoed"] for e in rest if e["event"] == "ping"])
                self.assertEqual([("close", "client")], [(e["event"], e["by"]) for e in rest if e["event"] == "close"])
                self.assertEqual(walks + 2 * pings + 1, len(rest))


class LoopbackSwitchTest(unittest.TestCase):
    """The timed switches and the control port's push, on the wire."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.peer = LivePeer(self.tmp.name, fixture_values())

    def tearDown(self):
        self.peer.stop()
        self.tmp.cleanup()

    def entered(self, *faults):
        self.assertEqual("ok", self.peer.control("reset"))
        for f in faults:
            self.assertEqual("ok", self.peer.control("fault " + f))
        c = self.peer.connect()
        c.sock.settimeout(GUARD_SECONDS)
        self.assertEqual(H("ff00"), c.record())
        c.send(bundle_of(hx(FIELD, ss=1)))
        c.record()
        c.send(bundle_of(hx(PIECES[46], ss=2)))
        self.assertEqual(hx("0a2e 0002 0001"), messages(c.record())[0][:6])
        return c

    def test_timed_switches(self):
        push_file = os.path.join(self.tmp.name, "pushes.json")
        with open(push_file, "w") as f:
            json.dump([{"name": "101/21", "after": 0.1, "id": 20001}, {"name": "101/6", "after": 0.2, "id": 20001,
                                                                       "x": 5, "y": 6},
                       {"name": "101/23", "after": 0.3, "id": 20001}, {"name": "103/1", "after": 0.4, "id": 77},
                       {"name": "101/22", "after": 0.5, "id": 20001}, {"name": "101/100", "after": 0.6}], f)
        cases = [
            ("field-change=town@0.2", [bundle_of(hx("6509" + TOWN + "00"))], "town"),
            ("field-change=sea@0", [bundle_of(hx("6509" + SEA + "00"))], "sea"),
            ("push-after-entry=" + push_file, [bundle_of(H(m)) for m in (
                "6515 00004e21", "6506 00004e21 000005 000006 00 0000 00000000", "6517 00004e21", "6701 0000004d",
                "6516 00004e21", "6564 00000000 00000000")], None),
            ("drop-in-world=0.2", [], None),
        ]
        for switch, pushed, role in cases:
            with self.subTest(switch):
                c = self.entered(switch)
                got = [c.record() for _ in pushed]
                self.assertEqual([r.replace(b" ", b"") for r in pushed], got)
                if switch.startswith("drop-in-world"):
                    with self.assertRaises(EOFError):
                        c.record()
                    continue
                if role:
                    c.send(bundle_of(hx(FIELD, ss=3)))
                    self.assertEqual(hx("0e01 0003 0001" + ROLE_FIELDS[role]), messages(c.record())[0][:10])
                c.sock.settimeout(0.5)
                with self.assertRaises(socket.timeout):
                    c.sock.recv(1)
                c.close()
        closes = [e for e in self.peer.events() if e["event"] == "close" and e["by"] == "peer"]
        self.assertEqual(["drop-in-world"], [e["why"] for e in closes])

    def test_push_on_the_newest_connection(self):
        self.assertTrue(self.peer.control("push chara-in-view id=5").startswith("err "))
        c = self.entered()
        c2 = self.entered()
        self.assertEqual("ok", self.peer.control("push chara-in-view id=5"))
        self.assertEqual(bundle_of(H("6515 00000005".replace(" ", ""))), c2.record())
        self.assertEqual("ok", self.peer.control("push 101/9 field=3001"))
        self.assertEqual(bundle_of(hx("6509" + TOWN + "00")), c2.record())
        for bad in ("push", "push nothing", "push logout flag=x", "push 101/21 level=1"):
            with self.subTest(bad):
                self.assertTrue(self.peer.control(bad).startswith("err "))
        c.sock.settimeout(0.3)
        with self.assertRaises(socket.timeout):
            c.sock.recv(1)
        c.close()
        c2.close()

    def test_a_broken_frame_ends_only_its_connection(self):
        good = self.entered()
        bad = self.peer.connect()
        bad.sock.settimeout(GUARD_SECONDS)
        self.assertEqual(H("ff00"), bad.record())
        bad.sock.sendall(H("0000000700000003") + b"\0" * 7)   # a length that is no whole block
        with self.assertRaises(EOFError):
            bad.record()
        good.send(bundle_of(hx(FIELD, ss=7)))
        self.assertEqual(hx("0e01 0007 0001"), messages(good.record())[0][:6])
        good.close()
        closes = [e for e in self.peer.events() if e["event"] == "close" and e["by"] == "peer"]
        self.assertEqual(1, len(closes))
        self.assertTrue(closes[0]["why"].startswith("frame: bad frame"), closes[0]["why"])


if __name__ == "__main__":
    unittest.main()
