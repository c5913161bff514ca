#!/usr/bin/python3
"""The peer's own checks: what it does with a client that misbehaves in the
key exchange, and the largest record through the control port. Runs the peer
in this process on loopback; every wait is on a socket, never on time."""
import asyncio
import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import peer as peer_module  # noqa: E402
from vcekit import KitSession  # noqa: E402

HELLO = struct.pack(">II", 0, 8)
# A guard against a peer that never answers; the checks never reach it.
GUARD_SECONDS = 20


def reply(text):
    return struct.pack(">I", len(text)) + text


class KitSessionReplyTest(unittest.TestCase):
    def test_bad_replies_fail_the_session_with_an_error_line(self):
        cases = [
            ("empty", reply(b""), "error bad client public key length 0"),
            ("not hex", reply(b"XYZ123"), "error bad client public key text"),
            ("not ascii", reply(b"\xff\xfe"), "error bad client public key text"),
            ("too long", struct.pack(">I", 1023), "error bad client public key length 1023"),
        ]
        for name, data, line in cases:
            with self.subTest(name):
                session = KitSession()
                session.feed(HELLO)
                _, records, lines = session.feed(data)
                self.assertEqual([line], lines)
                self.assertEqual([], records)
                self.assertIsNotNone(session.failed)

    def test_a_good_reply_opens_the_session(self):
        session = KitSession()
        session.feed(HELLO)
        _, _, lines = session.feed(reply(b"1F"))
        self.assertEqual("reply publen=2", lines[0])
        self.assertEqual("open", session.state)


class PeerWireTest(unittest.TestCase):
    def run_async(self, coroutine):
        asyncio.run(asyncio.wait_for(coroutine, GUARD_SECONDS))

    async def started(self):
        p = peer_module.Peer()
        game, ctl = await peer_module.start_servers(p, 0, 0)
        return p, game, ctl

    def test_bad_reply_is_logged_and_the_connection_closed(self):
        async def body():
            for text in (b"", b"not hex!"):
                p, game, ctl = await self.started()
                r, w = await asyncio.open_connection("127.0.0.1", game.sockets[0].getsockname()[1])
                w.write(HELLO)
                w.write(reply(text))
                await w.drain()
                rest = await r.read()  # everything up to the peer's close
                self.assertTrue(r.at_eof())
                self.assertGreater(len(rest), 0)  # the server parameters came first
                self.assertEqual("closed kit error", p.transcript[-1])
                self.assertTrue(p.transcript[-2].startswith("error bad client public key"), p.transcript)
                w.close()
                game.close()
                ctl.close()

        self.run_async(body())

    def test_control_port_carries_the_largest_record(self):
        async def body():
            p, game, ctl = await self.started()
            cr, cw = await asyncio.open_connection("127.0.0.1", ctl.sockets[0].getsockname()[1])
            cw.write(b"next cipher=none\n")
            await cw.drain()
            self.assertEqual(b"ok\n", await cr.readline())
            # A plain connection: the record comes as u16 length + payload.
            r2, w2 = await asyncio.open_connection("127.0.0.1", game.sockets[0].getsockname()[1])
            payload = bytes(i & 0xFF for i in range(36862))
            while p.current is None:  # until the peer has taken the connection
                await asyncio.sleep(0)
            cw.write(b"send " + payload.hex().encode() + b"\n")
            await cw.drain()
            self.assertEqual(b"ok\n", await cr.readline())
            (n,) = struct.unpack(">H", await r2.readexactly(2))
            self.assertEqual(36862, n)
            self.assertEqual(payload, await r2.readexactly(n))
            # One byte more than a u16 length holds is refused, not cut.
            cw.write(b"send " + bytes(65536).hex().encode() + b"\n")
            await cw.drain()
            self.assertTrue((await cr.readline()).startswith(b"err record of 65536 bytes"))
            for writer in (w2, cw):
                writer.close()
            game.close()
            ctl.close()

        self.run_async(body())


if __name__ == "__main__":
    unittest.main()
