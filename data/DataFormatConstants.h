// Values that the data-file formats leave to this client. The sample-data
// generator (tools/gen/constants.py) keeps the same values: change both together.
#pragma once

#include <windows.h>

// Packed-file indexes: every byte is XOR-ed with this text, one running cursor
// over the whole file (57 characters, no terminator used).
const char kPackedIndexKeyText[] = "Marivel packed index: every byte rides the tide of a key.";
const size_t kPackedIndexKeyLength = sizeof(kPackedIndexKeyText) - 1;
static_assert(sizeof(kPackedIndexKeyText) - 1 == 57, "the index key is 57 characters");

// Compressed envelope: the bytes 4D 57 43 1A, inflated length, stream length.
const DWORD kEnvelopeMagic = 0x1A43574D;
const DWORD kEnvelopeHeaderBytes = 12;

// Message-table chunks: decoded unit k = byteswap(stored unit) ^ MessageUnitMask(id, k).
const DWORD kMessageMaskIdFactor = 0x9E37;
const WORD kMessageMaskStep = 0x3D05;
const WORD kMessageMaskBase = 0x1F29;

inline WORD MessageUnitMask(UINT messageId, UINT k)
{
    WORD folded = static_cast<WORD>((messageId * kMessageMaskIdFactor) ^ (messageId >> 16));
    return static_cast<WORD>(folded + k * kMessageMaskStep + kMessageMaskBase);
}

// Word-list files: byte p of a stored word = plain byte ^ WordScrambleByte(p),
// p counted from the word's first byte.
const BYTE kWordScrambleBase = 0xA7;
const BYTE kWordScrambleStep = 0x35;

inline BYTE WordScrambleByte(UINT position)
{
    return static_cast<BYTE>(kWordScrambleBase + position * kWordScrambleStep);
}

// Sealed login texts: masked byte i = plain byte i ^ (key + i * kLoginTextMaskStep),
// the key being the byte in front of the masked text.
const BYTE kLoginTextMaskStep = 0x6B;

// Terms text: plain unit k = stored unit ^ TermsUnitMask(count, k).
const DWORD kTermsMaskCountFactor = 0x6F4D;
const DWORD kTermsMaskStep = 0x2B93;
const DWORD kTermsMaskBase = 0x51C3;

inline WORD TermsUnitMask(UINT count, UINT k)
{
    return static_cast<WORD>((count * kTermsMaskCountFactor) ^ (k * kTermsMaskStep + kTermsMaskBase));
}
