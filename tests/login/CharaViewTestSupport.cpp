#include "CharaViewTestSupport.h"

#include "engine/device/DX3DDevice.h"

void CountOffBackground(C3DDevice* device, const std::vector<DWORD>& pixels, DWORD background, const RECT& r,
                        UINT* inside, UINT* outside)
{
    *inside = *outside = 0;
    for (int y = 0; y < kLoginScreenHeight; ++y)
        for (int x = 0; x < kLoginScreenWidth; ++x) {
            if (IsNear(PixelAt(device, pixels, x, y), background, 8))
                continue;
            const POINT p = {x, y};
            ++*(PtInRect(&r, p) ? inside : outside);
        }
}

void CharaViewTest::SetUp()
{
    LoginTest::SetUp();
    if (HasFatalFailure())
        return;
    // The kit's files are those of the login tree beside the program.
    char here[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, here);
    SetEnvironmentVariableA("MRV_TEST_DATA", here);
    m_kit.reset(new CKitTables);
    ASSERT_TRUE(m_kit->IsLoaded()) << "the login tree has no kit part tables";
    m_files.reset(new CKitFiles(m_device));
    m_resources.reset(new CRecordingModelResources);
    m_resources->maker = [this](UINT kind, UINT id) { return m_files->Load(kind, id); };
    m_immediate.reset(new CImmediateLoading);
    m_previousHost = SetCharaSelectHost(&m_host);
}

void CharaViewTest::TearDown()
{
    // The holder takes the views under it along.
    if (m_holder.IsCreated())
        m_holder.DestroyWindow();
    CDxWindowManager::Reset();
    SetCharaSelectHost(m_previousHost);
    m_immediate.reset();
    m_resources.reset();
    m_files.reset();
    m_kit.reset();
    LoginTest::TearDown();
}
