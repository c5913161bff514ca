#include "app/settings/ScreenFade.h"

#include "data/Checksum.h"
#include "engine/device/DX3DDevice.h"
#include "platform/seams/GameClock.h"

namespace
{
const int kNoticeStripHeight = 80;
const D3DCOLOR kNoticeBackground = 0xE0000000;
const UINT kNoticeHoursTextId = 22085;
const UINT kNoticeAdviceTextId = 22086;
const UINT kCaptionSpriteIds[3] = {131491, 131492, 131493};
const int kCaptionLeftFromRight = 358;
const int kCaptionStep = 128;
const int kCaptionUpFromBottom = 24;

SOverlayItem Tile(const RECT& rect, D3DCOLOR color)
{
    SOverlayItem item = {SOverlayItem::TILE, rect, color, 0, 0, 0, 0};
    return item;
}

SOverlayItem Text(UINT id, int x, int y, int number)
{
    SOverlayItem item = {SOverlayItem::TEXT, {0, 0, 0, 0}, 0, id, x, y, number};
    return item;
}

SOverlayItem Sprite(UINT id, int x, int y)
{
    SOverlayItem item = {SOverlayItem::SPRITE, {0, 0, 0, 0}, 0, id, x, y, 0};
    return item;
}
}

void CPlayTimeNotice::Reset()
{
    started = FALSE;
    phase = 0;
    phaseTime = 0;
    lastMark = 0;
    hours = 0;
    linked = FALSE;
    SetRectEmpty(&strip);
    items.clear();
}

BOOL CPlayTimeNotice::Update(float seconds)
{
    if (!started)
    {
        started = TRUE;
        phase = 0;
        phaseTime = 0;
        lastMark = 0;
        hours = 0;
    }
    const DWORD before = phase;
    if (phase == 0)
    {
        const DWORD now = GameTickCountMs();
        if (lastMark == 0)
            lastMark = now;
        if (TickDiff(lastMark, now) >= kPlayTimeNoticePeriodMs)
        {
            ++hours;
            lastMark = now;
            phase = 1;
            phaseTime = 0;
        }
    }
    else
    {
        phaseTime += seconds;
        if (phaseTime >= kNoticePhaseSeconds)
        {
            phase = phase == 1 ? 2 : 0;
            phaseTime = 0;
        }
    }
    return phase != before;
}

void CPlayTimeNotice::Place(int width, int height)
{
    items.clear();
    if (phase != 1 && phase != 2)
        return;
    SetRect(&strip, 0, height - kNoticeStripHeight, width, height);
    RECT local = {0, 0, width, kNoticeStripHeight};
    items.push_back(Tile(local, kNoticeBackground));
    items.push_back(Text(kNoticeHoursTextId, 16, 16, static_cast<int>(hours)));
    if (phase == 2)
        items.push_back(Text(kNoticeAdviceTextId, 16, 40, 0));
}

CScreenFade::CScreenFade()
    : m_direction(2), m_rate(1.0f), m_level(0), m_linked(FALSE), m_loginState(0), m_pfnLoginState(NULL),
      m_pfnScreenshot(NULL)
{
}

void CScreenFade::SetAppState(int (*loginState)(), BOOL (*screenshotRequested)())
{
    m_pfnLoginState = loginState;
    m_pfnScreenshot = screenshotRequested;
}

void CScreenFade::Create(CDX3DDevice* device)
{
    Create(static_cast<int>(device->GetBackBufferWidth()), static_cast<int>(device->GetBackBufferHeight()));
}

void CScreenFade::Create(int width, int height)
{
    m_linked = TRUE;
    m_level = 0;
    m_direction = 2;
    m_notice.Reset();
    m_notice.linked = TRUE;
    SetRect(&m_notice.strip, 0, height - kNoticeStripHeight, width, height);
}

void CScreenFade::Release()
{
    m_linked = FALSE;
    m_items.clear();
    m_notice.linked = FALSE;
    m_notice.items.clear();
}

void CScreenFade::ResetClear()
{
    m_level = 0;
    m_direction = 2;
    m_rate = 1.0f;
}

void CScreenFade::ResetBlack()
{
    m_level = kFadeLevelBlack;
    m_direction = 1;
    m_rate = 1.0f;
}

void CScreenFade::Update(CDX3DDevice* device, float seconds)
{
    SFadeFrame frame;
    frame.width = static_cast<int>(device->GetBackBufferWidth());
    frame.height = static_cast<int>(device->GetBackBufferHeight());
    frame.seconds = seconds;
    frame.loginState = m_pfnLoginState ? m_pfnLoginState() : 0;
    frame.screenshotRequested = m_pfnScreenshot ? m_pfnScreenshot() : FALSE;
    Update(frame);
}

void CScreenFade::Update(const SFadeFrame& frame)
{
    m_loginState = frame.loginState;
    if (frame.loginState == kLoginStatePlaying && m_notice.Update(frame.seconds) && m_notice.linked)
        m_notice.Place(frame.width, frame.height);

    if (!m_linked)
        return;
    m_items.clear();
    if (frame.screenshotRequested)
        for (int i = 0; i < 3; ++i)
            m_items.push_back(Sprite(kCaptionSpriteIds[i], frame.width - kCaptionLeftFromRight + i * kCaptionStep,
                                     frame.height - kCaptionUpFromBottom));

    int step = static_cast<int>(static_cast<double>(frame.seconds) / 0.35 * kFadeLevelBlack);
    if (step < 1)
        step = 1;
    if (m_direction == 1)
    {
        m_level += step;
        if (m_level >= kFadeLevelBlack)
        {
            m_level = kFadeLevelBlack;
            m_rate = 1.0f;
        }
    }
    else
    {
        m_level -= step;
        if (m_level < 0)
            m_level = 0;
    }
    if (m_level == 0)
    {
        m_rate = 1.0f;
        return;
    }
    int alpha = m_level * 255 / kFadeLevelBlack;
    if (alpha > 255)
        alpha = 255;
    RECT screen = {0, 0, frame.width, frame.height};
    m_items.push_back(Tile(screen, static_cast<D3DCOLOR>(alpha) << 24));
}

void CScreenFade::Render(std::vector<SOverlayItem>* out) const
{
    out->clear();
    if (m_linked)
        out->insert(out->end(), m_items.begin(), m_items.end());
    if (m_loginState == kLoginStatePlaying && (m_notice.phase == 1 || m_notice.phase == 2) && m_notice.linked)
        out->insert(out->end(), m_notice.items.begin(), m_notice.items.end());
}

CScreenFade& GetScreenFade()
{
    static CScreenFade s_fade;
    return s_fade;
}
