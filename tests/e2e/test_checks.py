#!/usr/bin/python3
"""The login rows' transcript checks and layout rules on made-up transcripts:
the right flow passes, and a client that sends record 21 for the start-up
check, skips certificate verification, takes Start before the list loaded,
leaves a connection for the peer to close or sends wrong bytes fails its row."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import e2e  # noqa: E402
import login_stage as ls  # noqa: E402

VERSION = 3
RECORD_21 = ls.VERSION_CHECK_HEAD + "%08x" % VERSION


class Flow:
    """Builds a peer transcript the way the peer writes it."""

    def __init__(self):
        self.events = []
        self.numbers = iter(range(1, 1000))

    def add(self, **e):
        e.setdefault("ms", len(self.events))
        self.events.append(e)

    def login(self, ins_outs, by="client"):
        n = next(self.numbers)
        self.add(listener="login", conn=n, event="open")
        for d, t, h in ins_outs:
            self.add(listener="login", conn=n, event="record", dir=d, type=t, hex=h)
        self.add(listener="login", conn=n, event="close", by=by)

    def auth(self, record, by="client"):
        n = next(self.numbers)
        self.add(listener="auth", conn=n, event="open")
        self.add(listener="auth", conn=n, event="kit", dir="in", text=ls.HELLO_AUTH)
        self.add(listener="auth", conn=n, event="kit", dir="out", text="params status=0 kind=good")
        self.add(listener="auth", conn=n, event="kit", dir="in", text="reply publen=256")
        self.add(listener="auth", conn=n, event="record", dir="in", type=12, hex=record)
        self.add(listener="auth", conn=n, event="record", dir="out", type=12, hex=ls.TERMS_ANSWER)
        self.add(listener="auth", conn=n, event="close", by=by)

    def web(self, listener, method, path, status, authorization=None):
        self.add(listener=listener, conn=next(self.numbers), event="http", method=method, path=path,
                 authorization=authorization, body_length=0, status=status)

    def start_up(self, record=ls.START_UP_CHECK):
        self.login([("in", int(record[:2], 16), record), ("out", 34, "22"), ("out", 34, "22")])

    def version(self, record=RECORD_21):
        self.login([("in", 21, record), ("out", 34, "22"), ("out", 34, "22"), ("in", 29, "1d00000001"),
                    ("in", 20, ls.WORLD_LIST), ("out", 31, "1f"), ("out", 30, "1e"), ("out", 32, "20")])


def main_flow(kind="main", token_status=200, versions=1):
    f = Flow()
    f.start_up()
    f.web("http", "GET", ls.LIST_PATH, 200)
    if kind == "untrusted":
        # The peer finishes its side of the handshake; the client refuses the
        # certificate and closes before any request.
        f.add(listener="https", conn=next(f.numbers), event="http", error="closed inside the request head",
              status=400)
    else:
        f.web("https", "POST", ls.TOKEN_PATH, token_status, "Bearer " + ls.TOKEN)
    for _ in range(versions):
        f.version()
    f.auth(ls.TERMS_QUERY if kind in ("main", "verdict") else ls.TERMS_QUERY_EMPTY)
    f.login([])
    return f


class FlowChecks(unittest.TestCase):
    def row(self, kind):
        return next(r for r in ls.ROWS if r.kind == kind)

    def test_right_flows_pass(self):
        for kind, flow in (("main", main_flow()), ("verdict", main_flow("verdict", versions=2)),
                           ("token", main_flow("token", 401)), ("untrusted", main_flow("untrusted"))):
            with self.subTest(kind=kind):
                ls.check_flow(flow.events, self.row(kind), VERSION)

    def test_wrong_clients_fail(self):
        def version_for_start_up():
            f = Flow()
            f.login([("in", 21, RECORD_21), ("out", 34, "22"), ("out", 34, "22")])
            return f

        def post_despite_untrusted():
            return main_flow("main")

        def start_before_list():
            f = Flow()
            f.start_up()
            f.web("http", "GET", ls.LIST_PATH, 404)
            f.version()
            return f

        def peer_closed():
            f = main_flow()
            f.events[-1]["by"] = "peer"
            return f

        def wrong_version():
            f = Flow()
            f.start_up()
            f.web("http", "GET", ls.LIST_PATH, 200)
            f.web("https", "POST", ls.TOKEN_PATH, 200, "Bearer " + ls.TOKEN)
            f.version(ls.VERSION_CHECK_HEAD + "%08x" % (VERSION + 1))
            f.auth(ls.TERMS_QUERY)
            f.login([])
            return f

        def account_text_kept():
            return main_flow("main", 401)

        def two_posts():
            f = main_flow("verdict", versions=2)
            f.web("https", "POST", ls.TOKEN_PATH, 200, "Bearer " + ls.TOKEN)
            return f

        cases = [
            ("record 21 for the start-up check", "main", version_for_start_up, "start-up check"),
            ("certificate not verified", "untrusted", post_despite_untrusted, "untrusted"),
            ("Start before the list loaded", "repair404", start_before_list, "Start led on"),
            ("closed by the peer", "main", peer_closed, "closed by the peer"),
            ("wrong installed version", "main", wrong_version, "record 21 is"),
            ("account text after a refused token", "token", account_text_kept, "auth connection carries"),
            ("a second POST", "verdict", two_posts, "POST"),
        ]
        for what, kind, make, words in cases:
            with self.subTest(what=what):
                with self.assertRaises(e2e.CheckFailed) as caught:
                    ls.check_flow(make().events, self.row(kind), VERSION)
                self.assertIn(words, str(caught.exception))

    def test_keep_alives_anywhere_are_left_out(self):
        f = main_flow()
        for e in list(f.events):
            if e.get("listener") == "login" and e["event"] == "open":
                i = f.events.index(e)
                f.events.insert(i + 1, dict(listener="login", conn=e["conn"], event="record", dir="in", type=29,
                                            hex="1d00000002", ms=0))
        ls.check_flow(f.events, self.row("main"), VERSION)


class Layout(unittest.TestCase):
    def test_full_screen_places(self):
        # The 1280x1024 client: kind-0 background (-42, 0)-(1323, 1024),
        # button 12000 at (512, 574), the dialog (486, 284)-(794, 740).
        x0, w, tiles = ls.background(0, 1280, 1024)
        self.assertEqual((x0, x0 + w), (-42, 1323))
        self.assertEqual(ls.start_button_origin((1280, 1024)), (512, 574))
        self.assertEqual(ls.dialog_rect((0, 0, 1280, 1024)), (486, 284, 794, 740))
        x0, w, tiles = ls.background(1, 1024, 768)
        self.assertEqual((x0, w, tiles[0][0]), (0, 1024, (0, 0, 256, 256)))
        x0, w, tiles = ls.background(0, 1280, 720)
        self.assertEqual((x0, w), (160, 960))

    def test_samples_keep_off_what_is_drawn_over(self):
        point = ls.sample_point((0, 0, 100, 100), [(40, 40, 60, 60)], (1280, 1024))
        self.assertFalse(ls.inside(point, (37, 37, 63, 63)))
        self.assertIsNone(ls.sample_point((0, 0, 100, 100), [(0, 0, 100, 100)], (1280, 1024)))


if __name__ == "__main__":
    unittest.main()
