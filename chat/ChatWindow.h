// The chat window as the frame drives it: created by the frame at the engine
// start, switched between channels (0 to 8), its input lines focused and
// filled, folded while a command runs. A minimal version that keeps its state
// and records what it is asked (to a service-call observer) until the chat subsystem is built.
#pragma once

class CChatWindow
{
public:
    enum { kChannelCount = 9, kFoldedHeight = 160, kTellChannel = 7 };

    CChatWindow();
    virtual ~CChatWindow();

    // The window (style 0x202) in the rectangle with the window id.
    BOOL Create(const RECT& rect, UINT id);
    void Destroy();
    BOOL IsCreated() const { return m_bCreated; }
    BOOL IsShown() const { return m_bShown; }
    BOOL IsEnabled() const { return m_bEnabled; }

    // Activates the window when not active and focuses its input line.
    void FocusInput();
    void SetInputText(LPCWSTR text);
    // Switches the channel and its room or target name, activates the window
    // and focuses that channel's input line.
    void SetChannel(int channel, LPCWSTR name);
    int GetChannel() const { return m_nChannel; }
    // Activates, marks the tell channel, puts the text into the name line and
    // focuses the input line.
    void StartInput(LPCWSTR text);
    BOOL IsInputFocused() const { return m_bInputFocused; }
    BOOL IsAnyEditFocused() const { return m_bInputFocused || m_bOtherEditFocused; }
    BOOL IsActive() const { return m_bActive; }
    // No modal window, created, shown and not disabled.
    BOOL CanTakeInput() const;
    void Fold();
    void Unfold();
    void SetFoldMode(int value);
    // SW_SHOW / SW_HIDE, as the world scenes show and hide it.
    void ShowWindow(int command) { m_bShown = command != SW_HIDE; }
    // Moves the window to the bottom left of the screen, margin pixels in
    // from both edges, never above the top.
    void AlignBottomLeft(const RECT& screen, int margin);
    // Calls the window's command handler at once.
    void SendCommand(UINT id, int code, LPARAM param);

    BOOL m_bCreated;
    BOOL m_bShown;
    BOOL m_bEnabled;
    BOOL m_bActive;
    BOOL m_bInputFocused;
    BOOL m_bOtherEditFocused;
    int m_nChannel;
    CStringW m_strInput;
    CStringW m_strName;
    RECT m_rect;
    UINT m_nId;
    int m_nFoldMode;
    int m_nUnfoldedHeight;
};
