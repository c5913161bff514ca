#include "platform/pch.h"

#include "login/scenes/PrepareScene.h"

#include "ui/DrawPrimitive.h"
#include "ui/GraphicManager.h"
#include "ui/StillCache.h"
#include "ui/WindowManager.h"
#include "world/scene/SceneLayer.h"

IMPLEMENT_DYNCREATE(CPrepareScene, CBaseScene)

namespace {

// The background: twelve tiles (four columns, three rows) of still set 10,
// group 0, on the bottom layer; the title pieces above them.
const int kBackgroundStillSet = 10;
const int kBackgroundGroup = 0;
const int kBackgroundColumns = 4;
const int kBackgroundRows = 3;
const UINT kTileLayer = 0;
const UINT kTitleLayer = 1;
const DWORD kBarColor = 0xFF000000;
const DWORD kTitleColor = 0xFFFFFFFF;

struct SBackgroundLook
{
    int baseImage;
    DWORD color;
};

const SBackgroundLook kLooks[] = {
    {0, 0xFFFFFFFF},   // title
    {20, 0xFFFFFFFF},  // standard
    {20, 0xFF999999},  // standard, darkened
};

// Title logo pieces, relative to the logo's corner; the bottom band,
// relative to its own corner.
struct STitlePiece
{
    DWORD imageId;
    int dx;
    int dy;
};

const int kLogoHalfWidth = 306;
const int kLogoHalfHeight = 262;
const STitlePiece kLogoPieces[] = {{0x10000, 0, 0}, {0x10001, 512, 0}, {0x10002, 512, 150}};
const int kBandWidth = 600;
const int kBandBottomInset = 56;
const STitlePiece kBandPieces[] = {{0x10005, 0, 0}, {0x10006, 512, 0}};

// The background width for a screen height: the 4:3 width of the next
// multiple of 256, on a multiple of 4.
int BackgroundWidth(int height, BOOL title)
{
    const int stages = (height + 255) / 256 * 256;
    int w = stages * 4 / 3;
    w = (w + 3) / 4 * 4;
    if (title && w > height * 4 / 3)
        w = height * 4 / 3;
    return w;
}

CMvGraphicManager* GraphicManager() { return dynamic_cast<CMvGraphicManager*>(GetCurrentGraphicManager()); }

}  // namespace

CPrepareScene::CPrepareScene() : m_nBackgroundKind(kBackgroundNone), m_bStillSetsOpen(FALSE)
{
    ::SetRectEmpty(&m_rcBackground);
}

CPrepareScene::~CPrepareScene()
{
    if (m_messageBox.IsCreated())
        m_messageBox.DestroyWindow();
    if (m_communicate.IsCreated())
        m_communicate.DestroyWindow();
}

BOOL CPrepareScene::Create(C3DDevice* device, CGameMainFrame* frame, int param)
{
    if (!CBaseScene::Create(device, frame, param))
        return FALSE;
    if (!m_communicate.IsCreated())
        m_communicate.Create(CDxWindowManager::GetDesktopRoot());
    CMvGraphicManager* graphics = GraphicManager();
    return graphics != NULL && graphics->SelectSceneSet(CMvGraphicManager::kSetStartup);
}

BOOL CPrepareScene::Destroy()
{
    if (m_communicate.IsCreated())
        m_communicate.DestroyWindow();
    // The base deletes the scene: what is left to do is done first.
    const BOOL releaseSets = m_bStillSetsOpen;
    m_bStillSetsOpen = FALSE;
    if (releaseSets)
        ReleaseSceneStillSets(GetStillSets());
    return CBaseScene::Destroy();
}

void CPrepareScene::Enter(int param)
{
    CBaseScene::Enter(param);
    // Opened once per scene object, so that Destroy gives back exactly one use.
    if (!m_bStillSetsOpen) {
        InitSceneStillSets(GetStillSets());
        m_bStillSetsOpen = TRUE;
    }
    // A kind chosen before the scene had its draw link shows now.
    if (m_nBackgroundKind < kBackgroundNone)
        LayoutBackground();
}

void CPrepareScene::Leave()
{
    if (m_messageBox.IsCreated())
        m_messageBox.DestroyWindow();
    ShowCommunicateText(-1);
    CBaseScene::Leave();
}

BOOL CPrepareScene::Update(float seconds) { return CBaseScene::Update(seconds); }

void CPrepareScene::OnWindowModeChanged(int width, int height)
{
    CBaseScene::OnWindowModeChanged(width, height);
    LayoutBackground();
}

void CPrepareScene::ShowCommunicateText(int textId)
{
    if (!m_communicate.IsCreated())
        return;
    m_communicate.SetText(textId);
    m_communicate.ShowWindow(textId == -1 ? 1 : 0);
}

void CPrepareScene::SetBackgroundKind(int kind)
{
    if (kind == m_nBackgroundKind)
        return;
    m_nBackgroundKind = kind;
    LayoutBackground();
}

void CPrepareScene::LayoutBackground()
{
    CMvDrawLink* link = GetDrawLink();
    if (link == NULL)
        return;
    RECT screen;
    GetScreenRect(&screen);
    const int W = screen.right - screen.left;
    const int H = screen.bottom - screen.top;
    link->RemoveAll(TRUE);
    if (m_nBackgroundKind < 0 || m_nBackgroundKind >= kBackgroundNone)
        return;
    const SBackgroundLook& look = kLooks[m_nBackgroundKind];
    const BOOL title = m_nBackgroundKind == kBackgroundTitle;
    const int w = BackgroundWidth(H, title);
    const int x0 = (W - w) / 2;
    if (x0 != 0)
        link->AddTile(&screen, kTileLayer, kBarColor);
    ::SetRect(&m_rcBackground, x0, 0, x0 + w, H);

    const int tw = (w + 3) / kBackgroundColumns;
    const int th = (H + 2) / kBackgroundRows;
    for (int i = 0; i < kBackgroundColumns * kBackgroundRows; ++i) {
        const int column = i % kBackgroundColumns;
        const int row = i / kBackgroundColumns;
        RECT r;
        ::SetRect(&r, x0 + column * tw, row * th, x0 + column * tw + tw, row * th + th);
        link->AddStillSpriteEx(kBackgroundStillSet, kBackgroundGroup, look.baseImage + i, &r, kTileLayer, look.color,
                               0.0f, 0, 0);
    }
    if (!title)
        return;
    const int cx = x0 + static_cast<int>(w * 0.5) - kLogoHalfWidth;
    const int cy = static_cast<int>(H * 0.5) - kLogoHalfHeight;
    for (const STitlePiece& piece : kLogoPieces)
        link->AddSprite(static_cast<int>(piece.imageId), cx + piece.dx, cy + piece.dy, kTitleLayer, kTitleColor);
    const int bx = (W - kBandWidth) / 2;
    const int by = H - kBandBottomInset;
    for (const STitlePiece& piece : kBandPieces)
        link->AddSprite(static_cast<int>(piece.imageId), bx + piece.dx, by + piece.dy, kTitleLayer, kTitleColor);
}

BOOL CPrepareScene::ShowSceneMessage(LPCWSTR text, PFN_SCENE_BOX_CLOSED onClosed)
{
    ShowCommunicateText(-1);
    if (m_messageBox.IsCreated())
        m_messageBox.DestroyWindow();
    if (!m_messageBox.Create(CDxWindowManager::GetDesktopRoot(), text, onClosed, this))
        return FALSE;
    m_messageBox.ShowWindow(0);
    return TRUE;
}

BOOL CPrepareScene::OpenSceneQuestion(CYesNoSceneWindow& box, LPCWSTR text, PFN_SCENE_BOX_ANSWER answered)
{
    if (box.IsCreated())
        box.DestroyWindow();
    if (!box.Create(CDxWindowManager::GetDesktopRoot(), text, answered, this, 0))
        return FALSE;
    box.ShowWindow(0);
    return TRUE;
}
