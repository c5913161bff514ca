#include "platform/pch.h"

#include "login/dialogs/CharaDeleteDialog.h"

#include <algorithm>

#include "data/MessageText.h"
#include "data/SoundEffects.h"
#include "login/dialogs/CharaDelCheckDialog.h"
#include "login/select/CharaSelectHost.h"
#include "ui/DrawPrimitive.h"
#include "ui/TextRenderer.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CCharaDeleteDialog, CMvBaseWindow)

namespace {

const int kMinTextWidth = 240;
const int kMargin = 16;
const int kExtraHeight = 64;
const int kFrameStyle = 8;
const DWORD kWhite = 0xFFFFFFFF;
const UINT kLayer = 2;
const int kButtonBottomInset = 8;
const int kCancelPicture = 13;
const int kGaugeBottomInset = 42;
const DWORD kGaugeFill = 0xFF80FFFF;
const DWORD kGaugeFrame = 0xFFFFFFFF;
const WORD kCloseSound = 1537;

}  // namespace

CCharaDeleteDialog::CCharaDeleteDialog() : m_dwElapsed(0), m_pTextPrim(NULL), m_pGauge(NULL) {}

CCharaDeleteDialog::~CCharaDeleteDialog() {}

BOOL CCharaDeleteDialog::Create(UINT id, CDxWindow* parent)
{
    m_dwElapsed = 0;
    CParamString name(GetCharaSelectHost()->GetSelectedCharaName());
    m_text = GetMessageText(kText, &name);
    RECT text = {0, 0, 0, 0};
    CalcTextRect(m_text, &text, -1, 0, 0);
    RECT rect = {0, 0, std::max(kMinTextWidth, static_cast<int>(text.right - text.left)) + 2 * kMargin,
                 (text.bottom - text.top) + kExtraHeight};
    CMvBaseWindow::CenterRectIn(&rect, FALSE, CDxWindowManager::GetDesktopRoot());
    return CDxWindow::Create(&rect, kTopLevel, kStyle, id, parent);
}

void CCharaDeleteDialog::CreateFrameBrush() { CreateFrameBrushStyle(kFrameStyle, kWhite); }

void CCharaDeleteDialog::OnCreate()
{
    CMvBaseWindow::OnCreate();
    const RECT& r = GetWindowRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    CreateCharaDialogButton(m_cancel, kCancelPicture, kCancelId, this, -1, w - kMargin, h - kButtonBottomInset);
    m_dwElapsed = 0;
    m_pGauge = NULL;
    m_pTextPrim = NULL;
    if (CMvDrawLink* link = GetClientLink())
        m_pTextPrim = link->AddText(m_text, kMargin, kMargin, kLayer, kWhite, 0);
    UpdateGauge();
}

void CCharaDeleteDialog::OnDestroy()
{
    // The link releases both.
    m_pGauge = NULL;
    m_pTextPrim = NULL;
    CMvBaseWindow::OnDestroy();
}

void CCharaDeleteDialog::UpdateGauge()
{
    const RECT& r = GetWindowRect();
    CBarInfo values = {};
    values.x = kMargin;
    values.y = (r.bottom - r.top) - kGaugeBottomInset;
    values.width = kGaugeWidth;
    values.height = kGaugeHeight;
    values.maximum = kCountdownMs;
    values.value = kCountdownMs - std::min(m_dwElapsed, static_cast<DWORD>(kCountdownMs));
    values.fillColor = kGaugeFill;
    values.frameColor = kGaugeFrame;
    if (m_pGauge == NULL) {
        CMvDrawLink* link = GetClientLink();
        if (link == NULL)
            return;
        m_pGauge = link->AddBar(&values, kLayer);
        return;
    }
    m_pGauge->SetValues(&values);
}

void CCharaDeleteDialog::Update(DWORD elapsedMs)
{
    // Saturating: a long stall must not wrap the count back below the end.
    m_dwElapsed = elapsedMs > 0xFFFFFFFFu - m_dwElapsed ? 0xFFFFFFFFu : m_dwElapsed + elapsedMs;
    if (m_dwElapsed <= static_cast<DWORD>(kCountdownMs)) {
        UpdateGauge();
    } else if (CDxWindow* parent = GetParent()) {
        ShowWindow(1);
        parent->SendCommand(GetId(), kCodeTimeUp, 0);
        return;
    }
    CMvBaseWindow::Update(elapsedMs);
}

BOOL CCharaDeleteDialog::Close(int code)
{
    if (code != 0)
        PlaySoundEffect(kCloseSound);
    if (CDxWindow* parent = GetParent())
        parent->SendCommand(GetId(), kCodeCancel, 0);
    return TRUE;
}

void CCharaDeleteDialog::OnCommand(UINT id, UINT code, UINT param)
{
    if (id == kCancelId && code == 0)
        Close(0);
    else
        CMvBaseWindow::OnCommand(id, code, param);
}
