// The sail records by sail number: how a sail of that number is built and how
// it moves. They are a section of the ship model file, read at start-up.
#pragma once

struct CSailData
{
    short kind;       // 0 to 8
    short models[6];  // two sets of three states; negative: the set's state-0 model
    WORD padding;
    float maxBillow;
};

class CSailDataTable : public CMap<DWORD, DWORD, CSailData, const CSailData&>
{
public:
    enum { kRecordSize = 20 };

    // Reads the sail section of the ship model file; FALSE when the file is
    // missing or ends (or claims more records than it holds) before the
    // section is read.
    BOOL Load();
    // The same from the file's contents in memory.
    BOOL LoadImage(const BYTE* image, size_t size);
    const CSailData* Find(DWORD sailNumber) const;
    // The shared sail texture number that precedes the section (0xFFFF until read).
    WORD GetSharedTexture() const { return m_sharedTexture; }

    CSailDataTable() : m_sharedTexture(0xFFFF) {}

private:
    WORD m_sharedTexture;
};
