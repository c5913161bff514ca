// The field messages: the field reply (category 14, sub-command 1) for every
// kind part, its optional tail and its value list; the field-object reply
// (14/2) and push (103/1); the two field requests. Messages are written byte
// by byte from the reply layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "protocol/FieldMessages.h"
#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "protocol/objects/CharaStateObjects.h"
#include "tests/protocol/MvSocketTestKit.h"
#include "tests/protocol/WireBytes.h"

namespace {

// Everything a raised field or field-object object holds, written out while
// the object lives.
std::string DescribeField(const CFieldNotifyObj& f)
{
    char line[512];
    const CArray<int, int>& values = f.GetValues();
    snprintf(line, sizeof line,
             "id:%x kind:%d PQRS:%u,%u,%u,%u flags:%u%u%u%u K:%x B:%x A:%u D:%x C:%u UV:%u,%u,%u L:%x text:%ls "
             "Y:%d,%u,%u,%x E:%u T:%d Y5:%d W:%d n:%d",
             f.GetValue1(), static_cast<int>(f.GetValue2()), f.GetByte1(), f.GetByte2(), f.GetByte3(), f.GetByte4(),
             f.GetSix(0), f.GetSix(1), f.GetSix(2), f.GetSix(3), f.GetSix(4), f.GetSix(5), f.GetByte5(),
             f.GetValue3(), f.GetByte6(), f.GetFlag(), f.GetByte7(), f.GetByte8(), f.GetValue4(),
             static_cast<const wchar_t*>(f.GetText()), static_cast<int>(f.GetValue5()), f.GetByte9(), f.GetByte10(),
             f.GetShort(), f.GetByte11(), static_cast<int>(f.GetValue6()), static_cast<int>(f.GetValue7()),
             f.GetSigned(), static_cast<int>(values.GetSize()));
    std::string out = line;
    for (INT_PTR i = 0; i < values.GetSize() && i < 3; ++i)
        out += " " + std::to_string(values[i]);
    return out;
}

// Two decimals, and no "-0.00" for a component that is a rounding away from 0.
float Round2(float v)
{
    return std::round(v * 100.0f) / 100.0f + 0.0f;
}

std::string DescribeObject(const CFieldObjectNotifyObj& o)
{
    char line[256];
    const D3DXVECTOR4& p = o.GetPosition();
    const D3DXVECTOR4& d = o.GetFacing();
    snprintf(line, sizeof line, "id:%x small:%d pos:%.1f,%.1f,%.1f,%.1f dir:%.2f,%.2f,%.2f,%.2f sizes:%.1f,%.1f value:%x number:%d flags:%u,%u",
             o.GetObjectId(), o.GetValue(), p.x, p.y, p.z, p.w, Round2(d.x), Round2(d.y), Round2(d.z), Round2(d.w),
             o.GetScalar1(), o.GetScalar2(), o.GetValue2(), o.GetValue3(), o.GetFlag1(), o.GetFlag2());
    return line;
}

struct SRaised {
    int kind, category, sub, code;
    std::string what;
};

class CFieldSink : public IMvSocketEvents {
public:
    int OnSocketEvent(int kind, int category, int sub, int code, void* data) override
    {
        const CObject* object = static_cast<const CObject*>(data);
        std::string what;
        if (object && object->IsKindOf(RUNTIME_CLASS(CFieldNotifyObj))) {
            const CFieldNotifyObj* field = static_cast<const CFieldNotifyObj*>(object);
            what = "result:" + std::to_string(static_cast<int16_t>(field->GetResult())) +
                   " seq:" + std::to_string(field->GetSequence()) + " " + DescribeField(*field);
        } else if (object && object->IsKindOf(RUNTIME_CLASS(CFieldObjectNotifyObj))) {
            what = DescribeObject(*static_cast<const CFieldObjectNotifyObj*>(object));
        }
        raised.push_back({kind, category, sub, code, what});
        return 0;
    }
    std::vector<SRaised> raised;
};

struct SBench {
    SBench() { socket.SetEventSink(&sink); }
    int Decode(const std::string& m)
    {
        sink.raised.clear();
        return socket.OnGameMessage(m.data(), static_cast<int>(m.size()));
    }
    CMvSocket socket;
    CFieldSink sink;
};

const uint32_t kField = 0x00C80001;

// [14][1][seq 0x0102][result 1][field id][kind] and the kind part.
CWire FieldHead(int kind)
{
    CWire w;
    w.U8(14).U8(1).U16(0x0102).U16(1).U32(kField).U8(kind);
    return w;
}

// A 3, B 0x0B0B0B0B, C 4, D 0x0D0D0D0D and the ids.
CWire CommonTail(CWire w, std::vector<uint32_t> ids = {0x100, 0x2000001})
{
    w.U8(3).U32(0x0B0B0B0B).U8(4).U32(0x0D0D0D0D).U16(static_cast<int>(ids.size()));
    for (uint32_t id : ids)
        w.U32(id);
    return w;
}

// The common part of every description of a successful reply.
const std::string kCommon = "B:b0b0b0b A:3 D:d0d0d0d C:4";

std::string Expect(const std::string& head, const std::string& rest)
{
    return "result:1 seq:258 id:c80001 " + head + " " + kCommon + " " + rest;
}

} // namespace

TEST(FieldDecoderTest, FieldReplyFillsTheFieldsOfItsKindPartAndKeepsTheOthers)
{
    const std::string ids = "n:2 256 33554433";
    struct SRow {
        const char* what;
        std::string message;
        std::string expected;
    } rows[] = {
        {"kind 0: flag bits, K, S",
         CommonTail(FieldHead(0).U8(0x0A).U32(0x11223344).U8(0x55)).Str(),
         Expect("kind:0 PQRS:0,7,0,85 flags:0101 K:11223344",
                "UV:0,0,0 L:0 text: Y:0,0,0,0 E:0 T:0 Y5:0 W:-1 " + ids)},
        {"kind 1: P, Q, R, signed T, S",
         CommonTail(FieldHead(1).U8(1).U8(2).U8(3).U8(0xFE).U8(9)).Str(),
         Expect("kind:1 PQRS:1,2,3,9 flags:0000 K:0", "UV:0,0,0 L:0 text: Y:0,0,0,0 E:0 T:-2 Y5:0 W:-1 " + ids)},
        {"kind 2 as kind 1",
         CommonTail(FieldHead(2).U8(4).U8(5).U8(6).U8(0x7F).U8(8)).Str(),
         Expect("kind:2 PQRS:4,5,6,8 flags:0000 K:0", "UV:0,0,0 L:0 text: Y:0,0,0,0 E:0 T:127 Y5:0 W:-1 " + ids)},
        {"kind 6 as kind 1, then E",
         CommonTail(FieldHead(6).U8(0).U8(0).U8(0).U8(0).U8(0)).U8(0x42).Str(),
         Expect("kind:6 PQRS:0,0,0,0 flags:0000 K:0", "UV:0,0,0 L:0 text: Y:0,0,0,0 E:66 T:0 Y5:0 W:-1 " + ids)},
        {"kind 4: the text",
         CommonTail(FieldHead(4).Text("Harbour")).Str(),
         Expect("kind:4 PQRS:0,7,0,0 flags:0000 K:0", "UV:0,0,0 L:0 text:Harbour Y:0,0,0,0 E:0 T:0 Y5:0 W:-1 " + ids)},
        {"kind 11 ending after its values: no block, E 0",
         CommonTail(FieldHead(11).U32(0x0C0C0C0C).Text("Cave")).Str(),
         Expect("kind:11 PQRS:0,7,0,0 flags:0000 K:0",
                "UV:0,0,0 L:c0c0c0c text:Cave Y:0,0,0,0 E:0 T:0 Y5:0 W:-1 " + ids)},
        {"kind 11 with its block and E",
         CommonTail(FieldHead(11).U32(0x0C0C0C0C).Text("Cave")).U8(0xFD).U8(5).U8(3).U16(0x1234).U8(0xFF).U8(9).Str(),
         Expect("kind:11 PQRS:0,7,0,0 flags:0000 K:0",
                "UV:0,0,0 L:c0c0c0c text:Cave Y:-3,5,3,1234 E:9 T:0 Y5:-1 W:-1 " + ids)},
        {"kind 11 with its block, no E",
         CommonTail(FieldHead(11).U32(1).Text("")).U8(1).U8(2).U8(3).U16(4).U8(5).Str(),
         Expect("kind:11 PQRS:0,7,0,0 flags:0000 K:0", "UV:0,0,0 L:1 text: Y:1,2,3,4 E:0 T:0 Y5:5 W:-1 " + ids)},
        {"kind 13: U, V",
         CommonTail(FieldHead(13).U8(1).U8(2)).Str(),
         Expect("kind:13 PQRS:0,7,0,0 flags:0000 K:0", "UV:1,2,0 L:0 text: Y:0,0,0,0 E:0 T:0 Y5:0 W:-1 " + ids)},
        {"kind 21: U, V, S",
         CommonTail(FieldHead(21).U8(1).U8(2).U8(3)).Str(),
         Expect("kind:21 PQRS:0,7,0,3 flags:0000 K:0", "UV:1,2,0 L:0 text: Y:0,0,0,0 E:0 T:0 Y5:0 W:-1 " + ids)},
        {"kind 24: U, V, S, signed W",
         CommonTail(FieldHead(24).U8(1).U8(2).U8(3).U8(0xFB)).Str(),
         Expect("kind:24 PQRS:0,7,0,3 flags:0000 K:0", "UV:1,2,0 L:0 text: Y:0,0,0,0 E:0 T:0 Y5:0 W:-5 " + ids)},
        {"kind 3 has no kind part: A at offset 11 (23 bytes)",
         CommonTail(FieldHead(3), {}).Str(),
         Expect("kind:3 PQRS:0,7,0,0 flags:0000 K:0", "UV:0,0,0 L:0 text: Y:0,0,0,0 E:0 T:0 Y5:0 W:-1 n:0")},
        {"kind byte 0xFF is kind -1 with no kind part, a trailing byte is E",
         CommonTail(FieldHead(0xFF), {7}).U8(1).Str(),
         Expect("kind:-1 PQRS:0,7,0,0 flags:0000 K:0", "UV:0,0,0 L:0 text: Y:0,0,0,0 E:1 T:0 Y5:0 W:-1 n:1 7")},
    };
    for (const SRow& row : rows) {
        SBench bench;
        ASSERT_EQ(kMsgOk, bench.Decode(row.message)) << row.what;
        ASSERT_EQ(1u, bench.sink.raised.size()) << row.what;
        const SRaised& r = bench.sink.raised[0];
        EXPECT_EQ(kNotifyMessage, r.kind) << row.what;
        EXPECT_EQ(14, r.category) << row.what;
        EXPECT_EQ(1, r.sub) << row.what;
        EXPECT_EQ(1, r.code) << row.what;
        EXPECT_EQ(row.expected, r.what) << row.what;
    }
    EXPECT_EQ(23, CommonTail(FieldHead(3), {}).Length());
}

TEST(FieldDecoderTest, FieldReplyRefusesShortPartsCountsAndPartialKind11Blocks)
{
    const CWire kind11 = CommonTail(FieldHead(11).U32(1).Text("Cave"));
    CWire many = CommonTail(FieldHead(3), {});
    many = CWire().Raw(many.Cut(many.Length() - 2));
    CWire bound = many;
    bound.U16(4096);
    for (int i = 0; i < 4096; ++i)
        bound.U32(static_cast<uint32_t>(i));
    CWire over = many;
    over.U16(4097);
    CWire twoOfOne = many;
    twoOfOne.U16(2).U32(5);
    struct SRow {
        const char* what;
        std::string message;
        int expected;
    } rows[] = {
        {"4096 values accepted", bound.Str(), kMsgOk},
        {"4097 refused before any id", over.Str(), kMsgCountTooLarge},
        {"count 2 with one id", twoOfOne.Str(), kMsgShort},
        {"kind 11 and 1 more byte", CWire(kind11).U8(1).Str(), kMsgShort},
        {"kind 11 and 3 more bytes", CWire(kind11).U8(1).U8(2).U8(3).Str(), kMsgShort},
        {"kind 11 and 5 more bytes", CWire(kind11).U8(1).U8(2).U8(3).U8(4).U8(5).Str(), kMsgShort},
        {"kind 4 text without its end", FieldHead(4).Raw("Harb").Str(), kMsgShort},
        {"sub-command 0", CWire().U8(14).U8(0).U16(1).U16(1).Str(), kMsgShort},
        {"sub-command 3", CWire().U8(14).U8(3).U16(1).U16(1).Str(), kMsgShort},
    };
    for (const SRow& row : rows) {
        SBench bench;
        EXPECT_EQ(row.expected, bench.Decode(row.message)) << row.what;
        EXPECT_EQ(row.expected == kMsgOk ? 1u : 0u, bench.sink.raised.size()) << row.what;
    }
    // Every cut of a full reply of each kind part is short, not accepted.
    const std::string full[] = {
        CommonTail(FieldHead(0).U8(1).U32(2).U8(3)).Str(),
        CommonTail(FieldHead(1).U8(1).U8(2).U8(3).U8(4).U8(5)).Str(),
        CommonTail(FieldHead(11).U32(1).Text("C")).Str(),
        CommonTail(FieldHead(24).U8(1).U8(2).U8(3).U8(4)).Str(),
    };
    for (const std::string& message : full) {
        for (size_t n = 0; n < message.size(); ++n) {
            SBench bench;
            EXPECT_EQ(kMsgShort, bench.Decode(message.substr(0, n))) << Hex(message) << " cut to " << n;
            EXPECT_TRUE(bench.sink.raised.empty());
        }
    }
}

TEST(FieldDecoderTest, FailedFieldReplyCarriesOnlyResultAndSequence)
{
    SBench bench;
    EXPECT_EQ(kMsgShort, bench.Decode(CWire().U8(14).U8(1).U16(7).U8(0xFB).Str()));
    ASSERT_EQ(kMsgOk, bench.Decode(CWire().U8(14).U8(1).U16(7).U16(0xFBEC).Str()));
    ASSERT_EQ(1u, bench.sink.raised.size());
    EXPECT_EQ(kNotifyFailedReply, bench.sink.raised[0].kind);
    EXPECT_EQ(-1044, bench.sink.raised[0].code);
    EXPECT_EQ("result:-1044 seq:7 id:0 kind:0 PQRS:0,7,0,0 flags:0000 K:0 B:0 A:0 D:0 C:0 UV:0,0,0 L:0 text: "
              "Y:0,0,0,0 E:0 T:0 Y5:0 W:-1 n:0",
              bench.sink.raised[0].what);
    // A failed reply's body, whatever it holds, is not read.
    ASSERT_EQ(kMsgOk, bench.Decode(CWire().U8(14).U8(1).U16(7).U16(0xFFFF).U8(1).Str()));
    EXPECT_EQ(kNotifyFailedReply, bench.sink.raised[0].kind);
}

TEST(FieldDecoderTest, FieldObjectReplyAndPush)
{
    // id, x 258, z "none", sizes 5 and 0, height 3, direction 45 (+x),
    // small -2, value, flags 1 and 2.
    const CWire object = CWire()
                             .U8(14).U8(2).U16(0x0102).U16(1)
                             .U32(0x0A0B0C0D).U8(0).U8(1).U8(2).Fill(3, 0xFF).U8(0).U8(0).U8(5).Fill(3, 0)
                             .U32(3).U8(45).U8(0xFE).U32(0x01020304).U8(1).U8(2);
    const std::string kObject = "id:a0b0c0d small:-2 pos:2580.0,30.0,-10.0,1.0 dir:1.00,0.00,0.00,0.00 "
                                "sizes:50.0,0.0 value:1020304 number:%d flags:1,0";
    auto with = [&](int number) {
        char line[256];
        snprintf(line, sizeof line, kObject.c_str(), number);
        return std::string(line);
    };
    CWire failed = object;
    std::string failedBytes = failed.Str();
    failedBytes[4] = 0;
    failedBytes[5] = 0;
    struct SRow {
        const char* what;
        std::string message;
        int expected;
        int kind, category, sub, code;
        std::string raised;
    } rows[] = {
        {"34 bytes: number 0", object.Str(), kMsgOk, kNotifyMessage, 14, 2, 1, with(0)},
        {"35 bytes: number from offset 34", CWire(object).U8(0xF0).Str(), kMsgOk, kNotifyMessage, 14, 2, 1, with(-16)},
        {"33 bytes", object.Cut(33), kMsgShort, 0, 0, 0, 0, ""},
        {"failed, read in full", failedBytes, kMsgOk, kNotifyFailedReply, 14, 2, 0, with(0)},
        {"failed and short", failedBytes.substr(0, 10), kMsgShort, 0, 0, 0, 0, ""},
        {"103/1: the id only", CWire().U8(103).U8(1).U32(0x0A0B0C0D).Str(), kMsgOk, kNotifyMessage, 103, 1, 0,
         "id:a0b0c0d small:0 pos:0.0,0.0,0.0,1.0 dir:0.00,0.00,0.00,0.00 sizes:0.0,0.0 value:0 number:0 flags:0,0"},
        {"103/1 of 5 bytes", CWire().U8(103).U8(1).U32(0x0A0B0C0D).Cut(5), kMsgShort, 0, 0, 0, 0, ""},
        {"103/2", CWire().U8(103).U8(2).U32(1).Str(), kMsgShort, 0, 0, 0, 0, ""},
    };
    for (const SRow& row : rows) {
        SBench bench;
        ASSERT_EQ(row.expected, bench.Decode(row.message)) << row.what;
        if (row.expected != kMsgOk) {
            EXPECT_TRUE(bench.sink.raised.empty()) << row.what;
            continue;
        }
        ASSERT_EQ(1u, bench.sink.raised.size()) << row.what;
        const SRaised& r = bench.sink.raised[0];
        EXPECT_EQ(row.kind, r.kind) << row.what;
        EXPECT_EQ(row.category, r.category) << row.what;
        EXPECT_EQ(row.sub, r.sub) << row.what;
        EXPECT_EQ(row.code, r.code) << row.what;
        EXPECT_EQ(row.raised, r.what) << row.what;
    }
}

namespace {

// A socket that keeps what it is asked to send and takes or refuses it.
class CCapturingSocket : public CMvSocket {
public:
    BOOL Send(const void* data, int length) override
    {
        sent.push_back(std::string(static_cast<const char*>(data), static_cast<size_t>(length)));
        return accept ? TRUE : FALSE;
    }
    std::vector<std::string> sent;
    bool accept = true;
};

int DrawSequence99() { return 99; }

} // namespace

TEST(FieldSenderTest, RequestsBytesResultsAndBundling)
{
    CMvSocket::SetSequenceDraw(DrawSequence99);
    struct SRow {
        const char* what;
        bool accept;
        bool second;
        std::string bytes;   // the sequence number is 100: the first after the draw
        int result;
        bool bundles;
    } rows[] = {
        {"14/1 taken", true, false, std::string("\x0E\x01\x00\x64", 4), 1, false},
        {"14/1 refused: 0, not -1", false, false, std::string("\x0E\x01\x00\x64", 4), 0, false},
        {"14/2 taken: bundling on", true, true, std::string("\x0E\x02\x00\x64\x01\x02\x03\x04", 8), 1, true},
        {"14/2 refused: no bundling", false, true, std::string("\x0E\x02\x00\x64\x01\x02\x03\x04", 8), 0, false},
    };
    for (const SRow& row : rows) {
        CCapturingSocket socket;
        socket.Init();
        socket.accept = row.accept;
        const int result = row.second ? SendField2(socket, 0x01020304) : SendField1(socket);
        EXPECT_EQ(row.result, result) << row.what;
        ASSERT_EQ(1u, socket.sent.size()) << row.what;
        EXPECT_EQ(Hex(row.bytes), Hex(socket.sent[0])) << row.what;
        EXPECT_EQ(row.bundles, socket.IsUrgent() != FALSE) << row.what;
        int64_t stamped = 0;
        socket.GetLastRequestTime(stamped);
        EXPECT_GT(stamped, 0) << row.what << ": last-send time";
    }
    CMvSocket::SetSequenceDraw(nullptr);
}
