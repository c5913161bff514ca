#include "platform/pch.h"

#include "login/dialogs/CharaSelectDialog.h"

IMPLEMENT_DYNAMIC(CCharaSelectDialog, CMvBaseWindow)

CCharaSelectDialog::CCharaSelectDialog() : m_nResult(kResultNone), m_pPreview(NULL), m_nTitleText(0) {}
CCharaSelectDialog::~CCharaSelectDialog() {}
BOOL CCharaSelectDialog::Create() { m_nResult = kResultNone; return FALSE; }
void CCharaSelectDialog::ShowRequestResult(int) {}
void CCharaSelectDialog::OnDestroy() { CMvBaseWindow::OnDestroy(); }
BOOL CCharaSelectDialog::Close(int) { return TRUE; }
void CCharaSelectDialog::OnCreate() { CMvBaseWindow::OnCreate(); }
void CCharaSelectDialog::OnCommand(UINT, UINT, UINT) {}
void CCharaSelectDialog::ShowSelectedCharacter() {}
void CCharaSelectDialog::UpdateTitle() {}
const CGameCharacterInfo* CCharaSelectDialog::FindRememberedCharacter() { return NULL; }
BOOL CCharaSelectDialog::Ask(UINT, PFN_SCENE_BOX_ANSWER) { return FALSE; }
BOOL CCharaSelectDialog::ShowNotice(LPCWSTR, PFN_SCENE_BOX_CLOSED) { return FALSE; }
void CCharaSelectDialog::ShowError(UINT) {}
void CCharaSelectDialog::CloseError() {}
void CCharaSelectDialog::CloseQuestion(BOOL) {}
void CCharaSelectDialog::CloseNotice(BOOL) {}
BOOL CCharaSelectDialog::OpenSubDialog(CMvBaseWindow*, UINT) { return FALSE; }
void CCharaSelectDialog::CloseSubDialog(CMvBaseWindow*) {}
void CCharaSelectDialog::CheckEntry() {}
void CCharaSelectDialog::OnRenameFirst() {}
void CCharaSelectDialog::OnDelCheckCommand(UINT) {}
void CCharaSelectDialog::OnDeleteCommand(UINT) {}
void CCharaSelectDialog::OnRenameCommand(UINT) {}
void CCharaSelectDialog::OnQuitAnswer(BOOL, void*) {}
void CCharaSelectDialog::OnDeleteAnswer(BOOL, void*) {}
void CCharaSelectDialog::OnEnterAnswer(BOOL, void*) {}
void CCharaSelectDialog::OnNoticeClosed(void*) {}
void CCharaSelectDialog::OnRenameNoticeClosed(void*) {}
