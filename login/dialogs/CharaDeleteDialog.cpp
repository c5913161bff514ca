#include "platform/pch.h"

#include "login/dialogs/CharaDeleteDialog.h"

IMPLEMENT_DYNAMIC(CCharaDeleteDialog, CMvBaseWindow)

CCharaDeleteDialog::CCharaDeleteDialog() : m_dwElapsed(0), m_bGaugeLinked(FALSE) {}
CCharaDeleteDialog::~CCharaDeleteDialog() {}
BOOL CCharaDeleteDialog::Create(UINT, CDxWindow*) { return FALSE; }
BOOL CCharaDeleteDialog::Close(int) { return TRUE; }
void CCharaDeleteDialog::OnCreate() { CMvBaseWindow::OnCreate(); }
void CCharaDeleteDialog::OnCommand(UINT, UINT, UINT) {}
void CCharaDeleteDialog::CreateFrameBrush() {}
void CCharaDeleteDialog::Update(DWORD) {}
void CCharaDeleteDialog::OnDestroy() { CMvBaseWindow::OnDestroy(); }
void CCharaDeleteDialog::UpdateGauge() {}
