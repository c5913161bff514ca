// Scene 4 the first time it is asked for in a run: the rating warning on a
// full-screen window for at least four seconds of frames between a fade in
// and a fade out, then the start select scene. The time alone ends it.
#pragma once

#include "login/dialogs/KoreaWarningSceneWindow.h"
#include "login/scenes/PrepareScene.h"

class CKoreaWarningScene : public CPrepareScene
{
    DECLARE_DYNCREATE(CKoreaWarningScene)

public:
    enum
    {
        kStateShow = 5,
        kStateCount = 6,
        kStateFadeOut = 7,
        kStateIdle = 8,
    };

    CKoreaWarningScene();

    BOOL Destroy() override;
    void Enter(int param) override;
    void Leave() override;
    BOOL Update(float seconds) override;

    float GetShownTime() const { return m_fShownTime; }
    CKoreaWarningSceneWindow& GetWarningWindow() { return m_window; }

protected:
    float m_fShownTime;
    CKoreaWarningSceneWindow m_window;
};
