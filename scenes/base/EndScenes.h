// The three scenes that end the player's connection or the program: the
// end-connection scene (27) waits for the socket to close and goes back to
// the start, the closing-logo scene (25) closes the main window, and the
// error scene (28) shows the fatal warning over the error picture and asks
// whether to go back to the start or to quit.
#pragma once

#include "ui/MessageWindow.h"
#include "world/scene/BaseScene.h"

class CImageFont;

class CEndConnectScene : public CBaseScene
{
    DECLARE_DYNCREATE(CEndConnectScene)

public:
    enum
    {
        kMessageText = 287,
        kTextMargin = 32,
        kWaveStep = 6,
        kMinimumWaitMs = 2000,
        kMaximumWaitMs = 15001,
        kStartSceneId = 3,
    };
    CEndConnectScene();

    BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param) override;
    void Enter(int param) override;
    BOOL Update(float seconds) override;

    // The alpha of the wave at an angle in degrees, over white.
    static DWORD WaveColor(int degrees);
    int GetWaveAngle() const { return m_waveAngle; }

protected:
    // The black screen and the text with its moving alpha wave.
    void UpdateText();

    DWORD m_startTick;
    int m_waveAngle;
    CImageFont* m_pText;
};

class CEndLogoScene : public CBaseScene
{
    DECLARE_DYNCREATE(CEndLogoScene)

public:
    BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param) override;
    BOOL Destroy() override;
    void Enter(int param) override;
    BOOL Update(float seconds) override;
    void OnWindowModeChanged(int width, int height) override;
};

class CErrorScene : public CBaseScene
{
    DECLARE_DYNCREATE(CErrorScene)

public:
    enum
    {
        kStillSet = 10,
        kFirstImage = 20,
        kImageCount = 12,
        kColumns = 4,
        kRows = 3,
        kEndConnectSceneId = 27,
        kEndLogoSceneId = 25,
    };
    CErrorScene();

    BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param) override;
    BOOL Destroy() override;
    void Enter(int param) override;
    BOOL Update(float seconds) override;

    // The picture's width and left edge on a screen of that size.
    static void GetPictureLayout(int width, int height, int* pictureWidth, int* left);

    static void OnQuestionAnswered(BOOL yes, void* context);
    static void OnNoticeClosed(void* context);

    int GetNextScene() const { return m_nextScene; }
    CYesNoSceneWindow& GetQuestionWindow() { return m_questionWindow; }
    CConfirmSceneWindow& GetNoticeWindow() { return m_noticeWindow; }

protected:
    // The yes/no box for kind 0, the one-button box for kind 1; FALSE for
    // another kind or when the box cannot be made.
    virtual BOOL ShowBox(DWORD kind, LPCWSTR caption);
    void LayOutPicture();
    void CloseBoxes();

    int m_nextScene;
    CYesNoSceneWindow m_questionWindow;
    CConfirmSceneWindow m_noticeWindow;
};
