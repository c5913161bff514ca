"""The world files' rows of the broken-variant table (see broken_variants.py):
the damaged sea charts, town-map archives and copies of the world scenes'
graphic sets 37 and 38 under broken/port/."""

from broken_variants import Row

F = "broken/port/"

CHART = "compass map (CKompasMap::BuildChart, chart files 39 to 41)"
CELL_SKIPPED = "the cell is skipped (its texels keep what they had); nothing is read or allocated past the file"
TOWN_MAP = "small town map panel (CTownMap::LoadMapTexture, archive 42)"
NO_PICTURE = "FALSE: no map texture, the panel draws nothing and tries again on the next update"
SET_RESULT = "FALSE: the set is not loaded; the world scene that loads it shows the error scene"


def set_reader(file):
    return "graphic set %s (CMvGraphic::Load of data file %d)" % ("CGraphicMain" if file == 37 else "CGraphicLogo",
                                                                  file)


SET_DAMAGE = [
    ("records_past_end", "an image record count whose records run past the end of the file"),
    ("records_wrap", "a record count whose byte length wraps 32 bits"),
    ("section_outside", "texture section offset outside the file"),
    ("header_cut", "the first texture's header cut short by the end of the file"),
    ("pixels_past_end", "the first texture's pixel byte count past the end of the file"),
    ("width_zero", "the first texture's width 0"),
    ("height_negative", "the first texture's height negative"),
    ("texture_missing", "the last of the set's textures missing"),
]

ROWS = [
    Row(F + "chart_count_past_file.bin", "a count of 0x10000000 cells in a file that ends after the count", CHART,
        CELL_SKIPPED),
    Row(F + "chart_entry_past_file.bin", "an entry whose offset + size lies past the end of the file", CHART,
        CELL_SKIPPED),
    Row(F + "chart_inflates_short.bin", "a block that inflates to 9,000 of the 9,216 bytes it claims", CHART,
        CELL_SKIPPED),
    Row(F + "chart_block_over_buffer.bin", "a block larger than the 18,432-byte work buffer", CHART,
        CELL_SKIPPED),
    Row(F + "town_map_count_past_file.bin", "a picture count of 0x10000000 in a file that ends after the count", TOWN_MAP,
        NO_PICTURE),
    Row(F + "town_map_entry_past_file.bin", "picture 1's offset + size past the end of the file", TOWN_MAP,
        NO_PICTURE),
    Row(F + "town_map_inflates_short.bin", "a block that inflates to fewer bytes than it claims", TOWN_MAP,
        NO_PICTURE),
    Row(F + "town_map_number_past_count.bin", "no pictures: the town's map number 1 lies past the count", TOWN_MAP,
        NO_PICTURE),
    Row(F + "town_map_picture_small.bin", "a picture that inflates to 180 x 139 pixels, below 100,800 bytes",
        TOWN_MAP, NO_PICTURE),
    Row(F + "grid_without_weather_field.bin",
        "file 18 without field 0x4010000's grid block (the other fields' blocks kept)",
        "sea grid locator of the town and the port (CSeaGridLocator::InitForField (0x4010000))",
        "FALSE: the town's Create fails (the frame's start-up box, exit -1); the port runs with an empty locator"),
] + [Row(F + "graphic_%d_%s.bin" % (file, name), "set %d: %s" % (file, rule), set_reader(file), SET_RESULT)
     for file in (37, 38) for name, rule in SET_DAMAGE]
