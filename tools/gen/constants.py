"""Values that the file formats leave to us. The client keeps the same values in
data/DataFormatConstants.h; change both together."""

# XOR key of the packed-file indexes: one running cursor over the whole file.
PACKED_INDEX_KEY = b"Marivel packed index: every byte rides the tide of a key."
assert len(PACKED_INDEX_KEY) == 57

# Compressed envelope magic (bytes 4D 57 43 1A).
ENVELOPE_MAGIC = 0x1A43574D
ENVELOPE_HEADER_BYTES = 12

# Message-table chunk units: stored = byteswap(unit ^ mask(id, k)).
MESSAGE_MASK_ID_FACTOR = 0x9E37
MESSAGE_MASK_STEP = 0x3D05
MESSAGE_MASK_BASE = 0x1F29


def message_mask(message_id, k):
    """The 16-bit value combined with decoded unit k of a chunk of message id."""
    folded = ((message_id * MESSAGE_MASK_ID_FACTOR) ^ (message_id >> 16)) & 0xFFFF
    return (folded + k * MESSAGE_MASK_STEP + MESSAGE_MASK_BASE) & 0xFFFF


# Language slots of the language-variant files, by code page.
LANGUAGE_SLOTS = {932: 0, 949: 1, 950: 2, 936: 3}
LANGUAGE_SLOT_OTHER = 4
LANGUAGE_SLOT_COUNT = 5


# Word-list files: byte p of a stored word = plain byte ^ word_scramble(p), p
# counted from the word's first byte.
WORD_SCRAMBLE_BASE = 0xA7
WORD_SCRAMBLE_STEP = 0x35


def word_scramble(position):
    return (WORD_SCRAMBLE_BASE + position * WORD_SCRAMBLE_STEP) & 0xFF


# Sealed login texts: masked byte i = plain byte i ^ ((key + i * LOGIN_TEXT_MASK_STEP) & 0xFF).
LOGIN_TEXT_MASK_STEP = 0x6B


# Terms text: stored unit k = plain unit ^ terms_mask(count, k).
TERMS_MASK_COUNT_FACTOR = 0x6F4D
TERMS_MASK_STEP = 0x2B93
TERMS_MASK_BASE = 0x51C3


def terms_mask(count, k):
    return ((count * TERMS_MASK_COUNT_FACTOR) ^ (k * TERMS_MASK_STEP + TERMS_MASK_BASE)) & 0xFFFF
