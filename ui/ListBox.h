// The plain text list box of the dialogs: one line of text per row, a
// current row and (with style 0x10000) several marked rows, vertical and,
// when a row is wider than the view, horizontal scrolling, clicks, double
// clicks, arrows and Enter. It posts 0 (current row changed, with the row),
// 1 (double click) and 2 (Enter) to its parent. Only rows in view hold text
// primitives.
#pragma once

#include <vector>

#include "ui/ScrollBar.h"

class CImageFont;
class CMvDrawLink;
class CSelectWordBrush;

struct CMvListItem
{
    BOOL selected;  // marked: drawn with the highlight bar
    DWORD data;
    DWORD color;
    int width;  // the text's pixel width
    CStringW text;
    CImageFont* textPrim;
    CSelectWordBrush* bar;
};

class CMvListBox : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CMvListBox)

public:
    enum ECode { kSelChange = 0, kDoubleClick = 1, kEnter = 2 };
    enum EStyle { kStyleMulti = 0x10000, kStyleNoSelect = 0x20000, kStyleQuietEnter = 0x40000 };
    enum { kRowHeight = 16, kBarWidth = 16, kVScrollId = 13000, kHScrollId = 13001 };

    CMvListBox();
    ~CMvListBox() override;

    BOOL Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent, int rowGap, int frameMode);
    void AddItem(LPCWSTR text, DWORD color, DWORD data);
    void AddString(LPCWSTR text) { AddItem(text, 0xFFFFFFFF, 0); }
    void AddStringData(LPCWSTR text, DWORD data) { AddItem(text, 0xFFFFFFFF, data); }
    void AddStringColor(LPCWSTR text, DWORD color) { AddItem(text, color, 0); }
    void SetItemText(int index, LPCWSTR text);
    void SetString(int index, LPCWSTR text) { SetItemText(index, text); }
    int DeleteItem(int index);
    void ResetContent();
    CMvListItem* GetItem(int index) const;
    LPCWSTR GetText(int index) const;
    void SetItemData(int index, DWORD data);
    DWORD GetItemData(int index) const;
    void SetItemColor(int index, DWORD color);
    DWORD GetItemColor(int index) const;
    BOOL IsValidIndex(int index) const { return index >= 0 && index < m_nCount; }
    int GetCount() const { return m_nCount; }
    int GetCurSel() const { return m_nCurrent; }

    void SetCurSel(int index);
    BOOL SelectByData(DWORD data);
    void SetSel(int index, BOOL select);
    void SelectRow(int index, BOOL clear, BOOL notify);
    BOOL IsSelected(int index) const;
    int GetSelCount() const;
    void EnsureVisible();
    int HitTestRow(const POINT* pt) const;
    int GetRowRect(int index, RECT* out) const;
    int GetContentRect(RECT* out) const;
    void GetViewRect(RECT* out) const;

    CMvScrollV& GetVScroll() { return m_vScroll; }
    CMvScrollH& GetHScroll() { return m_hScroll; }
    CMvDrawLink* GetDrawLink() const { return m_pLink; }
    BOOL IsDirty() const { return m_bDirty; }

    void OnDestroy() override;
    void Draw() override;
    void UpdateShown(DWORD elapsedMs) override;
    void OnParentPosChanged(BOOL moved, BOOL sized) override;
    BOOL OnLButtonDblClk(UINT flags, const POINT* pt) override;
    BOOL OnLButtonDown(UINT flags, const POINT* pt) override;
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnCreate() override;
    void OnWindowPosChanged(BOOL moved, BOOL sized) override;
    void OnVScroll(int id) override;
    void OnHScroll(int id) override;
    void CreateFrameBrush() override;
    void ReleaseDrawLinks() override;
    void ShowFocusCursor() override;

    virtual CSelectWordBrush* CreateSelectionBrush(const RECT* rect);
    virtual CImageFont* AddItemText(LPCWSTR text, DWORD color, int x, int y);

protected:
    BOOL HasParentToTell() const;
    void UnmarkAll();
    void UpdateScrollBars();
    void RemovePrims(CMvListItem* item);
    void ScrollBy(int delta);
    // The plain click: current, marked and told; the anchor follows.
    void ClickRow(int row);
    int Pitch() const { return m_nGap + kRowHeight; }
    int ClientWidth() const { return m_rcClient.right - m_rcClient.left; }
    int ClientHeight() const { return m_rcClient.bottom - m_rcClient.top; }

    int m_nCurrent;
    int m_nCount;
    int m_nAnchor;
    CMvDrawLink* m_pLink;
    std::vector<CMvListItem*> m_rows;
    CMvScrollV m_vScroll;
    CMvScrollH m_hScroll;
    DWORD m_selectionColor;
    BOOL m_bDirty;
    int m_nGap;
    int m_nFrameMode;
};
