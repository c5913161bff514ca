// The context menu: a small modal window with a vertical list of text rows,
// each with an optional icon and check mark, a highlight bar that follows
// the mouse and the arrow keys, and a notification to the owner, sent at
// once, for every hover change, choice and close. The owner sizes the menu
// with CalcRectForItems, places it, creates it, adds the items and shows it;
// it destroys the menu when it hears code 4 (the menu only hides itself).
#pragma once

#include <vector>

#include "platform/afx/AfxColl.h"
#include "ui/MvBaseWindow.h"

class CImageFont;
class CSelectWordBrush;
class CSprite;

// One row; the menu owns it.
struct CMenuItem
{
    enum EKind { kPlain = 0, kChecked = 1, kToggle = 2 };
    enum EState { kDisabled = 0x1, kCheckedBit = 0x2, kDirty = 0x8000 };

    int image;  // icon image id, -1 none
    int value;  // the owner's value: passed in notifications, addresses the row
    WORD kind;
    WORD state;
    CSprite* icon;
    CSprite* check;
    CImageFont* label;
    CStringW text;

    void SetChecked(BOOL on) { state = on ? (state | kCheckedBit) : (state & ~kCheckedBit); }
    void SetEnabled(BOOL on) { state = on ? (state & ~kDisabled) : (state | kDisabled); }
    void SetDirty(BOOL on) { state = on ? (state | kDirty) : (state & ~kDirty); }
    BOOL IsDisabled() const { return (state & kDisabled) != 0; }
    BOOL IsChecked() const { return (state & kCheckedBit) != 0; }
};

class CMenuItemList : public std::vector<CMenuItem*>
{
public:
    // The first row with the value, NULL when none.
    CMenuItem* FindByValue(int value) const;
    void MarkAll(BOOL dirty);
};

// A row as owners keep it in their tables.
struct SMenuItemDef
{
    int image;
    LPCWSTR text;
    int value;
    WORD kind;
};

// A row of the definition lists that the command controller and the chat
// window build.
struct SMenuItemEntry
{
    SMenuItemEntry() : image(-1), value(0), kind(0) {}
    explicit SMenuItemEntry(const SMenuItemDef& def)
        : image(def.image), text(def.text != NULL ? def.text : L""), value(def.value), kind(def.kind)
    {
    }

    int image;
    CStringW text;
    int value;
    WORD kind;
};

typedef CList<SMenuItemEntry, const SMenuItemEntry&> CMenuItemEntryList;

// The first entry with the value, NULL when none.
const SMenuItemEntry* FindMenuEntry(const CMenuItemEntryList& list, int value);

class CPopupMenu : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CPopupMenu)

public:
    enum ECode { kClosed = 0, kChosen = 1, kToggled = 2, kHoverChanged = 3, kHidden = 4 };
    enum { kRowHeight = 16, kRowSpacing = 2, kBorder = 8, kCheckColumn = 16, kStyle = 0xD8 };

    CPopupMenu();
    ~CPopupMenu() override;

    RECT* CalcRectForItems(RECT* out, const SMenuItemDef* defs, int count);
    RECT* CalcRectForList(RECT* out, const CMenuItemEntryList& list);
    static void PositionAtCursor(RECT* rect);

    BOOL Create(const RECT* rect, UINT id, CDxWindow* parent);
    BOOL CreateWithStyle(const RECT* rect, DWORD style, UINT id, CDxWindow* parent);
    int AddItem(int image, LPCWSTR text, int value, WORD kind);
    int AddItems(const SMenuItemDef* defs, int count);
    int AddItemsFromList(const CMenuItemEntryList& list);
    void SelectIndex(int index);
    void SetItemCheck(int value, BOOL check);
    void SetItemEnabled(int value, BOOL enable);
    BOOL IsItemChecked(int value) const;
    BOOL GetItemText(CStringW& out, int value) const;
    void SetColors(DWORD textColor, DWORD disabledColor);
    CMenuItem* GetHoverItem() const;
    int GetHoverValue() const;

    int GetHoverIndex() const { return m_nHoverIndex; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    CMenuItem* GetItem(int index) const
    {
        return index >= 0 && index < GetItemCount() ? m_items[static_cast<size_t>(index)] : NULL;
    }
    BOOL HasCheckColumn() const { return m_bCheckColumn; }
    CSelectWordBrush* GetHighlight() const { return m_pHighlight; }
    // -1 outside the client rectangle or below the last row.
    int ItemFromPoint(const POINT* pt) const;

    const SDxFrame* GetFrame() override;
    void OnDestroy() override;
    void Update(DWORD elapsedMs) override;
    BOOL OnLButtonDown(UINT flags, const POINT* pt) override;
    BOOL OnLButtonUp(UINT flags, const POINT* pt) override;
    BOOL OnMouseMove(UINT flags, const POINT* pt) override;
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    void OnDisplayChange() override;
    BOOL OnHighlight() override;
    BOOL OnUnhighlight() override;
    BOOL Close(int code) override;
    void OnCreate() override;
    void OnWindowPosChanged(BOOL moved, BOOL sized) override;
    void CreateFrameBrush() override;
    void ReleaseDrawLinks() override;
    void ShowFocusCursor() override;

    virtual RECT* CalcMenuRect(RECT* out, int textWidth, int count, BOOL checkColumn);
    virtual void RenderItem(CMenuItem* item, int y);
    virtual void Notify(UINT id, int code, int param);

protected:
    BOOL SetHoverIndex(int index);
    // A hover change from the keys, the mouse or SelectIndex: code 3.
    void HoverAndNotify(int index);
    void Choose();
    void DeleteItems();
    // Width of one definition: its text plus its icon.
    static int MeasureRow(LPCWSTR text, int image);

    CSelectWordBrush* m_pHighlight;
    int m_nHoverIndex;
    BOOL m_bCheckColumn;
    DWORD m_textColor;
    DWORD m_disabledColor;
    int m_nRowSpacing;
    CMenuItemList m_items;
};
