// Two full-screen presentations the main scene and the frame respect: the
// warp within a field (a timed fade to a colour with an optional line of
// text, queuing the affair that moves the player at a chosen phase) and the
// download screen shown while the data downloader fetches field or sound
// data.
#pragma once

#include <vector>

#include "ui/MvBaseWindow.h"

class CFlatTile;
class C3DDevice;

// The fade window: phases 0 (clear, to 2 s), 1 (darkening, to 3.5 s), 2 (the
// colour with the text, to 6.5 s), 3 (clearing, to 8 s) and 4 (over).
class CWarpInFieldWindow : public CMvBaseWindow
{
public:
    enum { kWindowId = 30220, kStyle = 0x180 };

    CWarpInFieldWindow();
    ~CWarpInFieldWindow() override;

    // Over the whole frame client area; FALSE when it could not be made.
    BOOL Open();
    void Close();
    BOOL IsOpen() const { return m_bOpen; }
    void ResetSequence();
    // Elapsed milliseconds; steps the sequence while it runs (the picture
    // only while the window has a draw link).
    void Update(DWORD elapsedMs) override;
    // Steps the sequence without drawing; the alpha of the tile.
    int StepSequence(DWORD elapsedMs);
    void RestartAtPhase(int phase);
    void SetText(const wchar_t* text);
    void SetColour(DWORD argb) { m_colour = argb; }

    DWORD m_elapsed;
    float m_textAlphaFactor;
    int m_textX;
    int m_textY;
    CStringW m_text;
    DWORD m_colour;
    CFlatTile* m_pTile;
    BOOL m_bRunning;
    int m_phase;
    int m_stopPhase;
    int m_textAlpha;  // the text's alpha of the last step (phase 2)

private:
    BOOL m_bOpen;
};

class CWarpInField
{
public:
    enum { kNoAffair = 521 };

    CWarpInField();
    void StartWithText(const wchar_t* text);
    void StartWithColour(DWORD colour);
    void SetTarget(int phase, DWORD affairId, float delay);
    // Elapsed seconds, every frame from the main scene.
    void Update(float elapsed);
    BOOL IsActive() const { return m_bRunning || m_bPending; }
    BOOL IsFinished() const;
    void Reset();

    BOOL m_bRunning;
    BOOL m_bPending;
    int m_lastPhase;
    int m_targetPhase;
    DWORD m_affairId;
    float m_delay;
    CWarpInFieldWindow m_window;

private:
    void Start();
};

CWarpInField& GetWarpInField();

// The download screen: a night-sea picture with floating letters and stars,
// a walker, a progress bar and a message.
class CDownloadScreen
{
public:
    CDownloadScreen();
    void Start() { m_bProgressShown = FALSE; }
    void Reset();
    void SetProgressTotal(DWORD total, int messageId);
    void SetProgressDone(DWORD done);
    // Builds the picture; elapsed seconds.
    void Update(C3DDevice* device, float elapsed);
    // The same for a screen of that size without a device or a draw link
    // (the draw link is filled only when it exists).
    void Step(int screenWidth, int screenHeight, float elapsed);
    void Render();
    void CreateLink(C3DDevice* device);
    void ReleaseLink();

    struct SStar
    {
        int x;
        int y;
    };

    BOOL m_bActive;
    float m_angle;
    float m_fade[3];
    CMvDrawLink* m_pLink;
    SStar m_stars[2][30];
    BOOL m_bProgressShown;
    DWORD m_total;
    DWORD m_done;
    float m_walker;
    int m_messageId;
    int m_halfWidth;
    int m_halfHeight;
};

CDownloadScreen& GetDownloadScreen();
