#include "platform/pch.h"

#include "world/affairs/AffairNotices.h"

#include "data/mempack/MemPack.h"
#include "world/GameCore.h"
#include "world/affairs/AffairStack.h"
#include "world/services/ChatServices.h"

namespace {
const DWORD kSystemLineType = 14;
const DWORD kSystemLineCode = 383;
const WORD kDigitAnnounceSound = 1550;
const WORD kSpecialModeChatSound = 3334;
const BYTE kPopNumberAction = 5;
const int kPopNumberMotion = 625;
const int kItemMotion = 665;
const int kItemMotionSpecial = 666;
const BYTE kItemChatFlag = 2;
const int kElectionPopImage = 0x20058;
const WORD kElectionSound = 1543;

const WORD kModeEnter4Affair = 291;
const WORD kModeEnter5Affair = 292;
const WORD kModeLeave4Affair = 293;
const WORD kModeLeave5Affair = 294;
const WORD kServerEventAffair = 504;

// Motions of the motion notice by kind: on land, and aboard the ship.
const int kNoticeMotions[4][2] = {{635, 636}, {628, 629}, {678, 678}, {646, 647}};

BOOL IsPlayerObject(const CMvCharacter* object) { return object != NULL && object->IsPlayer(); }
BOOL IsSet(int text) { return text != kNoText; }

CStringW BuildText(const CAffairText& text) { return GetAffairSink().BuildText(text); }

// Chat line of a text id, with the object's name as its one parameter.
void ChatLineWithName(int textId, const CMvCharacter* object, BYTE flag) {
    AffairChatLine(CAffairText((UINT)textId).Name(object), flag);
}

void FlowWithSounds(EAffairFlow kind, int textId, WORD sound, WORD secondSound) {
    SAffairFlow flow(kind);
    flow.text = BuildText(CAffairText((UINT)textId));
    flow.sound = sound;
    flow.secondSound = secondSound;
    GetAffairSink().AddFlow(flow);
}

// The mode of the player's status word, 0 on the special field.
int CurrentSeaMode(CGameCore& core) {
    if (core.GetMap().GetCurrentFieldId() == (int)CMvMap::kSpecialFieldId) return 0;
    return core.GetPlayerRecord().GetMode();
}
}  // namespace

void AddSystemChatLine(LPCWSTR text, BYTE flag) {
    CChatLineInfo line(kSystemLineType, kSystemLineCode, text);
    line.m_flag = flag;
    GetAffairSink().AddChatLine(line);
}

void AffairChatLine(const CAffairText& text, BYTE flag) { AddSystemChatLine(BuildText(text), flag); }

void AffairPopImage(const CMvCharacter* object, int image) {
    if (object != NULL && image != kNoImage) GetAffairSink().ShowPopImage((DWORD)object->GetID(), image, kPopSeconds);
}

void AffairPopNumber(const CMvCharacter* object, int value, DWORD argb) {
    if (object != NULL) GetAffairSink().ShowPopNumber((DWORD)object->GetID(), value, argb, kPopSeconds);
}

void AffairMotion(CMvCharacter* object, int motion) {
    if (object != NULL) GetAffairSink().SetMotion(*object, motion);
}

void AffairMotionPair(CMvCharacter* object, int motion, int specialMotion) {
    AffairMotion(object, IsSpecialFieldMode() ? specialMotion : motion);
}

void AffairPlaySound(WORD sound) {
    if (sound != kNoSound) GetAffairSink().PlaySound(sound);
}

void AffairPlayOneSound(WORD sound, WORD secondSound) {
    if (sound != kNoSound)
        AffairPlaySound(sound);
    else
        AffairPlaySound(secondSound);
}

void AffairPlayBothSounds(WORD sound, WORD secondSound) {
    AffairPlaySound(sound);
    AffairPlaySound(secondSound);
}

void PerformAffairAction(CMvCharacter* object, BYTE action) {
    if (object == NULL || !object->IsPresent() || IsSpecialFieldMode() || !object->IsPlayer()) return;
    GetAffairSink().DoAction(*object, action);
    GetAffairSink().SendAction(action);
}

void AnnounceDigit(CMvCharacter* object, int textId, DWORD n) {
    if (!IsPlayerObject(object)) return;
    AffairChatLine(CAffairText((UINT)textId).Digit((int)n));
    AffairPlaySound(kDigitAnnounceSound);
}

void ApplyAffairNotice(CMvCharacter* object, const SAffairNotice& notice) {
    if (IsPlayerObject(object)) {
        // A flow notice plays its sounds itself when it is first drawn.
        if (IsSet(notice.selfFlowText))
            FlowWithSounds(kFlowSentence, notice.selfFlowText, notice.sound, notice.secondSound);
        if (IsSet(notice.selfChatText)) {
            AffairChatLine(CAffairText((UINT)notice.selfChatText));
            if (!IsSet(notice.selfFlowText)) AffairPlayOneSound(notice.sound, notice.secondSound);
        }
    } else if (IsSet(notice.othersChatText)) {
        ChatLineWithName(notice.othersChatText, object, 0);
    }
}

void ApplyAffairCountNotice(CMvCharacter* object, const SAffairNotice& notice, int a, int b) {
    if (IsPlayerObject(object)) {
        if (IsSet(notice.selfChatText)) {
            CAffairText text((UINT)notice.selfChatText);
            if (a > 0) text.Digit(a);
            if (b != 0) text.Digit(b);
            AffairChatLine(text);
        }
        AffairPlaySound(notice.secondSound);
    } else if (IsSet(notice.othersChatText)) {
        ChatLineWithName(notice.othersChatText, object, 0);
    }
}

void ApplySailorNotice(CMvCharacter* object, const SAffairSailorNotice& notice) {
    if (IsPlayerObject(object)) {
        if (IsSet(notice.selfSailorFlowText))
            FlowWithSounds(kFlowSailor, notice.selfSailorFlowText, notice.sound, notice.secondSound);
        if (IsSet(notice.selfChatText)) {
            AffairChatLine(CAffairText((UINT)notice.selfChatText));
            if (!IsSet(notice.selfSailorFlowText)) AffairPlayBothSounds(notice.sound, notice.secondSound);
        }
    }
    AffairPopImage(object, notice.popImage);
}

void ApplySailorNotice20(CMvCharacter* object, const SAffairNotice20& notice, BYTE chatFlag) {
    if (IsPlayerObject(object)) {
        if (IsSet(notice.selfSailorFlowText))
            FlowWithSounds(kFlowSailor, notice.selfSailorFlowText, notice.sound, notice.secondSound);
        if (IsSet(notice.selfChatText)) {
            AffairChatLine(CAffairText((UINT)notice.selfChatText), chatFlag);
            if (!IsSet(notice.selfSailorFlowText)) AffairPlayBothSounds(notice.sound, notice.secondSound);
        }
    } else if (IsSet(notice.othersChatText)) {
        ChatLineWithName(notice.othersChatText, object, chatFlag);
    }
    AffairPopImage(object, notice.popImage);
}

void ApplyMotionNotice(CMvCharacter* object, const SAffairMotionNotice& notice) {
    if (IsPlayerObject(object)) {
        if (IsSet(notice.selfChatText)) AffairChatLine(CAffairText((UINT)notice.selfChatText));
        AffairPlayBothSounds(notice.sound, notice.secondSound);
    } else if (IsSet(notice.othersChatText)) {
        ChatLineWithName(notice.othersChatText, object, 0);
    }
    if (notice.motionKind < 4)
        AffairMotionPair(object, kNoticeMotions[notice.motionKind][0], kNoticeMotions[notice.motionKind][1]);
}

void ApplyChatPair(CMvCharacter* object, int selfText, int othersText) {
    if (IsPlayerObject(object)) {
        if (IsSet(selfText)) AffairChatLine(CAffairText((UINT)selfText));
    } else if (IsSet(othersText)) {
        ChatLineWithName(othersText, object, 0);
    }
    if (IsSpecialFieldMode()) AffairPlaySound(kSpecialModeChatSound);
}

void ApplyPopNotice(CMvCharacter* object, const SAffairPopNotice& notice) {
    if (IsPlayerObject(object)) {
        if (IsSet(notice.selfChatText)) AffairChatLine(CAffairText((UINT)notice.selfChatText));
        AffairPlayOneSound(notice.sound, notice.secondSound);
    } else if (IsSet(notice.othersChatText)) {
        ChatLineWithName(notice.othersChatText, object, 0);
    }
    AffairPopImage(object, notice.popImage);
}

void ApplyPopNumberNotice(CMvCharacter* object, const SAffairPopNumberNotice& notice) {
    if (IsPlayerObject(object)) {
        if (IsSet(notice.selfChatText)) AffairChatLine(CAffairText((UINT)notice.selfChatText));
        AffairPlayOneSound(notice.sound, notice.secondSound);
    } else if (IsSet(notice.othersChatText)) {
        ChatLineWithName(notice.othersChatText, object, 0);
    }
    AffairPopNumber(object, -notice.value, kPopGreen);
    PerformAffairAction(object, kPopNumberAction);
    AffairMotion(object, kPopNumberMotion);
}

void ApplyPopChatNotice(CMvCharacter* object, const SAffairPopChatNotice& notice, BYTE chatFlag) {
    AffairPopImage(object, notice.popImage);
    if (!IsPlayerObject(object)) return;
    if (IsSet(notice.selfChatText)) AffairChatLine(CAffairText((UINT)notice.selfChatText), chatFlag);
    AffairPlayOneSound(notice.sound, notice.secondSound);
}

void ApplyItemNotice(CMvCharacter* object, const SAffairItemNotice& notice) {
    AffairPopImage(object, notice.popImage);
    if (IsPlayerObject(object)) {
        if (IsSet(notice.selfChatText)) {
            CGameCore* core = GetGameCore();
            const CStringW itemName = core ? core->GetItemName((DWORD)notice.itemKey) : CStringW();
            AffairChatLine(CAffairText((UINT)notice.selfChatText).String(itemName), kItemChatFlag);
        }
        AffairPlayOneSound(notice.sound, notice.secondSound);
    }
    AffairMotionPair(object, kItemMotion, kItemMotionSpecial);
}

void QueueModeEnterAffair(CMvCharacter* object) {
    CGameCore* core = GetGameCore();
    if (core == NULL || !IsPlayerObject(object)) return;
    if (!core->IsFieldKind0() || core->GetMap().GetCurrentFieldId() == (int)CMvMap::kSpecialFieldId) return;
    const int mode = core->GetPlayerRecord().GetMode();
    if (mode == 4)
        GetAffairStack().PushAffair((DWORD)object->GetID(), kModeEnter4Affair, 0);
    else if (mode == 5)
        GetAffairStack().PushAffair((DWORD)object->GetID(), kModeEnter5Affair, 0);
}

void QueueModeChangeAffair(CMvCharacter* object, int newMode) {
    CGameCore* core = GetGameCore();
    if (core == NULL || !IsPlayerObject(object)) return;
    const int current = CurrentSeaMode(*core);
    WORD affair = 0;
    if (newMode == 4 && current != 4)
        affair = kModeEnter4Affair;
    else if (newMode == 5 && current != 5)
        affair = kModeEnter5Affair;
    else if (current == 4)
        affair = kModeLeave4Affair;
    else if (current == 5 && newMode != 5)
        affair = kModeLeave5Affair;
    if (affair != 0) GetAffairStack().PushAffair((DWORD)object->GetID(), affair, 0);
}

void ShowPopImageWithSound(CMvCharacter* object, BOOL withSound) {
    AffairPopImage(object, kElectionPopImage);
    if (withSound) AffairPlaySound(kElectionSound);
}

void QueueServerEventAffair(BYTE b, int v1, int v2, int v3, int v4, int v5) {
    CGameCore* core = GetGameCore();
    if (core == NULL) return;
    BYTE block[CAffairStack::kArgumentBlockBytes] = {};
    CMemPack pack(block, sizeof(block));
    pack.WriteByte(b);
    for (int v : {v1, v2, v3, v4, v5}) pack.WriteInt(v);
    GetAffairStack().PushAffairData((DWORD)core->GetPlayer().GetID(), kServerEventAffair, block, sizeof(block), 0);
}
