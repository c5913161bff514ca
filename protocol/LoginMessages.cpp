#include "protocol/LoginMessages.h"

#include <cstring>

#include "net/PingTracker.h"
#include "platform/text/TextEncoding.h"
#include "protocol/GameCategories.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "protocol/objects/LoginObjects.h"

namespace {

// Categories 1, 2 and 4: [category][u16 sequence][u16 result] and the body at 5.
const int kLoginResultAt = 3;
const int kLoginBodyAt = 5;

bool ReadLoginHeader(CMsgReader& reader, int16_t& result)
{
    uint8_t category = 0;
    uint16_t sequence = 0;
    return reader.U8(category) && reader.U16(sequence) && reader.I16(result);
}

} // namespace

int CMvSocket::DecodeLogin(const char* data, int length)
{
    if (length < kLoginMinBytes)
        return kMsgShort;
    CMsgReader reader(data, length);
    int16_t result = 0;
    int8_t status = 0;
    if (!ReadLoginHeader(reader, result) || !reader.I8(status))
        return kMsgShort;
    if (m_sessionState)
        m_sessionState->ClearBeforeLogin();
    CLoginNotifyObj object;
    object.SetStatus(status);
    NotifyEvent(NotifyKindForResult(result), CAT_LOGIN, 0, result, &object);
    return kMsgOk;
}

int CMvSocket::DecodeLogin2(const char* data, int length)
{
    if (length < kLogin2ReplyMinBytes)
        return kMsgShort;
    CMsgReader reader(data, length);
    int16_t result = 0;
    if (!ReadLoginHeader(reader, result))
        return kMsgShort;
    NotifyEvent(NotifyKindForResult(result), CAT_LOGIN2, 0, result, nullptr);
    return kMsgOk;
}

// The echo goes to the ping tracker alone; the application never sees it.
int CMvSocket::DecodePing(const char* data, int length)
{
    if (length < kPingMessageBytes)
        return kMsgShort;
    CMsgReader reader(data, length);
    uint8_t category = 0;
    uint32_t time = 0;
    if (!reader.U8(category) || !reader.U32(time))
        return kMsgShort;
    if (m_pingTracker)
        m_pingTracker->OnPingReply(time);
    return kMsgOk;
}

int CMvSocket::DecodeLoginNm(const char* data, int length)
{
    CMsgReader reader(data, length);
    int16_t result = 0;
    int8_t valueA = 0;
    uint32_t valueB = 0;
    uint16_t length1 = 0;
    uint16_t length2 = 0;
    uint32_t valueC = 0;
    uint8_t flag = 0;
    // Cleared buffers one byte longer than the longest name, so each ends.
    char name1[kLoginNmName1MaxBytes + 1];
    char name2[kLoginNmName2MaxBytes + 1];
    memset(name1, 0, sizeof name1);
    memset(name2, 0, sizeof name2);
    if (!ReadLoginHeader(reader, result) || !reader.I8(valueA) || !reader.U32(valueB) || !reader.U16(length1))
        return kMsgShort;
    if (!reader.Bounded(length1, kLoginNmName1MaxBytes) || !reader.Bytes(name1, length1) || !reader.U16(length2) ||
        !reader.Bounded(length2, kLoginNmName2MaxBytes) || !reader.Bytes(name2, length2) || !reader.U32(valueC) ||
        !reader.U8(flag))
        return reader.Error();
    if (m_sessionState)
        m_sessionState->SetNameDataFlag(flag != 0 ? 1 : 0);
    CLoginNMNotifyObj object;
    object.SetValueB(valueB);
    object.SetName1(name1);
    object.SetName2(name2);
    object.SetValueC(valueC);
    object.SetValueA(valueA);
    NotifyEvent(NotifyKindForResult(result), CAT_LOGIN_NM, 0, result, &object);
    return kMsgOk;
}

int CMvSocket::DecodePrelogin(const char* data, int length)
{
    CMsgReader reader(data, length);
    SMsgHeader header;
    if (ReadPushHeader(reader, header) != kMsgOk || header.sub != kPreloginSub)
        return kMsgShort;
    uint32_t valueA = 0;
    int8_t valueB = 0;
    uint32_t valueC = 0;
    uint16_t textBytes = 0;
    char text[kPreloginMaxTextBytes + 1];
    memset(text, 0, sizeof text);
    if (!reader.U16(header.sequence) || !reader.I16(header.result) || !reader.U32(valueA) || !reader.I8(valueB) ||
        !reader.U32(valueC) || !reader.U16(textBytes) || !reader.Bounded(textBytes, kPreloginMaxTextBytes) ||
        !reader.Bytes(text, textBytes))
        return reader.Error();
    CLocalizeZrPreloginObj object;
    object.SetValueA(valueA);
    object.SetValueB(valueB);
    object.SetValueC(valueC);
    CStringW wide;
    Utf8ToWide(text, wide, textBytes);
    object.SetText(wide);
    NotifyEvent(NotifyKindForResult(header.result), CAT_PRELOGIN, kPreloginSub, header.result, &object);
    return kMsgOk;
}

int CMvSocket::SendLogin2(uint16_t value)
{
    char buffer[kLogin2RequestBytes];
    CMsgWriter writer(buffer, sizeof buffer);
    writer.U8(CAT_LOGIN2);
    writer.U16(static_cast<uint16_t>(NextSequence()));
    writer.U16(value);
    StampRequestTime();
    return Send(writer.Data(), writer.Length()) ? 1 : 0;
}

// The two texts are the sealed login texts the caller opened; a third, empty
// text follows them.
int CMvSocket::SendPrelogin1(const char* text1, const char* text2)
{
    char buffer[kPreloginRequestMaxBytes];
    CMsgWriter writer(buffer, sizeof buffer);
    writer.RequestHeader(CAT_PRELOGIN, kPreloginSub, static_cast<uint16_t>(NextSequence()));
    const char* texts[] = {text1 ? text1 : "", text2 ? text2 : "", ""};
    for (const char* text : texts) {
        const size_t bytes = strlen(text);
        if (bytes >= static_cast<size_t>(kPreloginRequestMaxBytes) ||
            !writer.Bytes(text, static_cast<int>(bytes)) || !writer.U8(0))
            return -1;
    }
    StampRequestTime();
    return Send(writer.Data(), writer.Length()) ? 1 : 0;
}
