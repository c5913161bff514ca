// The character preview: the figure dressed from a look, drawn on Wine's
// device into its own rectangle of a 1024 x 768 screen and read back; no
// figure once the look is cleared; turning at one radian per second; the face
// view never keeps a model the preview has deleted; the strip under the
// figure; and the motion substitution by body.
#include "CharaViewTestSupport.h"

#include <math.h>

#include <memory>
#include <set>

#include "engine/device/DX3DDevice.h"
#include "login/dialogs/CharaMakeModelChild.h"
#include "login/dialogs/StatupInfoModelChild.h"
#include "login/select/CharaSelectHost.h"
#include "models/character/CharacterModelController.h"
#include "models/character/MvCharacterModel.h"
#include "models/common/ModelResources.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/models/KitTables.h"
#include "tests/models/RecordingModelResources.h"
#include "tests/ui/DrawTestSupport.h"
#include "ui/DxButton.h"
#include "ui/WindowManager.h"

namespace
{
const DWORD kBackground = 0xFF102030;
const RECT kPreviewRect = {562, 124, 904, 676};

// Aldo of the generated scenario: body 0, face 1000, part B 1, and his
// costume, head gear, part 4 and hands.
void AldoLook(SCharaLook* look, SCharaEquipLook* equip)
{
    look->Clear();
    equip->Clear();
    look->entries[0] = {0, 200, 150, 120, 0xFF};
    look->entries[1].index = 1000;
    look->entries[2] = {1, 60, 40, 20, 0xFF};
    equip->entries[0].index = 11;
    equip->entries[1].index = 21;
    equip->entries[2].index = 30;
    equip->entries[3].index = 40;
}

// The angle of a direction about +y, from +z towards +x.
float Heading(const CMvCharacterModel& model)
{
    const D3DXMATRIX& w = model.GetWorldMatrix();
    return atan2f(w._31, w._33);
}
}  // namespace

class CharaPreviewTest : public CharaViewTest
{
protected:
    // The holder over the preview's rectangle, the preview at its origin.
    void MakePreview(CCharaMakeModelChild& preview)
    {
        ASSERT_TRUE(m_holder.Create(&kPreviewRect, CDxWindow::kTopLevel, 0, 9000, CDxWindowManager::GetDesktopRoot()));
        m_holder.ShowWindow(0);
        ASSERT_TRUE(preview.Create(POINT{0, 0}, 10100, &m_holder));
        preview.ShowWindow(0);
    }

    // One shown update, then every window drawn on the background and read back.
    std::vector<DWORD> Frame(CCharaMakeModelChild& preview, DWORD elapsedMs)
    {
        preview.UpdateShown(elapsedMs);
        std::vector<DWORD> pixels;
        ClearBack(m_device, kBackground);
        CDxWindowManager::DrawWindows();
        EXPECT_TRUE(ReadBack(m_device, &pixels));
        return pixels;
    }

    void Count(const std::vector<DWORD>& pixels, const RECT& r, UINT* inside, UINT* outside)
    {
        CountOffBackground(m_device, pixels, kBackground, r, inside, outside);
    }

    // Children of the holder, destroyed with it in the fixture's tear-down.
    CCharaMakeModelChild m_preview;
    CCharaEnlargeFace m_strip;
};

TEST_F(CharaPreviewTest, TheFigureFillsItsRectangleAndNothingElseUntilTheLookIsCleared)
{
    CCharaMakeModelChild& preview = m_preview;
    MakePreview(preview);
    SCharaLook look;
    SCharaEquipLook equip;
    AldoLook(&look, &equip);

    // No look: nothing drawn anywhere.
    UINT inside = 0, outside = 0;
    Count(Frame(preview, 16), kPreviewRect, &inside, &outside);
    EXPECT_EQ(0u, inside);
    EXPECT_EQ(0u, outside);

    preview.SetLook(&look, &equip);
    EXPECT_TRUE(preview.GetModel() == NULL) << "the model is built on the next shown update";
    std::vector<DWORD> pixels = Frame(preview, 16);
    ASSERT_TRUE(preview.GetModel() != NULL);
    EXPECT_EQ(0, preview.GetModel()->GetBodyId());
    EXPECT_FALSE(preview.GetModel()->GetLoadingFlag());
    KeepPicturePng(pixels, kLoginScreenWidth, kLoginScreenHeight, "chara_preview.png");
    Count(pixels, kPreviewRect, &inside, &outside);
    EXPECT_GT(inside, 3000u) << "the figure is not drawn in the preview";
    EXPECT_EQ(0u, outside) << "the preview drew outside its rectangle";
    // The figure is lit: its pixels are not one flat shade.
    DWORD lightest = 0, darkest = 0xFFFFFF;
    for (int y = kPreviewRect.top; y < kPreviewRect.bottom; ++y)
        for (int x = kPreviewRect.left; x < kPreviewRect.right; ++x) {
            const DWORD p = PixelAt(m_device, pixels, x, y);
            if (IsNear(p, kBackground, 8))
                continue;
            const DWORD sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
            lightest = sum > lightest ? sum : lightest;
            darkest = sum < darkest ? sum : darkest;
        }
    EXPECT_GT(lightest, darkest + 30);
    // The parts were changed with the model load flag down, then up again.
    ASSERT_EQ(2u, m_host.loadFlags.size());
    EXPECT_EQ(0, m_host.loadFlags[0]);
    EXPECT_EQ(1, m_host.loadFlags[1]);

    // Cleared: the next frame deletes the model and draws nothing.
    preview.SetLook(NULL, &equip);
    Count(Frame(preview, 16), kPreviewRect, &inside, &outside);
    EXPECT_TRUE(preview.GetModel() == NULL);
    EXPECT_EQ(0u, inside);
    EXPECT_EQ(0u, outside);
}

TEST_F(CharaPreviewTest, TurningMovesOneRadianPerSecondAndResetFacesForward)
{
    CCharaMakeModelChild& preview = m_preview;
    MakePreview(preview);
    SCharaLook look;
    SCharaEquipLook equip;
    AldoLook(&look, &equip);
    preview.SetLook(&look, &equip);
    preview.UpdateShown(0);
    ASSERT_TRUE(preview.GetModel() != NULL);
    CMvCharacterModel& model = *preview.GetModel();
    EXPECT_NEAR(0.0f, Heading(model), 1e-4f);
    EXPECT_NEAR(-106.0f, model.GetWorldMatrix()._42, 1e-4f);
    EXPECT_NEAR(-500.0f, model.GetWorldMatrix()._43, 1e-4f);

    // Not turning: elapsed time leaves the heading alone.
    preview.UpdateShown(1000);
    EXPECT_NEAR(0.0f, Heading(model), 1e-4f);

    preview.SetAutoRotate(1);
    const struct
    {
        DWORD ms;
        float total;
    } steps[] = {{1000, 1.0f}, {500, 1.5f}, {250, 1.75f}};
    for (const auto& step : steps) {
        preview.UpdateShown(step.ms);
        EXPECT_NEAR(step.total, fabsf(Heading(model)), 2e-3f) << step.ms;
    }
    preview.ResetDirection();
    EXPECT_NEAR(0.0f, Heading(model), 1e-4f);
    preview.SetAutoRotate(0);
    preview.UpdateShown(1000);
    EXPECT_NEAR(0.0f, Heading(model), 1e-4f);
}

TEST_F(CharaPreviewTest, TheFaceViewForgetsTheModelBeforeThePreviewDeletesIt)
{
    CCharaMakeModelChild& preview = m_preview;
    MakePreview(preview);
    SCharaLook look;
    SCharaEquipLook equip;
    AldoLook(&look, &equip);
    preview.ShowFaceView(TRUE);
    EXPECT_TRUE(preview.GetFaceView().IsWindowVisible());
    preview.SetLook(&look, &equip);
    preview.UpdateShown(16);
    ASSERT_TRUE(preview.GetModel() != NULL);
    EXPECT_EQ(preview.GetModel(), preview.GetFaceView().GetModel());
    // Aimed once the body is there.
    preview.GetFaceView().UpdateShown(16);
    EXPECT_FALSE(preview.GetFaceView().GetRefocus());

    // A new look keeps the model and aims the face camera again.
    CMvCharacterModel* model = preview.GetModel();
    preview.SetLook(&look, &equip);
    EXPECT_TRUE(preview.GetFaceView().GetRefocus());
    preview.UpdateShown(16);
    EXPECT_EQ(model, preview.GetModel()) << "a new look changes the parts of the one model";

    // Cleared: the face view lets go before the model goes, and draws
    // nothing afterwards.
    preview.SetLook(NULL, NULL);
    preview.UpdateShown(16);
    EXPECT_TRUE(preview.GetModel() == NULL);
    EXPECT_TRUE(preview.GetFaceView().GetModel() == NULL);
    ClearBack(m_device, kBackground);
    CDxWindowManager::DrawWindows();

    // Destroyed with a model: the same.
    preview.SetLook(&look, &equip);
    preview.UpdateShown(16);
    ASSERT_TRUE(preview.GetFaceView().GetModel() != NULL);
    preview.DestroyWindow();
    EXPECT_TRUE(preview.GetModel() == NULL);
    EXPECT_TRUE(preview.GetFaceView().GetModel() == NULL);
    preview.ShowFaceView(FALSE);
}

TEST_F(CharaPreviewTest, TheStripTellsItsParentAndHidingItStopsTurningAndTheFaceView)
{
    ASSERT_TRUE(m_holder.Create(&kPreviewRect, CDxWindow::kTopLevel, 0, 9000, CDxWindowManager::GetDesktopRoot()));
    m_holder.ShowWindow(0);
    CCharaEnlargeFace& strip = m_strip;
    ASSERT_TRUE(strip.Create(POINT{0, 0}, &m_holder));
    const RECT& r = strip.GetWindowRect();
    EXPECT_EQ(146, r.left - kPreviewRect.left);
    EXPECT_EQ(520, r.top - kPreviewRect.top);
    EXPECT_EQ(342 - 146, r.right - r.left);
    EXPECT_EQ(32, r.bottom - r.top);
    strip.ShowWindow(0);
    ASSERT_TRUE(strip.GetFaceCheck() != NULL);
    ASSERT_TRUE(strip.GetTurnButton() != NULL && strip.GetStopButton() != NULL);
    EXPECT_TRUE(strip.GetTurnButton()->IsWindowVisible());
    EXPECT_FALSE(strip.GetStopButton()->IsWindowVisible());

    typedef CHolderWindow::SCommand C;
    const UINT id = CCharaEnlargeFace::kWindowId;
    strip.OnCommand(CCharaEnlargeFace::kTurnButtonId, 0, 0);
    EXPECT_FALSE(strip.GetTurnButton()->IsWindowVisible());
    EXPECT_TRUE(strip.GetStopButton()->IsWindowVisible());
    strip.GetFaceCheck()->SetCheck(TRUE);
    strip.OnCommand(CCharaEnlargeFace::kFaceCheckId, 0, 0);
    // Other codes of its own controls do nothing.
    strip.OnCommand(CCharaEnlargeFace::kStopButtonId, 2, 0);
    const std::vector<C> shown = {{id, 8, 1}, {id, 7, TRUE}};
    EXPECT_EQ(shown, m_holder.commands);

    m_holder.commands.clear();
    strip.ShowWindow(1);
    const std::vector<C> hidden = {{id, 7, FALSE}, {id, 8, 0}};
    EXPECT_EQ(hidden, m_holder.commands);
    EXPECT_FALSE(strip.GetFaceCheck()->GetCheck());
    EXPECT_TRUE(strip.GetTurnButton()->IsWindowVisible());
    EXPECT_FALSE(strip.GetStopButton()->IsWindowVisible());
}

// Every row of the preview's table, checked against the table as the
// preview's and the start-up view's descriptions give it.
TEST(CharaPreviewMotionTest, SubstituteCostumeMotionFollowsTheBodyTable)
{
    const struct
    {
        int motion, body, played;
    } rows[] = {
        {30, 500, 183}, {30, 456, 184}, {30, 100, 30}, {3, 243, 180}, {107, 262, 107},
        {3, 239, 177},  {5, 457, 179},  {129, 242, 186}, {131, 273, 191}, {4, 245, 4},
        {30, 239, 184}, {30, 273, 184}, {30, 490, 183}, {107, 499, 185}, {107, 246, 185},
        {3, 246, 3},    {0, 239, 0},    {69, 243, 69},  {30, -1, 30},   {30, 0x10000 + 500, 30},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.played, SubstituteCostumeMotion(row.body, row.motion)) << row.motion << " on " << row.body;

    // The groups, written out as listed.
    std::set<int> c = {239, 240, 241, 242, 253, 254, 255, 256, 262, 272, 367, 368, 430, 431, 457};
    std::set<int> d = {243, 244, 270, 273};
    std::set<int> a = c;
    a.insert(d.begin(), d.end());
    a.insert({245, 252, 263, 266, 456});
    std::set<int> b = {246, 247, 248, 249, 250, 251, 257, 258, 259, 264, 265, 267, 268, 269, 271, 274, 275, 490, 499, 500};
    const int motions[] = {0, 1, 3, 4, 5, 29, 30, 31, 69, 106, 107, 108, 128, 129, 130, 131, 132};
    for (int body = 0; body < 600; ++body)
        for (int m : motions) {
            int expected = m;
            const int inC = c.count(body), inD = d.count(body), inA = a.count(body), inB = b.count(body);
            if ((m >= 3 && m <= 5) || (m >= 129 && m <= 131)) {
                const int base = m <= 5 ? 177 + (m - 3) : 186 + (m - 129);
                if (inC)
                    expected = base;
                else if (inD)
                    expected = base + 3;
            } else if (m == 30) {
                if (inA)
                    expected = 184;
                else if (inB)
                    expected = 183;
            } else if (m == 107 && inB) {
                expected = 185;
            }
            ASSERT_EQ(expected, SubstituteCostumeMotion(body, m)) << m << " on " << body;
            // The start-up view's weapon table is the same table.
            ASSERT_EQ(expected, GetWeaponMotion(body, m)) << m << " with weapon " << body;
        }
}
