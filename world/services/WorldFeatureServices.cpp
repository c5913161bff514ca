#include "platform/pch.h"

#include "world/services/WorldFeatureServices.h"

#include <map>
#include <string>
#include <utility>

#include "models/character/MvCharacter.h"
#include "world/affairs/AffairSink.h"
#include "world/services/FeatureServices.h"

namespace {
typedef std::map<std::pair<DWORD, DWORD>, CRangeAccessory> CRangeAccessoryMap;

CRangeAccessoryMap& RangeAccessories() {
    static CRangeAccessoryMap accessories;
    return accessories;
}

}  // namespace

void RefreshSkillPanel() { NotifyServiceCall("RefreshSkillPanel"); }
void NotifySkillPanel(int value) { NotifyServiceCall("NotifySkillPanel(%d)", value); }

void SetObservationPosition(const D3DXVECTOR4& position) {
    NotifyServiceCall("SetObservationPosition(%.1f,%.1f)", position.x, position.z);
}

void AddMapMarker(const D3DXVECTOR4& position, DWORD value) {
    NotifyServiceCall("AddMapMarker(%.1f,%.1f,%lu)", position.x, position.z, (unsigned long)value);
}

void RefreshFieldObject(DWORD objectId) {
    NotifyServiceCall("RefreshFieldObject(%lu)", (unsigned long)objectId);
}

void ShowLoginNotice(BYTE kind, LPCWSTR first, LPCWSTR second) {
    NotifyServiceCall("ShowLoginNotice(%u,%d,%d)", kind, (int)wcslen(first ? first : L""),
                      (int)wcslen(second ? second : L""));
}

CRangeAccessory& GetRangeAccessory(DWORD ownerId, DWORD rangeId) {
    return RangeAccessories()[std::make_pair(ownerId, rangeId)];
}

CRangeAccessory* FindRangeAccessory(DWORD ownerId, DWORD rangeId) {
    CRangeAccessoryMap::iterator found = RangeAccessories().find(std::make_pair(ownerId, rangeId));
    return found != RangeAccessories().end() ? &found->second : NULL;
}

void ForgetRangeAccessories() { RangeAccessories().clear(); }

void AddCutIn(LPCWSTR name, DWORD value, LPCWSTR text, DWORD textValue) {
    (void)name;
    (void)text;
    NotifyServiceCall("AddCutIn(%lu,%lu)", (unsigned long)value, (unsigned long)textValue);
}

void CloseFirstFlow() { NotifyServiceCall("CloseFirstFlow"); }

void ShowBlackoutText(LPCWSTR text) {
    NotifyServiceCall("ShowBlackoutText(%d)", (int)wcslen(text ? text : L""));
}

void ClearBlackoutWindow() { NotifyServiceCall("ClearBlackoutWindow"); }

void ApplyMagicEffect(DWORD casterId, DWORD skillId, const DWORD* targets, int targetCount) {
    (void)targets;
    NotifyServiceCall("ApplyMagicEffect(%lu,%lu,%d)", (unsigned long)casterId, (unsigned long)skillId, targetCount);
}

void ShowSeason(DWORD id, DWORD value) {
    NotifyServiceCall("ShowSeason(%lu,%lu)", (unsigned long)id, (unsigned long)value);
}

void SetShipMovementMode(CMvCharacter& character, int mode) {
    character.m_shipMoveMode = mode;
    NotifyServiceCall("SetShipMovementMode(%d,%d)", character.GetID(), mode);
}

void SetShipSailRate(CMvCharacter& character, int rate) {
    NotifyServiceCall("SetShipSailRate(%d,%d)", character.GetID(), rate);
}

void SetShipSteering(CMvCharacter& character, int steering) {
    NotifyServiceCall("SetShipSteering(%d,%d)", character.GetID(), steering);
}

BOOL TestMotionState(const CMvCharacterModel* model) {
    return model != NULL && AnswerServiceQuery("CharacterModel::TestMotionState", FALSE);
}

void ResetWindowState(DWORD classFlags) { NotifyServiceCall("ResetWindowState(%lx)", (unsigned long)classFlags); }

void CheckChatUserState() { NotifyServiceCall("CheckChatUserState"); }

void CCommandController::AbortCommand() { NotifyServiceCall("CommandController::AbortCommand"); }

void CCommandController::CloseCommand(int closeWindows) {
    NotifyServiceCall("CommandController::CloseCommand(%d)", closeWindows);
}

BOOL CCommandController::UpdateSelectTradeGoodsBuyWindow() {
    NotifyServiceCall("CommandController::UpdateSelectTradeGoodsBuyWindow");
    return AnswerServiceQuery("CommandController::UpdateSelectTradeGoodsBuyWindow", FALSE);
}

void RebuildShipModel(CMvCharacter& character) { NotifyServiceCall("RebuildShipModel(%d)", character.GetID()); }

void ChangeShipSailColour(CMvCharacter& character, int slot, WORD colour) {
    NotifyServiceCall("ChangeShipSailColour(%d,%d,%u)", character.GetID(), slot, colour);
}

// The text id, then each parameter: "QueueMessageText(30107,2,0,Sword,3)".
void QueueMessageText(const CAffairText& text, int kind, int argument) {
    char part[256];
    _snprintf(part, sizeof part - 1, "QueueMessageText(%u,%d,%d", text.GetTextId(), kind, argument);
    part[sizeof part - 1] = 0;
    std::string line = part;
    for (int i = 0; i < text.GetCount(); ++i) {
        const CAffairText::SParam& param = text.GetParam(i);
        if (param.isString) {
            const int bytes = WideCharToMultiByte(CP_UTF8, 0, param.text, -1, part, sizeof part, NULL, NULL);
            if (bytes <= 0) part[0] = 0;
        } else {
            _snprintf(part, sizeof part - 1, "%d", param.digit);
        }
        line += ",";
        line += part;
    }
    line += ")";
    NotifyServiceCall("%s", line.c_str());
}

BOOL GetAppAlternativeFlag() { return AnswerServiceQuery("App::AlternativeFlag", FALSE); }
