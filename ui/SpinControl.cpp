#include "platform/pch.h"

#include "ui/SpinControl.h"

#include "data/SoundEffects.h"
#include "ui/command/StyleVariantMap.h"

IMPLEMENT_DYNAMIC(CMvSpin, CMvBaseWindow)

namespace
{
const int kUpImage = 840;
const int kDownImage = 843;
const WORD kClickSound = 1536;
}

DWORD CCtrlSpin::GetDisabledColor() const
{
    const DWORD c = m_colors[0];
    const DWORD r = ((c >> 16) & 0xFF) * 3 / 5, g = ((c >> 8) & 0xFF) * 3 / 5, b = (c & 0xFF) * 3 / 5;
    return (c & 0xFF000000) | (r << 16) | (g << 8) | b;
}

CMvSpin::CMvSpin() : m_nMax(0), m_nValue(0), m_pUp(NULL), m_pDown(NULL), m_pRepeat(NULL), m_nRepeat(kRepeatFrames)
{
}

CMvSpin::~CMvSpin()
{
    delete m_pRepeat;
    m_pRepeat = NULL;
}

BOOL CMvSpin::Create(const RECT* rect, UINT id, const SSpinState* init, CDxWindow* parent)
{
    m_nMax = init != NULL ? init->maximum : 0;
    m_nValue = init != NULL ? init->value : 0;
    const BOOL ok = CDxWindow::Create(rect, kChild, kStyleClipToParent, id, parent);
    UpdateButtons();
    return ok;
}

void CMvSpin::SetMax(int maximum)
{
    m_nMax = maximum;
    if (m_nValue > m_nMax)
        m_nValue = m_nMax > 0 ? m_nMax : 0;
    UpdateButtons();
}

int CMvSpin::StepBy(int delta)
{
    const int old = m_nValue;
    int v = m_nValue + delta;
    v = v < m_nMax ? v : m_nMax;
    m_nValue = v > 0 ? v : 0;
    UpdateButtons();
    return m_nValue - old;
}

void CMvSpin::UpdateButtons()
{
    const BOOL off = !IsCreated() || (m_dwState & kStateDisabled) != 0;
    const BOOL downOff = off || m_nValue < 1;
    const BOOL upOff = off || m_nValue >= m_nMax;
    // A pressed button that becomes disabled ends the press first.
    if (m_pRepeat != NULL && ((m_pRepeat->part == 0 && upOff) || (m_pRepeat->part == 1 && downOff)))
        EndPress();
    if (m_pUp != NULL)
        m_pUp->SetDisabled(upOff);
    if (m_pDown != NULL)
        m_pDown->SetDisabled(downOff);
}

void CMvSpin::NotifyParent()
{
    if (m_pParent != NULL && IsCreated())
        m_pParent->OnVScroll(static_cast<int>(m_nId));
}

void CMvSpin::EndPress()
{
    if (m_pRepeat == NULL)
        return;
    if (m_pRepeat->piece != NULL)
        m_pRepeat->piece->SetPressed(FALSE);
    delete m_pRepeat;
    m_pRepeat = NULL;
    ReleaseCapture();
}

void CMvSpin::OnDestroy()
{
    EndPress();
    CMvBaseWindow::OnDestroy();
}

void CMvSpin::OnActivate(BOOL active)
{
    if (!active)
        EndPress();
}

void CMvSpin::OnActivateApp(BOOL active)
{
    if (!active)
        EndPress();
}

void CMvSpin::OnEnable(BOOL enabled)
{
    CMvBaseWindow::OnEnable(enabled);
    UpdateButtons();
}

void CMvSpin::ReleaseDrawLinks()
{
    CMvBaseWindow::ReleaseDrawLinks();
    m_pUp = m_pDown = NULL;
    if (m_pRepeat != NULL)
        m_pRepeat->piece = NULL;
}

void CMvSpin::OnCreate()
{
    CMvBaseWindow::OnCreate();
    if (m_pClientLink == NULL)
        return;
    const BYTE v = GetStyleVariant();
    const int images[2] = {MapScrollArrowImage(v, kUpImage), MapScrollArrowImage2(v, kDownImage)};
    CCtrlSpin** buttons[2] = {&m_pUp, &m_pDown};
    for (int i = 0; i < 2; ++i) {
        CCtrlSpin* b = new CCtrlSpin;
        b->AddRef();
        m_pClientLink->AddPrimitive(b, 2);
        b->SetImage(images[i], 0, 0, 0xFFFFFFFF);
        b->SetHitTestable(TRUE);
        *buttons[i] = b;
    }
    Layout();
}

void CMvSpin::OnWindowPosChanged(BOOL moved, BOOL sized)
{
    CMvBaseWindow::OnWindowPosChanged(moved, sized);
    Layout();
}

void CMvSpin::Layout()
{
    const int W = m_rcClient.right - m_rcClient.left;
    const int H = m_rcClient.bottom - m_rcClient.top;
    if (m_pUp != NULL)
        m_pUp->SetRectXYWH(0, 0, W, kButtonHeight);
    if (m_pDown != NULL)
        m_pDown->SetRectXYWH(0, H - kButtonHeight, W, kButtonHeight);
}

BOOL CMvSpin::OnLButtonDown(UINT, const POINT* pt)
{
    POINT content = *pt;
    if (m_pClientLink != NULL)
        m_pClientLink->ClientToContent(&content);
    int part = -1;
    CCtrlSpin* button = NULL;
    if (m_pDown != NULL && m_pDown->HitTest(&content)) {
        if (!m_pDown->IsDisabled()) {
            part = 1;
            button = m_pDown;
        }
    } else if (m_pUp != NULL && m_pUp->HitTest(&content) && !m_pUp->IsDisabled()) {
        part = 0;
        button = m_pUp;
    }
    if (button == NULL || m_pRepeat != NULL)
        return TRUE;
    m_pRepeat = new SScrollRepeat{part, button, TRUE, 0, *pt};
    button->SetPressed(TRUE);
    SetCapture();
    PlaySoundEffect(kClickSound);
    return TRUE;
}

BOOL CMvSpin::OnLButtonUp(UINT, const POINT*)
{
    EndPress();
    return TRUE;
}

BOOL CMvSpin::OnMouseMove(UINT, const POINT* pt)
{
    if (m_pRepeat == NULL)
        return TRUE;
    POINT content = *pt;
    if (m_pClientLink != NULL)
        m_pClientLink->ClientToContent(&content);
    const BOOL over = m_pRepeat->piece != NULL && m_pRepeat->piece->HitTest(&content);
    m_pRepeat->active = over;
    if (m_pRepeat->piece != NULL)
        m_pRepeat->piece->SetPressed(over);
    return TRUE;
}

void CMvSpin::Update(DWORD elapsedMs)
{
    CMvBaseWindow::Update(elapsedMs);
    if (m_pRepeat == NULL)
        return;
    if (m_pRepeat->active && m_pRepeat->ticks % m_nRepeat == 0 && m_nMax > 0) {
        if (StepBy(m_pRepeat->part == 0 ? 1 : -1) != 0)
            NotifyParent();
    }
    if (m_pRepeat != NULL)
        ++m_pRepeat->ticks;
}
