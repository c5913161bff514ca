// The edit box: typing, the numeric filter, keys a frame, Wine's clipboard,
// and the input method's composition and candidate panel over a scripted
// input method. Input goes straight into the window manager; frames are
// stepped with Tick.
#include <gtest/gtest.h>

#include <string>

#include "GlyphTestSupport.h"
#include "WindowTestSupport.h"
#include "tests/ui/ImeTestSupport.h"
#include "ui/EditBox.h"
#include "ui/ImageFont.h"
#include "ui/ImeContext.h"
#include "ui/ImeManager.h"
#include "ui/DrawPrimitive.h"
#include "ui/WindowManager.h"
#include "ui/command/ImeCandidatePanel.h"

namespace
{
std::wstring Text(const CMvEditBox& box)
{
    CStringW text;
    box.GetText(&text);
    return std::wstring(static_cast<const wchar_t*>(text), text.GetLength());
}

std::wstring Composition(const CMvEditBox& box)
{
    std::wstring text;
    for (const CEditUCS2& c : box.GetCompositionChars())
        text += c.ch;
    return text;
}

HWND ClipboardWindow()
{
    static HWND window = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    return window;
}

void SetClipboardText(const std::wstring& text)
{
    ASSERT_TRUE(::OpenClipboard(ClipboardWindow()));
    ::EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    memcpy(::GlobalLock(memory), text.c_str(), bytes);
    ::GlobalUnlock(memory);
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
}

std::wstring ClipboardText()
{
    std::wstring text;
    if (!::OpenClipboard(ClipboardWindow()))
        return L"<no clipboard>";
    if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        text = static_cast<const wchar_t*>(::GlobalLock(data));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

class CBox : public CMvEditBox
{
public:
    explicit CBox(int maxLength) : CMvEditBox(maxLength) {}
    ~CBox() override { DestroyWindow(); }
};

class EditBoxTest : public CGlyphTest
{
protected:
    void SetUp() override
    {
        CGlyphTest::SetUp();
        Install();
        CDxWindowManager::Shutdown();
        CDxWindowManager::Reset();
        CDxWindowManager::OnScreenSize(800, 600);
        Calls().clear();
        SFakeIme::Get().Install();
        m_imeWindow = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
        GetImeContext().Init(m_imeWindow);
        m_top.Make(0, 0, 600, 400, CDxWindow::kTopLevel, 0, NULL);
        m_top.ShowWindow(0);
    }
    void TearDown() override
    {
        m_top.DestroyWindow();
        CDxWindowManager::Shutdown();
        GetImeContext().Shutdown();
        GetImeContext().SetReceiver(NULL);
        GetImeManager().GetCandidateData().Clear();
        GetImeManager().GetCompositionData().Clear();
        ::DestroyWindow(m_imeWindow);
        Calls().clear();
        CGlyphTest::TearDown();
    }
    // A box at (10, 10) of the top window, shown and focused.
    void Make(CBox& box, DWORD style, int width = 200, int height = 28)
    {
        const RECT rc = {10, 10, 10 + width, 10 + height};
        ASSERT_TRUE(box.Create(&rc, style | CDxWindow::kStyleFocusable, 7, &m_top));
        box.ShowWindow(0);
        box.SetFocus();
    }
    void Type(const char* text)
    {
        for (const char* p = text; *p != 0; ++p) {
            CDxWindowManager::OnChar((BYTE)*p, 1, 0);
            Frame();
        }
    }
    static void Key(UINT vk) { CDxWindowManager::OnKeyDown(vk, 1, 0); }
    static void Frame() { CDxWindowManager::Tick(); }
    // The notifications the top window got at the next frame.
    std::vector<std::string> Notices()
    {
        Calls().clear();
        Frame();
        std::vector<std::string> out;
        for (const std::string& c : Calls())
            if (c.rfind("Top.OnCommand", 0) == 0)
                out.push_back(c);
        return out;
    }
    static void Command(UINT id) { DispatchIme(WM_COMMAND, id, 0); }
    void Compose(const std::wstring& text, const std::vector<DWORD>& clauses = {}, const std::vector<BYTE>& attrs = {})
    {
        SFakeIme::Get().SetComposition(text, clauses, attrs);
        DispatchIme(WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_COMPCLAUSE | GCS_COMPATTR);
    }
    void OpenCandidates(const std::vector<std::wstring>& list, DWORD selection, DWORD pageSize)
    {
        SFakeIme::Get().SetCandidates(list, selection, selection / pageSize * pageSize, pageSize);
        DispatchIme(WM_IME_NOTIFY, IMN_OPENCANDIDATE, 0);
    }

    // A focused box composing one character with the list open.
    CImeCandidatePanel* ComposeWithCandidates(CBox& box, const std::vector<std::wstring>& list, DWORD selection,
                                              DWORD pageSize)
    {
        Make(box, 0);
        DispatchIme(WM_IME_STARTCOMPOSITION, 0, 0);
        Compose(L"\xAC00");
        OpenCandidates(list, selection, pageSize);
        return CMvEditBox::GetCandidatePanel();
    }
    static std::vector<std::wstring> Numbers(int count)
    {
        std::vector<std::wstring> list;
        for (int i = 0; i < count; ++i)
            list.push_back(std::to_wstring(i));
        return list;
    }

    CRecWindow m_top{"Top"};
    HWND m_imeWindow = NULL;
};
}  // namespace

TEST_F(EditBoxTest, AFullBoxKeepsTheTypedCharacterAtTheCaret)
{
    CBox box(5);
    Make(box, 0);
    box.SetText(L"abcde");
    box.SetCaret(2, FALSE);
    Notices();
    Type("x");
    EXPECT_EQ(L"abxcd", Text(box));
    EXPECT_EQ(3, box.GetCaret());

    // SetText skips what a single line cannot hold; Enter notifies with text.
    box.SetText(L"a\tb\r\nc");
    EXPECT_EQ(L"abc", Text(box));
    Notices();
    CDxWindowManager::OnChar(VK_RETURN, 1, 0);
    EXPECT_EQ((std::vector<std::string>{"Top.OnCommand(7,1,0)"}), Notices());
    box.ClearText();
    CDxWindowManager::OnChar(VK_RETURN, 1, 0);
    EXPECT_TRUE(Notices().empty());

    CBox multi(20);
    Make(multi, CMvEditBox::kStyleMultiLine, 200, 80);
    multi.SetText(L"a\tb\r\nc");
    EXPECT_EQ(L"ab\nc", Text(multi));
    BOOL empty = TRUE;
    multi.SetText(L"12x");
    EXPECT_EQ(12, multi.GetInt(&empty));
    EXPECT_FALSE(empty);
    multi.ClearText();
    EXPECT_EQ(0, multi.GetInt(&empty));
    EXPECT_TRUE(empty);
}

TEST_F(EditBoxTest, TheNumericFilterKeepsAMinusOnlyAtTheStart)
{
    struct Row
    {
        const wchar_t* before;
        int caret;
        const wchar_t* inserted;
        std::wstring expected;
    };
    const Row rows[] = {
        {L"", 0, L"-12a3", L"-123"},
        {L"1", 1, L"-5", L"15"},
        {L"5", 0, L"-", L"-5"},
        {L"", 0, L"x", L""},
    };
    for (const Row& row : rows) {
        CBox box(10);
        Make(box, CMvEditBox::kStyleNumeric);
        box.SetText(row.before);
        box.SetCaret(row.caret, FALSE);
        box.InsertText(row.inserted, (int)wcslen(row.inserted));
        EXPECT_EQ(row.expected, Text(box)) << row.inserted;
    }
}

TEST_F(EditBoxTest, OneKeyAFrameMovesTheCaret)
{
    CBox box(20);
    Make(box, 0);
    box.SetText(L"abcd");
    Frame();
    EXPECT_EQ(4, box.GetCaret());
    Key(VK_LEFT);
    Key(VK_LEFT);
    EXPECT_EQ(3, box.GetCaret());
    Frame();
    Key(VK_LEFT);
    EXPECT_EQ(2, box.GetCaret());
    Frame();
    Key(VK_BACK);
    EXPECT_EQ(L"acd", Text(box));
    Frame();
    Key(VK_HOME);
    EXPECT_EQ(0, box.GetCaret());
    Frame();
    Key(VK_DELETE);
    EXPECT_EQ(L"cd", Text(box));
}

TEST_F(EditBoxTest, ALineBreakCopiesAsCrLfAndPastesAsTheFirstLineIntoASingleLine)
{
    CBox multi(20);
    Make(multi, CMvEditBox::kStyleMultiLine, 200, 80);
    multi.SetText(L"ab\ncd");
    multi.SetCaret(1, FALSE);
    multi.SetCaret(4, TRUE);
    SetClipboardText(L"before");
    Command(CMvEditBox::kCmdCopy);
    EXPECT_EQ(L"b\r\nc", ClipboardText());

    CBox single(20);
    Make(single, 0);
    single.SetText(L"x");
    Command(CMvEditBox::kCmdPaste);
    EXPECT_EQ(L"xb", Text(single));
    EXPECT_EQ(2, single.GetCaret());

    // Cut takes the selection out.
    single.SetCaret(0, FALSE);
    single.SetCaret(1, TRUE);
    Command(CMvEditBox::kCmdCut);
    EXPECT_EQ(L"x", ClipboardText());
    EXPECT_EQ(L"b", Text(single));
}

TEST_F(EditBoxTest, AHugePasteGivesWhatItsFirstCharactersGive)
{
    std::wstring huge(1 << 20, L'q');
    for (size_t i = 0; i < huge.size(); i += 7)
        huge[i] = L'0' + (wchar_t)(i % 10);
    SetClipboardText(huge);

    struct Row
    {
        DWORD style;
        const wchar_t* before;
        int caret;
    };
    const Row rows[] = {{0, L"", 0}, {0, L"abcdef", 3}, {CMvEditBox::kStyleNumeric, L"", 0}};
    for (const Row& row : rows) {
        CBox pasted(20);
        Make(pasted, row.style);
        pasted.SetText(row.before);
        pasted.SetCaret(row.caret, FALSE);
        Command(CMvEditBox::kCmdPaste);

        // The same box given the whole text at once.
        CBox typed(20);
        Make(typed, row.style);
        typed.SetText(row.before);
        typed.SetCaret(row.caret, FALSE);
        std::wstring head = huge.substr(0, 200);
        typed.InsertText(head.c_str(), (int)head.size());
        EXPECT_EQ(Text(typed), Text(pasted)) << row.style;
        EXPECT_EQ(typed.GetCaret(), pasted.GetCaret());
        EXPECT_EQ(20, (int)Text(pasted).size());
    }
}

TEST_F(EditBoxTest, APasswordNeverReachesTheClipboard)
{
    CBox box(20);
    Make(box, CMvEditBox::kStylePassword);
    box.SetText(L"secret");
    box.SetCaret(0, FALSE);
    box.SetCaret(6, TRUE);
    SetClipboardText(L"before");
    Command(CMvEditBox::kCmdCopy);
    Command(CMvEditBox::kCmdCut);
    EXPECT_EQ(L"before", ClipboardText());
    EXPECT_EQ(L"secret", Text(box));  // the owner still reads it
    EXPECT_FALSE(box.GetFlags() & CMvEditBox::kFlagImeAllowed);

    // Only stars are drawn: the text primitive is six stars wide.
    box.SetCaret(0, FALSE);
    box.UpdateShown(0);
    CImageFont* drawn = static_cast<CImageFont*>(box.GetEditLink()->FindPrimitive(CMvEditBox::kTextPrimId));
    ASSERT_TRUE(drawn != NULL);
    EXPECT_EQ(6, drawn->GetGlyphCount());
    EXPECT_EQ(6 * Advance(L'*'), drawn->GetWidth());
}

TEST_F(EditBoxTest, ACompositionShowsAtMostTheMaximumLength)
{
    CBox box(6);
    Make(box, 0);
    box.SetText(L"ab");
    EXPECT_EQ(0u, GetImeManager().GetMode());  // the focused box switched the input method on
    DispatchIme(WM_IME_STARTCOMPOSITION, 0, 0);
    const std::wstring ten = L"\xAC00\xAC01\xAC02\xAC03\xAC04\xAC05\xAC06\xAC07\xAC08\xAC09";
    // Clause offsets past the composition are clamped to it.
    Compose(ten, {0, 3, 5000}, std::vector<BYTE>(10, 1));
    EXPECT_EQ(ten.substr(0, 6), Composition(box));
    EXPECT_EQ(6, box.GetCompositionLength());
    EXPECT_EQ(L"ab", Text(box));

    // The result becomes text; the composition ends.
    SFakeIme::Get().SetResult(L"\xD55C");
    DispatchIme(WM_IME_COMPOSITION, 0, GCS_RESULTSTR);
    DispatchIme(WM_IME_ENDCOMPOSITION, 0, 0);
    EXPECT_EQ(L"ab\xD55C", Text(box));
    EXPECT_TRUE(Composition(box).empty());
    EXPECT_EQ(-1, box.GetCompositionCaret());

    // Losing the focus turns the input method off again.
    CBox other(6);
    Make(other, CMvEditBox::kStyleNoIme);
    EXPECT_EQ((DWORD)CImeManager::kModeOff, GetImeManager().GetMode());
}

TEST_F(EditBoxTest, ClipboardCommandsWaitWhileACompositionShows)
{
    CBox box(20);
    Make(box, 0);
    box.SetText(L"abc");
    box.SetCaret(1, FALSE);
    box.SetCaret(3, TRUE);
    DispatchIme(WM_IME_STARTCOMPOSITION, 0, 0);
    EXPECT_EQ(L"a", Text(box));  // the selection gave way to the composition
    Compose(L"\xAC00");
    SetClipboardText(L"before");
    Command(CMvEditBox::kCmdPaste);
    Command(CMvEditBox::kCmdCut);
    EXPECT_EQ(L"a", Text(box));
    EXPECT_EQ(L"before", ClipboardText());
}

TEST_F(EditBoxTest, CandidatesAreShortenedAndBoundedByTheirBuffer)
{
    CBox box(20);
    Make(box, 0);
    DispatchIme(WM_IME_STARTCOMPOSITION, 0, 0);
    Compose(L"\xAC00");
    SFakeIme::Get().SetCandidates({L"abcd", L"abcde", L"abcdef", L"far"}, 0, 0, 9);
    std::vector<BYTE>& list = SFakeIme::Get().candidateList;
    const DWORD past = (DWORD)list.size() + 64;
    memcpy(&list[24 + 12], &past, 4);
    DispatchIme(WM_IME_NOTIFY, IMN_OPENCANDIDATE, 0);
    CImeCandidatePanel* panel = CMvEditBox::GetCandidatePanel();
    ASSERT_TRUE(panel != NULL);
    EXPECT_EQ(std::wstring(L"abcd"), panel->GetText(0));
    EXPECT_EQ(std::wstring(L"abcde"), panel->GetText(1));
    EXPECT_EQ(std::wstring(L"abcd\x2026"), panel->GetText(2));
    EXPECT_EQ(std::wstring(L""), panel->GetText(3));
    DispatchIme(WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 0);
    EXPECT_TRUE(CMvEditBox::GetCandidatePanel() == NULL);
}

TEST_F(EditBoxTest, AClickOutsideThePanelCancelsTheCompositionAndClosesTheCandidates)
{
    CBox box(20);
    ASSERT_TRUE(ComposeWithCandidates(box, {L"a", L"b", L"c"}, 0, 9) != NULL);
    SFakeIme::Get().calls.clear();
    SFakeIme::Get().inputs.clear();
    const POINT outside = {700, 500};
    CDxWindowManager::OnLButtonDown(MK_LBUTTON, &outside);
    EXPECT_EQ((std::vector<std::string>{"NotifyIME(21,4,0)"}), SFakeIme::Get().calls);
    EXPECT_EQ((std::vector<std::string>{"Escape down", "Escape up"}), SFakeIme::Get().Keys());
    // The input method answers the Escape by closing its list.
    DispatchIme(WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 0);
    EXPECT_TRUE(CMvEditBox::GetCandidatePanel() == NULL);
    EXPECT_TRUE(CDxWindowManager::GetMouseTracker() == NULL);
}

TEST_F(EditBoxTest, PagesOfNineOverThirtyCandidatesWrap)
{
    CBox box(20);
    CImeCandidatePanel* panel = ComposeWithCandidates(box, Numbers(30), 28, 9);  // the last page: 27, 28, 29
    ASSERT_TRUE(panel != NULL);
    EXPECT_EQ(196, panel->GetRect().bottom - panel->GetRect().top);
    EXPECT_EQ(112, panel->GetRect().right - panel->GetRect().left);
    EXPECT_EQ(27u, panel->GetPageStart());
    Draw(*panel->GetFrameLink());  // the buttons answer a click once drawn

    // "Next" on the last page wraps to the first at the same row: 28 -> 1,
    // three steps down the short way round.
    SFakeIme::Get().inputs.clear();
    const RECT& rc = panel->GetRect();
    const POINT next = {rc.left + 92, rc.bottom - 18};
    CDxWindowManager::OnLButtonDown(MK_LBUTTON, &next);
    EXPECT_EQ((std::vector<std::string>{"Down down", "Down up", "Down down", "Down up", "Down down", "Down up"}),
              SFakeIme::Get().Keys());
    CDxWindowManager::OnLButtonUp(0, &next);

    // Held, the button turns a page every 16 frames.
    SFakeIme::Get().inputs.clear();
    CDxWindowManager::OnLButtonDown(MK_LBUTTON, &next);
    for (int i = 0; i < 16; ++i)
        Frame();
    EXPECT_EQ(12u, SFakeIme::Get().inputs.size());  // two page turns of three steps
    CDxWindowManager::OnLButtonUp(0, &next);
}

TEST_F(EditBoxTest, EveryRowOfATwentyRowPageCanBeClicked)
{
    CBox box(20);
    CImeCandidatePanel* panel = ComposeWithCandidates(box, Numbers(20), 0, 20);
    ASSERT_TRUE(panel != NULL);
    EXPECT_EQ(20 * 18 + 34, panel->GetRect().bottom - panel->GetRect().top);
    const RECT& column = panel->GetListLink()->GetRect();
    EXPECT_EQ(20 * 18, column.bottom - column.top);
    for (int row : {18, 19}) {
        const POINT pt = {column.left + 10, column.top + row * 18 + 9};
        EXPECT_EQ(row, panel->HitRow(pt));
    }
    // Row 19 from selection 0: one step up the short way round, then the
    // release completes the composition.
    SFakeIme::Get().inputs.clear();
    SFakeIme::Get().calls.clear();
    const POINT last = {column.left + 10, column.top + 19 * 18 + 9};
    CDxWindowManager::OnLButtonDown(MK_LBUTTON, &last);
    EXPECT_EQ((std::vector<std::string>{"Up down", "Up up"}), SFakeIme::Get().Keys());
    CDxWindowManager::OnLButtonUp(0, &last);
    EXPECT_EQ((std::vector<std::string>{"NotifyIME(21,1,0)"}), SFakeIme::Get().calls);
}

TEST_F(EditBoxTest, TheHighlightIsLeftToTheKoreanInputMethod)
{
    CBox box(20);
    CImeCandidatePanel* panel = ComposeWithCandidates(box, {L"a", L"b", L"c"}, 1, 9);
    ASSERT_TRUE(panel != NULL);
    auto highlightShown = [&]() {
        for (CDrawPrimitive* p = panel->GetListLink()->GetFirst(); p != NULL; p = panel->GetListLink()->GetNext(p))
            if (p->GetColor() == 0xFF40BBA9)
                return p->IsVisible() != FALSE;
        return false;
    };
    EXPECT_TRUE(highlightShown());
    // Read back: the bar lies on the second row, right of its one-letter text.
    panel->Refresh();
    const RECT column = panel->GetListLink()->GetRect();
    const std::vector<DWORD> pixels = Draw(*panel->GetListLink());
    EXPECT_TRUE(IsNear(0xFF40BBA9, At(pixels, column.left + 60, column.top + 18 + 8)));
    EXPECT_TRUE(IsNear(0xFF000000, At(pixels, column.left + 60, column.top + 8)));
    DispatchIme(WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 0);
    SFakeIme::Get().SetKorean(TRUE);
    OpenCandidates({L"a", L"b", L"c"}, 1, 9);
    panel = CMvEditBox::GetCandidatePanel();
    ASSERT_TRUE(panel != NULL);
    EXPECT_FALSE(highlightShown());
}
