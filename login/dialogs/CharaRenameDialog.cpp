#include "platform/pch.h"

#include "login/dialogs/CharaRenameDialog.h"

#include <algorithm>

#include "data/MessageText.h"
#include "data/SoundEffects.h"
#include "data/text/BadWordChecker.h"
#include "login/dialogs/CharaDelCheckDialog.h"
#include "login/select/CharaSelectHost.h"
#include "platform/text/TextEncoding.h"
#include "ui/DrawPrimitive.h"
#include "ui/TextRenderer.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CCharaRenameDialog, CMvBaseWindow)

namespace {

const int kFrameStyle = 8;
const DWORD kWhite = 0xFFFFFFFF;
const int kCheckPicture = 3298;
const WORD kCloseSound = 1537;
const WORD kRefusedSound = 1539;
const UINT kRefusedText = 5108;
const UINT kTooLongText = 5109;
const UINT kTakenText = 5110;
const UINT kPassedText = 5121;
const UINT kConfirmText = 30608;
const int kOutcomeTaken = -1027;
const int kOutcomeRefused = -1017;

}  // namespace

int CCharaRenameDialog::GetUtf8Length(LPCWSTR text)
{
    return text != NULL ? EncodeUtf8(NULL, 0x7FFFFFFF, text, -1) : 0;
}

CCharaRenameDialog::CCharaRenameDialog() : m_bApproved(FALSE), m_edit(kMaxNameLength) {}

BOOL CCharaRenameDialog::Create(UINT id, CDxWindow* parent)
{
    m_bApproved = FALSE;
    RECT rect;
    GetNameDialogRect(kText, &rect);
    return CDxWindow::Create(&rect, kTopLevel, kStyle, id, parent);
}

void CCharaRenameDialog::CreateFrameBrush() { CreateFrameBrushStyle(kFrameStyle, kWhite); }

void CCharaRenameDialog::OnCreate()
{
    CMvBaseWindow::OnCreate();
    LayOutNameDialog(*this, kHeadingText, kText, m_edit, m_cancel, m_accept);
    const RECT& r = GetWindowRect();
    CreateCharaDialogButton(m_check, kCheckPicture, kCheckId, this, kNameDialogMargin, -1,
                            (r.bottom - r.top) - kNameDialogMargin);
    UpdateButtons();
}

CStringW CCharaRenameDialog::GetName() const
{
    CStringW text;
    m_edit.GetText(&text);
    return text;
}

int CCharaRenameDialog::ValidateName(LPCWSTR name)
{
    if (name == NULL)
        name = L"";
    RECT r = {0, 0, 0, 0};
    CalcTextRect(name, &r, -1, 0, 0);
    if (GetUtf8Length(name) > kMaxNameBytes || r.right - r.left > kMaxNameWidth)
        return kTooLong;
    return CMvBadWordChecker::IsClean(name) && CMvBadNameChecker::IsValidName(name) ? kValid : kInvalid;
}

void CCharaRenameDialog::UpdateButtons()
{
    if (m_accept.IsCreated())
        m_accept.EnableWindow(FALSE);
    if (m_check.IsCreated())
        m_check.EnableWindow(!GetName().IsEmpty());
    m_bApproved = FALSE;
}

void CCharaRenameDialog::Check()
{
    const CStringW name = GetName();
    switch (ValidateName(name)) {
    case kInvalid:
        m_bApproved = FALSE;
        ShowError(kRefusedText);
        break;
    case kTooLong:
        m_bApproved = FALSE;
        ShowError(kTooLongText);
        break;
    default:
        GetCharaSelectHost()->SetNewCharaName(name);
        if (CDxWindow* parent = GetParent())
            parent->PostCommand(GetId(), kCodeCheck, 0);
        // Until the outcome comes back.
        EnableWindow(FALSE);
        break;
    }
}

void CCharaRenameDialog::OnCheckResult(int outcome)
{
    if (outcome == kOutcomeTaken) {
        PlaySoundEffect(kRefusedSound);
        m_bApproved = FALSE;
        ShowError(kTakenText);
    } else if (outcome == kOutcomeRefused) {
        PlaySoundEffect(kRefusedSound);
        m_bApproved = FALSE;
        ShowError(kRefusedText);
    } else {
        m_bApproved = TRUE;
        ShowError(kPassedText);
    }
}

void CCharaRenameDialog::OnErrorClosed()
{
    if (m_error.IsCreated())
        m_error.DestroyWindow();
    if (m_bApproved) {
        if (m_accept.IsCreated())
            m_accept.EnableWindow(TRUE);
        if (m_check.IsCreated())
            m_check.EnableWindow(FALSE);
    } else {
        m_edit.SetFocus();
        UpdateButtons();
    }
    ShowWindow(0);
    EnableWindow(TRUE);
}

void CCharaRenameDialog::ShowError(UINT textId)
{
    OnErrorClosed();
    if (!m_error.Create(kErrorId, this, GetMessageText(textId), 0))
        return;
    m_error.ShowWindow(0);
    EnableWindow(FALSE);
}

void CCharaRenameDialog::CloseConfirm()
{
    if (!m_confirm.IsCreated())
        return;
    m_confirm.DestroyWindow();
    EnableWindow(TRUE);
    Activate();
}

void CCharaRenameDialog::Accept()
{
    CDxWindow* parent = GetParent();
    if (parent == NULL)
        return;
    const CStringW name = GetName();
    const int valid = ValidateName(name);
    if (valid != kValid) {
        PlaySoundEffect(kRefusedSound);
        parent->PostCommand(GetId(), static_cast<UINT>(valid), 0);
        return;
    }
    CloseConfirm();
    CParamString param(name);
    if (!m_confirm.Create(kConfirmId, this, GetMessageText(kConfirmText, &param), 0))
        return;
    EnableWindow(FALSE);
    m_confirm.ShowWindow(0);
}

BOOL CCharaRenameDialog::Close(int code)
{
    if (code != 0)
        PlaySoundEffect(kCloseSound);
    if (CDxWindow* parent = GetParent()) {
        parent->PostCommand(GetId(), kCodeCancel, 0);
        ShowWindow(1);
    }
    return TRUE;
}

void CCharaRenameDialog::OnCommand(UINT id, UINT code, UINT param)
{
    switch (id) {
    case kCheckId:
        if (code == 0)
            Check();
        break;
    case kAcceptId:
        if (code == 0)
            Accept();
        break;
    case kCancelId:
        if (code == 0)
            Close(0);
        break;
    case kEditId:
        if (code == CMvEditBox::kNotifyChanged)
            UpdateButtons();
        else if (code == CMvEditBox::kNotifyEnter)
            m_bApproved ? Accept() : Check();
        break;
    case kErrorId:
        if (code == 0)
            OnErrorClosed();
        break;
    case kConfirmId:
        if (code == 0) {
            CloseConfirm();
            GetCharaSelectHost()->SetNewCharaName(GetName());
            if (CDxWindow* parent = GetParent())
                parent->PostCommand(GetId(), kCodeConfirmed, 0);
            ShowWindow(1);
        } else if (code == 1) {
            CloseConfirm();
            m_edit.ClearText();
        }
        break;
    default:
        CMvBaseWindow::OnCommand(id, code, param);
        break;
    }
}
