#include "platform/pch.h"

#include "login/create/NewCharaNameChild.h"

#include "data/SoundEffects.h"
#include "data/text/BadWordChecker.h"
#include "login/select/CharaMakeParam.h"
#include "platform/text/TextEncoding.h"
#include "ui/DrawPrimitive.h"
#include "ui/TextRenderer.h"

IMPLEMENT_DYNAMIC(CNewCharaNameChild, CNewCharaChild)

namespace {

const RECT kPageRect = {188, 222, 388, 338};
const RECT kEditRect = {12, 32, 188, 64};
const DWORD kEditStyle = 0x68;
const int kPageStyle = 0;
const UINT kHeadingText = 302;
const int kHeadingX = 16, kHeadingY = 16;
const UINT kTextLayer = 2;
const DWORD kTextColor = 0xFFFFFFFF;
const WORD kRefusedSound = 1539;

}  // namespace

CNewCharaNameChild::CNewCharaNameChild(CCharaMakeParam* record) : CNewCharaChild(record), m_edit(kEditMaxLength) {}

BOOL CNewCharaNameChild::Create(CDxWindow* parent)
{
    RECT rect = kPageRect;
    const int minimum = GetMinimumWidth();
    if (rect.right - rect.left < minimum)
        rect.right = rect.left + minimum;
    return CDxWindow::Create(&rect, kChild, kPageStyle, kWindowId, parent);
}

void CNewCharaNameChild::OnCreate()
{
    CNewCharaChild::OnCreate();
    CreateBottomButtons();
    if (m_edit.Create(&kEditRect, kEditStyle, kEditId, this)) {
        m_edit.ShowWindow(0);
        if (m_pRecord != NULL && !m_pRecord->GetName().IsEmpty())
            m_edit.SetText(m_pRecord->GetName());
    }
    EnableNext();
    m_edit.SetFocus();
    if (CMvDrawLink* link = GetClientLink())
        link->AddMessageText(kHeadingText, kHeadingX, kHeadingY, kTextLayer, kTextColor, 0);
}

void CNewCharaNameChild::EnableNext()
{
    if (CDxWindow* next = FindChild(kNextButtonId))
        next->EnableWindow(m_edit.IsCreated() && m_edit.GetTextLength() > 0);
}

void CNewCharaNameChild::OnCommand(UINT id, UINT code, UINT param)
{
    if (id == kNextButtonId) {
        if (code == 0 && Validate())
            Notify(kNotifyNext);
        return;
    }
    if (id == kEditId) {
        // Enter in the box does not move on: only the button does.
        if (code == CMvEditBox::kNotifyChanged)
            EnableNext();
        return;
    }
    CNewCharaChild::OnCommand(id, code, param);
}

BOOL CNewCharaNameChild::Validate()
{
    CStringW name;
    m_edit.GetText(&name);
    if (name.IsEmpty())
        return FALSE;
    if (EncodeUtf8(NULL, 0x7FFFFFFF, name, -1) > kMaxNameBytes) {
        ShowError(kTooLongMessage);
        return FALSE;
    }
    RECT extent = {0, 0, 0, 0};
    CalcTextRect(name, &extent, -1, 0, 0);
    if (extent.right - extent.left > kMaxNameWidthPx) {
        PlaySoundEffect(kRefusedSound);
        ShowError(kTooLongMessage);
        return FALSE;
    }
    if (extent.bottom - extent.top > kMaxNameHeightPx || !CMvBadWordChecker::IsClean(name) ||
        !CMvBadNameChecker::IsValidName(name)) {
        PlaySoundEffect(kRefusedSound);
        ShowError(kBadNameMessage);
        return FALSE;
    }
    if (m_pRecord != NULL)
        m_pRecord->SetName(name);
    return TRUE;
}
