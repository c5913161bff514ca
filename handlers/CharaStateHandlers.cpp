// Category 101, the server's push channel of the state of every character
// and ship in view: the handler frame and the sub-commands that change
// characters, ships and the player. The feature and mode notices are in
// CharaStateFeatures.cpp.
#include "handlers/CharaStateHandlers.h"

#include "handlers/LoginAccountHost.h"
#include "handlers/MessageHandlerFrame.h"
#include "models/character/CharacterWorld.h"
#include "models/character/MvCharacter.h"
#include "protocol/CharaStateSubs.h"
#include "protocol/objects/CharaStateObjects.h"
#include "protocol/objects/LoginObjects.h"
#include "protocol/objects/WorldFeatureObjects.h"
#include "data/MessageText.h"
#include "world/GameCore.h"
#include "world/affairs/AffairStack.h"
#include "platform/seams/GameClock.h"
#include "protocol/objects/BattleFieldObjects.h"
#include "protocol/objects/CharaReplyObjects.h"
#include "world/services/CharaStateServices.h"
#include "world/services/FeatureServices.h"
#include "scenes/base/MainScene.h"
#include "world/services/SceneServices.h"
#include "scenes/indoor/InstanceDungeonScene.h"
#include "scenes/land/NewTownScene.h"
#include "scenes/sea/SeaScene.h"
#include "world/services/WorldFeatureServices.h"

namespace chara_state {

int WriteBlockText(BYTE* block, int blockBytes, int offset, LPCWSTR text)
{
    const int kUnit = (int)sizeof(WCHAR);
    if (block == NULL || offset < 0 || offset > blockBytes - kUnit)
        return blockBytes;
    const int length = text != NULL ? (int)wcslen(text) : 0;
    const int room = (blockBytes - offset - kUnit) / kUnit;
    int count = length < room ? length : room;
    // A pair of surrogates is one character: never keep only its first half.
    if (count > 0 && count < length && IS_HIGH_SURROGATE(text[count - 1]))
        --count;
    if (count > 0)
        memcpy(block + offset, text, (size_t)count * kUnit);
    memset(block + offset + count * kUnit, 0, kUnit);
    return offset + (count + 1) * kUnit;
}

CMvCharacter* FindCharacter(DWORD id)
{
    CGameCore* core = GetGameCore();
    return core != NULL ? core->FindCharacter(id) : NULL;
}

CMvCharacter* FindShownCharacter(DWORD id)
{
    CMvCharacter* character = FindCharacter(id);
    return character != NULL && character->IsModelShown() ? character : NULL;
}

BOOL IsPlayerId(DWORD id)
{
    CGameCore* core = GetGameCore();
    return core != NULL && id != 0 && id == (DWORD)core->GetPlayer().GetID();
}

}  // namespace chara_state

using namespace chara_state;

namespace
{
const int kFirstSub = 1;
const int kLastSub = 171;

// Actions from 100 on are one-shot: they run but are not kept.
const int kFirstUnstoredAction = 100;
const int kResetAction = 199;
const int kBodyRuleKind = 27;
const int kBodyRuleAction = 3;
const DWORD kActionInfoWanted = 0x200;
const DWORD kStopMotionBit = 0x40;
const DWORD kPersonKind = 0;
const DWORD kParameterSetBits = (1u << kDataLandExtra) | (1u << kDataSeaExtra);
const int kParameterBits = 19;
const DWORD kWindowClassFlag = 0x40000000;
const DWORD kClassFlag68 = 0x40000000;
const int kSelectionScene = 13;
const int kConnectionEndScene = 27;
const int kLoginStateLoggedIn = 2;
const int kLoginStateInWorld = 3;
const int kCollectionBits = 300;
const int kCollectionWords = 10;
const float kPlayerPlaceSpeed = 400.0f;

// Affairs with texts: sub-commands 34 and 49 by kind, and how many texts each takes.
const int kTextAffairKinds = 8;
const WORD kTextAffair34[kTextAffairKinds] = {329, 330, 331, 332, 333, 334, 335, 336};
const WORD kTextAffair49[kTextAffairKinds] = {321, 322, 323, 324, 325, 326, 327, 328};
const int kTextAffairTexts[kTextAffairKinds] = {1, 1, 0, 1, 0, 1, 2, 0};

const WORD kAffairBlackoutOther = 296;
const WORD kAffairBlackoutPlayer = 295;
const WORD kAffairCompanyName = 337;
const UINT kBlackoutText = 15001;
const UINT kBlackoutCountText = 15002;
const WORD kAffairBazaar = 297;
const int kPlayerMovementSailing = 5;
const int kPlayerMovementMoored = 3;
const BYTE kPrivateLandCloses = 5;
const BYTE kReactionPartnered = 3;
const WORD kAffairDungeonKey1 = 449;
const WORD kAffairDungeonKey2 = 450;
const float kShipTurnSpeed = 1.0f;
const float kRayHeight = 1000000.0f;
const int kEffectObservedSea = 649;
const int kEffectObservedLand = 648;
const int kActionFishing = 22;
const int kActionFishingEmpty = 44;
const DWORD kFishingPopup = 131157;
const float kFishingPopupSeconds = 5.0f;
const int kSoundFishing = 1540;
const WORD kAffairCatchRecord = 308;
const WORD kAffairNoCatch = 306;
const WORD kAffairCatch = 307;
const WORD kAffairFourValuesOn = 367;
const WORD kAffairFourValuesOff = 366;
// A magic list's count is a signed byte.
const int kMagicTargetsShown = 128;

CGameCore* Core()
{
    return GetGameCore();
}

template <class T>
const T* As(void* object)
{
    return static_cast<const T*>(object);
}

// The two field kinds where persons walk from place to place.
const int kWalkingFieldKinds[] = {1, 3};
BOOL IsWalkingField()
{
    const int kind = GetCharacterWorld().GetFieldKind();
    for (int walking : kWalkingFieldKinds)
        if (kind == walking)
            return TRUE;
    return FALSE;
}

BOOL IsWalkingPerson(const CMvCharacter& character)
{
    return character.GetCharaKind() == (int)kPersonKind && character.IsWalking() && !character.IsInLandBattle() &&
           IsWalkingField();
}

void SetSpecialMotion(CMvCharacter& character, BYTE flag)
{
    if (flag == 1)
        character.m_displayFlags |= CMvCharacter::kDisplaySpecialMotion;
    else
        character.m_displayFlags &= ~CMvCharacter::kDisplaySpecialMotion;
}

// A kind-27 character asked for action 3 while its body holds a mode starts
// 5 or 3 by its model's motion state, or 0 without a model.
int ChooseAction(const CMvCharacter& character, int action)
{
    if (character.GetCharaKind() != kBodyRuleKind || action != kBodyRuleAction)
        return action;
    if (!(character.HasBodyMode() || character.IsBodyMode5()) || (character.m_conditionWord1 & 1) == 0)
        return action;
    if (character.GetModel() == NULL)
        return 0;
    return TestMotionState(character.GetModel()) ? 3 : 5;
}

// 4: the walk stops where the character is, then the action is kept.
void ApplyActionWithStop(const CCharaActionNotifyObj& message)
{
    CMvCharacter* character = FindShownCharacter(message.GetId());
    if (character == NULL)
        return;
    // The player's own walk is its controller's: only others are stopped.
    if (!character->IsPlayer() && character->IsWalking() && !character->IsInLandBattle())
    {
        const D3DXVECTOR4 here = character->m_position;
        const D3DXVECTOR4 facing = character->m_direction;
        character->SetPlacement(here, facing);
        if (message.GetId() < CGameCore::kPlayerIdLimit && character->m_hasMoveTarget)
        {
            character->m_hasMoveTarget = FALSE;
            character->m_stateFlags |= kStopMotionBit;
        }
    }
    const int action = ChooseAction(*character, (int)(int32_t)message.GetActionCode());
    if (action < kFirstUnstoredAction)
        character->SetActionId(action);
    SetSpecialMotion(*character, message.GetWalkFlag());
}

void ApplyAction(const CCharaActionNotifyObj& message)
{
    CMvCharacter* character = FindShownCharacter(message.GetId());
    if (character == NULL)
        return;
    const int action = (int)message.GetActionCode();
    if (action == kResetAction)
        character->ResetAction();
    else
        character->DoAction(action);
    SetSpecialMotion(*character, message.GetWalkFlag());
}

void ApplyMove(int sub, const CCharaActionNotifyObj& message)
{
    CMvCharacter* character = FindShownCharacter(message.GetId());
    if (character == NULL)
        return;
    switch (sub)
    {
    case CHS_MOVE:
    {
        // Whether it walked is the state the move found.
        const BOOL walker = IsWalkingPerson(*character);
        character->SetPosition(message.GetPosition(), message.GetDirection(), message.GetSpeed(), FALSE);
        if (walker && (int32_t)message.GetMoveValue() > 0)
            character->SetFlagA();
        break;
    }
    case CHS_MOVE_TO:
        character->SetPosition(message.GetPosition(), character->m_direction, message.GetSpeed(), TRUE);
        break;
    case CHS_PLACE:
        if (character->IsPlayer())
            return;
        if (character->GetCharaKind() == (int)kPersonKind && IsWalkingField())
            character->SetDataState(character->GetDataState() & ~kActionInfoWanted);
        character->SetServerMove(message.GetPosition(), message.GetDirection());
        break;
    }
}

void ApplyPlayerPlace(int sub, const CCharaActionNotifyObj& message)
{
    CGameCore* core = Core();
    if (core == NULL)
        return;
    CMvCharacter& player = core->GetPlayer();
    switch (sub)
    {
    case CHS_PLAYER_PLACE_25:
    case CHS_PLAYER_PLACE_96:
        if (sub == CHS_PLAYER_PLACE_96)
            player.StopMove();
        player.SetPosition(message.GetPosition(), message.GetDirection(), kPlayerPlaceSpeed, FALSE);
        break;
    case CHS_PLAYER_PLACE_24:
        if (!IsSpecialFieldMode() && GetMainScene() != NULL)
            player.SetPlacement(message.GetPosition(), message.GetDirection());
        break;
    }
}

// 10: each value the mask names, in bit order.
void ApplyParameterSet(const CCharaStatusNotifyObj& message)
{
    CMvCharacter* character = FindCharacter(message.GetId());
    if (character == NULL || (character->GetDataState() & kParameterSetBits) == 0)
        return;
    CGameCore* core = Core();
    const BOOL player = character->IsPlayer();
    SPlayerLoginRecord& record = core->GetPlayerRecord();
    WORD* values = character->m_stateValues;
    // Bits 1 to 10 carry values 3, 5, 7, 6, 8, 9, 10, 11, 1 and 2.
    static const int kValueOfBit[11] = {0, 3, 5, 7, 6, 8, 9, 10, 11, 1, 2};
    const DWORD mask = message.GetHead(0);
    for (int bit = 0; bit < kParameterBits; ++bit)
    {
        if ((mask & (1u << bit)) != 0)
        {
            if (bit == 0)
                character->m_stateParameter = message.GetValue0();
            else if (bit <= 10)
            {
                const WORD value = message.GetValues16(bit - 1);
                values[kValueOfBit[bit]] = value;
                if (bit == 1 && value == 0)
                    values[6] = 0;
                if (bit == 10 && values[1] > value)
                    values[1] = value;
            }
            else if (bit == 11)
            {
                const WORD maximum = message.GetHalves(0);
                const WORD value = message.GetHalves(1);
                character->m_stateValue12Max = maximum;
                values[12] = value < maximum ? value : maximum;
            }
            else if (player)
            {
                // The rest are the player's own values in the game core.
                D3DXVECTOR4 vector;
                switch (bit)
                {
                case 12:
                    vector = message.GetDirection1();
                    record.position = {vector.x, vector.y, vector.z, vector.w};
                    break;
                case 13: record.bytes[0] = message.GetStatusByte1(); break;
                case 14:
                    vector = message.GetDirection2();
                    record.second = {vector.x, vector.y, vector.z, vector.w};
                    break;
                case 15: record.bytes[1] = message.GetStatusBytes2(0); break;
                case 16: record.bytes[2] = message.GetStatusBytes2(1); break;
                case 17: record.status = message.GetPacked(); break;
                case 18: record.word16 = message.GetValue18(); break;
                }
            }
        }
        RefreshFleetPanel();
    }
}

// 34 and 49: the kind names the affair and how many of the two texts go
// into its argument block.
void PushTextAffair(const WORD (&affairs)[kTextAffairKinds], uint32_t kind, const CStringW& first,
                    const CStringW& second)
{
    CGameCore* core = Core();
    if (core == NULL || kind >= (uint32_t)kTextAffairKinds)
        return;
    const DWORD player = (DWORD)core->GetPlayer().GetID();
    const int texts = kTextAffairTexts[kind];
    if (texts == 0)
    {
        GetAffairStack().PushAffair(player, affairs[kind], 0);
        return;
    }
    BYTE block[kTextAffairBlockBytes] = {};
    int offset = WriteBlockText(block, sizeof block, 0, first);
    if (texts > 1)
        WriteBlockText(block, sizeof block, offset, second);
    GetAffairStack().PushAffair(player, affairs[kind], block, 0);
}

// 55: the argument bytes, then the text, in a block of 641 bytes; the text
// is cut to what is left of the block.
void PushStringAffair(const CCharaStrAffairNotifyObj& message)
{
    BYTE block[kStringAffairBlockBytes] = {};
    uint32_t size = message.GetArgumentSize();
    if (size > (uint32_t)kAffairArgumentBytes)
        size = kAffairArgumentBytes;
    memcpy(block, message.GetArguments(), size);
    WriteBlockText(block, sizeof block, (int)size, message.GetText());
    GetAffairStack().PushAffairData(message.GetId(), message.GetAffairId(), block, sizeof block, 0);
}

void ApplyBlackout(const CCharaBlackoutNotifyObj& message)
{
    CMvCharacter* character = FindShownCharacter(message.GetId());
    if (character == NULL)
        return;
    if (!character->IsPlayer())
    {
        GetAffairStack().PushAffair(message.GetId(), kAffairBlackoutOther, 0);
        return;
    }
    CloseFirstFlow();
    CStringW text = GetMessageText(kBlackoutText);
    if (message.GetValue1() != 0 || message.GetValue2() != 0)
    {
        text += L" ";
        text += GetMessageText(kBlackoutCountText);
    }
    ShowBlackoutText(text);
    DWORD counts[2] = {message.GetValue1(), message.GetValue2()};
    GetAffairStack().PushAffair(message.GetId(), kAffairBlackoutPlayer, counts, sizeof counts, 0);
}

void ApplyAffair(const CCharaAffairNotifyObj& message)
{
    GetAffairStack().PushAffair(message.GetId(), message.GetAffairId(), message.GetArguments(),
                                kAffairArgumentBytes, (BYTE)message.GetFlag());
    CGameCore* core = Core();
    if (core == NULL)
        return;
    if (message.GetAffairId() == kAffairDungeonKey1)
        core->GetInstanceDungeon().SetFlagA(1);
    else if (message.GetAffairId() == kAffairDungeonKey2)
        core->GetInstanceDungeon().SetFlagB(1);
}

// 53: bit k (from 1) of the ten words sets bit (k - 1) mod 300 of the set.
void ApplyCollection(const CLoadNotifyObj& message)
{
    CGameCore* core = Core();
    if (core == NULL)
        return;
    // The game core numbers its flags from 1: bit b of the set is flag b + 1.
    for (int n = 1; n <= kCollectionBits; ++n)
        core->SetFlag(n, FALSE);
    const uint32_t* words = message.GetLoadValues();
    for (int word = 0; word < kCollectionWords; ++word)
        for (int bit = 0; bit < 32; ++bit)
            if ((words[word] & (1u << bit)) != 0)
                core->SetFlag((word * 32 + bit) % kCollectionBits + 1, TRUE);
}

// 9: the field is left; the running scene changes to the world scene of the
// new field.
void ApplyFieldReset(const CFieldNotifyObj& message)
{
    CGameCore* core = Core();
    if (core == NULL)
        return;
    core->RemoveAllCharacters();
    core->RemoveAllFieldObjects();
    core->SetFieldValue((int)message.GetValue1());
    if (CMainScene* scene = GetMainScene())
    {
        GetCommandController().Detach(scene);
        scene->RequestWorldChange();
    }
    ResetWindowState(kWindowClassFlag);
}

// 100: the server ends the player's stay in the world.
void ApplyLogout(const CLogoutNotifyObj& message)
{
    ILoginAccountHost* host = GetLoginAccountHost();
    if (message.GetValue1() != 0)
    {
        if (host != NULL)
            host->SetBackToSelection(FALSE);
        return;
    }
    if (CGameCore* core = Core())
    {
        core->RemoveAllCharacters();
        core->RemoveAllFieldObjects();
    }
    BOOL toSelection = FALSE;
    if (host != NULL)
    {
        toSelection = host->IsBackToSelection() || (int32_t)message.GetValue2() > 0;
        host->SetBackToSelection(toSelection);
        const int state = host->GetLoginState();
        if (state == kLoginStateInWorld)
            host->ResetAppState();
        if (state == kLoginStateLoggedIn || state == kLoginStateInWorld)
            SendLogin2(toSelection ? 1 : 0);
    }
    if (CMainScene* scene = GetMainScene())
    {
        if (toSelection)
            scene->RequestCharacterSelect();
        else
            scene->RequestConnectionEnd();
        ResetWindowState(0);
    }
    else if (host != NULL)
    {
        host->RequestScene(toSelection ? kSelectionScene : kConnectionEndScene, 0);
    }
}

void ApplyCompany(int sub, const CCharaCompanyNotifyObj& message)
{
    CGameCore* core = Core();
    if (core == NULL)
        return;
    if (sub == CHS_COMPANY_ID)
    {
        core->GetCompanies().RemoveAll();
        GetPlayerShortcutState().companyNumber = message.GetCompanyId();
        return;
    }
    if (message.GetCompanyName().IsEmpty())
        return;
    BYTE block[kTextAffairBlockBytes] = {};
    const DWORD id = message.GetCompanyId();
    memcpy(block, &id, sizeof id);
    WriteBlockText(block, sizeof block, sizeof id, message.GetCompanyName());
    GetAffairStack().PushAffair((DWORD)core->GetPlayer().GetID(), kAffairCompanyName, block, 0);
}

// Sub-commands that set one value of a found (and mostly shown) character.
void ApplyCharacterValue(int sub, void* object)
{
    const CCharaNotifyBaseObj* base = As<CCharaNotifyBaseObj>(object);
    CMvCharacter* character = sub == CHS_CHARA_SIGNAL_68 ? FindCharacter(base->GetId())
                                                         : FindShownCharacter(base->GetId());
    if (character == NULL)
        return;
    switch (sub)
    {
    case CHS_COMMAND_EXEC:
        character->m_commandExecByte = As<CCharaCommandExecNotifyObj>(object)->GetCommand();
        break;
    case CHS_TROUBLE:
        character->m_troubleWord = As<CCharaTroubleNotifyObj>(object)->GetValue();
        character->m_sharedStateByte = As<CCharaTroubleNotifyObj>(object)->GetByte();
        break;
    case CHS_SHIP_TROUBLE:
        character->m_shipTroubleByte = As<CCharaShipTroubleNotifyObj>(object)->GetByte1();
        character->m_sharedStateByte = As<CCharaShipTroubleNotifyObj>(object)->GetByte2();
        break;
    case CHS_CONDITION_WORD:
        character->m_conditionWord1 = As<CCharaConditionNotifyObj>(object)->GetValue();
        break;
    case CHS_CONDITION_BYTE:
        character->m_conditionWord2 = As<CCharaConditionNotifyObj>(object)->GetShort();
        break;
    case CHS_CONDITION_BOTH:
        character->m_conditionWord1 = As<CCharaConditionNotifyObj>(object)->GetValue();
        character->m_conditionWord2 = As<CCharaConditionNotifyObj>(object)->GetShort();
        break;
    case CHS_USER_STATE:
        character->m_userState = As<CCharaUserStateNotifyObj>(object)->GetUserState();
        CheckChatUserState();
        break;
    case CHS_APPEAL:
        if (As<CCharaAppealNotifyObj>(object)->GetAppeal() != 0)
            character->m_appealFlags |= CMvCharacter::kAppealFlag;
        else
            character->m_appealFlags &= ~CMvCharacter::kAppealFlag;
        break;
    case CHS_ACTION_VALUE:
        character->m_displayValue = As<CCharaActionNotifyObj>(object)->GetActionValue();
        break;
    case CHS_ACTION_PAIR:
        character->m_skillStateBytes[0] = As<CCharaActionNotifyObj>(object)->GetActionByte1();
        character->m_skillStateBytes[1] = As<CCharaActionNotifyObj>(object)->GetActionByte2();
        break;
    case CHS_ACTION_STATE:
        character->m_actionStateValue = As<CCharaActionNotifyObj>(object)->GetActionState();
        break;
    case CHS_OTHER_NAME:
        character->m_otherNames[0] = As<CCharaOtherNameNotifyObj>(object)->GetShort1();
        character->m_otherNames[1] = As<CCharaOtherNameNotifyObj>(object)->GetShort2();
        break;
    case CHS_CHARA_SIGNAL_68:
        character->m_classFlags |= kClassFlag68;
        break;
    }
}

// 62, 63, 64: the state-word flags A, B and C; their pending bits go.
void ApplyStateFlag(int sub, DWORD id)
{
    CMvCharacter* character = FindShownCharacter(id);
    if (character == NULL)
        return;
    const int group = sub == CHS_CHARA_SIGNAL_62 ? kDataSecond : sub == CHS_CHARA_SIGNAL_63 ? kDataLandLook : kDataSeaLook;
    character->NeedBlock(group);
    character->ClearStateFlags(1u << group);
}

// 21, 22, 23: characters come into view, leave it and change.
void ApplyAppearance(int sub, DWORD id)
{
    CGameCore* core = Core();
    if (core == NULL || id == 0)
        return;
    switch (sub)
    {
    case CHS_CHARA_SIGNAL_21:
        if (core->FindCharacter(id) == NULL)
            core->AppearCharacter(id);
        break;
    case CHS_CHARA_SIGNAL_22:
        core->DetachCharacterModels(id);
        core->RemoveCharacter(id);
        break;
    case CHS_CHARA_SIGNAL_23:
        core->RequestCharacterInfo(id);
        break;
    }
}

void ApplyServerText(int sub, const CServerMessageNotifyObj& message)
{
    CAffairStack& affairs = GetAffairStack();
    switch (sub)
    {
    case CHS_SERVER_TEXT:
        affairs.PushLineAffair14(message.GetMessage(), (DWORD)message.GetDisplayValue(), (BYTE)message.GetKind());
        break;
    case CHS_SERVER_TEXT2:
        affairs.PushLineAffair3(message.GetMessage(), (DWORD)message.GetDisplayValue());
        break;
    case CHS_SERVER_TALK:
        affairs.PushLineAffair15(message.GetSenderId(), message.GetSenderName(), message.GetMessage(),
                                 (DWORD)message.GetDisplayValue());
        break;
    }
}

// 37: the listed characters went out of sight; each is refreshed.
void ApplyOutsight(const CCharaOutsightNotifyObj& ids)
{
    CGameCore* core = Core();
    if (core == NULL)
        return;
    POSITION pos = ids.GetHeadPosition();
    while (pos != NULL)
        core->RefreshCharacter((DWORD)ids.GetNext(pos));
}

// Player notices: the bazaar record, the field mark, the movement mode, the
// private land and the reaction partner.
void ApplyPlayerNotice(int sub, void* object)
{
    CGameCore* core = Core();
    if (core == NULL)
        return;
    CMvCharacter& player = core->GetPlayer();
    switch (sub)
    {
    case CHS_BAZAAR:
    {
        BYTE record[CCharaBazaarNotifyObj::kRecordBytes];
        const int size = As<CCharaBazaarNotifyObj>(object)->CopyOut(record);
        GetAffairStack().PushAffairData((DWORD)player.GetID(), kAffairBazaar, record, (UINT)size, 0);
        break;
    }
    case CHS_FIELD_VALUE:
        core->GetMap().SetFirstMarkedField(As<CFieldNotifyObj>(object)->GetSix(5));
        core->GetMap().SetFirstMarkState(As<CFieldNotifyObj>(object)->GetByte5());
        break;
    case CHS_SALVAGE:
        SetShipMovementMode(player, As<CSalvageNotifyObj>(object)->GetFlag() != 0 ? kPlayerMovementSailing
                                                                                 : kPlayerMovementMoored);
        break;
    case CHS_PRIVATE_LAND:
        if (As<CPrivateLandNotifyObj>(object)->GetByte() == kPrivateLandCloses)
            GetCommandController().CloseCommand(1);
        else
            ClearBlackoutWindow();
        break;
    case CHS_LOGIN_MESSAGE:
    {
        const CServerMessageNotifyObj* message = As<CServerMessageNotifyObj>(object);
        CLoginMessageInfo info;
        info.SetId((int)message->GetMessageId());
        info.SetText(message->GetMessage());
        core->GetLoginMessages().Add(info);
        core->GetLoginMessages().SetNewFlag(TRUE);
        break;
    }
    case CHS_SERVER_VALUE:
        if (CMvCharacter* character = FindCharacter(As<CServerMessageNotifyObj>(object)->GetSenderId()))
        {
            character->m_reactionState = kReactionPartnered;
            character->m_reactionPartner = (DWORD)player.GetID();
        }
        break;
    }
}

// Ships in view: 26 to 30. The course kind is the ship's movement mode; the
// state byte carries the sail rate (low bits), the steering (middle) and the
// oar value (top); the extra byte, when the message has one, the anchor.
void ApplyShipHandling(CMvCharacter& ship, const CShipNotifyObj& message)
{
    const uint32_t middle = message.GetState(0);
    const uint32_t low = message.GetState(1);
    const uint32_t top = message.GetState(2);
    SetShipSailRate(ship, (int)low);
    SetShipSteering(ship, (int)middle);
    SetShipOar(ship, (int)top);
    if (message.GetExtraPresent() != 0)
        SetShipAnchor(ship, (int)message.GetPackedExtra());
    SetShipStateByte(ship, (BYTE)((top << 6) | (middle << 3) | low));
}

void ApplyShipCourse(int sub, const CShipNotifyObj& message)
{
    CMvCharacter* ship = FindCharacter(message.GetId());
    if (ship == NULL || !ship->IsReady())
        return;
    switch (sub)
    {
    case CHS_SHIP_COURSE:
    case CHS_SHIP_TURN:
    case CHS_SHIP_STOP:
        SetShipMovementMode(*ship, (int)message.GetCourseKind());
        SetShipMove(*ship, message.GetSpeed(), message.GetPosition(), message.GetDirection());
        break;
    case CHS_SHIP_HEADING:
        if (ship->m_shipMoveMode != kPlayerMovementSailing)
            SetShipMovementMode(*ship, (int)message.GetCourseKind());
        SetShipSailRate(*ship, 0);
        PlaceShip(*ship, message.GetPosition(), message.GetDirection());
        ResetShipMovement(*ship);
        TurnShip(*ship, message.GetHeading(0));
        break;
    case CHS_SHIP_HOLD:
        if (!IsSpecialFieldMode())
            return;
        if (message.GetSpeed() < kShipTurnSpeed)
            TurnShip(*ship, message.GetHeading(0));
        else
            SetShipMove(*ship, message.GetSpeed(), message.GetPosition(), message.GetDirection());
        break;
    }
    ApplyShipHandling(*ship, message);
}

// 32 takes the player's sail rate, 33 the steering.
void ApplyPlayerSail(int sub, const CShipSailrateNotifyObj& message)
{
    CGameCore* core = Core();
    if (core == NULL)
        return;
    if (sub == CHS_SAIL_RATE_32)
        SetShipSailRate(core->GetPlayer(), (int)message.GetSailRate());
    else
        SetShipSteering(core->GetPlayer(), (int)message.GetSailRate());
}

// 35, 58, 67: a skill used. The affair is the skill's; it carries the target
// value when the message has one.
void ApplySkillUse(int sub, const CSkillUseNotifyObj& message)
{
    if (sub == CHS_SKILL_USE_35 && GetCommandController().IsCommandRunning())
        return;
    if (sub != CHS_SKILL_USE_67 && message.GetSkill() != 0)
    {
        if (message.GetValue1() != 0)
            GetAffairStack().PushAffairValue(message.GetId(), message.GetSkill(), message.GetValue1(), 0);
        else
            GetAffairStack().PushAffairEvent(message.GetId(), message.GetSkill(), 0);
    }
    CMvCharacter* character = FindShownCharacter(message.GetId());
    if (character == NULL)
        return;
    if (sub != CHS_SKILL_USE_SHORT)
    {
        const CSkillUseNotifyObj::STarget* targets = message.GetTargets();
        for (int i = 0; i < CSkillUseNotifyObj::kTargets; ++i)
        {
            character->m_skillSlots[i].skillId = targets[i].number;
            character->m_skillSlots[i].level = targets[i].kind;
            if (sub == CHS_SKILL_USE_35)
                character->m_skillSlots[i].remaining = targets[i].value;
        }
    }
    if (character->IsPlayer())
        character->m_lastSkillUse = GameTimeMs();
    character->m_skillStateBytes[0] = message.GetByte1();
    character->m_skillStateBytes[1] = message.GetByte2();
    if (sub != CHS_SKILL_USE_67)
        RefreshSkillPanel();
}

void ApplySkillAttention(const CSkillAttentionNotifyObj& message)
{
    CGameCore* core = Core();
    if (core == NULL)
        return;
    const CWordArray& skills = message.GetValues();
    for (INT_PTR i = 0; i < skills.GetSize(); ++i)
        AddSkillEffect(core->GetPlayer(), skills[i]);
}

// 41: a place observed. Unless the view is held the ground under it is
// marked and the maps follow; a held view takes the mark only at sea while
// the player sails.
void ApplyObservation(const CObservationNotifyObj& message)
{
    CMainScene* scene = GetMainScene();
    CGameCore* core = Core();
    if (scene == NULL || core == NULL)
        return;
    const D3DXVECTOR4& position = message.GetPosition();
    if (scene->IsViewLocked())
    {
        if (scene->IsAtSea() > 0 && core->GetPlayer().m_shipMoveMode == kPlayerMovementSailing)
            SetObservationPosition(position);
        return;
    }
    const D3DXVECTOR4 from(position.x, kRayHeight, position.z, 1.0f);
    const D3DXVECTOR4 to(position.x, -kRayHeight, position.z, 1.0f);
    D3DXVECTOR4 hit;
    if (CastGroundRay(from, to, hit))
        PlayEffectAt(scene->IsAtSea() > 0 ? kEffectObservedSea : kEffectObservedLand, hit);
    SetObservationPosition(position);
    ReopenLargeTownMap();
}

// 43: a character starts fishing; 44: the catch.
void ApplyFishing(int sub, const CFishingDataNotifyObj& message)
{
    const DWORD id = message.GetValue1();
    CMvCharacter* character = FindCharacter(id);
    if (character == NULL)
        return;
    if (sub == CHS_FISHING_43)
    {
        if (!IsSpecialFieldMode())
            character->DoAction(message.IsFlagSet() ? kActionFishing : kActionFishingEmpty);
        else
            ShowPopup(kFishingPopup, kFishingPopupSeconds);
        if (character->IsPlayer())
            PlayGameSound(kSoundFishing);
        return;
    }
    if (message.GetByte1() != 0)
    {
        const DWORD block[3] = {message.GetValue2(), message.GetByte1(), message.GetByte2()};
        GetAffairStack().PushAffair(id, kAffairCatchRecord, block, sizeof block, 0);
    }
    else if (message.GetValue2() == 0)
    {
        GetAffairStack().PushAffair(id, kAffairNoCatch, 0);
    }
    else
    {
        const DWORD catchId = message.GetValue2();
        GetAffairStack().PushAffair(id, kAffairCatch, &catchId, sizeof catchId, 0);
    }
}

// 54: the season display hears of a new season or of a new value.
void ApplySeason(const CCharaStatusNotifyObj& message)
{
    SCharaStateRecord& record = GetCharaStateRecord();
    const DWORD id = message.GetStatusArray5(0);
    const DWORD value = message.GetStatusArray5(4);
    const BOOL changed = !record.seasonKnown || record.season[0] != id || record.season[4] != value;
    for (int i = 0; i < 5; ++i)
        record.season[i] = message.GetStatusArray5(i);
    record.seasonKnown = TRUE;
    if (changed)
        ShowSeason(id, value);
}

void ApplyFourValues(const CCharaStatusNotifyObj& message)
{
    CGameCore* core = Core();
    if (core == NULL)
        return;
    SCharaStateRecord& record = GetCharaStateRecord();
    for (int i = 0; i < 4; ++i)
        record.fourValues[i] = message.GetStatusArray4(i);
    GetAffairStack().PushAffair((DWORD)core->GetPlayer().GetID(),
                                record.fourValues[3] == 1 ? kAffairFourValuesOn : kAffairFourValuesOff, 0);
    RefreshFleetPanel();
}

void ApplyMagic(const CBFMagicNotifyObj& message)
{
    const CBFMagicNotifyObj::CTargetArray& targets = message.GetTargets();
    DWORD ids[kMagicTargetsShown] = {};
    int count = 0;
    for (INT_PTR i = 0; i < targets.GetSize() && count < kMagicTargetsShown; ++i)
        ids[count++] = targets[i].id;
    ApplyMagicEffect(message.GetValue(), message.GetShort1(), ids, count);
}

// 61: an effect at sea, of three kinds; the player's own effect and that of
// others differ.
void ApplySeaEffect(const CEffectNotifyObj& message)
{
    static const int kEffects[][2] = {{51, 50}, {58, 56}, {59, 57}};
    const uint32_t kind = message.GetByteValue();
    if (kind >= sizeof kEffects / sizeof kEffects[0] || GetCurrentSeaScene() == NULL)
        return;
    PlayEffectAt(kEffects[kind][IsPlayerId(message.GetId()) ? 0 : 1], message.GetPosition());
    NotifySeaEffect(kind, message.GetPosition());
}

void ApplyCharacterNotice(int sub, void* object)
{
    switch (sub)
    {
    case CHS_APPEAL_COMMENT:
    {
        const CCharaAppealCommentNotifyObj* message = As<CCharaAppealCommentNotifyObj>(object);
        if (CMvCharacter* character = FindShownCharacter(message->GetId()))
            character->m_name = message->GetComment();
        break;
    }
    case CHS_CREATURE:
    {
        const CCreatureNotifyObj* message = As<CCreatureNotifyObj>(object);
        if (CMvCharacter* character = FindShownCharacter(message->GetId()))
            RefreshCreature(*character, message->GetValue());
        break;
    }
    case CHS_CHARA_SIGNAL_47:
        if (IsPlayerId(As<CCharaNotifyBaseObj>(object)->GetId()))
            RestartSceneHelper();
        break;
    case CHS_TRACE_ID:
    {
        CGameCore* core = Core();
        if (core != NULL && FindShownCharacter((DWORD)core->GetPlayer().GetID()) != NULL)
        {
            GetCharaStateRecord().traceTargetId = As<CCharaNotifyTraceObj>(object)->GetValue1();
            RefreshSkillPanel();
        }
        break;
    }
    case CHS_NPC_EMOTION:
    {
        const CNPCEmotionNotifyObj* message = As<CNPCEmotionNotifyObj>(object);
        CMvCharacter* character = FindCharacter(message->GetValue1());
        if (character != NULL && character->CanAct() && !character->IsPlayer())
            DoEmotion(*character, message->GetValue2());
        break;
    }
    case CHS_FORTUNE:
    {
        CGameCore* core = Core();
        if (core != NULL && FindShownCharacter((DWORD)core->GetPlayer().GetID()) != NULL)
        {
            GetCharaStateRecord().fortune[0] = (int)As<CFortuneNotifyObj>(object)->GetValue1();
            GetCharaStateRecord().fortune[1] = (int)As<CFortuneNotifyObj>(object)->GetValue2();
        }
        break;
    }
    }
}

// 31, 103, 105: status values of the player.
void ApplyPlayerStatus(int sub, const CCharaStatusNotifyObj& message)
{
    CGameCore* core = Core();
    SCharaStateRecord& record = GetCharaStateRecord();
    switch (sub)
    {
    case CHS_STATUS_VALUE:
        if (core != NULL && FindCharacter((DWORD)core->GetPlayer().GetID()) != NULL)
            record.statusValue = message.GetItem17(0);
        NotifySkillPanel(0);
        break;
    case CHS_STATUS_POSE:
        // The message names no character: it is the player's.
        record.mapPosition[0] = message.GetPoseValue();
        record.mapPosition[1] = message.GetPoseBytes(0);
        record.mapPosition[2] = message.GetPoseBytes(1);
        record.mapPosition[3] = message.GetStatusByte1();
        record.mapPosition[4] = message.GetPacked();
        record.mapDirection = message.GetDirection1();
        break;
    case CHS_STATUS_EXTRA:
        record.extraValues[0] = message.GetPoseBytes(2);
        record.extraValues[1] = message.GetExtraValue();
        record.extraValues[2] = message.GetExtraBytes(0);
        record.extraValues[3] = message.GetExtraBytes(1);
        break;
    }
}

void ApplyFieldEntry(const CFieldNotifyObj& message)
{
    SCharaStateRecord& record = GetCharaStateRecord();
    record.fieldEntry[0] = message.GetValue1();
    record.fieldEntry[1] = message.GetValue2();
    for (int i = 0; i < 4; ++i)
        record.fieldEntry[2 + i] = message.GetSix(i);
}

// 94 and 95: the skill records take the message; a sequence of 1 or more
// answers a request of the skill panel.
void ApplySkillRecords(int sub, void* object)
{
    SCharaStateRecord& record = GetCharaStateRecord();
    int sequence = 0;
    if (sub == CHS_QUICK_SLOT_USE)
    {
        record.quickSlots = *As<CQuickSlotUseNotifyObj>(object);
        sequence = (int16_t)record.quickSlots.GetSequence();
    }
    else
    {
        record.skillList = *As<CCharaSkillNotifyObj>(object);
        sequence = (int16_t)record.skillList.GetSequence();
    }
    if (sequence >= 1)
        RefreshSkillPanel();
}

// The sub-commands of ships, skills, observation, fishing and the player's
// values; FALSE when not one of them.
BOOL HandleCharaStateObject2(int sub, void* object)
{
    switch (sub)
    {
    case CHS_APPEAL_COMMENT:
    case CHS_CREATURE:
    case CHS_CHARA_SIGNAL_47:
    case CHS_TRACE_ID:
    case CHS_NPC_EMOTION:
    case CHS_FORTUNE:
        ApplyCharacterNotice(sub, object);
        return TRUE;
    case CHS_SHIP_COURSE:
    case CHS_SHIP_TURN:
    case CHS_SHIP_HEADING:
    case CHS_SHIP_STOP:
    case CHS_SHIP_HOLD:
        ApplyShipCourse(sub, *As<CShipNotifyObj>(object));
        return TRUE;
    case CHS_SAIL_RATE_32:
    case CHS_SAIL_RATE_33:
        ApplyPlayerSail(sub, *As<CShipSailrateNotifyObj>(object));
        return TRUE;
    case CHS_SKILL_USE_35:
    case CHS_SKILL_USE_SHORT:
    case CHS_SKILL_USE_67:
        ApplySkillUse(sub, *As<CSkillUseNotifyObj>(object));
        return TRUE;
    case CHS_SKILL_ATTENTION:
        ApplySkillAttention(*As<CSkillAttentionNotifyObj>(object));
        return TRUE;
    case CHS_OBSERVATION:
        ApplyObservation(*As<CObservationNotifyObj>(object));
        return TRUE;
    case CHS_FISHING_43:
    case CHS_FISHING_44:
        ApplyFishing(sub, *As<CFishingDataNotifyObj>(object));
        return TRUE;
    case CHS_STATUS_ARRAY5:
        ApplySeason(*As<CCharaStatusNotifyObj>(object));
        return TRUE;
    case CHS_STATUS_ARRAY4:
        ApplyFourValues(*As<CCharaStatusNotifyObj>(object));
        return TRUE;
    case CHS_STATUS_VALUE:
    case CHS_STATUS_POSE:
    case CHS_STATUS_EXTRA:
        ApplyPlayerStatus(sub, *As<CCharaStatusNotifyObj>(object));
        return TRUE;
    case CHS_BF_MAGIC:
    case CHS_BF_MAGIC_LIST:
        ApplyMagic(*As<CBFMagicNotifyObj>(object));
        return TRUE;
    case CHS_EFFECT:
        ApplySeaEffect(*As<CEffectNotifyObj>(object));
        return TRUE;
    case CHS_OTHER_BATTLE:
        AddOtherBattle(*As<CNotifyOtherBattle>(object));
        return TRUE;
    case CHS_FIELD_FLAGS:
        ApplyFieldEntry(*As<CFieldNotifyObj>(object));
        return TRUE;
    case CHS_USER_88:
        AddWaitingUser(As<CUserNotifyObj>(object)->GetValue());
        return TRUE;
    case CHS_USER_89:
        RemoveWaitingUser(As<CUserNotifyObj>(object)->GetValue());
        return TRUE;
    case CHS_PLAYER_PLACE_93:
        if (!IsSpecialFieldMode())
            WalkPlayerLandController(As<CCharaActionNotifyObj>(object)->GetPosition());
        return TRUE;
    case CHS_QUICK_SLOT_USE:
    case CHS_SKILL_LIST:
        ApplySkillRecords(sub, object);
        return TRUE;
    }
    return FALSE;
}

// The sub-commands whose message is an object; FALSE when not one of them.
BOOL HandleCharaStateObject(int sub, void* object)
{
    switch (sub)
    {
    case CHS_SERVER_TEXT:
    case CHS_SERVER_TEXT2:
    case CHS_SERVER_TALK:
        ApplyServerText(sub, *As<CServerMessageNotifyObj>(object));
        return TRUE;
    case CHS_ACTION:
        ApplyActionWithStop(*As<CCharaActionNotifyObj>(object));
        return TRUE;
    case CHS_ACTION_U:
        ApplyAction(*As<CCharaActionNotifyObj>(object));
        return TRUE;
    case CHS_MOVE:
    case CHS_MOVE_TO:
    case CHS_PLACE:
        ApplyMove(sub, *As<CCharaActionNotifyObj>(object));
        return TRUE;
    case CHS_PLAYER_PLACE_24:
    case CHS_PLAYER_PLACE_25:
    case CHS_PLAYER_PLACE_96:
        ApplyPlayerPlace(sub, *As<CCharaActionNotifyObj>(object));
        return TRUE;
    case CHS_FIELD_CODE:
        ApplyFieldReset(*As<CFieldNotifyObj>(object));
        return TRUE;
    case CHS_STATUS:
        ApplyParameterSet(*As<CCharaStatusNotifyObj>(object));
        return TRUE;
    case CHS_COMMAND_EXEC:
    case CHS_TROUBLE:
    case CHS_SHIP_TROUBLE:
    case CHS_CONDITION_WORD:
    case CHS_CONDITION_BYTE:
    case CHS_CONDITION_BOTH:
    case CHS_USER_STATE:
    case CHS_APPEAL:
    case CHS_ACTION_VALUE:
    case CHS_ACTION_PAIR:
    case CHS_ACTION_STATE:
    case CHS_OTHER_NAME:
    case CHS_CHARA_SIGNAL_68:
        ApplyCharacterValue(sub, object);
        return TRUE;
    case CHS_CHARA_SIGNAL_21:
    case CHS_CHARA_SIGNAL_22:
    case CHS_CHARA_SIGNAL_23:
        ApplyAppearance(sub, As<CCharaNotifyBaseObj>(object)->GetId());
        return TRUE;
    case CHS_CHARA_SIGNAL_62:
    case CHS_CHARA_SIGNAL_63:
    case CHS_CHARA_SIGNAL_64:
        ApplyStateFlag(sub, As<CCharaNotifyBaseObj>(object)->GetId());
        return TRUE;
    case CHS_SHIP_FOLLOW:
    {
        const CShipFollowNotifyObj* message = As<CShipFollowNotifyObj>(object);
        PushTextAffair(kTextAffair34, message->GetValue(), message->GetText1(), message->GetText2());
        return TRUE;
    }
    case CHS_TRACE:
    {
        const CCharaNotifyTraceObj* message = As<CCharaNotifyTraceObj>(object);
        PushTextAffair(kTextAffair49, message->GetValue2(), message->GetText1(), message->GetText2());
        return TRUE;
    }
    case CHS_BLACKOUT:
        ApplyBlackout(*As<CCharaBlackoutNotifyObj>(object));
        return TRUE;
    case CHS_COMPANY_ID:
    case CHS_COMPANY_NAME:
        ApplyCompany(sub, *As<CCharaCompanyNotifyObj>(object));
        return TRUE;
    case CHS_AFFAIR:
        ApplyAffair(*As<CCharaAffairNotifyObj>(object));
        return TRUE;
    case CHS_LOAD:
        ApplyCollection(*As<CLoadNotifyObj>(object));
        return TRUE;
    case CHS_STR_AFFAIR:
        PushStringAffair(*As<CCharaStrAffairNotifyObj>(object));
        return TRUE;
    case CHS_LOGOUT:
        ApplyLogout(*As<CLogoutNotifyObj>(object));
        return TRUE;
    case CHS_OUTSIGHT:
        ApplyOutsight(*As<CCharaOutsightNotifyObj>(object));
        return TRUE;
    case CHS_BAZAAR:
    case CHS_FIELD_VALUE:
    case CHS_SALVAGE:
    case CHS_PRIVATE_LAND:
    case CHS_LOGIN_MESSAGE:
    case CHS_SERVER_VALUE:
        ApplyPlayerNotice(sub, object);
        return TRUE;
    }
    return HandleCharaStateObject2(sub, object);
}

// The value and signal sub-commands: the value is the object argument.
BOOL HandleCharaStateValue(int sub, void* object)
{
    const DWORD value = (DWORD)(UINT_PTR)object;
    switch (sub)
    {
    case CHS_VALUE_86:
        if (IsPlayerId(value))
            NotifySkillPanel(0);
        return TRUE;
    // The player's record: signals set their flag, bytes and values are kept
    // as they come, and some bytes only as "is it 1".
    case CHS_SIGNAL_101:
    case CHS_SIGNAL_117:
    case CHS_SIGNAL_136:
    case CHS_SIGNAL_138:
    case CHS_SIGNAL_169:
    case CHS_SIGNAL_170:
        GetCharaStateRecord().notice[sub] = 1;
        return TRUE;
    case CHS_BYTE_99:
    case CHS_BYTE_120:
    case CHS_BYTE_127:
    case CHS_BYTE_130:
    case CHS_BYTE_165:
        GetCharaStateRecord().notice[sub] = value & 0xFF;
        return TRUE;
    case CHS_VALUE_125:
        GetCharaStateRecord().notice[sub] = value;
        return TRUE;
    case CHS_BYTE_128:
    case CHS_BYTE_129:
    case CHS_BYTE_140:
        GetCharaStateRecord().notice[sub] = (value & 0xFF) == 1 ? 1 : 0;
        return TRUE;
    case CHS_BYTE_134:
        GetCharaStateRecord().notice[sub] = (value & 0xFF) != 0 ? 1 : 0;
        return TRUE;
    }
    return FALSE;
}
}  // namespace

int HandleCharaStateMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object)
{
    (void)record;
    (void)category;
    (void)result;
    if (subCommand < kFirstSub || subCommand > kLastSub)
        return 0;
    if (HandleCharaStateValue(subCommand, object))
        return 0;
    if (HandleCharaStateFeature(subCommand, object))
        return 0;
    if (object != NULL)
        HandleCharaStateObject(subCommand, object);
    return 0;
}
