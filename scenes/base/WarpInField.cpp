#include "scenes/base/WarpInField.h"

#include <math.h>
#include <stdlib.h>

#include "data/MessageText.h"
#include "engine/device/DX3DDevice.h"
#include "models/character/CharacterWorld.h"
#include "models/character/MvCharacter.h"
#include "ui/DrawPrimitive.h"
#include "ui/FlatTile.h"
#include "ui/StillSprite.h"
#include "ui/TextRenderer.h"
#include "ui/WindowManager.h"
#include "world/affairs/AffairStack.h"
#include "scenes/base/MainScene.h"
#include "world/services/SceneServices.h"

namespace
{
const float kWarpInFieldPi = 3.14159265f;
// Start of each phase, milliseconds.
const DWORD kWarpInFieldPhaseStart[5] = {0, 2000, 3500, 6500, 8000};
const DWORD kWarpInFieldEnd = 8000;
const DWORD kWarpInFieldWhite = 0x00FFFFFF;
// The player's state flag the warp clears at its dark phase.
const DWORD kWarpInFieldStateFlag = 2;

int WarpInFieldPhaseOf(DWORD t)
{
    if (t < 2000)
        return 0;
    if (t < 3500)
        return 1;
    if (t < 6500)
        return 2;
    if (t < 8000)
        return 3;
    return 4;
}
}  // namespace

CWarpInFieldWindow::CWarpInFieldWindow()
    : m_elapsed(0),
      m_textAlphaFactor(1.0f),
      m_textX(0),
      m_textY(0),
      m_colour(0xFF000000),
      m_pTile(NULL),
      m_bRunning(FALSE),
      m_phase(0),
      m_stopPhase(4),
      m_textAlpha(0),
      m_bOpen(FALSE)
{
}

CWarpInFieldWindow::~CWarpInFieldWindow()
{
    Close();
}

void CWarpInFieldWindow::ResetSequence()
{
    m_elapsed = 0;
    m_textAlphaFactor = 1.0f;
    m_colour = 0xFF000000;
    m_bRunning = TRUE;
    m_phase = 0;
    m_stopPhase = 4;
    m_textAlpha = 0;
}

BOOL CWarpInFieldWindow::Open()
{
    if (m_bOpen)
        return TRUE;
    ResetSequence();
    RECT screen;
    CDxWindowManager::GetScreenRect(&screen);
    m_bOpen = CDxWindow::Create(&screen, kTopLevel, kStyle, kWindowId, CDxWindowManager::GetDesktopRoot());
    if (m_bOpen)
        ShowWindow(0);
    return m_bOpen;
}

void CWarpInFieldWindow::Close()
{
    if (!m_bOpen)
        return;
    m_bOpen = FALSE;
    m_pTile = NULL;
    DestroyWindow();
}

void CWarpInFieldWindow::SetText(const wchar_t* text)
{
    m_text = text ? text : L"";
    RECT screen;
    CDxWindowManager::GetScreenRect(&screen);
    const int width = screen.right - screen.left;
    const int height = screen.bottom - screen.top;
    const int textWidth = CalcTextWidth(m_text, width, 0);
    m_textX = (width - textWidth) / 2;
    m_textY = height * 2 / 5;
}

void CWarpInFieldWindow::RestartAtPhase(int phase)
{
    if (phase < 0)
        phase = 0;
    if (phase > 4)
        phase = 4;
    m_elapsed = kWarpInFieldPhaseStart[phase];
}

int CWarpInFieldWindow::StepSequence(DWORD elapsedMs)
{
    const DWORD t = m_elapsed;
    const int phaseBefore = m_phase;
    int alpha = 0;
    m_textAlpha = 0;
    if (t < 2000)
    {
        alpha = 0;
    }
    else if (t < 3500)
    {
        alpha = (int)((t - 2000) * 255 / 1500);
        if (m_textAlphaFactor >= 1.0f)
            m_textAlphaFactor = 0.0f;
    }
    else if (t < 6500)
    {
        alpha = 255;
        const float a = sinf((t - 3500) * kWarpInFieldPi / 3000.0f) * 400.0f;
        m_textAlpha = a > 255.0f ? 255 : (a < 0.0f ? 0 : (int)a);
    }
    else if (t < 8000)
    {
        alpha = 255 - (int)((t - 6500) * 255 / 1500);
        if (m_textAlphaFactor <= 0.0f)
            m_textAlphaFactor = 1.0f;
    }
    m_phase = WarpInFieldPhaseOf(t);
    if (m_phase != phaseBefore && phaseBefore == m_stopPhase)
        m_bRunning = FALSE;  // holds the picture
    m_elapsed = t + elapsedMs;
    return alpha;
}

void CWarpInFieldWindow::Update(DWORD elapsedMs)
{
    if (!m_bRunning)
    {
        CMvBaseWindow::Update(elapsedMs);
        return;
    }
    CMvDrawLink* link = GetClientLink();
    const DWORD t = m_elapsed;
    const int alpha = StepSequence(elapsedMs);
    if (link != NULL)
    {
        link->RemoveAll(TRUE);
        RECT screen;
        link->GetScreenRect(&screen);
        const DWORD colour = (m_colour & 0x00FFFFFF) | ((DWORD)alpha << 24);
        m_pTile = link->AddTile(&screen, 0, colour);
        if (WarpInFieldPhaseOf(t) == 2 && !m_text.IsEmpty())
            link->AddText(m_text, m_textX, m_textY, 1, kWarpInFieldWhite | ((DWORD)m_textAlpha << 24), 0);
    }
    CMvBaseWindow::Update(elapsedMs);
}

CWarpInField::CWarpInField()
    : m_bRunning(FALSE), m_bPending(FALSE), m_lastPhase(0), m_targetPhase(4), m_affairId(kNoAffair), m_delay(0.0f)
{
}

void CWarpInField::Start()
{
    m_window.Close();
    m_lastPhase = 0;
    m_targetPhase = 4;
    m_affairId = kNoAffair;
    m_bPending = FALSE;
    m_delay = 0.0f;
    m_bRunning = TRUE;
}

void CWarpInField::StartWithText(const wchar_t* text)
{
    Start();
    if (GetMainScene() != NULL && !m_window.IsOpen() && m_window.Open())
        m_window.SetText(text);
}

void CWarpInField::StartWithColour(DWORD colour)
{
    Start();
    if (GetMainScene() != NULL && !m_window.IsOpen() && m_window.Open())
        m_window.SetColour(colour);
}

void CWarpInField::SetTarget(int phase, DWORD affairId, float delay)
{
    m_targetPhase = phase;
    m_affairId = affairId;
    m_delay = delay;
    if (m_window.IsOpen())
        m_window.m_stopPhase = phase;
}

BOOL CWarpInField::IsFinished() const
{
    if (!IsActive() || m_bPending)
        return TRUE;
    return m_window.m_phase < 2;
}

void CWarpInField::Reset()
{
    m_window.Close();
    m_bRunning = FALSE;
    m_bPending = FALSE;
    m_lastPhase = 0;
    m_targetPhase = 4;
    m_affairId = kNoAffair;
    m_delay = 0.0f;
}

void CWarpInField::Update(float elapsed)
{
    if (m_bRunning)
    {
        if (!m_window.IsOpen())
        {
            Reset();
            return;
        }
        // The window's phase is that of the time before its last step; once
        // its time has reached the end the sequence is over (phase 4), so a
        // target of phase 4 is reached although the window closes here.
        int phase = m_window.m_phase;
        if (m_window.m_elapsed >= kWarpInFieldEnd)
        {
            m_window.Close();
            phase = 4;
        }
        if (phase == m_lastPhase)
            return;
        m_lastPhase = phase;
        if (phase == 2)
        {
            CMvCharacter* player = GetCharacterWorld().GetPlayerCharacter();
            if (player != NULL)
                player->m_stateFlags &= ~kWarpInFieldStateFlag;
        }
        if (phase == m_targetPhase)
        {
            if (m_affairId == kNoAffair)
            {
                Reset();
                return;
            }
            CMvCharacter* player = GetCharacterWorld().GetPlayerCharacter();
            GetAffairStack().PushAffair(player != NULL ? player->GetID() : 0, (WORD)m_affairId, 0);
            m_bRunning = FALSE;
            m_bPending = TRUE;
        }
        return;
    }
    if (m_bPending)
    {
        m_delay -= elapsed;
        if (m_delay <= 0.0f)
        {
            m_bPending = FALSE;
            m_bRunning = TRUE;
            if (m_window.IsOpen())
            {
                m_window.RestartAtPhase(m_window.m_phase);
                m_window.m_bRunning = TRUE;
            }
        }
        return;
    }
    m_window.Close();
}

CWarpInField& GetWarpInField()
{
    static CWarpInField warp;
    return warp;
}

namespace
{
struct SDownloadLetter
{
    int x;
    int y;
    int image;
};
const SDownloadLetter kDownloadLetters[10] = {{-133, -29, 1214}, {-100, -17, 1215}, {-73, -17, 1216},
                                              {-24, -29, 1217},  {0, -17, 1215},    {28, -17, 1218},
                                              {54, -29, 1219},   {84, -29, 1220},   {98, -17, 1221},
                                              {124, -16, 1222}};
const float kDownloadDegToRad = 3.14159265f / 180.0f;
const int kDownloadBarWidth = 275;

float DownloadSin(float degrees)
{
    return sinf(degrees * kDownloadDegToRad);
}

int DownloadStarOffset()
{
    const int v = rand() % 30;
    return v >= 15 ? 14 - v : v;
}

DWORD DownloadAlpha(float fade)
{
    const int a = fade >= 255.0f ? 255 : (fade <= 0.0f ? 0 : (int)fade);
    return (DWORD)a << 24;
}
}  // namespace

CDownloadScreen::CDownloadScreen()
    : m_bActive(FALSE),
      m_angle(0.0f),
      m_pLink(NULL),
      m_bProgressShown(FALSE),
      m_total(0),
      m_done(0),
      m_walker(0.0f),
      m_messageId(0),
      m_halfWidth(0),
      m_halfHeight(0)
{
    m_fade[0] = m_fade[1] = m_fade[2] = 0.0f;
    Reset();
}

void CDownloadScreen::Reset()
{
    m_angle = 0.0f;
    m_fade[0] = m_fade[1] = m_fade[2] = 0.0f;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 30; ++i)
        {
            const BOOL left = i < 15;
            const int x = row == 0 ? (left ? rand() % 110 - 250 : rand() % 110 + 156)
                                   : (left ? rand() % 220 - 360 : rand() % 220 + 156);
            m_stars[row][i].x = x;
            m_stars[row][i].y = DownloadStarOffset();
        }
    m_messageId = 0;
    m_walker = 0.0f;
    m_total = 0;
    m_done = 0;
}

void CDownloadScreen::SetProgressTotal(DWORD total, int messageId)
{
    m_total = total;
    m_messageId = messageId;
    m_bProgressShown = TRUE;
}

void CDownloadScreen::SetProgressDone(DWORD done)
{
    if (m_bProgressShown)
        m_done = done;
}

void CDownloadScreen::Update(C3DDevice* device, float elapsed)
{
    if (!m_bActive || m_pLink == NULL || device == NULL)
        return;
    Step((int)device->GetBackBufferWidth(), (int)device->GetBackBufferHeight(), elapsed);
}

void CDownloadScreen::Step(int width, int height, float e)
{
    if (!m_bActive)
        return;
    CMvDrawLink* link = m_pLink;
    m_halfWidth = width / 2;
    m_halfHeight = height / 2;
    const int cx = m_halfWidth;
    const int cy = m_halfHeight;
    if (link != NULL)
    {
        link->RemoveAll(TRUE);
        const RECT screen = {0, 0, width, height};
        link->SetRect(&screen);
        link->SetOffsetXY(0, 0);
        link->AddTile(&screen, 0, 0xFF000000);
    }

    if (m_angle <= 0.0f)
        m_angle += 360.0f;
    if (m_fade[0] < 255.0f)
        m_fade[0] += e * 127.5f;

    if (link != NULL)
        for (const SDownloadLetter& letter : kDownloadLetters)
        {
            const int up1 = (int)(DownloadSin(m_angle + 133.0f + letter.x) * 10.0f);
            const int up2 = (int)(DownloadSin(m_angle + 313.0f + letter.x) * 10.0f);
            const DWORD a = DownloadAlpha(m_fade[0]);
            link->AddSprite(letter.image, cx + letter.x, cy + letter.y - up1, 6, 0x00FFFFFF | a);
            link->AddSprite(letter.image, cx + letter.x, cy + letter.y - up2, 4,
                            0x00FFFFFF | DownloadAlpha(m_fade[0] / 2.0f));
        }

    if (m_fade[2] >= 255.0f)
    {
        m_fade[1] += e * 127.5f;
        if (link != NULL)
            for (int i = 0; i < 30; ++i)
                for (int row = 0; row < 2; ++row)
                {
                    const SStar& star = m_stars[row][i];
                    const float s = DownloadSin(m_angle + (row == 0 ? 313.0f : 133.0f) + star.x);
                    const BYTE b = (BYTE)(int)(s * 200.0f + 55.0f);
                    const float fade = m_fade[1] > 255.0f ? 255.0f : m_fade[1];
                    const DWORD alpha = (DWORD)(fade * b / 255.0f);
                    link->AddSprite(row == 0 ? 1224 : 1223, cx + star.x, cy + star.y - (int)(s * 10.0f),
                                    row == 0 ? 3 : 2, (alpha << 24) | ((DWORD)b << 16) | ((DWORD)b << 8) | b);
                }
    }

    if (m_fade[0] >= 255.0f)
    {
        m_fade[2] += e * 127.5f;
        if (link != NULL)
        {
            static const float bands[4] = {0.0f, 0.38f, 0.69f, 1.0f};
            static const DWORD colours[4] = {0x000000, 0x030A20, 0x15215C, 0x106FA7};
            const DWORD a = DownloadAlpha(m_fade[2]);
            for (int i = 0; i < 3; ++i)
            {
                const RECT band = {0, (LONG)(bands[i] * height), width, (LONG)(bands[i + 1] * height)};
                CFlatTile* tile = link->AddTile(&band, 1, a | colours[i]);
                const DWORD corners[4] = {a | colours[i], a | colours[i], a | colours[i + 1], a | colours[i + 1]};
                tile->SetCornerColors(corners);
            }
        }
    }

    if (m_bProgressShown && m_fade[2] > 255.0f)
    {
        float walkerX;
        if (m_total == 0)
        {
            m_walker += width / 100.0f * 3.0f * e;
            if (m_walker >= width + width * 0.06f)
                m_walker = 0.0f;
            walkerX = m_walker - width * 0.03f;
        }
        else
        {
            if (m_walker <= (float)m_done / (float)m_total * kDownloadBarWidth)
                m_walker += 1.0f;
            walkerX = (float)(cx - 133) + m_walker;
        }
        if (link != NULL)
        {
            const int bob = (int)(DownloadSin(m_angle + m_walker) * 10.0f);
            link->AddStillSprite(2, 99, 1901, (int)walkerX, cy - 50 - bob, 505, 0xFFFFFFFF, 0.0f, 0, 0);
            if (m_total > 0)
            {
                const int filled = (int)((double)m_done / m_total * kDownloadBarWidth);
                link->AddSprite(116, cx - 133, cy + 100, 7, 0xFFFFFFFF);
                CSprite* fill = link->AddSprite(119, cx - 133, cy + 100, 8, 0xFFFFFFFF);
                if (fill != NULL)
                    fill->SetSize(filled < 0 ? 0 : filled, 12);
            }
            if (m_messageId != 0)
            {
                const LPCWSTR text = GetMessageText((UINT)m_messageId);
                const int w = CalcTextWidth(text, width, 0);
                link->AddText(text, cx - w / 2, cy + 150, 9, 0xFFFFFFFF, 0);
            }
        }
    }

    m_angle -= e * 180.0f;
}

void CDownloadScreen::Render()
{
    if (m_bActive && m_pLink != NULL)
        m_pLink->Draw();
}

void CDownloadScreen::CreateLink(C3DDevice* device)
{
    (void)device;
    if (m_pLink == NULL)
        m_pLink = new CMvDrawLink;
}

void CDownloadScreen::ReleaseLink()
{
    if (m_pLink == NULL)
        return;
    m_pLink->RemoveAll(TRUE);
    delete m_pLink;
    m_pLink = NULL;
}

CDownloadScreen& GetDownloadScreen()
{
    static CDownloadScreen screen;
    return screen;
}
