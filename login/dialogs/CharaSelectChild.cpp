#include "platform/pch.h"

#include "login/dialogs/CharaSelectChild.h"

IMPLEMENT_DYNAMIC(CCharaSelectListChild, CListBaseChild)
IMPLEMENT_DYNAMIC(CCharaSelectParamDialog, CMvBaseWindow)
IMPLEMENT_DYNAMIC(CCharaSelectChild, CStartupWindow)

CCharaSelectListChildItem::CCharaSelectListChildItem(const CGameCharacterInfo* chara) : m_pChara(chara) {}
void CCharaSelectListChildItem::Render(const RECT*, CDrawPrimitiveLink*) {}
DWORD CCharaSelectListChildItem::GetRowColor(const CGameCharacterInfo*) { return kWhite; }
CCharaSelectListChild::CCharaSelectListChild() : CListBaseChild(kRowHeight) {}
void CCharaSelectListChild::SetCharacters(const CGameCharacterInfoArray&) {}
const CGameCharacterInfo* CCharaSelectListChild::GetCharacter(int) const { return NULL; }
CCharaSelectParamDialog::CCharaSelectParamDialog() : m_nAnchorX(0), m_nAnchorY(0) {}
BOOL CCharaSelectParamDialog::Create(int, int, UINT, CDxWindow*) { return FALSE; }
void CCharaSelectParamDialog::SetCharacter(const CGameCharacterInfo*) {}
CCharaSelectChild::CCharaSelectChild() : m_nIcons(0) {}
BOOL CCharaSelectChild::Create(UINT, CDxWindow*) { return FALSE; }
void CCharaSelectChild::UpdateButtons() {}
BOOL CCharaSelectChild::IsSelectionPlayable() const { return FALSE; }
BOOL CCharaSelectChild::RequestRenameIfNeeded() { return FALSE; }
void CCharaSelectChild::Update(DWORD elapsedMs) { CStartupWindow::Update(elapsedMs); }
void CCharaSelectChild::OnCreate() { CMvBaseWindow::OnCreate(); }
void CCharaSelectChild::OnCommand(UINT, UINT, UINT) {}
void CCharaSelectChild::SendToParent(UINT) {}
void CCharaSelectChild::TryEnter(BOOL) {}
