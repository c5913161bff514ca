// Character information on demand (category 10, sub-commands 41 to 46): each
// character asks for six kinds of information; its data-state word keeps per
// kind a present, a wanted and a pending bit. A reply is taken only while
// that kind is pending; what becomes of a failed or unplaceable reply
// depends on the kind and on whether the character is the player.
#include "handlers/CharacterMessageHandler.h"

#include "handlers/MessageHandlerFrame.h"
#include "models/character/MvCharacter.h"
#include "protocol/objects/CharaReplyObjects.h"
#include "protocol/objects/MessageObjects.h"
#include "world/GameCore.h"
#include "world/services/FeatureServices.h"
#include "scenes/base/MainScene.h"
#include "world/services/SceneServices.h"

namespace
{
const int kFirstInfoSub = 41;
const int kLastInfoSub = 46;
// Bit 7 of the text state: the text was asked for.
const BYTE kTextRequested = 0x80;
// An action reply refused for a character that is held keeps it wanted.
const int kActionNotReadyResult = -1025;

enum EStoreOutcome
{
    kStoreMissing,   // no such character: not handled
    kStoreStale,     // not pending for the kind: handled, nothing changed
    kStoreTaken,
};

// The kind's reply arrives for a character: taken only while it is pending.
EStoreOutcome StoreInfo(CGameCore& core, int kind, const CCharaNotifyBaseObj& info)
{
    CMvCharacter* character = core.FindCharacter(info.GetId());
    if (character == NULL)
        return kStoreMissing;
    if (!character->IsBlockRequested(kind))
        return kStoreStale;
    if (kind == kDataBasic)
    {
        const CCharaBaseInfoNotifyObj& base = static_cast<const CCharaBaseInfoNotifyObj&>(info);
        character->m_value = base.GetBaseValue();
        character->m_name = base.GetName();
    }
    character->SetBlockPresent(kind);
    character->ClearBlockRequest(kind);
    if (kind == kDataBasic && character->IsPlayer())
        RefreshFleetPanel();
    return kStoreTaken;
}

void MarkWantedAgain(CGameCore& core, int kind, DWORD id)
{
    if (CMvCharacter* character = core.FindCharacter(id))
        character->NeedBlock(kind);
}

BOOL IsPlayerId(CGameCore& core, DWORD id)
{
    return id != 0 && id == (DWORD)core.GetPlayer().GetID();
}

void RefreshAfterStatus()
{
    if (CMainScene* scene = GetMainScene())
        scene->RefreshPlayerState();
    RefreshFleetPanel();
}
}  // namespace

BOOL IsCharacterInfoSubCommand(int subCommand)
{
    return subCommand >= kFirstInfoSub && subCommand <= kLastInfoSub;
}

void HandleCharacterInfo(BOOL failed, int subCommand, int result, const void* object)
{
    CGameCore* core = GetGameCore();
    if (core == NULL || object == NULL || !IsCharacterInfoSubCommand(subCommand))
        return;
    const int kind = subCommand - kFirstInfoSub;
    const CCharaNotifyBaseObj& info = *static_cast<const CCharaNotifyBaseObj*>(object);
    const DWORD id = info.GetId();
    const EStoreOutcome outcome = failed ? kStoreMissing : StoreInfo(*core, kind, info);
    const BOOL held = core->FindCharacter(id) != NULL;
    switch (kind)
    {
    case kDataBasic:
    case kDataSecond:
        if (!failed && outcome != kStoreMissing)
            return;
        if (IsPlayerId(*core, id))
            MarkWantedAgain(*core, kind, id);
        else if (kind == kDataSecond && result == kActionNotReadyResult && held)
            MarkWantedAgain(*core, kind, id);
        else
            core->RemoveCharacter(id);
        return;
    case kDataLandLook:
    case kDataSeaLook:
        if (failed)
        {
            if (held)
                MarkWantedAgain(*core, kind, id);
            return;
        }
        if (outcome != kStoreMissing)
            return;
        if (IsPlayerId(*core, id))
            MarkWantedAgain(*core, kind, id);
        else
            core->RemoveCharacter(id);
        return;
    default:
        if (!failed && outcome != kStoreMissing)
        {
            RefreshAfterStatus();
            return;
        }
        if (held)
            MarkWantedAgain(*core, kind, id);
        return;
    }
}

void StoreCharaAppealComment(const CCharaAppealCommentNotifyObj& comment)
{
    CGameCore* core = GetGameCore();
    CMvCharacter* character = core != NULL ? core->FindCharacter(comment.GetId()) : NULL;
    if (character == NULL)
        return;
    if (comment.GetComment().IsEmpty())
    {
        // No text: the character carries none any more.
        character->SetHasText(FALSE);
        return;
    }
    character->m_carriedText = comment.GetComment();
    character->m_textState &= (BYTE)~kTextRequested;
}
