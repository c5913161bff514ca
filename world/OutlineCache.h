// The outline records of characters and ships the server has already sent, so
// that a later message naming only the id can be decoded from the cache. Two
// independent halves (characters, ships), each bounded at 200 entries and
// trimmed least recently used first, ten at a time.
#pragma once

#include "protocol/CharacterMessages.h"

const int kOutlineDataMax = 255;

// As stored: kind, data length, data padded with zeros (257 bytes).
struct SOutlineRecord
{
    BYTE kind;    // characters: 0 or 2 valid; ships: 1 or 2
    BYTE length;
    BYTE data[kOutlineDataMax];
};

// Where an id missing from the cache is looked up: the character of that id
// in the game core (its current character or ship outline). FALSE when there
// is no such character.
class IOutlineSource
{
public:
    virtual ~IOutlineSource() {}
    virtual BOOL GetCharacterOutline(DWORD id, SOutlineRecord* out) = 0;
    virtual BOOL GetShipOutline(DWORD id, SOutlineRecord* out) = 0;
};

class CMvCharaCache
{
public:
    enum EHalf { HALF_CHARACTER = 0, HALF_SHIP = 1, HALF_COUNT = 2 };

    static const INT_PTR kMaxEntries = 200;
    static const int kEvictBatch = 10;
    // Ids below this are temporary objects of the current field.
    static const DWORD kFirstPermanentId = 0x1000000;

    struct cache_data
    {
        WORD checksum;  // over the data bytes only
        SOutlineRecord record;
    };
    typedef CMap<DWORD, DWORD, cache_data, const cache_data&> CCache;

    CMvCharaCache();

    void Store(int half, DWORD id, const SOutlineRecord& record);
    // Cache only; marks the id most recently used.
    BOOL Get(int half, DWORD id, WORD* checksum, SOutlineRecord* out);
    void Remove(int half, DWORD id);
    void PurgeTemporary();
    void Clear();
    INT_PTR GetCount(int half) const { return m_maps[half].GetCount(); }
    BOOL Contains(int half, DWORD id) const { return m_maps[half].PLookup(id) != NULL; }

private:
    void MarkUsed(int half, DWORD id);

    CCache m_maps[HALF_COUNT];
    CList<DWORD, DWORD> m_lists[HALF_COUNT];  // least recently used first
};

// The game core's cache and the source used for ids it does not hold.
CMvCharaCache& GetOutlineCache();
void SetOutlineSource(IOutlineSource* source);

void StoreCharacterOutline(DWORD id, const SOutlineRecord& record);
void StoreShipOutline(DWORD id, const SOutlineRecord& record);
// Cached record (marked used) or the character's own; TRUE only for a record
// valid in this half.
BOOL FindCharacterOutline(DWORD id, SOutlineRecord* out);
BOOL FindShipOutline(DWORD id, SOutlineRecord* out);
BOOL GetCharacterOutline(DWORD id, WORD* checksum, SOutlineRecord* out);
BOOL GetShipOutline(DWORD id, WORD* checksum, SOutlineRecord* out);
void RemoveCharacterOutline(DWORD id);
void RemoveShipOutline(DWORD id);

// The caches as the game socket's decoders see them: cache 0 the character
// half, cache 1 the ship half; a character is known when the game core holds
// it.
class CGameOutlineStore : public IMvOutlineStore
{
public:
    void StoreOutline(int cache, uint32_t id, const uint8_t (&record)[kCharaOutlineRecordBytes]) override;
    bool FetchOutline(int cache, uint32_t id, uint8_t (&record)[kCharaOutlineRecordBytes]) override;
    void ForgetOutline(int cache, uint32_t id) override;
    bool HasCharacter(uint32_t id) override;
};
CGameOutlineStore& GetGameOutlineStore();
