#include "platform/pch.h"

#include "ui/TitleWindow.h"

#include "data/MessageText.h"
#include "ui/DrawPrimitive.h"
#include "ui/FlatTile.h"
#include "ui/LineSprites.h"
#include "ui/StillCache.h"
#include "ui/WindowManager.h"

namespace {

const UINT kPlateLayer = 2;
const UINT kImageLayer = 3;
const UINT kBackLayer = 0;
const DWORD kWhite = 0xFFFFFFFF;
const int kLeftCapImage = 1073;
const int kMiddleImage = 1074;
const int kRightCapImage = 1075;
const int kLeftCapX = 16;
const int kMiddleX = 60;
const int kRightCapInset = 28;
const int kImageX = 40;
const int kImageY = 6;
const int kImageMargin = 48;
const int kBackTop = 4;
const int kBackBottom = 32;
const int kCaptionGap = 24;
const int kCaptionHeight = 28;
const DWORD kNeonColor = 0xFF000000;
const DWORD kNeonShadow = 0x40404040;

int RoundUp(int value, int step) { return (value + step - 1) / step * step; }

}  // namespace

CMvTitleWindow::CMvTitleWindow() : m_titleImageId(-1), m_captionTextId(0) {}

CMvTitleWindow::~CMvTitleWindow() { DestroyWindow(); }

BOOL CMvTitleWindow::CreateTitle(int titleImageId, UINT captionTextId, BOOL fitWidth)
{
    RECT screen;
    CDxWindowManager::GetScreenRect(&screen);
    const int screenWidth = screen.right - screen.left;
    RECT rc = {0, kTop, screenWidth, kBottom};
    if (fitWidth) {
        // The 4:3 width of the screen height, for wide screens.
        int width = RoundUp(screen.bottom - screen.top, 256) * 4 / 3;
        width = std::min(RoundUp(width, 4), screenWidth);
        rc.left = (screenWidth - width) / 2;
        rc.right = rc.left + width;
    }
    m_titleImageId = titleImageId;
    m_captionTextId = captionTextId;
    return CDxWindow::Create(&rc, kTopLevel, kStyle, kWindowId, CDxWindowManager::GetDesktopRoot());
}

int CMvTitleWindow::GetLeftWidth() const
{
    int imageWidth = 0;
    CStillCache* cache = GetStillSets()[kTitleStillSet];
    if (m_titleImageId >= 0 && cache != NULL)
        imageWidth = cache->GetImageWidth(0, (UINT)m_titleImageId);
    return std::max(imageWidth + kImageMargin, (int)kMinLeftWidth);
}

void CMvTitleWindow::Build()
{
    if (m_pClientLink == NULL)
        return;
    m_pClientLink->RemoveAll(TRUE);
    const int left = GetLeftWidth();
    const int clientWidth = m_rcClient.right - m_rcClient.left;
    m_pClientLink->AddSprite(kLeftCapImage, kLeftCapX, 0, kPlateLayer, kWhite);
    if (left > kMinLeftWidth) {
        CSprite* middle = m_pClientLink->AddSprite(kMiddleImage, kMiddleX, 0, kPlateLayer, kWhite);
        if (middle != NULL) {
            const RECT& r = middle->GetContentRect();
            middle->SetSize(left - kMinLeftWidth, r.bottom - r.top);
        }
    }
    m_pClientLink->AddSprite(kRightCapImage, left - kRightCapInset, 0, kPlateLayer, kWhite);
    if (m_titleImageId >= 0)
        m_pClientLink->AddStillSprite(kTitleStillSet, 0, m_titleImageId, kImageX, kImageY, kImageLayer, kWhite,
                                      0.0f, 0, 0);
    CTitleBackLine* back = new CTitleBackLine;
    back->AddRef();  // the link's reference
    m_pClientLink->AddPrimitive(back, kBackLayer);
    const RECT backRect = {0, kBackTop, clientWidth, kBackBottom};
    back->SetRectColor(&backRect, kWhite);

    const RECT caption = {left + kCaptionGap, 0, clientWidth, kCaptionHeight};
    if (!m_neon.IsCreated()) {
        const LPCWSTR text = m_captionTextId != kNoCaption ? GetMessageText(m_captionTextId) : L"";
        if (m_neon.Create(&caption, kNeonId, this, text, kNeonColor, kNeonShadow))
            m_neon.ShowWindow(0);
    } else {
        m_neon.MoveWindow(&caption);
    }
}

void CMvTitleWindow::OnCreate()
{
    CMvBaseWindow::OnCreate();
    Build();
}

void CMvTitleWindow::OnWindowPosChanged(BOOL moved, BOOL sized)
{
    CMvBaseWindow::OnWindowPosChanged(moved, sized);
    Build();
}

void CMvTitleWindow::OnDisplayChange()
{
    RECT screen;
    CDxWindowManager::GetScreenRect(&screen);
    const RECT rc = {0, kTop, screen.right - screen.left, kBottom};
    MoveWindow(&rc);
}

CMvTitleWindow& GetTitleWindow()
{
    static CMvTitleWindow window;
    return window;
}

void ShowTitleWindow(int titleImageId, UINT captionTextId, BOOL fitWidth)
{
    CMvTitleWindow& window = GetTitleWindow();
    window.DestroyWindow();
    if (window.CreateTitle(titleImageId, captionTextId, fitWidth))
        window.ShowWindow(2);
}

void HideTitleWindow() { GetTitleWindow().DestroyWindow(); }
int GetTitleText() { return GetTitleWindow().GetTitleImageId(); }
UINT GetTitleSubText() { return GetTitleWindow().GetCaptionTextId(); }
