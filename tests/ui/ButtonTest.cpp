// Game buttons: clicks, click sounds, hover notices and the disabled look on
// the window tree, and the faces their brushes draw, read back from Wine's
// device with a graphic set built in the test.
#include "platform/pch.h"

#include <gtest/gtest.h>

#include "data/SoundEffects.h"
#include "sound/SoundManager.h"
#include "tests/ui/DrawTestSupport.h"
#include "tests/ui/GlyphTestSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/ButtonBrush.h"
#include "ui/ButtonSubclasses.h"
#include "ui/DrawPrimitive.h"
#include "ui/ImageFont.h"
#include "ui/MvBaseWindow.h"
#include "ui/MvButton.h"
#include "ui/QuickSlot.h"
#include "ui/StillCache.h"
#include "world/GameCore.h"
#include "platform/seams/GameClock.h"
#include "ui/WindowBrush.h"
#include "ui/command/SharedWindowHelpers.h"
#include "ui/command/TipText.h"

namespace
{
// A top-level window at (0, 0) recording what its buttons post, with the
// sound output recorded.
class ButtonTest : public CGlyphTest
{
protected:
    void SetUp() override
    {
        CGlyphTest::SetUp();
        CDxWindowManager::Shutdown();
        CDxWindowManager::Reset();
        CDxWindowManager::OnScreenSize(320, 240);
        Calls().clear();
        m_sound.Install();
        m_top.Make(0, 0, 300, 220, CDxWindow::kTopLevel, 0, NULL);
        m_top.ShowWindow(0);
    }
    void TearDown() override
    {
        m_top.DestroyWindow();
        CDxWindowManager::Shutdown();
        m_sound.Remove();
        Calls().clear();
        CGlyphTest::TearDown();
    }
    // The notices posted to the top window, delivered by the next frame.
    std::vector<std::string> Notices()
    {
        Calls().clear();
        CDxWindowManager::Tick();
        std::vector<std::string> out;
        for (const std::string& c : Calls())
            if (c.rfind("Top.OnCommand", 0) == 0)
                out.push_back(c);
        Calls().clear();
        return out;
    }
    static void Mouse(BOOL (*handler)(UINT, const POINT*), int x, int y)
    {
        const POINT pt = {x, y};
        handler(0, &pt);
    }
    static void Hover(int x, int y)
    {
        const POINT pt = {x, y};
        CDxWindowManager::UpdateHover(&pt);
    }
    static void Show(CDxWindow& w) { w.ShowWindow(2); }
    std::vector<DWORD> DrawButton(CMvButton& button)
    {
        CMvDrawLink* link = button.GetDrawLink();
        EXPECT_TRUE(link != NULL);
        return link != NULL ? Draw(*link) : std::vector<DWORD>();
    }

    CRecWindow m_top{"Top"};
    CSoundRecorder m_sound;
};

const RECT kButtonRect = {10, 10, 60, 30};

// A window that leaves the tree when it goes out of scope, also when a test
// stops at a failed assertion.
template <class T>
struct Live : T
{
    ~Live() override { this->DestroyWindow(); }
};

}  // namespace

TEST(SharedWindowHelpers, KindRankAndDim)
{
    const struct
    {
        int in, kind, rank;
    } rows[] = {{0, -1, -1},      {1, 607, 131408}, {4, 610, 131411}, {5, 611, 131414}, {6, 612, -1},
                {17, 623, -1},    {18, 625, -1},    {19, 624, -1},    {20, 626, -1},    {21, -1, -1},
                {-1, -1, -1}};
    for (const auto& row : rows)
    {
        EXPECT_EQ(row.kind, GetKindImage607(row.in)) << row.in;
        EXPECT_EQ(row.rank, GetRankImage(row.in)) << row.in;
    }
    EXPECT_EQ(0x80909090u, DimColor(0x80FFFFFF, TRUE));
    EXPECT_EQ(0xFF000000u | (0x80 * 144 / 255) << 16 | (0x7F * 144 / 255), DimColor(0xFF80007F, TRUE));
    EXPECT_EQ(0x12345678u, DimColor(0x12345678, FALSE));
}

TEST_F(ButtonTest, ClickOnReleaseInsideSoundAtThePressOnly)
{
    const struct
    {
        const char* name;
        DWORD style;
        std::vector<POINT> moves;
        POINT release;
        int clicks;
        int sound;
    } rows[] = {
        {"press and release inside", 0, {}, {20, 15}, 1, 1536},
        {"drag out", 0, {{200, 200}}, {200, 200}, 0, 1536},
        {"out and back in", 0x2000000, {{200, 200}, {20, 15}}, {20, 15}, 1, 1557},
        {"second click sound", 0x4000000, {}, {20, 15}, 1, 1556},
        {"both: the first wins", 0x6000000, {}, {20, 15}, 1, 1557},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Live<CMvButton> button;
        ASSERT_TRUE(button.Create(L"OK", &kButtonRect, row.style, 5, &m_top));
        Show(button);
        Notices();
        m_sound.m_ids.clear();
        Mouse(&CDxWindowManager::OnLButtonDown, 20, 15);
        EXPECT_EQ(std::vector<int>{row.sound}, m_sound.m_ids);
        for (const POINT& p : row.moves)
            Mouse(&CDxWindowManager::OnMouseMove, p.x, p.y);
        EXPECT_EQ(1u, m_sound.m_ids.size()) << "no second sound on re-entry";
        Mouse(&CDxWindowManager::OnLButtonUp, row.release.x, row.release.y);
        const std::vector<std::string> notices = Notices();
        EXPECT_EQ(static_cast<size_t>(row.clicks), notices.size());
        if (row.clicks == 1)
        {
            EXPECT_EQ("Top.OnCommand(5,0,0)", notices[0]);
        }
        EXPECT_EQ(1u, m_sound.m_ids.size());
        button.DestroyWindow();
    }
    // Without the click-sound flag nothing plays.
    Live<CMvButton> quiet;
    quiet.Create(L"", &kButtonRect, 0, 6, &m_top);
    Show(quiet);
    quiet.SetClickSound(FALSE);
    m_sound.m_ids.clear();
    Mouse(&CDxWindowManager::OnLButtonDown, 20, 15);
    Mouse(&CDxWindowManager::OnLButtonUp, 20, 15);
    EXPECT_TRUE(m_sound.m_ids.empty());
    quiet.DestroyWindow();
}

TEST_F(ButtonTest, HoverNoticesOnlyWithTheStyleAndAParent)
{
    const struct
    {
        const char* name;
        DWORD style;
        std::vector<std::string> notices;
    } rows[] = {
        {"hover style", CDxButton::kStyleHoverNotices, {"Top.OnCommand(5,1,0)", "Top.OnCommand(5,3,0)"}},
        {"plain", 0, {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Live<CMvButton> button;
        button.Create(L"", &kButtonRect, row.style, 5, &m_top);
        Show(button);
        Notices();
        Hover(20, 15);
        EXPECT_TRUE(button.IsHovering());
        EXPECT_NE(0u, button.GetButtonState() & CDxButton::kHover);
        EXPECT_NE(0u, button.GetBrush()->GetState() & CMvButtonBrush::kHoverBit);
        Hover(200, 200);
        EXPECT_FALSE(button.IsHovering());
        EXPECT_EQ(0u, button.GetBrush()->GetState() & CMvButtonBrush::kHoverBit);
        std::vector<std::string> got;
        for (const std::string& n : Notices())
            if (n.find(",2,") == std::string::npos)
                got.push_back(n);
        EXPECT_EQ(row.notices, got);
        button.DestroyWindow();
    }
    // Deactivating the application forgets the hover.
    Live<CMvButton> button;
    button.Create(L"", &kButtonRect, 0, 5, &m_top);
    Show(button);
    Hover(20, 15);
    CDxWindowManager::OnActivateApp(FALSE);
    EXPECT_FALSE(button.IsHovering());
    button.DestroyWindow();
}

TEST_F(ButtonTest, HelpTextShowsAsTipOnlyWhileHovering)
{
    InitTipText();
    ASSERT_NE(nullptr, GetTipTextLink());
    Live<CMvButton> button;
    button.Create(L"OK", &kButtonRect, 0, 5, &m_top);
    Show(button);
    auto tipShown = [&] {
        ResetTipText();
        button.Update(16);
        return GetTipTextLink()->GetPrimitiveCount() > 0;
    };
    EXPECT_FALSE(tipShown()) << "no help text";
    button.SetHelpText(L"Help");
    EXPECT_FALSE(tipShown()) << "not hovering";
    Hover(20, 15);
    EXPECT_TRUE(tipShown());
    CDxWindowManager::OnActivateApp(FALSE);
    EXPECT_FALSE(tipShown()) << "the application went to the background";
    CDxWindowManager::OnActivateApp(TRUE);
    Hover(20, 15);
    button.SetHelpText(NULL);
    EXPECT_FALSE(tipShown());
    ExitTipText();
}

TEST_F(ButtonTest, DisabledLookFollowsTheWindowState)
{
    Live<CMvButton> button;
    button.Create(L"OK", &kButtonRect, 0, 5, &m_top);
    Show(button);
    EXPECT_EQ(0xFFFFFFFFu, button.GetTextColor());
    EXPECT_EQ(0xFF7F7F7Fu, button.GetDisabledTextColor());
    EXPECT_EQ(0x80402010u, DisabledTextColor(0x80804020));
    auto caption = [&] { return static_cast<CImageFont*>(button.GetCaption()); };
    ASSERT_NE(nullptr, caption());
    EXPECT_EQ(0xFFFFFFFFu, caption()->GetColor());
    button.EnableWindow(FALSE);
    EXPECT_NE(0u, button.GetBrush()->GetState() & CMvButtonBrush::kDisabledBit);
    ASSERT_NE(nullptr, caption());
    EXPECT_EQ(0xFF7F7F7Fu, caption()->GetColor());
    button.EnableWindow(TRUE);
    EXPECT_EQ(0u, button.GetBrush()->GetState() & CMvButtonBrush::kDisabledBit);
    EXPECT_EQ(0xFFFFFFFFu, caption()->GetColor());
    // A disabled parent keeps it disabled.
    m_top.EnableWindow(FALSE);
    EXPECT_NE(0u, button.GetBrush()->GetState() & CMvButtonBrush::kDisabledBit);
    EXPECT_EQ(0xFF7F7F7Fu, caption()->GetColor());
    m_top.EnableWindow(TRUE);
    // An empty text leaves no caption; a new text makes it again.
    const UINT primitives = button.GetDrawLink()->GetPrimitiveCount();
    button.SetText(NULL);
    EXPECT_EQ(nullptr, caption());
    EXPECT_EQ(primitives - 1, button.GetDrawLink()->GetPrimitiveCount());
    button.SetText(L"");
    EXPECT_EQ(nullptr, caption());
    button.SetText(L"Again");
    EXPECT_NE(nullptr, caption());
    EXPECT_EQ(primitives, button.GetDrawLink()->GetPrimitiveCount());
    button.DestroyWindow();
    EXPECT_EQ(nullptr, button.GetDrawLink());
}

TEST_F(ButtonTest, CaptionAlignment)
{
    const RECT wide = {10, 10, 110, 40};  // 100 x 30
    const struct
    {
        const char* name;
        DWORD style;
        char anchor;  // l: left at 8, r: right at W - 8, c: centred
    } rows[] = {
        {"centred", 0, 'c'},
        {"left", CMvButton::kStyleCaptionLeft, 'l'},
        {"right", CMvButton::kStyleCaptionRight, 'r'},
        {"both: right wins", CMvButton::kStyleCaptionLeft | CMvButton::kStyleCaptionRight, 'r'},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Live<CMvButton> button;
        button.Create(L"AB", &wide, row.style, 5, &m_top);
        Show(button);
        CImageFont* text = static_cast<CImageFont*>(button.GetCaption());
        ASSERT_NE(nullptr, text);
        const RECT r = text->GetContentRect();
        const int w = text->GetWidth(), h = text->GetHeight();
        ASSERT_GT(w, 0);
        const int left = row.anchor == 'l' ? 8 : row.anchor == 'r' ? 100 - w - 8 : (100 - w) / 2;
        EXPECT_EQ(left, r.left);
        EXPECT_EQ(((30 - h) * 4) / 10, r.top);
        // Pressing and checking do not move it.
        Mouse(&CDxWindowManager::OnLButtonDown, 50, 20);
        EXPECT_EQ(left, text->GetContentRect().left);
        Mouse(&CDxWindowManager::OnLButtonUp, 50, 20);
        button.SetCheck(TRUE);
        EXPECT_EQ(left, text->GetContentRect().left);
        button.DestroyWindow();
    }
}

TEST_F(ButtonTest, TextureFacesByState)
{
    // Faces normal, pressed, hover, disabled, highlighted in five colours.
    const ETestColor colors[5] = {TC_RED, TC_GREEN, TC_BLUE, TC_YELLOW, TC_CYAN};
    for (int i = 0; i < 5; ++i)
        m_graphics.SetImageColor(100 + i, colors[i]);
    Install();
    SButtonImages images = {{100, 101, 102, 103, 104}};
    const DWORD dim = 0xFF909090;
    const struct
    {
        const char* name;
        void (*set)(CTextureButton&);
        DWORD expected;
    } rows[] = {
        {"normal", [](CTextureButton&) {}, 0xFFFF0000},
        {"pressed", [](CTextureButton&) { Mouse(&CDxWindowManager::OnLButtonDown, 20, 15); }, 0xFF00FF00},
        {"checked", [](CTextureButton& b) { b.SetCheck(TRUE); }, 0xFF00FF00},
        {"hover", [](CTextureButton&) { Hover(20, 15); }, 0xFF0000FF},
        {"focus", [](CTextureButton& b) { b.SetFocus(); }, 0xFF00FFFF},
        {"disabled", [](CTextureButton& b) { b.EnableWindow(FALSE); }, ModulateColor(0xFFFFFF00, dim)},
        {"checked and disabled",
         [](CTextureButton& b) {
             b.SetCheck(TRUE);
             b.EnableWindow(FALSE);
         },
         ModulateColor(0xFF00FF00, dim)},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Live<CTextureButton> button;
        ASSERT_TRUE(button.Create(&kButtonRect, 0, 5, &m_top, &images));
        Show(button);
        row.set(button);
        const std::vector<DWORD> pixels = DrawButton(button);
        EXPECT_TRUE(IsNear(row.expected, At(pixels, 30, 20))) << std::hex << At(pixels, 30, 20);
        EXPECT_EQ(0xFF000000u, At(pixels, 65, 20)) << "the face stays inside the button";
        Mouse(&CDxWindowManager::OnLButtonUp, 200, 200);
        button.DestroyWindow();
    }
    // Only the normal image set: every state shows it.
    SButtonImages single = {{100, -1, -1, -1, -1}};
    Live<CTextureButton> button;
    button.Create(&kButtonRect, 0, 5, &m_top, &single);
    Show(button);
    button.SetCheck(TRUE);
    EXPECT_TRUE(IsNear(0xFFFF0000, At(DrawButton(button), 30, 20)));
    button.DestroyWindow();
}

TEST_F(ButtonTest, DefaultFaceStripAndItsMinimumWidth)
{
    // Caps red, middles green; the pressed strip blue.
    for (int image : {827, 829})
        m_graphics.SetImageColor(image, TC_RED);
    m_graphics.SetImageColor(828, TC_GREEN);
    for (int image : {830, 831, 832})
        m_graphics.SetImageColor(image, TC_BLUE);
    Install();
    const struct
    {
        int width;
        BOOL drawn;
    } rows[] = {{40, TRUE}, {17, TRUE}, {16, FALSE}, {10, FALSE}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.width);
        const RECT r = {10, 10, 10 + row.width, 30};
        Live<CMvButton> button;
        button.Create(L"", &r, 0, 5, &m_top);
        Show(button);
        std::vector<DWORD> pixels = DrawButton(button);
        EXPECT_EQ(row.drawn, IsNear(0xFFFF0000, At(pixels, 12, 20))) << std::hex << At(pixels, 12, 20);
        if (row.drawn)
        {
            EXPECT_TRUE(IsNear(0xFF00FF00, At(pixels, 10 + row.width / 2, 20)) || row.width < 20);
            EXPECT_TRUE(IsNear(0xFFFF0000, At(pixels, 10 + row.width - 2, 20)));
            Mouse(&CDxWindowManager::OnLButtonDown, 12, 15);
            pixels = DrawButton(button);
            EXPECT_TRUE(IsNear(0xFF0000FF, At(pixels, 12, 20)));
            Mouse(&CDxWindowManager::OnLButtonUp, 200, 200);
        }
        button.DestroyWindow();
    }
}

TEST_F(ButtonTest, AnimeGlowOnlyWhenIdle)
{
    EXPECT_EQ(0, CTextureCacheAnimeButtonBrush::GlowAlpha(0));
    EXPECT_EQ(255, CTextureCacheAnimeButtonBrush::GlowAlpha(360));
    EXPECT_EQ(180, CTextureCacheAnimeButtonBrush::GlowAlpha(180));  // sin 45 degrees
    EXPECT_EQ(0, CTextureCacheAnimeButtonBrush::GlowAlpha(720));
    EXPECT_EQ(255, CTextureCacheAnimeButtonBrush::GlowAlpha(720 + 360));

    // Button stills (set 5, group 0): normal red, pressed green, hover blue.
    CMemoryStills stills(5, {{0, 1, 16, 16, 0xFFFF0000}, {0, 2, 16, 16, 0xFF00FF00}, {0, 3, 16, 16, 0xFF0000FF}});
    ASSERT_TRUE(stills.IsMade());
    Install();
    volatile DWORD now = 360;  // the glow at its height
    SetManualClock(&now);
    SButtonImages images = {{1, 2, 3, 1, 1}};
    const struct
    {
        const char* name;
        void (*set)(CTextureCacheAnimeButton&);
        DWORD expected;
    } rows[] = {
        {"idle glows", [](CTextureCacheAnimeButton&) {}, 0xFFFF00FF},
        {"hover", [](CTextureCacheAnimeButton&) { Hover(20, 15); }, 0xFF0000FF},
        {"pressed", [](CTextureCacheAnimeButton&) { Mouse(&CDxWindowManager::OnLButtonDown, 20, 15); }, 0xFF00FF00},
        {"checked", [](CTextureCacheAnimeButton& b) { b.SetCheck(TRUE); }, 0xFF00FF00},
        {"focus", [](CTextureCacheAnimeButton& b) { b.SetFocus(); }, 0xFFFF0000},
        {"disabled", [](CTextureCacheAnimeButton& b) { b.EnableWindow(FALSE); }, ModulateColor(0xFFFF0000, 0xFF909090)},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Live<CTextureCacheAnimeButton> button;
        ASSERT_TRUE(button.Create(&kButtonRect, 0, 5, &m_top, &images));
        Show(button);
        row.set(button);
        const std::vector<DWORD> pixels = DrawButton(button);
        EXPECT_TRUE(IsNear(row.expected, At(pixels, 30, 20))) << std::hex << At(pixels, 30, 20);
        Mouse(&CDxWindowManager::OnLButtonUp, 200, 200);
        Hover(200, 200);
        button.DestroyWindow();
    }
    // At the start of the period the glow is dark.
    now = 0;
    Live<CTextureCacheAnimeButton> button;
    button.Create(&kButtonRect, 0, 5, &m_top, &images);
    Show(button);
    EXPECT_TRUE(IsNear(0xFFFF0000, At(DrawButton(button), 30, 20)));
    button.DestroyWindow();
    SetManualClock(NULL);
}

TEST_F(ButtonTest, StillShadowLampButtonGeometry)
{
    // A 32 x 32 still (set 4) in green on a red shadow image.
    CMemoryStills stills(4, {{7, 8, 32, 32, 0xFF00FF00}});
    ASSERT_TRUE(stills.IsMade());
    m_graphics.SetImageColor(50, TC_RED);
    Install();
    const SStillKey still = {4, 7, 8};
    Live<CStillShadowLampButton> button;
    ASSERT_TRUE(button.CreateAt(10, 10, 0, 5, &m_top, &still, 50));
    Show(button);
    EXPECT_EQ(42, button.GetWindowRect().right - button.GetWindowRect().left);
    EXPECT_EQ(42, button.GetWindowRect().bottom - button.GetWindowRect().top);
    const RECT face = button.GetBrush()->GetContentRect();
    const RECT expectedFace = {4, 4, 38, 38};
    EXPECT_TRUE(EqualRect(&expectedFace, &face));
    // Idle: the still at (4, 4) on its shadow, moved by 2.
    std::vector<DWORD> pixels = DrawButton(button);
    EXPECT_TRUE(IsNear(0xFF00FF00, At(pixels, 10 + 4, 10 + 4)));
    EXPECT_TRUE(IsNear(0xFFFF0000, At(pixels, 10 + 37, 10 + 37))) << std::hex << At(pixels, 47, 47);
    EXPECT_FALSE(button.GetLamp()->IsVisible());
    // Pressed: the still sinks by 2 and the lamp lights from (2, 2) to (42, 42).
    Mouse(&CDxWindowManager::OnLButtonDown, 30, 30);
    pixels = DrawButton(button);
    EXPECT_TRUE(IsNear(0xFF00FF00, At(pixels, 10 + 37, 10 + 37)));
    EXPECT_FALSE(IsNear(0xFF00FF00, At(pixels, 10 + 4, 10 + 4)));
    EXPECT_TRUE(button.GetLamp()->IsVisible());
    const RECT lamp = button.GetLamp()->GetContentRect();
    const RECT expectedLamp = {2, 2, 42, 42};
    EXPECT_TRUE(EqualRect(&expectedLamp, &lamp));
    Mouse(&CDxWindowManager::OnLButtonUp, 30, 30);
    EXPECT_FALSE(button.GetLamp()->IsVisible());
    button.DestroyWindow();
}

TEST_F(ButtonTest, QuickSlotButtonsSizeFromTheirStills)
{
    // An item still of 32 x 32 in set 4; the skill plate {2, 99, 901} of 40 x 36.
    CMemoryStills items(4, {{7, 8, 32, 32, 0xFF00FF00}});
    CMemoryStills plates(2, {{99, 901, 40, 36, 0xFFFF0000}, {99, 5, 20, 20, 0xFF0000FF}});
    ASSERT_TRUE(items.IsMade());
    ASSERT_TRUE(plates.IsMade());
    Install();
    const SStillKey item = {4, 7, 8};
    Live<CQuickSlotStillButton> still;
    ASSERT_TRUE(still.Create(0, 10, 10, 0, 5, &m_top, &item, -1));
    Show(still);
    EXPECT_EQ(42, still.GetWindowRect().right - still.GetWindowRect().left);
    ASSERT_NE(nullptr, still.GetLamp());
    EXPECT_NE(nullptr, dynamic_cast<CQuickSlotStillButtonBrush*>(still.GetBrush()));
    const SStillKey icon = {2, 99, 5};
    Live<CQuickSlotSkillButton> skill;
    ASSERT_TRUE(skill.Create(0, 100, 10, 0, 6, &m_top, &icon, -1));
    Show(skill);
    EXPECT_EQ(50, skill.GetWindowRect().right - skill.GetWindowRect().left);
    EXPECT_EQ(46, skill.GetWindowRect().bottom - skill.GetWindowRect().top);
    EXPECT_NE(nullptr, dynamic_cast<CQuickSlotSkillButtonBrush*>(skill.GetBrush()));
    // The skill lamp button of the same icon is sized from the icon itself.
    Live<CSkillShadowLampButton> lamp;
    const POINT at = {200, 10};
    ASSERT_TRUE(lamp.Create(&at, 0, 7, &m_top, &icon, -1));
    EXPECT_EQ(30, lamp.GetWindowRect().right - lamp.GetWindowRect().left);
}

TEST_F(ButtonTest, DiscoveryCardFaces)
{
    // The card images live in set 2: rarity frames, back, shadow and digits;
    // the kind icons in set 0; the pictures in still set 2, group 11.
    const int back = CDiscoverCardButtonBrush::kCardBackImage & 0xFFFF;
    const int shadow = CDiscoverCardButtonBrush::kShadowImage & 0xFFFF;
    // (Colours first: setting a colour resets the size.)
    m_graphics.SetImageColor(back, TC_RED);
    m_graphics.SetImageColor(back - 2, TC_MAGENTA);  // rarity 3
    m_graphics.SetImageColor(shadow, TC_BLUE);
    for (int digit = 0; digit < 10; ++digit)
        m_graphics.SetImageColor(back + '0' + digit, TC_YELLOW);
    m_graphics.SetImageColor(611, TC_CYAN);
    for (int image = back - 4; image <= back + 2; ++image)
        m_graphics.SetImageSize(image, 64, 80);
    m_graphics.SetImageSize(611, 24, 24);
    Install();
    ASSERT_TRUE(m_graphics.Install(2));
    CMemoryStills pictures(2, {{11, 33001, 48, 48, 0xFF00FF00}});
    ASSERT_TRUE(pictures.IsMade());
    CGameCore core;
    CDataDiscovery* discovery = new CDataDiscovery;
    discovery->m_id = 33001;
    discovery->m_field1[0] = 3;
    discovery->m_field1[1] = 0x0A05;
    core.GetTables().m_discoveryTable.SetAt(33001, discovery);

    const int L = 10 + 4, T = 10 + 4;  // the face's origin on screen
    const struct
    {
        const char* name;
        int card;
        int number;
        int digits;
        int frame;
        int icon;
    } rows[] = {
        {"card back", 0, 150, 0, CDiscoverCardButtonBrush::kCardBackImage, -1},
        {"number past 99", 33001, 150, 2, 131410, 611},
        {"no number", 33001, -1, 0, 131410, 611},
        {"one digit", 33001, 7, 1, 131410, 611},
        {"not in the table", 33002, 5, 1, -1, -1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        Live<CDiscoverCardButton> button;
        ASSERT_TRUE(button.Create(10, 10, 0, 5, row.card, row.number, &m_top, 0xFFFFFFFF));
        Show(button);
        // Sized from the card back whatever card it shows.
        EXPECT_EQ(74, button.GetWindowRect().right - button.GetWindowRect().left);
        EXPECT_EQ(90, button.GetWindowRect().bottom - button.GetWindowRect().top);
        CDiscoverCardButtonBrush* brush = static_cast<CDiscoverCardButtonBrush*>(button.GetBrush());
        ASSERT_NE(nullptr, brush);
        EXPECT_EQ(row.frame, brush->GetFrameImage());
        EXPECT_EQ(row.icon, brush->GetIconImage());
        EXPECT_EQ(row.card != 0, brush->HasPicture());
        std::vector<DWORD> pixels = DrawButton(button);
        EXPECT_EQ(row.digits, brush->GetDigitCount());
        const int digitX = L + 29 + 6, digitY = T + 4 + 11;
        EXPECT_EQ(row.digits >= 1, IsNear(0xFFFFFF00, At(pixels, digitX, digitY))) << std::hex << At(pixels, digitX, digitY);
        EXPECT_EQ(row.digits >= 2, IsNear(0xFFFFFF00, At(pixels, digitX + 12, digitY)));
        EXPECT_EQ(row.card != 0, IsNear(0xFF00FF00, At(pixels, L + 4 + 24, T + 27 + 24))) << "the picture";
        EXPECT_EQ(row.icon != -1, IsNear(0xFF00FFFF, At(pixels, L + 3 + 12, T + 3 + 12))) << "the kind icon";
        if (row.card == 0)
        {
            EXPECT_TRUE(IsNear(0xFFFF0000, At(pixels, L + 10, T + 10)));
        }
        if (row.frame == 131410)
        {
            EXPECT_TRUE(IsNear(0xFFFF00FF, At(pixels, L + 60, T + 70)));
            EXPECT_TRUE(IsNear(0xFF0000FF, At(pixels, L + 64, T + 80))) << "the shadow, 2 pixels down and right";
            // Disabled: the card in the disabled colour, the digits dimmed.
            if (row.digits > 0)
            {
                button.EnableWindow(FALSE);
                pixels = DrawButton(button);
                EXPECT_TRUE(IsNear(ModulateColor(0xFFFF00FF, 0xFF909090), At(pixels, L + 60, T + 70)));
                EXPECT_TRUE(IsNear(DimColor(0xFFFFFF00, TRUE), At(pixels, digitX, digitY)));
            }
        }
        button.DestroyWindow();
    }
}

TEST_F(ButtonTest, LampLightsWhilePressedOrChecked)
{
    Install();
    // A window-frame face (style 0) of 32 x 32: a button of 40 x 40.
    Live<CWindowLampButton> button;
    const POINT at = {10, 10};
    const SIZE size = {32, 32};
    ASSERT_TRUE(button.Create(&at, &size, CDxButton::kStyleToggle, 5, &m_top, 0));
    Show(button);
    ASSERT_NE(nullptr, button.GetLamp());
    EXPECT_FALSE(button.GetLamp()->IsVisible());
    Mouse(&CDxWindowManager::OnLButtonDown, 20, 20);
    EXPECT_TRUE(button.GetLamp()->IsVisible());
    const RECT& lamp = button.GetLamp()->GetContentRect();
    EXPECT_EQ(-2, lamp.left);
    EXPECT_EQ(-2, lamp.top);
    EXPECT_EQ(36, lamp.right);
    EXPECT_EQ(36, lamp.bottom);
    Mouse(&CDxWindowManager::OnLButtonUp, 20, 20);
    EXPECT_TRUE(button.GetCheck());
    EXPECT_TRUE(button.GetLamp()->IsVisible()) << "checked keeps it lit";
    Mouse(&CDxWindowManager::OnLButtonDown, 20, 20);
    Mouse(&CDxWindowManager::OnLButtonUp, 20, 20);
    EXPECT_FALSE(button.GetCheck());
    EXPECT_FALSE(button.GetLamp()->IsVisible());
    button.DestroyWindow();
    EXPECT_EQ(nullptr, button.GetLamp());
}

TEST_F(ButtonTest, TextureLampFrameOnlyWithTheFocus)
{
    Install();
    SButtonImages images = {{100, 100, 100, 100, 100}};
    Live<CTextureLampButton> button;
    ASSERT_TRUE(button.Create(&kButtonRect, 0, 5, &m_top, &images));
    Show(button);
    ASSERT_NE(nullptr, button.GetFocusFrame());
    EXPECT_FALSE(button.GetFocusFrame()->IsVisible());
    const RECT& r = button.GetFocusFrame()->GetContentRect();
    EXPECT_EQ(-2, r.left);
    EXPECT_EQ(52, r.right);
    EXPECT_EQ(0xFF40BBA9u, button.GetFocusFrame()->GetColor());
    Live<CMvButton> other;
    const RECT otherRect = {100, 10, 150, 30};
    other.Create(L"", &otherRect, 0, 6, &m_top);
    Show(other);
    button.SetFocus();
    EXPECT_TRUE(button.GetFocusFrame()->IsVisible());
    EXPECT_FALSE(button.GetBrush()->IsHighlighted()) << "the face keeps its look";
    other.SetFocus();
    EXPECT_FALSE(button.GetFocusFrame()->IsVisible());
    EXPECT_TRUE(other.GetBrush()->IsHighlighted());
    other.DestroyWindow();
    button.DestroyWindow();
}

TEST_F(ButtonTest, FactoriesSizeFromTheFirstImage)
{
    m_graphics.SetImageSize(715, 30, 12);
    Install();
    Live<CMvBaseWindow> window;
    const RECT r = {0, 0, 200, 100};
    window.Create(&r, CDxWindow::kTopLevel, 0, 9, NULL);
    window.ShowWindow(2);
    SButtonImages images = {{715, 714, 715, 716, 715}};
    const POINT at = {5, 6};
    CDxButton* button = window.AddTextureButton(&at, 0, 3, &window, &images, 0);
    ASSERT_NE(nullptr, button);
    EXPECT_TRUE(button->IsKindOf(RUNTIME_CLASS(CMvButton)));
    const RECT expected = {5, 6, 35, 18};
    EXPECT_TRUE(EqualRect(&expected, &button->GetWindowRect()));
    EXPECT_TRUE(button->IsWindowVisible());
    EXPECT_EQ(1, window.GetButtonCount());
    // No button still set: the cache button has no size but is made.
    CDxButton* cached = window.AddTextureCacheButton(&at, 0, 4, &window, &images, 0);
    ASSERT_NE(nullptr, cached);
    EXPECT_EQ(2, window.GetButtonCount());
    window.DestroyWindow();
}
