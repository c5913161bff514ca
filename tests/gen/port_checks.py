"""Checking readers of the ground device, blob, sky and weather files, written
from the formats apart from the generator: each returns the set of faults it
finds (short names), empty for a sound file. Every count, offset and span is
checked against the bytes that hold it."""

import struct

DEVICE_HEADER = 52
OBJECT_HEADER = 92
FVF_SIZES = {0x002: 12, 0x006: 16, 0x010: 12, 0x040: 4, 0x100: 8}
MAX_LEVELS = 10


def u32s(data, at, n):
    return struct.unpack_from("<%dI" % n, data, at)


def inside(offset, size, total):
    return 0 <= offset and 0 <= size and offset + size <= total


def fvf_stride(fvf):
    size = 0
    for bit, n in FVF_SIZES.items():
        if fvf & bit == bit:
            size += n
    if fvf & 0x006 == 0x006:
        size -= 12  # XYZB1 already counts the position
    return size


def encloses(outer, inner, slack=1e-3):
    return all(outer[i] <= inner[i] + slack for i in range(3)) and all(outer[3 + i] + slack >= inner[3 + i]
                                                                         for i in range(3))


def walk_tree(nodes, leaf_ok, faults, name):
    """nodes: [(box6, first, second)]; every node reached once from the root,
    children not 0 and inside the array, each inner box holding its children's.
    Returns the leaf values in walk order."""
    if not nodes:
        return []
    seen = set()
    leaves = []
    stack = [0]
    while stack:
        i = stack.pop()
        if i in seen:
            faults.add(name + " cycle")
            return leaves
        seen.add(i)
        box, first, second = nodes[i]
        if second == 0:
            if not leaf_ok(first):
                faults.add(name + " leaf")
            leaves.append((first, box))
            continue
        for c in (first, second):
            if c == 0 or c >= len(nodes):
                faults.add(name + " child")
                return leaves
            if not encloses(box, nodes[c][0]):
                faults.add(name + " box")
        stack += [second, first]
    if len(seen) != len(nodes):
        faults.add(name + " unreached")
    return leaves


# --- texture section --------------------------------------------------------------

def texture_section(data, offset, size):
    """(faults, [(code, width, height, stored, total)])."""
    faults = set()
    if not inside(offset, size, len(data)) or size < 12:
        return {"texture section"}, None
    end = offset + size
    n = u32s(data, offset + 8, 1)[0]
    if 12 + 4 * n > size:
        return {"texture count"}, None
    textures = []
    for rel in u32s(data, offset + 12, n):
        at = offset + rel
        if not inside(at, 12, end):
            faults.add("texture record")
            continue
        code, w, h, _, stored, total, _ = struct.unpack_from("<IHHBBBB", data, at)
        chain = max(w, h).bit_length()
        if w == 0 or h == 0 or stored == 0 or stored > total or total > chain:
            faults.add("texture levels")
        if total > MAX_LEVELS:
            faults.add("texture levels")
        per = {20: 3, 21: 4}.get(code, 1)
        pixels = sum(max(1, w >> k) * max(1, h >> k) * per for k in range(stored))
        if not inside(at + 12, pixels, end):
            faults.add("texture pixels")
        textures.append((code, w, h, stored, total))
    return faults, textures


# --- device file -----------------------------------------------------------------------

def device_header(data):
    return dict(zip(("word0", "version", "field_id", "dir_off", "objects", "tree_off", "tree_count",
                     "section_off", "section_size", "vb_off", "vb_count", "ib_off", "ib_count"),
                    u32s(data, 0, 13)))


def device_file(data, field_id):
    """(faults, parsed) where parsed holds the header, buffers, textures, objects and tree."""
    if len(data) < DEVICE_HEADER:
        return {"header"}, None
    h = device_header(data)
    faults = set()
    if h["version"] != 1:
        faults.add("version")
    if h["field_id"] != field_id:
        faults.add("field id")
    for off, count, row in (("dir_off", "objects", 8), ("tree_off", "tree_count", 28), ("vb_off", "vb_count", 16),
                            ("ib_off", "ib_count", 8)):
        if not inside(h[off], h[count] * row, len(data)):
            faults.add("table outside")
    if faults:
        return faults, None
    tex_faults, textures = texture_section(data, h["section_off"], h["section_size"])
    faults |= tex_faults
    vbs = []
    for i in range(h["vb_count"]):
        off, size, fvf, stride = u32s(data, h["vb_off"] + 16 * i, 4)
        if not inside(off, size, len(data)):
            faults.add("buffer row")
        if stride != fvf_stride(fvf) or stride == 0 or size % stride:
            faults.add("vertex stride")
        vbs.append((off, size, fvf, stride))
    ibs = []
    for i in range(h["ib_count"]):
        off, size = u32s(data, h["ib_off"] + 8 * i, 2)
        if not inside(off, size, len(data)) or size % 2:
            faults.add("buffer row")
        ibs.append((off, size))
    objects = []
    for i in range(h["objects"]):
        off, size = u32s(data, h["dir_off"] + 8 * i, 2)
        if not inside(off, size, len(data)):
            faults.add("directory")
            objects.append(None)
            continue
        o_faults, o = object_block(data[off:off + size], textures, vbs, ibs, data)
        faults |= o_faults
        objects.append(o)
    tree = []
    for i in range(h["tree_count"]):
        vals = struct.unpack_from("<6fHH", data, h["tree_off"] + 28 * i)
        tree.append((vals[:6], vals[6], vals[7]))
    leaves = walk_tree(tree, lambda v: v < h["objects"], faults, "tree")
    named = [v for v, _ in leaves]
    if not faults and sorted(named) != list(range(h["objects"])):
        faults.add("tree objects")
    for v, box in leaves:
        if v < len(objects) and objects[v] and not encloses(box, objects[v]["world_box"]):
            faults.add("tree box")
    return faults, dict(header=h, textures=textures, vbs=vbs, ibs=ibs, objects=objects, tree=tree)


def object_block(block, textures, vbs, ibs, data):
    faults = set()
    if len(block) < OBJECT_HEADER:
        return {"block header"}, None
    (_, cls, kind, flags, node_count, _, count, *rest) = struct.unpack_from("<HBBBBHH6HH6f6fIIIII", block)
    ends = rest[:6]
    local_box, world_box = tuple(rest[7:13]), tuple(rest[13:19])
    node_off, matrix_off, anim_off, subset_off, render = rest[19:24]
    o = dict(cls=cls, kind=kind, flags=flags, nodes=node_count, count=count, ends=ends, local_box=local_box,
             world_box=world_box, render=render, subsets=[], anim_rows=[], plane=None, collision=None)
    render_end = render if render else len(block)
    if render_end > len(block) or render_end < OBJECT_HEADER:
        return {"render size"}, o
    if cls not in (0, 1, 2):
        faults.add("object class")
    if node_count == 0 or not inside(node_off, 2 * node_count, render_end):
        return faults | {"node table"}, o
    nodes = [struct.unpack_from("<BB", block, node_off + 2 * i) for i in range(node_count)]
    if any(p >= i for i, (p, _) in enumerate(nodes) if i > 0):
        faults.add("node parent")
    matrices = max(m for _, m in nodes) + 1
    if not inside(matrix_off, 64 * matrices, render_end):
        faults.add("matrix table")
    if list(ends) != sorted(ends) or ends[-1] > count:
        faults.add("subset ranges")
    if not inside(subset_off, 24 * count, render_end):
        return faults | {"subset table"}, o
    if cls == 2:
        if render_end < OBJECT_HEADER + 16:
            faults.add("wall plane")
        else:
            o["plane"] = struct.unpack_from("<4f", block, OBJECT_HEADER)
            if not any(o["plane"][:3]):
                faults.add("wall plane")
    if kind in (0, 4, 5, 6, 7) and node_count < 3:
        faults.add("controller nodes")
    for i in range(count):
        s = struct.unpack_from("<HHBBBBBBBBIHHHH", block, subset_off + 24 * i)
        (sflags, texture, address, row, vb, ib, world, _, blend, switch, base, low, n, start, tris) = s
        o["subsets"].append(s)
        if textures is not None and texture >= len(textures):
            faults.add("subset texture")
        if vb >= len(vbs) or ib >= len(ibs):
            faults.add("subset buffer")
            continue
        if world >= node_count or (blend != 0xFF and blend >= node_count):
            faults.add("subset node")
        if row != 0xFF:
            if not inside(anim_off + 8 * row, 8, render_end):
                faults.add("animation row")
            else:
                cols, rows, fps = struct.unpack_from("<HHf", block, anim_off + 8 * row)
                o["anim_rows"].append((cols, rows, fps))
                if cols == 0 or rows == 0 or fps <= 0:
                    faults.add("animation row")
        vb_off, vb_size, _, stride = vbs[vb]
        ib_off, ib_size = ibs[ib]
        if base + low + n > vb_size // stride or 2 * (start + 3 * tris) > ib_size:
            faults.add("subset range")
            continue
        indices = struct.unpack_from("<%dH" % (3 * tris), data, ib_off + 2 * start)
        if any(not low <= x < low + n for x in indices):
            faults.add("subset indices")
    if render:
        if not inside(render, 8, len(block)):
            return faults | {"collision"}, o
        a, b = u32s(block, render, 2)
        if a % 3 or not inside(render + 8, 12 * a + 32 * b, len(block)):
            return faults | {"collision"}, o
        points = [struct.unpack_from("<3f", block, render + 8 + 12 * i) for i in range(a)]
        at = render + 8 + 12 * a
        tree = []
        for i in range(b):
            vals = struct.unpack_from("<6fII", block, at + 32 * i)
            tree.append((vals[:6], vals[6], vals[7]))
        leaves = walk_tree(tree, lambda v: v % 3 == 0 and v + 3 <= a, faults, "collision")
        for first, box in leaves:
            for p in points[first:first + 3]:
                if not encloses(box, p + p):
                    faults.add("collision box")
        o["collision"] = (points, tree)
    return faults, o


# --- blob file ------------------------------------------------------------------------------------

def blob_file(data):
    if len(data) < 20:
        return {"header"}, None
    _, _, pack_len, v_off, v_len = u32s(data, 0, 5)
    faults = set()
    if not inside(20, pack_len, len(data)):
        return {"pack outside"}, None
    tex_faults, textures = texture_section(data, 20, pack_len)
    faults |= tex_faults
    if textures == []:
        faults.add("no texture")
    if not inside(v_off, v_len, len(data)):
        return faults | {"vertices outside"}, None
    if v_len < 36 * 20 or v_len % 20:
        faults.add("vertex count")
    vertices = [struct.unpack_from("<5f", data, v_off + 20 * i) for i in range(v_len // 20)]
    return faults, dict(textures=textures, vertices=vertices)


# --- sky and weather files -----------------------------------------------------------------------

def packed_key(data, at):
    """(faults, key) of a 76-byte packed sky key."""
    d = struct.unpack_from("<4B3f", data, at)
    layers = {}
    for name, off in (("A", 16), ("B", 24), ("C", 32), ("A2", 60), ("B2", 68)):
        layers[name] = struct.unpack_from("<4Bf", data, at + off)
    d2 = struct.unpack_from("<4B3f", data, at + 44)
    faults = set()
    if any(layers[n][4] == 0 for n in layers):
        faults.add("sky key height")
    if d[4] in (1.0, -1.0) or d2[4] in (1.0, -1.0):
        faults.add("sky key mie_g")
    return faults, dict(D=d, D2=d2, E=tuple(data[at + 40:at + 44]), **layers)


def pscd(data):
    if len(data) < 20 or data[:4] != b"PSCD":
        return {"magic"}, None
    w, h, n, size = struct.unpack_from("<iiII", data, 4)
    if size != 152:
        return {"record size"}, None
    if n == 0:
        return {"record count"}, None
    if w < 1 or h < 1:
        return {"grid side"}, None
    if 20 + 4 * w * h + 152 * n > len(data):
        return {"grid outside"}, None
    grid = u32s(data, 20, w * h)
    faults = set()
    if any(g >= n for g in grid):
        faults.add("grid entry")
    records = []
    for i in range(n):
        at = 20 + 4 * w * h + 152 * i
        k_faults, key = packed_key(data, at + 28)
        faults |= k_faults
        records.append(dict(water=tuple(data[at:at + 4]), key=key))
    return faults, dict(width=w, height=h, grid=grid, records=records)


def pres(data):
    """(faults, [(offset, size)])."""
    if len(data) < 12 or data[:4] != b"PRES":
        return {"pack magic"}, []
    end, n = u32s(data, 4, 2)
    if n == 0:
        return {"entry count"}, []
    if 12 + 4 * n > len(data):
        return {"entry count"}, []
    if end > len(data):
        return {"end offset"}, []
    starts = u32s(data, 12, n)
    spans = []
    for i, s in enumerate(starts):
        stop = starts[i + 1] if i + 1 < n else end
        if s < 12 + 4 * n or stop < s or stop > end:
            return {"entry outside"}, []
        spans.append((s, stop - s))
    return set(), spans


def cloud_container(data):
    faults, spans = pres(data)
    records = []
    for off, _ in spans:
        if not inside(off, 24, len(data)) or data[off:off + 4] != b"CDPT":
            faults.add("record magic")
            continue
        t_off, t_size, cols, rows = u32s(data, off + 4, 4)
        if not inside(off + t_off, t_size, len(data)):
            faults.add("texture outside")
            continue
        records.append((off + t_off, t_size, cols, rows))
    return faults, records


def star_pack(data):
    faults, spans = pres(data)
    if faults:
        return faults, None
    if len(spans) != 2:
        return {"entry count"}, None
    off, size = spans[0]
    if size < 12 or data[off:off + 4] != b"SVD ":
        return {"star magic"}, None
    n = u32s(data, off + 8, 1)[0]
    if 12 + 20 * n > size:
        return {"star count"}, None
    stars = [struct.unpack_from("<4fI", data, off + 12 + 20 * i) for i in range(n)]
    return set(), dict(stars=stars, texture=spans[1])


def texture_file(data, offset=0, size=None):
    """A texture file (XFTX, or MFTF around XFTX): its image records lie inside it."""
    size = len(data) - offset if size is None else size
    blob = data[offset:offset + size]
    if len(blob) < 20 or blob[:4] != b"XFTX":
        return {"texture magic"}, 0
    n = u32s(blob, 16, 1)[0]
    if 20 + 4 * n > len(blob) or n == 0:
        return {"texture images"}, 0
    for rel in u32s(blob, 20, n):
        if not inside(rel, 12, len(blob)):
            return {"texture images"}, 0
    return set(), n
