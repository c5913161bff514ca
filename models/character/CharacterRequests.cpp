// A character's data requests (the blocks it still has to ask the server for)
// and the status queries every other subsystem asks of it.
#include "models/character/MvCharacter.h"

#include "models/character/CharacterWorld.h"
#include "protocol/CharacterRequests.h"

namespace {

const int kBasicWeight = 1;
const int kLookWeight = 4;
const BYTE kNoLookVersion = 255;
const BYTE kTextCarried = 0x01;
const BYTE kTextRequested = 0x80;
const BYTE kHiddenFromTargeting = 0x02;
const DWORD kOptionStayPresent = 4;
const int kTimedStateBattleView = 1;
const DWORD kTopByteMask = 0xFF000000u;
const WORD kFleetRatioCap = 65535;

BOOL IsAmong(int value, std::initializer_list<int> values)
{
    for (int v : values)
        if (value == v)
            return TRUE;
    return FALSE;
}

// The game socket, or NULL: without one every send fails.
CMvSocket* Socket() { return GetCharacterWorld().GetGameSocket(); }

int Ratio(WORD numeratorValue, WORD first, WORD fourth)
{
    const int sum = (int)first + (int)fourth;
    const int divisor = sum < 1 ? 1 : sum;
    const int numerator = 10 * (int)numeratorValue;
    int quotient = numerator / divisor;
    if (quotient == 0 && numerator != 0)
        quotient = 1;
    return quotient > kFleetRatioCap ? kFleetRatioCap : quotient;
}

} // namespace

// ---- Requests ----

BOOL CMvCharacter::SendLookRequest(int group)
{
    const BOOL sea = group == kDataSeaLook;
    BYTE* record = sea ? m_seaLookRecord : m_landLookRecord;
    WORD stamp = 0;
    IMvCharacterWorld& world = GetCharacterWorld();
    const BOOL cached = sea ? world.GetCachedSeaLook((DWORD)m_nID, stamp, record)
                            : world.GetCachedLandLook((DWORD)m_nID, stamp, record);
    const BYTE version = cached ? record[0] : kNoLookVersion;
    if (!cached)
        stamp = 0;
    CMvSocket* socket = Socket();
    if (socket == NULL)
        return FALSE;
    const int sent = sea ? SendCharacter44(*socket, (uint32_t)m_nID, version, stamp)
                         : SendCharacter43(*socket, (uint32_t)m_nID, version, stamp);
    if (sent)
        MarkBlockRequested(group);
    return sent != 0;
}

int CMvCharacter::SendPendingRequests()
{
    const BOOL sea = IsSpecialFieldMode();
    const BOOL player = IsPlayer();
    CMvSocket* socket = Socket();
    int total = 0;
    const auto pending = [this](int group) { return IsBlockNeeded(group) && !IsBlockRequested(group); };

    if (pending(kDataBasic)) {
        if (socket != NULL && SendCharacter41(*socket, (uint32_t)m_nID))
            MarkBlockRequested(kDataBasic);
        total += kBasicWeight;
        if (!player)
            return total;
    }
    if (pending(kDataSecond)) {
        if (socket != NULL && SendCharacter42(*socket, (uint32_t)m_nID))
            MarkBlockRequested(kDataSecond);
        total += kBasicWeight;
        if (!player)
            return total;
    }
    if (pending(sea ? kDataSeaLook : kDataLandLook)) {
        if (IsBlockNeeded(kDataSeaLook))
            SendLookRequest(kDataSeaLook);
        else if (IsBlockNeeded(kDataLandLook))
            SendLookRequest(kDataLandLook);
        total += kLookWeight;
        if (!player)
            return total;
    }
    if (pending(sea ? kDataSeaExtra : kDataLandExtra)) {
        if (IsBlockNeeded(kDataLandExtra)) {
            if (socket != NULL && SendCharacter45(*socket))
                MarkBlockRequested(kDataLandExtra);
        } else if (socket != NULL && SendCharacter46(*socket)) {
            MarkBlockRequested(kDataSeaExtra);
        }
        total += kLookWeight;
    }
    return total;
}

BOOL CMvCharacter::EnsureLook(int group)
{
    if (IsBlockRequested(group))
        return FALSE;
    if (IsBlockNeeded(group)) {
        SendLookRequest(group);
        return FALSE;
    }
    if (IsBlockPresent(group))
        return TRUE;
    NeedBlock(group);
    return FALSE;
}

BOOL CMvCharacter::EnsureLandLook() { return EnsureLook(kDataLandLook); }

BOOL CMvCharacter::UpdateShipLook() { return EnsureLook(kDataSeaLook); }

// ---- Text ----

void CMvCharacter::SetHasText(BOOL flag)
{
    m_textState = (BYTE)((flag ? (m_textState | kTextCarried) : (m_textState & ~kTextCarried)) & ~kTextRequested);
    m_carriedText.Empty();
}

BOOL CMvCharacter::RequestText()
{
    CMvSocket* socket = Socket();
    const int sent = socket != NULL ? SendCharacter52(*socket, (uint32_t)m_nID) : 0;
    m_textState |= kTextRequested;
    return sent != 0;
}

BOOL CMvCharacter::IsTextUpToDate() const
{
    if ((m_textState & kTextCarried) == 0)
        return TRUE;
    if (!m_carriedText.IsEmpty())
        return FALSE;
    return (m_textState & kTextRequested) == 0;
}

// ---- Presence, targeting and selection ----

BOOL CMvCharacter::IsPresent() const
{
    if (!IsModelShown())
        return FALSE;
    IMvCharacterWorld& world = GetCharacterWorld();
    if (!world.TestGameOptionFlag(kOptionStayPresent)) {
        if (world.IsSeaBattleRunning()) {
            if (((DWORD)m_nID & kTopByteMask) != 0 && m_kind == 35) {
            } else if (m_kind == kKindSeaBattleFigure) {
                if (m_seaBattleId != world.GetSeaBattleId())
                    return FALSE;
            } else if (!world.IsSeaBattleParticipant(this)) {
                return FALSE;
            }
        } else if (world.IsLandBattleRunning()) {
            if (!world.IsTimedStateActive(kTimedStateBattleView) && !world.IsLandBattleMember((DWORD)m_nID) &&
                m_kind != 20)
                return FALSE;
        }
    }
    const BOOL player = IsPlayer();
    if (IsSpecialFieldMode()) {
        if (IsBlockPresent(kDataSeaLook) && (!player || IsBlockPresent(kDataSeaExtra)))
            return TRUE;
        return m_shipModel != NULL;
    }
    if (IsBlockPresent(kDataLandLook) && (!player || IsBlockPresent(kDataLandExtra)))
        return TRUE;
    if (m_kind == 13)
        return m_fixModel != NULL;
    return m_model != NULL;
}

BOOL CMvCharacter::IsTargetable() const
{
    if (m_nID == 0 || (m_flagByte & kHiddenFromTargeting) != 0)
        return FALSE;
    IMvCharacterWorld& world = GetCharacterWorld();
    if (world.IsEventPlaying()) {
        if (IsPlayer() && world.GetEventExclusion(0))
            return FALSE;
        if (m_kind == kKindPlayerCharacter && !IsPlayer() && world.GetEventExclusion(1))
            return FALSE;
        if (m_kind == 41 || m_kind == 42)
            return FALSE;
    }
    return IsPresent();
}

BOOL CMvCharacter::IsSelectable() const
{
    if (!IsPresent())
        return FALSE;
    IMvCharacterWorld& world = GetCharacterWorld();
    const BOOL marked = IsMarkShown();
    const CMvCharacter* player = world.GetPlayerCharacter();
    if (marked && player != NULL && (player->HasUseSkill(610) || player->HasUseSkill(658)))
        return FALSE;
    if (marked && world.GetFieldKind() == 1)
        return FALSE;
    if ((m_kind == kKindMarked || IsHighBody()) && !marked && !IsMarkedTemplate())
        return FALSE;
    if (m_kind == 25 && !IsHighBody())
        return FALSE;
    if (IsAmong(m_kind, {2, 14, 20, 49}))
        return FALSE;
    const DWORD fieldMode = world.GetFieldModeValue();
    if ((m_kind == 12 || m_kind == 34) && m_subKind != 7 && m_subKind != 8) {
        const BOOL kind11Low = world.GetFieldKind() == 11 && world.GetFieldLevel() < 2;
        if (!kind11Low && fieldMode == 0)
            return FALSE;
    }
    if (fieldMode != 0 && m_selectionValue != 0)
        return FALSE;
    if (IsPlayer())
        return TRUE;
    if (world.IsSeaBattleRunning()) {
        if (!world.IsSeaBattleParticipant(this))
            return FALSE;
        if (world.IsPartyMember((DWORD)m_nID) && !world.IsOnSeaBattleSecondSide(this))
            return FALSE;
        return TRUE;
    }
    if (world.IsLandBattleRunning())
        return world.IsLandBattleMember((DWORD)m_nID);
    return TRUE;
}

BOOL CMvCharacter::IsSpecialState() const { return IsAmong(m_kind, {7, 8, 12, 13, 19, 20, 21, 26, 34}); }

BOOL CMvCharacter::IsMarkShown() const { return (m_kind == kKindMarked || IsHighBody()) && m_mark != 0; }

BOOL CMvCharacter::IsMarkedTemplate() const
{
    if (m_kind != kKindMarked && !IsHighBody())
        return FALSE;
    return (m_templateId >= 81501 && m_templateId <= 81600) || m_kind == 11;
}

// ---- Battle ----

BOOL CMvCharacter::IsInLandBattle() const
{
    if (IsPlayer())
        return GetCharacterWorld().IsLandBattleRunning();
    return m_battleState == 5 || m_battleState == 6;
}

int CMvCharacter::GetLandBattleValue() const
{
    IMvCharacterWorld& world = GetCharacterWorld();
    if (!world.IsLandBattleRunning() || !world.IsLandBattleMember((DWORD)m_nID))
        return 0;
    return world.GetLandBattleMemberValue((DWORD)m_nID, 0);
}

BOOL CMvCharacter::IsLandBattleState(int n) const
{
    IMvCharacterWorld& world = GetCharacterWorld();
    return world.IsLandBattleRunning() && world.IsLandBattleMember((DWORD)m_nID) &&
           world.GetLandBattleMemberValue((DWORD)m_nID, 0) == n;
}

BOOL CMvCharacter::IsLandBattleState5() const { return IsLandBattleState(5) || IsLandBattleState(21); }

BOOL CMvCharacter::IsLandBattleState29() const
{
    IMvCharacterWorld& world = GetCharacterWorld();
    return world.IsLandBattleRunning() && world.IsLandBattleMember((DWORD)m_nID) &&
           world.GetLandBattleMemberValue((DWORD)m_nID, 1) == 29;
}

int CMvCharacter::GetLandBattleDownValue() const
{
    IMvCharacterWorld& world = GetCharacterWorld();
    if (!world.IsLandBattleRunning() || !world.IsLandBattleMember((DWORD)m_nID))
        return 0;
    return world.GetLandBattleMemberState((DWORD)m_nID) == 4 ? world.GetLandBattleMemberValue((DWORD)m_nID, 2) : 0;
}

BOOL CMvCharacter::IsPartyHead() const
{
    IMvCharacterWorld& world = GetCharacterWorld();
    return world.GetPartyCount() > 0 && world.GetPartyMemberId(0) == (DWORD)m_nID;
}

BOOL CMvCharacter::IsPartyFlagged() const { return IsSeaField() && IsInParty() && m_partyValue != 0; }

BOOL CMvCharacter::CanShowBattleStatus() const
{
    const BOOL seaBattle = IsInSeaBattle();
    if ((seaBattle && m_seaBattleByte != 0) || m_wreck != 0)
        return FALSE;
    if (seaBattle || !IsSeaField() || !IsInParty())
        return TRUE;
    return m_partyValue == 0;
}

int CMvCharacter::ChooseLandBattleState() const
{
    IMvCharacterWorld& world = GetCharacterWorld();
    if (!world.IsLandBattleRunning() || !world.IsLandBattleMember((DWORD)m_nID))
        return 4;
    switch (world.GetLandBattleMemberState((DWORD)m_nID)) {
    case 4: return 72;
    case 3: return 73;
    case 1: return 4;  // body 128 in posture 5 plays state 5: decided with the model's body
    default: return 0;
    }
}

void CMvCharacter::SetBattleFlags(DWORD flags)
{
    const DWORD risen = flags & ~m_battleFlags;
    m_battleFlags = flags;
    if (!IsInSeaBattle())
        return;
    if (risen & 0x2)
        GetCharacterWorld().ExecuteAffair(this, 67);
    if (risen & 0x4)
        GetCharacterWorld().ExecuteAffair(this, 68);
}

DWORD CMvCharacter::GetBattleFlags() const { return IsInSeaBattle() ? m_battleFlags : 0; }

void CMvCharacter::ResetBattleState()
{
    m_battleSlot = 0;
    m_battleValue = 0;
    m_seaBattleByte = 0;
    memset(m_battleData, 0, sizeof m_battleData);
    m_battleByteA = 0;
    m_battleFlags = 0;
    memset(m_battleBytes, 0, sizeof m_battleBytes);
    memset(m_battleBlockRest, 0, sizeof m_battleBlockRest);
    m_battleMasks[1] = 0;
    memset(m_preSeaBattleBytes, 0, sizeof m_preSeaBattleBytes);
}

void CMvCharacter::ClearBattleTargets()
{
    m_battleValue = 0;
    m_seaBattleByte = 0;
    memset(m_battleData, 0, sizeof m_battleData);
}

void CMvCharacter::SetBattleByte(int index, BYTE value)
{
    if (index >= 1 && index <= 3)
        m_battleBytes[index - 1] = value;
}

BYTE CMvCharacter::GetBattleByte(int index) const { return index >= 1 && index <= 3 ? m_battleBytes[index - 1] : 0; }

void CMvCharacter::SetBattleMask(int byte, BYTE mask, BOOL on)
{
    if (byte < 0 || byte > 1)
        return;
    m_battleMasks[byte] = (BYTE)(on ? (m_battleMasks[byte] | mask) : (m_battleMasks[byte] & ~mask));
}

BOOL CMvCharacter::TestBattleMask(int byte, BYTE mask) const
{
    return byte >= 0 && byte <= 1 && (m_battleMasks[byte] & mask) != 0;
}

// ---- Body record and fleet values ----

namespace {

// The body mode: the low four bits of the body record's tenth byte; without
// a model, of the item look record of the costume.
int BodyMode(const CMvCharacter& character)
{
    const SItemLookRecord* record = GetCharacterWorld().FindItemLook(character.m_equipLook.entries[0].index);
    return record != NULL ? (record->bodyRecord[9] & 0x0F) : 0;
}

} // namespace

BOOL CMvCharacter::HasBodyMode() const
{
    const int mode = BodyMode(*this);
    return mode != 0 && mode != 4 && mode != 5;
}

BOOL CMvCharacter::IsBodyModeCarry() const { return IsAmong(BodyMode(*this), {1, 2, 4, 5}); }

BOOL CMvCharacter::IsBodyMode5() const { return BodyMode(*this) == 5; }

int CMvCharacter::GetFleetRatioA() const { return Ratio(m_fleetValues[1], m_fleetValues[0], m_fleetValues[3]); }

int CMvCharacter::GetFleetRatioB() const { return Ratio(m_fleetValues[2], m_fleetValues[0], m_fleetValues[3]); }
