// The graphics options block: its numbering, defaults, the land far clip and
// the user folders, both under a scripted documents folder and the test
// prefix's own.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "scenes/effects/GraphicOptions.h"

namespace
{
std::string g_documents;

BOOL ScriptedDocuments(char* path, int size)
{
    lstrcpynA(path, g_documents.c_str(), size);
    return TRUE;
}

BOOL IsFolder(const CString& path)
{
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// A fresh empty folder under the temp folder; the options' profile folder
// name set to `profile` for the test's life.
class GraphicOptionsFolders : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char temp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, temp);
        m_root.Format("%sh33c_docs_%lu", temp, ::GetCurrentProcessId());
        ::CreateDirectoryA(m_root, NULL);
        lstrcpynA(m_savedName, GetGraphicOptions().m_current.userFolder, sizeof(m_savedName));
        lstrcpynA(GetGraphicOptions().m_current.userFolder, "Marivel", kUserFolderNameBytes);
        g_documents = static_cast<LPCSTR>(m_root);
        SetDocumentsFolderQuery(ScriptedDocuments);
    }
    void TearDown() override
    {
        SetDocumentsFolderQuery(NULL);
        lstrcpynA(GetGraphicOptions().m_current.userFolder, m_savedName, kUserFolderNameBytes);
        const char* levels[] = {"\\Tavrin\\Marivel\\ScreenShot", "\\Tavrin\\Marivel\\Mail", "\\Tavrin\\Marivel",
                                "\\Tavrin", ""};
        for (const char* level : levels)
            ::RemoveDirectoryA(m_root + level);
    }
    CString m_root;
    char m_savedName[kUserFolderNameBytes];
};
}  // namespace

TEST(GraphicOptions, BlockNumberingAndConstructorDefaults)
{
    struct
    {
        size_t offset;
        int word;
    } rows[] = {
        {offsetof(SGraphicOptions, m_current.texSize3d), 5},   {offsetof(SGraphicOptions, m_current.mipmap), 6},
        {offsetof(SGraphicOptions, m_current.dxt), 7},         {offsetof(SGraphicOptions, m_current.particles), 10},
        {offsetof(SGraphicOptions, m_current.oceanType), 18},  {offsetof(SGraphicOptions, m_current.oceanWave), 20},
        {offsetof(SGraphicOptions, m_current.lens), 27},       {offsetof(SGraphicOptions, m_current.landSurface), 30},
        {offsetof(SGraphicOptions, m_current.farClip), 31},    {offsetof(SGraphicOptions, m_current.gamma), 45},
        {offsetof(SGraphicOptions, m_current.userFolder), 46}, {offsetof(SGraphicOptions, m_stored.farClip), 141},
        {offsetof(SGraphicOptions, m_stored.userFolder), 156},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.word * 4u, row.offset) << "word " << row.word;

    const SGraphicOptions options;
    const DWORD* words = reinterpret_cast<const DWORD*>(&options);
    for (int i = 0; i < kGraphicOptionsWords; ++i) {
        const BOOL one = i == 12 || i == 14 || i == 122 || i == 124;  // sync and bbc of each half
        EXPECT_EQ(one ? 1u : 0u, words[i]) << "word " << i;
    }
}

TEST(GraphicOptions, FarClipDistanceAndDisplayValueAreLimitedToSixLevels)
{
    SGraphicSettings& current = GetGraphicOptions().m_current;
    const int saved = current.farClip;
    struct
    {
        int level;
        float distance;
        int shown;
    } rows[] = {{-3, 25000.0f, 250}, {0, 25000.0f, 250}, {2, 35000.0f, 350}, {5, 50000.0f, 500}, {9, 50000.0f, 500}};
    for (const auto& row : rows) {
        current.farClip = row.level;
        EXPECT_EQ(row.distance, GetFarClipDistance()) << row.level;
        EXPECT_EQ(row.shown, GetFarClipDisplayValue(row.level)) << row.level;
    }
    current.farClip = saved;
}

TEST_F(GraphicOptionsFolders, UserFolderLevelsUnderTheDocumentsFolder)
{
    CString path;
    // Without creation the path comes back and nothing is made.
    ASSERT_TRUE(GetUserFolder(USER_FOLDER_SCREENSHOT, path, FALSE));
    EXPECT_STREQ(m_root + "\\Tavrin\\Marivel\\ScreenShot", path);
    EXPECT_FALSE(IsFolder(m_root + "\\Tavrin"));

    // A documents path that ends in "\" gets no second one.
    g_documents += "\\";
    ASSERT_TRUE(GetUserFolder(USER_FOLDER_MAIL, path, TRUE));
    EXPECT_STREQ(m_root + "\\Tavrin\\Marivel\\Mail", path);
    EXPECT_TRUE(IsFolder(path));

    // Kind 0 ends at the profile folder, made with its parent.
    ::RemoveDirectoryA(m_root + "\\Tavrin\\Marivel\\Mail");
    ::RemoveDirectoryA(m_root + "\\Tavrin\\Marivel");
    ::RemoveDirectoryA(m_root + "\\Tavrin");
    ASSERT_TRUE(GetUserFolder(0, path, TRUE));
    EXPECT_STREQ(m_root + "\\Tavrin\\Marivel", path);
    EXPECT_TRUE(IsFolder(path));

    g_documents.clear();
    path = "left over";
    EXPECT_FALSE(GetUserFolder(USER_FOLDER_LOG, path, TRUE));
    EXPECT_TRUE(path.IsEmpty());
}

TEST(GraphicOptions, UserFolderInTheTestPrefixDocuments)
{
    char saved[kUserFolderNameBytes];
    lstrcpynA(saved, GetGraphicOptions().m_current.userFolder, sizeof(saved));
    lstrcpynA(GetGraphicOptions().m_current.userFolder, "Marivel", kUserFolderNameBytes);
    CString path;
    const BOOL ok = GetUserFolder(USER_FOLDER_SCREENSHOT, path, TRUE);
    lstrcpynA(GetGraphicOptions().m_current.userFolder, saved, kUserFolderNameBytes);
    ASSERT_TRUE(ok) << "the prefix has no documents folder";
    const char tail[] = "\\Tavrin\\Marivel\\ScreenShot";
    EXPECT_EQ(path.GetLength() - static_cast<int>(strlen(tail)), path.Find(tail)) << static_cast<LPCSTR>(path);
    EXPECT_TRUE(IsFolder(path)) << static_cast<LPCSTR>(path);
}
