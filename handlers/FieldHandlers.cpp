// The field and its objects (categories 14 and 103). A successful field reply
// enters the field: the map takes the field's state, values and caption, the
// listed characters come into view (the player's own requests leave then),
// and the world scene learns that its field data is ready. Field-object
// replies and pushes keep the game core's field objects up to date.
#include "handlers/MessageHandlerFrame.h"

#include "data/MessageText.h"
#include "protocol/FieldMessages.h"
#include "protocol/objects/CharaStateObjects.h"
#include "scenes/base/WarningMessageStore.h"
#include "world/GameCore.h"
#include "world/services/FeatureServices.h"
#include "scenes/base/MainScene.h"
#include "world/services/SceneServices.h"
#include "scenes/indoor/InstanceDungeonScene.h"
#include "scenes/land/NewTownScene.h"
#include "scenes/sea/SeaScene.h"
#include "world/services/WorldFeatureServices.h"

namespace field_handlers
{
// The field reply failed; -1044 says the server is not ready yet and shows nothing.
const UINT kFieldFailedText = 2552;
const int16_t kFieldNotReadyResult = -1044;
const UINT kNamedFieldText = 8034;
const UINT kLinkKind1Text = 7738;
const UINT kLevelText = 8502;
const UINT kNoLevelText = 8530;
const UINT kDungeonLevelText = 8558;
const UINT kDungeonNoLevelText = 8567;
const UINT kLinkKind6Text = 8921;
const UINT kLinkKind7Text = 1520;

enum ELinkKind
{
    kLinkNone = 0,
    kLinkKind1 = 1,
    kLinkLevelFirst = 2,
    kLinkDungeon = 5,
    kLinkKind6 = 6,
    kLinkKind7 = 7,
};

const DWORD kFieldKindNamed = 4;
const DWORD kFieldKindSceneValue = 24;
// Field flag bit that lets town-like fields (kinds 1, 2, 9, 10) take the switch byte.
const BYTE kFieldFlagSwitch = 0x04;
// The dungeon mode word of an instance dungeon opened by a field entry.
const DWORD kDungeonOpenedMode = 2;
const int kDungeonLevelsPerStep = 10;

// Field-object state bits.
const DWORD kObjectShown = CFieldObject::kStateNeedsInfo;
const DWORD kObjectAsked = CFieldObject::kStateAsked;
const DWORD kObjectArrived = CFieldObject::kStateArrived;
const DWORD kEventPending = 5;
// The sea scene's queues: every update, and each event once.
const int kUpdateQueue = 0;
const int kEventQueue = 1;

// The map's switch byte applies in town-like fields with the flag, and at sea.
bool FieldTakesSwitch(const CMvField* field)
{
    if (field == NULL)
        return false;
    switch (field->GetKind())
    {
    case 1:
    case 2:
    case 9:
    case 10:
        return (field->m_flags & kFieldFlagSwitch) != 0;
    case 0:
    case 21:
    case 24:
        return true;
    default:
        return false;
    }
}

// Step 4: the caption of the field and, for a linked field, what it takes of
// the field or instance record it is linked to.
void ApplyFieldLink(CGameCore& core, const CFieldNotifyObj& info)
{
    CMvMap& map = core.GetMap();
    const DWORD fieldId = info.GetValue1();
    const DWORD linkedId = info.GetValue4();
    const CStringW name = info.GetText();
    const CParamString nameParam(name);
    const BYTE linkKind = info.GetByte9();
    const BYTE levelByte = info.GetByte10();
    CStringW caption;
    if (linkedId == 0)
    {
        if (info.GetValue2() == kFieldKindNamed)
            map.SetFieldCustomName(fieldId, GetMessageText(kNamedFieldText, &nameParam));
        else if (info.GetValue2() == kFieldKindSceneValue && info.GetSigned() >= 0)
            if (CMainScene* scene = GetMainScene())
                scene->m_nParamOverride = info.GetSigned();
        return;
    }
    switch (linkKind)
    {
    case kLinkKind1:
        caption = GetMessageText(kLinkKind1Text, &nameParam);
        // Variant 0 copies the linked field itself, any other its instance record.
        if (static_cast<int32_t>(info.GetValue7()) == 0)
            map.CopyFieldInstance(linkKind, fieldId, linkedId, caption);
        else
            map.ApplyFieldInstance1(linkKind, fieldId, linkedId, caption);
        core.SetLinkValue(static_cast<int32_t>(info.GetValue5()));
        break;
    case kLinkLevelFirst:
    case kLinkLevelFirst + 1:
    case kLinkLevelFirst + 2:
    case kLinkDungeon: {
        const bool dungeon = linkKind == kLinkDungeon;
        const int level = dungeon ? levelByte + kDungeonLevelsPerStep * info.GetShort() : levelByte;
        if (dungeon)
        {
            CInstanceDungeonInfo& state = core.GetInstanceDungeon();
            if (state.GetMode() == 0)
                state.m_mode = kDungeonOpenedMode;
            state.m_level = static_cast<DWORD>(level);
            state.m_secondFlag = levelByte == 0 ? 1 : 0;
            // The Parts name no reaction kind for the entry's production: kind 0.
            if (CInstanceDungeonScene* scene = GetCurrentInstanceDungeonScene())
                scene->OnProduction(static_cast<DWORD>(core.GetPlayer().GetID()), 0, 0);
        }
        const CParamDigit levelParam(level);
        if (levelByte != 0)
            caption = GetMessageText(dungeon ? kDungeonLevelText : kLevelText, &nameParam, &levelParam);
        else
            caption = GetMessageText(dungeon ? kDungeonNoLevelText : kNoLevelText, &nameParam);
        map.ApplyFieldInstance2(linkKind, fieldId, linkedId, caption);
        break;
    }
    case kLinkKind6:
        caption = GetMessageText(kLinkKind6Text, &nameParam);
        map.ApplyFieldInstance3(linkKind, fieldId, linkedId, caption);
        if (levelByte != 0)
            if (CNewTownScene* scene = GetCurrentNewTownScene())
                scene->ClearPendingValue();
        break;
    case kLinkKind7:
        caption = GetMessageText(kLinkKind7Text, &nameParam);
        map.ApplyFieldInstance4(linkKind, fieldId, linkedId, caption);
        break;
    default:
        break;
    }
}

void EnterField(const CFieldNotifyObj& info)
{
    CGameCore* core = GetGameCore();
    if (core == NULL)
        return;
    CMvMap& map = core->GetMap();
    const DWORD fieldId = info.GetValue1();

    // 1. The field's record: town state bytes and the field values; the
    // event value is not part of the reply and stays.
    map.SetTownState(fieldId, info.GetByte1(), info.GetByte2(), info.GetByte3());
    const CMvField* field = map.GetField(fieldId);
    map.SetFieldEvents(fieldId, info.GetSix(0), info.GetSix(1), info.GetSix(2), info.GetSix(3), info.GetSix(4),
                       field != NULL ? field->m_eventValue : 0);

    // 2. The map's current state: the two marked fields and the switch byte.
    map.SetFirstMarkedField(info.GetSix(5));
    map.SetFirstMarkState(info.GetByte5());
    map.SetSecondMarkedField(info.GetValue3());
    map.SetSecondMarkState(info.GetByte6());
    map.SetViewWord(0);
    if (FieldTakesSwitch(map.GetCurrentField()))
        map.SetViewWord(info.GetByte4());

    // 3. and 4.
    core->SetFieldValue(static_cast<int32_t>(info.GetValue6()));
    ApplyFieldLink(*core, info);

    // 5. The map's two display bytes.
    map.SetDisplayBytes(info.GetFlag(), info.GetByte7());

    // 6. Everyone listed comes into view; the player's own requests go out.
    const CArray<int, int>& ids = info.GetValues();
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        core->AppearCharacter(static_cast<DWORD>(ids[i]));

    // 7. The scene may leave its wait for the field.
    if (CMainScene* scene = GetMainScene())
        scene->SetFieldReady();
    RefreshFleetPanel();
}

void UpdateFieldObject(const CFieldObjectNotifyObj& data)
{
    CGameCore* core = GetGameCore();
    if (core == NULL)
        return;
    const DWORD id = data.GetObjectId();
    CFieldObject* object = core->FindFieldObject(id);
    if (object != NULL)
    {
        CFieldObject::SData& kept = object->m_data;
        kept.state = data.GetValue();
        const D3DXVECTOR4& position = data.GetPosition();
        const D3DXVECTOR4& facing = data.GetFacing();
        for (int i = 0; i < 4; ++i)
        {
            kept.position[i] = position[i];
            kept.facing[i] = facing[i];
        }
        kept.sizes[0] = data.GetScalar1();
        kept.sizes[1] = data.GetScalar2();
        kept.value = data.GetValue2();
        object->m_state = (object->m_state & ~kObjectAsked) | kObjectArrived;
    }
    CSeaScene* sea = GetCurrentSeaScene();
    if (!core->GetMap().IsFieldKind0() || sea == NULL)
        return;
    const DWORD eventValue = static_cast<DWORD>(data.GetValue3());
    sea->QueueObjectEvent(kUpdateQueue, id, eventValue);
    if (object != NULL)
    {
        object->m_pendingWord = 0;
        if (data.GetValue() == 0 || data.GetValue() == 2)
        {
            object->m_data.further[0] = data.GetFlag1();
            object->m_data.further[1] = data.GetFlag2();
        }
    }
    if (eventValue == 0)
        return;
    if (eventValue == kEventPending && object != NULL)
        object->m_pendingWord = 1;
    const CArray<CSeaScene::SObjectEvent, const CSeaScene::SObjectEvent&>& events = sea->GetObjectEvents(kEventQueue);
    for (INT_PTR i = 0; i < events.GetSize(); ++i)
        if (events[i].objectId == id && events[i].value == eventValue)
            return;
    sea->QueueObjectEvent(kEventQueue, id, eventValue);
}

} // namespace field_handlers

int HandleFieldMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object)
{
    using namespace field_handlers;
    (void)category;
    if (object == NULL)
        return 0;
    switch (subCommand)
    {
    case FIELD_INFO: {
        const CFieldNotifyObj& info = *static_cast<const CFieldNotifyObj*>(object);
        if (info.IsSuccess())
            EnterField(info);
        else if (static_cast<int16_t>(info.GetResult()) != kFieldNotReadyResult)
            AddWarningMessage(GetMessageText(kFieldFailedText));
        break;
    }
    case FIELD_OBJECT: {
        const CFieldObjectNotifyObj& data = *static_cast<const CFieldObjectNotifyObj*>(object);
        const int eventKind = record != NULL ? record->eventKind : (result == 1 ? 4 : 5);
        if (eventKind != 5)
        {
            UpdateFieldObject(data);
        }
        else if (CGameCore* core = GetGameCore())
        {
            // The request failed: the object may be asked for again.
            if (CFieldObject* known = core->FindFieldObject(data.GetObjectId()))
                known->m_state &= ~kObjectAsked;
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

int HandleFieldObjectMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object)
{
    using namespace field_handlers;
    (void)record;
    (void)category;
    (void)result;
    CGameCore* core = GetGameCore();
    if (subCommand != FIELD_OBJECT_CHANGED || object == NULL || core == NULL)
        return 0;
    const DWORD id = static_cast<const CFieldObjectNotifyObj*>(object)->GetObjectId();
    if (CFieldObject* known = core->FindFieldObject(id))
    {
        if (core->GetMap().IsFieldKind0())
            known->m_state = (known->m_state | kObjectShown) & ~(kObjectAsked | kObjectArrived);
        return 0;
    }
    if (CFieldObject* created = core->CreateFieldObject(id))
        created->m_state |= kObjectShown;
    return 0;
}
