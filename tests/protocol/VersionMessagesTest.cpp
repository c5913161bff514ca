// The version check and world list of the system connection: record 21 as the
// client writes it, the readers of records 30, 31, 34, 36 and 37, the answer
// list and the world entry, and the exchange with the peer's login listener.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/seams/GameClock.h"
#include "protocol/MvSocket.h"
#include "protocol/VersionMessages.h"
#include "tests/net/PeerControl.h"

namespace {

typedef CTavrinOnlineGameBaseSocket Base;

// Copies what every event 6 carries: the objects die with the event.
class CVersionEventSink : public IMvSocketEvents {
public:
    int OnSocketEvent(int kind, int category, int sub, int code, void* data) override
    {
        (void)sub;
        if (kind != Base::kEventSystemRecord)
            return 0;
        types.push_back(category);
        codes.push_back(code);
        if (category == 30 || category == 31) {
            worldValues.push_back(static_cast<CWorldNotifyObj*>(data)->value);
            worlds.push_back(static_cast<CWorldNotifyObj*>(data)->world);
        } else if (category == 34 || category == 36) {
            const CVersionNotifyObj* obj = static_cast<CVersionNotifyObj*>(data);
            notices.push_back({obj->keyA, obj->keyB, obj->partCount, obj->partIndex,
                               std::string(reinterpret_cast<const char*>(obj->data.GetData()), obj->data.GetSize()),
                               std::string(obj->text1), std::string(obj->text2)});
        } else if (category == 37) {
            sites.push_back(static_cast<CWorldSiteListNotifyObj*>(data)->count);
        }
        return 0;
    }
    struct SNotice {
        DWORD keyA, keyB;
        int count, index;
        std::string data, text1, text2;
    };
    std::vector<int> types, codes, worldValues;
    std::vector<CWorldInfo> worlds;
    std::vector<SNotice> notices;
    std::vector<DWORD> sites;
};

class CVersionSocket : public CMvSocket {
public:
    CVersionSocket() { SetEventSink(&sink); }
    int Feed(const std::string& record) { return OnSystemRecord(record.data(), static_cast<int>(record.size())); }
    CVersionEventSink sink;
};

std::string U8(int v) { return std::string(1, static_cast<char>(v)); }
std::string U16(int v) { return U8(v >> 8) + U8(v); }
std::string U32(uint32_t v) { return U16(static_cast<int>(v >> 16)) + U16(static_cast<int>(v & 0xFFFF)); }
// The kit's counted byte array (counts below 253 take one byte).
std::string Arr(const std::string& bytes) { return U8(static_cast<int>(bytes.size())) + bytes; }

struct SWorldRecord {
    int id = 5;
    std::string name = "Test";
    std::string host = "127.0.0.1";
    int port = 9100;
    int status = 9;
    int value2 = 1200;
    std::string extension = U8(1) + U32(0x1E1) + U32(7) + U32(8);
    std::string extra;   // the optional last byte
};

std::string WorldRecord(const SWorldRecord& w)
{
    return U8(30) + U16(w.id) + U16(2) + U32(0xDEADBEEF) + Arr(w.name) + U8(0) + Arr(w.host) + U16(w.port) +
           U8(w.status) + U16(w.value2) + Arr(w.extension) + w.extra;
}

std::string VersionRecord(int type, uint32_t code, int count, int index, const std::string& data)
{
    std::string r = U8(type) + U32(503861) + U32(10000) + U32(code) + U8(count) + U8(index) + Arr(data) + Arr("t1");
    return type == 34 ? r + Arr("t2") : r;
}

} // namespace

TEST(VersionMessagesTest, VersionCheckRecordIs5Plus12BytesAnEntry)
{
    CArray<CCheckVerInfo, CCheckVerInfo&> checks;
    char buffer[Base::kVersionCheckBytes];
    CCheckVerInfo one = {10000, 0x01020304};
    checks.Add(one);
    ASSERT_EQ(17, Base::PackVersionCheck(buffer, sizeof buffer, 503861, checks));
    EXPECT_EQ(U8(21) + U32(1) + U32(503861) + U32(10000) + U32(0x01020304), std::string(buffer, 17));

    // 42 entries fill 509 bytes of the 512; the 43rd does not fit.
    for (int i = 1; i < 42; ++i)
        checks.Add(one);
    EXPECT_EQ(509, Base::PackVersionCheck(buffer, sizeof buffer, 503861, checks));
    checks.Add(one);
    CVersionSocket sock;
    EXPECT_GT(0, sock.SendVersionCheckList(503861, checks));
    checks.RemoveAll();
    EXPECT_EQ(0, sock.SendVersionCheckList(503861, checks));   // nothing to check: nothing sent
}

TEST(VersionMessagesTest, WorldRecordRows)
{
    struct Row {
        const char* what;
        SWorldRecord record;
        int result;          // 0 accepted, else refused
        int extra;
        BYTE open;
        DWORD flags;
    };
    std::vector<Row> rows;
    SWorldRecord w;
    rows.push_back({"ends after the extension", w, 0, -6, 1, 0x1E1});
    w.extra = U8(0x07);
    rows.push_back({"extra 0x07", w, 0, 7, 1, 0x1E1});
    w.extra = U8(0xFF);
    rows.push_back({"extra 0xFF", w, 0, -1, 1, 0x1E1});
    w = SWorldRecord();
    w.extension.clear();
    rows.push_back({"empty extension", w, 0, -6, 0, 0});
    w.extension = U8(1) + U32(0x1E1) + U32(7) + U16(0) + U8(0);
    rows.push_back({"12-byte extension", w, 0, -6, 0, 0});
    w = SWorldRecord();
    w.name = std::string(64, 'n');
    rows.push_back({"64-byte name", w, 0, -6, 1, 0x1E1});
    w.name = std::string(65, 'n');
    rows.push_back({"65-byte name", w, -1, 0, 0, 0});
    w = SWorldRecord();
    w.host = std::string(65, 'h');
    rows.push_back({"65-byte host", w, -1, 0, 0, 0});

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CVersionSocket sock;
        const int r = sock.Feed(WorldRecord(row.record));
        if (row.result != 0) {
            EXPECT_GT(0, r);
            EXPECT_TRUE(sock.sink.types.empty());
            continue;
        }
        ASSERT_EQ(0, r);
        ASSERT_EQ(1u, sock.sink.worlds.size());
        const CWorldInfo& world = sock.sink.worlds[0];
        EXPECT_EQ(0, sock.sink.worldValues[0]);
        EXPECT_EQ(1u, world.valid);
        EXPECT_EQ(5, world.worldId);
        EXPECT_EQ(2, world.secondId);
        EXPECT_EQ(row.extra, world.extra);
        EXPECT_EQ(row.open, world.open);
        EXPECT_EQ(row.flags, world.featureFlags);
        EXPECT_EQ(static_cast<int>(row.record.name.size()), world.name.GetLength());
        EXPECT_EQ(9100, world.port);
        EXPECT_EQ(1200, world.value2);
    }

    // Truncated anywhere before the extension: refused, nothing raised.
    const std::string whole = WorldRecord(SWorldRecord());
    for (size_t n = 1; n < whole.size() - 14; ++n) {
        CVersionSocket sock;
        EXPECT_GT(0, sock.Feed(whole.substr(0, n))) << n;
        EXPECT_TRUE(sock.sink.types.empty()) << n;
    }
}

TEST(VersionMessagesTest, WorldPortNameAndCountFields)
{
    SWorldRecord w;
    w.port = 50000;   // above 32767: still the port, not a negative number
    w.name = "\xEC\x84\x9C\xEB\xB2\x84";   // two Hangul syllables in UTF-8
    w.status = 0xF8;
    CVersionSocket sock;
    ASSERT_EQ(0, sock.Feed(WorldRecord(w)));
    EXPECT_EQ(50000, sock.sink.worlds[0].port);
    EXPECT_EQ(2, sock.sink.worlds[0].name.GetLength());
    EXPECT_EQ(-8, sock.sink.worlds[0].status);

    ASSERT_EQ(0, sock.Feed(U8(31) + U16(0xFFFE)));
    EXPECT_EQ(-2, sock.sink.worldValues.back());
    EXPECT_GT(0, sock.Feed(U8(31) + U8(0)));
}

TEST(VersionMessagesTest, VersionNoticesReadPartBytesSignedAndDataUnsigned)
{
    CVersionSocket sock;
    ASSERT_EQ(0, sock.Feed(VersionRecord(34, 0xFFFFFF9C, 0x81, 0x81, "abc")));
    ASSERT_EQ(0, sock.Feed(VersionRecord(36, 1, 0x81, 0x81, "abc")));
    ASSERT_EQ(2u, sock.sink.notices.size());
    EXPECT_EQ(-127, sock.sink.notices[0].count);
    EXPECT_EQ(-127, sock.sink.notices[0].index);
    EXPECT_EQ(-100, sock.sink.codes[0]);
    EXPECT_EQ("abc", sock.sink.notices[0].data);
    EXPECT_EQ("t1", sock.sink.notices[0].text1);
    EXPECT_EQ("t2", sock.sink.notices[0].text2);
    EXPECT_EQ(129, sock.sink.notices[1].count);
    EXPECT_EQ("", sock.sink.notices[1].text2);
    EXPECT_EQ(1, sock.sink.codes[1]);

    // Data over 8,192 bytes, a first text over 256 or a second over 259: refused.
    const std::string big(8193, 'x');
    const std::string tooBig[] = {
        U8(34) + U32(1) + U32(2) + U32(0) + U8(1) + U8(1) + U8(0xFD) + U32(8193) + big + Arr("") + Arr(""),
        U8(34) + U32(1) + U32(2) + U32(0) + U8(1) + U8(1) + Arr("") + U8(0xFD) + U32(257) + std::string(257, 't') + Arr(""),
        U8(34) + U32(1) + U32(2) + U32(0) + U8(1) + U8(1) + Arr("") + Arr("") + U8(0xFD) + U32(260) + std::string(260, 't'),
        VersionRecord(34, 0, 1, 1, "").substr(0, 20),
    };
    for (const std::string& record : tooBig) {
        CVersionSocket s;
        EXPECT_GT(0, s.Feed(record)) << record.size();
        EXPECT_TRUE(s.sink.types.empty()) << record.size();
    }
}

TEST(VersionMessagesTest, SiteListCountBeyondTheRecordRaisesNothing)
{
    const std::string site = U32(1) + U32(2) + Arr("name") + Arr("text") + U8(0xFE) + U32(3) + U32(4);
    CVersionSocket sock;
    ASSERT_EQ(0, sock.Feed(U8(37) + U32(2) + site + site));
    EXPECT_EQ(2u, sock.sink.sites.back());
    EXPECT_GT(0, sock.Feed(U8(37) + U32(0xFFFFFFFF) + site));
    EXPECT_GT(0, sock.Feed(U8(37) + U32(2) + site + site.substr(0, site.size() - 1)));
    EXPECT_EQ(1u, sock.sink.sites.size());
}

TEST(VersionMessagesTest, AnswerListAndWorldEntry)
{
    CVersionUpdateInfoList list;
    CArray<CCheckVerInfo, CCheckVerInfo&> checks;
    EXPECT_FALSE(list.Build(1, checks));
    CCheckVerInfo a = {10, 0}, b = {10, 1};
    checks.Add(a);
    checks.Add(b);
    ASSERT_TRUE(list.Build(1, checks));
    CVersionUpdateInfo* first = list.Find(1, 10);
    EXPECT_EQ(first, list.GetHeadPosition() != NULL ? list.GetHead() : NULL);   // equal keys: the first added
    EXPECT_TRUE(list.Find(2, 10) == NULL);

    int pending = 0;
    EXPECT_EQ(0, list.GetMaxState(&pending));
    EXPECT_EQ(1, pending);
    first->SetState(0);
    first->SetState(8);
    EXPECT_EQ(0, first->GetState());
    first->SetState(3);
    list.GetTail()->SetState(2);
    EXPECT_EQ(3, list.GetMaxState(&pending));
    EXPECT_EQ(0, pending);
    list.BuildOne(1, NULL);
    EXPECT_EQ(1, list.GetCount());

    // Buffers: parts x 2,048 bytes; what does not fit is not copied.
    CVersionUpdateInfo info(1, 2);
    EXPECT_EQ(0, info.Append("x", 1));
    EXPECT_FALSE(info.AllocBuffer(0));
    EXPECT_FALSE(info.AllocBuffer(-127));
    ASSERT_TRUE(info.AllocBuffer(2));
    EXPECT_EQ(4096, info.GetBufferSize());
    const std::vector<char> part(2048, 'p');
    EXPECT_EQ(1, info.Append(part.data(), 2048));
    EXPECT_EQ(0, info.Append(part.data(), 2049));
    EXPECT_EQ(1, info.Append(part.data(), 2048));
    EXPECT_EQ(0, info.Append(part.data(), 1));
    EXPECT_EQ(4096u, info.GetFill());

    CWorldInfo world;
    world.featureFlags = 0x1E1;
    world.status = 9;
    world.open = 1;
    EXPECT_EQ(0xE2u, world.GetFeatureFlags());
    EXPECT_TRUE(world.HasRules());
    world.status = 8;
    EXPECT_EQ(0u, world.GetFeatureFlags());
    world.status = 9;
    world.open = 0;
    EXPECT_EQ(0u, world.GetFeatureFlags());
    world.featureFlags = 0x200;
    EXPECT_EQ(1, world.GetBit9());

    CWorldInfo local("10.0.0.2", 9200, 4);
    EXPECT_EQ(1u, local.valid);
    EXPECT_EQ(8, local.GetState());
    EXPECT_EQ(4u, local.GetSortKey());
    EXPECT_STREQ(L"10.0.0.2:9200", local.name);
}

// The start-information step on the wire: record 21 (17 bytes), then record
// 20; the peer's notices and worlds come back through the readers.
TEST(VersionMessagesTest, VersionCheckThenWorldListAgainstThePeer)
{
    const char* ready = getenv("MRV_PEER_READY");
    ASSERT_TRUE(ready && *ready) << "MRV_PEER_READY is not set: run through ctest, whose fixture starts tools/peer";
    const std::string json = ReadHostFile(ready);
    const unsigned port = ReadyNumber(json, "login");
    const std::string transcript = ReadyText(json, "transcript");
    ASSERT_NE(0u, port) << "no login port in the peer's ready file " << ready;
    ASSERT_FALSE(transcript.empty());

    volatile DWORD clock = 5000000;
    SetManualClock(&clock);
    CVersionSocket sock;
    ASSERT_NE(0, sock.Init());
    ASSERT_EQ(0, sock.Connect("127.0.0.1", static_cast<uint16_t>(port), Base::kModeSystem));
    PumpUntil(sock, [&] { return sock.GetState() != CVceSocket::kStateConnecting; });
    ASSERT_EQ(CVceSocket::kStateConnected, sock.GetState());

    const uint32_t service = 503861, version = 0x00A1B2C3;
    ASSERT_EQ(1, sock.SendVersionCheck(service, 10000, version));
    ASSERT_TRUE(PumpUntil(sock, [&] { return sock.sink.notices.size() >= 2; }));
    EXPECT_EQ(0, sock.sink.notices[0].index);
    EXPECT_EQ(10000u, sock.sink.notices[0].keyB);
    EXPECT_FALSE(sock.sink.notices[0].text2.empty());   // the auth server's address
    EXPECT_EQ(1, sock.sink.notices[1].index);

    ASSERT_EQ(1, sock.SendSystem20(service, 0));
    ASSERT_TRUE(PumpUntil(sock, [&] { return !sock.sink.types.empty() && sock.sink.types.back() == 32; }));
    ASSERT_GE(sock.sink.worlds.size(), 2u);
    EXPECT_EQ(31, sock.sink.types[2]);
    EXPECT_EQ(static_cast<int>(sock.sink.worlds.size()) - 1, sock.sink.worldValues[0]);
    EXPECT_EQ(1u, sock.sink.worlds[1].valid);
    EXPECT_TRUE(sock.sink.worlds[1].IsAvailable());
    sock.Close();
    SetManualClock(nullptr);

    const std::string log = ReadHostFile(transcript);
    const std::string record21 = "\"hex\":\"15000000010007b0350000271000a1b2c3\"";
    const size_t at21 = log.find(record21);
    ASSERT_NE(std::string::npos, at21) << log;
    EXPECT_NE(std::string::npos, log.find("\"hex\":\"140007b035\"", at21)) << log;
}
