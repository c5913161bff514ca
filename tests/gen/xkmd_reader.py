"""A model-file reader for the tests, written from the file format alone (not
from the generator): it reads a file the way the client's model creator does
(header, main image with its tail, upgrade of older versions, the two blocks)
and refuses what a careful reader must refuse: every offset, count and index
is checked against the table or block it names."""

import struct


class Refused(Exception):
    pass


def u16(b, at):
    return struct.unpack_from("<H", b, at)[0]


def u32(b, at):
    return struct.unpack_from("<I", b, at)[0]


# Material flag bits the upgrade from "0210" clears and sets.
UPGRADE_CLEAR = (1 << 8) | (1 << 10) | (1 << 11) | (1 << 12) | (1 << 14) | (1 << 15)
UPGRADE_SET = (1 << 9) | (1 << 13)


class Read:
    """What a read gives: the main image (upgraded to "0211"), the blocks and
    the decoded tables."""

    def __init__(self):
        self.version = None
        self.image = None
        self.vertices = None
        self.indices = None
        self.meshes = []
        self.parts = []  # (translucent, dict)
        self.frames = []
        self.nodes = []
        self.attach = None
        self.colour_count = 0
        self.material_count = 0


def _need(cond, why):
    if not cond:
        raise Refused(why)


def read(data):
    _need(len(data) >= 128, "header under 128 bytes")
    _need(data[:4] == b"XKMD", "magic")
    version = data[4:8]
    _need(all(0x30 <= c <= 0x39 for c in version) and version >= b"0200", "version below 0200")
    _need(u16(data, 0x12) == 0, "load tag set in the file")
    total, V, I = u32(data, 8), u32(data, 0x40), u32(data, 0x44)
    T, VAT, IAT = u32(data, 0x7C), u32(data, 0x74), u32(data, 0x78)
    _need(total <= len(data), "total past the file")
    _need(V + I <= total, "total smaller than the blocks")
    main = total - V - I
    _need(main >= 128, "main image under the header")
    if main > T:
        tail = 0
    else:
        _need(T <= total, "tail offset past the end")
        tail = total - T - (V if T < VAT else 0) - (I if T < IAT else 0)
        _need(0 <= tail <= main - 128, "tail longer than the main image")
    _need(VAT + V <= total and IAT + I <= total, "a block outside the file")
    image = bytearray(data[:main - tail])
    if tail:
        image += data[T:T + tail]
    _need(len(image) == main, "short main image")
    r = Read()
    r.vertices, r.indices = data[VAT:VAT + V], data[IAT:IAT + I]

    mesh_count, frame_count = u16(image, 0x2C), u16(image, 0x30)
    colour_count, material_count, anim_count = u16(image, 0x32), u16(image, 0x34), u16(image, 0x36)
    opaque_count, translucent_count = u32(image, 0x38), u32(image, 0x3C)

    def table(offset_at, size, optional=False):
        at = u32(image, offset_at)
        if optional and at == 0:
            return 0
        _need(128 <= at and at + size <= main, "table at 0x%02x outside the image" % offset_at)
        return at

    meshes_at = table(0x4C, 52 * mesh_count)
    frames_at = table(0x58, 44 * frame_count)
    materials_at = table(0x64, 32 * material_count)
    colour_at = table(0x60, 4 * colour_count, optional=True)
    anim_at = table(0x68, 4 * anim_count, optional=True)
    opaque_at = table(0x6C, 4 * opaque_count)
    translucent_at = table(0x70, 4 * translucent_count)
    nodes_at = table(0x54, 0)
    matrices_at = table(0x50, 0)
    _need(colour_count == 0 or colour_at, "colour materials without table")
    _need(anim_count == 0 or anim_at, "layer animations without table")
    # The node count is not stored: the node table runs up to the next table.
    later = [u32(image, o) for o in range(0x48, 0x74, 4) if u32(image, o) > nodes_at]
    node_count = (min(later) - nodes_at) // 8 if later else (main - nodes_at) // 8
    _need(matrices_at + 64 * node_count <= main, "matrix table shorter than the nodes")

    if version != b"0211":
        for i in range(mesh_count):
            p = meshes_at + 52 * i
            if version <= b"0200":
                struct.pack_into("<I", image, p + 0x0C, (u32(image, p + 0x0C) + p - IAT) & 0xFFFFFFFF)
                struct.pack_into("<I", image, p + 0x24, (u32(image, p + 0x24) + p - VAT) & 0xFFFFFFFF)
        if version <= b"0210":
            for i in range(material_count):
                p = materials_at + 32 * i
                struct.pack_into("<I", image, p, (u32(image, p) & ~UPGRADE_CLEAR) | UPGRADE_SET)
        image[4:8] = b"0211"
    r.version, r.image = version, bytes(image)
    r.colour_count, r.material_count = colour_count, material_count

    for i in range(mesh_count):
        p = meshes_at + 52 * i
        fvf, stride, count, voff = struct.unpack_from("<4I", image, p)
        fmt, icount, ioff = struct.unpack_from("<3I", image, p + 0x1C)
        _need(voff + count * stride <= V, "mesh %d vertices leave the block" % i)
        size = {101: 2, 102: 4}.get(fmt, 0)
        if size:
            _need(ioff + icount * size <= I, "mesh %d indices leave the block" % i)
            idx = struct.unpack_from("<%d%s" % (icount, "H" if size == 2 else "I"), r.indices, ioff)
        else:
            idx = ()
        r.meshes.append(dict(fvf=fvf, stride=stride, count=count, voff=voff, format=fmt, indices=idx))

    for i in range(frame_count):
        p = frames_at + 44 * i
        parent = u16(image, p + 2)
        _need(parent == 0xFFFF or parent < frame_count, "frame %d parent past the frames" % i)
        r.frames.append(dict(parent=parent, values=struct.unpack_from("<10f", image, p + 4)))
    for i in range(frame_count):
        seen, f = set(), i
        while f != 0xFFFF:
            _need(f not in seen, "frames form a cycle")
            seen.add(f)
            f = r.frames[f]["parent"]

    for i in range(node_count):
        frame, animated, _, flag = struct.unpack_from("<HHHB", image, nodes_at + 8 * i)
        _need(frame < frame_count, "node %d frame past the frames" % i)
        _need(animated == 0xFFFF or flag & 1 or animated < frame_count, "node %d animated frame past" % i)
        r.nodes.append(dict(frame=frame, animated=animated, owner=bool(flag & 1)))

    for i in range(material_count):
        flags, _, anim = struct.unpack_from("<IHH", image, materials_at + 32 * i)
        _need(not flags & 2 or anim < anim_count, "material %d layer animation past the table" % i)

    attach_at = u32(image, 0x48)
    if attach_at:
        _need(128 <= attach_at and attach_at + 8 <= main, "attach table outside")
        n = u16(image, attach_at + 6)
        _need(attach_at + 8 + 8 * n <= main, "attach count past the table")
        r.attach = [struct.unpack_from("<HH", image, attach_at + 8 + 8 * k) for k in range(n)]
        _need(all(own < frame_count for own, _ in r.attach), "attach own frame past the frames")

    for translucent, at, count in ((False, opaque_at, opaque_count), (True, translucent_at, translucent_count)):
        for k in range(count):
            p = at + u32(image, at + 4 * k)
            _need(p + 0x2C <= main, "draw part past the image")
            flags, _, mesh, colour, sb, db, layers = struct.unpack_from("<IHHHBBH", image, p)
            mats = struct.unpack_from("<8H", image, p + 0x10)
            nodes = struct.unpack_from("<4H", image, p + 0x20)
            groups = u32(image, p + 0x28)
            _need(groups <= (main - p - 0x2C) // 20, "group count past the record")
            _need(1 <= layers <= 8, "layer count %d" % layers)
            _need(mesh < mesh_count, "mesh index past the table")
            _need(all(mats[j] < material_count for j in range(layers)), "material index past the table")
            _need(not flags & 8 or colour < colour_count, "colour material past the table")
            for j, n in enumerate(nodes[:(flags & 3) + 1]):
                _need(n == 0xFFFF or flags & (1 << (5 + j)) or n < node_count, "node index past the table")
            m = r.meshes[mesh]
            gl = [struct.unpack_from("<5I", image, p + 0x2C + 20 * g) for g in range(groups)]
            for ptype, lo, n, start, prims in gl:
                _need(ptype == 4, "primitive type")
                _need(start + 3 * prims <= len(m["indices"]), "group indices leave the mesh")
                _need(lo + n <= m["count"], "group vertices leave the mesh")
                _need(all(lo <= x < lo + n for x in m["indices"][start:start + 3 * prims]),
                      "group index outside its vertex range")
            r.parts.append((translucent, dict(flags=flags, mesh=mesh, colour=colour, layers=mats[:layers],
                                              nodes=nodes, groups=gl)))
    return r
