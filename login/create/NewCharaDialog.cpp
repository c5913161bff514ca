#include "platform/pch.h"

#include "login/create/NewCharaDialog.h"

#include "login/create/NewCharaChild.h"
#include "ui/MessageWindow.h"

IMPLEMENT_DYNAMIC(CNewCharaDialog, CMvBaseWindow)

CNewCharaDialog::CNewCharaDialog()
    : m_nPage(kPageCount),
      m_nResult(kResultRunning),
      m_fFade(2.0f),
      m_nNation(0),
      m_nPreviousNation(0),
      m_pRecord(NULL),
      m_pShownPage(NULL),
      m_pEnlargeFace(NULL),
      m_pPreview(NULL),
      m_pCancelQuestion(NULL)
{
    for (int i = 0; i < kPageCount; ++i)
        m_pPages[i] = NULL;
}

CNewCharaDialog::~CNewCharaDialog() {}

BOOL CNewCharaDialog::Open(CCharaMakeParam* record)
{
    m_pRecord = record;
    return FALSE;
}

void CNewCharaDialog::OpenAtPage(int page) { m_nPage = page; }

CNewCharaChild* CNewCharaDialog::GetPageWindow(int page) const
{
    return page >= 0 && page < kPageCount ? m_pPages[page] : NULL;
}

void CNewCharaDialog::ShowFaceView(BOOL) {}
void CNewCharaDialog::Next() {}
void CNewCharaDialog::Back() {}
void CNewCharaDialog::Cancel() {}
void CNewCharaDialog::NationChanged() {}
void CNewCharaDialog::RefreshPreview() {}
BOOL CNewCharaDialog::Close(int) { return TRUE; }
void CNewCharaDialog::OnCreate() { CMvBaseWindow::OnCreate(); }
void CNewCharaDialog::OnDestroy() { CMvBaseWindow::OnDestroy(); }
void CNewCharaDialog::OnCommand(UINT, UINT, UINT) {}
void CNewCharaDialog::Update(DWORD elapsedMs) { CMvBaseWindow::Update(elapsedMs); }
int CNewCharaDialog::GetBackgroundFirst(int nation) { return nation >= 1 && nation <= 11 ? 20 * nation + 20 : 40; }
void CNewCharaDialog::ShowPage() {}
void CNewCharaDialog::StepBackground(float) {}
