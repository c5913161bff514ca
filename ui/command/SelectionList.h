// The selection list: rows laid out top to bottom in a child window with its
// own scroll bars, the row under the cursor and the pressed row tracked, one
// selected row with a highlight bar, arrow-key moves, and notifications
// posted to the parent (0 click, 1 double click, 2 selection changed, 3 hover
// changed, 4 Enter, 5 Ctrl+click; the parameter is the row's item id). Only
// rows inside the view hold draw primitives: a row scrolled out gives its
// primitives back and builds them again when it comes into view.
#pragma once

#include <vector>

#include "ui/FlatTile.h"
#include "ui/ScrollBar.h"
#include "ui/WindowBrush.h"

class CDrawPrimitive;
class CDrawPrimitiveLink;
class CMvDrawLink;

class CSelectListItem
{
public:
    enum EState { kPressed = 0x10000, kDisabled = 0x20000 };

    // One entry of a row class's layout table.
    struct SPrimDef
    {
        int x;
        int y;
        DWORD flags;  // bit 0: (x, y) is the primitive's bottom-right corner
    };
    struct SPrim
    {
        CDrawPrimitive* prim;
        int x;
        int y;
        DWORD flags;
    };

    CSelectListItem();
    virtual ~CSelectListItem();

    // A row class places its primitives: Place, and when that finds none,
    // ClearPrims and make each at GetPrimPos.
    virtual void Render(const RECT* rowRect, CDrawPrimitiveLink* link) = 0;
    virtual void ReleasePrims();
    virtual void OnHover() {}
    virtual void Press() { m_state |= kPressed; }
    virtual void Release() { m_state &= ~static_cast<DWORD>(kPressed); }
    virtual BOOL Place(const RECT* rowRect, CDrawPrimitiveLink* link);

    void SetPrims(const SPrimDef* defs, int count);
    int ClearPrims();
    SPrim& GetPrim(int i) { return m_prims[static_cast<size_t>(i)]; }
    int GetPrimCount() const { return static_cast<int>(m_prims.size()); }
    POINT* GetPrimPos(POINT* out, int i) const;
    POINT* MovePrim(POINT* out, int i, int dx, int dy);
    BOOL GetScreenRect(RECT* out) const;
    static DWORD GetNumberColor(int n);

    DWORD GetState() const { return m_state; }
    void SetState(DWORD state) { m_state = state; }
    BOOL IsPressed() const { return (m_state & kPressed) != 0; }
    BOOL IsDisabled() const { return (m_state & kDisabled) != 0; }
    DWORD GetItemId() const { return m_itemId; }
    void SetItemId(DWORD id) { m_itemId = id; }
    const RECT& GetRowRect() const { return m_rowRect; }
    void SetRowRect(const RECT& rc) { m_rowRect = rc; }
    CDrawPrimitiveLink* GetOwnerLink() const { return m_pOwnerLink; }

protected:
    CDrawPrimitiveLink* m_pOwnerLink;
    DWORD m_state;
    DWORD m_itemId;
    RECT m_rowRect;
    std::vector<SPrim> m_prims;
};

// The rows in display order; the list owns them.
typedef std::vector<CSelectListItem*> CSelectListItemList;

class CListBaseChild : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CListBaseChild)

public:
    enum ECode { kClick = 0, kDoubleClick = 1, kSelChange = 2, kHoverChange = 3, kEnter = 4, kCtrlClick = 5 };
    enum EStyle
    {
        kStyleCursorAlways = 0x80,
        kStyleSelectable = 0x10000,
        kStyleLocked = 0x20000,
        kStyleKeepVScroll = 0x40000,
        kStyleCtrlClick = 0x80000,
    };
    enum { kVScrollId = 13000, kHScrollId = 13001, kBarWidth = 16 };

    explicit CListBaseChild(int rowHeight);
    ~CListBaseChild() override;

    BOOL Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent);
    BOOL CreateEx(const RECT* rect, DWORD style, UINT id, CDxWindow* parent, int margin, int inset);
    BOOL CreateEx3(const RECT* rect, DWORD style, UINT id, CDxWindow* parent, int marginX, int marginY, int rowGap);
    BOOL CreateEx4(const RECT* rect, DWORD style, UINT id, CDxWindow* parent, int marginX, int marginY, int rowGap,
                   int inset);

    void AddItem(CSelectListItem* row, int width);
    void InsertItemHead(CSelectListItem* row, int width);
    void RemoveItem(CSelectListItem* row);
    BOOL RemoveItemById(DWORD itemId);
    void RemoveItemAt(int index);
    void RemoveAllItems();
    int GetItemCount() const { return static_cast<int>(m_rows.size()); }
    CSelectListItem* GetItem(int index) const;
    void SetCurSel(int index);
    int GetCurSel() const { return m_nSelected; }
    CSelectListItem* GetSelectedItem() const { return GetItem(m_nSelected); }
    void EnsureSelVisible();
    int GetScrollPos();
    void SetScrollPos(int pos);
    void GetScrollState(int out[3]);
    void SetScrollState(const int in[3]);
    RECT* GetItemRect(RECT* out, DWORD itemId) const;
    CSelectListItem* ItemFromPoint(const POINT* pt) const;
    BOOL IsPointInItem(CSelectListItem* row, const POINT* pt) const;
    BOOL CreateScrollBar();
    void ShowSelection(BOOL show);
    int GetFirstRowBottom() const { return m_nMarginY + m_nRowHeight; }
    void PlaceHover();
    static void PlaySound(int id);
    BOOL IsValidIndex(int index) const { return index >= 0 && index < GetItemCount(); }
    void ScrollToIndex(int) {}
    void Refresh() {}

    CMvScrollV& GetVScroll() { return m_vScroll; }
    CMvScrollH& GetHScroll() { return m_hScroll; }
    CMvDrawLink* GetRowLink() const { return m_pRowLink; }
    CSelectListItem* GetHoverItem() const { return m_pHover; }
    CSelectListItem* GetPressedItem() const { return m_pPressed; }
    const RECT& GetContentRect() const { return m_rcContent; }
    BOOL IsDirty() const { return m_bDirty; }
    CSelectWordBrush& GetSelectionBar() { return m_selectionBar; }
    CSelectWordBrush& GetPressedBar() { return m_pressedBar; }
    CFlatTile& GetDisabledShade() { return m_shade; }

    void OnDestroy() override;
    void Draw() override;
    void UpdateShown(DWORD elapsedMs) override;
    void OnActivate(BOOL active) override;
    void OnEnable(BOOL enabled) override;
    void OnParentPosChanged(BOOL moved, BOOL sized) override;
    void OnActivateApp(BOOL active) override;
    BOOL OnLButtonDblClk(UINT flags, const POINT* pt) override;
    BOOL OnLButtonDown(UINT flags, const POINT* pt) override;
    BOOL OnLButtonUp(UINT flags, const POINT* pt) override;
    BOOL OnMouseMove(UINT flags, const POINT* pt) override;
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnHoverUpdate(BOOL over) override;
    void OnCreate() override;
    void OnWindowPosChanged(BOOL moved, BOOL sized) override;
    void OnVScroll(int id) override;
    void OnHScroll(int id) override;
    void CreateFrameBrush() override;
    void ReleaseDrawLinks() override;
    void ShowFocusCursor() override;

    virtual BOOL IsItemSelectable(int) { return TRUE; }
    virtual void UpdateLayout();
    virtual void OnItemHover(CSelectListItem*) {}

protected:
    BOOL IsSelectable() const { return (m_dwStyle & kStyleSelectable) != 0; }
    BOOL IsLocked() const { return (m_dwStyle & kStyleLocked) != 0; }
    BOOL HasParentToTell() const;
    void Post(UINT code, DWORD param);
    void Relayout();
    void PlaceSelection();
    void ClearHover();
    void CancelHover();
    int IndexOfItem(const CSelectListItem* row) const;
    BOOL IsSelectedItem(const CSelectListItem* row) const;
    void DeleteRow(CSelectListItem* row);
    void MoveSelection(int step);
    void ApplyOffset();
    void BarRect(int index, RECT* out) const;
    void ClientScreenRect(RECT* out) const;
    BOOL InLink(const CDrawPrimitive& p) const { return p.GetOwner() != NULL; }

    BOOL m_bDirty;
    int m_nRowHeight;
    RECT m_rcContent;
    CMvDrawLink* m_pRowLink;
    CSelectListItem* m_pHover;
    CSelectListItem* m_pNotifiedHover;
    CSelectListItem* m_pPressed;
    int m_nSelected;
    int m_nMarginX;
    int m_nMarginY;
    int m_nRowGap;
    int m_nInset;
    CSelectListItemList m_rows;
    CMvScrollV m_vScroll;
    CMvScrollH m_hScroll;
    CSelectWordBrush m_selectionBar;
    CSelectWordBrush m_pressedBar;
    CFlatTile m_shade;
};
