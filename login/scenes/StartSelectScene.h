// Scene 5 (and scene 4 from its second request in a run on): the title menu.
// Its window offers start (scene 6), credits (the credit movie, scene 26,
// fetched by the start-up installer first when its file is missing) and quit
// (the end-logo scene 25) over the title background.
#pragma once

#include "login/dialogs/StartupWindow.h"
#include "login/scenes/PrepareScene.h"

class CGameScene;

class CStartSelectWindow : public CStartupWindow
{
    DECLARE_DYNAMIC(CStartSelectWindow)

public:
    enum EChoice
    {
        kChoiceStart = 0,
        kChoiceCredits = 1,
        kChoiceQuit = 2,
        kChoiceFetchCredits = 3,
        kChoiceNone = 4,
    };
    enum
    {
        kWindowId = 10009,
        kStartButtonId = 12000,
        kCreditsButtonId = 12001,
        kQuitButtonId = 12002,
        kQuestionBoxId = 10066,
        kNoticeBoxId = 10078,
    };

    CStartSelectWindow();
    ~CStartSelectWindow() override;

    // The scene whose background the buttons are placed on.
    void SetOwnerScene(CGameScene* scene) { m_pOwnerScene = scene; }
    BOOL CreateFullScreen(const RECT* rect);
    void OnCreate() override;
    void Update(DWORD) override {}
    void CreateFrameBrush() override {}
    BOOL OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnCommand(UINT id, UINT code, UINT param) override;

    static BOOL IsCreditMovieInstalled();

    int GetChoice() const { return m_nChoice; }
    void SetChoice(int choice) { m_nChoice = choice; }
    CYesNoWindow& GetQuestionBox() { return *m_pQuestion; }
    CConfirmWindow& GetNoticeBox() { return *m_pNotice; }

private:
    void OnStartPressed();
    void OnCreditsPressed();
    void AskCreditDownload();
    // The notice box with a text, unless it is already shown.
    void ShowNotice(LPCWSTR text, int mode);
    void Reenable();

    int m_nChoice;
    CGameScene* m_pOwnerScene;
    CYesNoWindow* m_pQuestion;
    CConfirmWindow* m_pNotice;
};

class CStartSelectScene : public CPrepareScene
{
    DECLARE_DYNCREATE(CStartSelectScene)

public:
    enum
    {
        kStateWindow = 5,
        kStateFadeIn = 6,
        kStateChoice = 7,
        kStateFadeOut = 8,
        kStateDownload = 10,
        kStateDownloadError = 11,
    };

    CStartSelectScene();
    ~CStartSelectScene() override;

    BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param) override;
    BOOL Destroy() override;
    void Enter(int param) override;
    void Leave() override;
    BOOL Update(float seconds) override;

    CStartSelectWindow& GetSelectWindow() { return m_window; }
    CConfirmSceneWindow& GetDownloadErrorBox() { return *m_pErrorBox; }
    int GetNextScene() const { return m_nNextScene; }

protected:
    void UpdateChoice();
    void UpdateDownload();
    static void OnDownloadErrorClosed(void* scene);

    int m_nNextScene;
    CStartSelectWindow m_window;
    CConfirmSceneWindow* m_pErrorBox;
};
