// Counted resources and the synchronous side of the resource manager.
#include <gtest/gtest.h>

#include <map>

#include "engine/resources/ResourceManager.h"

namespace
{
class CCountingCreator : public CResourceCreator
{
public:
    C3DResource* CreateFromBuffer(const CRefBuffer& bytes) override
    {
        if (bytes.GetSize() == 0 || bytes.GetData()[0] == 0xFF)
            return NULL;
        ++created;
        return new C3DResource;
    }
    void Destroy(C3DResource* resource) override
    {
        ++destroyed;
        delete resource;
    }
    int created = 0;
    int destroyed = 0;
};

class CMemoryFiles : public IFileManager
{
public:
    void RequestFile(UINT, IFileRequest*) override {}
    IFile* OpenFile(UINT id) override
    {
        std::map<UINT, std::string>::iterator it = files.find(id);
        if (it == files.end())
            return NULL;
        ++open;
        return new CWinMemFile(it->second.data(), (DWORD)it->second.size());
    }
    void CloseFile(IFile* file) override
    {
        --open;
        file->Close();
        delete file;
    }
    std::map<UINT, std::string> files;
    int open = 0;
};
}  // namespace

TEST(ResourceTest, LastReleaseHandsTheResourceBackOnce)
{
    CCountingCreator creator;
    C3DResource* r = new C3DResource;
    r->m_pOwner = &creator;
    r->AddRef();
    EXPECT_EQ(1, C3DResource::Release(r));
    EXPECT_EQ(0, creator.destroyed);
    EXPECT_EQ(0, C3DResource::Release(r));
    EXPECT_EQ(1, creator.destroyed);
    EXPECT_EQ(0, C3DResource::Release(NULL));
}

TEST(ResourceTest, ManagerAcquiresFindsAndForgets)
{
    CResourceManager manager;
    EXPECT_EQ(NULL, manager.Find(0, 1));  // before Init
    CMemoryFiles files;
    files.files[7] = "texture bytes";
    files.files[8] = std::string("\xFF bad", 5);
    files.files[9] = "";
    ASSERT_TRUE(manager.Init(&files, 8));
    CCountingCreator creator;
    manager.SetCreator(0, &creator);
    manager.SetCreator(99, &creator);  // out of range: ignored

    C3DResource* first = manager.Acquire(0, 7);
    ASSERT_TRUE(first != NULL);
    EXPECT_EQ(7u, first->m_id);
    EXPECT_EQ(first, manager.Find(0, 7));
    C3DResource* second = manager.Acquire(0, 7);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, creator.created);
    EXPECT_EQ(0, files.open);

    struct SCase
    {
        UINT kind, id;
    };
    const SCase failures[] = {{0, 8}, {0, 9}, {0, 42}, {1, 7}, {99, 7}};
    for (const SCase& c : failures)
        EXPECT_EQ(NULL, manager.Acquire(c.kind, c.id)) << c.kind << "/" << c.id;
    EXPECT_EQ(0, files.open);

    EXPECT_EQ(1, C3DResource::Release(first));
    EXPECT_EQ(0, C3DResource::Release(second));
    EXPECT_EQ(1, creator.destroyed);
    EXPECT_EQ(NULL, manager.Find(0, 7));
}
