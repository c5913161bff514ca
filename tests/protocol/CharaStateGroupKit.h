// Shared pieces of the character state group-reader tables: a socket whose
// events are captured and handed to the row's check while the object lives,
// and the table runner (whole message accepted and raised once; one byte
// shorter refused with nothing raised).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"
#include "tests/protocol/WireBytes.h"

typedef int (CMvSocket::*CharaStateGroupReader)(const char* data, int length, int sub);

struct SCharaStateRaise {
    int kind, category, sub, code;
};

class CCharaStateCapture : public IMvSocketEvents {
public:
    int OnSocketEvent(int kind, int category, int sub, int code, void* data) override
    {
        raised.push_back({kind, category, sub, code});
        if (check)
            check(data);
        return 0;
    }

    std::vector<SCharaStateRaise> raised;
    // Runs inside the raise, while the decoder's object is alive.
    std::function<void(const void* object)> check;
};

class CCharaStateGroupSocket {
public:
    explicit CCharaStateGroupSocket(CharaStateGroupReader reader) : m_reader(reader) { m_socket.SetEventSink(&capture); }

    // Decodes an exact-size copy of the bytes; sub is the message's second byte.
    int Decode(const std::string& bytes, std::function<void(const void*)> check = nullptr)
    {
        capture.raised.clear();
        capture.check = std::move(check);
        std::vector<char> copy(bytes.begin(), bytes.end());
        const int sub = bytes.size() > 1 ? static_cast<uint8_t>(bytes[1]) : 0;
        return (m_socket.*m_reader)(copy.data(), static_cast<int>(copy.size()), sub);
    }

    CCharaStateCapture capture;

private:
    CMvSocket m_socket;
    CharaStateGroupReader m_reader;
};

// One sub-command at its minimum length with the check of what it raises.
struct SCharaStateRow {
    const char* name;
    CWire message;
    std::function<void(const void* object)> check;
};

inline CWire CharaState(int sub)
{
    CWire w;
    w.U8(CAT_CHARA_STATE).U8(sub);
    return w;
}

// Each row: accepted and raised once as (4, 101, sub, 0) with the check
// passing; one byte shorter: -1 and nothing raised.
inline void RunMinimumLengthRows(CharaStateGroupReader reader, const std::vector<SCharaStateRow>& rows)
{
    for (const SCharaStateRow& row : rows) {
        SCOPED_TRACE(row.name);
        CCharaStateGroupSocket socket(reader);
        bool checked = false;
        const int sub = static_cast<uint8_t>(row.message.Str()[1]);
        EXPECT_EQ(kMsgOk, socket.Decode(row.message.Str(), [&](const void* object) {
            checked = true;
            row.check(object);
        }));
        ASSERT_EQ(1u, socket.capture.raised.size());
        const SCharaStateRaise& r = socket.capture.raised[0];
        EXPECT_EQ(kNotifyMessage, r.kind);
        EXPECT_EQ(CAT_CHARA_STATE, r.category);
        EXPECT_EQ(sub, r.sub);
        EXPECT_EQ(0, r.code);
        EXPECT_TRUE(checked);

        EXPECT_EQ(kMsgShort, socket.Decode(row.message.Cut(row.message.Length() - 1)));
        EXPECT_TRUE(socket.capture.raised.empty());
    }
}

// A 3-byte map coordinate pair.
inline CWire& MapPair(CWire& w, uint32_t x, uint32_t z)
{
    return w.U8(static_cast<int>(x >> 16)).U16(static_cast<int>(x & 0xFFFF)).U8(static_cast<int>(z >> 16)).U16(static_cast<int>(z & 0xFFFF));
}
