#include "platform/pch.h"

#include "world/GameOptions.h"

#include "data/mempack/MemPack.h"
#include "world/GameCore.h"
#include "world/services/AppServices.h"
#include "world/services/FeatureServices.h"
#include "world/services/NetServices.h"

namespace {
const DWORD kDefaultFlags = 0x1 | 0x2;
const BYTE kDefaultLandMapAlpha = 100;
const char kProfileSection[] = "func";
const char kLandMapAlphaKey[] = "land_map_a";
const DWORD kWhite = 0xFFFFFFFF;
const DWORD kKind8Color = 0xFFFF8080;

const DWORD kDefaultChatColors[CGameOptions::kChatColorCount] = {
    0xFFFFFFFF, 0xFFD480FF, 0xFFDCB4FF, 0xFF10C870, 0xFF80FFFF, 0xFFFFC080, 0xFFAEF40A, 0xFFFF9AD5, 0xFFF2F279,
    0xFF80AAFF, 0xFFD4D4D4, 0xFF80AAFF, 0xFFD4D4D4, 0xFFFFB6C0, 0xFFFFA2A2, 0xFFAFE8EE, 0xFF00CDD0, 0xFF7BEDB6,
};

// Colour index of a chat-line kind (kind 5 depends on its subkind); -1 for none.
int ChatColorIndex(int kind, int subkind) {
    switch (kind) {
    case 0: case 1: case 2: case 3: case 4: return kind;
    case 5: return subkind == 5 ? 5 : subkind == 9 ? 6 : subkind == 17 ? 7 : -1;
    case 6: return 8;
    case 7: return 9;
    case 9: return 13;
    case 10: return 14;
    case 11: return 15;
    case 12: return 10;
    case 13: return 17;
    case 14: return 11;
    case 15: return 12;
    case 16: return 16;
    default: return -1;
    }
}

// The survey panel (operation part 12) follows the sea-battle types 0 to 11.
const int kSurveyPart = 12;
const int kLastSurveyBattleType = 11;

// Layout of the options record.
const int kRecordSupplyAt = 4;
const int kRecordColorsAt = 13;
const int kRecordFlags2At = 85;
const int kRecordCameraAt = 88;
}  // namespace

DWORD GetDefaultChatColor(int index) {
    return index >= 0 && index < CGameOptions::kChatColorCount ? kDefaultChatColors[index] : kWhite;
}

CGameOptions& GetGameOptions() {
    static CGameOptions options;
    return options;
}

CGameOptions::CGameOptions() { Reset(); }

void CGameOptions::Reset() {
    m_flags = kDefaultFlags;
    m_flags2 = 0;
    memset(m_supplies, 0, sizeof(m_supplies));
    for (float& value : m_camera) value = 0.0f;
    m_landMapAlpha = kDefaultLandMapAlpha;
    memset(m_colors, 0, sizeof(m_colors));
    memset(m_worldValues, 0, sizeof(m_worldValues));
    m_worldValues[16] = 180;
    m_worldValues[19] = 5;
    m_dialogFlag = 0;
    ReloadLandMapAlpha();
}

void CGameOptions::SetFlag(DWORD mask, BOOL on) {
    m_flags &= ~mask;
    if (on) m_flags |= mask;
}

void CGameOptions::SetFlag2(BYTE mask, BOOL on) {
    m_flags2 &= (BYTE)~mask;
    if (on) m_flags2 |= mask;
}

BOOL CGameOptions::SetSupply(int index, DWORD amount) {
    if (m_supplies[index] == amount) return FALSE;
    m_supplies[index] = amount;
    return TRUE;
}

DWORD CGameOptions::GetSupplyAmount(int index) const {
    return index >= 0 && index < kSupplyCount ? m_supplies[index] : 0;
}

float CGameOptions::GetCameraValue(int index) const {
    return index >= 0 && index < kCameraValueCount ? m_camera[index] : 0.0f;
}

void CGameOptions::SetCameraValue(int index, float value) {
    if (index >= 0 && index < kCameraValueCount) m_camera[index] = value;
}

DWORD CGameOptions::GetWorldValue(int index) const {
    return index >= 0 && index < kWorldValueCount ? m_worldValues[index] : 0;
}

void CGameOptions::SetWorldValue(int index, DWORD value) {
    if (index >= 0 && index < kWorldValueCount) m_worldValues[index] = value;
}

void CGameOptions::SetColor(int index, DWORD argb) {
    if (index >= 0 && index < kChatColorCount) m_colors[index] = argb;
}

DWORD CGameOptions::GetCustomColor(int index) const {
    return index >= 0 && index < kChatColorCount ? m_colors[index] : 0;
}

DWORD CGameOptions::GetColor(int index) const {
    DWORD custom = GetCustomColor(index);
    return custom != 0 ? custom : GetDefaultChatColor(index);
}

DWORD CGameOptions::GetChatColor(int kind, int subkind) const {
    if (kind == 8) return kKind8Color;
    int index = ChatColorIndex(kind, subkind);
    if (index >= 0) return GetColor(index);
    return m_colors[0] != 0 ? m_colors[0] : kWhite;
}

void CGameOptions::SaveLandMapAlpha() const { WriteProfileInt(kProfileSection, kLandMapAlphaKey, m_landMapAlpha); }

void CGameOptions::ReloadLandMapAlpha() {
    m_landMapAlpha = (BYTE)ReadProfileInt(kProfileSection, kLandMapAlphaKey, m_landMapAlpha);
}

void CGameOptions::BuildOptionRecord(BYTE (&record)[kOptionRecordBytes], BOOL colorsOnly) const {
    memset(record, 0, sizeof(record));
    for (int i = 0; i < kChatColorCount; ++i) {
        BYTE* color = record + kRecordColorsAt + 4 * i;
        color[0] = (BYTE)(m_colors[i] >> 24);
        color[1] = (BYTE)(m_colors[i] >> 16);
        color[2] = (BYTE)(m_colors[i] >> 8);
        color[3] = (BYTE)m_colors[i];
    }
    if (colorsOnly) return;
    CMemPack pack(record, sizeof(record));
    pack.WriteDword(m_flags);
    pack.Seek(kRecordSupplyAt);
    for (DWORD supply : m_supplies) pack.WriteWord((WORD)supply);
    record[kRecordFlags2At] = m_flags2;
    pack.Seek(kRecordCameraAt);
    for (float value : m_camera) {
        DWORD bits = 0;
        memcpy(&bits, &value, sizeof(bits));
        pack.WriteDword(bits);
    }
}

int CGameOptions::SendOptions() const {
    BYTE record[kOptionRecordBytes];
    BuildOptionRecord(record, FALSE);
    return SendCharacter81(record);
}

int CGameOptions::SendColors() const {
    BYTE record[kOptionRecordBytes];
    BuildOptionRecord(record, TRUE);
    return SendCharacter83(record);
}

int CGameOptions::SendFlags() const { return SendCharacter82(m_flags); }

void CGameOptions::RefreshSurveyPanel() const {
    CGameCore* core = GetGameCore();
    if (core == NULL) return;
    const CSeaBattleInfo& battle = core->GetSeaBattle();
    if (!battle.IsInBattle() || battle.GetBattleType() < 0 || battle.GetBattleType() > kLastSurveyBattleType) return;
    COperationManager& panels = GetOperationManager();
    panels.RemoveParts(1u << kSurveyPart);
    panels.CreateParts(1u << kSurveyPart);
}
