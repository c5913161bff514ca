// The character category (10) in the selection phase: the character list,
// making, load and making data replies, and the requests of character
// selection and of the client settings the server keeps for a character.
#pragma once

#include <cstdint>

// The create request record the character select scene fills: 108 bytes in
// memory, sent field by field big-endian.
struct SCharaMakeRecord {
    static constexpr int kNameBytes = 64;
    static constexpr int kLookBytes = 17;
    static constexpr int kValueCount = 5;

    char name[kNameBytes];   // UTF-8; read only inside these 64 bytes
    uint8_t bodyType;        // making byte 1
    uint8_t nation;          // making byte 2
    uint16_t job;            // making word
    uint8_t look[kLookBytes];
    uint8_t unused[3];
    // Equipment items of classes 0, 1, 3 and 2, then 0.
    uint32_t values[kValueCount];
};
static_assert(sizeof(SCharaMakeRecord) == 108, "the create request record is 108 bytes");

// Sizes of the selection-phase requests and replies.
const int kCharaMakeRequestMaxBytes = 4096;
const int kCharaEnterRequestMaxBytes = 256;
const int kCharaRenameRequestMaxBytes = 256;
const int kCharaNameCheckRequestMaxBytes = 160;
// Texts of the rename and name-check requests are cut to this many UTF-8
// bytes, at a character boundary.
const int kCharaRequestTextMaxBytes = 63;
const int kCharaSettingListBytes = 24;
// A load refused with this result carries one text in place of its body.
const int kCharaLoadResultWithText = -1046;

// The two outline caches the in-world replies 43 and 44 read and fill (the
// game core owns them). Cache 0 is the first (character outlines, kinds 0 and
// 2), cache 1 the second (ship outlines, kinds 1 and 2).
const int kCharaOutlineRecordBytes = 257;
class IMvOutlineStore {
public:
    virtual ~IMvOutlineStore() {}
    virtual void StoreOutline(int cache, uint32_t id, const uint8_t (&record)[kCharaOutlineRecordBytes]) = 0;
    // True only for a record of a kind the cache accepts (from the cache or
    // from the character of that id).
    virtual bool FetchOutline(int cache, uint32_t id, uint8_t (&record)[kCharaOutlineRecordBytes]) = 0;
    virtual void ForgetOutline(int cache, uint32_t id) = 0;
    // The game core's character map holds the id.
    virtual bool HasCharacter(uint32_t id) = 0;
};

class CMvSocket;
// The in-world replies of the category (skills, items, quick slots, actions,
// sailing and the information pieces of a character); sub is the signed
// sub-command. 0 raised, -1 short, -3 a count above its bound.
int DecodeCharacterWorldReply(CMvSocket& socket, const char* data, int length, int sub);
