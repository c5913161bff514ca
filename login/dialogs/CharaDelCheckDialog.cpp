#include "platform/pch.h"

#include "login/dialogs/CharaDelCheckDialog.h"

IMPLEMENT_DYNAMIC(CCharaDelCheckDialog, CMvBaseWindow)

CCharaDelCheckDialog::CCharaDelCheckDialog() : m_edit(kMaxNameLength) {}
BOOL CCharaDelCheckDialog::Create(UINT, CDxWindow*) { return FALSE; }
BOOL CCharaDelCheckDialog::Close(int) { return TRUE; }
void CCharaDelCheckDialog::OnCreate() { CMvBaseWindow::OnCreate(); }
void CCharaDelCheckDialog::OnCommand(UINT, UINT, UINT) {}
void CCharaDelCheckDialog::CreateFrameBrush() {}
void CCharaDelCheckDialog::UpdateButtons() {}
void CCharaDelCheckDialog::Accept() {}
