#include "platform/pch.h"

#include "engine/EntryPack.h"

#include "engine/ByteOrder.h"
#include "engine/resources/ResourceManager.h"

CEntryPack::CEntryPack() : m_dwEnd(0) {}

void CEntryPack::Close()
{
    m_starts.clear();
    m_dwEnd = 0;
}

BOOL CEntryPack::Open(IFile* file)
{
    Close();
    if (file == NULL || !file->IsOpen() || !file->SeekToBegin())
        return FALSE;
    const DWORD fileSize = file->GetSize();
    BYTE head[kHeaderBytes];
    if (fileSize < kHeaderBytes || file->Read(head, kHeaderBytes) != kHeaderBytes || ReadLe32(head) != kMagic)
        return FALSE;
    const DWORD end = ReadLe32(head + 4);
    const DWORD count = ReadLe32(head + 8);
    // The offset table must fit the file before anything is sized by the
    // count; the division keeps 12 + 4n from wrapping.
    if (count == 0 || count > (fileSize - kHeaderBytes) / 4 || end > fileSize)
        return FALSE;
    const DWORD tableEnd = kHeaderBytes + 4 * count;
    std::vector<BYTE> table(static_cast<size_t>(count) * 4);
    if (file->Read(table.data(), 4 * count) != 4 * count)
        return FALSE;
    std::vector<DWORD> starts(count);
    DWORD previous = tableEnd;
    for (DWORD i = 0; i < count; ++i)
    {
        const DWORD start = ReadLe32(&table[static_cast<size_t>(i) * 4]);
        // Each entry lies between the table and the end offset and ends no
        // earlier than it starts.
        if (start < previous || start > end)
            return FALSE;
        starts[i] = previous = start;
    }
    m_starts.swap(starts);
    m_dwEnd = end;
    return TRUE;
}

BOOL CEntryPack::GetEntry(DWORD index, DWORD* start, DWORD* size) const
{
    if (index >= m_starts.size())
        return FALSE;
    const DWORD next = index + 1 < m_starts.size() ? m_starts[index + 1] : m_dwEnd;
    if (start)
        *start = m_starts[index];
    if (size)
        *size = next - m_starts[index];
    return TRUE;
}

C3DResource* CEntryPack::CreateResource(IFile* file, DWORD index, IResourceCreator* creator) const
{
    DWORD start = 0, size = 0;
    if (file == NULL || creator == NULL || !GetEntry(index, &start, &size))
        return NULL;
    CPartialFile window(file, start, size);
    return creator->Create(&window);
}
