// The game-object map: removal, ownership when everything is destroyed, the
// iteration order of its buckets, and creation from a run-time class.
#include "AppTestSupport.h"

#include <algorithm>

#include "models/common/GameObject.h"

namespace {

CEventLog g_objectLog;

class CTestObject : public CGameObject
{
    DECLARE_DYNCREATE(CTestObject)

public:
    CTestObject() : m_pMap(NULL), m_bDeletable(TRUE) {}
    ~CTestObject() override { g_objectLog.push_back("deleted " + std::to_string(m_nID)); }

    void Create(const CGameObjectCreate* record) override
    {
        CGameObject::Create(record);
        g_objectLog.push_back("create " + std::to_string(m_nID));
    }
    void OnRemove() override
    {
        // The entry is already gone when an object hears of its removal.
        const bool stillMapped = m_pMap != NULL && m_pMap->Find(m_nID) == this;
        g_objectLog.push_back("remove " + std::to_string(m_nID) + (stillMapped ? " mapped" : ""));
    }
    BOOL CanDelete() const override { return m_bDeletable; }

    CGameObjectMap* m_pMap;
    BOOL m_bDeletable;  // FALSE for the player's own character
};
IMPLEMENT_DYNCREATE(CTestObject, CGameObject)

class CNotAGameObject : public CObject
{
    DECLARE_DYNCREATE(CNotAGameObject)
};
IMPLEMENT_DYNCREATE(CNotAGameObject, CObject)

CTestObject* MakeObject(int id, CGameObjectMap* map)
{
    CGameObjectCreate record;
    record.m_nID = id;
    CTestObject* object = static_cast<CTestObject*>(CreateGameObject(RUNTIME_CLASS(CTestObject), &record));
    object->m_pMap = map;
    map->SetAt(id, object);
    return object;
}

// The framework map's bucket of an int key: the Park-Miller step of the key,
// modulo the 17 buckets.
UINT BucketOf(int key)
{
    LONG quot = key / 127773, rem = key % 127773;
    LONG h = 16807 * rem - 2836 * quot;
    if (h < 0)
        h += 0x7FFFFFFF;
    return (UINT)h % 17;
}

}  // namespace

TEST(GameObjectMapTest, RemoveTakesTheEntryOutThenTellsAndReleasesTheObject)
{
    g_objectLog.clear();
    CGameObjectMap map;
    MakeObject(100001, &map);
    g_objectLog.clear();

    EXPECT_FALSE(map.Remove(5));  // absent: nothing is called
    EXPECT_TRUE(g_objectLog.empty());

    EXPECT_TRUE(map.Remove(100001));
    const CEventLog expected = {"remove 100001", "deleted 100001"};
    EXPECT_EQ(expected, g_objectLog);
    EXPECT_EQ(0, map.GetCount());
    EXPECT_FALSE(map.Remove(100001));
}

TEST(GameObjectMapTest, DestroyAllLeavesThePlayersOwnObjectAliveAndEmptiesTheMap)
{
    g_objectLog.clear();
    CGameObjectMap map;
    const int ids[] = {3, 20, 37, 100001, 200002, 54, 71, 1, 2, 999999};
    for (int id : ids)
        MakeObject(id, &map);
    CTestObject* own = static_cast<CTestObject*>(map.Find(200002));
    own->m_bDeletable = FALSE;
    g_objectLog.clear();

    map.DestroyAll();
    EXPECT_EQ(0, map.GetCount());

    // Buckets 0..16 in turn, each chain newest first.
    std::vector<std::pair<UINT, int>> order;
    for (int i = 0; i < (int)(sizeof(ids) / sizeof(ids[0])); ++i)
        order.push_back({BucketOf(ids[i]), -i});
    std::sort(order.begin(), order.end());
    CEventLog expected;
    for (const auto& item : order) {
        const int id = ids[-item.second];
        expected.push_back("remove " + std::to_string(id) + " mapped");  // emptied afterwards
        if (id != 200002)
            expected.push_back("deleted " + std::to_string(id));
    }
    EXPECT_EQ(expected, g_objectLog);

    EXPECT_EQ(200002, own->GetID());  // still alive
    own->m_bDeletable = TRUE;
    own->Release();
}

TEST(GameObjectMapTest, AnOwningMapDestroysItsObjectsWithItself)
{
    g_objectLog.clear();
    {
        CGameObjectMap owning;
        owning.m_bOwnsObjects = TRUE;
        MakeObject(7, &owning)->m_pMap = NULL;
    }
    EXPECT_EQ("deleted 7", g_objectLog.back());

    g_objectLog.clear();
    CTestObject* kept;
    {
        CGameObjectMap borrowing;
        kept = MakeObject(8, &borrowing);
        kept->m_pMap = NULL;
    }
    EXPECT_EQ(CEventLog{"create 8"}, g_objectLog);
    delete kept;
}

TEST(GameObjectMapTest, LookupAndCreation)
{
    CGameObjectMap map;
    map.SetAt(1, NULL);
    EXPECT_EQ(nullptr, MapFindPtr(map, 1));  // a stored NULL answers like an absent key
    EXPECT_EQ(nullptr, MapFindPtr(map, 2));

    CGameObjectCreate record;
    record.m_nID = 42;
    EXPECT_EQ(nullptr, CreateGameObject(NULL, &record));
    EXPECT_EQ(nullptr, CreateGameObject(RUNTIME_CLASS(CGameObjectCreate), &record));  // not creatable
    EXPECT_EQ(nullptr, CreateGameObject(RUNTIME_CLASS(CNotAGameObject), &record));
    CGameObject* object = CreateGameObject(RUNTIME_CLASS(CGameObject), &record);
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(42, object->GetID());
    float x, y, z, w;
    object->GetPosition(x, y, z, w);
    EXPECT_EQ(1.0f, w);
    object->Release();  // the base class never deletes itself
    object->ClearID();
    EXPECT_EQ(0, object->GetID());
    delete object;
}
