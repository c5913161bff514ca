// The cut-ins: short pictures over the scene that a click or Esc can skip
// once they have been shown their minimum time.
#pragma once

class CCutInList
{
public:
    CCutInList() : m_bCurrent(FALSE), m_bSkippable(FALSE) { SetRectEmpty(&m_rect); }
    // Ends the current cut-in when it has been shown its minimum time.
    BOOL Skip();
    // Skips the current cut-in when the point lies on it; TRUE when taken.
    BOOL OnClick(int x, int y);
    void DrawCurrent();

    BOOL m_bCurrent;
    BOOL m_bSkippable;
    RECT m_rect;
};

CCutInList& GetCutInList();
