"""The sky and weather files' rows of the broken-variant table (see
broken_variants.py)."""

from broken_variants import Row

P = "broken/port/"
TABLE = "sky environment table (CSkyEnvironmentTable::Load, file 75)"
EMPTY = "Load returns TRUE with an empty table; selections do nothing"
SUN = "sun and moon (CSun::Create, CMoon::Create, file 94)"
CLOUDS = "cloud pieces (CCloudPiecesRenderer::CreateFromFile, file 95)"
CLOUD_FAILS = "Create returns FALSE; scene creation fails to the error scene"
STARS = "star field (CStar::Create, file 98)"
NO_STARS = "Create returns FALSE: no stars drawn"

ROWS = [
    Row(P + "pscd_record_size_151.bin", "record size 151", TABLE, EMPTY),
    Row(P + "pscd_count_0.bin", "record count 0", TABLE, EMPTY),
    Row(P + "pscd_width_0.bin", "grid width 0", TABLE, EMPTY),
    Row(P + "pscd_grid_past_end.bin", "a 2 x 100000 grid, 4 entries stored", TABLE, EMPTY),
    Row(P + "pscd_grid_entry_3.bin", "grid entry 3 with 3 records", TABLE,
        "Load returns TRUE; selecting that cell changes nothing"),
    Row(P + "sun_pres_magic.bin", "pack magic \"PREZ\"", SUN, "Create returns FALSE: no sun or moon drawn"),
    Row(P + "sun_entry_past_end.bin", "entry 4 starts past the end offset", SUN,
        "the whole pack is refused: CSun::Create and CMoon::Create return FALSE"),
    Row(P + "cloud_cdpt_magic.bin", "record 0's magic \"CDPX\"", CLOUDS, CLOUD_FAILS),
    Row(P + "cloud_count_0.bin", "entry count 0", CLOUDS, CLOUD_FAILS),
    Row(P + "cloud_count_huge.bin", "entry count 0x7FFFFFFF, 3 offsets stored", CLOUDS, CLOUD_FAILS),
    Row(P + "cloud_texture_past_file.bin", "record 0's texture size runs past the file", CLOUDS, CLOUD_FAILS),
    Row(P + "star_3_entries.bin", "a star pack of 3 entries", STARS, NO_STARS),
    Row(P + "star_count_past_data.bin", "star count 100000, 4 stars stored", STARS, NO_STARS),
]
