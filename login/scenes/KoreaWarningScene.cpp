#include "platform/pch.h"

#include "login/scenes/KoreaWarningScene.h"

#include "login/scenes/LoginSceneHost.h"
#include "world/scene/SceneLayer.h"

IMPLEMENT_DYNCREATE(CKoreaWarningScene, CPrepareScene)

namespace {

const float kWarningSeconds = 4.0f;
const int kStartScene = 3;
const int kStartSelectScene = 5;

}  // namespace

CKoreaWarningScene::CKoreaWarningScene() : m_fShownTime(0.0f) {}


BOOL CKoreaWarningScene::Destroy()
{
    if (m_window.IsCreated())
        m_window.DestroyWindow();
    return CPrepareScene::Destroy();
}

void CKoreaWarningScene::Enter(int)
{
    CPrepareScene::Enter(0);
    ILoginSceneHost* host = GetLoginSceneHost();
    host->StopSoundBanks();
    host->EndMasterFade();
    SetBackgroundKind(kBackgroundNone);
    host->SetFadeBlack();
}

void CKoreaWarningScene::Leave()
{
    CBaseScene::Leave();
    if (m_window.IsCreated())
        m_window.DestroyWindow();
}

BOOL CKoreaWarningScene::Update(float seconds)
{
    ILoginSceneHost* host = GetLoginSceneHost();
    switch (m_nSceneState) {
    case 0:
        m_nSceneState = kStateShow;
        host->SetFadeBlack();
        // fall through: the window shows in the same frame
    case kStateShow: {
        host->FadeIn();
        RECT screen;
        GetScreenRect(&screen);
        if (m_window.CreateFullScreen(&screen))
            m_window.ShowWindow(0);
        else
            RequestSceneChange(kStartScene, 0);
        m_fShownTime = 0.0f;
        m_nSceneState = kStateCount;
        break;
    }
    case kStateCount:
        m_fShownTime += seconds;
        if (m_fShownTime > kWarningSeconds) {
            // A minimized game has shown nothing: the count starts again.
            if (host->IsGameWindowMinimized())
                m_fShownTime = 0.0f;
            else
                m_nSceneState = kStateFadeOut;
        }
        break;
    case kStateFadeOut:
        host->FadeOut();
        if (host->IsFadedOut()) {
            RequestSceneChange(kStartSelectScene, 0);
            m_nSceneState = kStateIdle;
        }
        break;
    default:
        break;
    }
    return CPrepareScene::Update(seconds);
}

