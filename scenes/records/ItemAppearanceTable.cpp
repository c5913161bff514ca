#include "platform/pch.h"

#include "scenes/records/ItemAppearanceTable.h"

#include "data/DataFileNames.h"
#include "data/mempack/MemPack.h"

namespace
{
const UINT kItemAppearanceFile = 65;
}

BOOL CItemAppearanceTable::LoadItemAppearances()
{
    CString path;
    return GetDataFileName(kItemAppearanceFile, path) && LoadFrom(path);
}

BOOL CItemAppearanceTable::LoadFrom(LPCSTR path)
{
    CMemPackReadFile file;
    if (!file.Open(path))
        return FALSE;
    DWORD count = 0;
    if (!file.ReadBytes(&count, sizeof(count)) || count == 0)
        return FALSE;
    // The count only bounds the loop: every record is read before it is kept,
    // and a short read ends the load.
    for (DWORD i = 0; i < count; ++i) {
        DWORD itemId = 0;
        WORD appearance = 0, extra = 0;
        if (!file.ReadBytes(&itemId, sizeof(itemId)) || !file.ReadBytes(&appearance, sizeof(appearance)) ||
            !file.ReadBytes(&extra, sizeof(extra)))
            return FALSE;
        SItemAppearance* record = new SItemAppearance;
        record->itemId = itemId;
        record->appearance = appearance;
        record->extra = extra;
        AddRecord(record);
    }
    return TRUE;
}

void CItemAppearanceTable::AddRecord(SItemAppearance* record)
{
    SItemAppearance* previous = NULL;
    if (m_records.Lookup(record->itemId, previous) && previous != record)
        delete previous;
    m_records.SetAt(record->itemId, record);
}

void CItemAppearanceTable::ClearItemAppearances()
{
    POSITION position = m_records.GetStartPosition();
    while (position != NULL) {
        DWORD id = 0;
        SItemAppearance* record = NULL;
        m_records.GetNextAssoc(position, id, record);
        delete record;
    }
    m_records.RemoveAll();
}

const SItemAppearance* CItemAppearanceTable::FindItemAppearance(DWORD itemId) const
{
    SItemAppearance* record = NULL;
    return m_records.Lookup(itemId, record) ? record : NULL;
}
