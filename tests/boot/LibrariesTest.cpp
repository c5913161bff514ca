#include <gtest/gtest.h>

#include "app/AppQueries.h"
#include "platform/MrvNetRs/MrvNetRsIds.h"
#include "tests/boot/BootTestSupport.h"

namespace {

class ResourceLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_module = LoadLibraryExA(kResourceDllName, NULL, 0);
        ASSERT_NE(nullptr, m_module);
    }
    void TearDown() override
    {
        if (m_module)
            FreeLibrary(m_module);
    }

    std::wstring String(UINT id)
    {
        const wchar_t* text = nullptr;
        const int n = LoadStringW(m_module, id, reinterpret_cast<LPWSTR>(&text), 0);
        return n > 0 ? std::wstring(text, n) : std::wstring();
    }

    HMODULE m_module = NULL;
};

} // namespace

TEST_F(ResourceLibrary, HoldsTheStringsTheClientShows)
{
    struct {
        UINT id;
        const char* utf8;
    } rows[] = {
        { IDS_MRV_BOOT_ERROR, u8"치명적인 오류가 발생하여 기동에 실패하였습니다.\nWindows를 다시시작하신 후 다시 실행하여 주십시오." },
        { IDS_MRV_FILE_CHECKER, u8"파일복구툴을 기동 중입니다.\n툴을 종료하신 뒤 다시실행하여 주십시오." },
        { IDS_MRV_START_ERROR, u8"클라이언트를 시작할 수 없습니다. 윈도우를 재부팅한 후 다시 한 번 시도해 주세요.\n(%08x)" },
        { IDS_MRV_DATA_INIT_ERROR, u8"게임 데이터의 초기화에 실패하였습니다. 윈도우를 재부팅한 후 다시 한 번 시도해 주세요.\n(%08x)" },
        { IDS_MRV_3D_INIT_ERROR, u8"3D디바이스의 초기화에 실패하였습니다. 윈도우를 재부팅한 후 다시 한 번 시도해 주세요.\n(%08x)" },
        { kAppTitleStringId, "Marivel" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(Utf8ToWide(row.utf8), String(row.id)) << row.id;
    // Texts whose wording is ours: present, and 30010 takes the device name.
    for (UINT id : { IDS_MRV_NO_URL_HANDLER, IDS_MRV_FONT_FACE, IDS_MRV_WEB_RULES, IDS_MRV_WEB_SHOP, IDS_MRV_WEB_CHARGE })
        EXPECT_FALSE(String(id).empty()) << id;
    EXPECT_NE(std::wstring::npos, String(IDS_MRV_SOUND_DEVICE).find(L"%s"));
    // The ANSI form the client loads is code page 949.
    char ansi[256];
    ASSERT_GT(LoadStringA(m_module, IDS_MRV_FILE_CHECKER, ansi, sizeof ansi), 0);
    EXPECT_EQ(0, strncmp(ansi, "\xC6\xC4\xC0\xCF", 4));  // 파일
}

TEST_F(ResourceLibrary, HoldsTheFrameIconAndArrowCursor)
{
    HICON icon = static_cast<HICON>(LoadImageA(m_module, MAKEINTRESOURCEA(kFrameIconId), IMAGE_ICON, 0, 0, 0));
    EXPECT_NE(nullptr, icon);
    HCURSOR cursor = LoadCursorA(m_module, MAKEINTRESOURCEA(IDC_MRV_ARROW));
    ASSERT_NE(nullptr, cursor);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(0u, info.xHotspot);
    EXPECT_EQ(0u, info.yHotspot);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (icon)
        DestroyIcon(icon);
}

TEST(HookLibrary, InstallsAndRemovesAHookThatDoesNothing)
{
    HMODULE module = LoadLibraryA("Daverezevo.dll");
    ASSERT_NE(nullptr, module);
    typedef HANDLE(__cdecl * PFN_INSTALL)();
    typedef BOOL(__cdecl * PFN_REMOVE)(HANDLE);
    auto install = reinterpret_cast<PFN_INSTALL>(reinterpret_cast<void*>(GetProcAddress(module, "_HookFunc0101")));
    auto remove = reinterpret_cast<PFN_REMOVE>(reinterpret_cast<void*>(GetProcAddress(module, "_HookFunc0102")));
    ASSERT_NE(nullptr, install);
    ASSERT_NE(nullptr, remove);
    HANDLE hook = install();
    EXPECT_NE(nullptr, hook);
    EXPECT_TRUE(remove(hook));
    EXPECT_FALSE(remove(NULL));
    FreeLibrary(module);
}

TEST(AppQueries, AnswersByCodePage)
{
    struct {
        int codePage;
        DWORD serviceCode;
        BOOL supported, firstSwitch, secondSwitch;
    } rows[] = {
        { 932, 501301, TRUE, TRUE, FALSE },  { 936, 506431, TRUE, FALSE, TRUE }, { 949, 503861, TRUE, TRUE, FALSE },
        { 950, 502581, TRUE, TRUE, FALSE },  { 1252, 505141, TRUE, TRUE, FALSE }, { 437, 1000504, FALSE, TRUE, FALSE },
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.serviceCode, GetServiceCodeForCodePage(row.codePage)) << row.codePage;
        EXPECT_EQ(row.supported, IsSupportedGameCodePage(row.codePage)) << row.codePage;
        EXPECT_EQ(row.firstSwitch, IsFirstCodePageSwitch(row.codePage)) << row.codePage;
        EXPECT_EQ(row.secondSwitch, IsSecondCodePageSwitch(row.codePage)) << row.codePage;
        EXPECT_NE(nullptr, GetLoginServerHostForCodePage(row.codePage));
    }
    EXPECT_EQ(16u, kFrameIntervalMs);
    EXPECT_EQ(9070u, kLoginServerPort);
    EXPECT_STREQ("Marivel Game MainFrame", kFrameClassName);
}
