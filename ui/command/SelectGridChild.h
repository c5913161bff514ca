// The selection grid: equal cells laid out row by row in a child window, the
// cell under the cursor tracked, the pressed cell shown pressed, and clicks
// and hover changes posted to the parent (0 click, 2 hover changed; the
// parameter is the cell's item id). Only cells inside the view hold draw
// primitives. The grid here is the part the creation pages use: no
// selection, keys or scroll bar yet.
#pragma once

#include <vector>

#include "ui/MvBaseWindow.h"

class CDrawPrimitive;
class CDrawPrimitiveLink;
class CMvDrawLink;

class CSelectGridItem
{
public:
    enum EState { kPressed = 0x10000, kDisabled = 0x20000 };
    enum EPrimFlag
    {
        kPrimBottomRight = 0x1,  // (x, y) is the primitive's bottom-right corner
        kPrimMovesPressed = 0x2, // moves by (+2, +2) while the cell is pressed
        kPrimHitTest = 0x4,      // the cell reacts to the mouse over it
    };
    enum { kPressShift = 2 };

    struct SPrimDef
    {
        int x;
        int y;
        DWORD flags;
    };
    struct SPrim
    {
        CDrawPrimitive* prim;
        int x;
        int y;
        DWORD flags;
    };

    CSelectGridItem();
    virtual ~CSelectGridItem();

    // A cell class places its primitives: Place, and when that finds none,
    // ClearPrims and make each at GetPrimPos.
    virtual void Render(const RECT* cellRect, CDrawPrimitiveLink* link) = 0;
    virtual void ReleasePrims();
    // pt in content coordinates; a pressed cell is hit at its unpressed place too.
    virtual BOOL HitTestPrim(const POINT* pt) const;
    virtual void OnHover() {}
    virtual void Press();
    virtual void Release();
    virtual BOOL Place(const RECT* cellRect, CDrawPrimitiveLink* link);

    void SetPrims(const SPrimDef* defs, int count);
    int ClearPrims();
    SPrim& GetPrim(int i) { return m_prims[static_cast<size_t>(i)]; }
    const SPrim& GetPrim(int i) const { return m_prims[static_cast<size_t>(i)]; }
    int GetPrimCount() const { return static_cast<int>(m_prims.size()); }
    POINT* GetPrimPos(POINT* out, int i) const;
    BOOL GetScreenRect(RECT* out) const;

    DWORD GetState() const { return m_state; }
    BOOL IsPressed() const { return (m_state & kPressed) != 0; }
    BOOL IsDisabled() const { return (m_state & kDisabled) != 0; }
    DWORD GetItemId() const { return m_itemId; }
    void SetItemId(DWORD id) { m_itemId = id; }
    const RECT& GetCellRect() const { return m_cellRect; }
    void SetCellRect(const RECT& rc) { m_cellRect = rc; }
    CDrawPrimitiveLink* GetOwnerLink() const { return m_pOwnerLink; }

protected:
    void MovePressed(int d);

    CDrawPrimitiveLink* m_pOwnerLink;
    DWORD m_state;
    DWORD m_itemId;
    RECT m_cellRect;
    std::vector<SPrim> m_prims;
};

// The cells in display order; the grid owns them.
typedef std::vector<CSelectGridItem*> CSelectGridItemList;

class CSelectGridChild : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CSelectGridChild)

public:
    enum ECode { kClick = 0, kHoverChange = 2 };
    enum EStyle
    {
        kStyleNoFrame = 0x20000,
        kStyleSound1557 = 0x200000,
        kStyleSound1556 = 0x400000,
    };

    CSelectGridChild(int cellWidth, int cellHeight, int frameWidth, int frameHeight);
    ~CSelectGridChild() override;

    BOOL Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent);
    void AddItem(CSelectGridItem* cell);
    void RemoveAllItems();
    int GetItemCount() const { return static_cast<int>(m_cells.size()); }
    CSelectGridItem* GetItem(int index) const;
    // The first cell at a client point whose hit-testable primitives take it.
    CSelectGridItem* ItemFromPoint(const POINT* pt) const;
    // The vertical scroll position (0 without a scroll bar).
    int GetScrollPos() const { return 0; }

    void OnCreate() override;
    void OnDestroy() override;
    void Draw() override;
    void UpdateShown(DWORD elapsedMs) override;
    void OnActivate(BOOL active) override;
    void OnActivateApp(BOOL active) override;
    void OnParentPosChanged(BOOL moved, BOOL sized) override;
    void OnWindowPosChanged(BOOL moved, BOOL sized) override;
    BOOL OnLButtonDown(UINT flags, const POINT* pt) override;
    BOOL OnLButtonUp(UINT flags, const POINT* pt) override;
    BOOL OnMouseMove(UINT flags, const POINT* pt) override;
    void OnHoverUpdate(BOOL over) override;
    void CreateFrameBrush() override;
    void ReleaseDrawLinks() override;

    // Hover changed (NULL: the cursor left every cell).
    virtual void OnItemHover(CSelectGridItem*) {}
    virtual void UpdateLayout();

    CMvDrawLink* GetCellLink() const { return m_pCellLink; }
    CSelectGridItem* GetHoverItem() const { return m_pHover; }

protected:
    BOOL HasParentToTell() const;
    void Post(UINT code, DWORD param);
    void CancelHover();
    int ClickSound() const;

    BOOL m_bDirty;
    int m_nCellWidth;
    int m_nCellHeight;
    int m_nFrameWidth;
    int m_nFrameHeight;
    CMvDrawLink* m_pCellLink;
    CSelectGridItem* m_pHover;
    CSelectGridItem* m_pNotifiedHover;
    CSelectGridItem* m_pPressed;
    int m_nMarginLeft;
    int m_nMarginTop;
    int m_nColumnGap;
    int m_nRowGap;
    CSelectGridItemList m_cells;
};
