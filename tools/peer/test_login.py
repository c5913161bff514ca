#!/usr/bin/python3
"""Checks of the game server's login side of the peer: the answers as byte
tables written out by hand, the parsing of the client's requests, one table
of fault switches against the bytes they change, and a Python client on
loopback that walks the whole login against the peer in its own process."""
import json
import os
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import login  # noqa: E402
import scenario  # noqa: E402
from kitclient import KitClient  # noqa: E402

GUARD_SECONDS = 30
H = bytes.fromhex


def hx(text, **ss):
    """Hex with {name} fields filled by u16 sequence numbers."""
    return H(text.format(**{k: "%04x" % v for k, v in ss.items()}))




def scenario_look():
    """The 17 look bytes of the scenario's character: the packed look of the
    scenario character its account entry names, as the generator's looks
    hold it, else the peer's default, written out here."""
    whole = scenario.Values().scenario
    wanted = whole["account"]["characters"][0].get("look_of")
    for c in whole.get("characters") or []:
        if c.get("name") == wanted:
            return c["packed_look"]
    return "00 c89678 000000 01 00 01 3c2814 000000 00"


LOOK = scenario_look()
F = "00001771"          # the scenario's port field, 6001
NAME60 = bytes(range(0x41, 0x41 + 26)) * 2 + b"01234567"

# Requests as the client writes them.
PRELOGIN = hx("5001 {ss} 41 54 31 00 52 54 31 00 00", ss=1)
LIST = "0a03 {ss}"
MAKING = "0a05 {ss}"
CREATE = ("0a01 {ss} 4e6577 00 01 02 0003 0011 " + LOOK + " 000003e9 00000000 00000000 000007d1 00000000 ffffffff")
DELETE = "0a04 {ss} 000003ea"
RENAME = "0a06 {ss} 000003e9 52656e616d6564 00 00 00 00000001"
CHECK = "0a07 {ss} 000003e9 436865636b 00 00"
ENTRY = "0a02 {ss} 000003e9 6d616368696e65 00 00000001"
PING = "03 0000abcd"

# The default answers, each one record (admission apart, in a bundle).
LIST_ANSWER = ("0a03 {ss} 0001 00000001 00000001 546573746572 00 01 01 00 0011 " + LOOK + " 00 000003e9 00"
               " 00000001 " + F + " 00000000 00 00000000 0000 0000 " + "ffffffff" * 4 + " 00")
LOAD_BODY = ("00 00000003 0000 0000 0000 0000 00" + "00" * 72 + "00" + "00" * 16 + " 0000" + "00" * 40
             + " 00 00 01 01 546573745767f726c64 00 5457 00 01 01 00000000").replace("5767f", "576f")
ENTRY_RECORD = "63 0007 6509 " + F + " 00 00ae 0a02 {ss} 0001 " + LOAD_BODY


def bundle_hex(message_hex):
    m = H(message_hex)
    return "63 %04x %s" % (len(m), m.hex())


def script(faults=(), settings=None, values=None):
    v = values or scenario.Values().scenario
    return login.LoginScript(login.Account(v), scenario.Faults(faults), settings)


def records(s, request):
    """The records the script sends for REQUEST in a bundle."""
    return s.on_record(H("63 %04x" % len(request)) + request)[1]


class AnswerBytesTest(unittest.TestCase):
    def test_admission_and_prelogin(self):
        s = script()
        self.assertEqual([H("ff00")], s.opening()[1])
        (answer,) = records(s, PRELOGIN)
        self.assertEqual(17 + 3, len(answer))
        self.assertEqual(H("63 0011 5001 0001 0001 0000002a 00 00000001 0000"), answer)
        s = script(["prelogin=-524"])
        s.opening()
        self.assertEqual([H("63 0011 5001 0001 fdf4 00000000 00 00000000 0000")], records(s, PRELOGIN))

    def test_character_list_of_the_default_scenario(self):
        (answer,) = records(script(), hx(LIST, ss=7))
        self.assertEqual(87, len(answer) - 3)
        self.assertEqual(hx("63 0057 " + LIST_ANSWER, ss=7), answer)

    def test_entry_record_and_its_failure_forms(self):
        (answer,) = records(script(), hx(ENTRY, ss=9))
        self.assertEqual(186, len(answer))
        self.assertEqual(hx(ENTRY_RECORD, ss=9), answer)
        self.assertEqual(174, len(answer) - 12)
        (off,) = records(script(["position=off"]), hx(ENTRY, ss=9))
        self.assertEqual(hx("63 00ae 0a02 {ss} 0001 " + LOAD_BODY, ss=9), off)
        (other,) = records(script(["entry=-1046"]), hx(ENTRY, ss=9))
        self.assertEqual(hx("63 0011 0a02 {ss} fbea 4f74686572576f726c64 00", ss=9), other)

    def test_creation_block_of_a_two_nation_scenario(self):
        v = scenario.Values().scenario
        v = dict(v, account=dict(v["account"], creation={
            "nations": [[1], [2]], "jobs": [[1]], "nation_skills": [[1, 100, 1], [2, 101, 2]],
            "styles": [[1, 100]], "colours_a": [[0x00112233, 0x00445566]], "equipment1": [[1, 1, 1001]],
            "carried20": [[5, "01020304"]], "fixed_item": 2001,
            "places": [[0, 1.0, 0.0, 2.0, 0.0, 0.0, 1.0]]}))
        header = ("3000 3300 3500 3600 4300 4400 4700 4a00 4d00 5000 5300 5600"
                  " 5700 5800 5900 6200 6300 6a00 6b00 6c00 6d00 7300 7400 7900")
        sections = ("02 01 02 | 01 01 | 00 | 02 0100 6400 0100 0200 6500 0200 | 00"
                    " | 01 0000 | 01 0000 | 01 0000 | 01 0000 | 01 0000 | 01 01 64 | 00 | 00 | 00"
                    " | 01 33221100 66554400 | 00 | 01 01 01 e9030000 | 00 | 00 | 00 | 01 05 01020304 | 00"
                    " | 01 d1070000 | 01 00000000 0000803f 00000000 00000040 00000000 00000000 0000803f")
        block = H(header) + H(sections.replace("|", ""))
        self.assertEqual(48, len(H(header)))
        self.assertEqual(150, len(block))
        (answer,) = records(script(values=v), hx(MAKING, ss=3))
        self.assertEqual(hx("63 009e 0a05 {ss} 0001 0096", ss=3) + block, answer)

    def test_create_delete_rename_check_and_ping(self):
        s = script()
        self.assertEqual([hx("63 000e 0a01 {ss} 0001 000003ea 00000001", ss=4)], records(s, hx(CREATE, ss=4)))
        self.assertEqual([hx("63 0006 0a04 {ss} 0001", ss=5)], records(s, hx(DELETE, ss=5)))
        self.assertEqual([hx("63 0006 0a06 {ss} 0001", ss=6)], records(s, hx(RENAME, ss=6)))
        self.assertEqual([hx("63 0006 0a07 {ss} 0001", ss=7)], records(s, hx(CHECK, ss=7)))
        self.assertEqual([H("63 0005 03 0000abcd")], records(s, H(PING)))
        self.assertEqual([H("63 0005 03 0000abcd")], s.on_record(H(PING))[1])


class RequestParsingTest(unittest.TestCase):
    def test_prelogin_of_507_bytes_is_taken(self):
        request = hx("5001 {ss}", ss=2) + b"A" * 250 + b"\0" + b"B" * 250 + b"\0\0"
        self.assertEqual(507, len(request))
        events, out = script().on_record(request)
        self.assertEqual(1, len(out))
        f = events[0]["fields"]
        self.assertEqual(("A" * 250, "B" * 250, 2), (f["text_a"], f["text_b"], f["ss"]))
        self.assertFalse(events[0]["tokens_match"])

    def test_token_match(self):
        for name, a, b, match in (("issued", "AT1", "RT1", True), ("empty", "", "", True),
                                  ("swapped", "RT1", "AT1", False), ("one empty", "AT1", "", False)):
            with self.subTest(name):
                request = hx("5001 0001") + a.encode() + b"\0" + b.encode() + b"\0\0"
                self.assertEqual(match, script().on_record(request)[0][0]["tokens_match"])

    def test_requests_that_do_not_parse_are_logged_and_left_unanswered(self):
        cases = [
            ("pre-login without its last terminator", hx("5001 0001 41 00 42 00")),
            ("pre-login without text B's terminator", hx("5001 0001 41 00 42")),
            ("entry past its message", hx("0a02 0001 000003e9 41 00 0000")),
            ("entry text without terminator", hx("0a02 0001 000003e9 4141")),
            ("create with a short look", hx(CREATE, ss=1)[:40]),
            ("delete without id", hx("0a04 0001 0000")),
            ("list with extra bytes", hx("0a03 0001 00")),
            ("short ping", H("03 0000")),
        ]
        for name, request in cases:
            with self.subTest(name):
                s = script()
                events, out = s.on_record(H("63 %04x" % len(request)) + request)
                self.assertEqual([], out)
                self.assertIn("error", events[0])
                self.assertEqual(request.hex(), events[0]["hex"])
                # The connection goes on: the next request is answered.
                self.assertEqual(1, len(records(s, hx(LIST, ss=2))))

    def test_create_request_of_112_bytes_yields_each_field(self):
        request = (hx("0a01 0005") + NAME60 + H("00 02 01 0003 0011") + H(LOOK)
                   + H("00030d41 000186a1 00000000 00030d40 00000000 ffffffff"))
        self.assertEqual(112, len(request))
        f = login.parse_request(request)
        self.assertEqual({"cat": 10, "sub": 1, "ss": 5, "name": NAME60.decode(), "body_type": 2, "nation": 1,
                          "job": 3, "look_length": 17, "look": list(H(LOOK)),
                          "items": [200001, 100001, 0, 200000], "zero": 0, "extra": 0xFFFFFFFF}, f)

    def test_other_messages_and_nested_bundles(self):
        s = script()
        inner = H("63 0004") + hx(LIST, ss=1) + H("0005") + H(PING)
        events, out = s.on_record(H("63 0003 0b0100") + H("%04x" % len(inner)) + inner + H("0000"))
        self.assertEqual([("request", 1, False), ("request", 2, True), ("answer", None, None),
                          ("ping", 2, True), ("answer", None, None)],
                         [(e["event"], e.get("depth"), e.get("answered", e.get("echoed"))) for e in events])
        self.assertEqual(2, len(out))
        # An entry that runs past its bundle: the record is logged as broken
        # and nothing of it is answered.
        events, out = s.on_record(H("63 0004") + hx(LIST, ss=3) + H("0009 0a03"))
        self.assertEqual([("request", False), ("error", None)], [(e["event"], e.get("answered")) for e in events])
        self.assertEqual([], out)


# ---- switches: the standard exchange of a connection, twice
STEPS = ["prelogin", "list", "making", "create", "delete", "rename", "check", "entry", "ping"]
REQUESTS = {"list": LIST, "making": MAKING, "create": CREATE, "delete": DELETE, "rename": RENAME,
            "check": CHECK, "entry": ENTRY}


def request_of(step, ss, n):
    """The request of STEP in pass N."""
    if step == "prelogin":
        return hx("5001 {ss} 41 54 31 00 52 54 31 00 00", ss=ss)
    if step == "ping":
        return H(PING)
    return hx(REQUESTS[step], ss=ss)


def exchange(faults=(), settings=None):
    """{(pass, step): records} of the standard exchange run twice, with
    ("open", 0) the admission. The second pass starts from the scenario's
    characters again, so that a refused create or delete shows only in its
    own answer."""
    s = script(faults, settings)
    out = {("open", 0): s.opening()[1]}
    for n in (0, 1):
        s.account.reset()
        for i, step in enumerate(STEPS):
            out[(n, step)] = records(s, request_of(step, 100 * n + i + 1, n))
    return out


def ss_of(n, step):
    return 100 * n + STEPS.index(step) + 1


# switch -> {step: expected records as a function of the sequence number}
SWITCH_TABLE = [
    ("prelogin=-524", {"prelogin": lambda ss: [hx("63 0011 5001 {ss} fdf4 00000000 00 00000000 0000", ss=ss)]}),
    ("prelogin=-10", {"prelogin": lambda ss: [hx("63 0011 5001 {ss} fff6 00000000 00 00000000 0000", ss=ss)]}),
    ("prelogin-silent", {"prelogin": lambda ss: []}),
    ("list=-5", {"list": lambda ss: [hx("63 000e 0a03 {ss} fffb 00000001 00000000", ss=ss)]}),
    ("list-count=-1", {"list": lambda ss: [hx("63 001f 0a03 {ss} 0001 00000001 ffffffff" + "ffffffff" * 4 + "00",
                                              ss=ss)]}),
    ("list-count=0", {"list": lambda ss: [hx("63 001f 0a03 {ss} 0001 00000001 00000000" + "ffffffff" * 4 + "00",
                                             ss=ss)]}),
    ("list-silent", {"list": lambda ss: []}),
    ("entry=-1046", {"entry": lambda ss: [hx("63 0011 0a02 {ss} fbea 4f74686572576f726c64 00", ss=ss)]}),
    ("entry=2", {"entry": lambda ss: [hx("63 0006 0a02 {ss} 0002", ss=ss)]}),
    ("entry-silent", {"entry": lambda ss: []}),
    ("position=off", {"entry": lambda ss: [hx("63 00ae 0a02 {ss} 0001 " + LOAD_BODY, ss=ss)]}),
    ("making=-3", {"making": lambda ss: [hx("63 0006 0a05 {ss} fffd", ss=ss)]}),
    ("create=-1", {"create": lambda ss: [hx("63 000e 0a01 {ss} ffff 00000000 00000000", ss=ss)]}),
    ("delete=-2", {"delete": lambda ss: [hx("63 0006 0a04 {ss} fffe", ss=ss)]}),
    ("rename=-1027", {"rename": lambda ss: [hx("63 0006 0a06 {ss} fbfd", ss=ss)]}),
    ("check=-1017", {"check": lambda ss: [hx("63 0006 0a07 {ss} fc07", ss=ss)]}),
    ("no-echo", {"ping": lambda ss: []}),
]


class SwitchTableTest(unittest.TestCase):
    def test_each_switch_changes_only_its_own_answer(self):
        default = exchange()
        self.assertEqual([hx("63 0057 " + LIST_ANSWER, ss=2)], default[(0, "list")])
        for switch, changed in SWITCH_TABLE:
            name, _, value = switch.partition("=")
            for kind, run in (("standing", lambda: exchange([switch])),
                              ("once", lambda: exchange([switch + ":once"])),
                              ("next", lambda: exchange(settings={name: value or "1"}))):
                with self.subTest(switch=switch, kind=kind):
                    got = run()
                    for key, records_ in got.items():
                        n, step = key
                        if step in changed and (n == 0 or kind != "once"):
                            expected = changed[step](ss_of(n, step))
                        else:
                            expected = default[key]
                        self.assertEqual(expected, records_, key)

    def test_a_refused_admission_answers_nothing_else(self):
        for faults, settings in ((["admission=5"], None), ((), {"admission": "5"})):
            got = exchange(faults, settings)
            self.assertEqual([H("ff05")], got[("open", 0)])
            self.assertEqual([[]] * (2 * len(STEPS)), [v for k, v in got.items() if k[0] != "open"])

    def test_a_once_entry_answer_goes_before_a_standing_silence(self):
        s = script(["entry=-1046:once", "entry-silent"])
        self.assertEqual([hx("63 0011 0a02 {ss} fbea 4f74686572576f726c64 00", ss=9)], records(s, hx(ENTRY, ss=9)))
        self.assertEqual([], records(s, hx(ENTRY, ss=10)))

    def test_switch_values_are_checked(self):
        for text in ("admission", "admission=256", "prelogin=40000", "list-count=1", "position=on",
                     "no-echo=2", "entry=x"):
            with self.subTest(text):
                with self.assertRaises(ValueError):
                    scenario.parse_switch(text)

    def test_the_character_list_follows_create_delete_and_rename(self):
        s = script()
        records(s, hx(CREATE, ss=1))
        records(s, hx(RENAME, ss=2))
        (two,) = records(s, hx(LIST, ss=3))
        self.assertEqual(H("00000002"), two[13:17])
        self.assertIn(b"Renamed\0", two)
        self.assertIn(b"New\0\x02\x03\x00\x00\x11", two)
        self.assertIn(H("000003ea"), two)
        records(s, hx(DELETE, ss=4))
        (one,) = records(s, hx(LIST, ss=5))
        self.assertEqual(H("00000001"), one[13:17])
        self.assertNotIn(H("000003ea"), one)


# ---- the peer on loopback
class LivePeer:
    def __init__(self, tmp, *args):
        self.ready = os.path.join(tmp, "ready.json")
        self.transcript = os.path.join(tmp, "t.jsonl")
        self.proc = subprocess.Popen([sys.executable, "-B", os.path.join(HERE, "peer.py"), "--ready", self.ready,
                                      "--transcript", self.transcript, "--lifetime", "60",
                                      "--certs", os.path.join(tmp, "certs")] + list(args),
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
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

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=GUARD_SECONDS)


class LoopbackWalkTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.peer = LivePeer(self.tmp.name)

    def tearDown(self):
        self.peer.stop()
        self.tmp.cleanup()

    def connect(self):
        c = KitClient(self.peer.ports["game_server"])
        self.assertEqual(0, c.exchange())
        return c

    def test_the_whole_login_with_pings_between_the_steps(self):
        c = self.connect()
        self.assertEqual(H("ff00"), c.record())
        steps = [("prelogin", PRELOGIN, 1, 0x50), ("list", hx(LIST, ss=2), 1, 0x0a), ("making", hx(MAKING, ss=3), 1, 0x0a),
                 ("create", hx(CREATE, ss=4), 1, 0x0a), ("list", hx(LIST, ss=5), 1, 0x0a),
                 ("delete", hx(DELETE, ss=6), 1, 0x0a), ("list", hx(LIST, ss=7), 1, 0x0a),
                 ("entry", hx(ENTRY, ss=8), 2, 0x65)]
        answers = []
        for n, (name, request, entries, first) in enumerate(steps):
            c.send(H("63 %04x" % len(request)) + request)
            answer = c.record()
            messages = login.messages_of(answer)
            self.assertEqual(entries, len(messages), name)
            self.assertEqual(first, messages[0][1][0], name)
            self.assertEqual(request[2:4] if request[0] != 0x50 else H("0001"), messages[-1][1][2:4], name)
            answers.append(answer)
            ping = H("03 %08x" % (1000 + n))
            c.send(ping)   # at top level
            self.assertEqual(H("63 0005") + ping, c.record())
        self.assertEqual(hx("63 0057 " + LIST_ANSWER, ss=2), answers[1])
        self.assertEqual(H("00000002"), answers[4][13:17])
        self.assertEqual(H("00000001"), answers[6][13:17])
        self.assertEqual(hx(ENTRY_RECORD, ss=8), answers[7])
        c.close()

        deadline = time.monotonic() + GUARD_SECONDS
        while not any(e["event"] == "close" for e in self.peer.events()) and time.monotonic() < deadline:
            time.sleep(0.02)
        events = self.peer.events()
        kinds = [e["event"] for e in events]
        self.assertEqual(["open", "kit", "kit", "kit", "admission"] + ["request", "answer", "ping", "answer"] * 8
                         + ["close"], kinds)
        self.assertEqual(sorted(events, key=lambda e: e["ms"]), events)
        requests = [e for e in events if e["event"] == "request"]
        self.assertTrue(requests[0]["tokens_match"])
        self.assertEqual(PRELOGIN.hex(), requests[0]["hex"])
        self.assertEqual({"cat": 10, "sub": 1, "ss": 4, "name": "New", "body_type": 1, "nation": 2, "job": 3,
                          "look_length": 17, "look": list(H(LOOK)), "items": [1001, 0, 0, 2001], "zero": 0,
                          "extra": 0xFFFFFFFF}, requests[3]["fields"])
        self.assertEqual(1002, requests[3]["new_id"])
        self.assertEqual({"cat": 10, "sub": 2, "ss": 8, "id": 1001, "text": "machine", "world": 1},
                         requests[7]["fields"])
        self.assertTrue(all(e["echoed"] for e in events if e["event"] == "ping"))
        self.assertEqual(answers[7].hex(), [e for e in events if e["event"] == "answer"][-2]["hex"])

    def test_next_settings_and_switches_through_the_control_port(self):
        self.assertEqual("ok", self.peer.control("next prelogin=-10 list-silent=1 echo=0"))
        self.assertTrue(self.peer.control("next list-count=3").startswith("err "))
        c = self.connect()
        self.assertEqual(H("ff00"), c.record())
        c.send(H("63 0004") + hx(LIST, ss=1) + H("0005") + H(PING) + H("000d") + PRELOGIN)
        # The list and the ping stay unanswered: the pre-login's refusal comes first.
        self.assertEqual(H("63 0011 5001 0001 fff6 00000000 00 00000000 0000"), c.record())
        c.close()
        self.assertEqual("ok", self.peer.control("reset"))
        self.assertEqual("ok", self.peer.control("fault list=-7:once"))
        c = self.connect()
        self.assertEqual(H("ff00"), c.record())
        for ss, result in ((1, "fff9"), (2, "0001")):
            c.send(H("63 0004") + hx(LIST, ss=ss))
            self.assertEqual(hx("0a03 {ss} ", ss=ss) + H(result), login.messages_of(c.record())[0][1][:6])
        c.close()
        self.assertEqual("ok", self.peer.control("next admission=3"))
        c = self.connect()
        self.assertEqual(H("ff03"), c.record())
        c.send(H("63 0004") + hx(LIST, ss=1))
        self.assertEqual("ok", self.peer.control("next admission=none"))
        c2 = self.connect()
        self.assertEqual(H("ff00"), c2.record())
        c2.send(H("63 0004") + hx(LIST, ss=9))
        self.assertEqual(hx("63 0057 " + LIST_ANSWER, ss=9), c2.record())
        c.close()
        c2.close()
        pings = [e for e in self.peer.events() if e["event"] == "ping"]
        self.assertEqual([False], [e["echoed"] for e in pings])


if __name__ == "__main__":
    unittest.main()
