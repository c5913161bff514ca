// Category 108: server messages of several unrelated kinds that share one
// decoder (CMvSocket::DecodeReply): a numbered text, value lists, three lists
// of item lines, single values, bare signals, a single byte and a record with
// item lines. None carries a sequence number or a result; the handler gives
// each sub-command its meaning.
#pragma once

#include <cstdint>

#include "protocol/objects/MessageObjects.h"
#include "protocol/records/ItemLineRecords.h"

enum EReplySub {
    REPLY_TEXT = 1,
    REPLY_VALUE_LISTS = 2,
    REPLY_ITEM_LINES = 3,
    REPLY_VALUE_FLAG = 5,
    REPLY_SIGNAL_6 = 6,
    REPLY_VALUE = 7,
    REPLY_SIGNAL_10 = 10,
    REPLY_BYTE = 11,
    REPLY_ENTRY_DATA = 12,
};

// A numbered text; also built by the land battle messages with kind 7.
class CReplyNotifyObj : public CObject {
    DECLARE_DYNAMIC(CReplyNotifyObj)
public:
    static constexpr uint32_t kDefaultKind = 12;
    static constexpr int kDataBytes = 128;

    CReplyNotifyObj() : m_kind(kDefaultKind), m_value(0) { memset(m_data, 0, sizeof m_data); }
    CReplyNotifyObj(const CReplyNotifyObj& other) = default;
    CReplyNotifyObj& operator=(const CReplyNotifyObj& other) = default;

    uint32_t GetKind() const { return m_kind; }
    void SetKind(uint32_t kind) { m_kind = kind; }
    uint32_t GetValue() const { return m_value; }
    void SetValue(uint32_t value) { m_value = value; }
    const CStringW& GetText() const { return m_text; }
    void SetText(const CStringW& text) { m_text = text; }
    const uint8_t* GetData() const { return m_data; }
    uint8_t* EditData() { return m_data; }
    // The block's first 32-bit value.
    uint32_t GetDataValue() const;
    void SetDataValue(uint32_t value);

private:
    uint32_t m_kind;
    uint32_t m_value;
    CStringW m_text;
    uint8_t m_data[kDataBytes];
};

// Sub-command 2: values and three lists.
struct SReplyValueLists {
    static constexpr int kList1 = 70;
    static constexpr int kList2 = 15;
    static constexpr int kList3 = 14;
    struct SPair {
        uint32_t first;
        uint32_t second;
    };

    uint32_t a, b;
    uint16_t c, d, e, f;
    uint32_t g;
    uint16_t h[4];
    uint8_t counts[3];
    SPair list1[kList1];
    uint8_t list1Bytes[kList1];
    SPair list2[kList2];
    uint8_t list2Bytes[kList2];
    uint32_t list3[kList3];
    uint8_t i[4];
};

// Sub-command 3 (and the trade messages): three lists of item lines.
struct SItemLineLists {
    static constexpr int kList1 = 70;
    static constexpr int kList2 = 15;
    static constexpr int kList3 = 13;

    uint8_t counts[3];
    SItemLineRecord list1[kList1];
    SItemLineRecord list2[kList2];
    SItemLineRecord list3[kList3];
};

// Sub-commands 5 and 7: a value, a text area they do not fill, and the flag
// of sub-command 5.
struct SReplyValueText {
    static constexpr int kTextBytes = 72;

    uint32_t value;
    uint8_t text[kTextBytes];
    uint8_t flag;
};

// Sub-command 12: a record with two entry lists and item lines.
struct SReplyEntryData {
    static constexpr int kEntries = 10;
    static constexpr int kLines = 10;
    struct SEntry {
        uint32_t value;
        uint16_t shortValue;
    };

    uint32_t a, b;
    uint16_t c, d, e;
    uint8_t f[5];
    uint8_t countA;
    SEntry entriesA[kEntries];
    uint32_t g;
    uint16_t h[3];
    uint8_t j[5];
    uint8_t countB;
    SEntry entriesB[kEntries];
    uint32_t k;
    uint16_t l[4];
    uint8_t countC;
    SItemLineRecord lines[kLines];
};
