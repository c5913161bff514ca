#include <gtest/gtest.h>

#include "app/MarivelBaseApp.h"
#include "app/GameWinApp.h"
#include "tests/support/TestProductApp.h"
#include "tests/support/TreeFiles.h"
#include "engine/File.h"

#include <string>

// The character kit's models and textures and the fixed models, as the file
// source serves them by resource id from the generated packages: each must be
// the very file the generator wrote loose beside them.
namespace
{
class CKitApp : public CTestProductApp<CMarivelBaseApp>
{
public:
    CKitApp() : CTestProductApp<CMarivelBaseApp>("H23KitModelTest") {}
};

std::string ReadWhole(IFile* file)
{
    std::string out(file->GetSize(), '\0');
    if (!out.empty() && file->Read(&out[0], (DWORD)out.size()) != out.size())
        return std::string();
    return out;
}
}  // namespace

TEST(KitModelFiles, OpenFileGivesTheGeneratedBytesOfEachFamily)
{
    CKitApp app;
    int error = 0;
    ASSERT_TRUE(app.LoadGameData(&error)) << std::hex << error;

    struct
    {
        UINT id;
        const char* loose;
    } rows[] = {
        {0x0001038Eu, "samples/models/0001038e_0211.xkmd"},  // body 0's skeleton and body
        {0x00010387u, "samples/models/00010387_0211.xkmd"},  // body 3's silhouette
        {0x000104B1u, "samples/models/000104b1_0211.xkmd"},  // body 0, costume variant 1
        {0x000115E3u, "samples/models/000115e3_0211.xkmd"},  // body 239, item variant 3
        {0x006504B1u, "samples/models/006504b1.tex"},        // body 0, costume variant 1's texture
        {0x006515E3u, "samples/models/006515e3.tex"},
        {0x05000001u, "samples/models/05000001.xkmd"},  // fixed model 1
        {0x050002ABu, "samples/models/050002ab.xkmd"},  // fixed model 683
        {0x050007D1u, "samples/models/050007d1.tex"},   // its texture at + 2000
        {0x05000A7Bu, "samples/models/05000a7b.tex"},
    };
    for (const auto& row : rows)
    {
        std::string expected = ReadModuleFile(row.loose);
        ASSERT_FALSE(expected.empty()) << row.loose;
        IFile* file = app.OpenFile(row.id);
        ASSERT_TRUE(file != NULL) << std::hex << row.id;
        EXPECT_TRUE(ReadWhole(file) == expected) << std::hex << row.id;
        app.CloseFile(file);
    }
}

TEST(KitModelFiles, AnAbsentIdOfEachFamilyGivesNoFile)
{
    CKitApp app;
    int error = 0;
    ASSERT_TRUE(app.LoadGameData(&error)) << std::hex << error;

    const UINT absent[] = {
        0x0001FFFEu,  // model
        0x0065FFFEu,  // texture
        0x00961B6Cu,  // cloth named by a kit variant: cloth files come later
        0x050002A9u,  // fixed model 681
        0x05000A79u,  // its texture
    };
    for (UINT id : absent)
        EXPECT_EQ(NULL, app.OpenFile(id)) << std::hex << id;
}
