// The command window bases: the bottom button row and its strip through a
// resize, the one pending request with its time-out counted on the game
// clock, the error box that ends the window, the legacy window's fixed size
// and the command controller's yes/no question.
#include "platform/pch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/MessageText.h"
#include "tests/ui/MessageBoxTestSupport.h"
#include "ui/WindowBrush.h"
#include "ui/command/CommandBaseWindow.h"
#include "world/services/ServiceCallObserver.h"

namespace
{

typedef std::vector<std::string> Lines;

template <class T>
struct Live : T
{
    ~Live() override { this->DestroyWindow(); }
};

// The command controller's calls, for one test.
class CControllerCalls : public IServiceCallObserver
{
public:
    CControllerCalls() : m_previous(SetServiceCallObserver(this)) {}
    ~CControllerCalls() { SetServiceCallObserver(m_previous); }
    void OnServiceCall(const char* call) override { lines.push_back(call); }
    int AnswerServiceQuery(const char*, int answer) override { return answer; }
    int OnServiceRequest(const char*) override { return -1; }

    Lines lines;

private:
    IServiceCallObserver* m_previous;
};

class CommandWindowTest : public MessageBoxTest
{
protected:
    static std::string Text(const CMessageWindow& box)
    {
        const CStringW& t = box.GetText();
        return std::string(t.GetString(), t.GetString() + t.GetLength());
    }
};

const SCommandButtonDef kRow[] = {{700, 12000}, {710, 12001}, {720, 12002}};

TEST_F(CommandWindowTest, ButtonRowKeepsToTheBottomRightCorner)
{
    // Three button images 80, 80 and 100 wide, 24 high.
    CMemoryStills stills(5, {{0, 700, 80, 24, 0xFFFF0000}, {0, 710, 80, 24, 0xFF00FF00}, {0, 720, 100, 24, 0xFF0000FF}});
    ASSERT_TRUE(stills.IsMade());
    const struct
    {
        const char* name;
        BYTE variant;
        DWORD style;
        int top;  // of the buttons on a 400-high client
        int right;
        DWORD stripColor;
    } rows[] = {
        {"ordinary", 0, 0x10, 372, 584, 0xFFFFFFFF},
        {"plain", 0, 0x10010, 372, 584, 0xFFB0B0B0},
        {"legacy look", 1, 0x10, 352, 560, 0xFFFFFFFF},
        {"legacy look, plain", 1, 0x10010, 316, 560, 0xFFB0B0B0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Live<CCommandBaseWindow> window;
        window.SetStyleVariant(row.variant);
        const RECT rc = {0, 0, 600, 400};
        ASSERT_TRUE(window.Create(&rc, CDxWindow::kTopLevel, row.style, 30001, NULL));
        window.ShowWindow(0);
        window.CreateButtonRow(kRow, 3, 0);
        ASSERT_NE(nullptr, window.GetButtonBack());
        RECT strip = window.GetButtonBack()->GetContentRect();
        const RECT expectedStrip = {252, 368, 600, 400};
        EXPECT_TRUE(EqualRect(&expectedStrip, &strip)) << strip.left << "," << strip.top;
        EXPECT_EQ(row.stripColor, window.GetButtonBack()->GetColor());
        const int lefts[3] = {row.right - 260, row.right - 180, row.right - 100};
        for (int i = 0; i < 3; ++i) {
            CDxWindow* button = window.FindChild(kRow[i].commandId);
            ASSERT_NE(nullptr, button) << i;
            const RECT expected = {lefts[i], row.top, lefts[i] + (i == 2 ? 100 : 80), row.top + 24};
            EXPECT_TRUE(EqualRect(&expected, &button->GetWindowRect())) << i << ": " << button->GetWindowRect().left
                                                                       << "," << button->GetWindowRect().top;
            EXPECT_FALSE(button->GetStyle() & CDxWindow::kStyleFocusable);
        }
        EXPECT_EQ(3, window.GetButtonCount());

        // Resized: strip and buttons keep their distance from the corner.
        window.MoveWindowTo(0, 0, 700, 450);
        strip = window.GetButtonBack()->GetContentRect();
        const RECT movedStrip = {352, 418, 700, 450};
        EXPECT_TRUE(EqualRect(&movedStrip, &strip)) << strip.left << "," << strip.top;
        for (int i = 0; i < 3; ++i) {
            const RECT& r = window.FindChild(kRow[i].commandId)->GetWindowRect();
            EXPECT_EQ(lefts[i] + 100, r.left) << i;
            EXPECT_EQ(row.top + 50, r.top) << i;
        }
        // The frame brush leaves 4 pixels at the right and 30 at the bottom.
        const RECT& brush = window.GetFrameBrush()->GetContentRect();
        EXPECT_EQ(696, brush.right);
        EXPECT_EQ(420, brush.bottom);
    }
}

TEST_F(CommandWindowTest, ButtonsPostTheirCommandToTheWindow)
{
    CMemoryStills stills(5, {{0, 700, 80, 24, 0xFFFF0000}, {0, 720, 100, 24, 0xFF0000FF}});
    ASSERT_TRUE(stills.IsMade());
    struct CRec : CCommandBaseWindow
    {
        Lines got;
        void OnCommand(UINT id, UINT code, UINT param) override
        {
            got.push_back(std::to_string(id) + "," + std::to_string(code));
            CCommandBaseWindow::OnCommand(id, code, param);
        }
    };
    Live<CRec> window;
    const RECT rc = {0, 0, 300, 200};
    ASSERT_TRUE(window.Create(&rc, CDxWindow::kTopLevel, 0x10, 30001, NULL));
    window.ShowWindow(0);
    const SButtonPlace places[] = {{700, 12005, 10, 10, FALSE}, {720, 12006, 290, 10, TRUE}};
    window.CreateButtons(places, 2, 0);
    const RECT& left = window.FindChild(12005)->GetWindowRect();
    const RECT& right = window.FindChild(12006)->GetWindowRect();
    EXPECT_EQ(10, left.left);
    EXPECT_EQ(90, left.right);
    EXPECT_EQ(190, right.left) << "aligned on its right edge";
    const POINT origin = {20, 100};
    const SCommandButtonDef row[] = {{700, 12007}, {720, 12008}};
    window.CreateButtonsAt(row, 2, &origin, 0x100000, 0);
    EXPECT_EQ(20, window.FindChild(12007)->GetWindowRect().left);
    EXPECT_EQ(100, window.FindChild(12008)->GetWindowRect().left);
    EXPECT_EQ(4, window.GetButtonCount());
    Click(*window.FindChild(12008));
    Notices();
    EXPECT_EQ((Lines{"12008,0"}), window.got);
    EXPECT_TRUE(window.IsCreated()) << "ids other than the error box's do nothing in the base";
}

TEST_F(CommandWindowTest, RequestTimesOutAfterTenSecondsAndTheErrorBoxEndsTheWindow)
{
    ASSERT_TRUE(LoadGameMessageTables()) << "the login tree's message tables are missing";
    Live<CCommandBaseWindow> window;
    const RECT rc = {10, 10, 310, 210};
    ASSERT_TRUE(window.Create(&rc, CDxWindow::kTopLevel, 0x10, 30001, NULL));
    window.ShowWindow(0);
    EXPECT_FALSE(window.HasPendingRequest());
    ASSERT_TRUE(window.BeginRequest(77));
    window.ShowNetWait(20, 30);
    ASSERT_TRUE(window.GetNetWait().IsCreated());
    EXPECT_EQ(17032u, window.GetNetWait().GetId());
    for (int i = 0; i < 4; ++i)
        Step(2500);
    EXPECT_EQ(10000, window.GetWaitedMs());
    EXPECT_FALSE(window.CheckRequestTimeout()) << "10,000 ms is still in time";
    EXPECT_FALSE(window.IsConfirmOpen());
    Step(1);
    EXPECT_TRUE(window.CheckRequestTimeout());
    ASSERT_TRUE(window.IsConfirmOpen());
    EXPECT_EQ(17031u, window.GetConfirm().GetId());
    EXPECT_EQ(Text(window.GetConfirm()), "[2587] [2587] [2587]");
    EXPECT_FALSE(window.IsEnabled());
    EXPECT_TRUE(window.HasPendingRequest()) << "the box ends the request, not the check";
    // The waited time stands still while the box is open; a second error is dropped.
    Step(5000);
    EXPECT_EQ(10001, window.GetWaitedMs());
    window.ShowErrorMessage(L"second");
    EXPECT_EQ(Text(window.GetConfirm()), "[2587] [2587] [2587]");
    // Enter on the box closes it, and the window with it.
    Key(VK_RETURN);
    Notices();
    EXPECT_FALSE(window.GetConfirm().IsCreated());
    EXPECT_FALSE(window.IsCreated());
}

TEST_F(CommandWindowTest, RequestResults)
{
    ASSERT_TRUE(LoadGameMessageTables()) << "the login tree's message tables are missing";
    Live<CCommandBaseWindow> window;
    const RECT rc = {10, 10, 310, 210};
    ASSERT_TRUE(window.Create(&rc, CDxWindow::kTopLevel, 0x10, 30001, NULL));
    window.ShowWindow(0);

    window.BeginRequest(5);
    Step(300);
    EXPECT_TRUE(window.OnRequestResult(0, 6));
    EXPECT_EQ(5u, window.GetPendingRequest()) << "another request's answer changes nothing";
    EXPECT_EQ(300, window.GetWaitedMs());
    EXPECT_FALSE(window.IsConfirmOpen());

    EXPECT_TRUE(window.OnRequestResult(1, 5));
    EXPECT_FALSE(window.HasPendingRequest());
    EXPECT_TRUE(window.GetRequestResult());
    EXPECT_EQ(0, window.GetWaitedMs());
    EXPECT_FALSE(window.IsConfirmOpen());

    window.BeginRequest(8);
    EXPECT_FALSE(window.GetRequestResult());
    EXPECT_TRUE(window.OnRequestResult(0, 8));
    EXPECT_FALSE(window.HasPendingRequest());
    EXPECT_FALSE(window.GetRequestResult());
    ASSERT_TRUE(window.IsConfirmOpen());
    EXPECT_EQ(Text(window.GetConfirm()), "[2547] [2547] [2547]");
    EXPECT_EQ(1, window.GetConfirm().GetMode());
    Click(*window.GetConfirm().GetButton(0));
    Notices();
    Notices();
    EXPECT_FALSE(window.IsCreated()) << "closing the error box closes the window";
}

TEST_F(CommandWindowTest, LegacyWindowIsAlwaysItsOwnSize)
{
    RECT centred = {0, 0, 782, 428};
    CCommandBaseWindow::CenterCommandRect(&centred);
    EXPECT_EQ((320 - 782) / 2, centred.left);
    EXPECT_EQ((240 - 104 - 428) / 2, centred.top);
    for (int how = 0; how < 2; ++how) {
        SCOPED_TRACE(how);
        Live<CCommandLegacyBaseWindow> window;
        EXPECT_EQ(1, window.GetStyleVariant());
        const RECT asked = {5, 5, 105, 55};
        ASSERT_TRUE(how == 0 ? window.CreateCentered(30002, NULL)
                             : window.Create(&asked, CDxWindow::kChild, 0x80, 30002, NULL));
        EXPECT_TRUE(EqualRect(&centred, &window.GetWindowRect()));
        EXPECT_EQ(0x10u, window.GetStyle());
        EXPECT_EQ(CDxWindow::kTopLevel, window.GetKind());
        EXPECT_EQ(nullptr, window.GetFrameBrush()) << "the tiled picture stands in for the frame";
    }
}

TEST_F(CommandWindowTest, ControllerQuestionAnswersThroughTheController)
{
    const std::wstring text = TextOfWidth(50);
    const struct
    {
        const char* name;
        void (*act)(CCommandYesNoWindow&);
        Lines calls;
        std::vector<int> sounds;
    } rows[] = {
        {"Enter", [](CCommandYesNoWindow&) { Key(VK_RETURN); }, {"AnswerYesNo(1)"}, {1536}},
        {"Escape", [](CCommandYesNoWindow&) { Key(VK_ESCAPE); }, {"AnswerYesNo(0)"}, {1537}},
        {"Yes", [](CCommandYesNoWindow& b) { Click(*b.GetButton(0)); }, {"AnswerYesNo(1)"}, {1536}},
        {"No", [](CCommandYesNoWindow& b) { Click(*b.GetButton(1)); }, {"AnswerYesNo(0)"}, {1536}},
        {"other keys", [](CCommandYesNoWindow&) { Key('A'); }, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Live<CCommandYesNoWindow> box;
        ASSERT_TRUE(box.Create(&m_top, text.c_str(), 1, 2, 3, 4, 0));
        EXPECT_EQ(30000u, box.GetId());
        EXPECT_EQ(0x58u, box.GetStyle()) << "not modal";
        EXPECT_EQ(136, box.GetWindowRect().right - box.GetWindowRect().left);
        EXPECT_EQ(76, box.GetWindowRect().bottom - box.GetWindowRect().top);
        EXPECT_EQ(1u, box.GetA());
        EXPECT_EQ(4u, box.GetD());
        box.ShowWindow(0);
        m_sound.m_ids.clear();
        CControllerCalls calls;
        row.act(box);
        Notices();
        EXPECT_EQ(row.calls, calls.lines);
        EXPECT_EQ(row.sounds, m_sound.m_ids);
        EXPECT_TRUE(box.IsCreated()) << "the controller destroys it";
    }
}

TEST_F(CommandWindowTest, NetFlowBoxShowsTheWaitText)
{
    ASSERT_TRUE(LoadGameMessageTables()) << "the login tree's message tables are missing";
    Live<CCommandBaseNetFlowWindow> box;
    ASSERT_TRUE(box.Create(40, &m_top));
    RECT text = {0, 0, 0, 0};
    CalcTextRect(GetMessageText(1271), &text, -1, 0, 0);
    EXPECT_EQ(text.right + 32, box.GetWindowRect().right - box.GetWindowRect().left);
    EXPECT_EQ(text.bottom + 32, box.GetWindowRect().bottom - box.GetWindowRect().top);
    EXPECT_TRUE(box.GetStyle() & CDxWindow::kStyleModal);
    ASSERT_TRUE(box.GetNetWait().IsCreated());
    EXPECT_EQ(10090u, box.GetNetWait().GetId());
    EXPECT_EQ(16, box.GetNetWait().GetWindowRect().left);
    EXPECT_EQ(16, box.GetNetWait().GetWindowRect().top);
}

}  // namespace
