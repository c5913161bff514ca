// The modal boxes: sizes from the text in both looks, the answers and sounds
// of every key, press and button as the owner or the scene callback sees
// them, and a yes/no box read back from Wine's device.
#include "platform/pch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/SoundEffects.h"
#include "tests/ui/MessageBoxTestSupport.h"
#include "ui/DrawPrimitive.h"
#include "ui/ImageFont.h"
#include "ui/MessageWindow.h"
#include "ui/WindowBrush.h"

namespace
{

typedef std::vector<std::string> Lines;
typedef std::vector<int> Sounds;

SIZE SizeOf(const CDxWindow& w)
{
    const RECT& r = w.GetWindowRect();
    const SIZE s = {r.right - r.left, r.bottom - r.top};
    return s;
}

// A window that leaves the tree when it goes out of scope.
template <class T>
struct Box : T
{
    ~Box() override { this->DestroyWindow(); }
};

TEST_F(MessageBoxTest, BoxesAreSizedByTheirText)
{
    const std::wstring fifty = TextOfWidth(50);
    ASSERT_FALSE(fifty.empty()) << "no text of 50 pixels in the interface font";
    ASSERT_EQ(16, Advance(CTextRenderer::kCurrencyMark));
    const std::wstring wide(16, (WCHAR)CTextRenderer::kCurrencyMark);  // 16 glyphs of 16 pixels
    const std::wstring twoLines = fifty + L"\n" + fifty;
    const struct
    {
        const char* name;
        int kind;  // 0 plain, 1 confirm, 2 yes/no, 3 yes, 4 error scene
        BYTE variant;
        std::wstring text;
        int width;
        int height;
    } rows[] = {
        {"plain", 0, 0, fifty, 128, 52},
        {"confirm", 1, 0, fifty, 128, 76},
        {"confirm, legacy look", 1, 1, fifty, 128, 100},
        {"yes/no", 2, 0, fifty, 136, 76},
        {"yes/no, legacy look", 2, 1, fifty, 136, 100},
        {"yes", 3, 0, fifty, 136, 76},
        {"error", 4, 0, fifty, 128, 92},
        {"error, legacy look", 4, 1, fifty, 128, 92},
        {"wrapped at 240", 0, 0, wide, 272, 72},
        {"a line feed adds a line", 0, 0, twoLines, 128, 72},
        {"no text", 0, 0, L"", 128, 32},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Box<CMessageWindow> plain;
        Box<CConfirmWindow> confirm;
        Box<CYesNoWindow> yesNo;
        Box<CYesWindow> yes;
        Box<CErrorSceneWindow> error;
        CMessageWindow* const boxes[] = {&plain, &confirm, &yesNo, &yes, &error};
        CMessageWindow* box = boxes[row.kind];
        box->SetStyleVariant(row.variant);
        BOOL made = FALSE;
        switch (row.kind) {
        case 0: made = plain.Create(7, &m_top, row.text.c_str()); break;
        case 1: made = confirm.Create(7, &m_top, row.text.c_str(), 0); break;
        case 2: made = yesNo.Create(7, &m_top, row.text.c_str(), 0); break;
        case 3: made = yes.Create(7, &m_top, row.text.c_str()); break;
        default: made = error.Create(&m_top, row.text.c_str(), NULL, NULL); break;
        }
        ASSERT_TRUE(made);
        EXPECT_EQ(row.width, SizeOf(*box).cx);
        EXPECT_EQ(row.height, SizeOf(*box).cy);
        // Centred on the owner (320 x 240 at the origin).
        EXPECT_EQ((320 - row.width) / 2, box->GetWindowRect().left);
        EXPECT_EQ((240 - row.height) / 2, box->GetWindowRect().top);
        EXPECT_EQ(row.kind == 4 ? 0x1DDu : 0xD8u, box->GetStyle());
    }

    // The second text counts in the size and widens the box; it starts at
    // the x of the first text, in both looks.
    const std::wstring longer = TextOfWidth(50) + TextOfWidth(50) + TextOfWidth(50);
    for (BYTE variant : {0, 1}) {
        SCOPED_TRACE(variant);
        Box<CYesNoWindow> box;
        box.SetStyleVariant(variant);
        ASSERT_TRUE(box.CreateWithSubText(7, &m_top, fifty.c_str(), longer.c_str(), 0xFFFF0000, 0));
        EXPECT_EQ(150 + 32, SizeOf(box).cx);
        EXPECT_EQ(20 + 20 + 32 + (variant == 1 ? 48 : 24), SizeOf(box).cy);
        const std::vector<CImageFont*> texts = TextsOf(box);
        ASSERT_EQ(2u, texts.size()) << "both texts are drawn in either look";
        RECT first, second;
        texts[0]->GetRect(&first);
        texts[1]->GetRect(&second);
        EXPECT_EQ(first.left, second.left);
        EXPECT_EQ(first.top + 20, second.top);
        RECT client;
        box.GetClientScreenRect(&client);
        EXPECT_EQ((SizeOf(box).cx - 16 - 50) / 2, first.left - client.left);
        EXPECT_EQ(8, first.top - client.top);
        EXPECT_EQ(0xFFFF0000u, texts[1]->GetColor());
    }
}

TEST_F(MessageBoxTest, ButtonRowImagesAndFramesFollowTheLook)
{
    const std::wstring text = TextOfWidth(50);
    const struct
    {
        BYTE variant;
        SIZE yes;
        SIZE no;
        int messageFrame;
    } rows[] = {
        {0, {40, 20}, {48, 20}, 8},
        {1, {30, 40}, {50, 40}, 25},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.variant);
        Box<CYesNoWindow> box;
        box.SetStyleVariant(row.variant);
        ASSERT_TRUE(box.Create(7, &m_top, text.c_str(), 1));
        const int w = SizeOf(box).cx - 16, h = SizeOf(box).cy - 16;
        const RECT& yes = box.GetButton(0)->GetWindowRect();
        const RECT& no = box.GetButton(1)->GetWindowRect();
        const int x = (w - row.yes.cx - row.no.cx) / 2;
        const RECT expectedYes = {x, h - row.yes.cy, x + row.yes.cx, h};
        const RECT expectedNo = {x + row.yes.cx, h - row.yes.cy, x + row.yes.cx + row.no.cx, h - row.yes.cy + row.no.cy};
        EXPECT_TRUE(EqualRect(&expectedYes, &yes)) << yes.left << "," << yes.top << "," << yes.right << "," << yes.bottom;
        EXPECT_TRUE(EqualRect(&expectedNo, &no)) << no.left << "," << no.top << "," << no.right << "," << no.bottom;
        EXPECT_EQ(12001u, box.GetButton(0)->GetId());
        EXPECT_EQ(12000u, box.GetButton(1)->GetId());
        EXPECT_FALSE(box.GetButton(2)->IsCreated());

        Box<CMessageWindow> message;
        message.SetStyleVariant(row.variant);
        ASSERT_TRUE(message.Create(8, &m_top, text.c_str()));
        EXPECT_EQ(row.messageFrame, message.GetFrameStyle());
    }
    // Confirm mode picks the image; any mode outside 0..2 is 2.
    const struct
    {
        int mode;
        int width;
        int stored;
    } modes[] = {{0, 40, 0}, {1, 24, 1}, {2, 32, 2}, {3, 32, 2}, {-1, 32, 2}};
    for (const auto& row : modes) {
        SCOPED_TRACE(row.mode);
        Box<CConfirmWindow> box;
        ASSERT_TRUE(box.Create(7, &m_top, text.c_str(), row.mode));
        EXPECT_EQ(row.stored, box.GetMode());
        const RECT& ok = box.GetButton(0)->GetWindowRect();
        EXPECT_EQ(row.width, ok.right - ok.left);
        EXPECT_EQ((128 - 16 - row.width) / 2, ok.left);
        EXPECT_EQ(12000u, box.GetButton(0)->GetId());
    }
}

TEST_F(MessageBoxTest, YesNoAnswersTheOwner)
{
    const std::wstring text = TextOfWidth(50);
    const struct
    {
        const char* name;
        int defaultButton;
        void (*act)(CYesNoWindow&);
        Lines notices;
        Sounds sounds;
    } rows[] = {
        {"Enter with No as default", 0, [](CYesNoWindow&) { Key(VK_RETURN); }, {"Top.OnCommand(7,0,0)"}, {1536}},
        {"Enter with Yes as default", 1, [](CYesNoWindow&) { Key(VK_RETURN); }, {"Top.OnCommand(7,0,0)"}, {1536}},
        {"Escape", 1, [](CYesNoWindow&) { Key(VK_ESCAPE); }, {"Top.OnCommand(7,1,0)"}, {1537}},
        {"right press outside", 0, [](CYesNoWindow&) { Press(&CDxWindowManager::OnRButtonDown, 5, 5); },
         {"Top.OnCommand(7,1,0)"}, {1537}},
        {"right press inside", 0, [](CYesNoWindow& b) { Press(&CDxWindowManager::OnRButtonDown, b.GetWindowRect().left + 3, b.GetWindowRect().top + 3); },
         {"Top.OnCommand(7,1,0)"}, {1537}},
        {"other keys", 0, [](CYesNoWindow&) { Key('A'); Key(VK_SPACE); }, {}, {}},
        {"left press outside", 0, [](CYesNoWindow&) { Press(&CDxWindowManager::OnLButtonDown, 5, 5); }, {}, {}},
        {"Yes clicked", 0, [](CYesNoWindow& b) { Click(*b.GetButton(0)); }, {"Top.OnCommand(7,0,0)"}, {1536}},
        {"No clicked", 1, [](CYesNoWindow& b) { Click(*b.GetButton(1)); }, {"Top.OnCommand(7,1,0)"}, {1536}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Box<CYesNoWindow> box;
        ASSERT_TRUE(box.Create(7, &m_top, text.c_str(), row.defaultButton));
        box.ShowWindow(0);
        EXPECT_EQ(&box, CDxWindowManager::GetKeyboardTarget()) << "the buttons never take the focus";
        m_sound.m_ids.clear();
        row.act(box);
        EXPECT_EQ(row.notices, Notices());
        EXPECT_EQ(row.sounds, m_sound.m_ids);
        EXPECT_TRUE(box.IsCreated()) << "the owner destroys the box";
    }
}

TEST_F(MessageBoxTest, ConfirmAndButtonlessBoxesAnswerOk)
{
    const std::wstring text = TextOfWidth(50);
    const struct
    {
        const char* name;
        BOOL withButton;
        void (*act)(CMessageWindow&);
        Lines notices;
        Sounds sounds;
    } rows[] = {
        {"notice: left press outside", FALSE, [](CMessageWindow&) { Press(&CDxWindowManager::OnLButtonDown, 5, 5); },
         {"Top.OnCommand(7,0,0)"}, {}},
        {"notice: left double click inside", FALSE,
         [](CMessageWindow& b) { Press(&CDxWindowManager::OnLButtonDblClk, b.GetWindowRect().left + 20, b.GetWindowRect().top + 20); },
         {"Top.OnCommand(7,0,0)"}, {}},
        {"notice: a key", FALSE, [](CMessageWindow&) { Key('A'); }, {"Top.OnCommand(7,0,0)"}, {}},
        {"notice: Escape", FALSE, [](CMessageWindow&) { Key(VK_ESCAPE); }, {"Top.OnCommand(7,0,0)"}, {1537}},
        {"notice: right press", FALSE, [](CMessageWindow&) { Press(&CDxWindowManager::OnRButtonDown, 5, 5); },
         {"Top.OnCommand(7,0,0)"}, {1537}},
        {"confirm: Enter", TRUE, [](CMessageWindow&) { Key(VK_RETURN); }, {"Top.OnCommand(7,0,0)"}, {1536}},
        {"confirm: other keys", TRUE, [](CMessageWindow&) { Key('A'); }, {}, {}},
        {"confirm: left press outside", TRUE, [](CMessageWindow&) { Press(&CDxWindowManager::OnLButtonDown, 5, 5); }, {}, {}},
        {"confirm: OK clicked", TRUE, [](CMessageWindow& b) { Click(*b.GetButton(0)); }, {"Top.OnCommand(7,0,0)"}, {1536}},
        {"confirm: Escape", TRUE, [](CMessageWindow&) { Key(VK_ESCAPE); }, {"Top.OnCommand(7,0,0)"}, {1537}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Box<CMessageWindow> notice;
        Box<CConfirmWindow> confirm;
        CMessageWindow& box = row.withButton ? static_cast<CMessageWindow&>(confirm) : notice;
        ASSERT_TRUE(row.withButton ? confirm.Create(7, &m_top, text.c_str(), 0) : notice.Create(7, &m_top, text.c_str()));
        box.ShowWindow(0);
        m_sound.m_ids.clear();
        row.act(box);
        EXPECT_EQ(row.notices, Notices());
        EXPECT_EQ(row.sounds, m_sound.m_ids);
    }
    // A box that was never created answers nothing.
    Box<CYesNoWindow> never;
    EXPECT_TRUE(never.Close(1));
    EXPECT_TRUE(Notices().empty());
}

// What the scene callbacks were called with, one line a call.
Lines& SceneCalls()
{
    static Lines calls;
    return calls;
}
void OnClosed(void* context) { SceneCalls().push_back("closed " + std::to_string((INT_PTR)context)); }
void OnAnswer(BOOL yes, void* context)
{
    SceneCalls().push_back(std::string(yes ? "yes " : "no ") + std::to_string((INT_PTR)context));
}

TEST_F(MessageBoxTest, SceneBoxesCallBackAndDestroyThemselves)
{
    const std::wstring text = TextOfWidth(50);
    void* const context = (void*)(INT_PTR)42;
    const struct
    {
        const char* name;
        int kind;  // 0 message, 1 confirm, 2 error, 3 yes/no, 4 yes/no without callback
        void (*act)(CMessageWindow&);
        Lines calls;
        Sounds sounds;
    } rows[] = {
        {"message: left press", 0, [](CMessageWindow&) { Press(&CDxWindowManager::OnLButtonDown, 5, 5); }, {"closed 42"}, {}},
        {"message: a key", 0, [](CMessageWindow&) { Key('Q'); }, {"closed 42"}, {}},
        {"message: Escape", 0, [](CMessageWindow&) { Key(VK_ESCAPE); }, {"closed 42"}, {1537}},
        {"confirm: Enter", 1, [](CMessageWindow&) { Key(VK_RETURN); }, {"closed 42"}, {1536}},
        {"confirm: OK", 1, [](CMessageWindow& b) { Click(*b.GetButton(0)); }, {"closed 42"}, {1536}},
        {"confirm: right press", 1, [](CMessageWindow&) { Press(&CDxWindowManager::OnRButtonDown, 5, 5); }, {"closed 42"}, {1537}},
        {"error: Enter", 2, [](CMessageWindow&) { Key(VK_RETURN); }, {"closed 42"}, {1536}},
        {"yes/no: Enter", 3, [](CMessageWindow&) { Key(VK_RETURN); }, {"yes 42"}, {1536}},
        {"yes/no: Yes", 3, [](CMessageWindow& b) { Click(*b.GetButton(0)); }, {"yes 42"}, {1536}},
        {"yes/no: No", 3, [](CMessageWindow& b) { Click(*b.GetButton(1)); }, {"no 42"}, {1536}},
        {"yes/no: Escape", 3, [](CMessageWindow&) { Key(VK_ESCAPE); }, {"no 42"}, {1537}},
        {"yes/no without callback: Enter is silent", 4, [](CMessageWindow&) { Key(VK_RETURN); }, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SceneCalls().clear();
        Box<CMessageSceneWindow> message;
        Box<CConfirmSceneWindow> confirm;
        Box<CErrorSceneWindow> error;
        Box<CYesNoSceneWindow> yesNo;
        CMessageWindow* const boxes[] = {&message, &confirm, &error, &yesNo, &yesNo};
        CMessageWindow& box = *boxes[row.kind];
        BOOL made = FALSE;
        switch (row.kind) {
        case 0: made = message.Create(&m_top, text.c_str(), &OnClosed, context); break;
        case 1: made = confirm.Create(&m_top, text.c_str(), 0, &OnClosed, context); break;
        case 2: made = error.Create(&m_top, text.c_str(), &OnClosed, context); break;
        case 3: made = yesNo.Create(&m_top, text.c_str(), &OnAnswer, context, 0); break;
        default: made = yesNo.Create(&m_top, text.c_str(), NULL, NULL, 0); break;
        }
        ASSERT_TRUE(made);
        EXPECT_EQ(row.kind == 3 || row.kind == 4 ? 10084u : row.kind == 0 ? 10085u : row.kind == 1 ? 10086u : 10087u,
                  box.GetId());
        box.ShowWindow(0);
        m_sound.m_ids.clear();
        row.act(box);
        EXPECT_TRUE(Notices().empty()) << "scene boxes post nothing";
        EXPECT_EQ(row.calls, SceneCalls());
        EXPECT_EQ(row.sounds, m_sound.m_ids);
        EXPECT_FALSE(box.IsCreated());
    }

    // Close on a box that does not exist: the message and yes/no boxes call
    // nothing, the confirm and error boxes call back every time.
    SceneCalls().clear();
    Box<CMessageSceneWindow> message;
    Box<CConfirmSceneWindow> confirm;
    Box<CYesNoSceneWindow> yesNo;
    ASSERT_TRUE(message.Create(&m_top, text.c_str(), &OnClosed, (void*)1));
    ASSERT_TRUE(confirm.Create(&m_top, text.c_str(), 0, &OnClosed, (void*)2));
    ASSERT_TRUE(yesNo.Create(&m_top, text.c_str(), &OnAnswer, (void*)3, 0));
    m_sound.m_ids.clear();
    for (CMessageWindow* box : std::vector<CMessageWindow*>{&message, &confirm, &yesNo}) {
        box->DestroyWindow();
        box->Close(1);
    }
    EXPECT_EQ((Lines{"closed 2"}), SceneCalls());
    EXPECT_EQ((Sounds{1537, 1537, 1537}), m_sound.m_ids) << "the close sound plays all the same";
    // A box made again after closing answers again.
    SceneCalls().clear();
    ASSERT_TRUE(message.Create(&m_top, text.c_str(), &OnClosed, (void*)5));
    message.ShowWindow(0);
    Key('Q');
    EXPECT_EQ((Lines{"closed 5"}), SceneCalls());
}

TEST_F(MessageBoxTest, YesNoBoxReadBack)
{
    DWORD first = 0;
    float piece = 0;
    ASSERT_TRUE(CWindowBrush::GetStyleInfo(8, &first, &piece));
    for (int i = 0; i < 9; ++i)
        m_graphics.SetImageColor(static_cast<int>(first) + i, TC_BLUE);
    Install();
    Box<CYesNoWindow> box;
    ASSERT_TRUE(box.Create(7, &m_top, L"", 0));
    box.ShowWindow(0);
    const RECT& w = box.GetWindowRect();
    RECT yes, no;
    box.GetButton(0)->GetWindowScreenRect(&yes);
    box.GetButton(1)->GetWindowScreenRect(&no);
    // 136 x 56: the client 120 x 40, the 88-pixel pair centred at x 16, its top at 20.
    EXPECT_EQ(w.left + 8 + 16, yes.left);
    EXPECT_EQ(w.top + 8 + 20, yes.top);
    EXPECT_EQ(yes.right, no.left);

    const std::vector<DWORD> pixels = DrawWindows();
    ASSERT_FALSE(pixels.empty());
    const DWORD blue = TestColorValue(TC_BLUE);
    EXPECT_TRUE(IsNear(blue, At(pixels, w.left + 3, w.top + 3))) << std::hex << At(pixels, w.left + 3, w.top + 3);
    EXPECT_TRUE(IsNear(blue, At(pixels, w.right - 4, w.bottom - 4)));
    EXPECT_TRUE(IsNear(0xFFFF0000, At(pixels, (yes.left + yes.right) / 2, (yes.top + yes.bottom) / 2)));
    EXPECT_TRUE(IsNear(0xFFFF0000, At(pixels, yes.right - 1, yes.bottom - 1)));
    EXPECT_TRUE(IsNear(0xFF00FF00, At(pixels, (no.left + no.right) / 2, (no.top + no.bottom) / 2)));
    EXPECT_TRUE(IsNear(0xFF00FF00, At(pixels, no.left, no.top)));
    EXPECT_TRUE(IsNear(blue, At(pixels, yes.left - 2, yes.top + 2))) << "the frame around the row";
    EXPECT_EQ(0xFF000000u, At(pixels, w.left - 2, w.top + 10)) << "nothing outside the box";
}

}  // namespace
