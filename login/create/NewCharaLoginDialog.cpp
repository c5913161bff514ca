#include "platform/pch.h"

#include "login/create/NewCharaLoginDialog.h"

#include <algorithm>

#include "data/MessageText.h"
#include "ui/ButtonBrush.h"
#include "ui/DrawPrimitive.h"
#include "ui/TextRenderer.h"

IMPLEMENT_DYNAMIC(CNewCharaLoginDialog, CStartupWindow)

namespace {

const int kStyle = 0;
const int kTextInset = 16;
const int kSidePad = 32;
const int kBottomPad = 48;
const int kButtonRightInset = 16;
const int kButtonBottomInset = 40;
const UINT kTextLayer = 2;
const DWORD kTextColor = 0xFFFFFFFF;
const DWORD kShadowColor = 0xFF000000;
const int kLineSpacing = 0;

SIZE PictureSize(int pictureId)
{
    SButtonImages images;
    images.Set(pictureId);
    SIZE size = {0, 0};
    images.GetSize(&size);
    return size;
}

}  // namespace

CNewCharaLoginDialog::CNewCharaLoginDialog() : m_nResult(kOpen) {}

BOOL CNewCharaLoginDialog::Open()
{
    m_nResult = kOpen;
    RECT text = {0, 0, 0, 0};
    CalcTextRect(GetMessageText(kMessageId), &text, -1, 0, kLineSpacing);
    const SIZE list = PictureSize(kListPicture);
    const SIZE play = PictureSize(kPlayPicture);
    const int width = std::max<int>(text.right - text.left + kSidePad, kSidePad + list.cx + play.cx);
    const int height = text.bottom - text.top + kBottomPad + std::max<int>(list.cy, play.cy);
    RECT rect = {0, 0, width, height};
    CenterRectIn(&rect, FALSE, NULL);
    return CDxWindow::Create(&rect, kTopLevel, kStyle, kWindowId, NULL);
}

void CNewCharaLoginDialog::OnCreate()
{
    CStartupWindow::OnCreate();
    const int width = m_rcClient.right - m_rcClient.left;
    const int top = m_rcClient.bottom - m_rcClient.top - kButtonBottomInset;
    // The second button ends where the first begins.
    const int right = width - kButtonRightInset;
    CreateButtonRightAligned(kListPicture, kListButtonId, right, top);
    CreateButtonRightAligned(kPlayPicture, kPlayButtonId, right - PictureSize(kListPicture).cx, top);
    if (CMvDrawLink* link = GetClientLink())
        link->AddTextShadow(GetMessageText(kMessageId), kTextInset, kTextInset, kTextLayer, kTextColor, kShadowColor,
                            kLineSpacing);
}

void CNewCharaLoginDialog::OnCommand(UINT id, UINT code, UINT param)
{
    (void)param;
    if (code != 0)
        return;
    if (id == kListButtonId)
        m_nResult = kBackToList;
    else if (id == kPlayButtonId)
        m_nResult = kPlay;
}
