// The executor of data affairs: applies affair 0 to 520 to the character it
// names. Each affair is a handler in the affair table; the executor owns the
// guards that all of them share and the bounded reader of their arguments.
#pragma once

class CGameCore;
class CMemPack;
class CMvCharacter;

const WORD kLastAffairId = 520;
const int kAffairCount = kLastAffairId + 1;
// The text buffers that affairs fill from their arguments hold this many bytes
// (UTF-8) or units (UTF-16), terminator included.
const int kAffairTextBufferBytes = 1024;

// What one affair works with while it runs.
struct SAffairContext {
    CMvCharacter* object;  // NULL only for the affairs that run without one
    WORD affairId;
    BYTE flag;
    // The argument bytes, little-endian. Reads past the end of the block give 0.
    CMemPack& args;
    CGameCore* core;

    BOOL IsPlayer() const;
};

typedef void (*PFN_AFFAIR)(SAffairContext& context);

enum EAffairEntryFlags {
    kAffairPlayerOnly = 0x1,        // nothing at all for other characters
    kAffairRunsWithoutObject = 0x2  // the affair decides itself what a missing object means
};

struct SAffairEntry {
    PFN_AFFAIR handler;
    DWORD flags;
};

// The handlers by affair id. Ids without a handler do nothing.
class CAffairTable {
public:
    CAffairTable();
    // FALSE for an id above the last affair, or for affair 413, which never
    // does anything.
    BOOL Set(WORD affairId, PFN_AFFAIR handler, DWORD flags = 0);
    void Remove(WORD affairId);
    const SAffairEntry* Find(WORD affairId) const;

private:
    SAffairEntry m_entries[kAffairCount];
};

CAffairTable& GetAffairTable();

// Runs one data affair. The size of the argument block comes along so that no
// argument is read past it; a NULL block reads 0 for every argument.
void ExecuteAffair(CMvCharacter* object, WORD affairId, const BYTE* data, UINT size, BYTE flag);

// Text arguments. Both stop at the end of the block and at the text buffer
// size (1,024 bytes or units, terminator included), whatever the arguments say.
// A UTF-8 text of byteCount bytes (a negative count reads nothing).
CStringW ReadAffairUtf8Text(CMemPack& args, int byteCount);
// UTF-16 units up to and including a zero unit.
CStringW ReadAffairWideText(CMemPack& args);
