#include "platform/pch.h"

#include "world/affairs/AffairStack.h"

#include "data/mempack/MemPack.h"
#include "world/GameCore.h"
#include "world/affairs/AffairExecutor.h"
#include "world/services/ChatServices.h"

namespace {
const WORD kStringAffair = 284;
const WORD kMessageAffair = 338;
// Affair 338 keeps 11 bytes more than its fields fill.
const UINT kMessageAffairFixedBytes = 40;

UINT TextUnits(LPCWSTR text) { return text ? (UINT)wcslen(text) : 0; }
}  // namespace

CAffairStack::CAffair::~CAffair() {
    delete[] m_data;
    m_data = NULL;
    m_objectId = 0;
    m_flag = 0;
    m_dataSize = 0;
}

CAffairStack& GetAffairStack() {
    static CAffairStack stack;
    return stack;
}

CAffairStack::CAffair* CAffairStack::NewAffair(BYTE kind, DWORD objectId, WORD affairId, BYTE flag) {
    CAffair* affair = new CAffair;
    affair->m_kind = kind;
    affair->m_objectId = objectId;
    affair->m_affairId = affairId;
    affair->m_flag = flag;
    return affair;
}

void CAffairStack::PushAffair(DWORD objectId, WORD affairId, const void* buffer, UINT bufferBytes, BYTE flag) {
    CAffair* affair = NewAffair(kDataAffair, objectId, affairId, flag);
    if (buffer != NULL) {
        affair->m_data = new BYTE[kArgumentBlockBytes]();
        affair->m_dataSize = kArgumentBlockBytes;
        memcpy(affair->m_data, buffer, std::min(bufferBytes, kArgumentBlockBytes));
    }
    m_affairs.AddTail(affair);
}

void CAffairStack::PushAffairData(DWORD objectId, WORD affairId, const void* block, UINT size, BYTE flag) {
    CAffair* affair = NewAffair(kDataAffair, objectId, affairId, flag);
    if (block != NULL && size != 0) {
        affair->m_data = new BYTE[size];
        affair->m_dataSize = size;
        memcpy(affair->m_data, block, size);
    }
    m_affairs.AddTail(affair);
}

void CAffairStack::PushAffairEvent(DWORD objectId, WORD affairId, BYTE flag) {
    m_affairs.AddTail(NewAffair(kEventAffair, objectId, affairId, flag));
}

void CAffairStack::PushAffairValue(DWORD objectId, WORD affairId, DWORD value, BYTE flag) {
    CAffair* affair = NewAffair(kValueAffair, objectId, affairId, flag);
    affair->m_data = new BYTE[4];
    affair->m_dataSize = 4;
    CMemPack pack(affair->m_data, 4);
    pack.WriteDword(value);
    m_affairs.AddTail(affair);
}

void CAffairStack::PushStringAffair(LPCWSTR text, DWORD value) {
    const UINT units = TextUnits(text);
    if (units == 0) return;
    CAffair* affair = NewAffair(kDataAffair, 0, kStringAffair, 0);
    affair->m_dataSize = 6 + 2 * units;
    affair->m_data = new BYTE[affair->m_dataSize];
    CMemPack pack(affair->m_data, affair->m_dataSize);
    pack.WriteDword(value);
    pack.WriteString(text);
    m_affairs.AddTail(affair);
}

void CAffairStack::PushMessageAffair(const CChatLineInfo& line, DWORD firstValue, DWORD secondValue) {
    const UINT units = (UINT)line.m_secondText.GetLength() + (UINT)line.m_firstText.GetLength();
    CAffair* affair = NewAffair(kDataAffair, 0, kMessageAffair, 0);
    affair->m_dataSize = kMessageAffairFixedBytes + 2 * units;
    affair->m_data = new BYTE[affair->m_dataSize]();
    CMemPack pack(affair->m_data, affair->m_dataSize);
    pack.WriteDword(firstValue);
    pack.WriteDword(secondValue);
    pack.WriteDword(line.m_type);
    pack.WriteDword(line.m_code);
    pack.WriteDword(line.m_third);
    pack.WriteDword(line.m_fourth);
    pack.WriteByte(line.m_flag);
    pack.WriteString(line.m_secondText);
    pack.WriteString(line.m_firstText);
    m_affairs.AddTail(affair);
}

void CAffairStack::PushLineAffair14(LPCWSTR text, DWORD firstValue, BYTE lineFlag) {
    CChatLineInfo line(14, 383, text);
    line.m_flag = lineFlag;
    PushMessageAffair(line, firstValue, 0);
}

void CAffairStack::PushLineAffair3(LPCWSTR text, DWORD firstValue) {
    CChatLineInfo line(3, 3, text);
    PushMessageAffair(line, firstValue, 0);
}

void CAffairStack::PushLineAffair15(DWORD secondValue, LPCWSTR name, LPCWSTR text, DWORD firstValue) {
    CChatLineInfo line(15, 0x8001, text);
    line.m_firstText = name;
    PushMessageAffair(line, firstValue, secondValue);
}

void CAffairStack::PumpAffairs() {
    // Only the head is ever taken, so affairs that the executors push meanwhile
    // run in this same call, after those queued before them.
    while (!m_affairs.IsEmpty()) {
        CAffair* affair = m_affairs.RemoveHead();
        CMvCharacter* character = NULL;
        BOOL dropped = FALSE;
        if (affair->m_objectId != 0) {
            CGameCore* core = GetGameCore();
            character = core ? core->FindCharacter(affair->m_objectId) : NULL;
            dropped = character == NULL || !character->IsModelShown();
        }
        if (!dropped) {
            switch (affair->m_kind) {
            case kDataAffair:
                ExecuteAffair(character, affair->m_affairId, affair->m_data, affair->m_dataSize, affair->m_flag);
                break;
            case kEventAffair:
                if (character != NULL) ExecuteEventAffair(character, affair->m_affairId, affair->m_flag);
                break;
            case kValueAffair:
                if (character != NULL) {
                    CMemPack pack(affair->m_data, affair->m_dataSize);
                    ExecuteValueAffair(character, affair->m_affairId, pack.ReadDword(), affair->m_flag);
                }
                break;
            default:
                break;
            }
        }
        delete affair;
    }
}

void CAffairStack::ClearAffairs() {
    while (!m_affairs.IsEmpty()) delete m_affairs.RemoveHead();
}

const CAffairStack::CAffair* CAffairStack::PeekAffair(INT_PTR index) const {
    POSITION pos = m_affairs.FindIndex(index);
    return pos ? m_affairs.GetAt(pos) : NULL;
}
