// The world scenes reach the fade, the game core, the socket and the frame
// of the application through this.
#include "platform/pch.h"

#include "app/AppMainSceneHost.h"

#include "app/GameMainFrame.h"
#include "app/MainFrame.h"
#include "app/settings/CursorManager.h"
#include "app/MarivelBaseApp.h"
#include "app/settings/ScreenFade.h"
#include "data/MessageText.h"
#include "models/character/MvCharacter.h"
#include "protocol/CharacterRequests.h"
#include "protocol/FieldMessages.h"
#include "scenes/base/MainSceneHost.h"
#include "scenes/base/WarningMessageStore.h"
#include "sound/SoundManager.h"
#include "world/GameCore.h"
#include "world/affairs/AffairStack.h"

namespace {

CGameCore* AppGameCore()
{
    CMarivelBaseApp* app = GetMarivelBaseApp();
    return app != NULL ? app->GetGameCore() : NULL;
}

CGameMainFrame* AppFrame()
{
    CMarivelBaseApp* app = GetMarivelBaseApp();
    return app != NULL ? DYNAMIC_DOWNCAST(CGameMainFrame, app->m_pMainWnd) : NULL;
}

class CAppMainSceneHost : public IMainSceneHost
{
public:
    void SetFadeBlack() override { GetScreenFade().ResetBlack(); }
    void FadeIn() override { GetScreenFade().StartBrighten(); }
    void FadeOut() override { GetScreenFade().StartDarken(); }
    void ResetFade() override { GetScreenFade().ResetClear(); }
    BOOL IsFadeBlack() override { return GetScreenFade().IsBlack(); }
    BOOL IsFadeClear() override { return GetScreenFade().IsClear(); }
    BOOL IsFadingIn() override { return GetScreenFade().IsBrightening(); }
    BOOL IsFadingOut() override { return GetScreenFade().IsDarkening(); }

    void RunWorldTick() override
    {
        if (CMarivelBaseApp* app = GetMarivelBaseApp())
            app->UpdateFieldMusic();
    }
    void StepGameCore(float) override {}
    void UpdateCharacters(float) override {}

    // The field records name no data files of their own and no sound banks
    // are kept apart from the data tree, so nothing is ever missing here and
    // no download starts.
    BOOL FieldFilesPresent() override { return TRUE; }
    DWORD GetFieldSoundBank() override { return 0; }
    DWORD GetFieldMusicBank() override { return 0; }
    BOOL HasSoundBank(DWORD) override { return FALSE; }
    BOOL IsRepairToolRunning() override { return FALSE; }
    void StartDataDownload(int, DWORD) override {}
    BOOL IsDownloaderBusy() override { return FALSE; }

    void SetFatalWarningText(UINT textId) override;
    void SetDownloaderFatalWarning() override {}

    BOOL SendFieldRequest() override
    {
        CMarivelBaseApp* app = GetMarivelBaseApp();
        return app != NULL && SendField1(app->GetGameSocket()) > 0;
    }
    void SendPositionReport() override
    {
        CMarivelBaseApp* app = GetMarivelBaseApp();
        CGameCore* core = AppGameCore();
        if (app == NULL || core == NULL)
            return;
        CMvCharacter& player = core->GetPlayer();
        SendCharacter12B(app->GetGameSocket(), player.m_position, player.m_direction);
    }
    void ApplyFieldChange() override {}
    int GetFieldSceneId() override
    {
        CMarivelBaseApp* app = GetMarivelBaseApp();
        return app != NULL ? app->GetFieldSceneId() : 14;
    }
    int GetFieldKind() override
    {
        CGameCore* core = AppGameCore();
        return core != NULL ? core->GetMap().GetFieldKind() : -1;
    }
    int GetFieldSubKind() override
    {
        CGameCore* core = AppGameCore();
        CMvField* field = core != NULL ? core->GetMap().GetCurrentField() : NULL;
        return field != NULL ? field->m_fieldMode : -1;
    }

    void ClearActionHold() override {}
    BOOL CanTakeWorldInput() override
    {
        CGameCore* core = AppGameCore();
        return core != NULL && core->CanTakeWorldInput();
    }
    void PumpAffairs() override { GetAffairStack().PumpAffairs(); }

    void CloseGameConnection() override
    {
        if (CMarivelBaseApp* app = GetMarivelBaseApp())
            app->CloseGameConnection();
    }
    BOOL ReleaseClosedConnection() override
    {
        CMarivelBaseApp* app = GetMarivelBaseApp();
        return app != NULL && app->ReleaseConnection();
    }
    void ResetLoginState() override
    {
        if (CMarivelBaseApp* app = GetMarivelBaseApp())
            app->ResetLoginState();
    }
    void EndToErrorScene() override
    {
        if (CGameCore* core = AppGameCore())
            core->RemoveAllFieldObjects();
        SetPendingScene(28, 0);
    }
    void SetPendingScene(int sceneId, int param) override
    {
        if (CGameMainFrame* frame = AppFrame())
            frame->SetPendingScene(sceneId, param);
    }
    void FadeOutMusic(DWORD ms) override { GetSoundManager().StopBgm(ms); }
    // The game core keeps its records until the next login replaces them.
    void ResetGameCore() override {}
    void ClearWarningStore() override { GetWarningMessageStore().Clear(); }
    CChatWindow* GetChatWindow() override
    {
        CMarivelBaseApp* app = GetMarivelBaseApp();
        CMainFrame* frame = app != NULL ? DYNAMIC_DOWNCAST(CMainFrame, app->m_pMainWnd) : NULL;
        return frame != NULL ? frame->GetChatWindow() : NULL;
    }
    void SetCursor(int id) override { GetCursorManager().SetCursor((DWORD)id); }
    void CloseMainWindow() override
    {
        CMarivelBaseApp* app = GetMarivelBaseApp();
        if (app != NULL && app->m_pMainWnd != NULL && app->m_pMainWnd->GetSafeHwnd() != NULL)
            ::PostMessage(app->m_pMainWnd->GetSafeHwnd(), WM_CLOSE, 0, 0);
    }
};

void CAppMainSceneHost::SetFatalWarningText(UINT textId)
{
    GetWarningMessageStore().SetFatalWarning(GetMessageText(textId));
}

}  // namespace

IMainSceneHost* GetAppMainSceneHost()
{
    static CAppMainSceneHost host;
    return &host;
}
