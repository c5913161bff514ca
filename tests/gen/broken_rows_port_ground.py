"""The ground data file's rows of the broken-variant table (see
broken_variants.py): the damaged copies of the port's ground data file
(0x10000 + field id) under broken/port/. The file is also the scene
environment file, so its header and environment records are refused by the
scenes' environment readers, its ground sections by the ground loaders."""

from broken_variants import Row

F = "broken/port/"

ENVIRONMENT = "scene environment reader of the port and town scenes (CreateLandWorld, the port's CreateWorld)"
ENVIRONMENT_REFUSES = "FALSE: CreateWorld fails and the scene shows the error scene (20969)"
WALK_MESH = "walk-mesh loader (CWalkMesh::Load, from CGroundDeviceResource::ReadEnvironment)"
FLOOR = "floor-collision loader (CFloorCollisionWithInfo::Load, from CGroundDeviceResource::ReadEnvironment)"
GRID = "ground information (CLandGroundInfo::Load, from CGroundDeviceResource::ReadEnvironment)"
AREAS = "ground-area loader (CGroundDeviceResource::ReadEnvironment)"
SECTION_REFUSED = "FALSE: the section is refused before anything is allocated or read past the file; the field " \
                  "keeps no ground of it"

ROWS = [
    Row(F + "ground_version_2.bin", "ground data header version 2", ENVIRONMENT, ENVIRONMENT_REFUSES),
    Row(F + "ground_other_id.bin", "ground data header naming another field", ENVIRONMENT, ENVIRONMENT_REFUSES),
    Row(F + "ground_section_past_end.bin", "light record offset 100 bytes before the end (188-byte record)",
        ENVIRONMENT, ENVIRONMENT_REFUSES),
    Row(F + "ground_point_lights_huge.bin", "0x7FFFFFFF point-light definitions", ENVIRONMENT, ENVIRONMENT_REFUSES),
    Row(F + "ground_walk_counts.bin", "walk-mesh vertex and triangle counts 65535 (arrays past the section)",
        WALK_MESH, SECTION_REFUSED),
    Row(F + "ground_triangle_vertex.bin", "walk-mesh triangle 0 naming vertex V", WALK_MESH, SECTION_REFUSED),
    Row(F + "ground_edge_node.bin", "walk-mesh edge node 2 naming node M as its first neighbour", WALK_MESH,
        SECTION_REFUSED),
    Row(F + "ground_tree_child.bin", "walk-mesh triangle-tree root naming a child equal to the node count",
        WALK_MESH, SECTION_REFUSED),
    Row(F + "ground_tree_cycle.bin", "walk-mesh edge-tree node naming its parent as first child", WALK_MESH,
        SECTION_REFUSED),
    Row(F + "ground_floor_points.bin", "floor-collision point count not a multiple of 3", FLOOR, SECTION_REFUSED),
    Row(F + "ground_floor_nodes.bin", "floor-collision node count 0x10000000 (nodes past the end)", FLOOR,
        SECTION_REFUSED),
    Row(F + "ground_grid_huge.bin", "height grid of 65536 x 65536 cells", GRID, SECTION_REFUSED),
    Row(F + "ground_area_count.bin", "ground-area count 0x00FFFFFF (areas past the end)", AREAS, SECTION_REFUSED),
]
