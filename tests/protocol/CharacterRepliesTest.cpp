// The in-world replies of the character category, written byte by byte from
// their layouts: each at its shortest raises its object and one byte less
// gives -1; the failure forms, the bounds, the outline caches, and the values
// that the readers split, sign-extend or limit.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "protocol/CharacterMessages.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "protocol/objects/CharaReplyObjects.h"
#include "protocol/objects/CharaStateObjects.h"
#include "tests/protocol/WireBytes.h"

namespace {

struct SEvent {
    int kind, sub, code;
    bool object;
    uint32_t id;   // of a character object, else 0
};

// Records each raise; a test may look into the object while it lives.
class CInspectingSink : public IMvSocketEvents {
public:
    int OnSocketEvent(int kind, int category, int sub, int code, void* data) override
    {
        EXPECT_EQ(CAT_CHARACTER, category);
        uint32_t id = 0;
        CObject* object = static_cast<CObject*>(data);
        if (object != nullptr && object->IsKindOf(RUNTIME_CLASS(CCharaNotifyBaseObj)))
            id = static_cast<CCharaNotifyBaseObj*>(object)->GetId();
        events.push_back({kind, sub, code, data != nullptr, id});
        if (inspect && object != nullptr)
            inspect(object);
        return 0;
    }
    std::vector<SEvent> events;
    std::function<void(CObject*)> inspect;
};

// Two caches keeping records per id; a fetch finds only the kinds its cache
// accepts (first: 0 and 2, second: 1 and 2), as the game core's caches do.
class CStoreDouble : public IMvOutlineStore {
public:
    typedef std::vector<uint8_t> Record;
    void StoreOutline(int cache, uint32_t id, const uint8_t (&record)[kCharaOutlineRecordBytes]) override
    {
        records[{cache, id}] = Record(record, record + kCharaOutlineRecordBytes);
    }
    bool FetchOutline(int cache, uint32_t id, uint8_t (&record)[kCharaOutlineRecordBytes]) override
    {
        auto it = records.find({cache, id});
        if (it == records.end())
            return false;
        const uint8_t kind = it->second[0];
        if (kind != 2 && kind != (cache == 0 ? 0 : 1))
            return false;
        std::copy(it->second.begin(), it->second.end(), record);
        return true;
    }
    void ForgetOutline(int cache, uint32_t id) override { records.erase({cache, id}); }
    bool HasCharacter(uint32_t id) override { return characters.count(id) != 0; }

    std::map<std::pair<int, uint32_t>, Record> records;
    std::set<uint32_t> characters;
};

struct SBench {
    SBench()
    {
        socket.SetEventSink(&sink);
        socket.SetOutlineStore(&store);
    }
    int Decode(const std::string& m) { return socket.DecodeCharacter(m.data(), static_cast<int>(m.size())); }

    CMvSocket socket;
    CInspectingSink sink;
    CStoreDouble store;
};

const uint32_t kId = 0x01020304;

CWire Reply(int sub, int result)
{
    CWire w;
    w.U8(10).U8(sub).U16(0x0A0B).U16(result & 0xFFFF);
    return w;
}

// Header, sequence, result and the character id of 41 to 46.
CWire Info(int sub, int result = 1)
{
    CWire w = Reply(sub, result);
    w.U32(kId);
    return w;
}

// 42 with flags F and every optional part the flags ask for.
CWire Appearance(int flags)
{
    CWire w = Info(42);
    w.U8(0xFE).U8(0).U8(0).U8(12).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x05);          // type -2; x 12, y -1; code
    w.U8(1).U8(2).U32(3).U8(4).U8(0x80).U8(6).U16(7).U8(8).U16(9);              // appearance 1..6, words
    w.U16(0x3123).U8(1).U16(0x4456).U8(2).U16(0x5789).U8(3).U16(0x6ABC).U8(4);  // part slots
    w.U8(flags);
    if (flags & 0x40)
        w.Text("Captain");
    if (flags & 0x02)
        w.U8(7).U8(8).U32(20);
    if (flags & 0x04)
        w.U32(30);
    w.U8(9).U8(10);
    if (flags & 0x08)
        w.U16(33).U16(34);
    w.U8(0x03);
    return w;
}

// 45 with presence flags F; the ten-bit word and value A are given.
CWire LandStatus(int presence, uint32_t tenBits = 0, uint32_t valueA = 0x11)
{
    CWire w = Info(45);
    w.U32(valueA).U32(0x12).U32(0x13).U32(0x14).U32(tenBits);
    w.Fill(7 * 2, 1).U16(0xFFFF).U8(0x85).Fill(4, 2).U8(0xFF).U16(3).U8(4).U32(5).U8(6).U8(0).U8(7);
    w.U32(0x0F).U32(0x10).Fill(3, 8).U32(0x20).Fill(2, 9).Fill(4, 10).U8(3).U8(17).U8(18).U32(0x30);
    w.U8(presence);
    if (presence & 0x01)
        w.U32(0x40);
    if (presence & 0x02)
        w.U32(0x41).U8(19).U32(0x42).U32(0x43).U32(0x44);
    if (presence & 0x04)
        w.U32(0x45);
    if (presence & 0x08)
        w.U32(0x46).U32(0x47).U32(0x48);
    w.U8(0xA1).U8(0xA2).U8(0xA3).Fill(5, 0x20);
    return w;
}

// 46 with presence flags G and a sea block of the given entry count.
CWire SeaStatus(int presence, int seaEntries = 0)
{
    CWire w = Info(46);
    w.U32(0x11).U32(0x12).U32(0x14).U32(0);
    w.Fill(9 * 2, 1).U16(0).U8(0).Fill(4, 2).U8(0).U8(0).U8(7).U8(0).Fill(2, 3);
    w.U32(0x0F).U16(11).U32(0x53).U8(0x2A).U8(27).U16(10).U8(5).U32(0x0E).U16(12).U8(6).U32(0x10);
    w.Fill(3, 8).U32(0x20).Fill(2, 9).Fill(4, 10).U8(0).U8(17).U8(18);
    w.U8(presence);
    if (presence & 0x04)
        w.U32(0x45);
    if (presence & 0x10) {
        w.U32(1).U8(0).U8(0).U8(1).U8(0).U8(0).U8(2).U32(3).U32(4).U32(5).U32(6).U8(7).U8(seaEntries);
        for (int i = 0; i < seaEntries; ++i)
            w.U32(static_cast<uint32_t>(i)).U8(0x5F);
    }
    w.U8(0xA1).U8(0xA2).U8(0xA3).Fill(5, 0x20);
    return w;
}

CWire Skills(int result, int count, int extraFlag = 0)
{
    CWire w = Reply(47, result);
    w.U16(1).U16(2).U16(count & 0xFFFF);
    for (int i = 0; i < count; ++i) {
        w.U16(0xFFF0 + (i & 7)).U8(1).U8(2).U8(0xFD).U8(extraFlag);
        if (extraFlag)
            w.U16(0x0102);
    }
    return w;
}

CWire SlotUse(bool extras)
{
    CWire w = Reply(51, 1);
    w.U16(1).U16(2);
    w.U8(0).U8(3).Fill(22, 1);
    // Slot 0, kind 0: a = 11 22 33 44, b = 55 66 77 88, c = 99 AA BB CC.
    w.U32(0x11223344).U32(0x55667788).U32(0x99AABBCC);
    // Slot 1, kind 3.
    w.U32(0x11223344).U32(0x55667788).U32(0x99AABBCC);
    for (int i = 2; i < 24; ++i)
        w.U32(0).U32(0).U32(0);
    if (extras) {
        w.U8(4).U8(0).U8(0).U8(0);
        w.U32(9).U32(0x00020001).U32(0x0506);
        w.Fill(3 * 12, 0);
    }
    return w;
}

CWire QuickSlots(int count)
{
    CWire w = Reply(49, 1);
    w.U16(count);
    for (int i = 0; i < count + 24; ++i)
        w.U32(static_cast<uint32_t>(100 + i)).U16(i).U8(i & 3);
    return w;
}

CWire Wanted(int count)
{
    CWire w = Reply(105, 1);
    w.U8(count);
    for (int i = 0; i < count; ++i)
        w.U32(static_cast<uint32_t>(i + 1)).U8(i).Text("Rook");
    return w;
}

CWire ActionList(int result, int count)
{
    CWire w = Reply(63, result);
    w.U8(count & 0xFF);
    for (int i = 0; i < count; ++i)
        w.U16(300 + i).U8(0xFF);
    return w;
}

} // namespace

TEST(CharacterReplyTest, EachReplyAtItsShortestRaisesAndOneByteLessIsShort)
{
    struct SRow {
        const char* what;
        CWire message;
        int kind;
        int code;
    } rows[] = {
        {"23 sail result (7)", Reply(23, 1).U8(0xFE), kNotifyMessage, 1},
        {"24 sail result (7)", Reply(24, 2).U8(3), kNotifyFailedReply, 2},
        {"41 base information (18)", Info(41).U32(5).Text("").U8(0).U8(0).U8(0), kNotifyMessage, 1},
        {"42 appearance, no flags (48)", Appearance(0), kNotifyMessage, 1},
        {"42 appearance, every flag", Appearance(0x4E), kNotifyMessage, 1},
        {"43 outline, empty payload (13)", Info(43).U8(0).U16(0), kNotifyMessage, 1},
        {"44 outline with payload", Info(44).U8(1).U16(2).U8(0x34).U8(0x12), kNotifyMessage, 1},
        {"45 status, no flags (99)", LandStatus(0), kNotifyMessage, 1},
        {"45 status, every flag", LandStatus(0x0F), kNotifyMessage, 1},
        {"46 sea status, no flags (108)", SeaStatus(0), kNotifyMessage, 1},
        {"46 sea status, sea block of 30", SeaStatus(0x14, 30), kNotifyMessage, 1},
        {"47 skills, none (12)", Skills(1, 0), kNotifyMessage, 1},
        {"47 skills, two with extras", Skills(1, 2, 1), kNotifyMessage, 1},
        {"48 items, none (10)", Reply(48, 1).U8(1).U8(2).U8(0).U8(0), kNotifyMessage, 1},
        {"48 one item, one charge item",
         Reply(48, 1).U8(1).U8(2).U8(1).Fill(17, 3).U8(1).Fill(20, 4), kNotifyMessage, 1},
        {"49 quick slots, empty list (176)", QuickSlots(0), kNotifyMessage, 1},
        {"51 slot assignment (322)", SlotUse(false), kNotifyMessage, 1},
        {"51 with extra slots (374)", SlotUse(true), kNotifyMessage, 1},
        {"52 appeal comment (11)", Reply(52, 1).U32(kId).Text(""), kNotifyMessage, 1},
        {"62 action result (11)", Reply(62, 1).U32(7).U8(8), kNotifyMessage, 1},
        {"63 action list, none (7)", ActionList(1, 0), kNotifyMessage, 1},
        {"65 (8)", Reply(65, 3).U16(9), kNotifyFailedReply, 3},
        {"104 town action (10)", Reply(104, 1).U32(9), kNotifyMessage, 1},
        {"105 wanted, none (7)", Wanted(0), kNotifyMessage, 1},
        {"105 wanted, five", Wanted(5), kNotifyMessage, 1},
    };
    for (const SRow& row : rows) {
        SBench bench;
        ASSERT_EQ(kMsgOk, bench.Decode(row.message.Str())) << row.what;
        ASSERT_EQ(1u, bench.sink.events.size()) << row.what;
        EXPECT_EQ(row.kind, bench.sink.events[0].kind) << row.what;
        EXPECT_EQ(row.code, bench.sink.events[0].code) << row.what;
        EXPECT_TRUE(bench.sink.events[0].object) << row.what;

        SBench shorter;
        EXPECT_EQ(kMsgShort, shorter.Decode(row.message.Cut(row.message.Length() - 1))) << row.what;
        EXPECT_TRUE(shorter.sink.events.empty()) << row.what;
    }
}

TEST(CharacterReplyTest, CountsAtTheirBoundAreReadAndOneAboveIsRefused)
{
    struct SRow {
        const char* what;
        CWire message;
        int expected;
    } rows[] = {
        {"47 with 200 skills", Skills(1, 200), kMsgOk},
        {"47 with 201 skills", Skills(1, 201), kMsgCountTooLarge},
        {"47 with a negative count", Skills(1, -1), kMsgCountTooLarge},
        {"46 sea block of 31 entries", SeaStatus(0x10, 31), kMsgCountTooLarge},
        {"105 with 6 persons", Wanted(6), kMsgCountTooLarge},
        {"43 payload length 256", Info(43).U8(0).U16(256).Fill(256, 0), kMsgCountTooLarge},
        {"43 payload length 255", Info(43).U8(0).U16(255).Fill(255, 0), kMsgOk},
        // The list is not sized before its entries are there.
        {"49 count 0xFFFF with 24 entries",
         CWire().Raw(QuickSlots(0).Cut(6)).U16(0xFFFF).Raw(QuickSlots(0).Str().substr(8)), kMsgShort},
        {"49 one list entry", QuickSlots(1), kMsgOk},
        {"51 of 323 bytes without its extras", SlotUse(false).U8(4), kMsgShort},
        {"63 count 5 with two entries", CWire().Raw(ActionList(1, 2).Cut(6)).U8(5).Raw(ActionList(1, 2).Str().substr(7)),
         kMsgShort},
    };
    for (const SRow& row : rows) {
        SBench bench;
        EXPECT_EQ(row.expected, bench.Decode(row.message.Str())) << row.what;
        EXPECT_EQ(row.expected == kMsgOk ? 1u : 0u, bench.sink.events.size()) << row.what;
    }
}

TEST(CharacterReplyTest, FailedInformationRepliesCarryOnlyTheId)
{
    for (int sub = 41; sub <= 46; ++sub) {
        SBench bench;
        // Whatever follows offset 10 is not read.
        CWire message = Info(sub, 0);
        message.U8(0xFF);
        bool onlyId = false;
        bench.sink.inspect = [&](CObject* object) {
            if (sub == 41)
                onlyId = static_cast<CCharaBaseInfoNotifyObj*>(object)->GetName().IsEmpty() &&
                         static_cast<CCharaBaseInfoNotifyObj*>(object)->GetBaseValue() == 0;
            else
                onlyId = true;
        };
        ASSERT_EQ(kMsgOk, bench.Decode(message.Str())) << sub;
        ASSERT_EQ(1u, bench.sink.events.size()) << sub;
        EXPECT_EQ(kNotifyFailedReply, bench.sink.events[0].kind) << sub;
        EXPECT_EQ(0, bench.sink.events[0].code) << sub;
        EXPECT_EQ(kId, bench.sink.events[0].id) << sub;
        EXPECT_TRUE(onlyId) << sub;

        SBench shortOne;
        EXPECT_EQ(kMsgShort, shortOne.Decode(Info(sub, 0).Cut(9))) << sub;
    }
}

TEST(CharacterReplyTest, OutlineRepliesFillAndReadTheCaches)
{
    // A full reply is stored under the id in the cache of its sub-command.
    {
        SBench bench;
        ASSERT_EQ(kMsgOk, bench.Decode(Info(44).U8(1).U16(2).U8(0x34).U8(0x12).Str()));
        ASSERT_EQ(1u, bench.store.records.count({1, kId}));
        const CStoreDouble::Record& stored = bench.store.records[{1, kId}];
        EXPECT_EQ(1, stored[0]);
        EXPECT_EQ(2, stored[1]);
        EXPECT_EQ(0x34, stored[2]);
        EXPECT_EQ(0, stored[4]) << "the rest of the payload is zero";
        EXPECT_EQ(0u, bench.store.records.count({0, kId}));
    }
    struct SRow {
        const char* what;
        int cachedKind;     // -1: nothing cached
        bool knownToCore;
        int kind;
        int code;
        bool forgotten;
    } rows[] = {
        {"kind 2 cached: current", 2, true, kNotifyMessage, 1, false},
        {"kind 0 cached: current", 0, false, kNotifyMessage, 1, false},
        {"kind 1 in the first cache is not found", 1, true, kNotifyFailedReply, -5998, true},
        {"nothing cached", -1, true, kNotifyFailedReply, -5998, true},
        {"nothing cached, unknown character", -1, false, kNotifyFailedReply, -1011, true},
        {"kind 1 cached, unknown character", 1, false, kNotifyFailedReply, -1011, true},
    };
    for (const SRow& row : rows) {
        SBench bench;
        if (row.cachedKind >= 0) {
            // A kind-2 record: sea position (3, 0x80000000, 5).
            uint8_t record[kCharaOutlineRecordBytes] = {static_cast<uint8_t>(row.cachedKind), 12, 3, 0, 0, 0,
                                                        0, 0, 0, 0x80, 5, 0, 0, 0};
            bench.store.StoreOutline(0, kId, record);
        }
        if (row.knownToCore)
            bench.store.characters.insert(kId);
        int kindSeen = -1;
        uint32_t noPosition = 0;
        bench.sink.inspect = [&](CObject* object) {
            const CCharaOutlineNotifyObj* outline = static_cast<CCharaOutlineNotifyObj*>(object);
            kindSeen = outline->GetKind();
            noPosition = outline->GetPositionRecord().noPosition;
        };
        ASSERT_EQ(kMsgOk, bench.Decode(Info(43).Str())) << row.what;
        ASSERT_EQ(1u, bench.sink.events.size()) << row.what;
        EXPECT_EQ(row.kind, bench.sink.events[0].kind) << row.what;
        EXPECT_EQ(row.code, bench.sink.events[0].code) << row.what;
        EXPECT_EQ(kId, bench.sink.events[0].id) << row.what;
        EXPECT_EQ(row.forgotten, bench.store.records.count({0, kId}) == 0) << row.what;
        if (row.kind == kNotifyMessage && row.cachedKind == 2) {
            EXPECT_EQ(2, kindSeen) << row.what;
            EXPECT_EQ(1u, noPosition) << row.what << ": y 0x80000000";
        }
    }
    // Without the game core's caches a cached copy is never found.
    CMvSocket socket;
    CInspectingSink sink;
    socket.SetEventSink(&sink);
    const std::string reply = Info(43).Str();
    ASSERT_EQ(kMsgOk, socket.DecodeCharacter(reply.data(), static_cast<int>(reply.size())));
    ASSERT_EQ(1u, sink.events.size());
    EXPECT_EQ(-1011, sink.events[0].code);
    // Lengths 11 and 12 neither name the cached copy nor hold a record.
    SBench bench;
    EXPECT_EQ(kMsgShort, bench.Decode(Info(43).U8(0).Str()));
    EXPECT_EQ(kMsgShort, bench.Decode(Info(43).U8(0).U8(0).Str()));
}

TEST(CharacterReplyTest, BaseInformationAndAppearanceValues)
{
    struct SBaseRow {
        int packed;
        int part1, part2, mark;
    } bases[] = {
        {0xC1, 3, 0, 1}, {0x3E, 0, 15, 2}, {0x00, 0, 0, 0}, {0x03, 0, 0, 1},
    };
    for (const SBaseRow& row : bases) {
        SBench bench;
        int part1 = -1, part2 = -1, mark = -1, value16 = -1;
        CStringW name;
        bench.sink.inspect = [&](CObject* object) {
            CCharaBaseInfoNotifyObj* base = static_cast<CCharaBaseInfoNotifyObj*>(object);
            part1 = base->GetByte(0);
            part2 = base->GetByte(1);
            mark = base->GetByte(2);
            value16 = base->GetValue16();
            name = base->GetName();
        };
        ASSERT_EQ(kMsgOk, bench.Decode(Info(41).U32(5).Text("Mira").U8(row.packed).U8(200).U8(9).Str()));
        EXPECT_EQ(row.part1, part1) << row.packed;
        EXPECT_EQ(row.part2, part2) << row.packed;
        EXPECT_EQ(row.mark, mark) << row.packed;
        EXPECT_EQ(200, value16);
        EXPECT_EQ(CStringW(L"Mira"), name);
    }

    for (const int flags : {0x00, 0x4E}) {
        SBench bench;
        CStringW title;
        uint32_t type = 0, value3 = 0, byte4 = 0;
        int byte9 = 0, byte10 = 0, walk = -1, word3 = 0;
        D3DXVECTOR4 position;
        bench.sink.inspect = [&](CObject* object) {
            CCharaActionNotifyObj* a = static_cast<CCharaActionNotifyObj*>(object);
            title = a->GetText();
            type = a->GetValue4();
            value3 = a->GetValue22();
            byte4 = a->GetActionValue();
            byte9 = a->GetByte24();
            byte10 = a->GetByte27();
            walk = a->GetWalkFlag();
            word3 = a->GetShort25();
            position = a->GetPosition();
        };
        ASSERT_EQ(kMsgOk, bench.Decode(Appearance(flags).Str())) << flags;
        EXPECT_EQ(0xFFFFFFFEu, type) << "type sign-extended";
        EXPECT_EQ(0xFFFFFF80u, byte4) << "appearance byte 4 sign-extended";
        EXPECT_FLOAT_EQ(120.0f, position.x);
        EXPECT_FLOAT_EQ(-10.0f, position.z) << "map y 0xFFFFFF handed on as -1";
        EXPECT_EQ(9, byte9) << flags;
        EXPECT_EQ(10, byte10) << flags;
        EXPECT_EQ(1, walk) << "bit 0 of the last byte";
        EXPECT_EQ(flags ? CStringW(L"Captain") : CStringW(), title);
        EXPECT_EQ(flags ? 30u : 0u, value3);
        EXPECT_EQ(flags ? 33 : 0, word3);
    }
}

TEST(CharacterReplyTest, StatusTenBitValuesAndClearedScratch)
{
    struct SRow {
        uint32_t tenBits;
        uint16_t v1, v2, v3;
    } rows[] = {
        {(1000u << 20) | (1001u << 10) | 1023u, 1000, 0xFFFF, 0xFFFF},
        {(0u << 20) | (999u << 10) | 1000u, 0, 999, 1000},
    };
    for (const SRow& row : rows) {
        SBench bench;
        uint16_t v[3] = {};
        uint32_t valueJ = 1, head0 = 0;
        bench.sink.inspect = [&](CObject* object) {
            CCharaStatusNotifyObj* s = static_cast<CCharaStatusNotifyObj*>(object);
            for (int i = 0; i < 3; ++i)
                v[i] = s->GetValues16(i);
            valueJ = s->GetItem16(0);
            head0 = s->GetHead(0);
        };
        ASSERT_EQ(kMsgOk, bench.Decode(LandStatus(0, row.tenBits, 0x77).Str()));
        EXPECT_EQ(row.v1, v[0]);
        EXPECT_EQ(row.v2, v[1]);
        EXPECT_EQ(row.v3, v[2]);
        EXPECT_EQ(0u, valueJ) << "a value the flags leave out arrives as 0";
        EXPECT_EQ(0x77u, head0);
    }
}

TEST(CharacterReplyTest, SkillsItemsAndQuickSlots)
{
    // Skills are read whatever the result; the extra word only with its flag.
    for (const int extraFlag : {0, 1}) {
        SBench bench;
        uint32_t count = 0;
        CCharaSkillNotifyObj::SSkillEntry first = {};
        bench.sink.inspect = [&](CObject* object) {
            CCharaSkillNotifyObj* s = static_cast<CCharaSkillNotifyObj*>(object);
            count = s->GetCount();
            first = *s->GetEntry(0);
        };
        CWire message = Skills(0, 2, extraFlag);
        EXPECT_EQ(12 + 2 * (extraFlag ? 8 : 6), message.Length());
        ASSERT_EQ(kMsgOk, bench.Decode(message.Str()));
        EXPECT_EQ(kNotifyFailedReply, bench.sink.events[0].kind);
        EXPECT_EQ(2u, count);
        EXPECT_EQ(-16, first.id) << "id sign-extended";
        EXPECT_EQ(-3, first.value) << "value sign-extended";
        EXPECT_EQ(extraFlag ? 0x0102u : 0u, first.extra);
    }

    // Items in wire order, their fields reordered A B C F E G D H.
    {
        SBench bench;
        CCharaItemNotifyObj::SItem item = {};
        CCharaChargeItemNotifyObj::SChargeItem charge = {};
        bench.sink.inspect = [&](CObject* object) {
            CCharaItemNotifyObj* items = static_cast<CCharaItemNotifyObj*>(object);
            item = items->GetItems().GetHead();
            charge = items->GetChargeItems().GetItems().GetHead();
        };
        CWire m = Reply(48, 1);
        m.U8(1).U8(2).U8(1).U16(0xA).U32(0xB).U16(0xC).U8(0xD).U8(0xE).U16(0xF).U32(0x10).U8(0xFF);
        m.U8(1).U32(1).U32(2).U32(3).U16(4).U8(5).U8(6).U16(7).U8(8).U8(9);
        ASSERT_EQ(kMsgOk, bench.Decode(m.Str()));
        const uint32_t expectedItem[8] = {0xA, 0xB, 0xC, 0xF, 0xE, 0x10, 0xD, 0xFFFFFFFF};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(expectedItem[i], item.values[i]) << i;
        const uint32_t expectedCharge[9] = {1, 2, 3, 4, 7, 6, 5, 8, 9};
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(expectedCharge[i], charge.values[i]) << i;
    }

    // The two ways a slot splits its twelve bytes.
    {
        SBench bench;
        CQuickSlotUseNotifyObj::CItem kind0, kind3, extra0;
        INT_PTR extras = -1;
        bench.sink.inspect = [&](CObject* object) {
            CQuickSlotUseNotifyObj* use = static_cast<CQuickSlotUseNotifyObj*>(object);
            kind0 = use->GetSlots()[0];
            kind3 = use->GetSlots()[1];
            extras = use->GetExtraSlots().GetSize();
            if (extras > 0)
                extra0 = use->GetExtraSlots()[0];
        };
        ASSERT_EQ(kMsgOk, bench.Decode(SlotUse(true).Str()));
        EXPECT_EQ(0x3344u, kind0.slotId);
        EXPECT_EQ(0x3344u, kind0.word1);
        EXPECT_EQ(0x22u, kind0.byte2);
        EXPECT_EQ(0x11u, kind0.byte3);
        EXPECT_EQ(static_cast<int32_t>(static_cast<int8_t>(0x88)), kind0.byte4);
        EXPECT_EQ(0x5566u, kind0.word3);
        EXPECT_EQ(0u, kind0.word2) << "left as constructed";
        EXPECT_EQ(0u, kind0.byte1) << "left as constructed";
        EXPECT_EQ(3u, kind3.kind);
        EXPECT_EQ(0x11223344u, kind3.slotId);
        EXPECT_EQ(0x7788u, kind3.word1);
        EXPECT_EQ(0x5566u, kind3.word2);
        EXPECT_EQ(0xCCu, kind3.byte1);
        EXPECT_EQ(0xBB, kind3.byte4);
        EXPECT_EQ(0u, kind3.word3) << "left as constructed";
        EXPECT_EQ(4, extras);
        EXPECT_EQ(4u, extra0.kind);
        EXPECT_EQ(9u, extra0.slotId);
    }
    {
        SBench bench;
        INT_PTR extras = -1;
        bench.sink.inspect = [&](CObject* object) {
            extras = static_cast<CQuickSlotUseNotifyObj*>(object)->GetExtraSlots().GetSize();
        };
        ASSERT_EQ(kMsgOk, bench.Decode(SlotUse(false).Str()));
        EXPECT_EQ(0, extras) << "322 bytes: no extra slots";
    }
}

TEST(CharacterReplyTest, ActionListIsAlwaysASuccessAndWantedPersonsFillTheirSlots)
{
    struct SRow {
        int result, count;
        uint32_t entries;
    } rows[] = {{0xFFFF, 2, 2}, {1, 0, 0}, {1, -3, 0}};
    for (const SRow& row : rows) {
        SBench bench;
        uint32_t count = 99, kind = 99;
        uint16_t wireResult = 0;
        CCharaDoActionNotifyObj::SEntry second = {};
        bench.sink.inspect = [&](CObject* object) {
            CCharaDoActionNotifyObj* list = static_cast<CCharaDoActionNotifyObj*>(object);
            count = list->GetCount();
            kind = list->GetKind();
            wireResult = list->GetResult();
            if (count > 1)
                second = *list->GetEntry(1);
        };
        ASSERT_EQ(kMsgOk, bench.Decode(ActionList(row.result, row.count > 0 ? row.count : 0).Cut(6) +
                                       std::string(1, static_cast<char>(row.count)) +
                                       ActionList(row.result, row.count > 0 ? row.count : 0).Str().substr(7)))
            << row.count;
        ASSERT_EQ(1u, bench.sink.events.size());
        EXPECT_EQ(kNotifyMessage, bench.sink.events[0].kind);
        EXPECT_EQ(1, bench.sink.events[0].code);
        EXPECT_EQ(row.entries, count);
        EXPECT_EQ(0u, kind);
        EXPECT_EQ(static_cast<uint16_t>(row.result), wireResult) << "the wire result stays in the object";
        if (row.entries > 1) {
            EXPECT_EQ(301u, second.actionId);
            EXPECT_EQ(-1, second.value);
        }
    }

    SBench bench;
    int count = -1;
    uint32_t lastId = 0;
    CStringW lastName;
    bench.sink.inspect = [&](CObject* object) {
        CCharaWantedPersonNotifyObj* w = static_cast<CCharaWantedPersonNotifyObj*>(object);
        count = w->GetCount();
        lastId = w->GetPersonId(4);
        lastName = w->GetPersonName(4);
    };
    ASSERT_EQ(kMsgOk, bench.Decode(Wanted(5).Str()));
    EXPECT_EQ(5, count);
    EXPECT_EQ(5u, lastId);
    EXPECT_EQ(CStringW(L"Rook"), lastName);
}
