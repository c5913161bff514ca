#include "protocol/CharacterMessages.h"

#include <cstring>

#include "platform/text/TextEncoding.h"
#include "protocol/LoginMessages.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "protocol/objects/LoginObjects.h"

namespace {

enum ECharacterSub {
    kSubMake = 1,
    kSubLoad = 2,
    kSubList = 3,
    kSubDelete = 4,
    kSubMakingData = 5,
    kSubRename = 6,
    kSubNameCheck = 7,
    kSubSaveSettings = 81,
    kSubSaveSettingA = 82,
    kSubSaveColours = 83,
    kSubSaveSettingList = 84,
    kSubLeaveWorld = 98,
    kSubCloseCommand = 99,
};

const int kReplyHeaderBytes = 6;
const int kMakeResultBytes = 14;
const int kNameCapacity = 64;
const int kListTextCapacity = 64;
const int kEntryNameCapacity = 64;
const int kEntryTagCapacity = 8;
const int kLoadTextCapacity = 128;
const int kSimpleRequestBytes = 4;
const int kSettingsRequestBytes = 106;
const int kColoursRequestBytes = 76;
const int kSettingListRequestBytes = 30;
const int kSettingARequestBytes = 8;
const int kDeleteRequestBytes = 8;

// What the decoder does with each sub-command of the category.
enum ERoute {
    kRefuse,          // not a reply the client accepts: -1
    kUnread,          // an in-world reply read by DecodeCharacterWorldReply
    kAccept,          // accepted without reading anything further
    kAcknowledge,     // sequence number and result read, nothing raised
    kResultObject,    // result in a CResultNotifyObj
    kResultOnly,      // result raised without an object
    kMakeResult,
    kLoad,
    kList,
    kMakingData,
};

ERoute RouteOf(int sub)
{
    switch (sub) {
    case 1: return kMakeResult;
    case 2: return kLoad;
    case 3: return kList;
    case 5: return kMakingData;
    case 4: case 98: case 106:
        return kResultOnly;
    case 6: case 7: case 50: case 53: case 64: case 66: case 67: case 73: case 74: case 91: case 92: case 102: case 110:
        return kResultObject;
    case 81: case 82: case 83: case 84:
        return kAcknowledge;
    case 12: case 21: case 22: case 25: case 31: case 32: case 71: case 72: case 99: case 112: case 113: case 114:
        return kAccept;
    case 23: case 24: case 41: case 42: case 43: case 44: case 45: case 46: case 47: case 48: case 49: case 51:
    case 52: case 62: case 63: case 65: case 104: case 105:
        return kUnread;
    default:
        return kRefuse;
    }
}

bool ReadSequenceAndResult(CMsgReader& reader, SMsgHeader& header)
{
    return reader.U16(header.sequence) && reader.I16(header.result);
}

void FillResult(CResultNotifyObj& object, const SMsgHeader& header)
{
    object.SetSequence(header.sequence);
    object.SetResult(static_cast<uint16_t>(header.result));
}

void Raise(CMvSocket& socket, const SMsgHeader& header, void* object)
{
    socket.NotifyEvent(NotifyKindForResult(header.result), header.category, header.sub, header.result, object);
}

int DecodeMakeResult(CMvSocket& socket, CMsgReader& reader, SMsgHeader& header)
{
    if (reader.Length() < kMakeResultBytes)
        return kMsgShort;
    uint32_t value1 = 0;
    uint32_t value2 = 0;
    if (!ReadSequenceAndResult(reader, header) || !reader.U32(value1) || !reader.U32(value2))
        return kMsgShort;
    CGameCharacterNotifyObj object;
    object.SetValue1(value1);
    object.SetValue7(value2);
    Raise(socket, header, &object);
    return kMsgOk;
}

// One list record; false with the reader's error when it does not read.
bool ReadListRecord(CMsgReader& reader, uint32_t valueA, CGameCharacterInfo& info)
{
    CStringW name;
    uint8_t look[3] = {0, 0, 0};
    uint16_t lookLength = 0;
    uint8_t body[CGameCharacterInfo::kLookBytes];
    uint8_t equipmentCount = 0;
    uint16_t equipment[CGameCharacterInfo::kMaxEquipment];
    memset(body, 0, sizeof body);
    memset(equipment, 0, sizeof equipment);
    if (!reader.String(kNameCapacity, name) || !reader.Bytes(look, sizeof look) || !reader.U16(lookLength) ||
        !reader.Bounded(lookLength, CGameCharacterInfo::kLookBytes) || !reader.Bytes(body, lookLength) ||
        !reader.U8(equipmentCount) || !reader.Bounded(equipmentCount, CGameCharacterInfo::kMaxEquipment))
        return false;
    for (int i = 0; i < equipmentCount; ++i)
        if (!reader.U16(equipment[i]))
            return false;
    uint32_t id = 0, valueX = 0, valueJ = 0, valueK = 0, valueM = 0;
    int8_t byteH = 0;
    uint8_t byteL = 0;
    uint16_t wordN = 0, wordP = 0;
    CStringW text;
    if (!reader.U32(id) || !reader.I8(byteH) || !reader.U32(valueX))
        return false;
    // The text is on the wire only when value X differs from the header's value A.
    if (valueX != valueA && !reader.String(kListTextCapacity, text))
        return false;
    if (!reader.U32(valueJ) || !reader.U32(valueK) || !reader.U8(byteL) || !reader.U32(valueM) || !reader.U16(wordN) ||
        !reader.U16(wordP))
        return false;
    info.SetId(id);
    info.SetByteH(byteH);
    info.SetValueX(valueX);
    info.SetValueJ(valueJ);
    info.SetName(name);
    info.SetText(text);
    info.SetLookBytes(look[0], look[1], look[2]);
    info.SetValueK(valueK);
    info.SetByteL(byteL);
    info.SetValueM(valueM);
    info.SetWords(wordN, wordP);
    info.SetBodyLook(body, lookLength);
    info.SetEquipment(equipment, equipmentCount);
    return true;
}

int DecodeCharacterList(CMvSocket& socket, CMsgReader& reader, SMsgHeader& header)
{
    uint32_t valueA = 0;
    int32_t count = 0;
    if (!ReadSequenceAndResult(reader, header) || !reader.U32(valueA) || !reader.I32(count))
        return kMsgShort;
    if (IMvSessionState* state = socket.GetSessionState())
        state->SetCharaListPresent(count != -1 ? TRUE : FALSE);
    CGameCharacterNotifyObj object;
    object.SetValue7(valueA);
    if (header.result != kResultSuccess) {
        Raise(socket, header, &object);
        return kMsgOk;
    }
    // The list holds at most 20 characters, whatever their ids.
    if (count > 0 && !reader.Bounded(static_cast<uint32_t>(count), CGameCharacterNotifyObj::kMaxCharacters))
        return reader.Error();
    CGameCharacterInfoArray& characters = object.GetCharacters();
    for (int32_t i = 0; i < count; ++i) {
        CGameCharacterInfo info;
        if (!ReadListRecord(reader, valueA, info))
            return reader.Error();
        if (info.GetId() != 0)
            characters.Add(info);
    }
    for (int i = 0; i < CGameCharacterNotifyObj::kListValueCount; ++i) {
        uint32_t value = 0;
        if (!reader.U32(value))
            return kMsgShort;
        object.SetListValue(i, static_cast<int32_t>(value));
    }
    uint8_t flag = 0;
    if (!reader.U8(flag))
        return kMsgShort;
    object.SetValue2(flag != 0 ? 1 : 0);
    Raise(socket, header, &object);
    return kMsgOk;
}

// A colour whose first byte is 0 is no colour, whatever its other bytes.
uint32_t ColourFromWire(uint32_t wire)
{
    return (wire >> 24) == 0 ? 0 : wire;
}

bool ReadClientSettings(CMsgReader& reader, SClientSettings& settings)
{
    uint16_t words[4] = {0, 0, 0, 0};
    if (!reader.U32(settings.valueA))
        return false;
    for (uint16_t& w : words)
        if (!reader.U16(w))
            return false;
    settings.valueC = words[0];
    settings.valueD = words[1];
    settings.valueE = words[2];
    settings.valueF = words[3];
    if (!reader.U8(settings.byteG))
        return false;
    for (uint32_t& colour : settings.colours) {
        uint32_t wire = 0;
        if (!reader.U32(wire))
            return false;
        colour = ColourFromWire(wire);
    }
    if (!reader.U8(settings.byteB))
        return false;
    for (float& f : settings.floats) {
        uint32_t bits = 0;
        if (!reader.U32(bits))
            return false;
        memcpy(&f, &bits, sizeof f);
    }
    return true;
}

// The body of a successful load; false with the reader's error.
bool ReadLoadBody(CMsgReader& reader, CLoadNotifyObj& object, uint32_t& worldFlag)
{
    int8_t idCount = 0;
    if (!reader.I8(idCount))
        return false;
    for (int i = 0; i < idCount; ++i) {
        uint32_t id = 0;
        if (!reader.U32(id))
            return false;
        object.AddId(static_cast<int>(id));
    }
    SClientSettings settings;
    if (!ReadClientSettings(reader, settings))
        return false;
    object.SetSettings(settings);
    uint16_t listLength = 0;
    uint8_t list[CLoadNotifyObj::kSettingListBytes];
    if (!reader.U16(listLength) || !reader.Bounded(listLength, CLoadNotifyObj::kSettingListBytes) ||
        !reader.Bytes(list, listLength))
        return false;
    object.SetSettingList(list, listLength);
    for (int i = 0; i < CLoadNotifyObj::kLoadValueCount; ++i) {
        uint32_t value = 0;
        if (!reader.U32(value))
            return false;
        object.SetLoadValue(i, value);
    }
    uint8_t b1 = 0, b2 = 0, b3 = 0, b4 = 0, entryCount = 0;
    if (!reader.U8(b1) || !reader.U8(b2) || !reader.U8(entryCount) ||
        !reader.Bounded(entryCount, CLoadNotifyObj::kMaxEntries))
        return false;
    for (int i = 0; i < entryCount; ++i) {
        uint8_t value = 0;
        CStringW name;
        CStringW tag;
        if (!reader.U8(value) || !reader.String(kEntryNameCapacity, name) || !reader.String(kEntryTagCapacity, tag))
            return false;
        object.SetEntry(i, value, name, tag);
    }
    object.SetEntryCount(entryCount);
    if (!reader.U8(b3) || !reader.U8(b4) || !reader.U32(worldFlag))
        return false;
    object.SetLoadBytes(b1, b2, b3, b4);
    return true;
}

int DecodeLoad(CMvSocket& socket, CMsgReader& reader, SMsgHeader& header)
{
    if (!ReadSequenceAndResult(reader, header))
        return kMsgShort;
    CLoadNotifyObj object;
    FillResult(object, header);
    if (header.result == kResultSuccess) {
        uint32_t worldFlag = 0;
        if (!ReadLoadBody(reader, object, worldFlag))
            return reader.Error();
        if (IMvSessionState* state = socket.GetSessionState())
            state->SetWorldFlag(worldFlag == 1 ? TRUE : FALSE);
    } else if (header.result == kCharaLoadResultWithText) {
        CStringW text;
        if (!reader.String(kLoadTextCapacity, text))
            return kMsgShort;
        object.SetEntry(0, 1, text, L"");
    }
    Raise(socket, header, &object);
    return kMsgOk;
}

int DecodeMakingData(CMvSocket& socket, const char* message, CMsgReader& reader, SMsgHeader& header)
{
    if (!ReadSequenceAndResult(reader, header))
        return kMsgShort;
    CGameCharacterMakingNotifyObj object;
    if (header.result == kResultSuccess) {
        uint16_t size = 0;
        if (!reader.U16(size) || !reader.Bounded(size, CGameCharacterMakingNotifyObj::kMaxDataBytes) ||
            reader.Remaining() < size)
            return reader.Failed() ? reader.Error() : kMsgShort;
        // The bytes lie inside the message: checked just above.
        object.SetData(message + reader.Offset(), size);
    }
    Raise(socket, header, &object);
    return kMsgOk;
}

int DecodeResultObject(CMvSocket& socket, CMsgReader& reader, SMsgHeader& header)
{
    if (!ReadSequenceAndResult(reader, header))
        return kMsgShort;
    CResultNotifyObj object;
    FillResult(object, header);
    Raise(socket, header, &object);
    return kMsgOk;
}

} // namespace

int CMvSocket::DecodeCharacter(const char* data, int length)
{
    CMsgReader reader(data, length);
    SMsgHeader header;
    if (ReadPushHeader(reader, header) != kMsgOk)
        return kMsgShort;
    switch (RouteOf(header.sub)) {
    case kMakeResult:
        return DecodeMakeResult(*this, reader, header);
    case kLoad:
        return DecodeLoad(*this, reader, header);
    case kList:
        return DecodeCharacterList(*this, reader, header);
    case kMakingData:
        return DecodeMakingData(*this, data, reader, header);
    case kResultObject:
        return DecodeResultObject(*this, reader, header);
    case kResultOnly:
        return NotifyReplyResult(data, length);
    case kAcknowledge:
        return length < kReplyHeaderBytes ? kMsgShort : kMsgOk;
    case kAccept:
        return kMsgOk;
    case kUnread:
        return DecodeCharacterWorldReply(*this, data, length, header.sub);
    case kRefuse:
    default:
        return kMsgShort;
    }
}

namespace {

// The sequenced requests answering with the socket's Send result.
int SendWritten(CMvSocket& socket, const CMsgWriter& writer)
{
    if (writer.Overflowed())
        return -1;
    socket.StampRequestTime();
    return socket.Send(writer.Data(), writer.Length()) ? 1 : 0;
}

// The requests answering with their sequence number (or -1).
int SendWrittenSequenced(CMvSocket& socket, const CMsgWriter& writer, int sequence)
{
    if (writer.Overflowed())
        return -1;
    socket.StampRequestTime();
    return socket.Send(writer.Data(), writer.Length()) ? sequence : -1;
}

// The text as UTF-8, cut to 63 bytes without splitting a character, and a zero byte.
bool WriteCutText(CMsgWriter& writer, const wchar_t* text)
{
    char utf8[kCharaRequestTextMaxBytes + 1];
    const int bytes = EncodeUtf8(utf8, kCharaRequestTextMaxBytes, text, -1);
    return writer.Bytes(utf8, bytes) && writer.U8(0);
}

// The requests that are their header alone.
int SendHeaderOnly(CMvSocket& socket, uint8_t sub)
{
    char buffer[kSimpleRequestBytes];
    CMsgWriter writer(buffer, sizeof buffer);
    writer.RequestHeader(CAT_CHARACTER, sub, static_cast<uint16_t>(socket.NextSequence()));
    return SendWritten(socket, writer);
}

void WriteColours(CMsgWriter& writer, const SClientSettings& settings)
{
    for (uint32_t colour : settings.colours)
        writer.U32(colour);
}

} // namespace

int CMvSocket::SendCharacter1(const SCharaMakeRecord& record, uint32_t value)
{
    char buffer[kCharaMakeRequestMaxBytes];
    CMsgWriter writer(buffer, sizeof buffer);
    writer.RequestHeader(CAT_CHARACTER, kSubMake, static_cast<uint16_t>(NextSequence()));
    size_t nameBytes = 0;
    while (nameBytes < sizeof record.name && record.name[nameBytes] != 0)
        ++nameBytes;
    writer.Bytes(record.name, static_cast<int>(nameBytes));
    writer.U8(0);
    writer.U8(record.bodyType);
    writer.U8(record.nation);
    writer.U16(record.job);
    writer.U16(SCharaMakeRecord::kLookBytes);
    writer.Bytes(record.look, SCharaMakeRecord::kLookBytes);
    for (uint32_t v : record.values)
        writer.U32(v);
    writer.U32(value);
    return SendWritten(*this, writer);
}

int CMvSocket::SendCharacter2(uint32_t characterId, const char* machineId, uint32_t value)
{
    char buffer[kCharaEnterRequestMaxBytes];
    CMsgWriter writer(buffer, sizeof buffer);
    writer.RequestHeader(CAT_CHARACTER, kSubLoad, static_cast<uint16_t>(NextSequence()));
    writer.U32(characterId);
    const char* text = machineId ? machineId : "";
    const size_t textBytes = strlen(text);
    if (textBytes >= static_cast<size_t>(kCharaEnterRequestMaxBytes))
        return -1;
    writer.Bytes(text, static_cast<int>(textBytes));
    writer.U8(0);
    writer.U32(value);
    return SendWritten(*this, writer);
}

int CMvSocket::SendCharacter3()
{
    return SendHeaderOnly(*this, kSubList);
}

int CMvSocket::SendCharacter4(uint32_t characterId)
{
    char buffer[kDeleteRequestBytes];
    CMsgWriter writer(buffer, sizeof buffer);
    writer.RequestHeader(CAT_CHARACTER, kSubDelete, static_cast<uint16_t>(NextSequence()));
    writer.U32(characterId);
    return SendWritten(*this, writer);
}

int CMvSocket::SendCharacter5()
{
    return SendHeaderOnly(*this, kSubMakingData);
}

int CMvSocket::SendCharacter6(uint32_t characterId, const wchar_t* text1, const wchar_t* text2, uint8_t byte,
                              uint32_t value)
{
    char buffer[kCharaRenameRequestMaxBytes];
    CMsgWriter writer(buffer, sizeof buffer);
    const int sequence = NextSequence();
    writer.RequestHeader(CAT_CHARACTER, kSubRename, static_cast<uint16_t>(sequence));
    writer.U32(characterId);
    WriteCutText(writer, text1);
    WriteCutText(writer, text2);
    writer.U8(byte);
    writer.U32(value);
    return SendWrittenSequenced(*this, writer, sequence);
}

int CMvSocket::SendCharacter7(uint32_t characterId, const wchar_t* text1, const wchar_t* text2)
{
    char buffer[kCharaNameCheckRequestMaxBytes];
    CMsgWriter writer(buffer, sizeof buffer);
    const int sequence = NextSequence();
    writer.RequestHeader(CAT_CHARACTER, kSubNameCheck, static_cast<uint16_t>(sequence));
    writer.U32(characterId);
    WriteCutText(writer, text1);
    WriteCutText(writer, text2);
    return SendWrittenSequenced(*this, writer, sequence);
}

int CMvSocket::SendCharacter81(const SClientSettings& settings)
{
    char buffer[kSettingsRequestBytes];
    CMsgWriter writer(buffer, sizeof buffer);
    writer.RequestHeader(CAT_CHARACTER, kSubSaveSettings, static_cast<uint16_t>(NextSequence()));
    writer.U32(settings.valueA);
    writer.U16(static_cast<uint16_t>(settings.valueC));
    writer.U16(static_cast<uint16_t>(settings.valueD));
    writer.U16(static_cast<uint16_t>(settings.valueE));
    writer.U16(static_cast<uint16_t>(settings.valueF));
    writer.U8(settings.byteG);
    WriteColours(writer, settings);
    writer.U8(settings.byteB);
    for (float f : settings.floats) {
        uint32_t bits = 0;
        memcpy(&bits, &f, sizeof bits);
        writer.U32(bits);
    }
    return SendWritten(*this, writer);
}

int CMvSocket::SendCharacter82(uint32_t valueA)
{
    char buffer[kSettingARequestBytes];
    CMsgWriter writer(buffer, sizeof buffer);
    writer.RequestHeader(CAT_CHARACTER, kSubSaveSettingA, static_cast<uint16_t>(NextSequence()));
    writer.U32(valueA);
    return SendWritten(*this, writer);
}

int CMvSocket::SendCharacter83(const SClientSettings& settings)
{
    char buffer[kColoursRequestBytes];
    CMsgWriter writer(buffer, sizeof buffer);
    writer.RequestHeader(CAT_CHARACTER, kSubSaveColours, static_cast<uint16_t>(NextSequence()));
    WriteColours(writer, settings);
    return SendWritten(*this, writer);
}

int CMvSocket::SendCharacter84(const uint8_t* settingBytes)
{
    char buffer[kSettingListRequestBytes];
    CMsgWriter writer(buffer, sizeof buffer);
    writer.RequestHeader(CAT_CHARACTER, kSubSaveSettingList, static_cast<uint16_t>(NextSequence()));
    writer.U16(kCharaSettingListBytes);
    if (!settingBytes)
        return -1;
    writer.Bytes(settingBytes, kCharaSettingListBytes);
    return SendWritten(*this, writer);
}

int CMvSocket::SendCharacter98()
{
    return SendHeaderOnly(*this, kSubLeaveWorld);
}

int CMvSocket::SendCharacter99()
{
    return SendHeaderOnly(*this, kSubCloseCommand);
}
