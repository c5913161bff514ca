// Category 101: the notices of the game's features and special modes (item
// results, sea pets, fireworks, instance dungeons, navigation, map markers,
// warnings, ranges, ship states). Each does nothing without its message
// object or when the scene it needs is not the current one.
#include "handlers/CharaStateHandlers.h"

#include <cmath>

#include "data/MessageText.h"
#include "models/character/CharacterWorld.h"
#include "models/character/MvCharacter.h"
#include "protocol/CharaStateSubs.h"
#include "protocol/MapCoordinates.h"
#include "protocol/objects/CharaStateObjects.h"
#include "protocol/objects/WorldFeatureObjects.h"
#include "scenes/WarningMessageList.h"
#include "world/GameCore.h"
#include "world/affairs/AffairSink.h"
#include "world/affairs/AffairStack.h"
#include "world/services/FeatureServices.h"
#include "world/services/SceneServices.h"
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

// Feature notices whose message is an object.
BOOL HandleFeatureObject(int sub, void* object)
{
    switch (sub)
    {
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
        // Automatic navigation also acts without a message.
        if (object != NULL)
            HandleFeatureObject(subCommand, object);
        else if (subCommand == CHS_AUTO_NAVIGATION)
            ApplyAutoNavigation(NULL);
        return TRUE;
    }
    return FALSE;
}
