// Categories 1, 2, 4 and 80: the login results, the launcher login, the
// pre-login answer and the server's logout notice.
#include "handlers/LoginAccountHost.h"
#include "handlers/MessageHandlerFrame.h"
#include "protocol/objects/LoginObjects.h"
#include "scenes/base/MainScene.h"
#include "world/services/SceneServices.h"

namespace
{
ILoginAccountHost* g_loginHost = NULL;

const int kSceneConnectionEnded = 27;
const int kPreloginAnswer = 1;
// Pre-login account classes 1 to 11 are standard accounts, 12 the special class.
const DWORD kLastStandardClass = 11;
const DWORD kSpecialClass = 12;

BOOL IsFailedReply(const SGameMessageRecord* record)
{
    return record->eventKind == 5;
}

DWORD FlagsOfAccountClass(DWORD accountClass)
{
    if (accountClass >= 1 && accountClass <= kLastStandardClass)
        return kStandardAccountFlags;
    if (accountClass == kSpecialClass)
        return kPreloginClass12Flags;
    return 0;
}
}  // namespace

ILoginAccountHost* SetLoginAccountHost(ILoginAccountHost* host)
{
    ILoginAccountHost* old = g_loginHost;
    g_loginHost = host;
    return old;
}

ILoginAccountHost* GetLoginAccountHost()
{
    return g_loginHost;
}

int HandleLoginMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object)
{
    (void)category;
    (void)subCommand;
    ILoginAccountHost* host = GetLoginAccountHost();
    if (host == NULL)
        return 0;
    if (IsFailedReply(record)) {
        host->SetLoginResult(TRUE, result);
        return 0;
    }
    const CLoginNotifyObj* login = static_cast<const CLoginNotifyObj*>(object);
    if (login != NULL)
        host->SetAccountValue(static_cast<WORD>(login->GetStatus()));
    host->SetLoginResult(FALSE, 0);
    return 0;
}

int HandleLauncherLoginMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object)
{
    (void)category;
    (void)subCommand;
    ILoginAccountHost* host = GetLoginAccountHost();
    const CLoginNMNotifyObj* login = static_cast<const CLoginNMNotifyObj*>(object);
    if (host == NULL || login == NULL)
        return 0;
    host->SetAccountNumbers(static_cast<int>(login->GetValueB()), kStandardAccountFlags);
    host->KeepLoginName(login->GetName1());
    if (IsFailedReply(record)) {
        host->SetLoginResult(TRUE, result);
        return 0;
    }
    host->SetLauncherAccountValue(login->GetValueC());
    host->SetLoginResult(FALSE, 0);
    return 0;
}

int HandlePreloginMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object)
{
    (void)category;
    ILoginAccountHost* host = GetLoginAccountHost();
    if (host == NULL || subCommand != kPreloginAnswer)
        return 0;
    if (IsFailedReply(record)) {
        host->SetLoginResult(TRUE, result);
        return 0;
    }
    const CLocalizeZrPreloginObj* answer = static_cast<const CLocalizeZrPreloginObj*>(object);
    if (answer == NULL)
        return 0;
    const DWORD flags = FlagsOfAccountClass(answer->GetValueC());
    host->SetAccountValue(static_cast<WORD>(answer->GetValueB()));
    host->SetAccountNumbers(static_cast<int>(answer->GetValueA()), flags);
    host->SetSecondAccountFlags(flags);
    host->SetLoginResult(FALSE, 0);
    return 0;
}

// The server's logout notice: unless the player is on the way back to the
// character selection the connection ends; an in-world scene is flagged to
// leave, otherwise the end-of-connection scene comes next.
int HandleLogin2Message(SGameMessageRecord* record, int category, int subCommand, int result, void* object)
{
    (void)record;
    (void)category;
    (void)subCommand;
    (void)result;
    (void)object;
    ILoginAccountHost* host = GetLoginAccountHost();
    if (host == NULL)
        return 0;
    const BOOL backToSelection = host->IsBackToSelection();
    if (!backToSelection)
        host->ResetLoginState();
    CMainScene* scene = GetMainScene();
    if (scene != NULL) {
        if (backToSelection)
            scene->RequestCharacterSelect();
        else
            scene->RequestConnectionEnd();
        scene->ShowOverlayTile();
    } else if (!backToSelection) {
        host->SetPendingScene(kSceneConnectionEnded, 0);
    }
    return 0;
}
