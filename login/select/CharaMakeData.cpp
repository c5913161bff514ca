#include "platform/pch.h"

#include "login/select/CharaMakeData.h"

namespace {

// Copies the entries whose key matches, in block order.
template <class TMatch>
int CopyMatching(const BYTE* record, int size, BYTE* out, int section, int entryBytes, TMatch matches)
{
    const BYTE* entries = NULL;
    const int count = LocateCharaMakeSection(record, size, section, entryBytes, &entries);
    int written = 0;
    for (int i = 0; i < count; ++i)
    {
        const BYTE* entry = entries + i * entryBytes;
        if (!matches(entry))
            continue;
        if (out != NULL)
            memcpy(out + written * entryBytes, entry, entryBytes);
        ++written;
    }
    return written;
}

int CopyWordKeyed(const BYTE* record, int size, BYTE* out, int section, WORD key)
{
    return CopyMatching(record, size, out, section, kCharaMakeWordTripleBytes,
                        [key](const BYTE* e) { return CharaMakeWordAt(e) == key; });
}

int CopyByteKeyed(const BYTE* record, int size, BYTE* out, int section, BYTE key)
{
    return CopyMatching(record, size, out, section, kCharaMakePairEntryBytes,
                        [key](const BYTE* e) { return e[0] == key; });
}

}  // namespace

int LocateCharaMakeSection(const BYTE* record, int size, int section, int entryBytes, const BYTE** entries)
{
    if (entries != NULL)
        *entries = NULL;
    if (record == NULL || size <= 0 || section < 0 || section >= kCharaMakeSectionCount || entryBytes <= 0)
        return 0;
    // The directory entry and the count byte must lie inside the block; the
    // count is cut to the whole entries that do.
    const int directory = 2 * section;
    if (directory + 2 > size)
        return 0;
    const int offset = CharaMakeWordAt(record + directory);
    if (offset >= size)
        return 0;
    const int count = record[offset];
    const int room = (size - offset - 1) / entryBytes;
    if (entries != NULL)
        *entries = record + offset + 1;
    return count < room ? count : room;
}

int GetCharaMakeEntries(const BYTE* record, int size, BYTE* out, int section, int entryBytes)
{
    return CopyMatching(record, size, out, section, entryBytes, [](const BYTE*) { return true; });
}

BOOL GetCharaMakeValue(const BYTE* record, int size, int section, DWORD& value)
{
    value = 0;
    const BYTE* entries = NULL;
    // One four-byte value behind the count byte, whatever the count says.
    if (record == NULL || size <= 0 || section < 0 || section >= kCharaMakeSectionCount || 2 * section + 2 > size)
        return FALSE;
    const int offset = CharaMakeWordAt(record + 2 * section);
    if (offset + 5 > size)
        return FALSE;
    entries = record + offset + 1;
    value = CharaMakeDwordAt(entries);
    return TRUE;
}

int GetJobValueEntries(const BYTE* record, int size, BYTE* out, WORD jobId)
{
    return CopyWordKeyed(record, size, out, CHARA_MAKE_JOB_VALUES, jobId);
}

int GetNationSkillEntries(const BYTE* record, int size, BYTE* out, WORD nationId)
{
    return CopyWordKeyed(record, size, out, CHARA_MAKE_NATION_SKILLS, nationId);
}

int GetJobSkillEntries(const BYTE* record, int size, BYTE* out, WORD jobId)
{
    return CopyWordKeyed(record, size, out, CHARA_MAKE_JOB_SKILLS, jobId);
}

int GetStyleParam1Entries(const BYTE* record, int size, BYTE* out, BYTE key)
{
    return CopyByteKeyed(record, size, out, CHARA_MAKE_PART_B, key);
}

int GetStyleParam3Entries(const BYTE* record, int size, BYTE* out, BYTE key)
{
    return CopyByteKeyed(record, size, out, CHARA_MAKE_PART_A_VARIANTS, key);
}

int GetColor1Entries(const BYTE* record, int size, BYTE* out)
{
    return GetCharaMakeEntries(record, size, out, CHARA_MAKE_COLORS_A, kCharaMakeColorEntryBytes);
}

int GetColor2Entries(const BYTE* record, int size, BYTE* out)
{
    return GetCharaMakeEntries(record, size, out, CHARA_MAKE_COLORS_B, kCharaMakeColorEntryBytes);
}

int GetKeyPairEntries(const BYTE* record, int size, BYTE* out, int section, int keyA, int keyB)
{
    const BYTE a = (BYTE)(keyA & 0xFF);
    const BYTE b = (BYTE)(keyB & 0xFF);
    return CopyMatching(record, size, out, section, kCharaMakeEquipEntryBytes,
                        [a, b](const BYTE* e) { return e[0] == a && e[1] == b; });
}

int GetEquip1Entries(const BYTE* record, int size, BYTE* out, int keyA, int keyB)
{
    return GetKeyPairEntries(record, size, out, CHARA_MAKE_EQUIP_1, keyA, keyB);
}

int GetEquip2Entries(const BYTE* record, int size, BYTE* out, int keyA, int keyB)
{
    return GetKeyPairEntries(record, size, out, CHARA_MAKE_EQUIP_1 + 1, keyA, keyB);
}

int GetEquip3Entries(const BYTE* record, int size, BYTE* out, int keyA, int keyB)
{
    return GetKeyPairEntries(record, size, out, CHARA_MAKE_EQUIP_1 + 2, keyA, keyB);
}

int GetEquip4Entries(const BYTE* record, int size, BYTE* out, int keyA, int keyB)
{
    return GetKeyPairEntries(record, size, out, CHARA_MAKE_EQUIP_1 + 3, keyA, keyB);
}
