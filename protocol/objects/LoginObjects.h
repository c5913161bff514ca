// Message objects of the login, pre-login and user messages and of the
// character list, character making and character load replies. A decoder
// builds them as its locals and raises them once; handlers read them during
// the call and copy what they keep.
#pragma once

#include <cstdint>

#include "protocol/objects/MessageObjects.h"

// The login result: the signed status byte, sign-extended (0xFF is -1).
class CLoginNotifyObj : public CObject {
    DECLARE_DYNAMIC(CLoginNotifyObj)
public:
    CLoginNotifyObj() : m_status(0) {}
    CLoginNotifyObj(const CLoginNotifyObj& other) : CObject() { *this = other; }
    CLoginNotifyObj& operator=(const CLoginNotifyObj& other);

    int32_t GetStatus() const { return m_status; }
    void SetStatus(int32_t status) { m_status = status; }

private:
    int32_t m_status;
};

// The login result with the player's names. The only object that keeps narrow
// texts: the names stay in the client code page as received.
class CLoginNMNotifyObj : public CObject {
    DECLARE_DYNAMIC(CLoginNMNotifyObj)
public:
    CLoginNMNotifyObj() : m_valueB(0), m_valueC(0), m_valueA(0) {}
    CLoginNMNotifyObj(const CLoginNMNotifyObj& other) : CObject() { *this = other; }
    CLoginNMNotifyObj& operator=(const CLoginNMNotifyObj& other);

    uint32_t GetValueB() const { return m_valueB; }
    const CStringA& GetName1() const { return m_name1; }
    const CStringA& GetName2() const { return m_name2; }
    uint32_t GetValueC() const { return m_valueC; }
    // The message's signed byte, sign-extended.
    int32_t GetValueA() const { return m_valueA; }
    void SetValueB(uint32_t v) { m_valueB = v; }
    // A null text stores empty text.
    void SetName1(const char* name) { m_name1 = name ? name : ""; }
    void SetName2(const char* name) { m_name2 = name ? name : ""; }
    void SetValueC(uint32_t v) { m_valueC = v; }
    void SetValueA(int32_t v) { m_valueA = v; }

private:
    uint32_t m_valueB;
    CStringA m_name1;
    CStringA m_name2;
    uint32_t m_valueC;
    int32_t m_valueA;
};

// The two parts of the login token the user message hands over.
class CQlTokenNotifyObj : public CObject {
    DECLARE_DYNAMIC(CQlTokenNotifyObj)
public:
    CQlTokenNotifyObj() {}
    CQlTokenNotifyObj(const CQlTokenNotifyObj& other) : CObject() { *this = other; }
    CQlTokenNotifyObj& operator=(const CQlTokenNotifyObj& other);

    const CStringW& GetFirstPart() const { return m_first; }
    const CStringW& GetSecondPart() const { return m_second; }
    void SetFirstPart(const wchar_t* text) { m_first = text ? text : L""; }
    void SetSecondPart(const wchar_t* text) { m_second = text ? text : L""; }

private:
    CStringW m_first;
    CStringW m_second;
};

// The pre-login reply: account id (A), the signed account value (B,
// sign-extended), the account class (C) and a text.
class CLocalizeZrPreloginObj : public CObject {
    DECLARE_DYNAMIC(CLocalizeZrPreloginObj)
public:
    CLocalizeZrPreloginObj() : m_valueA(0), m_valueB(0), m_valueC(0) {}
    CLocalizeZrPreloginObj(const CLocalizeZrPreloginObj& other) : CObject() { *this = other; }
    CLocalizeZrPreloginObj& operator=(const CLocalizeZrPreloginObj& other);

    uint32_t GetValueA() const { return m_valueA; }
    int32_t GetValueB() const { return m_valueB; }
    uint32_t GetValueC() const { return m_valueC; }
    const CStringW& GetText() const { return m_text; }
    void SetValueA(uint32_t v) { m_valueA = v; }
    void SetValueB(int32_t v) { m_valueB = v; }
    void SetValueC(uint32_t v) { m_valueC = v; }
    void SetText(const wchar_t* text) { m_text = text ? text : L""; }

private:
    uint32_t m_valueA;
    int32_t m_valueB;
    uint32_t m_valueC;
    CStringW m_text;
};

// A user notice: a value or a text, as the sub-command carries.
class CUserNotifyObj : public CObject {
    DECLARE_DYNAMIC(CUserNotifyObj)
public:
    CUserNotifyObj() : m_value(0) {}
    CUserNotifyObj(const CUserNotifyObj& other) : CObject() { *this = other; }
    CUserNotifyObj& operator=(const CUserNotifyObj& other);

    uint32_t GetValue() const { return m_value; }
    const CStringW& GetText() const { return m_text; }
    void SetValue(uint32_t v) { m_value = v; }
    void SetText(const wchar_t* text) { m_text = text ? text : L""; }

private:
    uint32_t m_value;
    CStringW m_text;
};

class CLogoutNotifyObj : public CObject {
    DECLARE_DYNAMIC(CLogoutNotifyObj)
public:
    CLogoutNotifyObj() : m_value1(0), m_value2(0) {}
    CLogoutNotifyObj(const CLogoutNotifyObj& other) : CObject() { *this = other; }
    CLogoutNotifyObj& operator=(const CLogoutNotifyObj& other);

    uint32_t GetValue1() const { return m_value1; }
    uint32_t GetValue2() const { return m_value2; }
    void SetValue1(uint32_t v) { m_value1 = v; }
    void SetValue2(uint32_t v) { m_value2 = v; }

private:
    uint32_t m_value1;
    uint32_t m_value2;
};

// A server text: who sent it, how it is shown and the text itself.
class CServerMessageNotifyObj : public CObject {
    DECLARE_DYNAMIC(CServerMessageNotifyObj)
public:
    CServerMessageNotifyObj() : m_senderId(0), m_displayValue(-1), m_kind(0), m_messageId(0) {}
    CServerMessageNotifyObj(const CServerMessageNotifyObj& other) : CObject() { *this = other; }
    CServerMessageNotifyObj& operator=(const CServerMessageNotifyObj& other);

    uint32_t GetSenderId() const { return m_senderId; }
    int32_t GetDisplayValue() const { return m_displayValue; }
    uint32_t GetKind() const { return m_kind; }
    const CStringW& GetSenderName() const { return m_senderName; }
    const CStringW& GetMessage() const { return m_message; }
    uint32_t GetMessageId() const { return m_messageId; }
    void SetSenderId(uint32_t v) { m_senderId = v; }
    void SetDisplayValue(int32_t v) { m_displayValue = v; }
    void SetKind(uint32_t v) { m_kind = v; }
    void SetSenderName(const wchar_t* text) { m_senderName = text ? text : L""; }
    void SetMessage(const wchar_t* text) { m_message = text ? text : L""; }
    void SetMessageId(uint32_t v) { m_messageId = v; }

private:
    uint32_t m_senderId;
    int32_t m_displayValue;
    uint32_t m_kind;
    CStringW m_senderName;
    CStringW m_message;
    uint32_t m_messageId;
};

// One character of the account in the character list. The look is kept as
// the wire gives it (the 17 body look bytes and up to 6 equipment ids); the
// character layer turns it into its look records.
class CGameCharacterInfo {
public:
    static constexpr int kLookBytes = 17;
    static constexpr int kMaxEquipment = 6;
    static constexpr int kLookByteCount = 3;   // nation, job and a third byte

    CGameCharacterInfo();

    uint32_t GetId() const { return m_id; }
    int32_t GetByteH() const { return m_byteH; }
    uint32_t GetValueX() const { return m_valueX; }
    uint32_t GetValueJ() const { return m_valueJ; }
    const CStringW& GetName() const { return m_name; }
    const CStringW& GetText() const { return m_text; }
    // The three look bytes in wire order; 0 beyond them.
    uint8_t GetLookByte(int index) const { return index >= 0 && index < kLookByteCount ? m_lookBytes[index] : 0; }
    uint32_t GetValueK() const { return m_valueK; }
    uint8_t GetByteL() const { return m_byteL; }
    uint32_t GetValueM() const { return m_valueM; }
    uint16_t GetWordN() const { return m_wordN; }
    uint16_t GetWordP() const { return m_wordP; }
    // The 17 body look bytes (zero beyond what the wire carried).
    const uint8_t* GetBodyLook() const { return m_bodyLook; }
    int GetEquipmentCount() const { return m_equipmentCount; }
    // Equipment id of slot i; 0 for an empty or unknown slot.
    uint16_t GetEquipmentId(int index) const { return index >= 0 && index < m_equipmentCount ? m_equipment[index] : 0; }

    void SetId(uint32_t v) { m_id = v; }
    void SetByteH(int32_t v) { m_byteH = v; }
    void SetValueX(uint32_t v) { m_valueX = v; }
    void SetValueJ(uint32_t v) { m_valueJ = v; }
    // A null text stores empty text.
    void SetName(const wchar_t* name) { m_name = name ? name : L""; }
    void SetText(const wchar_t* text) { m_text = text ? text : L""; }
    void SetLookBytes(uint8_t nation, uint8_t job, uint8_t third);
    void SetValueK(uint32_t v) { m_valueK = v; }
    void SetByteL(uint8_t v) { m_byteL = v; }
    void SetValueM(uint32_t v) { m_valueM = v; }
    void SetWords(uint16_t n, uint16_t p) { m_wordN = n; m_wordP = p; }
    // At most 17 bytes are kept; the rest of the look is zero.
    void SetBodyLook(const uint8_t* bytes, int count);
    // At most 6 ids are kept.
    void SetEquipment(const uint16_t* ids, int count);

private:
    uint32_t m_id;
    int32_t m_byteH;
    uint32_t m_valueX;
    uint32_t m_valueJ;
    CStringW m_name;
    CStringW m_text;
    uint8_t m_lookBytes[kLookByteCount];
    uint32_t m_valueK;
    uint8_t m_byteL;
    uint32_t m_valueM;
    uint16_t m_wordN;
    uint16_t m_wordP;
    uint8_t m_bodyLook[kLookBytes];
    int m_equipmentCount;
    uint16_t m_equipment[kMaxEquipment];
};

typedef CArray<CGameCharacterInfo, const CGameCharacterInfo&> CGameCharacterInfoArray;

// The character list (sub-command 3) and the making result (sub-command 1).
// Values in field order: value 1 the new character's id (making result
// only), value 2 the flag of the list's last byte, values 3 to 6 the four
// list values (-1 until set), value 7 the current world.
class CGameCharacterNotifyObj : public CObject {
    DECLARE_DYNAMIC(CGameCharacterNotifyObj)
public:
    static constexpr int kMaxCharacters = 20;
    static constexpr int kListValueCount = 4;

    CGameCharacterNotifyObj();
    CGameCharacterNotifyObj(const CGameCharacterNotifyObj& other) : CObject() { *this = other; }
    CGameCharacterNotifyObj& operator=(const CGameCharacterNotifyObj& other);

    uint32_t GetValue1() const { return m_value1; }
    uint32_t GetValue2() const { return m_value2; }
    // Values 3 to 6 by index 0 to 3; -1 out of range.
    int32_t GetListValue(int index) const { return index >= 0 && index < kListValueCount ? m_listValues[index] : -1; }
    uint32_t GetValue7() const { return m_value7; }
    const CGameCharacterInfoArray& GetCharacters() const { return m_characters; }
    CGameCharacterInfoArray& GetCharacters() { return m_characters; }

    void SetValue1(uint32_t v) { m_value1 = v; }
    void SetValue2(uint32_t v) { m_value2 = v; }
    void SetListValue(int index, int32_t v);
    void SetValue7(uint32_t v) { m_value7 = v; }

private:
    uint32_t m_value1;
    uint32_t m_value2;
    int32_t m_listValues[kListValueCount];
    uint32_t m_value7;
    CGameCharacterInfoArray m_characters;
};

// The character making data (sub-command 5): a block the object owns.
class CGameCharacterMakingNotifyObj : public CObject {
    DECLARE_DYNAMIC(CGameCharacterMakingNotifyObj)
public:
    static constexpr uint32_t kMaxDataBytes = 4096;

    CGameCharacterMakingNotifyObj() : m_size(0), m_data(nullptr) {}
    CGameCharacterMakingNotifyObj(const CGameCharacterMakingNotifyObj& other) : CObject(), m_size(0), m_data(nullptr) { *this = other; }
    CGameCharacterMakingNotifyObj& operator=(const CGameCharacterMakingNotifyObj& other);
    virtual ~CGameCharacterMakingNotifyObj();

    uint32_t GetSize() const { return m_size; }
    const uint8_t* GetData() const { return m_data; }
    // Copies the bytes into a block of the object's own; size 0 frees it.
    void SetData(const void* data, uint32_t size);

private:
    uint32_t m_size;
    uint8_t* m_data;
};

// The client settings record the server keeps for a character: sent by the
// settings save, returned by the character load.
struct SClientSettings {
    static constexpr int kColourCount = 18;
    static constexpr int kFloatCount = 4;
    static constexpr int kWireBytes = 102;

    SClientSettings();

    uint32_t valueA;
    uint32_t valueC, valueD, valueE, valueF;   // u16 on the wire
    uint8_t byteG;
    // 0 is no colour; on the wire it is four zero bytes, and a colour whose
    // first byte is 0 reads as 0.
    uint32_t colours[kColourCount];
    uint8_t byteB;
    float floats[kFloatCount];
};

// The character load (sub-command 2).
class CLoadNotifyObj : public CResultNotifyObj {
    DECLARE_DYNAMIC(CLoadNotifyObj)
public:
    static constexpr int kSettingListBytes = 24;
    static constexpr int kLoadValueCount = 10;
    static constexpr int kMaxEntries = 6;

    CLoadNotifyObj();
    CLoadNotifyObj(const CLoadNotifyObj& other) : CResultNotifyObj() { *this = other; }
    CLoadNotifyObj& operator=(const CLoadNotifyObj& other);

    const CArray<int, int>& GetIds() const { return m_ids; }
    void AddId(int id) { m_ids.Add(id); }

    uint32_t GetValueA() const { return m_valueA; }
    uint32_t GetValueC() const { return m_valueC; }
    uint32_t GetValueD() const { return m_valueD; }
    uint32_t GetValueE() const { return m_valueE; }
    uint32_t GetValueF() const { return m_valueF; }
    uint8_t GetByteG() const { return m_byteG; }
    uint8_t GetByteB() const { return m_byteB; }
    // The 18 colours (72 bytes).
    const uint32_t* GetColours() const { return m_colours; }
    float GetFloat(int index) const { return index >= 0 && index < SClientSettings::kFloatCount ? m_floats[index] : 0.0f; }
    // The settings above as one record.
    void GetSettings(SClientSettings& out) const;
    void SetSettings(const SClientSettings& settings);

    // The index is taken modulo 24.
    uint8_t GetSettingByte(int index) const;
    const uint8_t* GetSettingList() const { return m_settingList; }
    // At most 24 bytes are kept; zero beyond them.
    void SetSettingList(const uint8_t* bytes, int count);

    // The ten load values (40 bytes).
    const uint32_t* GetLoadValues() const { return m_loadValues; }
    void SetLoadValue(int index, uint32_t v);
    uint8_t GetLoadByte1() const { return m_loadByte1; }
    uint8_t GetLoadByte2() const { return m_loadByte2; }
    uint8_t GetLoadByte3() const { return m_loadByte3; }
    uint8_t GetLoadByte4() const { return m_loadByte4; }
    void SetLoadBytes(uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4);

    int GetEntryCount() const { return m_entryCount; }
    void SetEntryCount(int count) { m_entryCount = count < 0 ? 0 : (count > kMaxEntries ? kMaxEntries : count); }
    // Index 6 or more (or negative): 0 and empty text.
    uint8_t GetEntryByte(int index) const { return ValidEntry(index) ? m_entryBytes[index] : 0; }
    CStringW GetEntryName(int index) const { return ValidEntry(index) ? m_entryNames[index] : CStringW(); }
    CStringW GetEntryTag(int index) const { return ValidEntry(index) ? m_entryTags[index] : CStringW(); }
    // Out of range stores nothing.
    void SetEntry(int index, uint8_t value, const wchar_t* name, const wchar_t* tag);

private:
    static bool ValidEntry(int index) { return index >= 0 && index < kMaxEntries; }

    CArray<int, int> m_ids;
    uint32_t m_valueA, m_valueC, m_valueD, m_valueE, m_valueF;
    uint8_t m_byteG;
    uint8_t m_byteB;
    uint32_t m_colours[SClientSettings::kColourCount];
    float m_floats[SClientSettings::kFloatCount];
    uint8_t m_settingList[kSettingListBytes];
    uint32_t m_loadValues[kLoadValueCount];
    uint8_t m_loadByte1;
    uint8_t m_loadByte2;
    int m_entryCount;
    uint8_t m_entryBytes[kMaxEntries];
    CStringW m_entryNames[kMaxEntries];
    CStringW m_entryTags[kMaxEntries];
    uint8_t m_loadByte3;
    uint8_t m_loadByte4;
};
