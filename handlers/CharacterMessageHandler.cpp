// Category 10: the replies of the login flow go into the character select
// store, whose scenes poll it; the replies to the player's commands go to the
// command controller and the panels.
#include "handlers/CharacterMessageHandler.h"

#include "handlers/MessageHandlerFrame.h"
#include "login/select/CharaSelectData.h"
#include "protocol/objects/CharaReplyObjects.h"
#include "protocol/objects/LoginObjects.h"
#include "data/MessageText.h"
#include "scenes/KeyBindings.h"
#include "scenes/base/WarningMessageStore.h"
#include "world/GameCore.h"
#include "world/GameOptions.h"
#include "world/services/FeatureServices.h"
#include "scenes/base/MainScene.h"
#include "world/services/SceneServices.h"
#include "scenes/base/WorldNames.h"

namespace
{
// Request kinds of the select store by sub-command.
const int kListKind = 0;
const int kMakingDataKind = 1;
const int kCreateKind = 2;
const int kDeleteKind = 3;
const int kEnterKind = 4;
const int kNameKind = 5;
const int kRenameKind = 6;

const int kFlagWordCount = 10;
const int kShortcutCount = 24;
const int kSailShipPanel = 4;
const int kActionListWarning = 2551;
// A load refused because the character is on another world: its first
// entry names that world.
const int kOtherWorldResult = -1046;

int Sequence(const void* object)
{
    return object != NULL ? (int)static_cast<const CResultNotifyObj*>(object)->GetSequence() : 0;
}

BOOL IsFailed(const SGameMessageRecord* record)
{
    return record->eventKind == 5;
}

void ApplyCharacterList(const CGameCharacterNotifyObj& list)
{
    CCharaSelectData& store = GetCharaSelectData();
    store.LoadCharacterList(list);
    store.SetReplyField3(list.GetListValue(0));
    store.SetReplyField4(list.GetListValue(1));
    store.SetReplyField5(list.GetListValue(2));
    store.SetReplyField6(list.GetListValue(3));
    SetAppCharaListValue(list.GetValue2());
    store.SetCurrentWorld(list.GetValue7());
}

void AddFirstWorld(const CLoadNotifyObj& load)
{
    GetWorldNameTable().AddWorld(load.GetEntryByte(0), load.GetEntryName(0), load.GetEntryTag(0));
}

// Sub-command 6 outside the selection flow and 7 outside it belong to a
// command window; inside it they end the wait of the select scene.
void HandleNameReply(const SGameMessageRecord* record, int result, const void* object)
{
    CCharaSelectData& store = GetCharaSelectData();
    if (!store.IsWaitingName())
    {
        GetCommandController().ShowCharaNameResult(Sequence(object), result);
        return;
    }
    if (IsFailed(record))
    {
        store.SetResult(kNameKind, TRUE, (DWORD)result);
        return;
    }
    if (CGameCore* core = GetGameCore())
        core->CheckedName1() = core->CheckedName2();
    store.SetResult(kNameKind, FALSE, 0);
}

void HandleRenameReply(int result, const CResultNotifyObj* object)
{
    CCharaSelectData& store = GetCharaSelectData();
    if (!store.IsWaitingRename())
    {
        GetCommandController().UpdateCharaRenameWindow(Sequence(object), result);
        return;
    }
    if (object == NULL)
        return;
    if (object->IsSuccess())
        store.SetResult(kRenameKind, FALSE, 0);
    else
        store.SetResult(kRenameKind, TRUE, (DWORD)(int16_t)object->GetResult());
}

void HandleSailShipResult(int subCommand, const CSailShipResultObj* object)
{
    if (object == NULL)
        return;
    // The panel reads the pair during the call.
    int argument[2] = {(int)object->GetSequence(), object->IsSuccess() ? (int)object->GetValue() : -1};
    GetOperationManager().SendToParts(kSailShipPanel, subCommand == 23 ? 0 : 1, (LPARAM)argument);
}
}  // namespace

void ApplyWorldEntryData(const CLoadNotifyObj& load)
{
    CGameOptions& options = GetGameOptions();
    const CArray<int, int>& ids = load.GetIds();
    for (INT_PTR i = 0; i < ids.GetSize() && i < CGameOptions::kWorldValueCount; ++i)
        options.SetWorldValue((int)i, (DWORD)ids[i]);
    options.SetFlags(load.GetValueA());
    options.SetSupplyAmount1(load.GetValueC());
    options.SetSupplyAmount2(load.GetValueD());
    options.SetSupplyAmount3(load.GetValueE());
    options.SetSupplyAmount4(load.GetValueF());
    for (int i = 0; i < CGameOptions::kChatColorCount; ++i)
        if (load.GetColours()[i] != 0)
            options.SetColor(i, load.GetColours()[i]);
    options.SetFlags2(load.GetByteB());
    for (int i = 0; i < CGameOptions::kCameraValueCount; ++i)
        options.SetCameraValue(i, load.GetFloat(i));

    CShortcutTable& shortcuts = GetShortcutTable();
    shortcuts.Clear();
    for (int i = 0; i < kShortcutCount; ++i)
        shortcuts.Set(i, load.GetSettingByte(i));

    CGameCore* core = GetGameCore();
    if (core != NULL)
    {
        // The game core numbers its flags from 1. Bit n of the ten words,
        // counted from 1, is flag n; past the last flag the bits wrap to the
        // first (bit 301 is flag 1).
        for (int n = 1; n <= CGameCore::kFlagCount; ++n)
            core->SetFlag(n, FALSE);
        for (int word = 0; word < kFlagWordCount; ++word)
            for (int bit = 0; bit < 32; ++bit)
                if ((load.GetLoadValues()[word] >> bit) & 1)
                    core->SetFlag((word * 32 + bit) % CGameCore::kFlagCount + 1, TRUE);
    }

    GetWorldNameTable().SetOwnWorldId(load.GetLoadByte1());
    GetWorldNameTable().SetSecondWorldId(load.GetLoadByte2());
    for (int i = 0; i < load.GetEntryCount(); ++i)
        GetWorldNameTable().AddWorld(load.GetEntryByte(i), load.GetEntryName(i), load.GetEntryTag(i));

    if (core != NULL)
    {
        SPlayerLoginRecord& player = core->GetPlayerRecord();
        player.bytes2[0] = load.GetLoadByte3();
        player.bytes2[1] = load.GetLoadByte4();
        player.lastByte = 0;
    }
}

void UpdateWantedPersons(const CCharaWantedPersonNotifyObj& update)
{
    const int count = update.GetCount();
    CGameCore* core = GetGameCore();
    if (core == NULL || count > CNaviInfo::kWantedPersons)
        return;
    CNaviInfo& navi = core->GetNaviInfo();
    const int last = CNaviInfo::kWantedPersons - 1;
    for (int i = 0; i < count; ++i)
    {
        const DWORD id = update.GetPersonId(i);
        if (id == 0)
            continue;
        for (int place = 0; place <= last;)
        {
            if (navi.GetWantedPerson(place).id != id)
            {
                ++place;
                continue;
            }
            for (int k = place; k < last; ++k)
                navi.GetWantedPerson(k) = navi.GetWantedPerson(k + 1);
            navi.GetWantedPerson(last) = SWantedPerson();
        }
    }
    for (int place = last; place >= count; --place)
        navi.GetWantedPerson(place) = navi.GetWantedPerson(place - count);
    for (int i = 0; i < count; ++i)
    {
        SWantedPerson& person = navi.GetWantedPerson(i);
        person.id = update.GetPersonId(i);
        person.name = CString(update.GetPersonName(i));
        person.flag = update.GetWantedValue(i);
    }
}

int HandleCharacterMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object)
{
    (void)category;
    CCharaSelectData& store = GetCharaSelectData();
    const BOOL failed = IsFailed(record);
    CCommandController& controller = GetCommandController();
    switch (subCommand)
    {
    case 1:
    {
        const CGameCharacterNotifyObj* made = static_cast<const CGameCharacterNotifyObj*>(object);
        if (failed || made == NULL)
        {
            store.SetResult(kCreateKind, TRUE, (DWORD)result);
            break;
        }
        store.SetResult(kCreateKind, FALSE, made->GetValue1());
        store.SetCurrentWorld(made->GetValue7());
        break;
    }
    case 2:
    {
        const CLoadNotifyObj* load = static_cast<const CLoadNotifyObj*>(object);
        if (!failed && load != NULL)
            ApplyWorldEntryData(*load);
        if (result == kOtherWorldResult && load != NULL)
            AddFirstWorld(*load);
        store.SetResult(kEnterKind, failed, failed ? (DWORD)result : 0);
        break;
    }
    case 3:
    {
        const CGameCharacterNotifyObj* list = static_cast<const CGameCharacterNotifyObj*>(object);
        if (failed || list == NULL)
        {
            store.SetResult(kListKind, TRUE, (DWORD)result);
            break;
        }
        ApplyCharacterList(*list);
        store.SetResult(kListKind, FALSE, 0);
        break;
    }
    case 4:
        store.SetResult(kDeleteKind, failed, failed ? (DWORD)result : 0);
        break;
    case 5:
    {
        const CGameCharacterMakingNotifyObj* making = static_cast<const CGameCharacterMakingNotifyObj*>(object);
        if (failed || making == NULL)
        {
            store.SetResult(kMakingDataKind, TRUE, (DWORD)result);
            break;
        }
        store.SetMakeData((int)making->GetSize(), making->GetData());
        store.SetResult(kMakingDataKind, FALSE, 0);
        break;
    }
    case 6:
        HandleNameReply(record, result, object);
        break;
    case 7:
        HandleRenameReply(result, static_cast<const CResultNotifyObj*>(object));
        break;
    case 23:
    case 24:
        HandleSailShipResult(subCommand, static_cast<const CSailShipResultObj*>(object));
        break;
    case 47:
        if (const CCharaSkillNotifyObj* skills = static_cast<const CCharaSkillNotifyObj*>(object))
        {
            SetAppReplyValuePair((int)(int16_t)skills->GetWord1(), (int)(int16_t)skills->GetWord2());
            TakeSkillReply(skills);
        }
        break;
    case 48:
        controller.OnReply(Sequence(object), FALSE);
        controller.OnCharaItemList(static_cast<const CObject*>(object));
        break;
    case 49:
        controller.OnReply(Sequence(object), FALSE);
        controller.OnQuickSlotList(static_cast<const CObject*>(object));
        break;
    case 50:
    case 53:
    case 64:
    case 65:
    case 66:
    case 67:
    case 73:
    case 74:
    case 102:
        controller.OnReply(Sequence(object), FALSE);
        break;
    case 51:
        if (const CQuickSlotUseNotifyObj* use = static_cast<const CQuickSlotUseNotifyObj*>(object))
        {
            SetAppReplyValuePair((int)(int16_t)use->GetWord1(), (int)(int16_t)use->GetWord2());
            TakeQuickSlotUseReply(use);
        }
        break;
    case 52:
        if (object != NULL)
            StoreCharaAppealComment(*static_cast<const CCharaAppealCommentNotifyObj*>(object));
        break;
    case 62:
        if (const CActionResultNotifyObj* action = static_cast<const CActionResultNotifyObj*>(object))
        {
            if (action->IsSuccess())
                controller.TakeActionResult(action->GetValue(), action->GetByte());
            controller.OnReply(Sequence(object), TRUE);
        }
        break;
    case 63:
        if (const CCharaDoActionNotifyObj* actions = static_cast<const CCharaDoActionNotifyObj*>(object))
        {
            if (actions->IsSuccess())
                controller.SetSelfCommandList(Sequence(object), actions->GetCount() != 0 ? actions : NULL);
            else
                AddWarningMessage(GetMessageText(static_cast<UINT>(kActionListWarning)));
        }
        break;
    case 91:
        if (const CResultNotifyObj* reply = static_cast<const CResultNotifyObj*>(object))
        {
            controller.OnReply(Sequence(object), TRUE);
            CMainScene* scene = GetMainScene();
            if (reply->IsSuccess() && scene != NULL)
                controller.Detach(scene);
        }
        break;
    case 92:
        controller.OnReply(Sequence(object), TRUE);
        break;
    case 98:
        HandleSeatReply(failed, result);
        break;
    case 104:
        if (const CTownActionResultNotify* town = static_cast<const CTownActionResultNotify*>(object))
        {
            if (town->IsSuccess())
                controller.TakeTownActionResult(town->GetValue());
            controller.OnReply(Sequence(object), TRUE);
        }
        break;
    case 105:
        if (object != NULL)
            UpdateWantedPersons(*static_cast<const CCharaWantedPersonNotifyObj*>(object));
        break;
    default:
        if (IsCharacterInfoSubCommand(subCommand))
            HandleCharacterInfo(failed, subCommand, result, object);
        break;
    }
    return 0;
}

void HandleSeatReply(BOOL failed, int result)
{
    if (!failed)
        return;
    // A system line without a sound; two refusals say nothing.
    int textId = 6433;
    switch (result)
    {
    case -1031: textId = 6435; break;
    case -1014: textId = 6434; break;
    case -2502:
    case -2117: return;
    default: break;
    }
    QueueMessageAffair(textId, -1, 0);
}
