#include "platform/pch.h"

#include "login/dialogs/CharaRenameDialog.h"

IMPLEMENT_DYNAMIC(CCharaRenameDialog, CMvBaseWindow)

CCharaRenameDialog::CCharaRenameDialog() : m_bApproved(FALSE), m_edit(kMaxNameLength) {}
BOOL CCharaRenameDialog::Create(UINT, CDxWindow*) { return FALSE; }
void CCharaRenameDialog::OnCheckResult(int) {}
int CCharaRenameDialog::ValidateName(LPCWSTR) { return kInvalid; }
BOOL CCharaRenameDialog::Close(int) { return TRUE; }
void CCharaRenameDialog::OnCreate() { CMvBaseWindow::OnCreate(); }
void CCharaRenameDialog::OnCommand(UINT, UINT, UINT) {}
void CCharaRenameDialog::CreateFrameBrush() {}
void CCharaRenameDialog::UpdateButtons() {}
void CCharaRenameDialog::Check() {}
void CCharaRenameDialog::Accept() {}
void CCharaRenameDialog::ShowError(UINT) {}
void CCharaRenameDialog::OnErrorClosed() {}
void CCharaRenameDialog::CloseConfirm() {}
CStringW CCharaRenameDialog::GetName() const { return CStringW(); }
