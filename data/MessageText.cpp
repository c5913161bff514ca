#include "data/MessageText.h"

#include "data/DataFileNames.h"

IMPLEMENT_DYNAMIC(CParam, CObject)
IMPLEMENT_DYNAMIC(CParamDigit, CParam)
IMPLEMENT_DYNAMIC(CParamString, CParam)

namespace
{
// Data-file index of each table, in EMessageTable order.
const UINT kMessageTableFiles[kMessageTableCount] = {5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 9, 9, 9, 9};

CFormatMessageMap* MessageTables()
{
    static CFormatMessageMap tables[kMessageTableCount];
    return tables;
}
}  // namespace

CFormatMessageMap& GetMessageTable(int which)
{
    if (which < 0 || which >= kMessageTableCount)
        which = kMainMessageTable;
    return MessageTables()[which];
}

BOOL LoadGameMessageTables()
{
    for (int i = 0; i < kMessageTableCount; ++i)
    {
        CString path;
        if (!GetDataFileName(kMessageTableFiles[i], path) || !LoadMessageTable(MessageTables()[i], path))
            return FALSE;
    }
    return TRUE;
}

void ClearGameMessageTables()
{
    for (int i = 0; i < kMessageTableCount; ++i)
        MessageTables()[i].Clear();
}

LPCWSTR GetMessageTextList(int which, UINT id, std::initializer_list<const CParam*> params)
{
    return BuildMessageText(GetMessageTable(which), id, params.begin(), static_cast<int>(params.size()));
}

LPCWSTR GetTableMessageText(int table, UINT id, const CParam* p1, const CParam* p2, const CParam* p3,
                            const CParam* p4, const CParam* p5)
{
    static const CFormatMessageMap empty;
    const CParam* params[] = {p1, p2, p3, p4, p5};
    if (table < 0 || table >= kIndexedMessageTableCount)
        return BuildMessageText(empty, id, params, 5);
    return BuildMessageText(GetMessageTable(kFirstIndexedMessageTable + table), id, params, 5);
}
