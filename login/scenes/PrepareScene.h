// The base of every scene before the world: movies, start, warning, terms,
// world select, login and character select. It adds the communicate box (the
// waiting text), the scene message box, and the full-screen background drawn
// from still set 10 with the title logo on the title background.
#pragma once

#include "login/dialogs/CommunicateDialog.h"
#include "ui/MessageWindow.h"
#include "world/scene/BaseScene.h"

class CPrepareScene : public CBaseScene
{
    DECLARE_DYNCREATE(CPrepareScene)

public:
    enum EBackgroundKind {
        kBackgroundTitle = 0,
        kBackgroundStandard = 1,
        kBackgroundDark = 2,
        kBackgroundNone = 3,
    };

    CPrepareScene();
    virtual ~CPrepareScene();

    // FALSE when the base fails or the start-up images cannot be loaded.
    BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param) override;
    BOOL Destroy() override;
    // Opens still sets 10 and 11.
    void Enter(int param) override;
    // Destroys the scene's boxes.
    void Leave() override;
    BOOL Update(float seconds) override;
    void OnWindowModeChanged(int width, int height) override;

    // -1 hides the box.
    void ShowCommunicateText(int textId);
    // The same kind again does nothing.
    void SetBackgroundKind(int kind);
    int GetBackgroundKind() const { return m_nBackgroundKind; }
    void GetBackgroundRect(RECT* out) const { *out = m_rcBackground; }
    void LayoutBackground();

    // A failure report: the waiting text hidden, the message box (re)opened
    // on the desktop root; the callback gets the scene.
    BOOL ShowSceneMessage(LPCWSTR text, PFN_SCENE_BOX_CLOSED onClosed);
    // A question, such as whether to wait on after a time-out: the yes/no box
    // (re)opened on the desktop root; the callback gets the scene.
    BOOL OpenSceneQuestion(CYesNoSceneWindow& box, LPCWSTR text, PFN_SCENE_BOX_ANSWER answered);

    CCommunicateDialog& GetCommunicateDialog() { return m_communicate; }
    CMessageSceneWindow& GetSceneMessageBox() { return m_messageBox; }

protected:
    int m_nBackgroundKind;
    CCommunicateDialog m_communicate;
    CMessageSceneWindow m_messageBox;
    RECT m_rcBackground;
    // Enter opened still sets 10 and 11; Destroy gives them back.
    BOOL m_bStillSetsOpen;
};
