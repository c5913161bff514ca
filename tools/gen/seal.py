"""Sealed texts of the sealing library "Vidizizuvu.dll", made the way the
client's library makes them, and the samples that must open in the client:
the launcher's "a:" parameter (a word-cipher record of the launcher address),
the "PL" version and patch-level values of the registry, and a sealed
localisation record.

A sealed text is "V1" and the unpadded URL-safe base64 of an AES-256-GCM blob
(12-byte random nonce, ciphertext, 16-byte tag). Records (Func0101/Func0102)
and texts (Func0201/Func0202) use different associated data; a text's also
carries its 32-bit context number. The key is MRV_SEAL_KEY (64 hex digits)
when set, else the same built-in default as the library.
"""

import base64
import os
import struct

from cryptography.hazmat.primitives.ciphers.aead import AESGCM

NAME = "seal"

KEY_VARIABLE = "MRV_SEAL_KEY"
DEFAULT_KEY_HEX = "6d61726976656c2d7365616c2d6b65792d6275696c742d696e2d64656661756c"
PREFIX = "V1"
RECORD_DOMAIN = b"Vidizizuvu.record.v1"
TEXT_DOMAIN = b"Vidizizuvu.text.v1"
NONCE_BYTES = 12

# The client's context number for credentials and saved login values.
CLIENT_CONTEXT = 0x4D525631
# The localisation record's library parameter (the application's localise code).
LOCALIZE_CONTEXT = 501301

# Stored-format constants of the version values (app/VersionInfo.cpp).
MASK_BASE_BIT = 20
SCRAMBLE_STEP = 0x3B

# The launcher's word cipher (app/CommandLine.cpp deciphers).
KEY_WORD_SALT = 0xA53C96E1
COUNTER_MIX_FACTOR = 0x9E3779B9
M32 = 0xFFFFFFFF


def key():
    value = os.environ.get(KEY_VARIABLE) or DEFAULT_KEY_HEX
    raw = bytes.fromhex(value)
    if len(raw) != 32:
        raise ValueError("%s must be 64 hex digits" % KEY_VARIABLE)
    return raw


def _encode(blob):
    return PREFIX + base64.urlsafe_b64encode(blob).decode("ascii").rstrip("=")


def _decode(text):
    if not text.startswith(PREFIX):
        raise ValueError("not a sealed text")
    body = text[len(PREFIX):]
    return base64.urlsafe_b64decode(body + "=" * (-len(body) % 4))


def _text_domain(context):
    return TEXT_DOMAIN + struct.pack("<I", context & M32)


def _seal(aad, data, nonce=None):
    nonce = nonce or os.urandom(NONCE_BYTES)
    return _encode(nonce + AESGCM(key()).encrypt(nonce, data, aad))


def _open(aad, text):
    blob = _decode(text)
    return AESGCM(key()).decrypt(blob[:NONCE_BYTES], blob[NONCE_BYTES:], aad)


def seal_record(data):
    """Func0101: bytes -> sealed text."""
    return _seal(RECORD_DOMAIN, bytes(data))


def open_record(text):
    return _open(RECORD_DOMAIN, text)


def seal_text(plain, context):
    """Func0201: a text (no zero bytes) under a context number -> sealed text."""
    data = plain.encode("utf-8") if isinstance(plain, str) else bytes(plain)
    if b"\0" in data:
        raise ValueError("a sealed text holds no zero byte")
    return _seal(_text_domain(context), data)


def open_text(text, context):
    return _open(_text_domain(context), text).decode("utf-8")


# --- the launcher's word cipher ------------------------------------------

def substitute(x):
    x ^= x >> 16
    x = (x * 0x7FEB352D) & M32
    x ^= x >> 15
    x = (x * 0x846CA68B) & M32
    x ^= x >> 16
    return x


def xor_fold(data):
    full = len(data) // 4
    value = int.from_bytes(data[full * 4:], "little")
    for i in range(full):
        value ^= int.from_bytes(data[4 * i:4 * i + 4], "little")
    return value


def crypt_record(plain, counter=None, key_value=None, length=None):
    """Word-cipher record of plain bytes: counter, key and length words, the
    text words (the last one partly used) and the check word. Every word
    after the key word takes the next counter value. length overrides the
    enciphered length word (for damaged samples)."""
    rng = os.urandom
    counter = int.from_bytes(rng(4), "little") if counter is None else counter
    key_value = int.from_bytes(rng(4), "little") if key_value is None else key_value

    def encipher(word, ctr):
        return substitute(word ^ ((ctr * COUNTER_MIX_FACTOR) & M32)) ^ key_value

    words = [substitute(counter), substitute(key_value) ^ KEY_WORD_SALT]
    ctr = counter
    words.append(encipher(len(plain) if length is None else length, ctr))
    ctr = (ctr + 1) & M32
    padded = plain + b"\0" * (-len(plain) % 4)
    for i in range(0, len(padded), 4):
        words.append(encipher(int.from_bytes(padded[i:i + 4], "little"), ctr))
        ctr = (ctr + 1) & M32
    words.append(encipher(xor_fold(plain), ctr))
    return struct.pack("<%dI" % len(words), *words)


def launcher_argument(address, record=None):
    """The launcher's flag argument: flag sign, one character, "a:", sealed record."""
    return "-xa:" + seal_record(record if record is not None else crypt_record(address.encode("ascii")))


# --- the version values ---------------------------------------------------

def make_mask(service_code, expansion):
    if expansion == 0:
        return service_code
    mask = service_code | (1 << ((MASK_BASE_BIT + expansion) & 31))
    return (~mask) & M32 if expansion & 1 else mask


def htonl(v):
    return struct.unpack("<I", struct.pack(">I", v & M32))[0]


def version_text(first, second, service_code):
    mask = make_mask(service_code, 0)
    return "%x|%x" % (htonl(first) ^ mask, htonl(second) ^ (~mask & M32))


def pl_value(text, mask, start_key=0x5A):
    """The string value "PL": the inner text sealed under the mask, scrambled
    with a rolling key kept in the first byte, then sealed as a record."""
    inner = seal_text(text, mask).encode("ascii")
    scrambled = bytearray([start_key])
    rolling = start_key
    for b in inner:
        scrambled.append(b ^ rolling)
        rolling = (rolling + SCRAMBLE_STEP) & 0xFF
    return seal_record(bytes(scrambled))


def patch_level_bytes(level, service_code, expansion):
    """The binary value "PL" of key ExpNN: exactly four bytes."""
    return struct.pack("<I", htonl(level) ^ make_mask(service_code, expansion))


# --- the localisation record ------------------------------------------------

def sealed_localize_line(record):
    """The one line of a sealed "Marivel.id": the record sealed as bytes, that
    text sealed once more under the localisation parameter."""
    return seal_text(seal_record(record), LOCALIZE_CONTEXT)


# --- samples ------------------------------------------------------------------

SERVICE_CODE = 503861  # code page 949
VERSION = (3, 17)
PATCH_LEVELS = {1: 5, 2: 0x01020304}
LAUNCHER_ADDRESS = "http://127.0.0.1:8080/servlet/opcmd?launch=1"


def write(out, ctx, broken):
    """samples/sealed.txt: name=value lines the client's tests read."""
    import localize

    record = localize.opened_record(949, b"Marivel Korea")
    lines = [
        ("launcher.address", LAUNCHER_ADDRESS),
        ("launcher.argument", launcher_argument(LAUNCHER_ADDRESS)),
        ("version.service", str(SERVICE_CODE)),
        ("version.first", str(VERSION[0])),
        ("version.second", str(VERSION[1])),
        ("version.pl", pl_value(version_text(VERSION[0], VERSION[1], SERVICE_CODE), SERVICE_CODE)),
        ("text.context", str(CLIENT_CONTEXT)),
        ("text.plain", "marivel-player"),
        ("text.sealed", seal_text("marivel-player", CLIENT_CONTEXT)),
        ("localize.context", str(LOCALIZE_CONTEXT)),
        ("localize.record", record.hex()),
        ("localize.sealed", sealed_localize_line(record)),
    ]
    for expansion, level in PATCH_LEVELS.items():
        lines.append(("patch.%d.level" % expansion, str(level)))
        lines.append(("patch.%d.pl" % expansion, patch_level_bytes(level, SERVICE_CODE, expansion).hex()))
    if broken:
        # Opens fine, but its words are not hexadecimal.
        lines.append(("version.pl_malformed", pl_value("zz|12", SERVICE_CODE)))
        # Only one word where two are needed.
        lines.append(("version.pl_one_word", pl_value("1a2b", SERVICE_CODE)))
        # Length word larger than the text it carries.
        lines.append(("launcher.argument_oversized", launcher_argument(
            None, crypt_record(b"http://x/", length=4000))))
        # Text words cut short: the record ends before its check word.
        lines.append(("launcher.argument_truncated", launcher_argument(
            None, crypt_record(b"http://127.0.0.1/servlet/opcmd")[:-8])))
        # A whole record whose check word does not match.
        bad = bytearray(crypt_record(b"http://127.0.0.1/"))
        bad[-1] ^= 0x40
        lines.append(("launcher.argument_badcheck", launcher_argument(None, bytes(bad))))
    body = "".join("%s=%s\n" % kv for kv in lines)
    ctx.write_file("samples/sealed.txt", body.encode("ascii"))
