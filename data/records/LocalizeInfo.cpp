#include "data/records/LocalizeInfo.h"

#include <vector>

#include "data/mempack/MemPack.h"
#include "data/records/SealedRecord.h"

namespace
{
// The first line of text (without its line end) starting at *from, which moves
// past it.
CString NextLine(const BYTE* bytes, DWORD size, DWORD& from)
{
    DWORD start = from;
    while (from < size && bytes[from] != '\n')
        ++from;
    DWORD end = from;
    if (from < size)
        ++from;
    if (end > start && bytes[end - 1] == '\r')
        --end;
    return CString(reinterpret_cast<const char*>(bytes + start), static_cast<int>(end - start));
}

BOOL ReadTextLines(LPCSTR path, CString* first, CString* second)
{
    BYTE* image = NULL;
    DWORD size = 0;
    if (!ReadWholeFile(path, &image, &size, TRUE))
        return FALSE;
    DWORD at = 0;
    *first = NextLine(image, size, at);
    if (second)
        *second = NextLine(image, size, at);
    if (image)
        HeapFree(GetProcessHeap(), 0, image);
    return TRUE;
}
}  // namespace

CLocalizeInfo::CLocalizeInfo(LPCSTR name, int codePage) : m_nCodePage(codePage), m_strName(name) {}

int CLocalizeInfo::LoadPlain(LPCSTR path)
{
    CString first;
    CString second;
    if (!ReadTextLines(path, &first, &second))
        return kCannotOpen;
    m_nCodePage = atoi(first);
    m_strName = second;
    return kOk;
}

int CLocalizeInfo::LoadSealedFile(LPCSTR path, DWORD parameter)
{
    CString line;
    if (!ReadTextLines(path, &line, NULL))
        return kCannotOpen;
    return ParseSealed(line, parameter);
}

int CLocalizeInfo::LoadFromResource(UINT resourceId, LPCSTR resourceType, DWORD parameter)
{
    HMODULE module = GetModuleHandleA(NULL);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(resourceId & 0xFFFF), resourceType);
    HGLOBAL loaded = found ? LoadResource(module, found) : NULL;
    const char* text = loaded ? static_cast<const char*>(LockResource(loaded)) : NULL;
    if (text == NULL)
        return kNoResource;
    // A resource is not terminated: its size bounds the text.
    DWORD size = SizeofResource(module, found);
    DWORD length = 0;
    while (length < size && text[length] != 0)
        ++length;
    return ParseSealed(CString(text, static_cast<int>(length)), parameter);
}

int CLocalizeInfo::ParseSealed(LPCSTR sealedText, DWORD parameter)
{
    std::vector<BYTE> bytes;
    int result = OpenSealedRecord(sealedText, parameter, bytes);
    if (result != kSealedRecordOk)
        return result == kSealedRecordNoMemory ? kNoMemory : kRefused;
    return ParseRecord(bytes.data(), bytes.size());
}

int CLocalizeInfo::ParseRecord(const BYTE* bytes, size_t length)
{
    CMemPack record(const_cast<BYTE*>(bytes), bytes ? length : 0);
    int codePage = record.ReadInt();
    DWORD nameLength = 0;
    if (record.IsFailed() || !record.ReadGrowingCount(nameLength) || nameLength > record.GetRemaining())
        return kNoMemory;
    m_nCodePage = codePage;
    m_strName = CString(reinterpret_cast<const char*>(record.Peek()), static_cast<int>(nameLength));
    return kOk;
}
