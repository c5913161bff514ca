// The input method's candidate list as the game draws it: a 112-pixel-wide
// panel of up to 20 numbered rows of at most five characters, a highlight on
// the selection, the selection's number over the total, and two page buttons.
// Not a window of the tree: it draws through two links of its own after every
// window, and the edit box that owns it hands it the mouse.
#pragma once

#include <windows.h>

#include <vector>

class CMvDrawLink;
class CMvEditBox;
class CImageFont;
class CSprite;
class CFlatTile;

class CImeCandidatePanel
{
public:
    enum
    {
        kWidth = 112,
        kRowHeight = 18,
        kMaxRows = 20,
        kTextChars = 6,
    };
    enum EPress
    {
        kPressPrevious = 0,
        kPressNext = 1,
        kPressList = 2,
        kPressNone = 3,
    };

    CImeCandidatePanel();
    ~CImeCandidatePanel();

    BOOL Create(int x, int y, CMvEditBox* owner);
    void Destroy();
    // TRUE when every text must be filled again.
    BOOL SetCandidates(UINT count, UINT selection, UINT pageStart, UINT pageSize);
    void SetCandidateText(UINT index, LPCWSTR text);
    void Refresh();
    // cursor: the last mouse point the window manager saw, in screen
    // coordinates (the edit box hands it over from its mouse tracker).
    void UpdatePress(POINT cursor);
    void Draw();
    void OnLButtonDown(POINT screenPt);
    void OnLButtonUp();

    const RECT& GetRect() const { return m_rect; }
    UINT GetCount() const { return m_nCount; }
    UINT GetSelection() const { return m_nSelection; }
    UINT GetPageStart() const { return m_nPageStart; }
    UINT GetPageSize() const { return m_nPageSize; }
    UINT GetPressState() const { return m_nPress; }
    const WCHAR* GetText(UINT index) const;
    CMvDrawLink* GetListLink() const { return m_pListLink; }
    CMvDrawLink* GetFrameLink() const { return m_pFrameLink; }
    // The candidate a screen point hits, -1 for none.
    int HitRow(POINT screenPt) const;

private:
    void ChangePage(int delta);
    void Select(UINT index);
    int HitButton(POINT screenPt) const;
    void ShowButton(int button, BOOL pressed);

    RECT m_rect;
    CMvDrawLink* m_pListLink;
    CMvDrawLink* m_pFrameLink;
    BOOL m_bDirty;
    UINT m_nCount;
    UINT m_nSelection;
    UINT m_nPageStart;
    std::vector<WCHAR> m_texts;
    UINT m_nPageSize;
    CFlatTile* m_pHighlight;
    CImageFont* m_rowTexts[kMaxRows];
    CImageFont* m_rowNumbers[kMaxRows];
    CImageFont* m_pPosition;
    CSprite* m_previous[2];
    CSprite* m_next[2];
    UINT m_nPress;
    UINT m_nRepeat;
    CMvEditBox* m_pOwner;
};

// The main frame's last drawing step: the open panel, if any.
void DrawImeCandidatePanel();
