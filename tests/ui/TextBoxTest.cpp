// The text box on the window tree: its text broken to the box, scrolling by
// bar, keys and pending lines, and the web addresses it finds, lights up
// under the pointer and opens through the frame's opener on a click. Input
// goes straight into the window manager; frames are its Tick.
#include "platform/pch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/GlyphTestSupport.h"
#include "tests/ui/WindowTestSupport.h"
#include "ui/DrawPrimitive.h"
#include "ui/ImageFont.h"
#include "ui/TextBox.h"
#include "ui/UrlOpener.h"

namespace
{
class CUrlRecorder : public IUrlOpener
{
public:
    void OpenUrl(const char* address) override { m_opened.push_back(address); }
    std::vector<std::string> m_opened;
};

struct CLiveTextBox : CMvTextBox
{
    ~CLiveTextBox() override { DestroyWindow(); }
};

const RECT kBoxRect = {10, 10, 210, 110};  // 200 x 100 in the owner's client area
const DWORD kBoxStyle = 0x68;

class TextBoxTest : public CGlyphTest
{
protected:
    void SetUp() override
    {
        CGlyphTest::SetUp();
        CDxWindowManager::Shutdown();
        CDxWindowManager::Reset();
        CDxWindowManager::OnScreenSize(800, 600);
        Calls().clear();
        m_previousOpener = SetUrlOpener(&m_urls);
        m_owner.Make(0, 0, 600, 500, CDxWindow::kTopLevel, 0x40, NULL);
        m_owner.ShowWindow(0);
    }
    void TearDown() override
    {
        m_owner.DestroyWindow();
        CDxWindowManager::Shutdown();
        SetUrlOpener(m_previousOpener);
        Calls().clear();
        CGlyphTest::TearDown();
    }
    void Make(CMvTextBox& box, DWORD style, LPCWSTR text)
    {
        ASSERT_TRUE(box.Create(&kBoxRect, style, 7, &m_owner));
        box.ShowWindow(2);
        box.SetText(text);
        CDxWindowManager::Tick();
    }
    // The screen centre of a glyph of the box's text.
    static POINT GlyphCentre(CMvTextBox& box, int glyph)
    {
        CImageFont* text = box.GetTextPrimitive();
        const RECT& r = text->GetGlyph(glyph)->rect;
        POINT pt = {text->GetContentRect().left + (r.left + r.right) / 2,
                    text->GetContentRect().top + (r.top + r.bottom) / 2};
        const POINT offset = box.GetTextLink()->GetOffset();
        pt.x -= offset.x;
        pt.y -= offset.y;
        box.ClientToScreen(&pt);
        return pt;
    }
    // The pointer moved there, then one frame.
    static void Point(const POINT& pt)
    {
        CDxWindowManager::OnMouseMove(0, &pt);
        CDxWindowManager::UpdateHover(&pt);
        CDxWindowManager::Tick();
    }
    static std::vector<int> GlyphsOf(const CMvTextBox& box, int linkId)
    {
        std::vector<int> out;
        const CList<CMvTextBox::SHttpInfo, const CMvTextBox::SHttpInfo&>& list = box.GetLinkGlyphs();
        for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        {
            const CMvTextBox::SHttpInfo& info = list.GetNext(pos);
            if (info.linkId == linkId)
                out.push_back(info.glyphIndex);
        }
        return out;
    }

    CRecWindow m_owner{"Owner"};
    CUrlRecorder m_urls;
    IUrlOpener* m_previousOpener = NULL;
};
}  // namespace

TEST_F(TextBoxTest, AddressesAreNumberedHttpFirstAndEndAtTheirStopCharacters)
{
    const struct
    {
        const char* name;
        LPCWSTR text;
        std::vector<std::string> addresses;  // by id, from 1
    } rows[] = {
        {"http A, https B, http C", L"A http://a.example B https://b.example C http://c.example",
         {"http://a.example", "http://c.example", "https://b.example"}},
        {"stops at ) and space", L"(http://x.example/p) and http://y.example/q r",
         {"http://x.example/p", "http://y.example/q"}},
        {"runs to the end of the text", L"see http://end.example/last", {"http://end.example/last"}},
        {"stops at a line break", L"http://one.example\r\nnext", {"http://one.example"}},
        {"scheme is case-sensitive", L"HTTP://no.example Https://no.example", {}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        CLiveTextBox box;
        Make(box, kBoxStyle | CMvTextBox::kStyleLinks, row.text);
        for (size_t i = 0; i < row.addresses.size(); ++i)
        {
            CMvTextBox::SAddress address;
            ASSERT_TRUE(box.GetAddress(static_cast<int>(i + 1), &address)) << i + 1;
            EXPECT_EQ(row.addresses[i], std::string(address.address));
            EXPECT_EQ(row.addresses[i].size(), GlyphsOf(box, static_cast<int>(i + 1)).size());
        }
        CMvTextBox::SAddress none;
        EXPECT_FALSE(box.GetAddress(static_cast<int>(row.addresses.size() + 1), &none));
    }
    // Without the style nothing is looked for.
    CLiveTextBox plain;
    Make(plain, kBoxStyle, L"http://a.example");
    CMvTextBox::SAddress address;
    EXPECT_FALSE(plain.GetAddress(1, &address));
    EXPECT_TRUE(plain.GetLinkGlyphs().IsEmpty());
}

TEST_F(TextBoxTest, GlyphIndicesFollowTheBrokenTextThatIsDrawn)
{
    // Text width: 200 - 16 (bar) - 4 - 4 = 176. A run of letters fills the
    // first line so that the space after it breaks the line and is dropped.
    const int width = 176;
    const int letter = Advance(L'a');
    ASSERT_GT(letter, 0);
    const int count = width / letter;
    ASSERT_GT(count * letter + Advance(L' '), width) << "the space must not fit on the first line";
    std::wstring text(count, L'a');
    text += L" http://x.example/y\nend \n http://z.example";
    CLiveTextBox box;
    Make(box, kBoxStyle | CMvTextBox::kStyleLinks, text.c_str());
    CImageFont* drawn = box.GetTextPrimitive();
    ASSERT_NE(nullptr, drawn);
    const int pitch = 16 + 4;

    // The first address starts the second line: its glyph sits at x 0 there.
    std::vector<int> first = GlyphsOf(box, 1);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(count, first[0]) << "the dropped space makes no glyph";
    EXPECT_EQ(0, drawn->GetGlyph(first[0])->rect.left);
    EXPECT_EQ(pitch, drawn->GetGlyph(first[0])->rect.top);
    // The second follows a line feed and a dropped leading space.
    std::vector<int> second = GlyphsOf(box, 2);
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(0, drawn->GetGlyph(second[0])->rect.left);
    EXPECT_EQ(3 * pitch, drawn->GetGlyph(second[0])->rect.top);
    EXPECT_EQ(drawn->GetGlyphCount() - 1, second.back()) << "the last glyph of the text";

    // Hovering the address's first character lights that address and only it.
    Point(GlyphCentre(box, first[0]));
    EXPECT_EQ(1, box.GetHoveredLink());
    EXPECT_EQ(0xFFFFFFFFu, drawn->GetGlyph(first[0])->colors[0]);
    EXPECT_EQ(0xFFFFFF40u, drawn->GetGlyph(first[0])->colors[2]);
    EXPECT_EQ(0xFF40FFFFu, drawn->GetGlyph(second[0])->colors[3]);
    EXPECT_EQ(0xFFFFFFFFu, drawn->GetGlyph(0)->colors[2]) << "plain text keeps its colour";
    // The glyph before the address (the last letter of line 1) is not it.
    Point(GlyphCentre(box, first[0] - 1));
    EXPECT_EQ(-1, box.GetHoveredLink());
    EXPECT_EQ(0xFF40FFFFu, drawn->GetGlyph(first[0])->colors[2]);
}

TEST_F(TextBoxTest, AClickOnAnAddressOpensItOnce)
{
    CLiveTextBox box;
    Make(box, kBoxStyle | CMvTextBox::kStyleLinks,
         L"A http://a.example B https://b.example C http://c.example");
    std::vector<int> b = GlyphsOf(box, 3);
    ASSERT_FALSE(b.empty());
    const POINT onB = GlyphCentre(box, b[4]);
    Point(onB);
    EXPECT_EQ(3, box.GetHoveredLink());
    CDxWindowManager::OnLButtonDown(0, &onB);
    CDxWindowManager::OnLButtonUp(0, &onB);
    CDxWindowManager::Tick();
    EXPECT_EQ(std::vector<std::string>{"https://b.example"}, m_urls.m_opened);
    // A click on plain text opens nothing.
    const POINT onText = GlyphCentre(box, 0);
    CDxWindowManager::OnLButtonDown(0, &onText);
    CDxWindowManager::OnLButtonUp(0, &onText);
    EXPECT_EQ(1u, m_urls.m_opened.size());
    // Without the frame's opener a click does nothing.
    SetUrlOpener(NULL);
    CDxWindowManager::OnLButtonDown(0, &onB);
    SetUrlOpener(&m_urls);
    EXPECT_EQ(1u, m_urls.m_opened.size());
}

TEST_F(TextBoxTest, SettersTakeEffectAtTheNextUpdateAndKeysScroll)
{
    std::wstring lines;
    for (int i = 0; i < 20; ++i)
        lines += L"line\n";
    lines += L"\tlast";
    CLiveTextBox box;
    Make(box, kBoxStyle, lines.c_str());
    EXPECT_EQ(-1, box.GetText().Find(L'\t')) << "tabs are removed";
    CMvScrollV& bar = box.GetScrollBar();
    ASSERT_TRUE(bar.IsCreated());
    EXPECT_EQ(20, bar.GetLineStep());
    EXPECT_EQ(100, bar.GetPage());
    // 21 lines of 20 pixels, the last gap not counted, 4 + 4 margins.
    EXPECT_EQ(4 + 4 - 4 + 21 * 20, bar.GetRange());
    RECT link = box.GetTextLink()->GetRect();
    EXPECT_EQ(10 + 200 - 16, link.right) << "the text leaves the bar's strip";

    box.ScrollToLine(3);
    EXPECT_EQ(0, bar.GetPos()) << "not before the next update";
    CDxWindowManager::Tick();
    EXPECT_EQ(60, bar.GetPos());
    EXPECT_EQ(60, box.GetTextLink()->GetOffset().y);
    box.ScrollToLine(100);
    CDxWindowManager::Tick();
    EXPECT_EQ(bar.GetRange() - bar.GetPage(), bar.GetPos()) << "clamped by the bar";

    ASSERT_TRUE(box.SetFocus());
    const struct
    {
        UINT vk;
        int pos;
    } keys[] = {
        {VK_NEXT, bar.GetRange() - bar.GetPage()},  // at the end it stays
        {VK_UP, bar.GetRange() - bar.GetPage() - 20},
        {VK_PRIOR, bar.GetRange() - bar.GetPage() - 120},
        {VK_DOWN, bar.GetRange() - bar.GetPage() - 100},
    };
    for (const auto& key : keys)
    {
        EXPECT_TRUE(CDxWindowManager::OnKeyDown(key.vk, 1, 0));
        EXPECT_EQ(key.pos, bar.GetPos()) << key.vk;
        EXPECT_EQ(key.pos, box.GetTextLink()->GetOffset().y);
    }
    box.ScrollToTop();
    EXPECT_EQ(0, bar.GetPos());
    EXPECT_EQ(0, box.GetTextLink()->GetOffset().y);

    // NULL clears; the next update shows an empty text.
    box.SetText(NULL);
    CDxWindowManager::Tick();
    EXPECT_TRUE(box.GetText().IsEmpty());
    ASSERT_NE(nullptr, box.GetTextPrimitive());
    EXPECT_EQ(0, box.GetTextPrimitive()->GetGlyphCount());

    // Style 0x10000: no bar, no keys, the whole width.
    CLiveTextBox wide;
    Make(wide, kBoxStyle | CMvTextBox::kStyleNoScrollBar, lines.c_str());
    EXPECT_FALSE(wide.GetScrollBar().IsCreated());
    EXPECT_EQ(10 + 200, wide.GetTextLink()->GetRect().right);
    EXPECT_FALSE(wide.OnKeyDown(VK_NEXT, 1, 0));
    EXPECT_EQ(0, wide.GetTextLink()->GetOffset().y);
}
