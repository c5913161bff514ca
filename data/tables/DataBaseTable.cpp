#include "data/tables/DataBaseTable.h"

BOOL CTableFieldReader::Field(CEncodedText& text)
{
    short length = 0;
    if (!Field(length))
        return FALSE;
    if (m_pack == NULL)
        return TRUE;
    if (length < 0)
        return Fail(kTableLoadBadTextLength);
    if (static_cast<size_t>(length) > m_pack->GetRemaining())
        return Fail(kTableLoadTruncated);
    text.SetStored(m_pack->Peek(), length);
    if (!m_pack->SkipBytes(static_cast<size_t>(length)))
        return Fail(kTableLoadTruncated);
    return TRUE;
}

void CDataBaseTableMap::Clear()
{
    if (m_pRecords == NULL) {
        // Records entered one by one elsewhere belong to the map.
        POSITION pos = GetStartPosition();
        while (pos != NULL) {
            UINT id = 0;
            CDataBaseObject* record = NULL;
            GetNextAssoc(pos, id, record);
            delete record;
        }
        RemoveAll();
        return;
    }
    RemoveAll();
    DeleteRecords();
}

void CDataBaseItemTable::Merge(const CDataRecordMap& table)
{
    POSITION pos = table.GetStartPosition();
    while (pos != NULL) {
        UINT id = 0;
        CDataBaseObject* record = NULL;
        table.GetNextAssoc(pos, id, record);
        SetAt(id, record);
    }
}
