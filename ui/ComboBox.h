// The drop list of the selection boxes: a top-level popup with one 20-pixel
// row per item, a hover bar under the row under the mouse, a vertical scroll
// bar, widened to its widest item. It posts 0 (row under the mouse changed,
// with its data or 0), 1 (a row chosen, with its data) and 2 (closed) to its
// parent; the owner destroys it after 1 or 2.
#pragma once

#include <vector>

#include "ui/ScrollBar.h"

class CMvDrawLink;
class CSelectWordBrush;

struct CMvComboItem
{
    BOOL enabled;
    DWORD data;
    DWORD color;
    RECT rect;  // in the items link's content coordinates
    int image;  // drawn before the text; -1 none
    CStringW text;
};

class CMvComboBox : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CMvComboBox)

public:
    enum ECode { kHover = 0, kChosen = 1, kClosed = 2 };
    enum { kRowPitch = 20, kRowHeight = 16, kPad = 4, kBarWidth = 16, kScrollId = 13000, kWidthPad = 32 };

    CMvComboBox();
    ~CMvComboBox() override;

    static int CalcDropHeight(int n);
    BOOL Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent);
    int AddString(LPCWSTR text, DWORD data) { return AddItem(text, 0xFFFFFFFF, data); }
    int AddStringPtr(LPCWSTR text, DWORD data) { return AddItem(text, 0xFFFFFFFF, data); }
    int AddStringColor(LPCWSTR text, DWORD argb) { return AddItem(text, argb, 0); }
    int AddItem(LPCWSTR text, DWORD argb, DWORD data);
    BOOL EnableItem(int index, BOOL enable);
    int DeleteString(int index);

    int GetCount() const { return m_nCount; }
    int GetCurrentIndex() const { return m_nCurrent; }
    CMvComboItem* GetCurrentItem() const { return m_pCurrentItem; }
    CMvComboItem* GetItem(int index) const
    {
        return index >= 0 && index < m_nCount ? m_items[static_cast<size_t>(index)] : NULL;
    }
    CMvScrollV& GetScroll() { return m_scroll; }
    CMvDrawLink* GetItemsLink() const { return m_pItemsLink; }
    CSelectWordBrush* GetHoverBar() const { return m_pHoverBar; }

    void OnDestroy() override;
    void Update(DWORD elapsedMs) override;
    void Draw() override;
    void UpdateShown(DWORD elapsedMs) override;
    BOOL OnLButtonDown(UINT flags, const POINT* pt) override;
    BOOL OnLButtonUp(UINT flags, const POINT* pt) override;
    BOOL OnKeyDown(UINT, UINT, UINT) override { return TRUE; }
    BOOL Close(int code) override;
    void OnCreate() override;
    void OnWindowPosChanged(BOOL moved, BOOL sized) override;
    void OnVScroll(int id) override;
    void CreateFrameBrush() override;
    void ReleaseDrawLinks() override;
    void ShowFocusCursor() override;

private:
    BOOL HasParentToTell() const;
    void Layout();
    void UpdateRange();
    // The row under the mouse becomes the current item; code 0 when it changed.
    void TrackHover();
    int RowAt(const POINT* clientPt) const;
    void FreeItems();

    int m_nCreatedWidth;
    int m_nCreatedHeight;
    int m_nCurrent;
    int m_nCount;
    BOOL m_bDirty;
    CSelectWordBrush* m_pHoverBar;
    CMvComboItem* m_pCurrentItem;
    CMvDrawLink* m_pItemsLink;
    CMvDrawLink* m_pBackLink;
    std::vector<CMvComboItem*> m_items;
    CMvScrollV m_scroll;
};
