// The character category's decoder in the selection phase: the sub-command
// table, the character list, the load, the making data and result, rows built
// by hand from the reply layouts.
#include <gtest/gtest.h>

#include "protocol/CharacterMessages.h"
#include "protocol/MessageConventions.h"
#include "tests/protocol/LoginTestKit.h"
#include "tests/protocol/WireBytes.h"

namespace {

const uint32_t kValueA = 1;   // the current world of the list header

CWire Reply(int sub, int result)
{
    CWire w;
    w.U8(10).U8(sub).U16(0x0102).U16(result);
    return w;
}

struct SRecord {
    std::string name = "Tester";
    int look[3] = {1, 2, 3};
    int lookLength = 17;
    std::vector<int> equipment;
    uint32_t id = 1001;
    int byteH = 0;
    uint32_t valueX = kValueA;
    std::string text;   // on the wire only when valueX differs from value A
    uint32_t valueJ = 11, valueK = 12;
    int byteL = 13;
    uint32_t valueM = 14;
    int wordN = 15, wordP = 16;
};

void AppendRecord(CWire& w, const SRecord& r)
{
    w.Text(r.name).U8(r.look[0]).U8(r.look[1]).U8(r.look[2]).U16(r.lookLength);
    for (int i = 0; i < r.lookLength; ++i)
        w.U8(0x40 + i);
    w.U8(static_cast<int>(r.equipment.size()));
    for (int id : r.equipment)
        w.U16(id);
    w.U32(r.id).U8(r.byteH).U32(r.valueX);
    if (r.valueX != kValueA)
        w.Text(r.text);
    w.U32(r.valueJ).U32(r.valueK).U8(r.byteL).U32(r.valueM).U16(r.wordN).U16(r.wordP);
}

CWire List(int result, int count, const std::vector<SRecord>& records, int flag = 1)
{
    CWire w = Reply(3, result);
    w.U32(kValueA).U32(static_cast<uint32_t>(count));
    for (const SRecord& r : records)
        AppendRecord(w, r);
    w.U32(5).U32(6).U32(0xFFFFFFFF).U32(8).U8(flag);
    return w;
}

} // namespace

TEST(CharacterDecoderTest, SubCommandTableAcceptsRefusesAndRaisesAsListed)
{
    struct SRow {
        const char* what;
        std::string message;
        int expected;
        int raised;   // events raised
        bool object;
    } rows[] = {
        {"sub-command 0", Reply(0, 1).Str(), kMsgShort, 0, false},
        {"sub-command 115", Reply(115, 1).Str(), kMsgShort, 0, false},
        {"sub-command 255", Reply(255, 1).Str(), kMsgShort, 0, false},
        {"sub-command 103", Reply(103, 1).Str(), kMsgShort, 0, false},
        {"sub-command 8", Reply(8, 1).Str(), kMsgShort, 0, false},
        {"category alone", "\x0A", kMsgShort, 0, false},
        {"12 of 2 bytes", Reply(12, 1).Cut(2), kMsgOk, 0, false},
        {"12 of 3 bytes", Reply(12, 1).Cut(3), kMsgOk, 0, false},
        {"12 of 40 bytes", Reply(12, 1).Fill(34, 0xEE).Str(), kMsgOk, 0, false},
        {"114 of 2 bytes", Reply(114, 1).Cut(2), kMsgOk, 0, false},
        {"99 of 2 bytes", Reply(99, 1).Cut(2), kMsgOk, 0, false},
        {"84 of 6 bytes", Reply(84, 1).Str(), kMsgOk, 0, false},
        {"84 of 5 bytes", Reply(84, 1).Cut(5), kMsgShort, 0, false},
        {"81 failed, 6 bytes", Reply(81, 3).Str(), kMsgOk, 0, false},
        {"4: result alone", Reply(4, 1).Str(), kMsgOk, 1, false},
        {"4 of 5 bytes", Reply(4, 1).Cut(5), kMsgShort, 0, false},
        {"98: result alone", Reply(98, 1).Str(), kMsgOk, 1, false},
        {"106: result alone", Reply(106, 2).Str(), kMsgOk, 1, false},
        {"6: result object", Reply(6, 1).Str(), kMsgOk, 1, true},
        {"7 of 5 bytes", Reply(7, 1).Cut(5), kMsgShort, 0, false},
        {"110: result object", Reply(110, 1).Str(), kMsgOk, 1, true},
        // The in-world replies reach their readers.
        {"23 sail result", Reply(23, 1).U32(1).Str(), kMsgOk, 1, true},
        {"47 no skills", Reply(47, 1).Fill(10, 0).Str(), kMsgOk, 1, true},
        {"65", Reply(65, 1).U16(1).Str(), kMsgOk, 1, true},
        {"105 nobody wanted", Reply(105, 1).U8(0).Str(), kMsgOk, 1, true},
    };
    for (const SRow& row : rows) {
        SDecoderBench bench;
        EXPECT_EQ(row.expected, bench.Decode(row.message)) << row.what;
        ASSERT_EQ(static_cast<size_t>(row.raised), bench.sink.raised.size()) << row.what;
        if (row.raised) {
            EXPECT_EQ(10, bench.sink.raised[0].category) << row.what;
            EXPECT_EQ(row.object, bench.sink.raised[0].hasObject) << row.what;
        }
    }
    SDecoderBench bench;
    EXPECT_EQ(kMsgOk, bench.Decode(Reply(7, 0xFFF0).Str()));
    ASSERT_EQ(1u, bench.sink.raised.size());
    EXPECT_EQ(kNotifyFailedReply, bench.sink.raised[0].kind);
    EXPECT_EQ(7, bench.sink.raised[0].sub);
    EXPECT_EQ(-16, bench.sink.raised[0].code);
    EXPECT_EQ(0x0102, bench.sink.raised[0].result.GetSequence());
    EXPECT_EQ(0xFFF0, bench.sink.raised[0].result.GetResult());
    EXPECT_FALSE(bench.sink.raised[0].result.IsSuccess());
}

TEST(CharacterDecoderTest, MakingResultCarriesTheNewIdAndTheWorld)
{
    SDecoderBench bench;
    const CWire ok = Reply(1, 1).U32(2001).U32(3);
    EXPECT_EQ(kMsgShort, bench.Decode(ok.Cut(13)));
    EXPECT_EQ(kMsgOk, bench.Decode(ok.Str()));
    EXPECT_EQ(kMsgOk, bench.Decode(Reply(1, -5).U32(0).U32(0).Str()));
    ASSERT_EQ(2u, bench.sink.raised.size());
    const SRaised& r = bench.sink.raised[0];
    EXPECT_EQ(kNotifyMessage, r.kind);
    EXPECT_EQ(2001u, r.characters.GetValue1());
    EXPECT_EQ(3u, r.characters.GetValue7());
    EXPECT_EQ(0u, r.characters.GetValue2());
    EXPECT_EQ(-1, r.characters.GetListValue(0));
    EXPECT_EQ(0, r.characters.GetCharacters().GetSize());
    EXPECT_EQ(kNotifyFailedReply, bench.sink.raised[1].kind);
    EXPECT_EQ(-5, bench.sink.raised[1].code);
}

TEST(CharacterDecoderTest, ListKeepsRecordsWithAnIdAndSetsTheListPresentFlag)
{
    SRecord plain;
    SRecord withText;
    withText.id = 1002;
    withText.name = "\xEA\xB0\x80";
    withText.valueX = 2;
    withText.text = "Other";
    withText.byteH = 0xFE;
    withText.lookLength = 3;
    withText.equipment = {101, 102, 103, 104, 105, 106};
    SRecord noId;
    noId.id = 0;
    noId.name = "Skipped";

    SDecoderBench bench;
    ASSERT_EQ(kMsgOk, bench.Decode(List(1, 3, {plain, noId, withText}, 7).Str()));
    ASSERT_EQ(1u, bench.sink.raised.size());
    const CGameCharacterNotifyObj& o = bench.sink.raised[0].characters;
    EXPECT_EQ(kNotifyMessage, bench.sink.raised[0].kind);
    EXPECT_EQ(kValueA, o.GetValue7());
    EXPECT_EQ(1u, o.GetValue2());
    EXPECT_EQ(5, o.GetListValue(0));
    EXPECT_EQ(6, o.GetListValue(1));
    EXPECT_EQ(-1, o.GetListValue(2));
    EXPECT_EQ(8, o.GetListValue(3));
    ASSERT_EQ(2, o.GetCharacters().GetSize());
    const CGameCharacterInfo& a = o.GetCharacters()[0];
    EXPECT_EQ(1001u, a.GetId());
    EXPECT_EQ(L"Tester", std::wstring(static_cast<const wchar_t*>(a.GetName())));
    EXPECT_TRUE(a.GetText().IsEmpty());
    EXPECT_EQ(1, a.GetLookByte(0));
    EXPECT_EQ(2, a.GetLookByte(1));
    EXPECT_EQ(3, a.GetLookByte(2));
    EXPECT_EQ(0x40, a.GetBodyLook()[0]);
    EXPECT_EQ(0x50, a.GetBodyLook()[16]);
    EXPECT_EQ(0, a.GetEquipmentCount());
    EXPECT_EQ(11u, a.GetValueJ());
    EXPECT_EQ(12u, a.GetValueK());
    EXPECT_EQ(13, a.GetByteL());
    EXPECT_EQ(14u, a.GetValueM());
    EXPECT_EQ(15, a.GetWordN());
    EXPECT_EQ(16, a.GetWordP());
    const CGameCharacterInfo& b = o.GetCharacters()[1];
    EXPECT_EQ(1002u, b.GetId());
    EXPECT_EQ(L"\xAC00", std::wstring(static_cast<const wchar_t*>(b.GetName())));
    EXPECT_EQ(L"Other", std::wstring(static_cast<const wchar_t*>(b.GetText())));
    EXPECT_EQ(-2, b.GetByteH());
    EXPECT_EQ(2u, b.GetValueX());
    EXPECT_EQ(0x42, b.GetBodyLook()[2]);
    EXPECT_EQ(0, b.GetBodyLook()[3]);   // zero beyond the look length
    ASSERT_EQ(6, b.GetEquipmentCount());
    EXPECT_EQ(106, b.GetEquipmentId(5));
    EXPECT_EQ(0, b.GetEquipmentId(6));
    EXPECT_EQ(std::vector<BOOL>({TRUE}), bench.session.listPresent);

    // Count -1 clears the flag, 0 sets it; both raise an empty list.
    for (int count : {-1, 0}) {
        SDecoderBench empty;
        ASSERT_EQ(kMsgOk, empty.Decode(List(1, count, {}).Str())) << count;
        ASSERT_EQ(1u, empty.sink.raised.size());
        EXPECT_EQ(0, empty.sink.raised[0].characters.GetCharacters().GetSize());
        EXPECT_EQ(std::vector<BOOL>({count == -1 ? FALSE : TRUE}), empty.session.listPresent) << count;
    }
    // A failed list carries value A alone, and the flag follows its count all the same.
    SDecoderBench failed;
    ASSERT_EQ(kMsgOk, failed.Decode(Reply(3, 4).U32(kValueA).U32(0xFFFFFFFF).Str()));
    ASSERT_EQ(1u, failed.sink.raised.size());
    EXPECT_EQ(kNotifyFailedReply, failed.sink.raised[0].kind);
    EXPECT_EQ(kValueA, failed.sink.raised[0].characters.GetValue7());
    EXPECT_EQ(-1, failed.sink.raised[0].characters.GetListValue(0));
    EXPECT_EQ(std::vector<BOOL>({FALSE}), failed.session.listPresent);
}

TEST(CharacterDecoderTest, ListRefusesWhatItCannotHoldAndEveryTruncation)
{
    SRecord longLook;
    longLook.lookLength = 18;
    SRecord sevenIds;
    sevenIds.equipment = {1, 2, 3, 4, 5, 6, 7};
    std::vector<SRecord> twentyOne(21);
    std::vector<SRecord> twentyZeroIds(20);
    for (SRecord& r : twentyZeroIds)
        r.id = 0;
    struct SRow {
        const char* what;
        std::string message;
        int expected;
    } rows[] = {
        {"look length 18", List(1, 1, {longLook}).Str(), kMsgCountTooLarge},
        {"7 equipment ids", List(1, 1, {sevenIds}).Str(), kMsgCountTooLarge},
        {"21 records", List(1, 21, twentyOne).Str(), kMsgCountTooLarge},
        {"count 21 without records", List(1, 21, {}).Str(), kMsgCountTooLarge},
        {"20 records with id 0", List(1, 20, twentyZeroIds).Str(), kMsgOk},
    };
    for (const SRow& row : rows) {
        SDecoderBench bench;
        EXPECT_EQ(row.expected, bench.Decode(row.message)) << row.what;
        EXPECT_EQ(row.expected == kMsgOk ? 1u : 0u, bench.sink.raised.size()) << row.what;
        if (row.expected == kMsgOk) {
            EXPECT_EQ(0, bench.sink.raised[0].characters.GetCharacters().GetSize()) << row.what;
        }
    }

    SRecord withText;
    withText.valueX = 9;
    withText.text = "Far";
    withText.equipment = {7, 8};
    const CWire full = List(1, 2, {withText, SRecord()});
    for (int n = 0; n < full.Length(); ++n) {
        SDecoderBench bench;
        EXPECT_EQ(kMsgShort, bench.Decode(full.Cut(n))) << n;
        EXPECT_TRUE(bench.sink.raised.empty()) << n;
    }
    SDecoderBench bench;
    EXPECT_EQ(kMsgOk, bench.Decode(full.Str()));
}

namespace {

struct SLoad {
    std::vector<uint32_t> ids = {7, 8};
    uint32_t colour0 = 0x11223344;
    uint32_t colour1 = 0x00FFFFFF;   // first byte 0: no colour
    int listLength = 24;
    int entries = 2;
    uint32_t worldFlag = 1;
};

CWire Load(int result, const SLoad& l)
{
    CWire w = Reply(2, result);
    w.U8(static_cast<int>(l.ids.size()));
    for (uint32_t id : l.ids)
        w.U32(id);
    w.U32(0xA0000001).U16(0xC1).U16(0xD1).U16(0xE1).U16(0xF1).U8(0x47);
    w.U32(l.colour0).U32(l.colour1);
    for (int i = 2; i < 18; ++i)
        w.U32(0x80000000u + static_cast<uint32_t>(i));
    w.U8(0x42);
    w.U32(0x3F800000).U32(0x40000000).U32(0).U32(0xBF800000);   // 1, 2, 0, -1
    w.U16(l.listLength);
    for (int i = 0; i < l.listLength; ++i)
        w.U8(0x60 + i);
    for (int i = 0; i < 10; ++i)
        w.U32(static_cast<uint32_t>(100 + i));
    w.U8(0xB1).U8(0xB2).U8(l.entries);
    for (int i = 0; i < l.entries; ++i)
        w.U8(0x20 + i).Text("World" + std::to_string(i)).Text("W" + std::to_string(i));
    w.U8(0xB3).U8(0xB4).U32(l.worldFlag);
    return w;
}

} // namespace

TEST(CharacterDecoderTest, LoadFillsTheObjectAndTheWorldFlag)
{
    SDecoderBench bench;
    ASSERT_EQ(kMsgOk, bench.Decode(Load(1, SLoad()).Str()));
    ASSERT_EQ(1u, bench.sink.raised.size());
    const CLoadNotifyObj& o = bench.sink.raised[0].load;
    EXPECT_EQ(kNotifyMessage, bench.sink.raised[0].kind);
    EXPECT_TRUE(o.IsSuccess());
    EXPECT_EQ(0x0102, o.GetSequence());
    ASSERT_EQ(2, o.GetIds().GetSize());
    EXPECT_EQ(8, o.GetIds()[1]);
    EXPECT_EQ(0xA0000001u, o.GetValueA());
    EXPECT_EQ(0xC1u, o.GetValueC());
    EXPECT_EQ(0xF1u, o.GetValueF());
    EXPECT_EQ(0x47, o.GetByteG());
    EXPECT_EQ(0x42, o.GetByteB());
    EXPECT_EQ(0x11223344u, o.GetColours()[0]);
    EXPECT_EQ(0u, o.GetColours()[1]);   // a colour whose first byte is 0 reads 0
    EXPECT_EQ(0x80000011u, o.GetColours()[17]);
    EXPECT_FLOAT_EQ(1.0f, o.GetFloat(0));
    EXPECT_FLOAT_EQ(-1.0f, o.GetFloat(3));
    EXPECT_EQ(0x60, o.GetSettingByte(0));
    EXPECT_EQ(0x77, o.GetSettingByte(23));
    EXPECT_EQ(100u, o.GetLoadValues()[0]);
    EXPECT_EQ(109u, o.GetLoadValues()[9]);
    EXPECT_EQ(0xB1, o.GetLoadByte1());
    EXPECT_EQ(0xB4, o.GetLoadByte4());
    EXPECT_EQ(2, o.GetEntryCount());
    EXPECT_EQ(0x21, o.GetEntryByte(1));
    EXPECT_EQ(L"World1", std::wstring(static_cast<const wchar_t*>(o.GetEntryName(1))));
    EXPECT_EQ(L"W0", std::wstring(static_cast<const wchar_t*>(o.GetEntryTag(0))));
    EXPECT_EQ(std::vector<BOOL>({TRUE}), bench.session.worldFlag);

    SLoad notOne;
    notOne.worldFlag = 2;
    notOne.ids.clear();
    notOne.listLength = 3;
    SDecoderBench second;
    ASSERT_EQ(kMsgOk, second.Decode(Load(1, notOne).Str()));
    EXPECT_EQ(std::vector<BOOL>({FALSE}), second.session.worldFlag);
    EXPECT_EQ(0, second.sink.raised[0].load.GetSettingByte(3));   // zero beyond the list length
    EXPECT_EQ(0, second.sink.raised[0].load.GetIds().GetSize());
}

TEST(CharacterDecoderTest, LoadFailuresAndBounds)
{
    // -1046 carries one text into the first entry, whose byte becomes 1.
    SDecoderBench other;
    ASSERT_EQ(kMsgOk, other.Decode(Reply(2, -1046).Text("OtherWorld").Str()));
    ASSERT_EQ(1u, other.sink.raised.size());
    EXPECT_EQ(kNotifyFailedReply, other.sink.raised[0].kind);
    EXPECT_EQ(-1046, other.sink.raised[0].code);
    EXPECT_EQ(1, other.sink.raised[0].load.GetEntryByte(0));
    EXPECT_EQ(L"OtherWorld", std::wstring(static_cast<const wchar_t*>(other.sink.raised[0].load.GetEntryName(0))));
    EXPECT_TRUE(other.session.worldFlag.empty());
    SDecoderBench otherShort;
    EXPECT_EQ(kMsgShort, otherShort.Decode(Reply(2, -1046).Raw("Other").Str()));

    // Any other failure raises the result alone.
    SDecoderBench two;
    ASSERT_EQ(kMsgOk, two.Decode(Reply(2, 2).Str()));
    ASSERT_EQ(1u, two.sink.raised.size());
    EXPECT_EQ(2, two.sink.raised[0].load.GetResult());
    EXPECT_EQ(0, two.sink.raised[0].load.GetEntryCount());
    EXPECT_EQ(0, two.sink.raised[0].load.GetEntryByte(0));

    SLoad longList;
    longList.listLength = 25;
    SLoad sevenEntries;
    sevenEntries.entries = 7;
    SLoad sixEntries;
    sixEntries.entries = 6;
    struct SRow {
        const char* what;
        std::string message;
        int expected;
    } rows[] = {
        {"25-byte setting list", Load(1, longList).Str(), kMsgCountTooLarge},
        {"7 entries", Load(1, sevenEntries).Str(), kMsgCountTooLarge},
        {"6 entries", Load(1, sixEntries).Str(), kMsgOk},
        {"5 bytes", Reply(2, 1).Cut(5), kMsgShort},
    };
    for (const SRow& row : rows) {
        SDecoderBench bench;
        EXPECT_EQ(row.expected, bench.Decode(row.message)) << row.what;
        EXPECT_EQ(row.expected == kMsgOk ? 1u : 0u, bench.sink.raised.size()) << row.what;
        EXPECT_EQ(row.expected == kMsgOk ? 1u : 0u, bench.session.worldFlag.size()) << row.what;
    }
    const CWire full = Load(1, SLoad());
    for (int n = 0; n < full.Length(); ++n) {
        SDecoderBench bench;
        EXPECT_EQ(kMsgShort, bench.Decode(full.Cut(n))) << n;
        EXPECT_TRUE(bench.sink.raised.empty()) << n;
        EXPECT_TRUE(bench.session.worldFlag.empty()) << n;
    }
}

TEST(CharacterDecoderTest, MakingDataIsCopiedUpTo4096Bytes)
{
    struct SRow {
        int size;
        int present;
        int expected;
    } rows[] = {
        {4096, 4096, kMsgOk}, {4097, 4097, kMsgCountTooLarge}, {0, 0, kMsgOk}, {10, 9, kMsgShort}, {3, 3, kMsgOk},
    };
    for (const SRow& row : rows) {
        SDecoderBench bench;
        CWire w = Reply(5, 1);
        w.U16(row.size);
        for (int i = 0; i < row.present; ++i)
            w.U8(i * 7);
        EXPECT_EQ(row.expected, bench.Decode(w.Str())) << row.size;
        if (row.expected != kMsgOk) {
            EXPECT_TRUE(bench.sink.raised.empty()) << row.size;
            continue;
        }
        ASSERT_EQ(1u, bench.sink.raised.size());
        const CGameCharacterMakingNotifyObj& o = bench.sink.raised[0].making;
        ASSERT_EQ(static_cast<uint32_t>(row.size), o.GetSize());
        if (row.size > 0) {
            EXPECT_EQ(0, o.GetData()[0]);
            EXPECT_EQ(static_cast<uint8_t>((row.size - 1) * 7), o.GetData()[row.size - 1]);
        } else {
            EXPECT_EQ(nullptr, o.GetData());
        }
    }
    SDecoderBench failed;
    ASSERT_EQ(kMsgOk, failed.Decode(Reply(5, 9).Str()));
    ASSERT_EQ(1u, failed.sink.raised.size());
    EXPECT_EQ(kNotifyFailedReply, failed.sink.raised[0].kind);
    EXPECT_EQ(0u, failed.sink.raised[0].making.GetSize());
    SDecoderBench noLength;
    EXPECT_EQ(kMsgShort, noLength.Decode(Reply(5, 1).U8(0).Str()));
}
