"""The ground device and blob files' rows of the broken-variant table (see
broken_variants.py)."""

from broken_variants import Row

P = "broken/port/"
GROUND = "field ground (CFieldGround::LoadDeviceFile)"
TEXTURES = "ground texture reader (ReadTextureSection, from CGroundDeviceResource::Init)"
SHADOW = "shadow renderer (CShadow::OnResetDevice)"
ERROR_SCENE = "LoadDeviceFile returns FALSE; scene creation fails to the error scene"
NO_BLOBS = "OnResetDevice returns FALSE: no blob shadows; the scene runs"

ROWS = [
    Row(P + "device_version_2.bin", "header version 2", GROUND, ERROR_SCENE),
    Row(P + "device_other_id.bin", "the field id of another field (id + 1)", GROUND, ERROR_SCENE),
    Row(P + "device_directory_outside.bin", "directory row 2 starts 4096 bytes past the end", GROUND, ERROR_SCENE),
    Row(P + "device_block_short.bin", "directory row 0 gives a 40-byte block (header is 92)", GROUND, ERROR_SCENE),
    Row(P + "device_node_table_outside.bin", "object 3's node table offset 64 bytes past its block", GROUND,
        ERROR_SCENE),
    Row(P + "device_subset_buffer.bin", "object 4's subset names vertex buffer 9 of 2", GROUND, ERROR_SCENE),
    Row(P + "device_subset_ranges.bin", "object 0: set-1 blended end 0 below the opaque end 1", GROUND, ERROR_SCENE),
    Row(P + "device_leaf_missing.bin", "a tree leaf names object 50 of 5", GROUND, ERROR_SCENE),
    Row(P + "device_texture_1024.bin", "texture 4 is 1024 x 4 with 11 levels (10 level buffers)", TEXTURES,
        "FALSE; " + ERROR_SCENE),
    Row(P + "device_texture_count.bin", "texture count 0x01000000 in a section of 5", TEXTURES,
        "FALSE; " + ERROR_SCENE),
    Row(P + "device_buffer_row_outside.bin", "vertex-buffer row 1's size runs past the file", GROUND,
        "CreateBuffers returns FALSE; " + ERROR_SCENE),
    Row(P + "blob_pack_outside.bin", "texture pack length 100 bytes past the file", SHADOW, NO_BLOBS),
    Row(P + "blob_vertices_outside.bin", "vertex data length 1120 runs past the file", SHADOW, NO_BLOBS),
    Row(P + "blob_20_vertices.bin", "20 vertices where quads up to vertex 35 are drawn", SHADOW, NO_BLOBS),
]
