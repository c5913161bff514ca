"""The models' rows of the broken-variant table (see broken_variants.py).
Every damaged model file must be refused by the model creator; the damaged
index stops the start-up load."""

from broken_variants import MODEL_CREATOR_REFUSES as REFUSED, Row

F = "broken/models/"
CREATOR = "model creator (CModelDataCreator)"

ROWS = [
    Row(F + "header_short.xkmd", "header under 128 bytes", CREATOR, REFUSED),
    Row(F + "magic_xkmx.xkmd", "magic XKMX", CREATOR, REFUSED),
    Row(F + "version_0199.xkmd", "version 0199", CREATOR, REFUSED),
    Row(F + "load_tag_set.xkmd", "load tag [0x12] = 1 in the file", CREATOR, REFUSED),
    Row(F + "total_below_blocks.xkmd", "total size smaller than the vertex and index blocks", CREATOR, REFUSED),
    Row(F + "tail_past_end.xkmd", "tail offset past the end of the file", CREATOR, REFUSED),
    Row(F + "block_outside.xkmd", "index block starting past the end of the file", CREATOR, REFUSED),
    Row(F + "mesh_vertex_range.xkmd", "mesh 0's vertex range (offset + count x stride) leaves the vertex block",
        CREATOR, REFUSED),
    Row(F + "mesh_index_range.xkmd", "mesh 0's index range leaves the index block", CREATOR, REFUSED),
    Row(F + "table_offset_past_head.xkmd", "node table offset past the main image", CREATOR, REFUSED),
    Row(F + "part_entry_past_image.xkmd", "opaque draw-part table entry past the image", CREATOR, REFUSED),
    Row(F + "layer_count_0.xkmd", "draw part with layer count 0", CREATOR, REFUSED),
    Row(F + "layer_count_9.xkmd", "draw part with layer count 9", CREATOR, REFUSED),
    Row(F + "material_index.xkmd", "draw part layer naming a material past the table", CREATOR, REFUSED),
    Row(F + "mesh_index.xkmd", "draw part naming a mesh past the table", CREATOR, REFUSED),
    Row(F + "node_index.xkmd", "draw part blend matrix naming a node past the table", CREATOR, REFUSED),
    Row(F + "colour_material_index.xkmd", "draw part naming a colour material past the table", CREATOR, REFUSED),
    Row(F + "layer_anim_index.xkmd", "material naming a layer animation past the table", CREATOR, REFUSED),
    Row(F + "node_frame_past.xkmd", "node naming a frame past the frame count", CREATOR, REFUSED),
    Row(F + "frame_cycle.xkmd", "frames 0 and 1 are each other's parent", CREATOR, REFUSED),
    Row(F + "group_count_past_record.xkmd", "primitive group count past the draw-part record", CREATOR, REFUSED),
    Row(F + "group_indices_leave_mesh.xkmd", "primitive group whose indices leave the mesh", CREATOR, REFUSED),
    Row(F + "attach_count_past_table.xkmd", "attach count past the table", CREATOR, REFUSED),
    Row(F + "index_kit_id_twice.tbl", "one kit id in two packages", "packed index (CPackedFileDataManager::LoadIndex)",
        "load fails with code 6 (an id in two packages)"),
]
