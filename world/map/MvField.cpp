#include "platform/pch.h"

#include "world/map/MvField.h"

#include "data/MessageText.h"
#include "engine/ByteOrder.h"

namespace {
// Names of instance fields by their mode.
const UINT kInstanceLevelNameText = 8501;   // modes 2 to 5
const UINT kInstanceMode6NameText = 8923;
const UINT kInstanceMode7NameText = 1519;
}  // namespace

BOOL CSeaGridBlock::IsConsistent(const BYTE* bytes, DWORD size) {
    if (bytes == NULL || size < kHeaderBytes) return FALSE;
    // Each bound divides what is left, so no product of file values can wrap.
    const DWORD cellRoom = (size - kHeaderBytes) / kCellBytes;
    const DWORD width = ReadLe32(bytes + 16);
    const DWORD height = ReadLe32(bytes + 20);
    if (width == 0 || height == 0) return TRUE;
    if (width > cellRoom || height > cellRoom / width) return FALSE;
    // Open cells are kept as int coordinates from the origin on.
    const LONGLONG lastX = (LONGLONG)(int)ReadLe32(bytes) + (width - 1);
    const LONGLONG lastY = (LONGLONG)(int)ReadLe32(bytes + 4) + (height - 1);
    return lastX <= INT_MAX && lastY <= INT_MAX;
}

BOOL CSeaGridBlock::Assign(const BYTE* bytes, DWORD size) {
    m_bytes.RemoveAll();
    if (!IsConsistent(bytes, size)) return FALSE;
    m_bytes.SetSize(size);
    memcpy(m_bytes.GetData(), bytes, size);
    return TRUE;
}

DWORD CSeaGridBlock::Word(int index) const {
    if (m_bytes.GetSize() < (INT_PTR)kHeaderBytes) return 0;
    return ReadLe32(m_bytes.GetData() + 4 * index);
}

DWORD CSeaGridBlock::GetCellWord(DWORD x, DWORD y, int w) const {
    DWORD width = GetWidth();
    if (x >= width || y >= GetHeight() || w < 0 || w > 4) return 0;
    ULONGLONG offset = kHeaderBytes + ((ULONGLONG)y * width + x) * kCellBytes + 4 * (DWORD)w;
    if (offset + 4 > (ULONGLONG)m_bytes.GetSize()) return 0;
    return ReadLe32(m_bytes.GetData() + (size_t)offset);
}

CMvField::CMvField()
    : m_kind(25),
      m_fieldId(0),
      m_word3(0),
      m_townId(0),
      m_bgm(0),
      m_bgmVolume(0),
      m_ambientPreset(0),
      m_ambient1(0),
      m_ambient2(0),
      m_mapId(0),
      m_mapWord(0),
      m_flags(0),
      m_townState(7),
      m_fieldMode(0),
      m_nation1(0),
      m_nation2(0),
      m_eventValue(0),
      m_eventArgument(0),
      m_townKey(0),
      m_townMapNumber(0) {
    m_words[0] = m_words[1] = 0;
    for (int i = 0; i < 4; ++i) {
        m_events[i] = 0;
        m_townMapWords[i] = 0;
    }
}

CStringW CMvField::GetName(BYTE mode) const {
    if (mode >= 2 && mode <= 5) return CStringW(GetMessageText(kInstanceLevelNameText));
    if (mode == 6) return CStringW(GetMessageText(kInstanceMode6NameText));
    if (mode == 7) return CStringW(GetMessageText(kInstanceMode7NameText));
    return m_name.GetText();
}

const CStringW& CMvField::GetDecodedName() { return m_name.Get(m_fieldId); }
