// Scroll bars: the small control every scrolling list, grid, text box, drop
// list and chat log scrolls with. Two arrows, a track and a proportional
// thumb, all primitives of the bar's client link. The bar keeps a range, a
// page, a position and a line step; the player moves the position with the
// arrows (held arrows repeat by frames), track presses (a page at a time
// until the thumb reaches the press point), thumb drags and the wheel, and
// the parent hears of each such change through OnVScroll or OnHScroll with
// the bar's id, called at once. The owner's setters never call back.
#pragma once

#include "ui/FlatTile.h"
#include "ui/MvBaseWindow.h"

// The record of Create and SetScrollInfo.
struct SScrollRange
{
    int range;
    int page;
    int position;
    int lineStep;
};

class CScrollDecoration;

// The press in progress.
struct SScrollRepeat
{
    enum EPart { kFirstArrow = 0, kSecondArrow = 1, kThumb = 2, kTrackBefore = 3, kTrackAfter = 4, kNone = 5 };

    int part;
    CScrollDecoration* piece;  // NULL for the track
    BOOL active;               // FALSE while the cursor is off the pressed part
    int ticks;                 // frames since the press
    POINT point;               // client coordinates; for the thumb the last applied drag point
};

// A piece of a scroll bar: a sprite with a pressed and a disabled state,
// drawn as a few textured quads of the graphic manager's images.
class CScrollDecoration : public CSprite
{
public:
    enum { kPressed = 0x1, kDisabled = 0x80000000u };

    CScrollDecoration() : m_state(0), m_quads(0) {}

    BOOL Render(const RECT* linkRect, const RECT* viewRect) override;
    void BuildGeometry(BOOL force) override;

    DWORD GetState() const { return m_state; }
    void SetPressed(BOOL on);
    void SetDisabled(BOOL on);
    BOOL IsPressed() const { return (m_state & kPressed) != 0; }
    BOOL IsDisabled() const { return (m_state & kDisabled) != 0; }

    struct SQuad
    {
        float x, y, w, h;
        int image;
        DWORD color;
    };
    enum { kMaxQuads = 3 };

protected:
    // The quads drawn now, over the screen rectangle l, t, r, b.
    virtual int BuildQuads(float l, float t, float r, float b, SQuad* out) const = 0;

    DWORD m_state;
    int m_quads;
};

// An arrow: the normal, pressed (image + 1) or disabled (image + 2) face.
class CScrollSpin : public CScrollDecoration
{
public:
    virtual DWORD GetDisabledColor() const { return m_colors[0]; }

protected:
    int BuildQuads(float l, float t, float r, float b, SQuad* out) const override;
};

// The thumb: a middle piece and 8-pixel caps; the caps take their at-start
// and at-end faces (image + 3, image + 4) while the thumb touches an end.
class CScrollDrag : public CScrollDecoration
{
public:
    CScrollDrag() : m_bAtStart(TRUE), m_bAtEnd(TRUE) {}
    void SetEnds(BOOL atStart, BOOL atEnd);
    BOOL IsAtStart() const { return m_bAtStart; }
    BOOL IsAtEnd() const { return m_bAtEnd; }

protected:
    BOOL m_bAtStart;
    BOOL m_bAtEnd;
};

class CScrollVDrag : public CScrollDrag
{
protected:
    int BuildQuads(float l, float t, float r, float b, SQuad* out) const override;
};

class CScrollHDrag : public CScrollDrag
{
protected:
    int BuildQuads(float l, float t, float r, float b, SQuad* out) const override;
};

class CMvScroll : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CMvScroll)

public:
    enum { kArrowLength = 16, kMinThumb = 16, kStripWidth = 8 };

    CMvScroll();
    ~CMvScroll() override;

    BOOL Create(const RECT* rect, UINT id, const SScrollRange* init, CDxWindow* parent);
    void SetScrollInfo(const SScrollRange* info);
    void SetRange(int range, int page);
    void SetPos(int pos);
    int ScrollBy(int delta);
    void SetRepeatIntervals(int lineFrames, int pageFrames);

    int GetRange() const { return m_nRange; }
    int GetPage() const { return m_nPage; }
    int GetPos() const { return m_nPos; }
    int GetLineStep() const { return m_nLineStep; }
    const SScrollRepeat* GetRepeat() const { return m_pRepeat; }
    CScrollSpin* GetFirstArrow() const { return m_pFirstArrow; }
    CScrollSpin* GetSecondArrow() const { return m_pSecondArrow; }
    CScrollDrag* GetThumb() const { return m_pThumb; }

    void OnDestroy() override;
    void Update(DWORD elapsedMs) override;
    void OnActivate(BOOL active) override;
    void OnActivateApp(BOOL active) override;
    BOOL OnLButtonDown(UINT flags, const POINT* pt) override;
    BOOL OnLButtonUp(UINT flags, const POINT* pt) override;
    BOOL OnMouseMove(UINT flags, const POINT* pt) override;
    BOOL OnMouseWheel(UINT flags, short delta, const POINT* pt) override;
    void CreateFrameBrush() override {}
    void ReleaseDrawLinks() override;

    virtual void UpdateThumb();
    virtual void NotifyParent() {}
    virtual void OnThumbDrag(const POINT*) {}
    // 3 before the thumb, 4 after it, 5 on it or without a thumb.
    virtual int HitTestPart(const POINT*) { return SScrollRepeat::kNone; }

protected:
    void EndPress();
    void SetPressActive(BOOL active);
    int Clamp(int pos) const;
    // The step used in divisions: at least 1.
    int SafeStep() const { return m_nLineStep < 1 ? 1 : m_nLineStep; }
    // Adds the four pieces to the client link with these images.
    void AddPieces(int firstArrow, int secondArrow, int thumbImage, int stripImage, CScrollDrag* thumb);
    // Lays the pieces along the bar; vertical when the axis is y.
    void Layout(BOOL vertical);
    void OnThumbDragAlong(const POINT* pt, BOOL vertical);
    int HitTestPartAlong(const POINT* pt, BOOL vertical) const;
    int PixelToUnits(int pixels, int trackLength) const;

    int m_nRange;
    int m_nPage;
    int m_nPos;
    int m_nLineStep;
    CScrollSpin* m_pFirstArrow;
    CScrollSpin* m_pSecondArrow;
    CScrollDrag* m_pThumb;
    CSprite* m_pTrack;
    SScrollRepeat* m_pRepeat;
    int m_nLineRepeat;
    int m_nPageRepeat;
};

class CMvScrollV : public CMvScroll
{
    DECLARE_DYNAMIC(CMvScrollV)

public:
    void OnCreate() override;
    void OnWindowPosChanged(BOOL moved, BOOL sized) override;
    void UpdateThumb() override;
    void NotifyParent() override;
    void OnThumbDrag(const POINT* pt) override { OnThumbDragAlong(pt, TRUE); }
    int HitTestPart(const POINT* pt) override { return HitTestPartAlong(pt, TRUE); }
};

class CMvScrollH : public CMvScroll
{
    DECLARE_DYNAMIC(CMvScrollH)

public:
    void OnCreate() override;
    void OnWindowPosChanged(BOOL moved, BOOL sized) override;
    void UpdateThumb() override;
    void NotifyParent() override;
    void OnThumbDrag(const POINT* pt) override { OnThumbDragAlong(pt, FALSE); }
    int HitTestPart(const POINT* pt) override { return HitTestPartAlong(pt, FALSE); }
};
