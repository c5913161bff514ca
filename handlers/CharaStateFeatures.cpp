// Category 101: the notices of the game's features and special modes (item
// results, sea pets, fireworks, instance dungeons, navigation, map markers,
// warnings, ranges, ship states). Each does nothing without its message
// object or when the scene it needs is not the current one.
#include "handlers/CharaStateHandlers.h"

#include <cmath>

#include "data/MessageText.h"
#include "models/character/CharacterWorld.h"
#include "models/character/MvCharacter.h"
#include "platform/text/TextEncoding.h"
#include "protocol/CharaStateSubs.h"
#include "protocol/MapCoordinates.h"
#include "protocol/objects/CharaStateObjects.h"
#include "protocol/objects/WorldFeatureObjects.h"
#include "scenes/base/WarningMessageStore.h"
#include "world/GameCore.h"
#include "world/affairs/AffairSink.h"
#include "world/affairs/AffairStack.h"
#include "world/services/BattleServices.h"
#include "world/services/FeatureNoticeServices.h"
#include "world/services/FeatureServices.h"
#include "scenes/base/MainScene.h"
#include "world/services/SceneServices.h"
#include "scenes/indoor/InstanceDungeonScene.h"
#include "scenes/land/NewTownScene.h"
#include "scenes/sea/SeaScene.h"
#include "world/services/WorldFeatureServices.h"

using namespace chara_state;

namespace
{
const WORD kAffairItemGot = 341;
const int kItemBlockBytes = 64;
const int kTextKind = 2;

// Results of an item request and the texts they show.
struct SItemResultText
{
    int result;
    UINT textId;
};
const SItemResultText kItemLimitTexts[] = {
    {-2203, 30102},
    {-2225, 30103},
    {-2223, 30105},
    {-2211, 30104},
};
const int kResultNoRoom = -2206;
const int kResultNoItem = -2106;
const int kResultUnknown = -1040;
const UINT kTextNoRoom = 30112;
const UINT kTextNoItem = 30101;
const UINT kTextUnknownItem = 30108;
const UINT kTextItemNamed = 30106;
const UINT kTextItemCounted = 30107;

const UINT kWarningTexts[] = {9134, 9135, 35006};
const UINT kWarningOtherText = 35005;
const DWORD kWarningKind = 2;

const UINT kDungeonKeyTexts[2][2] = {{8531, 8577}, {8532, 8578}};

const DWORD kArrivalRoute = 208;
const int kNaviPanel = 4;
const int kNaviPanelMessage = 8;

const float kRangeScale = 10.0f;
const float kRangeDefaultHeight = 1000.0f;

const DWORD kPetFlag = 0x10;
const int kPetMode = 3;
const UINT kTextTradeGoods = 6720;
const UINT kTextTradeGoodsValue = 798;

const UINT kTextNoticeCutIn = 541;
const UINT kTextNoticeNames[4] = {9709, 9710, 9711, 9712};
const DWORD kLoginNoticePanelMask = 0x100000;
const int kMapInfoWindowId = 30198;
const UINT kTextPhenomenaHint = 44302;
const DWORD kPiratesWarParamBits = 0xFC00;
const BYTE kMonsterValueKinds[3] = {9, 12, 19};
const BYTE kMonsterHitKind = 8;
const BYTE kMonsterStageKind = 15;
const uint32_t kMonsterQuietValue = 8;
const float kMonsterEffectSpread = 1.0f;
const int kMarkedShipModelKind = 4;
const int kMarkedShipEffect = 877;

// The field-object flags and the queues of the sea scene.
const DWORD kFieldObjectAsked = CFieldObject::kStateAsked;
const DWORD kFieldObjectArrived = CFieldObject::kStateArrived;
const int kSeaObjectList = 0;
const int kSeaMarkList = 1;
const DWORD kSpecialMarkKind = 5;

const int kSailColours = 4;
const BYTE kShipLookBit = 0x1;
const BYTE kShipColourBit = 0x2;
const BYTE kShipColoursBit = 0x4;

template <class T>
const T* As(void* object)
{
    return static_cast<const T*>(object);
}

// 69: the answer to an item request.
void ShowItemResult(const CNotifyItemDB& message)
{
    CGameCore* core = GetGameCore();
    if (core == NULL)
        return;
    const int result = (int)message.GetValue1();
    const DWORD itemId = message.GetValue2();
    const int count = (int)message.GetValue3();
    if (result == 1)
    {
        BYTE block[kItemBlockBytes] = {};
        memcpy(block, &itemId, sizeof itemId);
        memcpy(block + sizeof itemId, &count, sizeof count);
        GetAffairStack().PushAffair((DWORD)core->GetPlayer().GetID(), kAffairItemGot, block, 0);
        return;
    }
    for (const SItemResultText& row : kItemLimitTexts)
    {
        if (row.result != result)
            continue;
        QueueMessageAffair((int)row.textId, kTextKind, 0);
        if (itemId == 0)
            return;
        const CStringW name = core->GetItemName(itemId);
        if (count < 1)
            QueueMessageText(CAffairText(kTextItemNamed).String(name), kTextKind, 0);
        else
            QueueMessageText(CAffairText(kTextItemCounted).String(name).Digit(count), kTextKind, 0);
        return;
    }
    if (result == kResultNoRoom)
        QueueMessageText(CAffairText(kTextNoRoom).Digit((int)itemId).Digit(count), kTextKind, 0);
    else if (result == kResultNoItem)
        QueueMessageText(CAffairText(kTextNoItem).Digit(count).Digit((int)itemId), kTextKind, 0);
    else if (result == kResultUnknown)
        QueueMessageText(CAffairText(kTextUnknownItem).String(core->GetItemName(itemId)), kTextKind, 0);
}

// 70: a character's sea pet comes or goes with the message's flag.
void ApplySeaPet(const CDolphinNotifyObj& message)
{
    CSeaScene* scene = GetCurrentSeaScene();
    CMvCharacter* character = FindCharacter(message.GetId());
    if (scene == NULL || character == NULL)
        return;
    const BOOL on = message.GetFlag() != 0;
    if (on)
        character->m_flagWord |= kPetFlag;
    else
        character->m_flagWord &= ~kPetFlag;
    if (on && !scene->HasPet(message.GetId()))
    {
        const DWORD record[5] = {0, 0, 0, 0, 0};
        scene->AddPet(message.GetId(), message.GetByte1(), message.GetValue1(), record, message.GetByte2(), kPetMode);
    }
    else if (!on && scene->HasPet(message.GetId()))
    {
        scene->RemovePet(message.GetId());
    }
}

// 85: two ships change places. With the player first, the second ship is
// its assistant and takes the message's values 3, 1 and 5; the swap of two
// other ships that the scene cannot show marks both ships instead.
void ExchangeAssistantShips(const CAssistantShipExchangeNotifyObj& message)
{
    CSeaScene* scene = GetCurrentSeaScene();
    const DWORD firstId = message.GetValue1();
    const DWORD secondId = message.GetValue2();
    CMvCharacter* first = FindCharacter(firstId);
    CMvCharacter* second = FindCharacter(secondId);
    if (scene == NULL || first == NULL || second == NULL)
        return;
    if (IsPlayerId(firstId))
    {
        second->m_stateValues[3] = message.GetShort1();
        second->m_stateValues[1] = message.GetShort2();
        second->m_stateValues[5] = message.GetShort3();
        scene->SwapAssistant(firstId, secondId);
        return;
    }
    if (!scene->SwapShips(firstId, secondId))
    {
        first->m_flagC = 1;
        second->m_flagC = 1;
    }
}

// 98: a field object's record. At sea the scene lists the object, and a
// mark kind puts the mark (object, kind) on the scene's mark list once.
void ApplyFieldObjectRecord(const CFieldObjectNotifyObj& message)
{
    CGameCore* core = GetGameCore();
    if (core == NULL)
        return;
    const DWORD id = message.GetObjectId();
    CFieldObject* object = core->FindFieldObject(id);
    if (object != NULL)
    {
        CFieldObject::SData& kept = object->m_data;
        kept.state = message.GetValue();
        const D3DXVECTOR4& position = message.GetPosition();
        const D3DXVECTOR4& facing = message.GetFacing();
        for (int i = 0; i < 4; ++i)
        {
            kept.position[i] = position[i];
            kept.facing[i] = facing[i];
        }
        kept.sizes[0] = message.GetScalar1();
        kept.sizes[1] = message.GetScalar2();
        kept.value = message.GetValue2();
        RefreshFieldObject(id);
        object->m_state = (object->m_state & ~kFieldObjectAsked) | kFieldObjectArrived;
    }
    CSeaScene* scene = GetCurrentSeaScene();
    if (scene == NULL || !core->GetMap().IsFieldKind0())
        return;
    const DWORD markKind = (DWORD)message.GetValue3();
    scene->QueueObjectEvent(kSeaObjectList, id, markKind);
    if (object != NULL)
        object->m_pendingWord = 0;
    if (markKind == 0)
        return;
    if (markKind == kSpecialMarkKind && object != NULL)
        object->m_pendingWord = 1;
    const CArray<CSeaScene::SObjectEvent, const CSeaScene::SObjectEvent&>& marks = scene->GetObjectEvents(kSeaMarkList);
    for (INT_PTR i = 0; i < marks.GetSize(); ++i)
        if (marks[i].objectId == id && marks[i].value == markKind)
            return;
    scene->QueueObjectEvent(kSeaMarkList, id, markKind);
}

void ApplyEventFirework(const CFireworksEventNotifyObj& message)
{
    const float x = (float)(int32_t)message.GetValue1();
    const float y = (float)(int32_t)message.GetValue2();
    const float z = (float)(int32_t)message.GetValue3();
    if (CSeaScene* sea = GetCurrentSeaScene())
        sea->AddEventFirework(message.GetShort(), message.GetByte(), x, y, z, 1.0f);
    else if (CLandBaseScene* land = GetCurrentLandScene())
        land->AddEventFirework(message.GetByte(), x, 0.0f, z, 1.0f);
}

// 92: the automatic navigation's route and state.
void ApplyAutoNavigation(const CAutoNavigationNotifyObj* message)
{
    CGameCore* core = GetGameCore();
    if (core == NULL)
        return;
    CNaviInfo& navi = core->GetNaviInfo();
    if (message != NULL && message->routeId != 0)
    {
        if (navi.GetDestination() != 0 && message->routeId == kArrivalRoute)
            navi.SetArrived(TRUE);
        navi.SetDestination(message->routeId);
        navi.ClearRouteVariant();
        navi.SetRouteVariant(message->state);
        return;
    }
    navi.ClearRoute();
    navi.ClearRouteVariant();
    navi.SetRouteVariant(message != NULL ? message->state : 0);
    GetOperationManager().SendToParts(kNaviPanel, kNaviPanelMessage, 0);
}

// 110 and 111: a key flag of the dungeon, and its text once it is set.
void ApplyDungeonKey(int which, const CInstanceDungeonKeyFlagNotifyObj& message)
{
    CGameCore* core = GetGameCore();
    if (core == NULL)
        return;
    const DWORD set = message.GetKeyFlag() >= 1 ? 1 : 0;
    if (which == 0)
        core->GetInstanceDungeon().SetFlagA(set);
    else
        core->GetInstanceDungeon().SetFlagB(set);
    if (set)
        QueueMessageAffair((int)kDungeonKeyTexts[which][GetAppAlternativeFlag() ? 1 : 0], kTextKind, 0);
}

// Markers reach the map panel while the view is free and the player sails.
BOOL IsMarkerViewOpen()
{
    CMainScene* scene = GetMainScene();
    CGameCore* core = GetGameCore();
    return scene != NULL && core != NULL && !scene->IsViewLocked() && core->GetPlayer().m_shipMoveMode == 5;
}

// 124: a warning line by the value.
void AddValueWarning(DWORD value)
{
    const UINT textId = value < sizeof kWarningTexts / sizeof kWarningTexts[0] ? kWarningTexts[value] : kWarningOtherText;
    AddWarningMessageEx(GetMessageText(textId), kWarningKind);
}

BOOL IsUsableFloat(float value)
{
    return !std::isnan(value) && value != 0.0f;
}

// The rules both range families share: the size from two floats (and a
// height, 1000.0 when it is unusable), the inner and outer radius when
// positive, and the kind when not negative (kind 0 resets the size).
void ApplyRange(CRangeAccessory& range, const D3DXVECTOR4& vector, float inner, float outer, int kind)
{
    if (IsUsableFloat(vector.x) && IsUsableFloat(vector.y))
        range.SetSize(vector.x * kRangeScale, vector.y * kRangeScale,
                      IsUsableFloat(vector.z) ? vector.z * kRangeScale : kRangeDefaultHeight);
    if (inner > 0.0f)
        range.SetInner(inner * kRangeScale);
    if (outer > 0.0f)
        range.SetOuter(outer * kRangeScale);
    if (kind >= 0)
    {
        range.SetKind(kind);
        if (kind == 0)
            range.SetSize(0.0f, 0.0f, kRangeDefaultHeight);
    }
}

// 144 to 148: the pirates-war range of its owner and range id.
void ApplyPiratesWarRange(const CPiratesWarRangeNotifyObj& message)
{
    CRangeAccessory& range = GetRangeAccessory(message.GetId(), message.rangeKind);
    ApplyRange(range, message.rangeVector, message.e, message.f, message.a);
}

// 159 to 163: the monster range, with its second kind and height.
void ApplyMonsterRange(const CMonsterRangeNotifyObj& message)
{
    CRangeAccessory& range = GetRangeAccessory(message.monsterKind, message.monsterByte);
    ApplyRange(range, message.rangeVector, message.e, message.f, message.a);
    if (message.g >= 0)
        range.SetSecondKind(message.g);
    if (message.h >= 0.0f)
        range.SetHeight(message.h);
}

void SetSailColour(CMvCharacter& ship, int slot, WORD colour, BOOL withModel)
{
    if (slot < 0 || slot >= kSailColours)
        return;
    if (withModel && ship.m_sailColours[slot] != colour)
    {
        ship.m_sailColours[slot] = colour;
        ChangeShipSailColour(ship, slot, colour);
        return;
    }
    ship.m_sailColours[slot] = colour;
}

// 154: the ship's look values and sail colours by the flag bits.
void ApplyShipState(const CShipStateNotifyObj& message)
{
    CMvCharacter* ship = FindCharacter(message.value);
    if (ship == NULL)
        return;
    const BOOL withModel = IsSpecialFieldMode() && ship->GetShipModel() != NULL;
    if (message.flags & kShipLookBit)
    {
        ship->m_shipLookValues[0] = message.short1;
        ship->m_shipLookValues[1] = message.short2;
        if (withModel)
            RebuildShipModel(*ship);
    }
    if ((message.flags & kShipColourBit) && message.slotIndex < (uint32_t)kSailColours)
        SetSailColour(*ship, (int)message.slotIndex, message.slots[message.slotIndex], withModel);
    if (message.flags & kShipColoursBit)
        for (int slot = 0; slot < kSailColours; ++slot)
            SetSailColour(*ship, slot, message.slots[slot], withModel);
}

void ApplyRescue(const CReliefRescueParamNotifyObj& message)
{
    if (message.byte1 != 0)
        return;
    CMvCharacter* character = FindCharacter(message.value1);
    if (character == NULL || character->GetCharaKind() < 36 || character->GetCharaKind() > 40)
        return;
    character->m_rescueFlag = message.value2 != 0;
}

void ApplyPiratesWarAction(const CPiratesWarActionFlagNotifyObj& message)
{
    CMvCharacter* character = FindCharacter(message.value1);
    if (character != NULL)
        character->m_piratesWarWord = (character->m_piratesWarWord & ~0x3FFu) | (message.value2 & 0x3FF);
}


// 84: the new town's objects as the message lists them.
void BuildNewTownObjects(const CNewTownObjectBuildNotifyObj& message)
{
    CNewTownScene* scene = GetCurrentNewTownScene();
    if (scene == NULL)
        return;
    scene->SetObjectCount(message.GetCount());
    const int count = (int)message.GetCount();
    for (int i = 0; i < count && i < CNewTownObjectBuildNotifyObj::kEntries; ++i)
    {
        CNewTownObjectBuildNotifyObj::SEntry entry;
        if (!message.GetEntry(i, entry))
            break;
        const BYTE values[6] = {entry.value1, entry.value2, entry.value3, entry.pair[0], entry.pair[1], entry.last};
        PlaceNewTownObject(*scene, i, entry.objectId, values);
    }
    scene->SetObjectsKnown();
    scene->Rebuild();
}

// 121: a notice either sets the event flag or plays its cut-in.
void ApplyNotice(const SCharaStateNotice& notice)
{
    CFeatureNoticeState& state = GetFeatureNoticeState();
    if (notice.GetFlag1() == 0)
    {
        state.m_eventFlag = notice.GetValue();
        return;
    }
    state.m_eventFlag = 1;
    const BOOL first = notice.GetValue() == 0;
    AddNoticeCutIn(kTextNoticeCutIn, notice.GetText().IsEmpty() ? NULL : (LPCWSTR)notice.GetText(),
                   first ? kTextNoticeNames[0] : kTextNoticeNames[2], first ? kTextNoticeNames[1] : kTextNoticeNames[3],
                   notice.GetName());
}

// A UTF-8 text kept in a fixed buffer, read no further than the buffer.
CStringW NoticeTextFromBuffer(const char* text, int capacity)
{
    int length = 0;
    while (length < capacity && text[length] != 0)
        ++length;
    CStringW wide;
    Utf8ToWide(text, wide, length);
    return wide;
}

void ShowLoginNoticeMessage(const CLoginNoticeNotifyObj& message)
{
    RecreateHeadsUpPanel(kLoginNoticePanelMask);
    ShowLoginNotice(message.byte1, NoticeTextFromBuffer(message.text1, CLoginNoticeNotifyObj::kText1Bytes),
                    NoticeTextFromBuffer(message.text2, CLoginNoticeNotifyObj::kText2Bytes));
}

// 133: the atlas land flags hold only in the map's land states.
void ApplyAtlasLandFlags(const CCharaAtlasLandFlagNotifyObj& message)
{
    CFeatureNoticeState& state = GetFeatureNoticeState();
    const int mapState = GetCurrentMapState();
    const BOOL land = mapState == 3 || mapState == 5;
    state.m_landFlags[0] = land && message.flag1 != 0;
    state.m_landFlags[1] = land && message.flag2 != 0;
}

// 150: the pirates' war parameters by the message's mode.
void ApplyPiratesWarParam(const CPiratesWarParamNotifyObj& message)
{
    CFeatureNoticeState& state = GetFeatureNoticeState();
    switch (message.mode)
    {
    case 0:
        if (CMvCharacter* character = FindCharacter(message.value1))
            character->m_piratesWarWord = (character->m_piratesWarWord & ~kPiratesWarParamBits) |
                                          (((DWORD)message.byte1 << 10) & kPiratesWarParamBits);
        return;
    case 1:
        state.m_piratesWarMapValue = message.value1;
        return;
    case 2:
        state.m_piratesWarAppValues[0] = message.value1;
        state.m_piratesWarAppValues[1] = message.byte1;
        RefreshFleetPanel();
        return;
    case CPiratesWarParamNotifyObj::kFullMode:
    {
        const DWORD values[11] = {message.value1,   message.byte1, message.shorts[0], message.shorts[1],
                                  message.shorts[2], message.short4, message.byte2,    message.value2,
                                  message.byte3,     message.byte4, message.byte5};
        memcpy(state.m_piratesWarPlayerValues, values, sizeof values);
        RefreshFleetPanel();
        return;
    }
    }
}

// 164: the monster values a found character keeps, by the kind byte.
void ApplyMonsterParam(const CMonsterParamNotifyObj& message)
{
    CMvCharacter* character = FindCharacter(message.charaId);
    if (character == NULL)
        return;
    for (int i = 0; i < 3; ++i)
        if (message.kind == kMonsterValueKinds[i])
            character->m_monsterValues[i] = message.byte1;
    if (!IsSpecialFieldMode() || character->GetShipModel() == NULL)
        return;
    // No character has a monster controller yet, so the sea-battle variants
    // of kind 8 cannot apply.
    if (message.kind == kMonsterHitKind)
    {
        if (message.value == kMonsterQuietValue)
            PlayShipEffect(*character, 830, 0, 0, kMonsterEffectSpread);
        else
            PlayShipEffect(*character, 828, 0, 2588, kMonsterEffectSpread);
    }
    else if (message.kind == kMonsterStageKind && message.value < 4)
    {
        static const int kStageEffects[4][3] = {{888, 0, 2593}, {0, 131382, 2594}, {657, 131383, 2595}, {636, 0, 2596}};
        const int* row = kStageEffects[message.value];
        PlayShipEffect(*character, row[0], row[1], row[2], kMonsterEffectSpread);
    }
}

// The gunpowder effects that need no sea battle: kind, model effect, timed
// effect, sound, spread.
struct SGunPowderEffect
{
    BYTE kind;
    int effect;
    int timedEffect;
    int sound;
    float spread;
};
const SGunPowderEffect kGunPowderEffects[] = {
    {0, 597, 131402, 790, 0.6f}, {1, 599, 131403, 816, 0.8f}, {2, 599, 0, 790, 0.4f},
    {7, 616, 0, 0, 0.0f},        {8, 599, 131403, 816, 0.8f},
};
const BYTE kGunPowderSideKind = 4;
const int kGunPowderPlacedEffect = 598;
const float kGunPowderPlacedScale = 2500.0f;

// 168: a found ship's gunpowder side, or the effect of its kind.
void ApplyGunPowderParam(const CGunPowderParamNotifyObj& message)
{
    CMvCharacter* ship = FindCharacter(message.values[0]);
    if (ship == NULL)
        return;
    if (message.byte1 == kGunPowderSideKind)
    {
        GetFeatureNoticeState().SetGunPowderSide(message.values[0], message.values[1], message.values[2]);
        return;
    }
    if (!IsSpecialFieldMode() || ship->GetShipModel() == NULL)
        return;
    for (const SGunPowderEffect& row : kGunPowderEffects)
    {
        if (row.kind != message.byte1)
            continue;
        PlayShipEffect(*ship, row.effect, row.timedEffect, row.sound, row.spread);
        const int value = (int)message.values[1];
        if ((row.kind == 1 || row.kind == 8) && value > 0)
            PlaceShipEffect(*ship, kGunPowderPlacedEffect, (float)value / kGunPowderPlacedScale);
        return;
    }
}

// Feature notices whose message is an object.
BOOL HandleFeatureObject(int sub, void* object)
{
    CFeatureNoticeState& state = GetFeatureNoticeState();
    switch (sub)
    {
    case CHS_DUNGEON_HP:
    {
        const CInstanceDungeonHpNotifyObj* message = As<CInstanceDungeonHpNotifyObj>(object);
        state.SetDungeonHp(message->GetValue(), message->GetByte(), message->GetShort1(), message->GetShort2());
        RefreshFleetPanel();
        return TRUE;
    }
    case CHS_NEW_TOWN_BUILD:
        BuildNewTownObjects(*As<CNewTownObjectBuildNotifyObj>(object));
        return TRUE;
    case CHS_HISTORICAL_EVENT:
    {
        const CHistoricalEventNotifyObj* message = As<CHistoricalEventNotifyObj>(object);
        CFeatureNoticeState::SHistoricalEvent event;
        for (int i = 0; i < 3; ++i)
            event.values[i] = message->GetBytes(i);
        state.m_historicalEvents.Add(event);
        return TRUE;
    }
    case CHS_DUNGEON_CAUTION:
        state.m_dungeonCaution = As<CInstanceDungeonCautionNotifyObj>(object)->GetValue();
        return TRUE;
    case CHS_DUNGEON_GIMMICK:
        if (GetCurrentInstanceDungeonScene() != NULL)
        {
            const CInstanceDungeonGimmickChangeNotifyObj* message = As<CInstanceDungeonGimmickChangeNotifyObj>(object);
            state.SetGimmick(message->GetValue1(), message->GetValue2());
        }
        return TRUE;
    case CHS_NOTICE:
        ApplyNotice(*static_cast<const SCharaStateNotice*>(object));
        return TRUE;
    case CHS_ATLAS_TRIANGLE:
        if (IsMarkerViewOpen())
            AddMapTriangle(As<CWorldAtlasTriangleNotifyObj>(object)->corners);
        return TRUE;
    case CHS_ATLANTIS_POSITION:
    {
        const CAtlantisPositionNotifyObj* message = As<CAtlantisPositionNotifyObj>(object);
        state.m_specialPositionByte = message->byte1;
        state.m_specialPositionValue = message->value;
        state.m_specialPosition = message->position;
        UpdateMapInfoWindow(kMapInfoWindowId);
        return TRUE;
    }
    case CHS_PHENOMENA_HINT:
        QueueMessageText(CAffairText(kTextPhenomenaHint).String(GetFieldNameById(As<CPhenomenaHintNotifyObj>(object)->value)),
                         kTextKind, 0);
        return TRUE;
    case CHS_ATLAS_LAND_FLAG:
        ApplyAtlasLandFlags(*As<CCharaAtlasLandFlagNotifyObj>(object));
        return TRUE;
    case CHS_PET_SKILL_SURVEY:
        if (IsMarkerViewOpen())
        {
            const CPetSkillSurveyNotifyObj* message = As<CPetSkillSurveyNotifyObj>(object);
            const int count = message->count < (uint32_t)CPetSkillSurveyNotifyObj::kPositions
                                  ? (int)message->count
                                  : CPetSkillSurveyNotifyObj::kPositions;
            AddMapSurvey(message->positions, count);
        }
        return TRUE;
    case CHS_JA_SKILL_STATUS:
    {
        const CJASkillStatusNotifyObj* message = As<CJASkillStatusNotifyObj>(object);
        state.m_skillStatusFlags[0] = message->flag1 == 1;
        state.m_skillStatusFlags[1] = message->flag2 == 1;
        state.m_skillStatusByte = message->byte1;
        return TRUE;
    }
    case CHS_HONG_SHOP_SEAL:
    {
        const CHongShopSealNotifyObj* seals = static_cast<const CHongShopSealNotifyObj*>(object);
        state.m_seals.RemoveAll();
        for (POSITION pos = seals->GetHeadPosition(); pos != NULL;)
            state.m_seals.Add(seals->GetNext(pos));
        return TRUE;
    }
    case CHS_ARCTIC_PERMIT:
        state.m_permit = As<CArcticPermitNotifyObj>(object)->permit == 1;
        return TRUE;
    case CHS_LOGIN_NOTICE:
        ShowLoginNoticeMessage(*As<CLoginNoticeNotifyObj>(object));
        return TRUE;
    case CHS_FANTASY_SEA_INFO:
    {
        const CFantasySeaInfoNotifyObj* message = As<CFantasySeaInfoNotifyObj>(object);
        state.m_specialSeaId = message->value;
        state.m_specialSeaBytes[0] = message->halves[0];
        state.m_specialSeaBytes[1] = message->halves[1];
        state.m_specialSeaPosition = message->position;
        return TRUE;
    }
    case CHS_FANTASY_SEA_VALUE:
        state.m_specialSeaByte = As<CFantasySeaInfoNotifyObj>(object)->byte1;
        return TRUE;
    case CHS_SAILOR_ITEM:
    {
        const uint32_t value = As<CSailorItemNotifyObj>(object)->value;
        for (int i = 0; i < 4; ++i)
            state.m_sailorItem[i] = (BYTE)(value >> (8 * i));
        return TRUE;
    }
    case CHS_PIRATES_WAR_PARAM:
        ApplyPiratesWarParam(*As<CPiratesWarParamNotifyObj>(object));
        return TRUE;
    case CHS_GUNPOWDER_PARAM:
        ApplyGunPowderParam(*As<CGunPowderParamNotifyObj>(object));
        return TRUE;
    case CHS_MONSTER_PARAM:
        ApplyMonsterParam(*As<CMonsterParamNotifyObj>(object));
        return TRUE;
    case CHS_ATK_DEF_PLUS:
    {
        const CCharaAtkDefPlusNotifyObj* message = As<CCharaAtkDefPlusNotifyObj>(object);
        state.m_atkDefPlus[0] = message->byte1;
        state.m_atkDefPlus[1] = message->byte2;
        return TRUE;
    }
    case CHS_ITEM_DB:
        ShowItemResult(*As<CNotifyItemDB>(object));
        return TRUE;
    case CHS_COMPANION:
        ApplySeaPet(*As<CDolphinNotifyObj>(object));
        return TRUE;
    case CHS_COMPANION_ACTION:
        if (CSeaScene* scene = GetCurrentSeaScene())
        {
            const CDolphinActionNotifyObj* message = As<CDolphinActionNotifyObj>(object);
            CMvCharacter* owner = FindCharacter(message->GetId());
            if (owner != NULL && (owner->m_flagWord & kPetFlag) != 0)
                scene->SetPetAction(message->GetId(), message->GetValue());
        }
        return TRUE;
    case CHS_FIREWORKS_ITEM:
        if (CSeaScene* scene = GetCurrentSeaScene())
        {
            const CFireworksItemNotifyObj* message = As<CFireworksItemNotifyObj>(object);
            if (IsPlayerId(message->GetId()))
                scene->AddOwnFirework(message->GetValue(), message->GetShort());
            else
                scene->AddFirework(message->GetId(), message->GetValue(), message->GetShort());
        }
        return TRUE;
    case CHS_FIREWORKS_EVENT:
        ApplyEventFirework(*As<CFireworksEventNotifyObj>(object));
        return TRUE;
    case CHS_FIREWORKS_EVENTS:
    {
        const CFireworksEventNotifyArray* events = As<CFireworksEventNotifyArray>(object);
        for (INT_PTR i = 0; i < events->GetSize(); ++i)
            ApplyEventFirework(events->GetAt(i));
        return TRUE;
    }
    case CHS_DUNGEON_PRODUCTION:
    case CHS_DUNGEON_PRODUCTION2:
        if (CInstanceDungeonScene* scene = GetCurrentInstanceDungeonScene())
        {
            const CInstanceDungeonProductionNotifyObj* message = As<CInstanceDungeonProductionNotifyObj>(object);
            scene->OnProduction(message->GetValue(), message->GetByte1(),
                                sub == CHS_DUNGEON_PRODUCTION ? 0 : message->GetByte2());
        }
        return TRUE;
    case CHS_DUNGEON_TIME:
        if (As<CInstanceDungeonTimeNotifyObj>(object)->GetByte() == 0)
            if (CGameCore* core = GetGameCore())
                core->GetInstanceDungeon().m_timer = (float)As<CInstanceDungeonTimeNotifyObj>(object)->GetValue();
        return TRUE;
    case CHS_DUNGEON_TIME_VALUE:
        if (CGameCore* core = GetGameCore())
            core->GetInstanceDungeon().m_timer = (float)As<CInstanceDungeonTimeNotifyObj>(object)->GetValue();
        return TRUE;
    case CHS_ASSISTANT_SHIP_EXCHANGE:
        ExchangeAssistantShips(*As<CAssistantShipExchangeNotifyObj>(object));
        return TRUE;
    case CHS_FIELD_OBJECT:
        ApplyFieldObjectRecord(*As<CFieldObjectNotifyObj>(object));
        return TRUE;
    case CHS_ASSISTANT_ACTION_POWER:
    {
        const CAssistantActionPowerNotifyObj* message = As<CAssistantActionPowerNotifyObj>(object);
        if (CMvCharacter* assistant = FindCharacter(message->GetValue()))
            assistant->m_displayValue = message->GetActionPower();
        RefreshFleetPanel();
        return TRUE;
    }
    case CHS_QUICK_SLOT_SUCCESS:
    case CHS_QUICK_SLOT_SUCCESS_NONE:
        RefreshSkillPanel();
        return TRUE;
    case CHS_AUTO_NAVIGATION:
        ApplyAutoNavigation(As<CAutoNavigationNotifyObj>(object));
        return TRUE;
    case CHS_DUNGEON_KEY_FLAG_110:
    case CHS_DUNGEON_KEY_FLAG_111:
        ApplyDungeonKey(sub == CHS_DUNGEON_KEY_FLAG_110 ? 0 : 1, *As<CInstanceDungeonKeyFlagNotifyObj>(object));
        return TRUE;
    case CHS_GOLD_RUSH_MARKERS:
        if (IsMarkerViewOpen())
        {
            const CGoldRushMapMarkerNotifyObj* message = As<CGoldRushMapMarkerNotifyObj>(object);
            const int count = message->count < CGoldRushMapMarkerNotifyObj::kPositions ? message->count
                                                                                       : CGoldRushMapMarkerNotifyObj::kPositions;
            for (int i = 0; i < count; ++i)
                AddMapMarker(message->positions[i], (DWORD)i);
        }
        return TRUE;
    case CHS_PIRATES_WAR_RANGE_144:
    case CHS_PIRATES_WAR_RANGE_145:
    case CHS_PIRATES_WAR_RANGE_146:
    case CHS_PIRATES_WAR_RANGE_147:
    case CHS_PIRATES_WAR_RANGE_148:
        ApplyPiratesWarRange(*As<CPiratesWarRangeNotifyObj>(object));
        return TRUE;
    case CHS_MONSTER_RANGE_159:
    case CHS_MONSTER_RANGE_160:
    case CHS_MONSTER_RANGE_161:
    case CHS_MONSTER_RANGE_162:
    case CHS_MONSTER_RANGE_163:
        ApplyMonsterRange(*As<CMonsterRangeNotifyObj>(object));
        return TRUE;
    case CHS_PIRATES_WAR_ACTION_FLAG:
        ApplyPiratesWarAction(*As<CPiratesWarActionFlagNotifyObj>(object));
        return TRUE;
    case CHS_RELIEF_RESCUE:
        ApplyRescue(*As<CReliefRescueParamNotifyObj>(object));
        return TRUE;
    case CHS_SHIP_STATE:
        ApplyShipState(*As<CShipStateNotifyObj>(object));
        return TRUE;
    case CHS_PHENOMENA:
        if (CMainScene* scene = GetMainScene())
        {
            const CPhenomenaNotifyObj* message = As<CPhenomenaNotifyObj>(object);
            scene->SetPhenomenon(message->byte1 != 0, message->value1, message->position, message->value2,
                                 message->byte2);
        }
        return TRUE;
    case CHS_LORE_152:
    case CHS_LORE_157:
        if (CMainScene* scene = GetMainScene())
        {
            const CLoreNotifyObj* message = As<CLoreNotifyObj>(object);
            scene->StartLoreScenePath(sub == CHS_LORE_152 ? 0 : 1, message->short1, message->value, message->position,
                                      message->byte1);
        }
        return TRUE;
    case CHS_PURSUIT_PRODUCTION:
        if (CMainScene* scene = GetMainScene())
        {
            const CPursuitProductionMpdelNotifyObj* message = As<CPursuitProductionMpdelNotifyObj>(object);
            D3DXVECTOR4 direction;
            DirectionFromByte(&direction, (int)(int8_t)message->byte1);
            scene->StartPursuitProduction(message->value, direction);
        }
        return TRUE;
    }
    return FALSE;
}

// Feature notices whose message is a value or a signal.
BOOL HandleFeatureValue(int sub, DWORD value)
{
    switch (sub)
    {
    case CHS_SIGNAL_102:
        GetCommandController().AbortCommand();
        return TRUE;
    case CHS_VALUE_107:
        if (CGameCore* core = GetGameCore())
            core->GetNaviInfo().SetEventValue(value);
        return TRUE;
    case CHS_BYTE_115:
        if (CSeaScene* scene = GetCurrentSeaScene())
            scene->SetPetDisplay(value > 0);
        return TRUE;
    case CHS_SIGNAL_116:
        if (GetCommandController().UpdateSelectTradeGoodsBuyWindow())
            QueueMessageAffair((int)kTextTradeGoods, kTextKind, 0);
        return TRUE;
    case CHS_BYTE_118:
        if (value != 0)
            GetCommandController().UpdateSelectTradeGoodsBuyWindow();
        QueueMessageAffair((int)kTextTradeGoodsValue, kTextKind, 0);
        return TRUE;
    case CHS_BYTE_124:
        AddValueWarning(value);
        return TRUE;
    case CHS_VALUE_141:
        if (IsSpecialFieldMode())
        {
            CMvCharacter* ship = FindCharacter(value);
            if (ship != NULL && GetShipModelKind(*ship) == kMarkedShipModelKind)
                PlayShipEffect(*ship, kMarkedShipEffect, 0, 0, 0.0f);
        }
        return TRUE;
    }
    return FALSE;
}
}  // namespace

BOOL HandleCharaStateFeature(int subCommand, void* object)
{
    if (HandleFeatureValue(subCommand, (DWORD)(UINT_PTR)object))
        return TRUE;
    switch (subCommand)
    {
    case CHS_ITEM_DB:
    case CHS_COMPANION:
    case CHS_COMPANION_ACTION:
    case CHS_FIREWORKS_ITEM:
    case CHS_FIREWORKS_EVENT:
    case CHS_FIREWORKS_EVENTS:
    case CHS_DUNGEON_PRODUCTION:
    case CHS_DUNGEON_PRODUCTION2:
    case CHS_DUNGEON_TIME:
    case CHS_DUNGEON_TIME_VALUE:
    case CHS_ASSISTANT_SHIP_EXCHANGE:
    case CHS_FIELD_OBJECT:
    case CHS_ASSISTANT_ACTION_POWER:
    case CHS_QUICK_SLOT_SUCCESS:
    case CHS_QUICK_SLOT_SUCCESS_NONE:
    case CHS_AUTO_NAVIGATION:
    case CHS_DUNGEON_KEY_FLAG_110:
    case CHS_DUNGEON_KEY_FLAG_111:
    case CHS_GOLD_RUSH_MARKERS:
    case CHS_PIRATES_WAR_RANGE_144:
    case CHS_PIRATES_WAR_RANGE_145:
    case CHS_PIRATES_WAR_RANGE_146:
    case CHS_PIRATES_WAR_RANGE_147:
    case CHS_PIRATES_WAR_RANGE_148:
    case CHS_MONSTER_RANGE_159:
    case CHS_MONSTER_RANGE_160:
    case CHS_MONSTER_RANGE_161:
    case CHS_MONSTER_RANGE_162:
    case CHS_MONSTER_RANGE_163:
    case CHS_PIRATES_WAR_ACTION_FLAG:
    case CHS_RELIEF_RESCUE:
    case CHS_SHIP_STATE:
    case CHS_PHENOMENA:
    case CHS_LORE_152:
    case CHS_LORE_157:
    case CHS_PURSUIT_PRODUCTION:
    case CHS_DUNGEON_HP:
    case CHS_NEW_TOWN_BUILD:
    case CHS_HISTORICAL_EVENT:
    case CHS_DUNGEON_CAUTION:
    case CHS_DUNGEON_GIMMICK:
    case CHS_NOTICE:
    case CHS_ATLAS_TRIANGLE:
    case CHS_ATLANTIS_POSITION:
    case CHS_PHENOMENA_HINT:
    case CHS_ATLAS_LAND_FLAG:
    case CHS_PET_SKILL_SURVEY:
    case CHS_JA_SKILL_STATUS:
    case CHS_HONG_SHOP_SEAL:
    case CHS_ARCTIC_PERMIT:
    case CHS_LOGIN_NOTICE:
    case CHS_FANTASY_SEA_INFO:
    case CHS_FANTASY_SEA_VALUE:
    case CHS_SAILOR_ITEM:
    case CHS_ATK_DEF_PLUS:
    case CHS_PIRATES_WAR_PARAM:
    case CHS_MONSTER_PARAM:
    case CHS_GUNPOWDER_PARAM:
        // Automatic navigation also acts without a message.
        if (object != NULL)
            HandleFeatureObject(subCommand, object);
        else if (subCommand == CHS_AUTO_NAVIGATION)
            ApplyAutoNavigation(NULL);
        return TRUE;
    }
    return FALSE;
}
