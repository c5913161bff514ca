#include "app/resources/SailDataTable.h"

#include "data/DataFileNames.h"
#include "data/mempack/MemPack.h"

namespace
{
const UINT kShipModelFile = 68;

// Skips a u32 count and its array of records of the size; FALSE when the
// pack cannot hold them.
BOOL SkipArray(CMemPack& in, size_t size)
{
    DWORD count = in.ReadDword();
    if (in.IsFailed() || count > in.GetRemaining() / size)
        return FALSE;
    return in.SkipBytes((size_t)count * size);
}
}  // namespace

BOOL CSailDataTable::Load()
{
    CString path;
    CMemPackReadFile file;
    if (!GetDataFileName(kShipModelFile, path) || !file.Open(path))
        return FALSE;
    BOOL ok = LoadImage(file.GetImage(), file.GetSize());
    file.Close();
    return ok;
}

BOOL CSailDataTable::LoadImage(const BYTE* image, size_t size)
{
    RemoveAll();
    m_sharedTexture = 0xFFFF;
    if (image == NULL)
        return FALSE;
    CMemPack in(const_cast<BYTE*>(image), size);
    // Hull ranges, ship ranges, hull records, colour records and the three
    // sail texture lists come first.
    const size_t before[] = {4, 4, 64, 40, 2, 2, 2};
    for (size_t recordSize : before)
        if (!SkipArray(in, recordSize))
            return FALSE;
    WORD shared = in.ReadWord();
    DWORD count = in.ReadDword();
    if (in.IsFailed() || count > in.GetRemaining() / (4 + kRecordSize))
        return FALSE;
    for (DWORD i = 0; i < count; ++i) {
        DWORD number = in.ReadDword();
        CSailData sail;
        sail.kind = in.ReadShort();
        for (short& model : sail.models)
            model = in.ReadShort();
        sail.padding = in.ReadWord();
        sail.maxBillow = in.ReadFloat();
        SetAt(number, sail);
    }
    if (in.IsFailed())
        return FALSE;
    m_sharedTexture = shared;
    return TRUE;
}

const CSailData* CSailDataTable::Find(DWORD sailNumber) const
{
    const CPair* pair = PLookup(sailNumber);
    return pair != NULL ? &pair->value : NULL;
}
