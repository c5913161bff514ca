"""The motions' and part tables' rows of the broken-variant table (see
broken_variants.py)."""

from broken_variants import MOTION_CREATOR_BEARS, MOTION_CREATOR_REFUSES, PART_SLOT_EMPTY, Row

M = "broken/motions/"
T = "broken/tables/"
MOTION = "motion creator (CMotionDataCreator)"
CHARACTER = "character model (CMvCharacterModel)"
# FCSD and FCVQ are known only to the channel index; the creator refuses their tag.
CHANNEL_INDEX = "motion creator; the channel index (PrepareMotionChannels) for a cut header"

ROWS = [
    Row(M + "fcvd_curve_count_past_end.bin", "curve count 500, two curves stored", MOTION, MOTION_CREATOR_REFUSES),
    Row(M + "fcvd_curve_offset_past_end.bin", "second curve offset 1000 units past the end", MOTION,
        MOTION_CREATOR_REFUSES),
    Row(M + "fcvd_key_distance_0.bin", "key distance 0", MOTION, MOTION_CREATOR_BEARS + "the key walk ends at the zero step"),
    Row(M + "fcvd_last_key_short.bin", "last key at frame 5 of 10", MOTION,
        MOTION_CREATOR_BEARS + "frames past the last key hold its value"),
    Row(M + "fcvd_quadratic_no_piece.bin", "quadratic curve with 0 pieces", MOTION, MOTION_CREATOR_REFUSES),
    Row(M + "fcvd_piece_count_past_end.bin", "piece count 100000, one piece stored", MOTION, MOTION_CREATOR_REFUSES),
    Row(M + "fcvd_interpolation_4.bin", "interpolation 4", MOTION, MOTION_CREATOR_REFUSES),
    Row(M + "fcvd_channel_99.bin", "channel 99", MOTION, MOTION_CREATOR_BEARS + "the unknown channel is not indexed"),
    Row(M + "fcvd_family17_target_3.bin", "channel 17 with target 3", MOTION,
        MOTION_CREATOR_BEARS + "the curve is not indexed"),
    Row(M + "tod2_frame_count_0.bin", "frame count 0", MOTION, MOTION_CREATOR_BEARS + "it samples nothing"),
    Row(M + "tod2_block_offset_past_end.bin", "second block offset 1000 units past the end", MOTION,
        MOTION_CREATOR_REFUSES),
    Row(M + "tod2_record_count_past_block.bin", "record count 5000, one record stored", MOTION,
        MOTION_CREATOR_REFUSES),
    Row(M + "tod2_record_size_0.bin", "record size byte 0", MOTION, MOTION_CREATOR_BEARS + "the record walk ends"),
    Row(M + "tod2_record_type_5.bin", "record type 5", MOTION, MOTION_CREATOR_BEARS + "the unknown record is skipped"),
    Row(M + "tod2_relocated_set.bin", "byte 0x10 is 1 in the file", MOTION, MOTION_CREATOR_REFUSES),
    Row(M + "fcsd_cut_12.bin", "FCSD header cut to 12 bytes", CHANNEL_INDEX, MOTION_CREATOR_REFUSES),
    Row(M + "fcvq_cut_12.bin", "FCVQ header cut to 12 bytes", CHANNEL_INDEX, MOTION_CREATOR_REFUSES),
    Row(T + "66_colour_count_15.bin", "part 52 of slot 6: colour-entry count 15 in a 56-byte record", CHARACTER,
        PART_SLOT_EMPTY + " (the start-up load accepts the file)"),
    Row(T + "66_colour_slot_200.bin", "part 40 of slot 5: colour slot index 200", CHARACTER,
        PART_SLOT_EMPTY + " (the start-up load accepts the file)"),
    Row(T + "67_cloth_count_9.bin", "body 0, slot 2, variant 2: cloth count 9 in a 12-byte entry", CHARACTER,
        PART_SLOT_EMPTY + " (the start-up load accepts the file)"),
    Row(T + "67_missing_variant.bin", "body 0, slot 5: variant 2 (named by hands part 40) left out", CHARACTER,
        PART_SLOT_EMPTY + " (the start-up load accepts the file)"),
]
