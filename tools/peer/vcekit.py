"""Server side of the connection kit: key exchange, stream frames, u16 records.

Sans-I/O: a KitSession is fed the bytes the client sent and answers with the
bytes to send back, the records it completed and transcript lines. It shares
no code with the client; everything here follows the kit's wire format.
"""
import array
import secrets
import struct
import warnings

# Blowfish is what the kit speaks; its deprecation notice is not news here.
warnings.filterwarnings("ignore", message=".*Blowfish.*")
try:  # newer releases keep Blowfish only among the decrepit algorithms
    from cryptography.hazmat.decrepit.ciphers.algorithms import Blowfish
except ImportError:  # pragma: no cover - depends on the installed release
    from cryptography.hazmat.primitives.ciphers.algorithms import Blowfish
from cryptography.hazmat.primitives.ciphers import Cipher, modes
from cryptography.hazmat.primitives.ciphers.algorithms import AES

# RFC 2409 second Oakley group: a 1024-bit prime, generator 2.
RFC2409_PRIME_1024 = int(
    "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD1"
    "29024E088A67CC74020BBEA63B139B22514A08798E3404DD"
    "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245"
    "E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
    "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE65381"
    "FFFFFFFFFFFFFFFF", 16)
GENERATOR = 2
KIT_MAJOR_VERSION = 0

CIPHER_NONE = "none"
CIPHER_BLOWFISH = "blowfish"
CIPHER_RIJNDAEL = "rijndael"

# (block bytes, most real bytes per frame, largest frame accepted)
LIMITS = {CIPHER_BLOWFISH: (8, 32752, 32760), CIPHER_RIJNDAEL: (16, 8168, 8184)}


def kit_hex(value):
    """Upper-case hex, two digits per byte, no leading zero bytes; 0 is '0'."""
    if value == 0:
        return "0"
    return value.to_bytes((value.bit_length() + 7) // 8, "big").hex().upper()


HEX_DIGITS = frozenset(b"0123456789abcdefABCDEF")


def parse_kit_hex(raw):
    """The value of a hex text from the wire, or None when it is not one."""
    if not raw or any(b not in HEX_DIGITS for b in raw):
        return None
    return int(raw.decode("ascii"), 16)


def key_from_secret(secret, key_length):
    raw = b"" if secret == 0 else secret.to_bytes((secret.bit_length() + 7) // 8, "big")
    return (raw[:key_length]).ljust(key_length, b"\0")


def _swap_words(data):
    words = array.array("I", data)
    words.byteswap()
    return words.tobytes()


class BlockCipher:
    """ECB over whole blocks in the kit's byte order."""

    def __init__(self, name, key):
        self.name = name
        if name == CIPHER_BLOWFISH:
            self._cipher = Cipher(Blowfish(key), modes.ECB())
        else:
            # Rijndael connections turn each nibble of 10 or more into nibble - 9.
            mapped = bytes(((h - 9 if h >= 10 else h) << 4) | (l - 9 if l >= 10 else l)
                           for h, l in ((b >> 4, b & 15) for b in key[:16]))
            self._cipher = Cipher(AES(mapped), modes.ECB())

    def encrypt(self, data):
        if self.name == CIPHER_BLOWFISH:
            e = self._cipher.encryptor()
            return _swap_words(e.update(_swap_words(data)) + e.finalize())
        e = self._cipher.encryptor()
        return e.update(data) + e.finalize()

    def decrypt(self, data):
        if self.name == CIPHER_BLOWFISH:
            d = self._cipher.decryptor()
            return _swap_words(d.update(_swap_words(data)) + d.finalize())
        d = self._cipher.decryptor()
        return d.update(data) + d.finalize()


def hostile_params(kind, y_text):
    """Server parameter texts (G, P, Y) for the misbehaving peer."""
    p_text = "%0256x" % RFC2409_PRIME_1024
    table = {
        "glong": ("2" * 63, p_text, y_text),
        "p0": ("2", "0", y_text),
        "p1": ("2", "1", y_text),
        "nonhex": ("2", p_text, "XYZ" + y_text[3:]),
        "peven": ("2", "%0256x" % (RFC2409_PRIME_1024 + 1), y_text),
        "pshort": ("2", "%x" % 0xFFFFFFFB, "2"),
        "gone": ("1", p_text, y_text),
        "yone": ("2", p_text, "1"),
        "ypminus1": ("2", p_text, kit_hex(RFC2409_PRIME_1024 - 1)),
        "pempty": ("2", "", y_text),
    }
    return table[kind]


class KitSession:
    """One client connection as the server sees it."""

    def __init__(self, cipher=CIPHER_BLOWFISH, keylen="auto", status=None, params="good"):
        self.cipher_name = cipher
        self.keylen_setting = keylen
        self.forced_status = status
        self.params_kind = params
        self.key = None
        self.key_length = 0
        self.state = "open" if cipher == CIPHER_NONE else "hello"
        self._in = bytearray()      # bytes as received
        self._plain = bytearray()   # deciphered stream
        self._cipher = None
        self._private = secrets.randbits(160) | 1
        self.failed = None

    # ---- receiving
    def feed(self, data):
        """Returns (bytes to send, completed records, transcript lines)."""
        self._in += data
        out, records, lines = bytearray(), [], []
        progressed = True
        while progressed and self.failed is None:
            progressed = False
            if self.state == "hello" and len(self._in) >= 8:
                version, keylen = struct.unpack(">II", self._in[:8])
                del self._in[:8]
                lines.append("hello version=%d keylen=%d" % (version, keylen))
                out += self._server_params(version, keylen, lines)
                progressed = True
            elif self.state == "reply" and len(self._in) >= 4:
                (c,) = struct.unpack(">I", self._in[:4])
                if c == 0 or c > 1022:
                    self.failed = "bad client public key length %d" % c
                    lines.append("error " + self.failed)
                    break
                if len(self._in) >= 4 + c:
                    raw = bytes(self._in[4:4 + c])
                    del self._in[:4 + c]
                    client_public = parse_kit_hex(raw)
                    if client_public is None:
                        self.failed = "bad client public key text"
                        lines.append("error " + self.failed)
                        break
                    secret = pow(client_public, self._private, RFC2409_PRIME_1024)
                    self.key = key_from_secret(secret, self.key_length)
                    self._cipher = BlockCipher(self.cipher_name, self.key)
                    self.state = "open"
                    lines.append("reply publen=%d" % c)
                    lines.append("key %s" % self.key.hex())
                    progressed = True
            elif self.state == "open":
                if self._cipher is None:
                    self._plain += self._in
                    self._in.clear()
                else:
                    progressed = self._decode_frames(lines)
                records += self._split_records()
        return bytes(out), records, lines

    def _server_params(self, version, keylen, lines):
        if self.keylen_setting == "auto":
            own_keylen = keylen
        else:
            own_keylen = int(self.keylen_setting)
        status = 0
        if version != KIT_MAJOR_VERSION:
            status = 3
        elif keylen != own_keylen:
            status = 4
        if self.forced_status is not None:
            status = int(self.forced_status)
        self.key_length = own_keylen
        y_text = kit_hex(pow(GENERATOR, self._private, RFC2409_PRIME_1024))
        if self.params_kind == "good":
            g, p, y = "2", "%0256x" % RFC2409_PRIME_1024, y_text
        else:
            g, p, y = hostile_params(self.params_kind, y_text)
        msg = struct.pack(">II", status, len(g)) + g.encode()
        msg += struct.pack(">I", len(p)) + p.encode()
        msg += struct.pack(">I", len(y)) + y.encode()
        lines.append("params status=%d kind=%s" % (status, self.params_kind))
        self.state = "reply" if status == 0 else "refused"
        return msg

    def _decode_frames(self, lines):
        block, _, max_frame = LIMITS[self.cipher_name]
        progressed = False
        while len(self._in) >= 8:
            length, real = struct.unpack(">II", self._in[:8])
            if length > max_frame or length % block or real > length:
                self.failed = "bad frame L=%d N=%d" % (length, real)
                lines.append("error " + self.failed)
                return False
            if len(self._in) < 8 + length:
                break
            body = self._cipher.decrypt(bytes(self._in[8:8 + length]))
            del self._in[:8 + length]
            self._plain += body[:real]
            progressed = True
        return progressed

    def _split_records(self):
        records = []
        while len(self._plain) >= 2:
            (n,) = struct.unpack(">H", self._plain[:2])
            if len(self._plain) < 2 + n:
                break
            records.append(bytes(self._plain[2:2 + n]))
            del self._plain[:2 + n]
        return records

    # ---- sending
    def wrap_stream(self, plain):
        """Frames (or passes through) plain stream bytes for the wire."""
        if self._cipher is None:
            return plain
        block, max_real, _ = LIMITS[self.cipher_name]
        out = bytearray()
        for i in range(0, len(plain), max_real):
            chunk = plain[i:i + max_real]
            length = len(chunk) // block * block + block
            out += struct.pack(">II", length, len(chunk))
            out += self._cipher.encrypt(chunk.ljust(length, b"\0"))
        return bytes(out)

    def wrap_record(self, payload):
        return self.wrap_stream(struct.pack(">H", len(payload)) + payload)
