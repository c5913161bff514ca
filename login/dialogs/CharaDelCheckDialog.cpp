#include "platform/pch.h"

#include "login/dialogs/CharaDelCheckDialog.h"

#include <algorithm>

#include "data/MessageText.h"
#include "data/SoundEffects.h"
#include "login/select/CharaSelectHost.h"
#include "ui/ButtonBrush.h"
#include "ui/DrawPrimitive.h"
#include "ui/TextRenderer.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CCharaDelCheckDialog, CMvBaseWindow)

namespace {

const int kMinTextWidth = 176;
const int kMargin = kNameDialogMargin;
const int kExtraHeight = 120;
const int kFrameStyle = 8;
const DWORD kWhite = 0xFFFFFFFF;
const DWORD kBlack = 0xFF000000;
const UINT kTextLayer = 2;
const int kTextY = 40;
const int kHeadingHeight = 20;
const int kEditGap = 4;
const int kEditHeight = 32;
const DWORD kEditStyle = 0x68;
const DWORD kButtonStyle = 0x100000;
const int kCancelPicture = 13;
const int kAcceptPicture = 1;
const WORD kCloseSound = 1537;
const UINT kNameEditId = 15000;
const UINT kNameAcceptId = 12000;
const UINT kNameCancelId = 12001;

}  // namespace

BOOL CreateCharaDialogButton(CTextureCacheButton& button, int picture, UINT id, CDxWindow* parent, int left,
                             int right, int bottom)
{
    SButtonImages images;
    images.Set(picture);
    images.ids[1] = picture + 1;
    images.ids[2] = picture + 2;
    SIZE size = {0, 0};
    images.GetSize(&size);
    RECT rect;
    if (right >= 0)
        SetRect(&rect, right - size.cx, bottom - size.cy, right, bottom);
    else
        SetRect(&rect, left, bottom - size.cy, left + size.cx, bottom);
    if (!button.Create(&rect, kButtonStyle, id, parent, &images))
        return FALSE;
    button.ShowWindow(0);
    return TRUE;
}

CCharaDelCheckDialog::CCharaDelCheckDialog() : m_edit(kMaxNameLength) {}

void GetNameDialogRect(UINT textId, RECT* out)
{
    RECT text = {0, 0, 0, 0};
    CalcTextRect(GetMessageText(textId), &text, -1, 0, 0);
    SetRect(out, 0, 0, std::max(kMinTextWidth, static_cast<int>(text.right - text.left)) + 2 * kMargin,
            (text.bottom - text.top) + kExtraHeight);
    CMvBaseWindow::CenterRectIn(out, FALSE, CDxWindowManager::GetDesktopRoot());
}

void LayOutNameDialog(CMvBaseWindow& dialog, UINT headingText, UINT textId, CMvFrameEdit& edit,
                      CTextureCacheButton& cancel, CTextureCacheButton& accept)
{
    const RECT& r = dialog.GetWindowRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    int textBottom = kTextY;
    if (CMvDrawLink* link = dialog.GetClientLink()) {
        link->AddIndexLabel(kMargin, kMargin, w - 2 * kMargin, kHeadingHeight, kTextLayer, headingText, kMargin, 0,
                            kBlack, 0);
        RECT text = {0, 0, 0, 0};
        CalcTextRect(GetMessageText(textId), &text, -1, 0, 0);
        link->AddText(GetMessageText(textId), kMargin, kTextY, kTextLayer, kWhite, 0);
        textBottom = kTextY + (text.bottom - text.top);
    }
    const RECT box = {kMargin, textBottom + kEditGap, w - kMargin, textBottom + kEditHeight + kEditGap};
    if (edit.Create(&box, kEditStyle, kNameEditId, &dialog)) {
        edit.ShowWindow(0);
        edit.SetFocus();
    }
    CreateCharaDialogButton(cancel, kCancelPicture, kNameCancelId, &dialog, -1, w - kMargin, h - kMargin);
    const int acceptRight = cancel.IsCreated() ? static_cast<int>(cancel.GetWindowRect().left) : w - kMargin;
    CreateCharaDialogButton(accept, kAcceptPicture, kNameAcceptId, &dialog, -1, acceptRight, h - kMargin);
}

BOOL CCharaDelCheckDialog::Create(UINT id, CDxWindow* parent)
{
    RECT rect;
    GetNameDialogRect(kText, &rect);
    return CDxWindow::Create(&rect, kTopLevel, kStyle, id, parent);
}

void CCharaDelCheckDialog::CreateFrameBrush() { CreateFrameBrushStyle(kFrameStyle, kWhite); }

void CCharaDelCheckDialog::OnCreate()
{
    CMvBaseWindow::OnCreate();
    LayOutNameDialog(*this, kHeadingText, kText, m_edit, m_cancel, m_accept);
    UpdateButtons();
}

void CCharaDelCheckDialog::UpdateButtons()
{
    CStringW text;
    m_edit.GetText(&text);
    if (m_accept.IsCreated())
        m_accept.EnableWindow(!text.IsEmpty());
}

void CCharaDelCheckDialog::Accept()
{
    CDxWindow* parent = GetParent();
    if (parent == NULL)
        return;
    CStringW text;
    m_edit.GetText(&text);
    // Code unit by code unit: another letter case is another name.
    const BOOL same = text == GetCharaSelectHost()->GetSelectedCharaName();
    parent->PostCommand(GetId(), same ? kCodeMatch : kCodeMismatch, 0);
    ShowWindow(1);
}

BOOL CCharaDelCheckDialog::Close(int code)
{
    if (code != 0)
        PlaySoundEffect(kCloseSound);
    if (CDxWindow* parent = GetParent()) {
        parent->PostCommand(GetId(), kCodeCancel, 0);
        ShowWindow(1);
    }
    return TRUE;
}

void CCharaDelCheckDialog::OnCommand(UINT id, UINT code, UINT param)
{
    if (id == kAcceptId && code == 0) {
        Accept();
    } else if (id == kCancelId && code == 0) {
        Close(0);
    } else if (id == kEditId) {
        if (code == CMvEditBox::kNotifyChanged)
            UpdateButtons();
        else if (code == CMvEditBox::kNotifyEnter)
            Accept();
    } else {
        CMvBaseWindow::OnCommand(id, code, param);
    }
}
