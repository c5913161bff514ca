// The side menu embedded in every command window: a column of message texts
// with a highlight plate under the hovered row. The command windows hold one
// as a member; they are told of hovers and choices through the owner hooks.
#pragma once

#include "platform/afx/AfxColl.h"
#include "ui/MvBaseWindow.h"

class CImageFont;
class CSelectImagePlateFrameBrush;
class CWindowBrush;

// The row format of the command windows' static tables.
struct SSideMenuEntry
{
    int commandId;
    int textId;  // message id of the row's text; negative: no text
    UINT targetWindowId;
    RECT rect;
    BYTE kind;  // 0 plain; 1 to 3 coloured; 2 and 3 set 20 pixels lower
};

// What a side menu tells its owner (the command window base implements it).
class ISideMenuOwner
{
public:
    virtual ~ISideMenuOwner() {}
    virtual void OnSideMenuSelect(const SSideMenuEntry* entry) = 0;
    virtual void OnSideMenuHover(const SSideMenuEntry* entry) = 0;
    virtual BOOL HasSideMenu(int commandId) = 0;
};

class CSideMenu : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CSideMenu)

public:
    enum EState { kDisabled = 0x1, kUnfocused = 0x2 };
    enum { kRowPitch = 20, kMinWidth = 87, kMinHeight = 67, kSideOffset = 33, kTopOffset = 16, kStyle = 0x58 };

    struct SNode
    {
        SSideMenuEntry entry;
        WORD state;
        CImageFont* text;
    };

    CSideMenu();
    ~CSideMenu() override;

    // The owner window is the parent; when it implements ISideMenuOwner it
    // also hears of hovers and choices. reserved is not read.
    BOOL Create(const RECT* rect, UINT id, int reserved, CDxWindow* owner, int flag);
    RECT* CalcRectForEntries(RECT* out, const SSideMenuEntry* rows, int count);
    RECT* CalcWindowRectForEntries(RECT* out, const SSideMenuEntry* rows, int count);
    static void PositionAtCursor(RECT* rect);

    int AddEntry(const SSideMenuEntry* row);
    void AddEntries(const SSideMenuEntry* rows, int count);
    void SetEntries(const SSideMenuEntry* rows, int count, const RECT* rect);
    void ClearEntries();
    void SetAllEnabled(BOOL enable);
    void SetEntryEnabled(int commandId, BOOL enable);
    void SelectIndex(int index);
    void SelectLastColoured();
    // The hovered entry, NULL when none.
    SSideMenuEntry* GetHoverEntry();
    int GetHoverCommand();
    int GetHoverIndex() const { return m_nHoverIndex; }
    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const SNode* GetNode(int index) const
    {
        return index >= 0 && index < GetEntryCount() ? m_entries[static_cast<size_t>(index)] : NULL;
    }
    int ItemFromPoint(const POINT* pt) const;

    void OnDestroy() override;
    void Update(DWORD elapsedMs) override;
    BOOL OnLButtonUp(UINT flags, const POINT* pt) override;
    BOOL OnMouseMove(UINT flags, const POINT* pt) override;
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL Close(int code) override;
    void OnCreate() override;
    void OnWindowPosChanged(BOOL moved, BOOL sized) override;
    void OnKillFocus() override;
    void OnSetFocus() override;
    void ReleaseDrawLinks() override;
    void ShowFocusCursor() override;

    virtual RECT* CalcMenuRect(RECT* out, int textWidth, int count);
    virtual void RenderEntries();
    virtual void RenderEntry(SNode* node, int y);
    virtual void Notify(UINT id, int code, int param);

private:
    int Margin() { return GetStyleVariant() == 1 ? 32 : 16; }
    int RowTop(int index) const;
    void HoverAndTell(int index);
    void PlaceBar();
    void SizeBackground();
    void DeleteEntries();

    CSelectImagePlateFrameBrush* m_pBar;
    int m_nHoverIndex;
    int m_nFlag;
    std::vector<SNode*> m_entries;
    CDxWindow* m_pOwner;
    ISideMenuOwner* m_pHooks;
    BOOL m_bDirty;
    CWindowBrush* m_pBackground;
};
