#include "platform/pch.h"

#include "login/create/NewCharaChild.h"

#include "data/MessageText.h"
#include "ui/ButtonBrush.h"
#include "ui/MessageWindow.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CNewCharaChild, CStartupWindow)

namespace {

const int kButtonRightInset = 16;
const int kButtonBottomRise = 40;
const int kButtonGap = 8;
const int kMinimumMargin = 40;
const int kErrorBoxMode = 1;

int PictureWidth(int pictureId)
{
    SButtonImages images;
    images.Set(pictureId);
    SIZE size = {0, 0};
    images.GetSize(&size);
    return size.cx;
}

}  // namespace

CNewCharaChild::CNewCharaChild(CCharaMakeParam* record) : m_pRecord(record), m_pErrorBox(NULL) {}

CNewCharaChild::~CNewCharaChild() { delete m_pErrorBox; }

BOOL CNewCharaChild::Create(CDxWindow*) { return FALSE; }

void CNewCharaChild::CreateBottomButtons(int nextPicture)
{
    const RECT& client = GetClientRect();
    const int top = (client.bottom - client.top) - kButtonBottomRise;
    int right = (client.right - client.left) - kButtonRightInset;
    const int pictures[3] = {kCancelPicture, nextPicture, kBackPicture};
    const UINT ids[3] = {kCancelButtonId, kNextButtonId, kBackButtonId};
    for (int i = 0; i < 3; ++i) {
        CreateButtonRightAligned(pictures[i], ids[i], right, top);
        right -= PictureWidth(pictures[i]);
        if (i == 0)
            right -= kButtonGap;
    }
}

int CNewCharaChild::GetMinimumWidth(int nextPicture)
{
    return kMinimumMargin + PictureWidth(kCancelPicture) + PictureWidth(nextPicture) + PictureWidth(kBackPicture);
}

BOOL CNewCharaChild::IsErrorShown() const { return m_pErrorBox != NULL && m_pErrorBox->IsCreated(); }

void CNewCharaChild::ShowError(int textId)
{
    if (m_pErrorBox == NULL)
        m_pErrorBox = new CConfirmWindow;
    if (m_pErrorBox->IsCreated())
        m_pErrorBox->DestroyWindow();
    if (!m_pErrorBox->Create(kErrorBoxId, this, GetMessageText(static_cast<UINT>(textId)), kErrorBoxMode))
        return;
    m_pErrorBox->ShowWindow(0);
    EnableWindow(FALSE);
    RECT screen;
    CDxWindowManager::GetScreenRect(&screen);
    const RECT& r = m_pErrorBox->GetWindowRect();
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    m_pErrorBox->MoveWindowTo((screen.right - screen.left - w) / 2, (screen.bottom - screen.top - h) / 2, w, h);
}

void CNewCharaChild::Notify(UINT code, UINT param)
{
    if (GetParent() != NULL)
        GetParent()->PostCommand(GetId(), code, param);
}

BOOL CNewCharaChild::NotifyBottomButton(UINT id, UINT code)
{
    if (code != 0)
        return FALSE;
    switch (id) {
    case kCancelButtonId:
        Notify(kNotifyCancel);
        return TRUE;
    case kNextButtonId:
        Notify(kNotifyNext);
        return TRUE;
    case kBackButtonId:
        Notify(kNotifyBack);
        return TRUE;
    default:
        return FALSE;
    }
}

void CNewCharaChild::OnCommand(UINT id, UINT code, UINT param)
{
    if (NotifyBottomButton(id, code))
        return;
    if (id == kErrorBoxId && code == 0) {
        if (m_pErrorBox != NULL && m_pErrorBox->IsCreated())
            m_pErrorBox->DestroyWindow();
        EnableWindow(TRUE);
        return;
    }
    CStartupWindow::OnCommand(id, code, param);
}

void CNewCharaChild::OnDestroy()
{
    CStartupWindow::OnDestroy();
    if (m_pErrorBox != NULL && m_pErrorBox->IsCreated())
        m_pErrorBox->DestroyWindow();
}

int CNewCharaChild::SelectOfferedRow(CListBaseChild& list, BOOL hasRecord, DWORD id, BOOL* offered)
{
    int selected = -1;
    for (int i = 0; hasRecord && i < list.GetItemCount(); ++i) {
        if (list.GetItem(i)->GetItemId() == id) {
            selected = i;
            break;
        }
    }
    *offered = selected >= 0;
    if (selected < 0 && list.GetItemCount() > 0)
        selected = 0;
    list.SetCurSel(selected);
    list.SetFocus();
    list.EnsureSelVisible();
    return selected;
}
