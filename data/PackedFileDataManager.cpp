#include "data/PackedFileDataManager.h"

#include <new>

#include "data/Checksum.h"
#include "data/DataFormatConstants.h"
#include "data/mempack/MemPack.h"
#include "engine/ByteOrder.h"

namespace
{
const DWORD kBlockCrcBytes = 4;
// The smallest entry block on disk: a one-byte length, the CRC, the id halves
// and a one-byte entry number. Caps what a declared entry count may allocate.
const size_t kMinEntryBlockBytes = 1 + kBlockCrcBytes + 2 + 1;
const size_t kMinEntryBlockBytesLongIds = kMinEntryBlockBytes + 2;

// One block: its growing length, then the CRC-32 of the body, then the body.
int ReadBlock(CMemPack& in, CMemPack& body)
{
    DWORD length = 0;
    if (!in.ReadGrowingCount(length) || length <= kBlockCrcBytes)
        return CPackedFileDataManager::kLoadMalformed;
    if (length > in.GetRemaining())
        return CPackedFileDataManager::kLoadShortRead;
    const BYTE* block = in.Peek();
    in.SkipBytes(length);
    CCrc32 crc;
    crc.Update(block + kBlockCrcBytes, length - kBlockCrcBytes);
    if (crc.GetValue() != ReadLe32(block))
        return CPackedFileDataManager::kLoadBadCrc;
    body = CMemPack(const_cast<BYTE*>(block + kBlockCrcBytes), length - kBlockCrcBytes);
    return CPackedFileDataManager::kLoadOk;
}

UINT NextHashSize(size_t count)
{
    size_t want = count + count / 5 + 1;
    if (want > 0x7FFFFFF0)
        want = 0x7FFFFFF0;
    UINT n = static_cast<UINT>(want) | 1;
    for (;; n += 2)
    {
        bool prime = true;
        for (UINT d = 3; d * d <= n && prime; d += 2)
            prime = (n % d) != 0;
        if (prime)
            return n;
    }
}
}  // namespace

CPackedFileDataManager::CPackedFileDataManager() : m_packages(10), m_map(10) {}

CPackedFileDataManager::~CPackedFileDataManager()
{
    Clear();
}

void CPackedFileDataManager::Clear()
{
    m_map.RemoveAll();
    while (!m_packages.IsEmpty())
    {
        CPackageInfo* package = m_packages.RemoveHead();
        delete[] package->entries;
        delete package;
    }
}

// A map of 17 buckets does not scale to the hundred thousand ids of a real
// index: the table grows with the ids it holds.
void CPackedFileDataManager::ReserveMap(size_t moreEntries)
{
    size_t total = static_cast<size_t>(m_map.GetCount()) + moreEntries;
    if (total > m_map.GetHashTableSize())
        m_map.InitHashTable(NextHashSize(total));
}

BOOL CPackedFileDataManager::LoadIndex(LPCSTR indexPath, LPCSTR folder, BOOL shortIds, BOOL clearFirst, int* error)
{
    if (clearFirst)
        Clear();
    BYTE* image = NULL;
    DWORD size = 0;
    if (!ReadWholeFile(indexPath, &image, &size, TRUE))
    {
        if (error)
            *error = kLoadCannotOpen;
        return FALSE;
    }
    // One key cursor runs over the whole file, so it is unscrambled at once.
    for (DWORD i = 0; i < size; ++i)
        image[i] ^= static_cast<BYTE>(kPackedIndexKeyText[i % kPackedIndexKeyLength]);

    CString prefix;
    if (folder != NULL)
    {
        prefix = folder;
        if (prefix.IsEmpty() || prefix[prefix.GetLength() - 1] != '\\')
            prefix += '\\';
    }
    CMemPack in(image, size);
    int result = image ? ParseIndex(in, prefix, shortIds) : kLoadOk;
    if (image)
        HeapFree(GetProcessHeap(), 0, image);
    if (error)
        *error = result;
    return result == kLoadOk;
}

int CPackedFileDataManager::ParseIndex(CMemPack& in, const CString& prefix, BOOL shortIds)
{
    const size_t minEntryBlock = shortIds ? kMinEntryBlockBytes : kMinEntryBlockBytesLongIds;
    while (in.GetRemaining() > 0)
    {
        CMemPack body;
        int result = ReadBlock(in, body);
        if (result != kLoadOk)
            return result;
        DWORD declared = 0;
        DWORD nameLength = 0;
        if (!body.ReadGrowingCount(declared) || !body.ReadGrowingCount(nameLength) ||
            nameLength > body.GetRemaining())
            return kLoadMalformed;

        // The entries that the rest of the file can hold at most.
        size_t capacity = in.GetRemaining() / minEntryBlock;
        if (declared < capacity)
            capacity = declared;
        CPackageInfo* package = new (std::nothrow) CPackageInfo;
        if (package == NULL)
            return kLoadNoMemory;
        package->count = static_cast<DWORD>(capacity);
        package->entries = capacity ? new (std::nothrow) CPackedData[capacity] : NULL;
        if (capacity && package->entries == NULL)
        {
            delete package;
            return kLoadNoMemory;
        }
        package->path = prefix + CString(reinterpret_cast<const char*>(body.Peek()), static_cast<int>(nameLength));
        for (size_t i = 0; i < capacity; ++i)
            package->entries[i] = CPackedData{0, package};
        m_packages.AddTail(package);
        ReserveMap(capacity);

        for (DWORD i = 0; i < declared && in.GetRemaining() > 0; ++i)
        {
            result = ReadBlock(in, body);
            if (result != kLoadOk)
                return result;
            DWORD high = shortIds ? 0 : body.ReadWord();
            DWORD low = body.ReadWord();
            DWORD offset = 0;
            if (body.IsFailed() || !body.ReadGrowingCount(offset) || i >= capacity)
                return kLoadMalformed;
            DWORD id = (high << 16) | low;
            CPackedData* known = NULL;
            if (m_map.Lookup(id, known) && (known->package != package || known->offset != offset))
                return kLoadConflict;
            package->entries[i].offset = offset;
            m_map.SetAt(id, &package->entries[i]);
        }
    }
    return kLoadOk;
}

BOOL CPackedFileDataManager::Find(DWORD id, DWORD& offset, CString& packagePath) const
{
    CPackedData* entry = NULL;
    if (!m_map.Lookup(id, entry))
        return FALSE;
    offset = entry->offset;
    packagePath = entry->package->path;
    return TRUE;
}

BOOL CPackedFileDataManager::Find(WORD high, WORD low, DWORD& offset, CString& packagePath) const
{
    return Find((static_cast<DWORD>(high) << 16) | low, offset, packagePath);
}

BOOL CPackedFileDataManager::FindShortId(WORD id, DWORD& offset, CString& packagePath) const
{
    return Find(static_cast<DWORD>(id), offset, packagePath);
}
