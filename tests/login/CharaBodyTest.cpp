// The body choice view: places from the creation data (a hostile place index
// is ignored), bodies without a place standing at the origin facing +z, the
// hovered body greeting, the earlier body winning where cylinders overlap,
// and a click choosing a body only once the looks are built.
#include "CharaViewTestSupport.h"

#include <string.h>

#include "login/create/CharaBody.h"
#include "login/select/CharaMakeData.h"
#include "login/select/CharaMakeParam.h"
#include "login/select/CharaSelectData.h"
#include "models/character/CharacterModelController.h"
#include "models/character/MvCharacterModel.h"
#include "tests/engine/EngineTestUtil.h"

namespace
{
const RECT kViewRect = {100, 100, 500, 500};
const UINT kViewId = 10200;
const DWORD kBackground = 0xFF304050;

struct SPlace
{
    int place;
    float x, y, z, dx, dy, dz;
};

// A creation block holding only styles (section 10) and places (section 23);
// every other section is an empty one.
std::vector<BYTE> MakeBlock(const std::vector<std::pair<BYTE, BYTE>>& styles, const std::vector<SPlace>& places)
{
    std::vector<BYTE> block(kCharaMakeDirectoryBytes, 0);
    auto setOffset = [&block](int section, size_t at) {
        block[2 * section] = (BYTE)(at & 0xFF);
        block[2 * section + 1] = (BYTE)(at >> 8);
    };
    setOffset(CHARA_MAKE_STYLES, block.size());
    block.push_back((BYTE)styles.size());
    for (const auto& s : styles) {
        block.push_back(s.first);
        block.push_back(s.second);
    }
    setOffset(CHARA_MAKE_PLACES, block.size());
    block.push_back((BYTE)places.size());
    for (const SPlace& p : places) {
        BYTE entry[kCharaMakePlaceEntryBytes];
        memcpy(entry, &p.place, 4);
        const float values[6] = {p.x, p.y, p.z, p.dx, p.dy, p.dz};
        memcpy(entry + 4, values, sizeof(values));
        block.insert(block.end(), entry, entry + sizeof(entry));
    }
    const size_t empty = block.size();
    block.push_back(0);
    for (int s = 0; s < kCharaMakeSectionCount; ++s)
        if (s != CHARA_MAKE_STYLES && s != CHARA_MAKE_PLACES)
            setOffset(s, empty);
    return block;
}

float Heading(const CMvCharacterModel& model)
{
    const D3DXMATRIX& w = model.GetWorldMatrix();
    return atan2f(w._31, w._33);
}
}  // namespace

class CharaBodyTest : public CharaViewTest
{
protected:
    void SetUp() override
    {
        CharaViewTest::SetUp();
        if (HasFatalFailure())
            return;
        // Four styles of the kit's bodies; places for styles 0 and 2 only,
        // among records whose place index no array may take.
        const std::vector<SPlace> places = {
            {0, -60.0f, -100.0f, -3000.0f, 0.0f, 0.0f, 1.0f},
            {-1, 1.0f, 2.0f, 3.0f, 1.0f, 0.0f, 0.0f},
            {2, 60.0f, -100.0f, -3000.0f, 0.6f, 0.0f, 0.8f},
            {255, 1.0f, 2.0f, 3.0f, 1.0f, 0.0f, 0.0f},
            {0x7FFFFFFF, 1.0f, 2.0f, 3.0f, 1.0f, 0.0f, 0.0f},
            {(int)0x80000000, 1.0f, 2.0f, 3.0f, 1.0f, 0.0f, 0.0f},
        };
        const std::vector<BYTE> block = MakeBlock({{0, 0}, {1, 1}, {1, 3}, {0, 0}}, places);
        GetCharaSelectData().SetMakeData((int)block.size(), block.data());
        for (BYTE i = 0; i < 4; ++i) {
            CCharaMakeParam param;
            param.SetStyleIndex(i);
            m_params.AddTail(param);
        }
        ASSERT_TRUE(m_holder.Create(&kViewRect, CDxWindow::kTopLevel, 0, 9000, CDxWindowManager::GetDesktopRoot()));
        m_holder.ShowWindow(0);
        const RECT inside = {0, 0, kViewRect.right - kViewRect.left, kViewRect.bottom - kViewRect.top};
        ASSERT_TRUE(m_view.Create(&inside, 1, 0, kViewId, &m_holder));
        m_view.ShowWindow(0);
        m_holder.Activate();
    }
    void TearDown() override
    {
        GetCharaSelectData().SetMakeData(0, NULL);
        CharaViewTest::TearDown();
    }

    // The cursor over a point of the view.
    void Hover(int x, int y)
    {
        POINT screen = {kViewRect.left + x, kViewRect.top + y};
        CDxWindowManager::OnMouseMove(0, &screen);
    }

    CList<CCharaMakeParam> m_params;
    CCharaBody m_view;
};

TEST_F(CharaBodyTest, BodiesWithoutAPlaceStandAtTheOriginAndHostilePlacesAreIgnored)
{
    EXPECT_EQ(3, m_view.GetPlaceCount()) << "places 0 to 2; the hostile indexes grow nothing";
    const D3DXVECTOR4 origin(0.0f, 0.0f, 0.0f, 1.0f);
    const D3DXVECTOR4 forward(0.0f, 0.0f, 1.0f, 0.0f);
    EXPECT_EQ(D3DXVECTOR4(-60.0f, -100.0f, -3000.0f, 1.0f), m_view.GetPlace(0));
    EXPECT_EQ(D3DXVECTOR4(0.6f, 0.0f, 0.8f, 0.0f), m_view.GetDirection(2));
    for (int i : {1, 3, -1, 255}) {
        EXPECT_EQ(origin, m_view.GetPlace(i)) << i;
        EXPECT_EQ(forward, m_view.GetDirection(i)) << i;
    }

    m_view.CreateBodies(m_params);
    ASSERT_EQ(4, m_view.GetBodyCount());
    Hover(0, 0);
    m_view.Update(16);
    EXPECT_FALSE(m_view.IsDirty());
    const int bodies[4] = {0, 1, 3, 0};
    for (int i = 0; i < 4; ++i) {
        CMvCharacterModel* model = m_view.GetBodyModel(i);
        ASSERT_TRUE(model != NULL);
        EXPECT_EQ(bodies[i], model->GetBodyId()) << i;
        const D3DXMATRIX& w = model->GetWorldMatrix();
        const D3DXVECTOR4 place = m_view.GetPlace(i);
        EXPECT_NEAR(place.x, w._41, 1e-3f) << i;
        EXPECT_NEAR(place.y, w._42, 1e-3f) << i;
        EXPECT_NEAR(place.z, w._43, 1e-3f) << i;
    }
    EXPECT_NEAR(0.0f, Heading(*m_view.GetBodyModel(1)), 1e-4f);
    EXPECT_NEAR(0.0f, Heading(*m_view.GetBodyModel(3)), 1e-4f);
    EXPECT_NEAR(0.0f, m_view.GetBodyModel(3)->GetWorldMatrix()._41, 1e-4f);
    EXPECT_NEAR(atan2f(0.6f, 0.8f), Heading(*m_view.GetBodyModel(2)), 1e-3f);
    // The parts changed with the model load flag down, then up, per body.
    EXPECT_EQ(std::vector<int>({0, 1, 0, 1, 0, 1, 0, 1}), m_host.loadFlags);

    // The bodies with places are drawn inside the view, nothing outside it.
    std::vector<DWORD> pixels;
    ClearBack(m_device, kBackground);
    CDxWindowManager::DrawWindows();
    ASSERT_TRUE(ReadBack(m_device, &pixels));
    KeepPicturePng(pixels, kLoginScreenWidth, kLoginScreenHeight, "chara_body_view.png");
    UINT inside = 0, outside = 0;
    CountOffBackground(m_device, pixels, kBackground, kViewRect, &inside, &outside);
    EXPECT_GT(inside, 200u);
    EXPECT_EQ(0u, outside);
}

TEST_F(CharaBodyTest, TheHoveredBodyGreetsAndOverlappingCylindersPickTheEarlierBody)
{
    m_view.CreateBodies(m_params);
    // Before the looks are built a click chooses nothing.
    const POINT overOrigin = {200, 190};
    m_view.SetSelection(2);
    m_view.OnLButtonDown(0, &overOrigin);
    EXPECT_EQ(2, m_view.GetSelection());
    EXPECT_TRUE(m_holder.commands.empty());

    Hover(0, 0);
    m_view.Update(16);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0, m_view.GetBodyModel(i)->GetMotionController()->GetMotionId()) << i;
    EXPECT_TRUE(m_host.cursorShapes.empty());

    // Bodies 1 and 3 share the origin: the earlier one is under the cursor.
    EXPECT_EQ(1, m_view.HitTest(&overOrigin));
    Hover(overOrigin.x, overOrigin.y);
    m_view.Update(16);
    const int played[4] = {0, 69, 0, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(played[i], m_view.GetBodyModel(i)->GetMotionController()->GetMotionId()) << i;
    EXPECT_EQ(std::vector<DWORD>({8}), m_host.cursorShapes);

    // Body 0 at its own place.
    const POINT overFirst = {158, 235};
    EXPECT_EQ(0, m_view.HitTest(&overFirst));
    const POINT nothing = {5, 5};
    EXPECT_EQ(-1, m_view.HitTest(&nothing));

    // A click chooses the body under it and tells the parent.
    m_view.OnLButtonDown(0, &overOrigin);
    EXPECT_EQ(1, m_view.GetSelection());
    ASSERT_EQ(1u, m_holder.commands.size());
    EXPECT_EQ(kViewId, m_holder.commands[0].id);
    EXPECT_EQ(5u, m_holder.commands[0].code);

    // An inactive dialog finds no body.
    CHolderWindow other;
    const RECT r = {600, 600, 700, 700};
    ASSERT_TRUE(other.Create(&r, CDxWindow::kTopLevel, 0, 9001, CDxWindowManager::GetDesktopRoot()));
    other.ShowWindow(0);
    other.Activate();
    EXPECT_EQ(-1, m_view.HitTest(&overOrigin));
    other.DestroyWindow();
}
