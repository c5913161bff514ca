#include "handlers/UserNoticeHandlers.h"

#include "data/MessageText.h"
#include "handlers/LoginAccountHost.h"
#include "handlers/MessageHandlerFrame.h"
#include "platform/text/TextEncoding.h"
#include "protocol/objects/ChatObjects.h"
#include "protocol/objects/LoginObjects.h"
#include "scenes/base/WarningMessageStore.h"
#include "world/GameCore.h"
#include "world/affairs/AffairStack.h"

namespace
{
enum EUserSub
{
    USER_REFUSAL = 1,
    USER_TEXT = 2,
    USER_AFFAIR = 3,
    USER_WARNING = 4,
    USER_TEXT_PARAM = 5,
    USER_AFFAIR_RANGED = 6,
    USER_NOTHING = 7,
    USER_TOKEN = 8,
};

enum EChat2Sub
{
    CHAT2_LINE = 1,
    CHAT2_FLOW = 2,
    CHAT2_NOTICE_A = 3,
    CHAT2_NOTICE_B = 4,
    CHAT2_ACCOUNT = 5,
};

const int kOnceWarningNumber = 3;
const int kOnceWarningText = 2600;
const int kTextWithParam = 2602;
const int kChat2NoticeAText = 2599;
const int kChat2NoticeBText = 22065;
const DWORD kFlowAffairValue = 3;
const DWORD kNoSound = static_cast<DWORD>(-1);
// The argument block of the affair: its first 32-bit field is the value.
const UINT kAffairBlockBytes = 64;

BOOL g_onceWarningShown = FALSE;

struct SCodeText
{
    int code;
    int text;
};

const SCodeText kRefusalTexts[] = {
    {-500, 2555}, {-501, 2556}, {-502, 2557}, {-503, 2558}, {-504, 2559}, {-528, 2559}, {-505, 2560},
    {-507, 2562}, {-508, 2564}, {-509, 2603}, {-510, 2566}, {-511, 2567}, {-523, 2608}, {-527, 2610},
};
const int kOtherRefusalText = 2561;

const SCodeText kWarningTexts[] = {
    {1, 2598}, {2, 2599}, {3, kOnceWarningText}, {4, 2601}, {5, 2603}, {7, 22080}, {8, 2556}, {11, 2616}, {12, 30418},
};
const int kOtherWarningText = 2597;

struct SValueRange
{
    DWORD first;
    DWORD last;
};
const SValueRange kAffairValueRanges[] = {{1, 120}, {541, 660}, {1741, 1860}, {3541, 3660}};

int TextOf(const SCodeText* rows, int count, int code, int otherwise)
{
    for (int i = 0; i < count; ++i)
        if (rows[i].code == code)
            return rows[i].text;
    return otherwise;
}

void ShowNotice(int textId)
{
    AddWarningMessage(GetMessageText(static_cast<UINT>(textId)));
}

void PushUserAffair(DWORD value)
{
    BYTE block[kAffairBlockBytes] = {};
    memcpy(block, &value, sizeof value);
    CGameCore* core = GetGameCore();
    const DWORD playerId = core != NULL ? static_cast<DWORD>(core->GetPlayer().GetID()) : 0;
    GetAffairStack().PushAffairData(playerId, kUserNoticeAffair, block, kAffairBlockBytes, 0);
}

void KeepTokens(const CQlTokenNotifyObj& token)
{
    ILoginAccountHost* host = GetLoginAccountHost();
    if (host == NULL)
        return;
    CString access;
    CString refresh;
    WideToUtf8(token.GetFirstPart(), access, token.GetFirstPart().GetLength());
    WideToUtf8(token.GetSecondPart(), refresh, token.GetSecondPart().GetLength());
    host->KeepAccountTokens(access, refresh);
}
}  // namespace

int UserRefusalText(int code)
{
    return TextOf(kRefusalTexts, sizeof kRefusalTexts / sizeof kRefusalTexts[0], code, kOtherRefusalText);
}

int UserWarningText(int number)
{
    return TextOf(kWarningTexts, sizeof kWarningTexts / sizeof kWarningTexts[0], number, kOtherWarningText);
}

BOOL IsUserAffairValue(DWORD value)
{
    for (const SValueRange& range : kAffairValueRanges)
        if (value >= range.first && value <= range.last)
            return TRUE;
    return FALSE;
}

void ResetUserNoticeOnce()
{
    g_onceWarningShown = FALSE;
}

int HandleUserMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object)
{
    (void)record;
    (void)category;
    (void)result;
    if (object == NULL && subCommand != USER_NOTHING)
        return 0;
    const CUserNotifyObj* notice = static_cast<const CUserNotifyObj*>(object);
    switch (subCommand) {
    case USER_REFUSAL: {
        const int code = static_cast<int>(notice->GetValue());
        if (code < 0)
            ShowNotice(UserRefusalText(code));
        return 1;
    }
    case USER_TEXT:
        AddWarningMessage(notice->GetText());
        return 1;
    case USER_AFFAIR:
        PushUserAffair(notice->GetValue());
        return 1;
    case USER_WARNING: {
        const int number = static_cast<int>(notice->GetValue());
        if (number != kOnceWarningNumber) {
            ShowNotice(UserWarningText(number));
        } else if (!g_onceWarningShown) {
            g_onceWarningShown = TRUE;
            AddWarningMessageWithFlag(GetMessageText(static_cast<UINT>(kOnceWarningText)));
        }
        return 1;
    }
    case USER_TEXT_PARAM: {
        CParamString text(notice->GetText());
        AddWarningMessage(GetMessageText(static_cast<UINT>(kTextWithParam), &text));
        return 1;
    }
    case USER_AFFAIR_RANGED:
        if (IsUserAffairValue(notice->GetValue()))
            PushUserAffair(notice->GetValue());
        return 1;
    case USER_NOTHING:
        return 1;
    case USER_TOKEN:
        KeepTokens(*static_cast<const CQlTokenNotifyObj*>(object));
        return 1;
    default:
        return 0;
    }
}

int HandleChat2Message(SGameMessageRecord* record, int category, int subCommand, int result, void* object)
{
    (void)record;
    (void)category;
    (void)result;
    switch (subCommand) {
    case CHAT2_LINE:
        if (object != NULL)
            GetAffairStack().PushLineAffair14(static_cast<const CChatNotifyObj*>(object)->GetText(), kNoSound, 0);
        break;
    case CHAT2_FLOW:
        if (object != NULL)
            GetAffairStack().PushStringAffair(static_cast<const CChatNotifyObj*>(object)->GetText(), kFlowAffairValue);
        break;
    case CHAT2_NOTICE_A:
        ShowNotice(kChat2NoticeAText);
        break;
    case CHAT2_NOTICE_B:
        ShowNotice(kChat2NoticeBText);
        break;
    case CHAT2_ACCOUNT: {
        ILoginAccountHost* host = GetLoginAccountHost();
        if (host != NULL && object != NULL)
            host->SetAccountNumbers(static_cast<int>(*static_cast<const DWORD*>(object)), kStandardAccountFlags);
        break;
    }
    default:
        break;
    }
    return 0;
}
