// The login scenes' waiting box: sized and centred to its text, shown and
// hidden by the scene, and the colour wave that runs across the text.
#include "LoginTestSupport.h"

#include "data/MessageText.h"
#include "login/scenes/PrepareScene.h"
#include "ui/ImageFont.h"
#include "ui/TextRenderer.h"
#include "ui/WindowManager.h"

namespace
{
typedef LoginTest CommunicateDialogTest;

// A one-word message of the login tree, narrower than the smallest box.
const int kWaitingText = 1015;
const wchar_t kWaitingWord[] = L"OK";

struct SSceneDeleter
{
    void operator()(CPrepareScene* scene) const { scene->Destroy(); }
};
}  // namespace

TEST_F(CommunicateDialogTest, OneWordTextGivesAtLeastTheSmallestBoxCentredOnTheScreen)
{
    std::unique_ptr<CPrepareScene, SSceneDeleter> scene(new CPrepareScene);
    ASSERT_TRUE(scene->Create(m_device, NULL, 0));
    CCommunicateDialog& box = scene->GetCommunicateDialog();
    EXPECT_EQ(-1, box.GetTextId());
    scene->ShowCommunicateText(kWaitingText);
    EXPECT_TRUE(box.IsWindowVisible());
    EXPECT_EQ(kWaitingText, box.GetTextId());
    ASSERT_STREQ(kWaitingWord, GetMessageText(kWaitingText));

    RECT measured = {0, 0, 0, 0};
    CalcTextRect(kWaitingWord, &measured, -1, 0, 0);
    const RECT& r = box.GetWindowRect();
    const int w = r.right - r.left, h = r.bottom - r.top;
    EXPECT_EQ(std::max<int>(64, measured.right - measured.left + 32), w);
    EXPECT_EQ(std::max<int>(32, measured.bottom - measured.top + 28), h);
    EXPECT_EQ((kLoginScreenWidth - w) / 2, r.left);
    EXPECT_EQ((kLoginScreenHeight - h) / 2, r.top);

    // The text sits at (16, 16) and fits inside the box at the pitch it was measured at.
    CImageFont* text = box.GetTextPrimitive();
    ASSERT_TRUE(text != NULL);
    EXPECT_EQ(static_cast<DWORD>(CCommunicateDialog::kTextTag), text->GetId());
    EXPECT_EQ(16, text->GetContentRect().left);
    EXPECT_EQ(16, text->GetContentRect().top);
    EXPECT_LE(16 + text->GetHeight(), h);
    EXPECT_LE(16 + text->GetWidth(), w);
    EXPECT_EQ(2, text->GetGlyphCount());
    EXPECT_EQ(64, w) << "a short word keeps the smallest width";

    scene->ShowCommunicateText(-1);
    EXPECT_FALSE(box.IsWindowVisible());
    EXPECT_EQ(-1, box.GetTextId());
}

TEST_F(CommunicateDialogTest, WaveColoursOfAPhase)
{
    const struct
    {
        int phase;
        DWORD a;
        DWORD b;
    } rows[] = {
        {180, 0xFF00D5FF, 0xFF00FFFF},
        {0, 0xFF00D5FF, 0xFF00FFFF},
        {30, 0xFF7FEAFF, 0xFF7FFFFF},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.phase);
        EXPECT_EQ(row.a, CCommunicateDialog::WaveColorA(row.phase));
        EXPECT_EQ(row.b, CCommunicateDialog::WaveColorB(row.phase));
    }
}

TEST_F(CommunicateDialogTest, WaveRunsEveryThirtyFramesOneCharacterAFrameAndRestartsOnlyForANewText)
{
    CCommunicateDialog box;
    ASSERT_TRUE(box.Create(CDxWindowManager::GetDesktopRoot()));
    box.SetText(kWaitingText);
    box.ShowWindow(0);
    EXPECT_EQ(180, box.GetPhase());
    CImageFont* text = box.GetTextPrimitive();
    ASSERT_TRUE(text != NULL);

    ASSERT_EQ(2, text->GetGlyphCount());
    box.Update(16);
    // Character k runs from phase 180 + 6k to the next; neighbours share their edge.
    for (int k = 0; k < text->GetGlyphCount(); ++k) {
        SCOPED_TRACE(k);
        const int from = (180 + 6 * k) % 180, to = (from + 6) % 180;
        const SGlyphRecord* g = text->GetGlyph(k);
        EXPECT_EQ(CCommunicateDialog::WaveColorA(from), g->colors[0]);
        EXPECT_EQ(CCommunicateDialog::WaveColorB(from), g->colors[2]);
        EXPECT_EQ(CCommunicateDialog::WaveColorA(to), g->colors[1]);
        EXPECT_EQ(CCommunicateDialog::WaveColorB(to), g->colors[3]);
    }
    EXPECT_EQ(0xFF00D5FF, text->GetGlyph(0)->colors[0]) << "colour A at phase 180";
    EXPECT_TRUE(text->IsDirty());

    std::vector<int> phases = {box.GetPhase()};
    for (int frame = 2; frame <= 32; ++frame) {
        box.Update(16);
        phases.push_back(box.GetPhase());
    }
    // 174, 168, ..., 6, 0, then 174 again: every 30 frames.
    for (size_t n = 0; n < phases.size(); ++n)
        EXPECT_EQ(180 - 6 * static_cast<int>(n % 30 + 1), phases[n]) << n;
    EXPECT_EQ(0, phases[29]);
    EXPECT_EQ(174, phases[30]);

    const int running = box.GetPhase();
    box.SetText(kWaitingText);
    EXPECT_EQ(running, box.GetPhase()) << "the same id does not restart the wave";
    EXPECT_EQ(text, box.GetTextPrimitive());
    box.SetText(-1);
    EXPECT_EQ(running, box.GetPhase());
    box.SetText(kWaitingText);
    EXPECT_EQ(180, box.GetPhase()) << "-1 then the same id rebuilds the text";

    // Hidden, the wave stands still.
    box.ShowWindow(1);
    box.Update(16);
    EXPECT_EQ(180, box.GetPhase());
    box.DestroyWindow();
}
