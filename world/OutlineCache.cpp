#include "world/OutlineCache.h"

#include "data/Checksum.h"
#include "world/GameCore.h"

namespace
{
const UINT kCacheBuckets = 17;
const INT_PTR kCacheBlockSize = 10;

IOutlineSource* g_pOutlineSource = NULL;

WORD OutlineChecksum(const SOutlineRecord& record)
{
    return Crc16(record.data, record.length);
}

BOOL IsValidCharacterKind(BYTE kind) { return kind == 0 || kind == 2; }
BOOL IsValidShipKind(BYTE kind) { return kind == 1 || kind == 2; }
}

CMvCharaCache::CMvCharaCache()
{
    for (int h = 0; h < HALF_COUNT; ++h)
        m_maps[h].InitHashTable(kCacheBuckets);
}

void CMvCharaCache::Store(int half, DWORD id, const SOutlineRecord& record)
{
    CCache& map = m_maps[half];
    CList<DWORD, DWORD>& list = m_lists[half];
    cache_data entry;
    entry.checksum = OutlineChecksum(record);
    entry.record = record;

    if (map.PLookup(id) != NULL)
    {
        map.SetAt(id, entry);
        MarkUsed(half, id);
        return;
    }
    if (map.GetCount() >= kMaxEntries)
    {
        for (int i = 0; i < kEvictBatch && !list.IsEmpty(); ++i)
            map.RemoveKey(list.RemoveHead());
    }
    map.SetAt(id, entry);
    list.AddTail(id);
}

BOOL CMvCharaCache::Get(int half, DWORD id, WORD* checksum, SOutlineRecord* out)
{
    const CCache::CPair* pair = m_maps[half].PLookup(id);
    if (pair == NULL)
        return FALSE;
    if (checksum)
        *checksum = pair->value.checksum;
    if (out)
        *out = pair->value.record;
    MarkUsed(half, id);
    return TRUE;
}

void CMvCharaCache::MarkUsed(int half, DWORD id)
{
    CList<DWORD, DWORD>& list = m_lists[half];
    POSITION pos = list.Find(id);
    if (pos != NULL)
        list.RemoveAt(pos);
    list.AddTail(id);
}

void CMvCharaCache::Remove(int half, DWORD id)
{
    m_maps[half].RemoveKey(id);
    POSITION pos = m_lists[half].Find(id);
    if (pos != NULL)
        m_lists[half].RemoveAt(pos);
}

void CMvCharaCache::PurgeTemporary()
{
    for (int h = 0; h < HALF_COUNT; ++h)
    {
        CList<DWORD, DWORD>& list = m_lists[h];
        POSITION pos = list.GetHeadPosition();
        while (pos != NULL)
        {
            POSITION current = pos;
            const DWORD id = list.GetNext(pos);
            if (id < kFirstPermanentId)
            {
                list.RemoveAt(current);
                m_maps[h].RemoveKey(id);
            }
        }
    }
}

void CMvCharaCache::Clear()
{
    for (int h = 0; h < HALF_COUNT; ++h)
    {
        m_maps[h].RemoveAll();
        m_lists[h].RemoveAll();
    }
}

CMvCharaCache& GetOutlineCache()
{
    static CMvCharaCache s_cache;
    return s_cache;
}

void SetOutlineSource(IOutlineSource* source)
{
    g_pOutlineSource = source;
}

void StoreCharacterOutline(DWORD id, const SOutlineRecord& record)
{
    GetOutlineCache().Store(CMvCharaCache::HALF_CHARACTER, id, record);
}

void StoreShipOutline(DWORD id, const SOutlineRecord& record)
{
    GetOutlineCache().Store(CMvCharaCache::HALF_SHIP, id, record);
}

BOOL FindCharacterOutline(DWORD id, SOutlineRecord* out)
{
    if (!GetOutlineCache().Get(CMvCharaCache::HALF_CHARACTER, id, NULL, out))
    {
        if (g_pOutlineSource == NULL || !g_pOutlineSource->GetCharacterOutline(id, out))
            return FALSE;
    }
    return IsValidCharacterKind(out->kind);
}

BOOL FindShipOutline(DWORD id, SOutlineRecord* out)
{
    if (!GetOutlineCache().Get(CMvCharaCache::HALF_SHIP, id, NULL, out))
    {
        if (g_pOutlineSource == NULL || !g_pOutlineSource->GetShipOutline(id, out))
            return FALSE;
    }
    return IsValidShipKind(out->kind);
}

BOOL GetCharacterOutline(DWORD id, WORD* checksum, SOutlineRecord* out)
{
    return GetOutlineCache().Get(CMvCharaCache::HALF_CHARACTER, id, checksum, out);
}

BOOL GetShipOutline(DWORD id, WORD* checksum, SOutlineRecord* out)
{
    return GetOutlineCache().Get(CMvCharaCache::HALF_SHIP, id, checksum, out);
}

void RemoveCharacterOutline(DWORD id)
{
    GetOutlineCache().Remove(CMvCharaCache::HALF_CHARACTER, id);
}

void RemoveShipOutline(DWORD id)
{
    GetOutlineCache().Remove(CMvCharaCache::HALF_SHIP, id);
}

static_assert(sizeof(SOutlineRecord) == kCharaOutlineRecordBytes, "an outline record is 257 bytes");

void CGameOutlineStore::StoreOutline(int cache, uint32_t id, const uint8_t (&record)[kCharaOutlineRecordBytes])
{
    SOutlineRecord stored;
    memcpy(&stored, record, sizeof stored);
    if (cache == 0)
        StoreCharacterOutline(id, stored);
    else
        StoreShipOutline(id, stored);
}

bool CGameOutlineStore::FetchOutline(int cache, uint32_t id, uint8_t (&record)[kCharaOutlineRecordBytes])
{
    SOutlineRecord found;
    const BOOL ok = cache == 0 ? FindCharacterOutline(id, &found) : FindShipOutline(id, &found);
    if (!ok)
        return false;
    memcpy(record, &found, sizeof found);
    return true;
}

void CGameOutlineStore::ForgetOutline(int cache, uint32_t id)
{
    if (cache == 0)
        RemoveCharacterOutline(id);
    else
        RemoveShipOutline(id);
}

bool CGameOutlineStore::HasCharacter(uint32_t id)
{
    CGameCore* core = GetGameCore();
    return core != NULL && core->FindCharacter(id) != NULL;
}

CGameOutlineStore& GetGameOutlineStore()
{
    static CGameOutlineStore store;
    return store;
}
