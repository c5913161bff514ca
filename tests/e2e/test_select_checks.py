#!/usr/bin/python3
"""The character-list rows' checks on made-up inputs: the game server's
transcript of the right client passes and each wrong client of the stage
fails by name; the figure's hue, the regions of the full-screen client and
the OCR of "[N]" ids on a drawn picture."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import e2e  # noqa: E402
import select_stage as ss  # noqa: E402

MACHINE = "0123456789abcdef0123456789abcdef".encode("ascii").hex()
TOKENS = ss.PRELOGIN_TOKENS
LIST_ANSWER = "0a03{ss}0001" + "00" * (ss.LIST_ANSWER_BYTES - 6)
HANGUL_FONT = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"
PRELOGIN_ANSWER = "5001{ss}0001" + "00" * (ss.PRELOGIN_ANSWER_BYTES - 6)


class Game:
    """Builds the game server's events the way the peer writes them."""

    def __init__(self):
        self.events = []
        self.number = 0

    def add(self, **e):
        e.setdefault("ms", len(self.events))
        e.setdefault("listener", "game_server")
        e.setdefault("conn", self.number)
        self.events.append(e)

    def open(self, admission="ff00", hello=ss.HELLO_GAME):
        self.number += 1
        self.add(event="open")
        self.add(event="kit", dir="in", text=hello)
        self.add(event="kit", dir="out", text="params status=0 kind=good")
        self.add(event="kit", dir="in", text="reply publen=128")
        self.add(event="admission", flag=int(admission[2:], 16), hex=admission)

    def request(self, hex_, answer=None, depth=1, **extra):
        self.add(event="request", hex=hex_, depth=depth, answered=answer is not None, **extra)
        if answer is not None:
            self.add(event="answer", cat=int(answer[:2], 16), messages=[answer], hex="63")

    def ping(self, echoed=True, depth=1):
        self.add(event="ping", hex="030000abcd", depth=depth, echoed=echoed)
        if echoed:
            self.add(event="answer", cat=3, sub=0, messages=["030000abcd"], hex="630005030000abcd")

    def close(self, by="client"):
        self.add(event="close", by=by)


def q(n):
    return "%04x" % n


def entry(s, text=MACHINE):
    return "0a02" + q(s) + ss.CHARACTER + text + "00" + ss.WORLD


def main_game(s1=5, tokens=TOKENS, ping=True):
    g = Game()
    g.open()
    g.request("5001" + q(s1) + tokens, PRELOGIN_ANSWER.format(ss=q(s1)), tokens_match=True)
    s2 = ss.next_sequence(s1)
    g.request("0a03" + q(s2), LIST_ANSWER.format(ss=q(s2)))
    if ping:
        g.ping()
    g.request(entry(ss.next_sequence(s2)))
    return g


def chain_game():
    g = Game()
    g.open("ff01")
    g.close()
    g.open()
    g.request("5001" + q(1) + TOKENS, "5001" + q(1) + "fdf4" + "00" * 11, tokens_match=True)
    g.close()
    g.open()
    g.request("5001" + q(2) + TOKENS, PRELOGIN_ANSWER.format(ss=q(2)), tokens_match=True)
    g.request("0a03" + q(3), "0a03" + q(3) + "ffff" + "0000000100000000")
    g.close()
    g.open()
    g.request("5001" + q(4) + TOKENS, PRELOGIN_ANSWER.format(ss=q(4)), tokens_match=True)
    g.request("0a03" + q(5), LIST_ANSWER.format(ss=q(5)))
    g.request(entry(6), "0a02" + q(6) + "fbea" + b"OtherWorld".hex() + "00")
    g.ping()
    g.request("0a03" + q(7), LIST_ANSWER.format(ss=q(7)))
    g.request(entry(8))
    return g


class GameTranscriptChecks(unittest.TestCase):
    def test_right_clients_pass(self):
        for what, events, check in (
                ("main", main_game().events, ss.check_main),
                ("sequence wraps after 32767", main_game(s1=32766).events, ss.check_main),
                ("token refused", main_game(tokens=ss.PRELOGIN_EMPTY).events,
                 lambda e: ss.check_main(e, token_refused=True)),
                ("failure chain", chain_game().events, ss.check_chain)):
            with self.subTest(what):
                check(events)

    def test_wrong_clients_fail(self):
        def edit(make, change):
            g = make()
            change(g)
            return g.events

        def swap_tokens(g):
            r = next(e for e in g.events if e.get("hex", "").startswith("5001"))
            r["hex"] = r["hex"][:8] + "52543100" + "41543100" + "00"

        def launcher_token(g):
            r = next(e for e in g.events if e.get("hex", "").startswith("5001"))
            r["hex"] = r["hex"][:8] + "544553544f4b454e00" + "52543100" + "00"

        def second_counter(g):
            r = next(e for e in g.events if e.get("hex", "").startswith("0a03"))
            r["hex"] = "0a03" + q(1)

        def not_machine_id(g):
            r = next(e for e in g.events if e.get("hex", "").startswith("0a02"))
            r["hex"] = entry(7, "ABCDEF0123456789ABCDEF0123456789".encode("ascii").hex())

        def echo_ends(g):
            g.close()

        def unechoed(g):
            next(e for e in g.events if e["event"] == "ping")["echoed"] = False

        def no_ping(g):
            g.events[:] = [e for e in g.events if e["event"] != "ping"]

        def admitted_on_flag_1(g):
            # The client took FF 01 as admitted and logged in.
            i = next(k for k, e in enumerate(g.events) if e["event"] == "close")
            g.events.insert(i, dict(listener="game_server", conn=1, ms=0, event="request",
                                    hex="5001" + q(1) + TOKENS, depth=1, answered=False, tokens_match=True))

        def closed_by_peer(g):
            next(e for e in g.events if e["event"] == "close")["by"] = "peer"

        def other_world_answered_by_close(g):
            del g.events[-2:]

        cases = [
            ("pre-login texts swapped", ss.check_main, lambda: edit(main_game, swap_tokens), "pre-login is"),
            ("launcher token as text A", ss.check_main, lambda: edit(main_game, launcher_token), "pre-login is"),
            ("requests from two counters", ss.check_main, lambda: edit(main_game, second_counter), "list request is"),
            ("enter text not the machine id", ss.check_main, lambda: edit(main_game, not_machine_id),
             "entry request is"),
            ("ping echo ends the connection", ss.check_main, lambda: edit(main_game, echo_ends), "closed"),
            ("ping not echoed", ss.check_main, lambda: edit(main_game, unechoed), "not echoed"),
            ("no ping before the entry", ss.check_main, lambda: edit(main_game, no_ping), "no ping"),
            ("admission flag 1 taken as admitted", ss.check_chain, lambda: edit(chain_game, admitted_on_flag_1),
             "after a refused admission"),
            ("refused connection left to the peer", ss.check_chain, lambda: edit(chain_game, closed_by_peer),
             "not closed by the client"),
            ("no second list after the other world", ss.check_chain,
             lambda: edit(chain_game, other_world_answered_by_close), "second list"),
        ]
        for what, check, make, words in cases:
            with self.subTest(what):
                with self.assertRaises(e2e.CheckFailed) as caught:
                    check(make())
                self.assertIn(words, str(caught.exception))

    def test_the_entry_pattern(self):
        self.assertRegex(entry(3), ss.entry_pattern(3))
        self.assertNotRegex(entry(3), ss.entry_pattern(4))
        self.assertNotRegex(entry(3, MACHINE[:-2]), ss.entry_pattern())
        self.assertEqual(1, ss.next_sequence(32767))
        self.assertEqual(2, ss.next_sequence(1))


def picture(width, height, fill=(0, 0, 0)):
    r, g, b = fill
    return e2e.Picture(width, height, bytearray(bytes((b, g, r, 0)) * (width * height)))


def paint(p, rect, rgb):
    r, g, b = rgb
    for y in range(rect[1], rect[3]):
        for x in range(rect[0], rect[2]):
            i = (y * p.width + x) * 4
            p.bgrx[i:i + 3] = bytes((b, g, r))


class ScreenChecks(unittest.TestCase):
    def test_figure_hue(self):
        for rgb, figure in (((255, 0, 255), True), ((128, 20, 120), True), ((48, 9, 48), True),
                            ((47, 0, 47), False), ((255, 60, 255), False), ((255, 0, 180), False),
                            ((200, 0, 160), True), ((128, 128, 128), False), ((0, 0, 0), False)):
            with self.subTest(rgb=rgb):
                self.assertEqual(figure, ss.is_figure(*rgb))

    def test_places_in_the_full_screen_client(self):
        client = (0, 0, 1280, 1024)
        self.assertEqual((208, 180, 1072, 844), ss.dialog_rect(client))
        self.assertEqual((690, 252, 1032, 804), ss.preview_rect(client))
        self.assertEqual((10, 20, 874, 684), ss.dialog_rect((-198, -160, 1082, 864)))

    def test_list_screen_counts_the_figure_inside_and_outside(self):
        client = (0, 0, 1280, 1024)
        shot = picture(1280, 1024)
        paint(shot, (800, 400, 830, 420), (200, 10, 190))      # 600 pixels in the preview
        text = "[5002] [5002] [5002]"
        self.assertEqual([], ss.list_screen(shot, client, text))
        self.assertIn("[5002] not read", ss.list_screen(shot, client, "[5002] [50O2]")[0])
        paint(shot, (100, 100, 101, 101), (200, 10, 190))      # one outside the dialog
        self.assertIn("outside the dialog", " ".join(ss.list_screen(shot, client, text)))
        small = picture(1280, 1024)
        paint(small, (800, 400, 820, 420), (200, 10, 190))      # 400 pixels
        self.assertEqual(1, len(ss.list_screen(small, client, lambda: self.fail("read before the figure"))))
        paint(small, (800, 420, 820, 430), (200, 10, 190))
        wrong = ss.list_screen(small, client, "[5002] [5005] [5002]")
        self.assertEqual(["[5005] shown"], wrong)

    def test_ids_read_need_two(self):
        self.assertEqual({2585: 2, 12: 1}, ss.ids_read("[2585] [2585] [12] 2585]"))
        self.assertTrue(ss.shown("x[30601]y [30601]", 30601))
        self.assertFalse(ss.shown("[30601] [3060] [306011]", 30601))


class Ocr(unittest.TestCase):
    """Reads ids drawn as the client draws them, unsmoothed, in the Hangul font: white
    on a box's blue over a tile, black on the title band's green; the
    region is cropped, keyed, scaled and read as the rows read the screen."""

    def drawn(self, out, box, fill, text):
        convert = ss.image_magick()
        path = os.path.join(out, "text.png")
        result = subprocess.run([convert, "-size", "300x40", "xc:" + box, "+antialias", "-font", HANGUL_FONT, "-fill", fill,
                                 "-pointsize", "14", "-annotate", "+8+24", text, path],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
        self.assertEqual(0, result.returncode, result.stderr)
        rgb = os.path.join(out, "text.rgb")
        subprocess.run([convert, path, "-depth", "8", "rgb:" + rgb], check=True)
        with open(rgb, "rb") as f:
            data = f.read()
        shot = picture(400, 100, (110, 30, 28))
        for y in range(40):
            for x in range(300):
                r, g, b = data[(y * 300 + x) * 3:(y * 300 + x) * 3 + 3]
                i = ((y + 30) * 400 + x + 50) * 4
                shot.bgrx[i:i + 3] = bytes((b, g, r))
        return shot

    def test_ids_drawn_in_a_box_and_in_the_title_are_read(self):
        ss.tesseract()
        if not os.path.exists(HANGUL_FONT):
            self.fail("no Hangul font at %s (fonts-nanum)" % HANGUL_FONT)
        out = tempfile.mkdtemp()
        try:
            for key, box, fill, number in (("light", "#5688f4", "white", 2585), ("dark", "#60f864", "black", 5002)):
                with self.subTest(key=key):
                    shot = self.drawn(out, box, fill, "[%d] [%d] [%d] \ud56d\uad6c 7" % ((number,) * 3))
                    text = ss.ocr(shot, (40, 20, 360, 80), out, key, key=key)
                    self.assertTrue(ss.shown(text, number), text)
                    with open(os.path.join(out, key + ".txt")) as f:
                        self.assertEqual(text, f.read())
                    self.assertTrue(os.path.exists(os.path.join(out, key + ".png")))
            self.assertFalse(ss.shown(ss.ocr(picture(64, 64), (0, 0, 64, 64), out, "empty", key="light"), 2585))
        finally:
            shutil.rmtree(out)


if __name__ == "__main__":
    unittest.main()
