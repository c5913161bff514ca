// The start-up information dialog's character view: the records of data file
// 27 from the generator (and its damaged variants), the three built-in looks
// when the file gives none, the closer camera of record 11, and the figure
// drawn beside the notice pages.
#include "scenes/records/ItemAppearanceTable.h"
#include "CharaViewTestSupport.h"

#include <stdlib.h>

#include <set>
#include <string>

#include "data/DataFileNames.h"
#include "engine/objects/Camera.h"
#include "login/dialogs/StartupInformationDialog.h"
#include "login/dialogs/StatupInfoModelChild.h"
#include "models/character/MvCharacterModel.h"
#include "world/GameCore.h"
#include "tests/engine/EngineTestUtil.h"

namespace
{
const DWORD kBackground = 0xFF203040;
const UINT kItemDataFile = 65;

// The file of data index 27 in the program folder, replaced by another file
// of the tree (or removed) for the life of the object.
class CStartupFileSwap
{
public:
    explicit CStartupFileSwap(const char* variant)
    {
        GetDataFileName(CStatupInfoModelChild::kDataFileIndex, m_path);
        m_saved = m_path + ".saved";
        ::CopyFileA(m_path, m_saved, FALSE);
        if (variant == NULL) {
            ::DeleteFileA(m_path);
        } else {
            CString source;
            GetDataFileName(57, source);  // the program folder
            source += variant;
            source.Replace('/', '\\');
            m_ok = ::CopyFileA(source, m_path, FALSE);
        }
    }
    ~CStartupFileSwap()
    {
        ::CopyFileA(m_saved, m_path, FALSE);
        ::DeleteFileA(m_saved);
    }
    BOOL m_ok = TRUE;

private:
    CString m_path;
    CString m_saved;
};

struct SBuiltIn
{
    int body;
    BYTE colorA[3];
    int partA;
    int partB;
    BYTE colorB[3];
};
const SBuiltIn kBuiltIns[3] = {
    {2, {0xCA, 0xB6, 0xAE}, 1006, 6, {0xC8, 0x82, 0x6E}},
    {5, {0xCA, 0xB6, 0xAE}, 1000, 13, {0xCA, 0xCA, 0x40}},
    {7, {0xF0, 0xF0, 0xDE}, 1007, 13, {0xE6, 0xAA, 0xF0}},
};
}  // namespace

class StartupModelTest : public CharaViewTest
{
protected:
    void SetUp() override
    {
        CharaViewTest::SetUp();
        if (HasFatalFailure())
            return;
        // The game core's item table gives the items their looks.
        ASSERT_TRUE(GetGameCore() != NULL) << "no game core";
        CString items;
        ASSERT_TRUE(GetDataFileName(kItemDataFile, items));
        GetGameCore()->SetItemAppearances(&GetItemAppearanceTable());
        ASSERT_TRUE(GetItemAppearanceTable().LoadFrom(items)) << "the login tree has no item table";
    }
    void TearDown() override
    {
        if (GetGameCore() != NULL)
            GetItemAppearanceTable().ClearItemAppearances();
        if (m_view.IsCreated())
            m_view.DestroyWindow();
        if (m_dialog.IsCreated())
            m_dialog.DestroyWindow();
        CharaViewTest::TearDown();
    }

    // The view created under the holder with a given draw of the random numbers.
    void CreateView(unsigned draw)
    {
        // The runtime's first number follows its seed closely: spread the seeds.
        const unsigned seed = draw * 2654435761u;
        if (!m_holder.IsCreated()) {
            const RECT r = {0, 0, 400, 600};
            ASSERT_TRUE(m_holder.Create(&r, CDxWindow::kTopLevel, 0, 9000, CDxWindowManager::GetDesktopRoot()));
            m_holder.ShowWindow(0);
        }
        if (m_view.IsCreated())
            m_view.DestroyWindow();
        srand(seed);
        ASSERT_TRUE(m_view.Create(POINT{0, 0}, 10091, &m_holder));
    }

    CStatupInfoModelChild m_view;
    CStartupInformationDialog m_dialog;
};

TEST_F(StartupModelTest, TheGeneratedFileGivesItsRecordsAndDamagedFilesGiveNone)
{
    // The generated file: six looks of the scenario, Aldo first.
    ASSERT_EQ(6, m_view.LoadModelList());
    const SStartupModel& first = *m_view.GetRecord(0);
    EXPECT_EQ(0, first.body);
    EXPECT_EQ(1, first.partAThousands);
    EXPECT_EQ(0, first.partAUnits);
    EXPECT_EQ(1, first.partB);
    EXPECT_EQ(10011u, first.itemA) << "Aldo's costume";
    EXPECT_EQ(110021u, first.itemB) << "Aldo's head gear";

    const struct
    {
        const char* variant;
        int count;
    } rows[] = {
        {"broken/startup_models_count0.bin", 0},
        {"broken/startup_models_count_past.bin", -1},
        {"broken/startup_models_cut.bin", -1},
        {NULL, -1},
        {"variants/startup_models_12.bin", 12},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.variant != NULL ? row.variant : "missing");
        CStartupFileSwap swap(row.variant);
        ASSERT_TRUE(swap.m_ok);
        EXPECT_EQ(row.count, m_view.LoadModelList());
        EXPECT_EQ(row.count > 0 ? row.count : 0, m_view.GetRecordCount()) << "a failed list keeps no record";
    }
}

TEST_F(StartupModelTest, WithoutRecordsTheLookIsOneOfTheThreeBuiltInOnes)
{
    for (const char* variant : {(const char*)NULL, "broken/startup_models_count0.bin", "broken/startup_models_cut.bin"}) {
        SCOPED_TRACE(variant != NULL ? variant : "missing");
        CStartupFileSwap swap(variant);
        std::set<int> seen;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            CreateView(seed);
            const int index = m_view.GetModelIndex();
            ASSERT_TRUE(index >= 0 && index <= 2) << index;
            seen.insert(index);
            const SBuiltIn& b = kBuiltIns[index];
            const SCharaLook& look = m_view.GetLook();
            EXPECT_EQ(b.body, look.entries[0].index);
            EXPECT_EQ(b.colorA[0], look.entries[0].red);
            EXPECT_EQ(b.colorA[2], look.entries[0].blue);
            EXPECT_EQ(b.partA, look.entries[1].index);
            EXPECT_EQ(b.partB, look.entries[2].index);
            EXPECT_EQ(b.colorB[1], look.entries[2].green);
            EXPECT_EQ(0, m_view.GetRecordCount());
        }
        EXPECT_TRUE(seen.count(0) && seen.count(1)) << "the draws reach the first two looks";
    }
}

TEST_F(StartupModelTest, RecordElevenBringsTheCameraCloserAndUnknownItemsGiveNoPart)
{
    {
        CStartupFileSwap swap("variants/startup_models_12.bin");
        BOOL found = FALSE;
        for (unsigned seed = 1; seed <= 2000 && !found; ++seed) {
            CreateView(seed);
            ASSERT_EQ(12, m_view.GetRecordCount());
            ASSERT_LE(m_view.GetModelIndex(), 11);
            found = m_view.GetModelIndex() == 11;
            const float eyeZ = m_view.GetCamera()->GetEye().z;
            EXPECT_FLOAT_EQ(found ? 300.0f : 340.0f, eyeZ);
            EXPECT_FLOAT_EQ(found ? -80.0f : -96.0f, m_view.GetPosition().y);
        }
        EXPECT_TRUE(found) << "no draw chose record 11";
    }
    {
        CStartupFileSwap swap("variants/startup_models_unknown_items.bin");
        CreateView(1);
        EXPECT_EQ(0, m_view.GetModelIndex());
        EXPECT_EQ(0, m_view.GetEquipLook().entries[0].index);
        EXPECT_EQ(0, m_view.GetEquipLook().entries[1].index);
        EXPECT_EQ(0xB4, m_view.GetEquipLook().entries[0].red);
        EXPECT_EQ(0xFF, m_view.GetEquipLook().entries[0].fourth);
    }
}

TEST_F(StartupModelTest, TheInformationDialogShowsAFigureFromTheFile)
{
    CUStringList pages(10);
    pages.AddTail(CStringW(L"notice"));
    srand(1);
    ASSERT_TRUE(m_dialog.Show(pages));
    m_dialog.ShowWindow(0);
    CStatupInfoModelChild& view = m_dialog.GetModelView();
    ASSERT_TRUE(view.IsCreated());
    EXPECT_TRUE(view.IsWindowVisible());
    EXPECT_EQ(CStartupInformationDialog::kModelViewId, view.GetId());
    RECT viewRect;
    view.GetWindowScreenRect(&viewRect);
    RECT dialogRect;
    m_dialog.GetWindowScreenRect(&dialogRect);
    EXPECT_EQ(426, viewRect.left - dialogRect.left);
    EXPECT_EQ(24, viewRect.top - dialogRect.top);
    EXPECT_EQ(342, viewRect.right - viewRect.left);
    EXPECT_EQ(552, viewRect.bottom - viewRect.top);
    EXPECT_GT(view.GetRecordCount(), 0);
    // Dressed from the chosen record, its items through the item table.
    const SStartupModel& chosen = *view.GetRecord(view.GetModelIndex());
    EXPECT_EQ(chosen.body, view.GetLook().entries[0].index);
    EXPECT_EQ(chosen.partAThousands * 1000 + chosen.partAUnits, view.GetLook().entries[1].index);
    const SItemAppearance* costume = GetItemAppearanceTable().FindItemAppearance(chosen.itemA);
    ASSERT_TRUE(costume != NULL);
    EXPECT_EQ(costume->appearance, view.GetEquipLook().entries[0].index);

    // Without the figure's first update nothing stands there yet.
    std::vector<DWORD> before, after;
    ClearBack(m_device, kBackground);
    CDxWindowManager::DrawWindows();
    ASSERT_TRUE(ReadBack(m_device, &before));
    view.Update(16);
    ASSERT_TRUE(view.GetModel() != NULL);
    EXPECT_FALSE(view.GetModel()->GetLoadingFlag());
    ClearBack(m_device, kBackground);
    CDxWindowManager::DrawWindows();
    ASSERT_TRUE(ReadBack(m_device, &after));
    KeepPicturePng(after, kLoginScreenWidth, kLoginScreenHeight, "startup_information_figure.png");
    UINT changedInside = 0, changedOutside = 0;
    for (int y = 0; y < kLoginScreenHeight; ++y)
        for (int x = 0; x < kLoginScreenWidth; ++x) {
            if (IsNear(PixelAt(m_device, before, x, y), PixelAt(m_device, after, x, y), 8))
                continue;
            const POINT p = {x, y};
            ++(PtInRect(&viewRect, p) ? changedInside : changedOutside);
        }
    EXPECT_GT(changedInside, 2000u) << "no figure in the view";
    EXPECT_EQ(0u, changedOutside);
}
