#include "platform/pch.h"

#include "world/affairs/AffairExecutor.h"

#include "data/mempack/MemPack.h"
#include "platform/text/TextEncoding.h"
#include "world/GameCore.h"

namespace {
const WORD kNeverAffair = 413;
// Affairs 242 and 244 are one affair.
const WORD kSharedAffair = 242;
const WORD kSharedAffairAlias = 244;

// Affairs that do not start with the object guard.
const WORD kRunWithoutObject[] = {230, 231, 284, 338, 414, 462, 488, 495, 496, 497, 498, 516};
}  // namespace

BOOL SAffairContext::IsPlayer() const { return object != NULL && object->IsPlayer(); }

CAffairTable::CAffairTable() {
    for (SAffairEntry& entry : m_entries) {
        entry.handler = NULL;
        entry.flags = 0;
    }
    for (WORD id : kRunWithoutObject) m_entries[id].flags = kAffairRunsWithoutObject;
}

BOOL CAffairTable::Set(WORD affairId, PFN_AFFAIR handler, DWORD flags) {
    if (affairId > kLastAffairId || affairId == kNeverAffair) return FALSE;
    SAffairEntry& entry = m_entries[affairId];
    entry.handler = handler;
    // Whether an affair starts with the object guard is fixed by its id.
    entry.flags = (flags & ~(DWORD)kAffairRunsWithoutObject) | (entry.flags & kAffairRunsWithoutObject);
    return TRUE;
}

void CAffairTable::Remove(WORD affairId) {
    if (affairId <= kLastAffairId) m_entries[affairId].handler = NULL;
}

const SAffairEntry* CAffairTable::Find(WORD affairId) const {
    if (affairId > kLastAffairId || affairId == kNeverAffair) return NULL;
    const SAffairEntry& entry = m_entries[affairId];
    return entry.handler ? &entry : NULL;
}

CAffairTable& GetAffairTable() {
    static CAffairTable table;
    return table;
}

void ExecuteAffair(CMvCharacter* object, WORD affairId, const BYTE* data, UINT size, BYTE flag) {
    if (affairId == kSharedAffairAlias) affairId = kSharedAffair;
    const SAffairEntry* entry = GetAffairTable().Find(affairId);
    if (entry == NULL) return;
    if (object == NULL && (entry->flags & kAffairRunsWithoutObject) == 0) return;
    // Checked before any argument is read.
    if ((entry->flags & kAffairPlayerOnly) != 0 && (object == NULL || !object->IsPlayer())) return;
    // The pack only reads: it takes a writable pointer for its writers.
    CMemPack args(const_cast<BYTE*>(data), data != NULL ? size : 0);
    SAffairContext context = {object, affairId, flag, args, GetGameCore()};
    entry->handler(context);
}

CStringW ReadAffairUtf8Text(CMemPack& args, int byteCount) {
    if (byteCount <= 0) return CStringW();
    char buffer[kAffairTextBufferBytes];
    const size_t available = args.GetRemaining();
    const size_t wanted = std::min<size_t>((size_t)byteCount, available);
    const size_t kept = std::min<size_t>(wanted, kAffairTextBufferBytes - 1);
    args.ReadBytes(buffer, kept);
    // The rest of the declared text is consumed unread, as far as the block goes.
    args.SkipBytes(wanted - kept);
    buffer[kept] = 0;
    CStringW text;
    Utf8ToWide(buffer, text, -1);
    return text;
}

CStringW ReadAffairWideText(CMemPack& args) {
    CStringW text;
    while (args.GetRemaining() >= 2) {
        const WORD unit = args.ReadWord();
        if (unit == 0) break;
        if (text.GetLength() < kAffairTextBufferBytes - 1) text.AppendChar((wchar_t)unit);
    }
    return text;
}
