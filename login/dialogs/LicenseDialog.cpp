#include "platform/pch.h"

#include "login/dialogs/LicenseDialog.h"

#include "data/MessageText.h"
#include "data/SoundEffects.h"
#include "login/scenes/LoginSceneHost.h"
#include "ui/DxButton.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CLicenseDialog, CStartupWindow)

namespace {

const RECT kListRect = {16, 16, 752, 520};
const int kListRowGap = 4;
const int kButtonInset = 16;
const int kButtonBottom = 40;
const WORD kCloseSound = 1537;
const int kDeclineQuestion = 30411;
const int kDeclineQuestionKind3 = 30413;
const int kNoticeAfterYes = 30416;
const int kNoticeAfterNo = 30417;
const int kNoticeKind = 3;
const int kQuietKind = 4;

}  // namespace

CLicenseDialog::CLicenseDialog() : m_nResult(kUndecided), m_nTermsKind(0), m_bDeclineConfirmed(FALSE), m_pTerms(NULL) {}

BOOL CLicenseDialog::Create(const RECT* rect, ITermsAgreement* terms)
{
    m_nResult = kUndecided;
    m_pTerms = terms;
    return CDxWindow::Create(rect, kTopLevel, kStyle, kWindowId, CDxWindowManager::GetDesktopRoot());
}

void CLicenseDialog::OnCreate()
{
    CMvBaseWindow::OnCreate();
    m_list.Create(&kListRect, kListStyle, kListId, this, kListRowGap, 0);
    m_list.ShowWindow(0);
    const int lines = m_pTerms != NULL ? m_pTerms->GetLineCount() : 0;
    for (int i = 0; i < lines; ++i) {
        LPCWSTR line = m_pTerms->GetLine(i);
        m_list.AddString(line != NULL ? line : L"");
    }
    const RECT& r = GetWindowRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    int right = w - kButtonInset;
    CDxButton* decline = CreateButtonRightAligned(kDeclinePicture, kDeclineId, right, h - kButtonBottom);
    if (decline != NULL)
        right -= decline->GetWindowRect().right - decline->GetWindowRect().left;
    CreateButtonRightAligned(kAgreePicture, kAgreeId, right, h - kButtonBottom);
    m_list.SetFocus();
}

BOOL CLicenseDialog::Close(int code)
{
    if (code != 0)
        PlaySoundEffect(kCloseSound);
    ShowConfirmBox(&m_confirm, m_nTermsKind == kNoticeKind ? kDeclineQuestionKind3 : kDeclineQuestion);
    m_bDeclineConfirmed = FALSE;
    return TRUE;
}

void CLicenseDialog::OnCommand(UINT id, UINT code, UINT param)
{
    if (IsConfirmBoxId(id)) {
        if (code != 0 && code != 1)
            return;
        m_bDeclineConfirmed = OnConfirmBoxClosed(&m_confirm, code);
        if (m_nTermsKind == kQuietKind) {
            if (m_bDeclineConfirmed) {
                m_nResult = kDeclined;
                ShowWindow(1);
            }
            return;
        }
        ShowNotice(m_bDeclineConfirmed ? kNoticeAfterYes : kNoticeAfterNo);
        return;
    }
    if (id == kNoticeId) {
        DestroyNotice();
        if (m_bDeclineConfirmed) {
            m_nResult = kDeclined;
            ShowWindow(1);
        }
        return;
    }
    if (id == kAgreeId && code == 0) {
        m_nResult = kAgreed;
        ShowWindow(1);
        return;
    }
    if (id == kDeclineId && code == 0) {
        Close(0);
        return;
    }
    CStartupWindow::OnCommand(id, code, param);
}

void CLicenseDialog::DestroyNotice()
{
    if (m_notice.IsCreated()) {
        m_notice.DestroyWindow();
        CDxWindowManager::SetActive(this, TRUE);
    }
}

void CLicenseDialog::ShowNotice(int messageId)
{
    DestroyNotice();
    if (m_notice.Create(kNoticeId, this, GetMessageText(static_cast<UINT>(messageId)), 0))
        m_notice.ShowWindow(0);
}
