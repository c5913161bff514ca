// Category 108 through the receive dispatcher: every sub-command's form, its
// short messages, the counts above the room of their lists, and item lines
// (empty slots read, a line with an item refused until its records exist).
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "protocol/GameCategories.h"
#include "protocol/GenericReplies.h"
#include "protocol/MvSocket.h"

namespace {

// Keeps a copy of what each event carried while the decoder's object lived.
class CReplySink : public IMvSocketEvents {
public:
    int OnSocketEvent(int kind, int category, int sub, int code, void* data) override
    {
        ++events;
        lastKind = kind;
        lastCategory = category;
        lastSub = sub;
        lastCode = code;
        nullObject = data == nullptr;
        if (!data)
            return 0;
        switch (sub) {
        case REPLY_TEXT:
            text = *static_cast<CReplyNotifyObj*>(data);
            break;
        case REPLY_VALUE_LISTS:
            lists = *static_cast<SReplyValueLists*>(data);
            break;
        case REPLY_ITEM_LINES:
            itemLines.reset(new SItemLineLists(*static_cast<SItemLineLists*>(data)));
            break;
        case REPLY_VALUE_FLAG:
        case REPLY_VALUE:
            value = *static_cast<SReplyValueText*>(data);
            break;
        case REPLY_BYTE:
            byteValue = *static_cast<uint8_t*>(data);
            break;
        case REPLY_ENTRY_DATA:
            entry.reset(new SReplyEntryData(*static_cast<SReplyEntryData*>(data)));
            break;
        }
        return 0;
    }

    int events = 0;
    int lastKind = -1, lastCategory = -1, lastSub = -1, lastCode = -1;
    bool nullObject = false;
    CReplyNotifyObj text;
    SReplyValueLists lists = {};
    std::unique_ptr<SItemLineLists> itemLines;
    SReplyValueText value = {};
    uint8_t byteValue = 0;
    std::unique_ptr<SReplyEntryData> entry;
};

// A message builder: bytes in wire order, big-endian.
class CWire {
public:
    explicit CWire(uint8_t sub) { m_bytes = {static_cast<char>(CAT_REPLY), static_cast<char>(sub)}; }
    CWire& U8(uint32_t v) { m_bytes.push_back(static_cast<char>(v)); return *this; }
    CWire& U16(uint32_t v) { return U8(v >> 8).U8(v); }
    CWire& U32(uint32_t v) { return U16(v >> 16).U16(v); }
    CWire& Text(const std::string& s) { m_bytes += s; return *this; }
    CWire& Repeat(int n, const std::function<void(CWire&)>& part)
    {
        for (int i = 0; i < n; ++i)
            part(*this);
        return *this;
    }
    // An item line with an empty slot: two values, flag, item number 0, trailer.
    CWire& EmptyLine(uint32_t first) { return U32(first).U32(first + 1).U8(1).U32(0).U32(0xABCD).U8(0x5A); }
    // A line whose item is a real one (item number 100, kind 0).
    CWire& ItemLine() { return U32(1).U32(2).U8(0).U32(100).Text(std::string(37, '\x01')).U32(0).U8(0); }
    std::string Bytes() const { return m_bytes; }
    std::string Cut(size_t n) const { return m_bytes.substr(0, m_bytes.size() - n); }

private:
    std::string m_bytes;
};

std::string ValueLists(int n1, int n2, int n3)
{
    return CWire(REPLY_VALUE_LISTS)
        .U32(0x11111111).U32(0x22222222).U16(3).U16(4).U16(5).U16(6).U32(7).U16(8).U16(9).U16(10).U16(11)
        .U8(n1).U8(n2).U8(n3)
        .Repeat(n1, [](CWire& w) { w.U32(100).U32(101).U8(102); })
        .Repeat(n2, [](CWire& w) { w.U32(200).U32(201).U8(202); })
        .Repeat(n3, [](CWire& w) { w.U32(300); })
        .U8(1).U8(2).U8(3).U8(4)
        .Bytes();
}

std::string ItemLines(int n1, int n2, int n3)
{
    return CWire(REPLY_ITEM_LINES).U8(n1).U8(n2).U8(n3)
        .Repeat(n1, [](CWire& w) { w.EmptyLine(10); })
        .Repeat(n2, [](CWire& w) { w.EmptyLine(20); })
        .Repeat(n3, [](CWire& w) { w.EmptyLine(30); })
        .Bytes();
}

std::string EntryData(int a, int b, int c)
{
    return CWire(REPLY_ENTRY_DATA)
        .U32(1).U32(2).U16(3).U16(4).U16(5).U8(6).U8(7).U8(8).U8(9).U8(10)
        .U8(a).Repeat(a, [](CWire& w) { w.U32(0xA0).U16(0xA1); })
        .U32(11).U16(12).U16(13).U16(14).U8(15).U8(16).U8(17).U8(18).U8(19)
        .U8(b).Repeat(b, [](CWire& w) { w.U32(0xB0).U16(0xB1); })
        .U32(20).U16(21).U16(22).U16(23).U16(24)
        .U8(c).Repeat(c, [](CWire& w) { w.EmptyLine(40); })
        .Bytes();
}

class GenericRepliesTest : public ::testing::Test {
protected:
    void SetUp() override { m_socket.SetEventSink(&m_sink); }
    int Decode(const std::string& message)
    {
        m_sink = CReplySink();
        return m_socket.OnGameMessage(message.data(), static_cast<int>(message.size()));
    }

    CMvSocket m_socket;
    CReplySink m_sink;
};

} // namespace

TEST_F(GenericRepliesTest, ResultsOfEveryForm)
{
    const std::string longText(100, 'x');
    struct Row {
        const char* name;
        std::string message;
        int result;
        bool raised;
    } rows[] = {
        {"one byte", std::string(1, '\x6c'), -1, false},
        {"sub 0", CWire(0).U32(1).Bytes(), -1, false},
        {"sub 4", CWire(4).U32(1).U8(1).Bytes(), -1, false},
        {"sub 8", CWire(8).U32(1).U8(1).Bytes(), -1, false},
        {"sub 9", CWire(9).U32(1).U8(1).Bytes(), -1, false},
        {"sub 13", CWire(13).U32(1).U8(1).Bytes(), -1, false},
        {"sub 0x81 is negative", CWire(0x81).U32(1).U8(1).Bytes(), -1, false},
        {"text", CWire(REPLY_TEXT).U32(7).Text("abc").U8(0).Bytes(), 0, true},
        {"text without bytes", CWire(REPLY_TEXT).U32(7).Bytes(), -1, false},
        {"text without zero byte", CWire(REPLY_TEXT).U32(7).Text("abc").Bytes(), -1, false},
        {"text of 100 bytes", CWire(REPLY_TEXT).U32(7).Text(longText).U8(0).Bytes(), 0, true},
        {"text of 71 bytes at the end", CWire(REPLY_TEXT).U32(7).Text(std::string(71, 'y')).Bytes(), -1, false},
        {"value lists", ValueLists(2, 1, 3), 0, true},
        {"value lists full", ValueLists(70, 15, 14), 0, true},
        {"value list 1 above 70", ValueLists(71, 0, 0), -3, false},
        {"value list 2 above 15", ValueLists(0, 16, 0), -3, false},
        {"value list 3 above 14", ValueLists(0, 0, 15), -3, false},
        {"value lists cut in the tail", ValueLists(1, 1, 1).substr(0, ValueLists(1, 1, 1).size() - 1), -1, false},
        {"value lists cut in list 2", ValueLists(0, 2, 0).substr(0, 33 + 12), -1, false},
        {"item lines empty", ItemLines(0, 0, 0), 0, true},
        {"item lines of empty slots", ItemLines(2, 1, 13), 0, true},
        {"item list 1 above 70", ItemLines(71, 0, 0), -3, false},
        {"item list 2 above 15", ItemLines(0, 16, 0), -3, false},
        {"item list 3 above 13", ItemLines(0, 0, 14), -3, false},
        {"item line cut in list 2", ItemLines(1, 2, 0).substr(0, ItemLines(1, 2, 0).size() - 20), -1, false},
        {"item line trailer cut", ItemLines(1, 0, 0).substr(0, ItemLines(1, 0, 0).size() - 1), -1, false},
        {"item line with an item", CWire(REPLY_ITEM_LINES).U8(1).U8(0).U8(0).ItemLine().Bytes(), -1, false},
        {"value and flag", CWire(REPLY_VALUE_FLAG).U32(9).U8(0x80).Bytes(), 0, true},
        {"value without flag", CWire(REPLY_VALUE_FLAG).U32(9).Bytes(), -1, false},
        {"value", CWire(REPLY_VALUE).U32(9).Bytes(), 0, true},
        {"value cut", CWire(REPLY_VALUE).U16(9).U8(0).Bytes(), -1, false},
        {"signal 6", CWire(REPLY_SIGNAL_6).Bytes(), 0, true},
        {"signal 10", CWire(REPLY_SIGNAL_10).Bytes(), 0, true},
        {"byte", CWire(REPLY_BYTE).U8(0xEE).Bytes(), 0, true},
        {"byte missing", CWire(REPLY_BYTE).Bytes(), -1, false},
        {"entry data", EntryData(2, 1, 1), 0, true},
        {"entry data full", EntryData(10, 10, 10), 0, true},
        {"entry data A above 10", EntryData(11, 0, 0), -3, false},
        {"entry data B above 10", EntryData(0, 11, 0), -3, false},
        {"entry data C above 10", EntryData(0, 0, 11), -3, false},
        {"entry data cut in a line", EntryData(0, 0, 1).substr(0, EntryData(0, 0, 1).size() - 3), -1, false},
        {"entry data cut in entries B", EntryData(0, 1, 0).substr(0, 22 + 15 + 1 + 3), -1, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.result, Decode(r.message)) << r.name;
        EXPECT_EQ(r.raised ? 1 : 0, m_sink.events) << r.name;
        if (r.raised) {
            EXPECT_EQ(4, m_sink.lastKind) << r.name;
            EXPECT_EQ(108, m_sink.lastCategory) << r.name;
            EXPECT_EQ(static_cast<uint8_t>(r.message[1]), m_sink.lastSub) << r.name;
            EXPECT_EQ(0, m_sink.lastCode) << r.name;
        }
    }
}

TEST_F(GenericRepliesTest, TextFormTakesAtMost71Bytes)
{
    ASSERT_EQ(0, Decode(CWire(REPLY_TEXT).U32(7).Text("abc").U8(0).Bytes()));
    EXPECT_EQ(1u, m_sink.text.GetKind());
    EXPECT_EQ(7u, m_sink.text.GetValue());
    EXPECT_EQ(7u, m_sink.text.GetDataValue());
    EXPECT_EQ(CStringW(L"abc"), m_sink.text.GetText());

    ASSERT_EQ(0, Decode(CWire(REPLY_TEXT).U32(7).Text(std::string(100, 'x')).U8(0).Bytes()));
    EXPECT_EQ(71, m_sink.text.GetText().GetLength());

    CReplyNotifyObj fresh;
    EXPECT_EQ(12u, fresh.GetKind());
    EXPECT_EQ(0u, fresh.GetDataValue());
}

TEST_F(GenericRepliesTest, ListsAndRecordsCarryTheirFields)
{
    ASSERT_EQ(0, Decode(ValueLists(2, 1, 3)));
    const SReplyValueLists& v = m_sink.lists;
    EXPECT_EQ(0x11111111u, v.a);
    EXPECT_EQ(11, v.h[3]);
    EXPECT_EQ(2, v.counts[0]);
    EXPECT_EQ(101u, v.list1[1].second);
    EXPECT_EQ(102, v.list1Bytes[1]);
    EXPECT_EQ(0u, v.list1[2].first);
    EXPECT_EQ(202, v.list2Bytes[0]);
    EXPECT_EQ(300u, v.list3[2]);
    EXPECT_EQ(0u, v.list3[3]);
    EXPECT_EQ(4, v.i[3]);

    ASSERT_EQ(0, Decode(ItemLines(0, 0, 0)));
    ASSERT_TRUE(m_sink.itemLines);
    EXPECT_EQ(0, m_sink.itemLines->counts[0] + m_sink.itemLines->counts[1] + m_sink.itemLines->counts[2]);

    ASSERT_EQ(0, Decode(ItemLines(1, 2, 1)));
    const SItemLineLists& lines = *m_sink.itemLines;
    EXPECT_EQ(10u, lines.list1[0].value1);
    EXPECT_EQ(21u, lines.list2[1].value2);
    EXPECT_EQ(0u, lines.list2[1].itemNumber);
    EXPECT_EQ(1, lines.list2[1].itemFlag);
    EXPECT_EQ(0xABCDu, lines.list3[0].extraValue);
    EXPECT_EQ(0x5A, lines.list3[0].extraByte);
    EXPECT_EQ(30u, lines.list3[0].value1);

    ASSERT_EQ(0, Decode(CWire(REPLY_VALUE_FLAG).U32(9).U8(0x80).Bytes()));
    EXPECT_EQ(9u, m_sink.value.value);
    EXPECT_EQ(0x80, m_sink.value.flag);
    ASSERT_EQ(0, Decode(CWire(REPLY_SIGNAL_10).Bytes()));
    EXPECT_TRUE(m_sink.nullObject);
    ASSERT_EQ(0, Decode(CWire(REPLY_BYTE).U8(0xEE).Bytes()));
    EXPECT_EQ(0xEE, m_sink.byteValue);

    ASSERT_EQ(0, Decode(EntryData(2, 1, 1)));
    const SReplyEntryData& e = *m_sink.entry;
    EXPECT_EQ(10, e.f[4]);
    EXPECT_EQ(2, e.countA);
    EXPECT_EQ(0xA1, e.entriesA[1].shortValue);
    EXPECT_EQ(11u, e.g);
    EXPECT_EQ(19, e.j[4]);
    EXPECT_EQ(0xB0u, e.entriesB[0].value);
    EXPECT_EQ(20u, e.k);
    EXPECT_EQ(24, e.l[3]);
    EXPECT_EQ(1, e.countC);
    EXPECT_EQ(41u, e.lines[0].value2);
}

TEST_F(GenericRepliesTest, ItemRecordReaderTakesOnlyTheEmptySlot)
{
    const std::string empty = CWire(0).U8(3).U32(0).Bytes().substr(2);
    const uint8_t* cursor = reinterpret_cast<const uint8_t*>(empty.data());
    SItemLineRecord line = {};
    EXPECT_EQ(5, ReadItemRecord(cursor, 5, line));
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(empty.data()) + 5, cursor);
    EXPECT_EQ(3, line.itemFlag);

    cursor = reinterpret_cast<const uint8_t*>(empty.data());
    EXPECT_EQ(-1, ReadItemRecord(cursor, 4, line));
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(empty.data()), cursor);

    const std::string item = CWire(0).U8(0).U32(100).Text(std::string(40, '\0')).Bytes().substr(2);
    cursor = reinterpret_cast<const uint8_t*>(item.data());
    EXPECT_EQ(-1, ReadItemRecord(cursor, static_cast<int>(item.size()), line));
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(item.data()), cursor);

    // A count of 0 or less reads nothing.
    EXPECT_EQ(0, ReadItemLineRecords(cursor, 0, &line, 0));
    EXPECT_EQ(0, ReadItemLineRecords(cursor, 0, &line, -3));
}
