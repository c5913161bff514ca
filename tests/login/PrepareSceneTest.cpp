// The login scene base: creation with the start-up images (and the frame's
// way out when they are missing), still sets 10 and 11 held while the scene
// lives, and the background of each kind at two screen sizes.
#include "LoginTestSupport.h"

#include <typeinfo>

#include "app/GameText.h"
#include "data/DataFileNames.h"
#include "engine/device/DX3DDevice.h"
#include "login/scenes/PrepareScene.h"
#include "tests/ui/DrawTestSupport.h"
#include "ui/DrawPrimitive.h"
#include "ui/FlatTile.h"
#include "ui/GraphicManager.h"
#include "ui/RestoreManager.h"
#include "ui/StillCache.h"
#include "ui/StillSprite.h"
#include "ui/WindowManager.h"

namespace
{
typedef LoginTest PrepareSceneTest;

struct SSceneDeleter
{
    void operator()(CPrepareScene* scene) const { scene->Destroy(); }
};
typedef std::unique_ptr<CPrepareScene, SSceneDeleter> ScenePtr;

// The start-up image set's file, moved aside while the object lives.
class CStartupImagesMissing
{
public:
    CStartupImagesMissing()
    {
        CString path;
        m_bMoved = GetDataFileName(36, path);
        m_path = static_cast<LPCSTR>(path);
        m_bMoved = m_bMoved && ::MoveFileA(m_path.c_str(), (m_path + ".away").c_str());
    }
    ~CStartupImagesMissing()
    {
        if (m_bMoved)
            ::MoveFileA((m_path + ".away").c_str(), m_path.c_str());
    }
    BOOL m_bMoved;

private:
    std::string m_path;
};

int UseCount(int set)
{
    CStillCache* cache = GetStillSets()[set];
    return cache != NULL ? cache->GetUseCount() : 0;
}

// The generator's colours of pictures 20 to 31 of still set 10, group 0 (the
// standard background) as A8R8G8B8.
const DWORD kStandardTileColors[12] = {0xFFDC0E6C, 0xFF1F9189, 0xFF6214A6, 0xFFA597C3, 0xFFE87EE0, 0xFF2B9DFD,
                                       0xFF6E201A, 0xFFB1A337, 0xFFF42654, 0xFF37A971, 0xFF7A2C8E, 0xFFBDAFAB};

ScenePtr EnteredScene(C3DDevice* device)
{
    ScenePtr scene(new CPrepareScene);
    if (!scene->Create(device, NULL, 0))
        return ScenePtr();
    scene->Enter(0);
    return scene;
}
}  // namespace

TEST_F(PrepareSceneTest, CreateFailsWithoutTheStartupImagesAndTheFrameQuitsWithItsBox)
{
    {
        CStartupImagesMissing missing;
        ASSERT_TRUE(missing.m_bMoved) << "the login tree's start-up image set is missing";
        ScenePtr scene(new CPrepareScene);
        EXPECT_FALSE(scene->Create(m_device, NULL, 0));
        EXPECT_FALSE(scene->Create(m_device, NULL, 0)) << "a second try does not take the failed set for loaded";

        // The frame's failed-scene path: scene 3 stands on the login scene base.
        CBoxRecorder boxes;
        CTestFrame frame;
        frame.SetPendingScene(3, 0);
        frame.Update(0.1f);
        EXPECT_TRUE(frame.Scene() == NULL);
        ASSERT_EQ(1u, CBoxRecorder::s_boxes.size());
        EXPECT_EQ(std::string(static_cast<LPCSTR>(LoadFatalStartText())), CBoxRecorder::s_boxes[0].text);
        MSG quit = {};
        DrainLoginMessages(&quit);
        EXPECT_EQ(static_cast<UINT>(WM_QUIT), quit.message);
        EXPECT_EQ(-1, static_cast<int>(quit.wParam));
    }
    ScenePtr scene(new CPrepareScene);
    ASSERT_TRUE(scene->Create(m_device, NULL, 0));
    EXPECT_EQ(CMvGraphicManager::kSetStartup, Graphics().GetSceneSet());
    SIZE logo = {0, 0};
    Graphics().GetImageSize(&logo, 0x10000);
    EXPECT_EQ(128, logo.cx) << "the start-up images are loaded";
    CCommunicateDialog& box = scene->GetCommunicateDialog();
    EXPECT_TRUE(box.IsCreated());
    EXPECT_FALSE(box.IsWindowVisible());
    EXPECT_EQ(static_cast<UINT>(CCommunicateDialog::kWindowId), box.GetId());
}

TEST_F(PrepareSceneTest, StillSets10And11AreOpenWhileTheSceneLivesAndGivenBackAfter)
{
    for (int heldElsewhere = 0; heldElsewhere <= 1; ++heldElsewhere) {
        SCOPED_TRACE(heldElsewhere);
        if (heldElsewhere) {
            ASSERT_TRUE(InitSceneStillSets(GetStillSets()));
        }
        const int before10 = UseCount(10), before11 = UseCount(11);
        ScenePtr scene = EnteredScene(m_device);
        ASSERT_TRUE(scene != NULL);
        ASSERT_TRUE(GetStillSets()[10] != NULL && GetStillSets()[11] != NULL);
        EXPECT_EQ(before10 + 1, UseCount(10));
        EXPECT_EQ(before11 + 1, UseCount(11));
        EXPECT_EQ(256, GetStillSets()[10]->GetImageWidth(0, 20)) << "set 10 is loaded";
        scene->Leave();
        EXPECT_EQ(before10 + 1, UseCount(10)) << "held until the scene is destroyed";
        scene.reset();
        EXPECT_EQ(before10, UseCount(10));
        EXPECT_EQ(before11, UseCount(11));
        if (heldElsewhere)
            ReleaseSceneStillSets(GetStillSets());
    }
    EXPECT_EQ(NULL, GetStillSets()[10]);
    EXPECT_EQ(NULL, GetStillSets()[11]);
}

TEST_F(PrepareSceneTest, StandardBackgroundFillsA1024By768ScreenWithTwelveTiles)
{
    ScenePtr scene = EnteredScene(m_device);
    ASSERT_TRUE(scene != NULL);
    scene->SetBackgroundKind(CPrepareScene::kBackgroundStandard);
    RECT background;
    scene->GetBackgroundRect(&background);
    const RECT screen = {0, 0, 1024, 768};
    EXPECT_TRUE(EqualRect(&screen, &background));
    const std::vector<CDrawPrimitive*> prims = Primitives(*scene->GetDrawLink());
    ASSERT_EQ(12u, prims.size()) << "no bar tile";
    for (int i = 0; i < 12; ++i) {
        CStillSprite* tile = dynamic_cast<CStillSprite*>(prims[i]);
        ASSERT_TRUE(tile != NULL) << i;
        const RECT expected = {(i % 4) * 256, (i / 4) * 256, (i % 4) * 256 + 256, (i / 4) * 256 + 256};
        EXPECT_TRUE(EqualRect(&expected, &tile->GetContentRect())) << i;
        EXPECT_EQ(static_cast<UINT>(20 + i), tile->GetNumber()) << i;
    }

    GetRestoreManager()->RefreshLinks();
    std::vector<DWORD> pixels;
    ClearBack(m_device, 0xFFFF00FF);
    scene->Render(m_device);
    ASSERT_TRUE(ReadBack(m_device, &pixels));
    for (int i = 0; i < 12; ++i) {
        const int left = (i % 4) * 256, top = (i / 4) * 256;
        SCOPED_TRACE(i);
        EXPECT_TRUE(IsNear(kStandardTileColors[i], PixelAt(m_device, pixels, left + 128, top + 128)));
        EXPECT_TRUE(IsNear(kStandardTileColors[i], PixelAt(m_device, pixels, left, top)));
        EXPECT_TRUE(IsNear(kStandardTileColors[i], PixelAt(m_device, pixels, left + 255, top + 255)));
    }
    scene->Leave();
}

TEST_F(PrepareSceneTest, BackgroundKindsOnA1280By720Screen)
{
    SetScreenSize(1280, 720);
    const struct
    {
        int kind;
        int x0;
        int width;
        int tileWidth;
        int firstImage;
        DWORD color;
    } rows[] = {
        {CPrepareScene::kBackgroundTitle, 160, 960, 240, 0, 0xFFFFFFFF},
        {CPrepareScene::kBackgroundStandard, 128, 1024, 256, 20, 0xFFFFFFFF},
        {CPrepareScene::kBackgroundDark, 128, 1024, 256, 20, 0xFF999999},
    };
    const int kTileHeight = 240;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        ScenePtr scene = EnteredScene(m_device);
        ASSERT_TRUE(scene != NULL);
        scene->SetBackgroundKind(row.kind);
        RECT background;
        scene->GetBackgroundRect(&background);
        const RECT expectedBackground = {row.x0, 0, row.x0 + row.width, 720};
        EXPECT_TRUE(EqualRect(&expectedBackground, &background));

        const std::vector<CDrawPrimitive*> prims = Primitives(*scene->GetDrawLink());
        ASSERT_GE(prims.size(), 13u);
        // The black bars: one flat tile over the whole screen, first.
        EXPECT_TRUE(typeid(*prims[0]) == typeid(CFlatTile));
        const RECT screen = {0, 0, 1280, 720};
        EXPECT_TRUE(EqualRect(&screen, &prims[0]->GetContentRect()));
        EXPECT_EQ(0xFF000000, prims[0]->GetColor());
        for (int i = 0; i < 12; ++i) {
            CStillSprite* tile = dynamic_cast<CStillSprite*>(prims[1 + i]);
            ASSERT_TRUE(tile != NULL) << i;
            const int left = row.x0 + (i % 4) * row.tileWidth, top = (i / 4) * kTileHeight;
            const RECT expected = {left, top, left + row.tileWidth, top + kTileHeight};
            EXPECT_TRUE(EqualRect(&expected, &tile->GetContentRect())) << i;
            EXPECT_EQ(static_cast<UINT>(row.firstImage + i), tile->GetNumber()) << i;
            EXPECT_EQ(0u, tile->GetGroup()) << i;
            EXPECT_EQ(GetStillSets()[10], tile->GetSet()) << i;
            EXPECT_EQ(row.color, tile->GetColor()) << i;
        }
        if (row.kind != CPrepareScene::kBackgroundTitle) {
            EXPECT_EQ(13u, prims.size());
            continue;
        }
        // The title pieces come after (above) every tile.
        const struct
        {
            int image;
            int x;
            int y;
        } pieces[] = {{0x10000, 334, 98}, {0x10001, 846, 98}, {0x10002, 846, 248}, {0x10005, 340, 664},
                      {0x10006, 852, 664}};
        ASSERT_EQ(13u + 5u, prims.size());
        for (int k = 0; k < 5; ++k) {
            CSprite* sprite = dynamic_cast<CSprite*>(prims[13 + k]);
            ASSERT_TRUE(sprite != NULL && dynamic_cast<CStillSprite*>(sprite) == NULL) << k;
            EXPECT_EQ(pieces[k].image, sprite->GetImageId()) << k;
            EXPECT_EQ(pieces[k].x, sprite->GetContentRect().left) << k;
            EXPECT_EQ(pieces[k].y, sprite->GetContentRect().top) << k;
            EXPECT_EQ(0xFFFFFFFF, sprite->GetColor()) << k;
        }
        scene->Leave();
    }
}

TEST_F(PrepareSceneTest, NoBackgroundKindAndTheRebuildRules)
{
    ScenePtr scene = EnteredScene(m_device);
    ASSERT_TRUE(scene != NULL);
    CMvDrawLink* link = scene->GetDrawLink();
    scene->SetBackgroundKind(CPrepareScene::kBackgroundStandard);
    ASSERT_EQ(12u, link->GetPrimitiveCount());
    // A marker survives only as long as the link is not rebuilt.
    const RECT marker = {0, 0, 1, 1};
    link->AddTile(&marker, 5, 0xFF123456);
    scene->SetBackgroundKind(CPrepareScene::kBackgroundStandard);
    EXPECT_EQ(13u, link->GetPrimitiveCount()) << "the same kind does not rebuild";

    SetScreenSize(1280, 720);
    scene->OnWindowModeChanged(1280, 720);
    EXPECT_EQ(13u, link->GetPrimitiveCount()) << "rebuilt for the new screen: the bars, no marker";
    EXPECT_TRUE(typeid(*Primitives(*link)[0]) == typeid(CFlatTile));
    EXPECT_EQ(128, Primitives(*link)[1]->GetContentRect().left);

    scene->SetBackgroundKind(CPrepareScene::kBackgroundNone);
    EXPECT_EQ(0u, link->GetPrimitiveCount()) << "kind 3 draws nothing";
    scene->Leave();
}
