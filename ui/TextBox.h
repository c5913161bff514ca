// A read-only block of text inside a window: explanations, notices, quest
// texts. The text is broken into lines that fit the box, drawn as one text
// primitive in a draw link of the box's own over a plain frame brush, and
// scrolled vertically with an embedded scroll bar and the arrow and page
// keys. With style 0x20000 the box finds web addresses ("http://" and
// "https://"), colours them, lights up the one under the pointer and opens
// it through the main frame on a click. Every setter only marks the box
// dirty; the next Update rebuilds the text, the addresses and the layout.
#pragma once

#include "platform/afx/AfxColl.h"
#include "ui/MvBaseWindow.h"
#include "ui/ScrollBar.h"

class CImageFont;
class CMvDrawLink;

class CMvTextBox : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CMvTextBox)

public:
    enum EStyle
    {
        kStyleNoScrollBar = 0x10000,  // the whole width, no bar, no keys
        kStyleLinks = 0x20000,
    };
    enum
    {
        kScrollBarId = 13000,
        kScrollBarWidth = 16,
        kDefaultMargin = 4,
        kMaxAddressBytes = 1024,
    };

    // One character of a found address: its link and the index of its glyph
    // in the text primitive, counted on the broken text that is drawn.
    struct SHttpInfo
    {
        int linkId;
        int glyphIndex;
    };
    struct SAddress
    {
        int linkId;
        CString address;  // system code page
    };

    CMvTextBox();
    ~CMvTextBox() override;

    BOOL Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent);
    BOOL Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent, int top, int bottom, int left, int right,
                int lineGap);

    // Tabs are removed; NULL is the empty text.
    void SetText(LPCWSTR text);
    void Clear();
    void SetTextColor(DWORD argb);
    // Takes effect at the next Update.
    void ScrollToLine(int line);
    void ScrollToTop();

    const CStringW& GetText() const { return m_text; }
    CMvDrawLink* GetTextLink() const { return m_pTextLink; }
    CImageFont* GetTextPrimitive() const { return m_pTextPrimitive; }
    CMvScrollV& GetScrollBar() { return m_scrollBar; }
    int GetHoveredLink() const { return m_hoveredLink; }
    BOOL GetAddress(int linkId, SAddress* out) const;
    const CList<SHttpInfo, const SHttpInfo&>& GetLinkGlyphs() const { return m_linkGlyphs; }
    int GetLineStep() const { return m_lineGap + 16; }

    const SDxFrame* GetFrame() override;
    void Update(DWORD elapsedMs) override;
    void Draw() override;
    void OnParentPosChanged(BOOL moved, BOOL sized) override;
    BOOL OnLButtonDown(UINT flags, const POINT* pt) override;
    BOOL OnMouseMove(UINT flags, const POINT* pt) override;
    BOOL OnMouseLeave() override;
    BOOL OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnCreate() override;
    void OnWindowPosChanged(BOOL moved, BOOL sized) override;
    void OnVScroll(int id) override;
    void CreateFrameBrush() override;
    void ReleaseDrawLinks() override;

    virtual CImageFont* BuildText(LPCWSTR text);

private:
    BOOL HasScrollBar() const { return !(m_dwStyle & kStyleNoScrollBar) && m_scrollBar.IsCreated(); }
    void UpdateLayout();
    void FollowBar();
    void FindLinks(LPCWSTR text, LPCWSTR broken);
    void FindLinksWithPrefix(LPCWSTR text, const std::vector<int>& glyphOf, int& counter, LPCWSTR prefix);
    BOOL FindLinkUnderCursor(SAddress* out);
    void HighlightLinks(int hoveredId);

    CMap<int, int, SAddress, SAddress&> m_addresses;
    CList<SHttpInfo, const SHttpInfo&> m_linkGlyphs;
    CMvDrawLink* m_pTextLink;
    CMvScrollV m_scrollBar;
    CImageFont* m_pTextPrimitive;
    DWORD m_textColor;
    CStringW m_text;
    BOOL m_bDirty;
    int m_pendingLine;
    int m_hoveredLink;
    int m_topMargin;
    int m_bottomMargin;
    int m_leftMargin;
    int m_rightMargin;
    int m_lineGap;
    // The pointer as the window manager last showed it to the box, on
    // screen; invalid once it has left the box.
    POINT m_pointer;
    BOOL m_bPointerKnown;
};
