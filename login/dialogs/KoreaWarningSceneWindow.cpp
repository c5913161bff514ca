#include "platform/pch.h"

#include "login/dialogs/KoreaWarningSceneWindow.h"

#include <cstdlib>

#include "data/MessageText.h"
#include "login/scenes/LoginSceneHost.h"
#include "ui/DrawPrimitive.h"
#include "ui/TextRenderer.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CKoreaWarningSceneWindow, CStartupWindow)

namespace {

const DWORD kStyle = 0x40;
const int kRatingStillSet = 3;
const int kRatingGroup = 8;
const int kMinorPicture = 1;
const int kAdultPicture = 3;
const int kSecondPicture = 2;
const int kRatingPercent = 15;
const int kRatingInset = 17;
const int kRatingTop = 14;
const int kSecondPictureWidth = 96;
const int kSecondPictureRaise = 4;
const int kTextAboveMiddle = 64;
const int kSecondTextBelowMiddle = 32;
const UINT kLayer = 0;
const DWORD kWhite = 0xFFFFFFFF;
const DWORD kShadow = 0xFF000000;

SIZE MeasureText(LPCWSTR text)
{
    RECT rc = {0, 0, 0, 0};
    CalcTextRect(text, &rc, -1, 0, 0);
    SIZE size = {rc.right - rc.left, rc.bottom - rc.top};
    return size;
}

}  // namespace

CKoreaWarningSceneWindow::CKoreaWarningSceneWindow()
    : m_bClicked(FALSE), m_nTextId(std::rand() % 2 == 0 ? kMinorTextId : kAdultTextId)
{
}

BOOL CKoreaWarningSceneWindow::CreateFullScreen(const RECT* rect)
{
    m_bClicked = FALSE;
    return Create(rect, 0, kStyle, kWindowId, CDxWindowManager::GetDesktopRoot());
}

void CKoreaWarningSceneWindow::OnCreate()
{
    CMvBaseWindow::OnCreate();
    Layout();
    SetFocus();
}

void CKoreaWarningSceneWindow::OnDisplayChange()
{
    RECT screen;
    CDxWindowManager::GetScreenRect(&screen);
    MoveWindow(&screen);
    Layout();
}

BOOL CKoreaWarningSceneWindow::OnLButtonDown(UINT, const POINT*)
{
    m_bClicked = TRUE;
    return TRUE;
}

void CKoreaWarningSceneWindow::Layout()
{
    CMvDrawLink* link = GetClientLink();
    if (link == NULL)
        return;
    const RECT& client = GetClientRect();
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    const BOOL adult = GetLoginSceneHost()->GetPlayerAge() >= kAdultAge;
    link->RemoveAll(TRUE);

    const int s = w * kRatingPercent / 100;
    RECT rating = {w - s - kRatingInset, kRatingTop, w - kRatingInset, kRatingTop + s};
    link->AddStillSpriteEx(kRatingStillSet, kRatingGroup, adult ? kAdultPicture : kMinorPicture, &rating, kLayer,
                           kWhite, 0.0f, 0, 0);

    m_nTextId = adult ? kAdultTextId : kMinorTextId;
    const CStringW text = GetMessageText(m_nTextId);
    const SIZE size = MeasureText(text);
    if (!adult) {
        link->AddTextShadow(text, (w - size.cx) / 2, h / 2 - size.cy - kTextAboveMiddle, kLayer, kWhite, kShadow, 0);
    } else {
        const CStringW second = GetMessageText(kAdultSecondTextId);
        const SIZE secondSize = MeasureText(second);
        const int m = size.cx > secondSize.cx ? size.cx : secondSize.cx;
        link->AddTextShadow(text, (w - m) / 2, h / 2 - size.cy - kTextAboveMiddle, kLayer, kWhite, kShadow, 0);
        link->AddTextShadow(second, (w - m) / 2, h / 2 + kSecondTextBelowMiddle, kLayer, kWhite, kShadow, 0);
    }
    link->AddStillSprite(kRatingStillSet, kRatingGroup, kSecondPicture, w - kRatingInset - kSecondPictureWidth,
                         kRatingTop + s - kSecondPictureRaise, kLayer, kWhite, 0.0f, 0, 0);
}
