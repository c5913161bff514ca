#include "protocol/GenericReplies.h"

#include "protocol/GameCategories.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"

IMPLEMENT_DYNAMIC(CReplyNotifyObj, CObject)

uint32_t CReplyNotifyObj::GetDataValue() const
{
    uint32_t value = 0;
    memcpy(&value, m_data, sizeof value);
    return value;
}

void CReplyNotifyObj::SetDataValue(uint32_t value)
{
    memcpy(m_data, &value, sizeof value);
}

namespace {

const int kReplyTextCapacity = 72;   // at most 71 bytes of text are taken

bool ReadPairs(CMsgReader& reader, SReplyValueLists::SPair* pairs, uint8_t* bytes, int count)
{
    for (int n = 0; n < count; ++n)
        if (!reader.U32(pairs[n].first) || !reader.U32(pairs[n].second) || !reader.U8(bytes[n]))
            return false;
    return true;
}

bool ReadEntries(CMsgReader& reader, SReplyEntryData::SEntry* entries, int count)
{
    for (int n = 0; n < count; ++n)
        if (!reader.U32(entries[n].value) || !reader.U16(entries[n].shortValue))
            return false;
    return true;
}

bool ReadShorts(CMsgReader& reader, uint16_t* values, int count)
{
    for (int n = 0; n < count; ++n)
        if (!reader.U16(values[n]))
            return false;
    return true;
}

// Item lines go through the record reader from where the reader stands; the
// reader then continues after them.
bool ReadLines(CMsgReader& reader, const char* data, SItemLineRecord* lines, int count)
{
    if (reader.Failed())
        return false;
    const uint8_t* cursor = reinterpret_cast<const uint8_t*>(data) + reader.Offset();
    const int used = ReadItemLineRecords(cursor, reader.Remaining(), lines, count);
    return used >= 0 && reader.Skip(used);
}

int ReadValueLists(CMsgReader& reader, SReplyValueLists& out)
{
    if (!reader.U32(out.a) || !reader.U32(out.b) || !reader.U16(out.c) || !reader.U16(out.d) ||
        !reader.U16(out.e) || !reader.U16(out.f) || !reader.U32(out.g) || !ReadShorts(reader, out.h, 4) ||
        !reader.Bytes(out.counts, 3))
        return reader.Error();
    if (!reader.Bounded(out.counts[0], SReplyValueLists::kList1) ||
        !reader.Bounded(out.counts[1], SReplyValueLists::kList2) ||
        !reader.Bounded(out.counts[2], SReplyValueLists::kList3))
        return reader.Error();
    if (!ReadPairs(reader, out.list1, out.list1Bytes, out.counts[0]) ||
        !ReadPairs(reader, out.list2, out.list2Bytes, out.counts[1]))
        return reader.Error();
    for (int n = 0; n < out.counts[2]; ++n)
        if (!reader.U32(out.list3[n]))
            return reader.Error();
    if (!reader.Bytes(out.i, 4))
        return reader.Error();
    return kMsgOk;
}

int ReadItemLineLists(CMsgReader& reader, const char* data, SItemLineLists& out)
{
    if (!reader.Bytes(out.counts, 3))
        return reader.Error();
    if (!reader.Bounded(out.counts[0], SItemLineLists::kList1) ||
        !reader.Bounded(out.counts[1], SItemLineLists::kList2) ||
        !reader.Bounded(out.counts[2], SItemLineLists::kList3))
        return reader.Error();
    if (!ReadLines(reader, data, out.list1, out.counts[0]) || !ReadLines(reader, data, out.list2, out.counts[1]) ||
        !ReadLines(reader, data, out.list3, out.counts[2]))
        return kMsgShort;
    return kMsgOk;
}

int ReadEntryData(CMsgReader& reader, const char* data, SReplyEntryData& out)
{
    if (!reader.U32(out.a) || !reader.U32(out.b) || !reader.U16(out.c) || !reader.U16(out.d) ||
        !reader.U16(out.e) || !reader.Bytes(out.f, 5) || !reader.U8(out.countA) ||
        !reader.Bounded(out.countA, SReplyEntryData::kEntries) || !ReadEntries(reader, out.entriesA, out.countA))
        return reader.Error();
    if (!reader.U32(out.g) || !ReadShorts(reader, out.h, 3) || !reader.Bytes(out.j, 5) || !reader.U8(out.countB) ||
        !reader.Bounded(out.countB, SReplyEntryData::kEntries) || !ReadEntries(reader, out.entriesB, out.countB))
        return reader.Error();
    if (!reader.U32(out.k) || !ReadShorts(reader, out.l, 4) || !reader.U8(out.countC) ||
        !reader.Bounded(out.countC, SReplyEntryData::kLines))
        return reader.Error();
    if (!ReadLines(reader, data, out.lines, out.countC))
        return kMsgShort;
    return kMsgOk;
}

} // namespace

int CMvSocket::DecodeReply(const char* data, int length)
{
    CMsgReader reader(data, length);
    SMsgHeader header;
    if (ReadPushHeader(reader, header) < 0)
        return kMsgShort;
    const int sub = header.sub;
    int result = kMsgOk;
    switch (sub) {
    case REPLY_TEXT: {
        uint32_t value = 0;
        CStringW text;
        if (!reader.U32(value) || !reader.String(kReplyTextCapacity, text))
            return kMsgShort;
        CReplyNotifyObj reply;
        reply.SetKind(REPLY_TEXT);
        reply.SetValue(value);
        reply.SetDataValue(value);
        reply.SetText(text);
        NotifyEvent(kNotifyMessage, CAT_REPLY, sub, 0, &reply);
        return kMsgOk;
    }
    case REPLY_VALUE_LISTS: {
        SReplyValueLists lists;
        memset(&lists, 0, sizeof lists);
        if ((result = ReadValueLists(reader, lists)) != kMsgOk)
            return result;
        NotifyEvent(kNotifyMessage, CAT_REPLY, sub, 0, &lists);
        return kMsgOk;
    }
    case REPLY_ITEM_LINES: {
        // About 20 KB: kept off the stack of the receive path.
        std::unique_ptr<SItemLineLists> lists(new SItemLineLists());
        if ((result = ReadItemLineLists(reader, data, *lists)) != kMsgOk)
            return result;
        NotifyEvent(kNotifyMessage, CAT_REPLY, sub, 0, lists.get());
        return kMsgOk;
    }
    case REPLY_VALUE_FLAG:
    case REPLY_VALUE: {
        SReplyValueText value;
        memset(&value, 0, sizeof value);
        if (!reader.U32(value.value) || (sub == REPLY_VALUE_FLAG && !reader.U8(value.flag)))
            return kMsgShort;
        NotifyEvent(kNotifyMessage, CAT_REPLY, sub, 0, &value);
        return kMsgOk;
    }
    case REPLY_SIGNAL_6:
    case REPLY_SIGNAL_10:
        NotifyEvent(kNotifyMessage, CAT_REPLY, sub, 0, nullptr);
        return kMsgOk;
    case REPLY_BYTE: {
        uint8_t value = 0;
        if (!reader.U8(value))
            return kMsgShort;
        NotifyEvent(kNotifyMessage, CAT_REPLY, sub, 0, &value);
        return kMsgOk;
    }
    case REPLY_ENTRY_DATA: {
        std::unique_ptr<SReplyEntryData> entry(new SReplyEntryData());
        if ((result = ReadEntryData(reader, data, *entry)) != kMsgOk)
            return result;
        NotifyEvent(kNotifyMessage, CAT_REPLY, sub, 0, entry.get());
        return kMsgOk;
    }
    default:
        return kMsgShort;
    }
}
