// What the scene tests share: a scripted application side of the world
// scenes that records what it is asked, a world scene whose field is
// scripted, and a scene host that records scene requests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/base/MainScene.h"
#include "scenes/base/MainSceneHost.h"
#include "world/scene/SceneLayer.h"

// Records every request in Calls(); the answers are the fields below.
class CScriptedSceneHost : public IMainSceneHost
{
public:
    CScriptedSceneHost();

    void SetFadeBlack() override { Record("SetFadeBlack"); fadeLevel = 1000; fadeMode = 1; }
    void FadeIn() override { Record("FadeIn"); fadeMode = 0; }
    void FadeOut() override { Record("FadeOut"); fadeMode = 1; }
    void ResetFade() override { Record("ResetFade"); fadeMode = 2; fadeLevel = 0; }
    BOOL IsFadeBlack() override { return fadeLevel >= 1000; }
    BOOL IsFadeClear() override { return fadeLevel <= 0; }
    BOOL IsFadingIn() override { return fadeMode == 0 && fadeLevel > 0; }
    BOOL IsFadingOut() override { return fadeMode == 1 && fadeLevel > 0; }

    void RunWorldTick() override { Record("RunWorldTick"); }
    void StepGameCore(float) override {}
    void UpdateCharacters(float) override {}

    BOOL FieldFilesPresent() override { Record("FieldFilesPresent"); return filesPresent; }
    DWORD GetFieldSoundBank() override { return soundBank; }
    DWORD GetFieldMusicBank() override { return musicBank; }
    BOOL HasSoundBank(DWORD) override { return FALSE; }
    BOOL IsRepairToolRunning() override { return repairTool; }
    void StartDataDownload(int kind, DWORD id) override;
    BOOL IsDownloaderBusy() override { return downloaderBusy; }

    void SetFatalWarningText(UINT textId) override;
    void SetDownloaderFatalWarning() override { Record("Fatal(downloader)"); }

    BOOL SendFieldRequest() override { Record("SendField1"); return connected; }
    void SendPositionReport() override;
    void ApplyFieldChange() override { Record("ApplyFieldChange"); }
    int GetFieldSceneId() override { return fieldSceneId; }
    int GetFieldKind() override { return fieldKind; }
    int GetFieldSubKind() override { return fieldSubKind; }

    void ClearActionHold() override {}
    BOOL CanTakeWorldInput() override { return worldInput; }
    void PumpAffairs() override { Record("PumpAffairs"); }

    void CloseGameConnection() override { Record("CloseGameConnection"); }
    BOOL ReleaseClosedConnection() override { Record("ReleaseClosedConnection"); return socketClosed; }
    void ResetLoginState() override { Record("ResetLoginState"); }
    void EndToErrorScene() override { Record("EndToErrorScene"); }
    void SetPendingScene(int sceneId, int param) override;
    void CloseMainWindow() override { Record("CloseMainWindow"); }
    void FadeOutMusic(DWORD ms) override;
    void ResetGameCore() override { Record("ResetGameCore"); }
    void ClearWarningStore() override { Record("ClearWarningStore"); }

    void Record(const char* format, ...);
    bool Has(const std::string& call) const;
    int Count(const std::string& call) const;
    std::vector<std::string> calls;
    std::vector<DWORD> positionReportTimes;

    BOOL filesPresent, repairTool, downloaderBusy, connected, socketClosed, worldInput;
    DWORD soundBank, musicBank;
    int fieldKind, fieldSubKind, fieldSceneId;
    int fadeLevel, fadeMode;
};

// Installs a scripted host, a manual game clock and restores both after.
class CSceneHostScope
{
public:
    CSceneHostScope();
    ~CSceneHostScope();
    CScriptedSceneHost host;
    volatile DWORD clockMs;

private:
    IMainSceneHost* m_previous;
};

// Records the scene requests of the scenes it hosts.
class CRecordingSceneRequests : public ISceneHost
{
public:
    BOOL RequestScene(CGameScene*, BOOL flag, int sceneId, int param) override
    {
        requests.push_back(sceneId * 1000 + param);
        return !flag;
    }
    std::vector<int> requests;
};

// A world scene whose field is scripted.
class CScriptedWorldScene : public CMainScene
{
    DECLARE_DYNCREATE(CScriptedWorldScene)

public:
    CScriptedWorldScene() : createWorld(TRUE), reentryBlocked(FALSE), worldReadyCount(0), updateWorldCount(0) {}
    BOOL CreateWorld() override { return createWorld && CMainScene::CreateWorld(); }
    BOOL IsReentryBlocked() override { return reentryBlocked; }
    void OnWorldReady() override
    {
        ++worldReadyCount;
        CMainScene::OnWorldReady();
    }
    void UpdateWorld(float seconds) override
    {
        ++updateWorldCount;
        CMainScene::UpdateWorld(seconds);
    }
    // Scene requests go straight to the recording host (no frame here).
    BOOL RequestChange(BOOL flag, int sceneId, int param) override
    {
        return m_pHost != NULL && m_pHost->RequestScene(this, flag, sceneId, param);
    }
    int State() const { return m_nSceneState; }
    void SetState(int state) { m_nSceneState = state; }

    BOOL createWorld;
    BOOL reentryBlocked;
    int worldReadyCount;
    int updateWorldCount;
};

// The scene base's layer with a scripted fatal warning and warning window;
// everything else goes to the layer registered before (none: no 2D layer).
class CWarningLayerScope : public ISceneLayerHost
{
public:
    CWarningLayerScope();
    ~CWarningLayerScope();

    CMvDrawLink* CreateSceneLink() override { return m_previous ? m_previous->CreateSceneLink() : NULL; }
    void DestroySceneLink(CMvDrawLink* link) override
    {
        if (m_previous) m_previous->DestroySceneLink(link);
    }
    void DrawSceneLink(CMvDrawLink* link) override
    {
        if (m_previous) m_previous->DrawSceneLink(link);
    }
    void FitSceneLink(CMvDrawLink* link) override
    {
        if (m_previous) m_previous->FitSceneLink(link);
    }
    void GetScreenRect(RECT* out) override;
    void ResetCursor() override {}
    BOOL IsCapturingWithoutInterface() override { return FALSE; }
    int GetRequestTimeoutSeconds() override { return 10; }
    void ResetPingTracker() override {}
    BOOL PeekFatalWarning(SSceneWarning& out) override;
    ISceneWarningWindow* CreateWarningWindow(LPCWSTR text, PFN_SCENE_WARNING_CLOSED closed, void* context) override;
    void ResetScreenFade() override { ++fadeResets; }
    void EndToErrorScene() override { ++errorSceneRequests; }

    // The warning the store holds (id 0 = none).
    SSceneWarning warning;
    BOOL windowsFail;
    int windowsMade;
    int fadeResets;
    int errorSceneRequests;
    // The close callback of the last window made.
    PFN_SCENE_WARNING_CLOSED closed;
    void* closedContext;

private:
    ISceneLayerHost* m_previous;
};
