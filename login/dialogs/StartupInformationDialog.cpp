#include "platform/pch.h"

#include "login/dialogs/StartupInformationDialog.h"

#include "data/SoundEffects.h"
#include "ui/DxButton.h"
#include "ui/TextBox.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CStartupInformationChild, CStartupWindow)
IMPLEMENT_DYNAMIC(CStartupInformationDialog, CMvBaseWindow)

namespace {

const DWORD kDialogStyle = 0x10;
const RECT kPanelRect = {32, 40, 472, 516};
const RECT kTextRect = {16, 16, 424, 420};
const DWORD kTextBoxStyle = 0x20068;
const int kOkPicture = 145;
const int kOkRightInset = 16;
const int kOkBottomRise = 40;
const WORD kCloseSound = 1537;
const POINT kModelViewPos = {426, 24};

}  // namespace

CStartupInformationChild::CStartupInformationChild() : m_pTextBox(new CMvTextBox) {}

CStartupInformationChild::~CStartupInformationChild() { delete m_pTextBox; }

void CStartupInformationChild::OnCreate()
{
    CMvBaseWindow::OnCreate();
    if (m_pTextBox->Create(&kTextRect, kTextBoxStyle, kTextBoxId, this)) {
        m_pTextBox->ReleaseFocusCursor();
        m_pTextBox->ShowWindow(0);
        m_pTextBox->SetText(m_strText);
    }
    const RECT& client = GetClientRect();
    CDxButton* ok = CreateButtonRightAligned(kOkPicture, kOkButtonId, (client.right - client.left) - kOkRightInset,
                                             (client.bottom - client.top) - kOkBottomRise);
    if (ok != NULL)
        ok->SetFocus();
}

void CStartupInformationChild::OnCommand(UINT id, UINT code, UINT param)
{
    if (id == kOkButtonId && code == 0) {
        if (GetParent() != NULL)
            GetParent()->PostCommand(kPanelId, 0, 0);
        return;
    }
    CStartupWindow::OnCommand(id, code, param);
}

void CStartupInformationChild::SetText(LPCWSTR text)
{
    m_strText = text;
    if (!m_pTextBox->IsCreated())
        return;
    m_pTextBox->SetText(text);
    m_pTextBox->ScrollToTop();
}

CStartupInformationDialog::CStartupInformationDialog() : m_bOpen(TRUE), m_pages(10) {}

BOOL CStartupInformationDialog::Show(const CUStringList& pages)
{
    m_pages.RemoveAll();
    for (CUStringList::CNode* node = pages.GetHeadNode(); node != NULL; node = node->pNext)
        m_pages.AddTail(node->data);
    m_bOpen = TRUE;
    RECT rect = {0, 0, kWidth, kHeight};
    CDxWindow* root = CDxWindowManager::GetDesktopRoot();
    CenterRectIn(&rect, FALSE, root);
    return Create(&rect, 0, kDialogStyle, kWindowId, root);
}

void CStartupInformationDialog::OnCreate()
{
    CMvBaseWindow::OnCreate();
    if (m_modelView.Create(kModelViewPos, kModelViewId, this))
        m_modelView.ShowWindow(0);
    m_panel.SetText(L"");
    if (m_panel.Create(&kPanelRect, 1, 0, CStartupInformationChild::kPanelId, this))
        m_panel.ShowWindow(0);
    ShowNextPage();
}

BOOL CStartupInformationDialog::ShowNextPage()
{
    if (m_pages.IsEmpty())
        return FALSE;
    const CStringW page = m_pages.RemoveHead();
    m_panel.SetText(page);
    return TRUE;
}

void CStartupInformationDialog::OnCommand(UINT id, UINT code, UINT)
{
    if (id == CStartupInformationChild::kPanelId && code == 0)
        Close(FALSE);
}

BOOL CStartupInformationDialog::Close(int playSound)
{
    if (ShowNextPage())
        return TRUE;
    if (playSound)
        PlaySoundEffect(kCloseSound);
    ShowWindow(1);
    m_bOpen = FALSE;
    return TRUE;
}
