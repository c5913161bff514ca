#include "data/tables/CharaPartTables.h"

#include "data/DataFileNames.h"
#include "data/mempack/MemPack.h"

namespace
{
const UINT kPartFile = 66;
const UINT kBodyFile = 67;

const CCharaPartTables* s_pInstalledTables = NULL;

// A plain data file read whole; FALSE when it cannot be opened.
BOOL ReadPlainFile(UINT index, CMemPackReadFile& file)
{
    CString path;
    return GetDataFileName(index, path) && file.Open(path);
}

// Room for count records of the size in what is left of the pack.
BOOL Fits(const CMemPack& pack, DWORD count, size_t size)
{
    return !pack.IsFailed() && (size == 0 || count <= pack.GetRemaining() / size);
}
}  // namespace

CCharaPartTables::CCharaPartTables() : m_nSlotCount(0) {}

void CCharaPartTables::Clear()
{
    for (CCharacterPartDataMap& map : m_parts)
        map.RemoveAll();
    m_ranges.clear();
    m_bodies.clear();
    m_entries.clear();
    m_nSlotCount = 0;
    m_options.RemoveAll();
}

BOOL CCharaPartTables::Load()
{
    CMemPackReadFile parts;
    CMemPackReadFile bodies;
    BOOL ok = ReadPlainFile(kPartFile, parts) && ReadPlainFile(kBodyFile, bodies) &&
              LoadImages(parts.GetImage(), parts.GetSize(), bodies.GetImage(), bodies.GetSize());
    parts.Close();
    bodies.Close();
    return ok;
}

BOOL CCharaPartTables::LoadImages(const BYTE* parts, size_t partsSize, const BYTE* bodies, size_t bodiesSize)
{
    Clear();
    if (parts == NULL || bodies == NULL)
        return FALSE;
    return LoadParts(parts, partsSize) && LoadBodies(bodies, bodiesSize);
}

BOOL CCharaPartTables::LoadParts(const BYTE* image, size_t size)
{
    CMemPack in(const_cast<BYTE*>(image), size);
    DWORD slotMaps = in.ReadDword();
    // There is room for seven slot maps; a file naming more is not ours.
    if (in.IsFailed() || slotMaps > kSlotCount)
        return FALSE;
    for (DWORD slot = 0; slot < slotMaps; ++slot) {
        DWORD count = in.ReadDword();
        if (!Fits(in, count, 4 + CCharacterPartData::kSize))
            return FALSE;
        for (DWORD i = 0; i < count; ++i) {
            WORD id = (WORD)in.ReadDword();
            CCharacterPartData record;
            in.ReadBytes(record.bytes, sizeof(record.bytes));
            m_parts[slot].SetAt(id, record);
        }
    }
    DWORD pairs = in.ReadDword();
    if (!Fits(in, pairs, 8))
        return FALSE;
    for (DWORD i = 0; i < pairs; ++i) {
        WORD key = (WORD)in.ReadDword();
        m_options.SetAt(key, in.ReadDword());
    }
    return !in.IsFailed();
}

BOOL CCharaPartTables::LoadBodies(const BYTE* image, size_t size)
{
    CMemPack in(const_cast<BYTE*>(image), size);
    DWORD rangeCount = in.ReadDword();
    if (rangeCount == 0 || !Fits(in, rangeCount, 4))
        return FALSE;
    m_ranges.resize(rangeCount);
    for (SRange& range : m_ranges) {
        range.firstId = in.ReadWord();
        range.firstIndex = in.ReadWord();
    }
    DWORD bodyCount = in.ReadDword();
    DWORD slotCount = in.ReadDword();
    // Every list needs at least its 4-byte count.
    if (bodyCount == 0 || slotCount == 0 || !Fits(in, bodyCount, kBodyRecordSize) ||
        slotCount > in.GetRemaining() / 4 / bodyCount) {
        m_ranges.clear();
        return FALSE;
    }
    m_bodies.resize(bodyCount);
    for (SBodyRecord& body : m_bodies)
        in.ReadBytes(body.bytes, sizeof(body.bytes));
    m_nSlotCount = (int)slotCount;
    m_entries.resize((size_t)bodyCount * slotCount);
    for (EntryList& list : m_entries) {
        DWORD count = in.ReadDword();
        if (!Fits(in, count, kEntrySize)) {
            m_bodies.clear();
            m_entries.clear();
            m_nSlotCount = 0;
            return FALSE;
        }
        list.resize((size_t)count * kEntrySize);
        if (count != 0)
            in.ReadBytes(list.data(), list.size());
    }
    return !in.IsFailed();
}

const CCharacterPartData* CCharaPartTables::FindPart(int slot, WORD partId) const
{
    if (slot < 0 || slot >= kSlotCount)
        return NULL;
    const CCharacterPartDataMap::CPair* pair = m_parts[slot].PLookup(partId);
    return pair != NULL ? &pair->value : NULL;
}

int CCharaPartTables::GetBodyIndex(WORD bodyId) const
{
    if (m_ranges.empty() || bodyId < m_ranges[0].firstId)
        return -1;
    size_t i = 0;
    while (i + 1 < m_ranges.size() && m_ranges[i + 1].firstId <= bodyId)
        ++i;
    return m_ranges[i].firstIndex + (bodyId - m_ranges[i].firstId);
}

const BYTE* CCharaPartTables::GetBodyPartEntry(WORD bodyId, int slot, int k) const
{
    int body = GetBodyIndex(bodyId);
    if (body < 0 || body >= (int)m_bodies.size() || slot < 0 || slot >= m_nSlotCount || k < 0)
        return NULL;
    const EntryList& list = m_entries[(size_t)body * m_nSlotCount + slot];
    if ((size_t)k >= list.size() / kEntrySize)
        return NULL;
    return list.data() + (size_t)k * kEntrySize;
}

const BYTE* CCharaPartTables::GetBodyRecord(WORD bodyId) const
{
    int body = GetBodyIndex(bodyId);
    if (body < 0 || body >= (int)m_bodies.size())
        return NULL;
    return m_bodies[(size_t)body].bytes;
}

WORD CCharaPartTables::GetBodyModel(WORD bodyId) const
{
    const BYTE* record = GetBodyRecord(bodyId);
    if (record == NULL)
        return 0xFFFF;
    short model = (short)(record[0] | (record[1] << 8));
    return model < 0 ? (WORD)0xFFFF : (WORD)model;
}

BOOL CCharaPartTables::IsOptionAllowed(WORD key, int mode) const
{
    DWORD value = 0;
    if (!m_options.Lookup(key, value) || value == 0)
        return TRUE;
    return value == 1 && mode == 1;
}

const CCharaPartTables* GetCharaPartTables() { return s_pInstalledTables; }

void SetCharaPartTables(const CCharaPartTables* tables) { s_pInstalledTables = tables; }
