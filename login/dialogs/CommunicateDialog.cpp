#include "platform/pch.h"

#include "login/dialogs/CommunicateDialog.h"

#include <cmath>

#include "data/MessageText.h"
#include "ui/DrawPrimitive.h"
#include "ui/ImageFont.h"
#include "ui/TextRenderer.h"

namespace {

const int kFrameStyle = 9;
const DWORD kFrameColor = 0xFFFFFFFF;
// Room around the text: 16 on the left and top, more below for the frame.
const int kTextInset = 16;
const int kPadWidth = 32;
const int kPadHeight = 28;
const UINT kTextLayer = 2;
const DWORD kTextColor = 0xFFFFFFFF;
const DWORD kShadowColor = 0xFF000000;
// Measured and drawn at the same pitch, so the box fits the text.
const int kLineSpacing = 0;
const double kRadiansPerDegree = 0.017453292;

int WaveLevel(int phaseDeg) { return static_cast<int>(std::sin(phaseDeg * kRadiansPerDegree) * 255.0); }

}  // namespace

CCommunicateDialog::CCommunicateDialog() : m_nTextId(-1), m_pText(NULL), m_nPhase(0) {}

BOOL CCommunicateDialog::Create(CDxWindow* parent)
{
    m_nTextId = -1;
    RECT r = {0, 0, kMinWidth, kMinHeight};
    CenterRectIn(&r, FALSE, parent);
    return CDxWindow::Create(&r, 0, kStyle, kWindowId, parent);
}

void CCommunicateDialog::OnCreate()
{
    CMvBaseWindow::OnCreate();
    m_pText = NULL;
    m_nPhase = 0;
}

void CCommunicateDialog::CreateFrameBrush() { CreateFrameBrushStyle(kFrameStyle, kFrameColor); }

void CCommunicateDialog::SetText(int textId)
{
    if (textId == -1) {
        m_nTextId = -1;
        return;
    }
    if (textId == m_nTextId)
        return;
    m_text = GetMessageText(static_cast<UINT>(textId));
    RECT measured = {0, 0, 0, 0};
    CalcTextRect(m_text, &measured, -1, 0, kLineSpacing);
    const int w = measured.right - measured.left;
    const int h = measured.bottom - measured.top;
    RECT box = {0, 0, std::max<int>(kMinWidth, w + kPadWidth), std::max<int>(kMinHeight, h + kPadHeight)};
    CenterRectIn(&box, FALSE, GetParent());
    MoveWindow(&box);
    m_pText = NULL;
    if (CMvDrawLink* link = GetClientLink()) {
        link->RemoveByMask(kTextTag, TRUE);
        m_pText = link->AddTextShadow(m_text, kTextInset, kTextInset, kTextLayer, kTextColor, kShadowColor,
                                      kLineSpacing);
        if (m_pText != NULL)
            m_pText->SetId(kTextTag);
    }
    m_nPhase = kWaveStartDeg;
    m_nTextId = textId;
}

DWORD CCommunicateDialog::WaveColorA(int phaseDeg)
{
    const int v = WaveLevel(phaseDeg);
    const int green = ((v / 6 - 43) % 256 + 256) % 256;
    return 0xFF0000FF | (static_cast<DWORD>(v & 0xFF) << 16) | (static_cast<DWORD>(green) << 8);
}

DWORD CCommunicateDialog::WaveColorB(int phaseDeg)
{
    const int v = WaveLevel(phaseDeg);
    return 0xFF00FFFF | (static_cast<DWORD>(v & 0xFF) << 16);
}

void CCommunicateDialog::Update(DWORD elapsedMs)
{
    CMvBaseWindow::Update(elapsedMs);
    if (!IsWindowVisible() || m_pText == NULL)
        return;
    int p = m_nPhase;
    const int count = m_pText->GetGlyphCount();
    for (int k = 0; k < count; ++k) {
        const int next = (p + kWaveStepDeg) % 180;
        if (SGlyphRecord* glyph = m_pText->GetGlyph(k)) {
            glyph->colors[0] = WaveColorA(p);
            glyph->colors[2] = WaveColorB(p);
            glyph->colors[1] = WaveColorA(next);
            glyph->colors[3] = WaveColorB(next);
        }
        p = next;
    }
    m_nPhase -= kWaveStepDeg;
    if (m_nPhase < 0)
        m_nPhase += 180;
    m_pText->Invalidate();
}
