#include "platform/pch.h"

#include "scenes/base/EndScenes.h"

#include <math.h>

#include "data/Checksum.h"
#include "data/MessageText.h"
#include "platform/seams/GameClock.h"
#include "scenes/base/MainSceneHost.h"
#include "ui/DrawPrimitive.h"
#include "ui/GraphicManager.h"
#include "ui/ImageFont.h"
#include "ui/StillCache.h"
#include "ui/WindowManager.h"
#include "world/scene/SceneLayer.h"

IMPLEMENT_DYNCREATE(CEndConnectScene, CBaseScene)
IMPLEMENT_DYNCREATE(CEndLogoScene, CBaseScene)
IMPLEMENT_DYNCREATE(CErrorScene, CBaseScene)

namespace {

const DWORD kEndSceneBlack = 0xFF000000;
const DWORD kEndSceneWhite = 0xFFFFFFFF;
const double kEndScenePi = 3.14159265358979323846;

// The scenes' states beside the base scene's 0.
enum
{
    kEndStateFadeIn = 4,
    kEndStateWait = 5,
    kEndStateFadeOut = 6,
    kEndStateDone = 7,
};

}  // namespace

// ---- end connection ----

CEndConnectScene::CEndConnectScene() : m_startTick(0), m_waveAngle(0), m_pText(NULL) {}

BOOL CEndConnectScene::Create(C3DDevice* device, CGameMainFrame* frame, int param)
{
    m_startTick = 0;
    return CBaseScene::Create(device, frame, param);
}

void CEndConnectScene::Enter(int param)
{
    CBaseScene::Enter(param);
    if (IMainSceneHost* host = GetMainSceneHost())
        host->FadeOutMusic(2000);
    m_waveAngle = 0;
}

DWORD CEndConnectScene::WaveColor(int degrees)
{
    const int alpha = (int)(sin(degrees * kEndScenePi / 180.0) * 255.0);
    return ((DWORD)(alpha & 0xFF) << 24) | 0xFFFFFF;
}

void CEndConnectScene::UpdateText()
{
    m_pText = NULL;
    if (m_pDrawLink != NULL) {
        CMvDrawLink* link = m_pDrawLink;
        link->RemoveAll(TRUE);
        RECT screen;
        GetScreenRect(&screen);
        link->SetOffsetXY(0, 0);
        link->AddTile(&screen, 0, kEndSceneBlack);
        m_pText = link->AddText(GetMessageText(kMessageText), 0, 0, 1, kEndSceneWhite, -1);
        if (m_pText != NULL) {
            const int width = m_pText->GetWidth();
            const int height = m_pText->GetHeight();
            m_pText->SetRectXYWH(screen.right - kTextMargin - width, screen.bottom - kTextMargin - height, width,
                                 height);
            // Each glyph fades from one step of the wave to the next.
            int angle = m_waveAngle;
            for (int i = 0; i < m_pText->GetGlyphCount(); ++i) {
                SGlyphRecord* glyph = m_pText->GetGlyph(i);
                if (glyph == NULL)
                    continue;
                glyph->colors[0] = glyph->colors[2] = WaveColor(angle);
                angle = (angle + kWaveStep) % 180;
                glyph->colors[1] = glyph->colors[3] = WaveColor(angle);
            }
        }
    }
    // The crest moves on by one glyph a frame.
    m_waveAngle -= kWaveStep;
    if (m_waveAngle < 0)
        m_waveAngle += 180;
    if (m_pText != NULL)
        m_pText->Invalidate();
}

BOOL CEndConnectScene::Update(float seconds)
{
    UpdateText();
    IMainSceneHost* host = GetMainSceneHost();
    if (host != NULL) {
        switch (m_nSceneState) {
        case 0:
            host->SetFadeBlack();
            m_nSceneState = kEndStateFadeIn;
            break;
        case kEndStateFadeIn:
            m_startTick = GameTimeMs();
            host->FadeIn();
            m_nSceneState = kEndStateWait;
            break;
        case kEndStateWait: {
            const DWORD waited = TickDiff(m_startTick, GameTimeMs());
            if (host->IsFadeClear() && waited > kMinimumWaitMs) {
                // A socket that never closes does not hold the scene.
                if (host->ReleaseClosedConnection() || waited >= kMaximumWaitMs)
                    m_nSceneState = kEndStateFadeOut;
            }
            break;
        }
        case kEndStateFadeOut:
            host->FadeOut();
            if (host->IsFadeBlack()) {
                host->ResetGameCore();
                host->SetPendingScene(kStartSceneId, 0);
                m_nSceneState = kEndStateDone;
            }
            break;
        default:
            break;
        }
    }
    return CBaseScene::Update(seconds);
}

// ---- closing logo ----

BOOL CEndLogoScene::Create(C3DDevice* device, CGameMainFrame* frame, int param)
{
    if (!CBaseScene::Create(device, frame, param))
        return FALSE;
    CMvGraphicManager* graphics = dynamic_cast<CMvGraphicManager*>(GetCurrentGraphicManager());
    return graphics != NULL && graphics->SelectSceneSet(CMvGraphicManager::kSetLogo);
}

BOOL CEndLogoScene::Destroy()
{
    if (IMainSceneHost* host = GetMainSceneHost())
        host->ClearWarningStore();
    return CBaseScene::Destroy();
}

void CEndLogoScene::Enter(int param)
{
    IMainSceneHost* host = GetMainSceneHost();
    if (host != NULL)
        host->ResetLoginState();
    CBaseScene::Enter(param);
    if (host != NULL)
        host->FadeOutMusic(2000);
}

BOOL CEndLogoScene::Update(float)
{
    if (m_nSceneState == 0) {
        if (IMainSceneHost* host = GetMainSceneHost())
            host->CloseMainWindow();
        m_nSceneState = kEndStateDone;
    }
    return TRUE;
}

void CEndLogoScene::OnWindowModeChanged(int width, int height) { CBaseScene::OnWindowModeChanged(width, height); }

// ---- error ----

CErrorScene::CErrorScene() : m_nextScene(0) {}

BOOL CErrorScene::Create(C3DDevice* device, CGameMainFrame* frame, int param)
{
    return CBaseScene::Create(device, frame, param);
}

void CErrorScene::CloseBoxes()
{
    if (m_questionWindow.IsCreated())
        m_questionWindow.DestroyWindow();
    if (m_noticeWindow.IsCreated())
        m_noticeWindow.DestroyWindow();
}

BOOL CErrorScene::Destroy()
{
    CloseBoxes();
    IMainSceneHost* host = GetMainSceneHost();
    ReleaseSceneStillSets(GetStillSets());
    if (host != NULL)
        host->ClearWarningStore();
    // The base deletes the scene: nothing of it may be touched after this.
    return CBaseScene::Destroy();
}

void CErrorScene::GetPictureLayout(int width, int height, int* pictureWidth, int* left)
{
    const int rounded = (height + 255) / 256 * 256;
    const int picture = (rounded * 4 / 3 + 3) / 4 * 4;
    *pictureWidth = picture;
    *left = (width - picture) / 2;
}

void CErrorScene::LayOutPicture()
{
    if (m_pDrawLink == NULL)
        return;
    CMvDrawLink* link = m_pDrawLink;
    link->RemoveAll(TRUE);
    RECT screen;
    GetScreenRect(&screen);
    const int width = screen.right - screen.left;
    const int height = screen.bottom - screen.top;
    int picture = 0;
    int left = 0;
    GetPictureLayout(width, height, &picture, &left);
    if (left != 0)
        link->AddTile(&screen, 0, kEndSceneBlack);
    const int columnWidth = picture / kColumns;
    const int rowHeight = (height + 2) / kRows;
    for (int i = 0; i < kImageCount; ++i) {
        RECT r;
        r.left = left + (i % kColumns) * columnWidth;
        r.top = (i / kColumns) * rowHeight;
        r.right = r.left + columnWidth;
        r.bottom = r.top + rowHeight;
        link->AddStillSpriteEx(kStillSet, 0, kFirstImage + i, &r, 0, kEndSceneWhite, 0.0f, 0, 0);
    }
}

void CErrorScene::Enter(int param)
{
    CBaseScene::Enter(param);
    InitSceneStillSets(GetStillSets());
    LayOutPicture();
    if (IMainSceneHost* host = GetMainSceneHost())
        host->FadeOutMusic(0);
}

void CErrorScene::OnQuestionAnswered(BOOL yes, void* context)
{
    CErrorScene* scene = static_cast<CErrorScene*>(context);
    scene->m_nSceneState = kEndStateWait;
    if (yes) {
        scene->m_nextScene = kEndConnectSceneId;
        if (IMainSceneHost* host = GetMainSceneHost())
            host->CloseGameConnection();
    } else {
        scene->m_nextScene = kEndLogoSceneId;
    }
}

void CErrorScene::OnNoticeClosed(void* context)
{
    CErrorScene* scene = static_cast<CErrorScene*>(context);
    scene->m_nSceneState = kEndStateWait;
    scene->m_nextScene = kEndLogoSceneId;
    if (IMainSceneHost* host = GetMainSceneHost())
        host->CloseGameConnection();
}

BOOL CErrorScene::ShowBox(DWORD kind, LPCWSTR caption)
{
    if (kind == 0) {
        if (!m_questionWindow.Create(CDxWindowManager::GetDesktopRoot(), caption, &CErrorScene::OnQuestionAnswered,
                                     this, 0))
            return FALSE;
        m_questionWindow.ShowWindow(0);
        return TRUE;
    }
    if (kind == 1) {
        if (!m_noticeWindow.Create(CDxWindowManager::GetDesktopRoot(), caption, 0, &CErrorScene::OnNoticeClosed,
                                   this))
            return FALSE;
        m_noticeWindow.ShowWindow(0);
        return TRUE;
    }
    return FALSE;
}

// The fatal-warning flow of the base scene does not run here: this scene is
// where it ends.
BOOL CErrorScene::Update(float)
{
    IMainSceneHost* host = GetMainSceneHost();
    switch (m_nSceneState) {
    case 0: {
        m_nextScene = 0;
        if (host != NULL)
            host->ResetFade();
        if (m_questionWindow.IsCreated())
            m_questionWindow.DestroyWindow();
        SSceneWarning warning;
        if (ISceneLayerHost* layer = GetSceneLayerHost())
            layer->PeekFatalWarning(warning);
        if (ShowBox(warning.kind, warning.caption)) {
            m_nSceneState = kEndStateFadeIn;
        } else {
            // No warning, another kind, or a box that cannot be made: the
            // program ends (waiting here would have no way on).
            m_nextScene = kEndLogoSceneId;
            m_nSceneState = kEndStateWait;
        }
        break;
    }
    case kEndStateWait:
        if (host != NULL) {
            host->FadeOut();
            if (host->IsFadeBlack()) {
                RequestSceneChange(m_nextScene, 0);
                m_nSceneState = kEndStateFadeIn;
            }
        }
        break;
    default:
        break;
    }
    return TRUE;
}
