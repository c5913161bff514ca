"""A blocking client of the connection kit for the peer's own checks and
benchmarks (test-only code): the client's side of the key exchange, then
enciphered u16 records both ways."""
import secrets
import socket
import struct

from vcekit import (KitSession, BlockCipher, RFC2409_PRIME_1024, key_from_secret, kit_hex,
                    parse_kit_hex)

KIT_VERSION = 0


class KitClient:
    def __init__(self, port, key_length=8, timeout=20):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.key_length = key_length
        self.queue = []
        self.session = None

    def exchange(self):
        """The key exchange; returns the server's status (0: agreed)."""
        self.sock.sendall(struct.pack(">II", KIT_VERSION, self.key_length))
        (status,) = struct.unpack(">I", self.read(4))
        texts = []
        for _ in range(3):
            (n,) = struct.unpack(">I", self.read(4))
            texts.append(self.read(n))
        if status != 0:
            return status
        g, p, y = (parse_kit_hex(t) for t in texts)
        x = secrets.randbits(160) | 1
        mine = kit_hex(pow(g, x, p)).encode()
        self.sock.sendall(struct.pack(">I", len(mine)) + mine)
        key = key_from_secret(pow(y, x, RFC2409_PRIME_1024), self.key_length)
        self.session = KitSession(cipher="blowfish")
        self.session._cipher = BlockCipher("blowfish", key)
        self.session.state = "open"
        return status

    def read(self, n):
        data = bytearray()
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise EOFError("peer closed after %d of %d bytes" % (len(data), n))
            data += chunk
        return bytes(data)

    def send(self, payload):
        self.sock.sendall(self.session.wrap_record(payload))

    def record(self):
        """The next record from the peer."""
        while not self.queue:
            data = self.sock.recv(65536)
            if not data:
                raise EOFError("peer closed")
            self.queue += self.session.feed(data)[1]
        return self.queue.pop(0)

    def close(self):
        self.sock.close()
