// Base classes of the message objects: the decoded, typed form of one game
// message. A decoder builds the object as its local, raises it once and
// destroys it when the call returns; handlers copy what they keep.
#pragma once

#include <cstdint>

// A reply's result (1: success) and the sequence number it answers (0xFFFF: none).
class CResultNotifyObj : public CObject {
    DECLARE_DYNAMIC(CResultNotifyObj)
public:
    CResultNotifyObj() : m_result(0), m_sequence(0xFFFF) {}
    CResultNotifyObj(const CResultNotifyObj& other) : CObject() { *this = other; }
    CResultNotifyObj& operator=(const CResultNotifyObj& other);

    BOOL IsSuccess() const { return m_result == 1; }
    uint16_t GetResult() const { return m_result; }
    uint16_t GetSequence() const { return m_sequence; }
    void SetResult(uint16_t result) { m_result = result; }
    void SetSequence(uint16_t sequence) { m_sequence = sequence; }

private:
    uint16_t m_result;
    uint16_t m_sequence;
};

// The id of the character or game object a message is about.
class CCharaNotifyBaseObj : public CObject {
    DECLARE_DYNAMIC(CCharaNotifyBaseObj)
public:
    CCharaNotifyBaseObj() : m_id(0) {}
    CCharaNotifyBaseObj(const CCharaNotifyBaseObj& other) : CObject() { *this = other; }
    CCharaNotifyBaseObj& operator=(const CCharaNotifyBaseObj& other);

    uint32_t GetId() const { return m_id; }
    void SetId(uint32_t id) { m_id = id; }

private:
    uint32_t m_id;
};

// A character's basic entry: a value, the name, a 16-bit value and five bytes.
class CCharaBaseInfoNotifyObj : public CCharaNotifyBaseObj {
    DECLARE_DYNAMIC(CCharaBaseInfoNotifyObj)
public:
    static constexpr int kByteCount = 5;

    CCharaBaseInfoNotifyObj();
    CCharaBaseInfoNotifyObj(const CCharaBaseInfoNotifyObj& other) : CCharaNotifyBaseObj() { *this = other; }
    CCharaBaseInfoNotifyObj& operator=(const CCharaBaseInfoNotifyObj& other);

    uint32_t GetBaseValue() const { return m_baseValue; }
    void SetBaseValue(uint32_t value) { m_baseValue = value; }
    const CStringW& GetName() const { return m_name; }
    // A null text stores empty text.
    void SetName(const wchar_t* name) { m_name = name ? name : L""; }
    uint16_t GetValue16() const { return m_value16; }
    void SetValue16(uint16_t value) { m_value16 = value; }
    // Out of range: 0, and nothing is stored.
    uint8_t GetByte(int index) const { return index >= 0 && index < kByteCount ? m_bytes[index] : 0; }
    void SetByte(int index, uint8_t value);

private:
    uint32_t m_baseValue;
    CStringW m_name;
    uint16_t m_value16;
    uint8_t m_bytes[kByteCount];
};

// Base of the land-battle attack object; never raised alone.
class CLandBattleAttackNotifyBaseObj : public CObject {
    DECLARE_DYNAMIC(CLandBattleAttackNotifyBaseObj)
public:
    static constexpr int kValueCount = 8;

    CLandBattleAttackNotifyBaseObj();
    CLandBattleAttackNotifyBaseObj(const CLandBattleAttackNotifyBaseObj& other) : CObject() { *this = other; }
    CLandBattleAttackNotifyBaseObj& operator=(const CLandBattleAttackNotifyBaseObj& other);

    uint32_t values[kValueCount];
};

// The reply to a command request. The record belongs to the decoder and lives
// only as long as the notification.
class CUIRecvObj : public CObject {
    DECLARE_DYNAMIC(CUIRecvObj)
public:
    CUIRecvObj() : m_sequence(0), m_result(0), m_commandId(0), m_data(nullptr), m_extra(0) {}
    CUIRecvObj(const CUIRecvObj& other) : CObject() { *this = other; }
    CUIRecvObj& operator=(const CUIRecvObj& other);

    uint16_t GetSequence() const { return m_sequence; }
    uint16_t GetResult() const { return m_result; }
    uint32_t GetCommandId() const { return m_commandId; }
    const void* GetData() const { return m_data; }
    uint32_t GetExtra() const { return m_extra; }
    void Set(uint16_t sequence, uint16_t result, uint32_t commandId, const void* data, uint32_t extra);

private:
    uint16_t m_sequence;
    uint16_t m_result;
    uint32_t m_commandId;
    const void* m_data;   // borrowed
    uint32_t m_extra;
};

// The carrier of pushed command records: numbers whose meaning the
// sub-command gives, and a borrowed inner object or record.
class CUINotifyObj : public CObject {
    DECLARE_DYNAMIC(CUINotifyObj)
public:
    static constexpr uint32_t kTargetNone = 2;

    CUINotifyObj() : m_sequence(0), m_commandId(0), m_targetKind(kTargetNone), m_targetId(0), m_record(nullptr), m_extra(0) {}
    CUINotifyObj(const CUINotifyObj& other) : CObject() { *this = other; }
    CUINotifyObj& operator=(const CUINotifyObj& other);

    uint16_t GetSequence() const { return m_sequence; }
    uint16_t GetCommandId() const { return m_commandId; }
    uint32_t GetTargetKind() const { return m_targetKind; }
    uint32_t GetTargetId() const { return m_targetId; }
    const void* GetRecord() const { return m_record; }
    uint32_t GetExtra() const { return m_extra; }
    void SetSequence(uint16_t v) { m_sequence = v; }
    void SetCommandId(uint16_t v) { m_commandId = v; }
    void SetTargetKind(uint32_t v) { m_targetKind = v; }
    void SetTargetId(uint32_t v) { m_targetId = v; }
    void SetRecord(const void* record) { m_record = record; }
    void SetExtra(uint32_t v) { m_extra = v; }

private:
    uint16_t m_sequence;
    uint16_t m_commandId;
    uint32_t m_targetKind;
    uint32_t m_targetId;
    const void* m_record;   // borrowed
    uint32_t m_extra;
};
