// The calculator window on the window tree: keys pressed through the window
// manager, notifications read at the next frame, the value's figure and
// colour, and the limits of the full, compact and wide forms.
#include "platform/pch.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "data/SoundEffects.h"
#include "tests/ui/DrawTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/Calculator.h"
#include "ui/DrawPrimitive.h"
#include "ui/FigurePoly.h"

namespace
{
struct CLiveCalc : CMvCalcWin
{
    ~CLiveCalc() override { DestroyWindow(); }
};

const UINT kCalcId = 40;
const UINT kTag = 9;

class CalculatorTest : public CDrawTest
{
protected:
    void SetUp() override
    {
        CDrawTest::SetUp();
        Install();
        CDxWindowManager::Shutdown();
        CDxWindowManager::Reset();
        CDxWindowManager::OnScreenSize(800, 600);
        Calls().clear();
        m_sound.Install();
        m_owner.Make(0, 0, 600, 500, CDxWindow::kTopLevel, 0x40, NULL);
        m_owner.ShowWindow(0);
    }
    void TearDown() override
    {
        m_owner.DestroyWindow();
        CDxWindowManager::Shutdown();
        m_sound.Remove();
        Calls().clear();
    }
    // The owner's notifications delivered by the next frame.
    std::vector<std::string> Frame()
    {
        Calls().clear();
        CDxWindowManager::Tick();
        std::vector<std::string> out;
        for (const std::string& c : Calls())
            if (c.rfind("Owner.OnCommand", 0) == 0)
                out.push_back(c.substr(6));
        Calls().clear();
        return out;
    }
    static std::string Notice(UINT code) { return "OnCommand(40," + std::to_string(code) + ",9)"; }
    static void Key(UINT vk) { CDxWindowManager::OnKeyDown(vk, 1, 0); }
    // Presses and releases a key of the calculator; the next frame delivers
    // the click and what the calculator posts in answer.
    void Click(CMvCalcWin& calc, UINT keyId)
    {
        CDxWindow* key = calc.GetKey(keyId);
        ASSERT_NE(nullptr, key);
        RECT r;
        key->GetWindowScreenRect(&r);
        const POINT pt = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        CDxWindowManager::OnLButtonDown(0, &pt);
        CDxWindowManager::OnLButtonUp(0, &pt);
    }
    static CGold8Poly* Shown(CMvCalcWin& calc)
    {
        CMvDrawLink* link = calc.GetClientLink();
        for (CDrawPrimitive* p = link->GetFirst(); p != NULL; p = link->GetNext(p))
            if (p->GetId() == CMvCalcWin::kValueTag)
                if (CGold8Poly* figure = dynamic_cast<CGold8Poly*>(p))
                    return figure;
        return NULL;
    }

    CRecWindow m_owner{"Owner"};
    CSoundRecorder m_sound;
};
}  // namespace

TEST_F(CalculatorTest, FullFormColoursAnOutOfRangeValueAndDisablesDecide)
{
    SCalcParam param;
    param.Set(0, 50, 1, kTag);
    CLiveCalc calc;
    const POINT at = {100, 100};
    ASSERT_TRUE(calc.Create(&at, kCalcId, &param, &m_owner));
    calc.ShowWindow(0);
    EXPECT_EQ(std::vector<std::string>{Notice(2)}, Frame()) << "once at creation";
    ASSERT_NE(nullptr, calc.GetKey(CMvCalcWin::kKeyDecide));
    ASSERT_NE(nullptr, calc.GetKey(CMvCalcWin::kKeyCancel));
    EXPECT_EQ(CDxWindowManager::GetKeyboardTarget(), &calc) << "the keys take no focus";

    const struct
    {
        const char* step;
        UINT vk;       // 0: click the key instead
        UINT keyId;
        UINT value;
        const char* shown;
        DWORD color;
        BOOL decide;
    } steps[] = {
        {"7 typed", '7', 0, 7, "7", 0xFFFFFFFF, TRUE},
        {"5 clicked", 0, 12010, 75, "75", 0xFFFF8080, FALSE},
        {"back", VK_BACK, 0, 7, "7", 0xFFFFFFFF, TRUE},
        {"delete", VK_DELETE, 0, 0, "0", 0xFFFF8080, FALSE},
        {"0 on 0", VK_NUMPAD0, 0, 0, "0", 0xFFFF8080, FALSE},
        {"5 replaces the zero", VK_NUMPAD5, 0, 5, "5", 0xFFFFFFFF, TRUE},
        {"insert", VK_INSERT, 0, 50, "50", 0xFFFFFFFF, TRUE},
        {"maximum key after delete", 0, 12003, 50, "50", 0xFFFFFFFF, TRUE},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.step);
        if (step.vk != 0)
            Key(step.vk);
        else
            Click(calc, step.keyId);
        EXPECT_EQ(std::vector<std::string>{Notice(2)}, Frame());
        EXPECT_EQ(step.value, calc.GetValue());
        CGold8Poly* shown = Shown(calc);
        ASSERT_NE(nullptr, shown);
        EXPECT_EQ(step.shown, shown->GetText());
        EXPECT_EQ(step.color, shown->GetColor());
        EXPECT_EQ(step.decide, calc.GetKey(CMvCalcWin::kKeyDecide)->IsEnabled());
    }
    EXPECT_TRUE(CDxWindowManager::OnChar('x', 1, 0)) << "characters stop at the calculator";

    // Enter decides: code 0, and the full form hides.
    Key(VK_RETURN);
    EXPECT_EQ(std::vector<std::string>{Notice(0)}, Frame());
    EXPECT_FALSE(calc.IsWindowVisible());
    // Escape on the shown calculator closes it with the close sound.
    calc.ShowWindow(0);
    EXPECT_TRUE(CDxWindowManager::CloseTopWindow());
    EXPECT_EQ(std::vector<std::string>{Notice(1)}, Frame());
    ASSERT_FALSE(m_sound.m_ids.empty());
    EXPECT_EQ(1537, m_sound.m_ids.back());
    EXPECT_EQ(1, std::count(m_sound.m_ids.begin(), m_sound.m_ids.end(), 1537));
    EXPECT_FALSE(calc.IsWindowVisible());
}

TEST_F(CalculatorTest, EmbeddedFormsKeepTheirDigitAndValueLimits)
{
    const struct
    {
        const char* name;
        DWORD style;
        UINT start;
        UINT maximum;
        UINT key;  // clicked
        UINT expected;
        POINT figure;  // bottom-right of the shown value
    } rows[] = {
        {"compact 00 on 100,000 adds one zero", 0x30060, 100000, 5000000, CMvCalcWin::kKeyDoubleZero, 1000000, {78, 20}},
        {"compact 1,234,567 takes no digit", 0x30060, 1234567, 5000000, 12006, 1234567, {78, 20}},
        {"compact 00 on 1,234 adds two", 0x30060, 1234, 5000000, CMvCalcWin::kKeyDoubleZero, 123400, {78, 20}},
        {"compact 00 past the value limit", 0x30060, 12345, 5000000, CMvCalcWin::kKeyDoubleZero, 12345, {78, 20}},
        {"compact digit over the value limit", 0x30060, 100001, 5000000, 12006, 100001, {78, 20}},
        {"wide takes nine digits", 0x60, 12345678, 2000000000, 12014, 123456789, {128, 20}},
        {"wide with the coin", 0x10060, 123456789, 2000000000, 12006, 123456789, {112, 20}},
        {"insert passes the form's limit", 0x30060, 1, 5000000, CMvCalcWin::kKeyMaximum, 5000000, {78, 20}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        SCalcParam param;
        param.Set(row.start, row.maximum, 0, kTag);
        CLiveCalc calc;
        const POINT at = {10, 10};
        ASSERT_TRUE(calc.CreateEx(&at, row.style, kCalcId, &param, &m_owner));
        calc.ShowWindow(2);
        EXPECT_TRUE(calc.IsChild());
        EXPECT_EQ(nullptr, calc.GetKey(CMvCalcWin::kKeyDecide)) << "no decide key";
        EXPECT_EQ(nullptr, calc.GetKey(CMvCalcWin::kKeyCancel));
        Frame();
        Click(calc, row.key);
        Frame();
        EXPECT_EQ(row.expected, calc.GetValue());
        CGold8Poly* shown = Shown(calc);
        ASSERT_NE(nullptr, shown);
        EXPECT_EQ(row.figure.x, shown->GetContentRect().right);
        EXPECT_EQ(row.figure.y, shown->GetContentRect().bottom);
        // Enter always posts code 3 in the embedded form.
        Frame();
        calc.OnKeyDown(VK_RETURN, 1, 0);
        EXPECT_EQ(std::vector<std::string>{Notice(3)}, Frame());
        calc.DestroyWindow();
    }
    // The record's setters keep the minimum at or below the maximum and
    // accept the exempt value outside the range.
    SCalcParam p;
    p.SetAll(0, 10, 20, 99, 1);
    EXPECT_EQ(10u, p.minimum);
    EXPECT_TRUE(p.IsValid(99));
    EXPECT_TRUE(p.IsValid(10));
    EXPECT_FALSE(p.IsValid(11));
    p.SetValue(30, 5, 2);
    EXPECT_EQ(30u, p.exempt);
    EXPECT_EQ(0u, p.value);
}
