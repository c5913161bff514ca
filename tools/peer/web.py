"""The repair site (HTTP) and the token service (HTTPS).

The repair list is a sequence of little-endian records, one per file:
part count, flags, CRC-32, size, two FILETIMEs, name, then the part
descriptions; it goes out in the packed-file envelope ("MWC" 0x1A, u32
inflated size, u32 packed size, zlib stream). Sizes and name lengths are
variable numbers (one byte below 0xFF, else 0xFF and a u16 below 0xFFFF,
else 0xFF, 0xFFFF and a u32).

Publishing kinds of a file: "whole" (one part, stored unpacked, flag 0x40),
"packed" (one part in the envelope) and "parts" (three parts, each packed).
"""
import json
import os
import struct
import zlib

ENVELOPE_MAGIC = 0x1A43574D
FLAG_UNPACKED = 0x40
PART_COUNT = 3
MAX_LIST_BYTES = 16 << 20   # the client stops a list download past this
LONG_PART_BYTES = 50000     # served for a part listed with LONG_PART_LISTED bytes
LONG_PART_LISTED = 4
MAX_HEAD = 16384            # request line and headers
MAX_BODY = 65536
TOKEN_PATH = "/api/v1/secured/tokens/exchange/MRV"
REASONS = {200: "OK", 400: "Bad Request", 401: "Unauthorized", 404: "Not Found"}


def envelope(data):
    stream = zlib.compress(data, 9)
    return struct.pack("<III", ENVELOPE_MAGIC, len(data), len(stream)) + stream


def varnum(n):
    if n < 0xFF:
        return bytes([n])
    if n < 0xFFFF:
        return b"\xff" + struct.pack("<H", n)
    return b"\xff\xff\xff" + struct.pack("<I", n)


def crc32(data):
    return zlib.crc32(data) & 0xFFFFFFFF


def named(name):
    return varnum(len(name)) + name


class Site:
    """The list (plain and enveloped) and the published parts by URL name."""

    def __init__(self, values):
        site = values["repair_site"]
        folder = values.site_folder()
        self.created, self.modified = site["created"], site["modified"]
        self.sources = []
        for f in site["files"]:
            with open(os.path.join(folder, *f["name"].split("/")), "rb") as h:
                self.sources.append((f["name"], h.read(), f.get("publish", "whole")))
        self.parts = {}     # URL name under /files/ -> bytes
        self.files = {}     # listed name -> (crc, size, [(part name, size, crc)])
        self.good = self.records()

    def record(self, rel, data, publish, listed=None, crc=None):
        """One list record; publishes its parts."""
        listed = listed or rel.replace("/", "\\").encode("ascii")
        crc = crc32(data) if crc is None else crc
        count = 0 if publish in ("whole", "packed") else PART_COUNT
        flags = FLAG_UNPACKED if publish == "whole" else 0
        rec = (bytes([count, flags]) + struct.pack("<I", crc) + varnum(len(data))
               + struct.pack("<QQ", self.created, self.modified) + named(listed))
        if count == 0:
            bodies = [(rel if publish == "whole" else rel + ".z",
                       data if publish == "whole" else envelope(data))]
        else:
            step = max(1, (len(data) + PART_COUNT - 1) // PART_COUNT)
            bodies = [("%s.%03d" % (rel, i), envelope(data[i * step:(i + 1) * step]))
                      for i in range(PART_COUNT)]
        shown = []
        for part, body in bodies:
            if count:
                rec += bytes([0]) + struct.pack("<I", 0) + varnum(0)
            rec += struct.pack("<I", crc32(body)) + varnum(len(body)) + named(part.encode("ascii"))
            self.parts[part] = body
            shown.append((part, len(body), crc32(body)))
        self.files[listed.decode("ascii")] = (crc, len(data), shown)
        return rec

    def extra_record(self, listed, part, data, body, listed_part_size=None):
        """A whole-published record that is not part of the site's files."""
        size = len(body) if listed_part_size is None else listed_part_size
        return (bytes([0, FLAG_UNPACKED]) + struct.pack("<I", crc32(data)) + varnum(len(data))
                + struct.pack("<QQ", self.created, self.modified) + named(listed)
                + struct.pack("<I", crc32(body)) + varnum(size) + named(part))

    def large_list(self, count):
        """A generated list of COUNT whole-published files (for the
        benchmark), enveloped; kept for the next ask of the same size."""
        if getattr(self, "_large", (None,))[0] != count:
            out = b"".join(self.extra_record(b"bench\\%05d.bin" % i, b"bench/%05d.bin" % i,
                                             b"%08d" % i, b"%08d" % i) for i in range(count))
            self._large = (count, envelope(out))
        return self._large[1]

    def records(self, bad_crc=False):
        out = b""
        for i, (rel, data, publish) in enumerate(self.sources):
            crc = crc32(data) ^ 0xFFFFFFFF if bad_crc and i == 0 else None
            out += self.record(rel, data, publish, crc=crc)
        return out

    def listing(self, faults):
        """The list as served now, after the repair-* switches."""
        if faults.take("repair-bad-name"):
            saved = dict(self.files)
            plain = self.good + self.record("x", b"x", "whole", listed=b"n" * 260)
            self.files = saved
            self.parts.pop("x", None)
            return envelope(plain)
        if faults.take("repair-bad-crc"):
            # Listed with a CRC that the joined parts do not give.
            plain = self.records(bad_crc=True)
            self.records()
            return envelope(plain)
        if faults.take("repair-truncated"):
            return envelope(self.good[:-3])
        if faults.take("repair-bad-part"):
            # A listed file whose part names a path outside the work folder.
            return envelope(self.good + self.extra_record(b"data\\evil.txt", b"a/..\\x", b"evil", b"evil"))
        if faults.take("repair-long-part"):
            # A part that runs past the size the list gives for it.
            body = b"L" * LONG_PART_BYTES
            self.parts["long.bin"] = body
            return envelope(self.good + self.extra_record(b"data\\long.txt", b"long.bin", body, body,
                                                          listed_part_size=LONG_PART_LISTED))
        large = faults.take("repair-large")
        if large is not None:
            return self.large_list(int(large.value, 0))
        if faults.take("repair-oversize"):
            return b"\0" * (MAX_LIST_BYTES + 1)
        if faults.take("repair-plain"):
            return self.good
        return envelope(self.good)


def token_line(values):
    t = values["token"]
    return json.dumps({"data": {"access_token": t["access_token"], "expires_in": t["expires_in"]},
                       "refresh_token": t["refresh_token"], "age": t["age"],
                       "userInfoExt": {"userName": t["user_name"], "x": 0}},
                      separators=(",", ":"))


def response(status, body, content_type="application/octet-stream"):
    head = ("HTTP/1.0 %d %s\r\nContent-Type: %s\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
            % (status, REASONS.get(status, "Status"), content_type, len(body)))
    return head.encode("ascii") + body


class BadRequest(ValueError):
    pass


async def read_request(reader):
    """(method, path, headers dict with lower-case names, body); raises
    BadRequest for anything malformed or too large."""
    head = bytearray()
    while b"\r\n\r\n" not in head:
        chunk = await reader.read(4096)
        if not chunk:
            raise BadRequest("closed inside the request head")
        head += chunk
        if len(head) > MAX_HEAD + 4096:
            raise BadRequest("request head too long")
    raw, _, rest = bytes(head).partition(b"\r\n\r\n")
    if len(raw) > MAX_HEAD:
        raise BadRequest("request head too long")
    lines = raw.decode("latin-1").split("\r\n")
    words = lines[0].split(" ")
    if len(words) != 3 or not words[2].startswith("HTTP/"):
        raise BadRequest("bad request line")
    headers = {}
    for line in lines[1:]:
        k, sep, v = line.partition(":")
        if not sep:
            raise BadRequest("bad header line")
        headers[k.strip().lower()] = v.strip()
    try:
        length = int(headers.get("content-length", "0"))
    except ValueError:
        raise BadRequest("bad content length") from None
    if length < 0 or length > MAX_BODY:
        raise BadRequest("content length %d" % length)
    body = bytearray(rest[:length])
    while len(body) < length:
        chunk = await reader.read(length - len(body))
        if not chunk:
            raise BadRequest("closed inside the body")
        body += chunk
    return words[0], words[1], headers, bytes(body)


class Routes:
    """Answers of the two web listeners: (status, body)."""

    def __init__(self, values, faults, site):
        self.v, self.faults, self.site = values, faults, site

    def repair(self, method, path):
        if method != "GET":
            return 404, b""
        if path == "/repair.lst":
            if self.faults.take("repair-404"):
                return 404, b""
            return 200, self.site.listing(self.faults)
        if path.startswith("/files/"):
            body = self.site.parts.get(path[len("/files/"):])
            if body is not None:
                return 200, body
        return 404, b""

    def token(self, method, path):
        if method != "POST" or path != TOKEN_PATH:
            return 404, b""
        if self.faults.take("token-refused"):
            return 401, b'{"error":"invalid_token"}'
        return 200, token_line(self.v).encode("ascii")
