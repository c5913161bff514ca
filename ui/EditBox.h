// The text input control of every game window: names, numbers, chat lines,
// mail and notes. The text is a list of UTF-16 characters, each with its own
// pixel rectangle and display attributes, drawn with text primitives on a
// draw link of its own. Printable ASCII comes through OnChar; everything else
// through the input method, whose composition the box shows with clause
// colours and whose result string it takes as typed text. Changes reach the
// parent as posted notifications: code 0 the text changed, code 1 Enter in a
// single-line box with text.
#pragma once

#include <list>
#include <vector>

#include "ui/ImeContext.h"
#include "ui/MvBaseWindow.h"

class CFlatTile;
class CMvScrollV;
class CImeCandidatePanel;

// One character of the text or of the composition.
struct CEditUCS2
{
    WCHAR ch;
    WORD textAttr;
    WORD backAttr;
    RECT rect;  // glyph rectangle in the edit link's content coordinates
};

// One cell of a display row: a character and the index it stands for.
struct CEditCheck : CEditUCS2
{
    int index;
};
typedef std::vector<CEditCheck> CImeEditGridRow;

class CMvEditBox : public CMvBaseWindow, public CMvIMETerminal
{
    DECLARE_DYNAMIC(CMvEditBox)

public:
    enum EStyle
    {
        kStyleNumeric = 0x10000,
        kStyleNoIme = 0x20000,
        kStylePassword = 0x40000,
        kStyleMultiLine = 0x80000,
        kStyleReadOnly = 0x100000,
    };
    enum EFlag
    {
        kFlagDragging = 0x1,
        kFlagKeyHandled = 0x2,
        kFlagImeAllowed = 0x4,
        kFlagImeWasOpen = 0x8,
        kFlagTextDirty = 0x1000,
        kFlagCompDirty = 0x2000,
    };
    enum ENotify
    {
        kNotifyChanged = 0,
        kNotifyEnter = 1,
    };
    enum ECommand
    {
        kCmdCopy = 0xE122,
        kCmdCut = 0xE123,
        kCmdPaste = 0xE125,
    };
    static const UINT kScrollId = 13000;
    static const DWORD kTextPrimId = 0x80000000;
    static const DWORD kCompPrimId = 0x80000001;
    static const int kLineHeight = 16;

    explicit CMvEditBox(int maxLength);
    ~CMvEditBox() override;

    BOOL Create(const RECT* rect, DWORD style, UINT id, CDxWindow* parent);

    void SetText(LPCWSTR text);
    void SetInt(int value);
    int GetText(CStringW* out) const;
    int GetInt(BOOL* empty) const;
    int GetTextLength();
    void ClearText();
    BOOL InsertText(LPCWSTR text, int count);
    void SetCaret(int index, BOOL extend);
    int GetCaret() const { return m_nCaret; }
    int GetAnchor() const { return m_nAnchor; }
    int GetMaxLength() const { return m_nMaxLength; }
    DWORD GetFlags() const { return m_dwFlags; }
    POINT GetCaretPoint(int index) const;
    int HitTest(POINT contentPt);

    // Clipboard (the window-command path of the input method).
    BOOL Copy();
    BOOL Cut();
    BOOL Paste();

    // Input method.
    void OnImeNotify(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL NotifyIme(DWORD action, DWORD index, DWORD value);
    BOOL RefreshIfComposing();
    int GetCompositionCaret() const { return m_nCompCaret; }
    int GetCompositionLength() const { return m_nCompLength; }
    const std::list<CEditUCS2>& GetCompositionChars() const { return m_composition; }
    const std::list<CEditUCS2>& GetChars() const { return m_text; }
    POINT GetCandidateAnchor() const { return m_ptCandidate; }
    CMvDrawLink* GetEditLink() const { return m_pEditLink; }
    CMvScrollV* GetScrollBar() const { return m_pScroll; }
    // The open candidate panel of the application, NULL while closed.
    static CImeCandidatePanel* GetCandidatePanel();
    static BOOL CandidateMouseProc(CDxWindow* window, SDxTrackRecord* record);

    BOOL IsClippedToParent() override;
    void Update(DWORD elapsedMs) override;
    void Draw() override;
    void UpdateShown(DWORD elapsedMs) override;
    void OnActivate(BOOL active) override;
    void OnParentPosChanged(BOOL moved, BOOL sized) override;
    void OnActivateApp(BOOL active) override;
    BOOL OnLButtonDown(UINT flags, const POINT* pt) override;
    BOOL OnLButtonUp(UINT flags, const POINT* pt) override;
    BOOL OnMouseMove(UINT flags, const POINT* pt) override;
    BOOL OnChar(UINT ch, UINT repeat, UINT flags) override;
    BOOL OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnCreate() override;
    void OnWindowPosChanged(BOOL moved, BOOL sized) override;
    void OnKillFocus() override;
    void OnSetFocus() override;
    void OnVScroll(int pos) override;
    void CreateFrameBrush() override;
    void ReleaseDrawLinks() override;

protected:
    void GetTextArea(RECT* out) const;
    BOOL IsMultiLine() const { return (GetStyle() & kStyleMultiLine) != 0; }
    BOOL IsReadOnly() const { return (GetStyle() & kStyleReadOnly) != 0; }
    BOOL HasSelection() const { return m_nCaret != m_nAnchor; }
    BOOL FitsAfter(const RECT& rc) const;
    void LayoutChars(std::list<CEditUCS2>& chars, int start);
    void LayoutText() { LayoutChars(m_text, 0); }
    void BuildRows(const std::list<CEditUCS2>& chars, std::vector<CImeEditGridRow>* rows) const;
    void EnsureVisible(POINT p);
    void DeleteRange(int from, int to);
    BOOL DeleteSelection();
    void DeleteKey(BOOL backward);
    void DeleteToEnd();
    void Notify(UINT code);
    void RebuildPrimitives(std::list<CEditUCS2>& chars, DWORD id, UINT lowLayer, BOOL password);
    void PlaceLink();
    // The link back on the text area and both lists laid out again.
    void Relayout();
    void EndDrag();
    BOOL IsReceiver() const;

    void OnStartComposition();
    void OnComposition();
    void RefreshComposition();
    void SetCandidatePos(int compIndex);
    void OpenCandidateWindow();
    void UpdateCandidateWindow();
    void CloseCandidateWindow();

    CMvDrawLink* m_pEditLink;
    int m_nMargin;
    int m_nLineSpacing;
    int m_nMaxLength;
    int m_nCaret;
    int m_nAnchor;
    int m_nCompCaret;
    int m_nCompLength;
    DWORD m_dwFlags;
    int m_nBlink;
    POINT m_ptCandidate;
    CMvScrollV* m_pScroll;
    std::list<CEditUCS2> m_text;
    std::list<CEditUCS2> m_composition;
    CFlatTile* m_pCaretTile;
};
