// The character part tables: per part slot a map of part records, the body
// records with their per-slot part entry lists, and the option map. Read once
// at start-up from two plain data files beside the program; the character
// models look parts and bodies up in it through the installed instance.
#pragma once

#include <vector>

// One part record (56 bytes as stored); the character model reads its bytes.
struct CCharacterPartData
{
    enum { kSize = 56 };
    BYTE bytes[kSize];

    // Bits 0-3 the colour entry count, 8-11 the body mode.
    WORD GetFlags() const { return (WORD)(bytes[8] | (bytes[9] << 8)); }
};

class CCharacterPartDataMap : public CMap<WORD, WORD, CCharacterPartData, const CCharacterPartData&>
{
};

class CCharaPartTables
{
public:
    enum { kSlotCount = 7, kBodyRecordSize = 16, kEntrySize = 12 };

    struct SRange
    {
        WORD firstId;
        WORD firstIndex;
    };
    struct SBodyRecord
    {
        BYTE bytes[kBodyRecordSize];
    };
    // One body's part entries of one slot.
    typedef std::vector<BYTE> EntryList;

    CCharaPartTables();

    // Reads the part file and the body file; FALSE when either is missing,
    // short or holds counts its own length cannot carry.
    BOOL Load();
    // The same from images in memory (the two files' contents).
    BOOL LoadImages(const BYTE* parts, size_t partsSize, const BYTE* bodies, size_t bodiesSize);
    void Clear();

    const CCharacterPartData* FindPart(int slot, WORD partId) const;
    // Index of the body record of a body id; -1 below the first range or
    // without ranges.
    int GetBodyIndex(WORD bodyId) const;
    int GetBodyCount() const { return (int)m_bodies.size(); }
    int GetSlotCount() const { return m_nSlotCount; }
    // The k-th entry of a body's list for a slot; NULL outside the lists.
    const BYTE* GetBodyPartEntry(WORD bodyId, int slot, int k) const;
    // The option value of a key; FALSE when the map has none.
    BOOL GetOption(WORD key, DWORD& value) const { return m_options.Lookup(key, value); }

    // The 16-byte body record of a body id; NULL without one.
    const BYTE* GetBodyRecord(WORD bodyId) const;
    // The body record's model number; 65535 without a record or for a
    // negative number.
    WORD GetBodyModel(WORD bodyId) const;
    // TRUE when the key has no value or 0; a value of 1 allows mode 1 only.
    BOOL IsOptionAllowed(WORD key, int mode) const;

private:
    BOOL LoadParts(const BYTE* image, size_t size);
    BOOL LoadBodies(const BYTE* image, size_t size);

    CCharacterPartDataMap m_parts[kSlotCount];
    // The body table.
    std::vector<SRange> m_ranges;
    std::vector<SBodyRecord> m_bodies;
    int m_nSlotCount;
    std::vector<EntryList> m_entries;  // body-major, slot-minor
    CMap<WORD, WORD, DWORD, DWORD> m_options;
};

// The tables the application loaded, for the character models; NULL (no
// tables: every lookup finds nothing) until the application installs them.
const CCharaPartTables* GetCharaPartTables();
void SetCharaPartTables(const CCharaPartTables* tables);
