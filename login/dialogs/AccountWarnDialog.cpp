#include "platform/pch.h"

#include "login/dialogs/AccountWarnDialog.h"

#include <algorithm>

#include "data/MessageText.h"
#include "data/SoundEffects.h"
#include "ui/ButtonBrush.h"
#include "ui/DrawPrimitive.h"
#include "ui/DxButton.h"
#include "ui/TextRenderer.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CAccountWarnDialog, CStartupWindow)
IMPLEMENT_DYNAMIC(CAccountLimitDialog, CAccountWarnDialog)
IMPLEMENT_DYNAMIC(CAccountNoneDialog, CAccountWarnDialog)
IMPLEMENT_DYNAMIC(CAccountStopDialog, CAccountWarnDialog)
IMPLEMENT_DYNAMIC(CAccountOverDialog, CAccountWarnDialog)
IMPLEMENT_DYNAMIC(CAccountNcfDialog, CAccountWarnDialog)

namespace {

const int kMargin = 16;
const int kGrowWidth = 32;
const int kGrowHeight = 48;
const int kButtonBottom = 40;
const UINT kTextLayer = 2;
const DWORD kWhite = 0xFFFFFFFF;

const int kLimitPictures[] = {130, 91};
const int kNonePictures[] = {13, 85, 88};
const int kStopPictures[] = {13, 1};
const int kOverPictures[] = {13, 85, 91};
const int kNcfPictures[] = {13, 85, 88};

template <size_t N>
int Count(const int (&)[N])
{
    return static_cast<int>(N);
}

SIZE PictureSize(int pictureId)
{
    SButtonImages images;
    images.Set(pictureId);
    SIZE size = {0, 0};
    images.GetSize(&size);
    return size;
}

}  // namespace

void CAccountWarnDialog::CalcSize(RECT* out, LPCWSTR text, const int* pictureIds, int count)
{
    RECT r = {0, 0, 0, 0};
    CalcTextRect(text != NULL ? text : L"", &r, -1, 0, 0);
    int width = (r.right - r.left) + kGrowWidth;
    int height = (r.bottom - r.top) + kGrowHeight;
    int rowWidth = 0;
    int tallest = 0;
    for (int i = 0; i < count; ++i) {
        const SIZE size = PictureSize(pictureIds[i]);
        rowWidth += size.cx;
        tallest = std::max(tallest, static_cast<int>(size.cy));
    }
    width = std::max(width, kGrowWidth + rowWidth);
    height += tallest;
    SetRect(out, 0, 0, width, height);
}

void CAccountWarnDialog::CreateButtons(const int* pictureIds, int count)
{
    const RECT& r = GetWindowRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    int right = w - kMargin;
    for (int i = 0; i < count && i < kMaxButtons; ++i) {
        CDxButton* button = CreateButtonRightAligned(pictureIds[i], kFirstButtonId + i, right, h - kButtonBottom);
        if (button != NULL)
            right -= button->GetWindowRect().right - button->GetWindowRect().left;
        else
            right -= PictureSize(pictureIds[i]).cx;
    }
}

BOOL CAccountWarnDialog::CreateNotice(UINT windowId, LPCWSTR text, const int* pictureIds, int count)
{
    PlaySoundEffect(kOpenSound);
    RECT rect;
    CalcSize(&rect, text, pictureIds, count);
    CMvBaseWindow::CenterRectIn(&rect, FALSE, CDxWindowManager::GetDesktopRoot());
    CMvBaseWindow::ClampRectToScreen(&rect);
    return CDxWindow::Create(&rect, kTopLevel, 0, windowId, CDxWindowManager::GetDesktopRoot());
}

void CAccountWarnDialog::LayOut(LPCWSTR text, const int* pictureIds, int count)
{
    CMvBaseWindow::OnCreate();
    CreateButtons(pictureIds, count);
    if (CMvDrawLink* link = GetClientLink())
        link->AddText(text, kMargin, kMargin, kTextLayer, kWhite, 0);
}

// --- limit

CAccountLimitDialog::CAccountLimitDialog() : m_pAccount(NULL), m_nResult(2) {}

BOOL CAccountLimitDialog::Create(CAccountInfo* account)
{
    m_pAccount = account;
    return CreateNotice(kWindowId, GetMessageText(kText), kLimitPictures, Count(kLimitPictures));
}

void CAccountLimitDialog::OnCreate() { LayOut(GetMessageText(kText), kLimitPictures, Count(kLimitPictures)); }

void CAccountLimitDialog::OnCommand(UINT id, UINT code, UINT param)
{
    if (code == 0 && id == kFirstButtonId)
        m_nResult = 0;
    else if (code == 0 && id == kSecondButtonId)
        m_nResult = 1;
    CAccountWarnDialog::OnCommand(id, code, param);
}

// --- the three notices that confirm their first button

namespace {

// Yes to the confirmation: result 0 and the notice hides. 12000 asks first.
void ConfirmingCommand(CAccountWarnDialog* notice, CYesNoWindow* box, int* result, UINT id, UINT code)
{
    if (CStartupWindow::IsConfirmBoxId(id)) {
        if (notice->OnConfirmBoxClosed(box, code)) {
            *result = 0;
            notice->ShowWindow(1);
        }
        return;
    }
    if (code != 0)
        return;
    if (id == CAccountWarnDialog::kFirstButtonId)
        notice->ShowConfirmBox(box, CAccountWarnDialog::kConfirmText);
    else if (id == CAccountWarnDialog::kSecondButtonId)
        *result = 1;
    else if (id == CAccountWarnDialog::kThirdButtonId)
        *result = 2;
}

}  // namespace

CAccountNoneDialog::CAccountNoneDialog() : m_nResult(3) {}

BOOL CAccountNoneDialog::Create()
{
    return CreateNotice(kWindowId, GetMessageText(kText), kNonePictures, Count(kNonePictures));
}

void CAccountNoneDialog::OnCreate() { LayOut(GetMessageText(kText), kNonePictures, Count(kNonePictures)); }

void CAccountNoneDialog::OnCommand(UINT id, UINT code, UINT param)
{
    ConfirmingCommand(this, &m_confirm, &m_nResult, id, code);
    CAccountWarnDialog::OnCommand(id, code, param);
}

CAccountOverDialog::CAccountOverDialog() : m_pAccount(NULL), m_nResult(3) {}

BOOL CAccountOverDialog::Create(CAccountInfo* account)
{
    m_pAccount = account;
    return CreateNotice(kWindowId, GetMessageText(kText), kOverPictures, Count(kOverPictures));
}

void CAccountOverDialog::OnCreate() { LayOut(GetMessageText(kText), kOverPictures, Count(kOverPictures)); }

void CAccountOverDialog::OnCommand(UINT id, UINT code, UINT param)
{
    ConfirmingCommand(this, &m_confirm, &m_nResult, id, code);
    CAccountWarnDialog::OnCommand(id, code, param);
}

CAccountNcfDialog::CAccountNcfDialog() : m_nResult(3) {}

BOOL CAccountNcfDialog::Create()
{
    return CreateNotice(kWindowId, GetMessageText(kText), kNcfPictures, Count(kNcfPictures));
}

void CAccountNcfDialog::OnCreate() { LayOut(GetMessageText(kText), kNcfPictures, Count(kNcfPictures)); }

void CAccountNcfDialog::OnCommand(UINT id, UINT code, UINT param)
{
    ConfirmingCommand(this, &m_confirm, &m_nResult, id, code);
    CAccountWarnDialog::OnCommand(id, code, param);
}

// --- stop

CAccountStopDialog::CAccountStopDialog() : m_nResult(2), m_nMessageId(kDefaultText) {}

BOOL CAccountStopDialog::Create(int messageId)
{
    m_nMessageId = messageId;
    return CreateNotice(kWindowId, GetMessageText(static_cast<UINT>(messageId)), kStopPictures, Count(kStopPictures));
}

void CAccountStopDialog::OnCreate()
{
    LayOut(GetMessageText(static_cast<UINT>(m_nMessageId)), kStopPictures, Count(kStopPictures));
}

void CAccountStopDialog::OnCommand(UINT id, UINT code, UINT param)
{
    if (code == 0 && id == kFirstButtonId)
        m_nResult = 0;
    else if (code == 0 && id == kSecondButtonId)
        m_nResult = 1;
    CAccountWarnDialog::OnCommand(id, code, param);
}
