#include <gtest/gtest.h>

#include "world/OutlineCache.h"

#include <string>
#include <vector>

#include "protocol/MvSocket.h"
#include "data/Checksum.h"
#include "data/records/SceneParamTable.h"

namespace
{
SOutlineRecord Outline(BYTE kind, BYTE fill, BYTE length = 3)
{
    SOutlineRecord r;
    ZeroMemory(&r, sizeof(r));
    r.kind = kind;
    r.length = length;
    memset(r.data, fill, length);
    return r;
}

class CSource : public IOutlineSource
{
public:
    BOOL GetCharacterOutline(DWORD id, SOutlineRecord* out) override
    {
        if (id != 77)
            return FALSE;
        *out = Outline(0, 0x77);
        return TRUE;
    }
    BOOL GetShipOutline(DWORD id, SOutlineRecord* out) override
    {
        if (id != 77)
            return FALSE;
        *out = Outline(0, 0x78);  // a character record: not valid for ships
        return TRUE;
    }
};
}

TEST(SceneParamTableTest, RecordsAndChoice)
{
    ASSERT_EQ(84u, sizeof(SSceneParamRecord));
    struct Row { unsigned index; float fogStart, fogEnd, light2Green, cloudDensity, cloudFogEnd; } rows[] = {
        {0, 10000, 300000, 0.07f, 0.5f, 550000},
        {3, 10000, 310000, 0.27f, 0.5f, 1250000},
        {4, 500000, 1000000, 0.26f, 0.5f, 1250000},
        {7, 0, 500000, 0.2f, 0.2f, 1200000},
        {14, 0, 250000, 0.2f, 0.2f, 1200000},
    };
    for (const Row& row : rows)
    {
        const SSceneParamRecord* r = GetSceneParamTableRecord(row.index);
        EXPECT_FLOAT_EQ(row.fogStart, r->fogStart) << row.index;
        EXPECT_FLOAT_EQ(row.fogEnd, r->fogEnd) << row.index;
        EXPECT_FLOAT_EQ(row.light2Green, r->lightColor2[1]) << row.index;
        EXPECT_FLOAT_EQ(row.cloudDensity, r->cloudDensity) << row.index;
        EXPECT_FLOAT_EQ(row.cloudFogEnd, r->cloudFogEnd) << row.index;
        EXPECT_FLOAT_EQ(2.0f, r->skyFactor);
        EXPECT_FLOAT_EQ(1.0f, r->skyValues[2]);
    }
    EXPECT_EQ(GetSceneParamTableRecord(14), SelectSceneParamRecord(14, 2));
    EXPECT_EQ(GetSceneParamTableRecord(2), SelectSceneParamRecord(-1, 2));
    EXPECT_EQ(NULL, SelectSceneParamRecord(-1, -1));
    EXPECT_EQ(NULL, SelectSceneParamRecord(15, 2));
    EXPECT_EQ(2u, ApplyCloudDensity(10, 0.2f));
    EXPECT_EQ(5u, ApplyCloudDensity(10, 0.5f));
    EXPECT_EQ(10u, ApplyCloudDensity(10, 2.0f));
}

TEST(OutlineCacheTest, TheTwoHundredAndFirstIdEvictsTheTenLeastRecentlyUsed)
{
    CMvCharaCache cache;
    for (DWORD id = 1; id <= 200; ++id)
        cache.Store(CMvCharaCache::HALF_CHARACTER, id, Outline(0, 1));
    // Using ids 1 and 2 makes them most recent; a re-store refreshes id 3.
    SOutlineRecord out;
    ASSERT_TRUE(cache.Get(CMvCharaCache::HALF_CHARACTER, 1, NULL, &out));
    ASSERT_TRUE(cache.Get(CMvCharaCache::HALF_CHARACTER, 2, NULL, &out));
    cache.Store(CMvCharaCache::HALF_CHARACTER, 3, Outline(0, 9, 5));
    EXPECT_EQ(200, cache.GetCount(CMvCharaCache::HALF_CHARACTER));

    cache.Store(CMvCharaCache::HALF_CHARACTER, 1000, Outline(0, 1));
    EXPECT_EQ(191, cache.GetCount(CMvCharaCache::HALF_CHARACTER));
    for (DWORD id = 4; id <= 13; ++id)
        EXPECT_FALSE(cache.Contains(CMvCharaCache::HALF_CHARACTER, id)) << id;
    for (DWORD id : {1u, 2u, 3u, 14u, 200u, 1000u})
        EXPECT_TRUE(cache.Contains(CMvCharaCache::HALF_CHARACTER, id)) << id;
    EXPECT_EQ(0, cache.GetCount(CMvCharaCache::HALF_SHIP));

    WORD checksum = 0;
    ASSERT_TRUE(cache.Get(CMvCharaCache::HALF_CHARACTER, 3, &checksum, &out));
    EXPECT_EQ(Crc16(out.data, 5), checksum);
    EXPECT_EQ(5, out.length);
}

TEST(OutlineCacheTest, LookupsCheckKindsAndPurgeKeepsPermanentIds)
{
    CSource source;
    SetOutlineSource(&source);
    GetOutlineCache().Clear();
    StoreCharacterOutline(5, Outline(1, 0x11));
    StoreShipOutline(5, Outline(1, 0x22));
    StoreCharacterOutline(0x1000000, Outline(2, 0x33));
    SOutlineRecord out;

    struct Row { BOOL ship; DWORD id; BOOL result; BYTE fill; } rows[] = {
        {FALSE, 5, FALSE, 0x11},        // found, but kind 1 is not a character record
        {TRUE, 5, TRUE, 0x22},
        {FALSE, 0x1000000, TRUE, 0x33},
        {FALSE, 77, TRUE, 0x77},        // from the character itself
        {TRUE, 77, FALSE, 0x78},
        {FALSE, 78, FALSE, 0},
    };
    for (const Row& row : rows)
    {
        ZeroMemory(&out, sizeof(out));
        const BOOL result = row.ship ? FindShipOutline(row.id, &out) : FindCharacterOutline(row.id, &out);
        EXPECT_EQ(row.result, result) << row.id;
        EXPECT_EQ(row.fill, out.data[0]) << row.id;
    }
    EXPECT_FALSE(GetCharacterOutline(77, NULL, &out)) << "the source does not fill the cache";

    GetOutlineCache().PurgeTemporary();
    EXPECT_FALSE(GetCharacterOutline(5, NULL, &out));
    EXPECT_FALSE(GetShipOutline(5, NULL, &out));
    EXPECT_TRUE(GetCharacterOutline(0x1000000, NULL, &out));
    RemoveCharacterOutline(0x1000000);
    EXPECT_FALSE(GetCharacterOutline(0x1000000, NULL, &out));
    SetOutlineSource(NULL);
}

namespace
{
class CCodeSink : public IMvSocketEvents
{
public:
    int OnSocketEvent(int kind, int, int, int code, void*) override
    {
        kinds.push_back(kind);
        codes.push_back(code);
        return 0;
    }
    std::vector<int> kinds;
    std::vector<int> codes;
};

int DecodeOutlineReply(CMvSocket& socket, int sub, const std::string& body)
{
    std::string m = std::string("\x0A") + static_cast<char>(sub) + std::string("\x00\x01\x00\x01\x00\x00\x00\x09", 8) + body;
    return socket.DecodeCharacter(m.data(), static_cast<int>(m.size()));
}
}

TEST(OutlineCacheTest, GameSocketRepliesFillAndReadTheGameCoreCaches)
{
    GetOutlineCache().Clear();
    CMvSocket socket;
    CCodeSink sink;
    socket.SetEventSink(&sink);
    socket.SetOutlineStore(&GetGameOutlineStore());

    // A full reply of kind 2 is cached; the id alone then finds it.
    ASSERT_EQ(0, DecodeOutlineReply(socket, 43, std::string("\x02\x00\x02\x05\x06", 5)));
    SOutlineRecord out;
    ASSERT_TRUE(GetCharacterOutline(9, NULL, &out));
    EXPECT_EQ(2, out.kind);
    EXPECT_EQ(5, out.data[0]);
    ASSERT_EQ(0, DecodeOutlineReply(socket, 43, ""));
    EXPECT_EQ(4, sink.kinds.back());
    EXPECT_EQ(1, sink.codes.back());

    // A kind-1 record in the character half is no current copy; without the
    // character in the game core the reply fails with -1011 and the id is
    // forgotten.
    StoreCharacterOutline(9, Outline(1, 0x11));
    ASSERT_EQ(0, DecodeOutlineReply(socket, 43, ""));
    EXPECT_EQ(5, sink.kinds.back());
    EXPECT_EQ(-1011, sink.codes.back());
    EXPECT_FALSE(GetCharacterOutline(9, NULL, &out));

    // The ship half takes kind 1.
    StoreShipOutline(9, Outline(1, 0x22));
    ASSERT_EQ(0, DecodeOutlineReply(socket, 44, ""));
    EXPECT_EQ(1, sink.codes.back());
    GetOutlineCache().Clear();
}
