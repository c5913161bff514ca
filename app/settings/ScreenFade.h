// The two overlays drawn above everything else: the full-screen black fade
// that scenes use around a change, and the notice that tells the player how
// many full hours they have played. The fade fills its tile and the notice
// its strip each frame; the 2D layer draws what they hold.
#pragma once

#include <vector>

class CDX3DDevice;

const int kFadeLevelBlack = 1000;
const float kFadeSeconds = 0.35f;
const DWORD kPlayTimeNoticePeriodMs = 3600000;
const float kNoticePhaseSeconds = 3.0f;
const int kLoginStatePlaying = 3;

// What one frame's update needs of the application.
struct SFadeFrame
{
    int width;
    int height;
    float seconds;
    int loginState;
    BOOL screenshotRequested;
};

// A filled rectangle, a text or a sprite placed in an overlay.
struct SOverlayItem
{
    enum EKind { TILE, TEXT, SPRITE } kind;
    RECT rect;        // tile
    D3DCOLOR color;   // tile
    UINT id;          // text: message id; sprite: texture id
    int x, y;
    int number;       // text parameter
};

class CPlayTimeNotice
{
public:
    CPlayTimeNotice() { Reset(); }
    void Reset();
    // Returns TRUE when the phase changed.
    BOOL Update(float seconds);
    void Place(int width, int height);

    BOOL started;
    DWORD phase;  // 0 idle, 1 first text, 2 second text
    float phaseTime;
    DWORD lastMark;
    DWORD hours;
    BOOL linked;
    RECT strip;
    std::vector<SOverlayItem> items;
};

class CScreenFade
{
public:
    CScreenFade();

    void Create(CDX3DDevice* device);
    void Create(int width, int height);
    void Release();
    void Update(CDX3DDevice* device, float seconds);
    void Update(const SFadeFrame& frame);
    // The items to draw this frame: the fade's, then the notice's in login state 3.
    void Render(std::vector<SOverlayItem>* out) const;

    void StartBrighten() { m_direction = 0; }
    void StartDarken() { m_direction = 1; }
    void ResetClear();
    void ResetBlack();
    void SetRate(float rate) { m_rate = rate; }
    BOOL IsDarkening() const { return m_direction == 1 && m_level >= 1; }
    BOOL IsBrightening() const { return m_direction == 0 && m_level >= 1; }
    BOOL IsBlack() const { return m_level >= kFadeLevelBlack; }
    BOOL IsClear() const { return m_level < 1; }
    int GetLevel() const { return m_level; }
    CPlayTimeNotice& GetNotice() { return m_notice; }

    // Where the device form of Update finds the login state and the
    // screenshot request (the application installs them).
    void SetAppState(int (*loginState)(), BOOL (*screenshotRequested)());

private:
    DWORD m_direction;  // 1 darkening; 0 or 2 brightening
    float m_rate;
    int m_level;
    BOOL m_linked;
    int m_loginState;
    std::vector<SOverlayItem> m_items;
    CPlayTimeNotice m_notice;
    int (*m_pfnLoginState)();
    BOOL (*m_pfnScreenshot)();
};

CScreenFade& GetScreenFade();
