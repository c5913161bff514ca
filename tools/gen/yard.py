"""The yard every land field of the sample world stands on: a square floor with
a square pillar in its middle. The ground data file (walk mesh, collision,
occluder, grids) and the ground device file (floor, pillar and roof objects)
both take their geometry from here, so the two views of a field agree.

World coordinates: x and z span the floor, y is up. The floor rises gently
along x, so that heights differ from corner to corner. Every coordinate and
height below is a float that a 32-bit float holds exactly.

The walk mesh works in mesh coordinates: first = world z, second = world x.
"""

SIZE = 32768.0                      # floor spans 0..SIZE in x and in z (the world
                                    # section's spawn point lies on it)
PILLAR_LO = 15872.0                 # pillar spans PILLAR_LO..PILLAR_HI in x and z
PILLAR_HI = 16896.0
PILLAR_TOP = 800.0                  # pillar top, above the highest floor point
ROOF_LO = 15616.0                   # the roof: a slab over the pillar, wider than it
ROOF_HI = 17152.0
ROOF_Y = PILLAR_TOP
ROOF_THICKNESS = 16.0

BASE_HEIGHT = 8.0
SLOPE = 0.00390625                  # height gained per unit of x (1/256)

GRID_CELLS = 16                     # height grid: 16 x 16 cells of 2048
GRID_CELL = SIZE / GRID_CELLS

WATER_HEIGHT = -20.0                # water lies below the whole floor

NONE16 = 0xFFFF


def height(x, z=0.0):
    """Floor height at world (x, z): linear in x, so any triangle over the
    floor interpolates to exactly these heights."""
    return BASE_HEIGHT + SLOPE * x


def grid_heights():
    """Height-grid vertex heights, row by row along z, GRID_CELLS + 1 per row."""
    n = GRID_CELLS + 1
    return [height(i * GRID_CELL, j * GRID_CELL) for j in range(n) for i in range(n)]


# Outline, world (x, z). Floor corners walk clockwise in mesh coordinates
# (the floor lies to the right of every boundary edge); the pillar's corners
# walk the other way, leaving the pillar outside the floor.
FLOOR_CORNERS = [(0.0, 0.0), (SIZE, 0.0), (SIZE, SIZE), (0.0, SIZE)]
PILLAR_CORNERS = [(PILLAR_LO, PILLAR_LO), (PILLAR_LO, PILLAR_HI), (PILLAR_HI, PILLAR_HI), (PILLAR_HI, PILLAR_LO)]
OUTLINE = FLOOR_CORNERS + PILLAR_CORNERS     # walk-mesh vertices 2 to 9


def mesh_point(world):
    x, z = world
    return (z, x)


def world_point(mesh):
    first, second = mesh
    return (second, first)


def cross(o, a, b):
    """Cross product of (a - o) and (b - o) in mesh coordinates (first right, second up)."""
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def boundary_edges():
    """Boundary edges as outline vertex-index pairs (walk-mesh numbering, from 2)."""
    edges = []
    for base in (2, 6):
        for k in range(4):
            edges.append((base + k, base + (k + 1) % 4))
    return edges


def floor_triangles():
    """The floor between outline and pillar: on each side a trapezoid of two
    triangles, vertex indices in walk-mesh numbering, counter-clockwise in mesh
    coordinates."""
    pts = {2 + i: mesh_point(p) for i, p in enumerate(OUTLINE)}
    # the outline and the pillar turn opposite ways: outer corner k lies next
    # to pillar corner -k (mod 4)
    tris = []
    for k in range(4):
        a, b = 2 + k, 2 + (k + 1) % 4
        ia, ib = 6 + (-k) % 4, 6 + (-k - 1) % 4
        for t in ((a, b, ib), (a, ib, ia)):
            if cross(pts[t[0]], pts[t[1]], pts[t[2]]) < 0:
                t = (t[0], t[2], t[1])
            tris.append(t)
    return tris


def box_tree(items):
    """Box tree over item boxes, each (minimums..., maximums...) in any number
    of axes: node 0 the root, children after their parent (no child is node
    0); a leaf has second 0 and names its item in first. Nodes: (box, first,
    second). Splits at the median of the widest axis."""
    nodes = []
    if not items:
        return nodes
    axes = len(items[0]) // 2

    def build(indices):
        at = len(nodes)
        nodes.append(None)
        box = tuple(min(items[i][a] for i in indices) for a in range(axes)) + \
            tuple(max(items[i][axes + a] for i in indices) for a in range(axes))
        if len(indices) == 1:
            nodes[at] = (box, indices[0], 0)
            return at
        wide = max(range(axes), key=lambda a: (box[axes + a] - box[a], -a))
        order = sorted(indices, key=lambda i: (items[i][wide] + items[i][axes + wide], i))
        half = len(order) // 2
        left = build(order[:half])
        right = build(order[half:])
        nodes[at] = (box, left, right)
        return at

    build(list(range(len(items))))
    return nodes


def bounds(points):
    return (min(p[0] for p in points), min(p[1] for p in points),
            max(p[0] for p in points), max(p[1] for p in points))


class WalkMesh:
    """The yard's walk mesh as the file stores it: vertices (0 and 1 for the
    path search, the outline from 2, then one midpoint per edge node), boundary
    edges, both box trees, triangles with their edge nodes, and edge nodes."""

    def __init__(self, outline=OUTLINE, edges=None, triangles=None):
        self.vertices = [(0.0, 0.0), (0.0, 0.0)] + [mesh_point(p) for p in outline]
        self.edges = list(edges if edges is not None else boundary_edges())
        tri_vertices = list(triangles if triangles is not None else floor_triangles())
        self.nodes = [[0] + [NONE16] * 6, [1] + [NONE16] * 6]
        self.triangles = []
        for j, t in enumerate(tri_vertices):
            sides = [NONE16, NONE16, NONE16]
            for k in range(3):
                a, b = t[k], t[(k + 1) % 3]
                for u in range(j):
                    ut = tri_vertices[u]
                    for s in range(3):
                        if (ut[s], ut[(s + 1) % 3]) == (b, a):
                            q = len(self.nodes)
                            sides[k] = q
                            self.triangles[u][3 + s] = q
                            self.nodes.append([len(self.vertices), NONE16, NONE16, NONE16, NONE16, u, j])
                            pa, pb = self.vertices[a], self.vertices[b]
                            self.vertices.append((pa[0] * 0.5 + pb[0] * 0.5, pa[1] * 0.5 + pb[1] * 0.5))
            self.triangles.append(list(t) + sides)
        for q in range(2, len(self.nodes)):
            for half, tri in ((0, self.nodes[q][5]), (1, self.nodes[q][6])):
                slots = self.triangles[tri][3:]
                k = slots.index(q)
                self.nodes[q][1 + 2 * half] = slots[(k + 1) % 3]
                self.nodes[q][2 + 2 * half] = slots[(k + 2) % 3]
        self.edge_tree = box_tree([bounds([self.vertices[a], self.vertices[b]]) for a, b in self.edges])
        self.triangle_tree = box_tree([bounds([self.vertices[i] for i in t[:3]]) for t in self.triangles])


def pillar_box():
    """World box of the pillar: (min x, min y, min z, max x, max y, max z)."""
    return (PILLAR_LO, height(PILLAR_LO), PILLAR_LO, PILLAR_HI, PILLAR_TOP, PILLAR_HI)


def floor_box():
    return (0.0, height(0.0), 0.0, SIZE, height(SIZE), SIZE)


def roof_box():
    return (ROOF_LO, ROOF_Y, ROOF_LO, ROOF_HI, ROOF_Y + ROOF_THICKNESS, ROOF_HI)
