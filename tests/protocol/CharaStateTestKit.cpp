#include "tests/protocol/CharaStateTestKit.h"

#include <algorithm>

namespace {

// The sub-commands that hand over a value or nothing in the object's place.
bool CarriesNoObject(int sub)
{
    static const int kSubs[] = {86, 107, 125, 141, 99, 115, 118, 120, 124, 127, 128, 129, 130, 134, 140, 165,
                                101, 102, 116, 117, 136, 138, 169, 170};
    return std::find(std::begin(kSubs), std::end(kSubs), sub) != std::end(kSubs);
}

} // namespace

int CStateProbe::OnSocketEvent(int kind, int category, int sub, int code, void* data)
{
    SStateEvent event = {kind, category, sub, code, reinterpret_cast<intptr_t>(data), std::string()};
    const bool carriesObject = data && (category != 101 || !CarriesNoObject(sub));
    if (carriesObject) {
        const CObject* object = static_cast<const CObject*>(data);
        event.className = object->GetRuntimeClass()->m_lpszClassName;
        if (inspect)
            inspect(*object);
    }
    events.push_back(event);
    return 0;
}

int CStateProbe::Decode(const std::string& message)
{
    return socket.OnGameMessage(message.data(), static_cast<int>(message.size()));
}

void ExpectStateRow(const SStateRow& row)
{
    SCOPED_TRACE(row.what);
    const int sub = static_cast<uint8_t>(row.message.Str().at(1));
    CStateProbe probe;
    bool checked = false;
    probe.inspect = [&](const CObject& object) {
        checked = true;
        if (row.check)
            row.check(object);
    };
    EXPECT_EQ(0, probe.Decode(row.message.Str()));
    ASSERT_EQ(1u, probe.events.size());
    const SStateEvent& e = probe.events[0];
    EXPECT_EQ(4, e.kind);
    EXPECT_EQ(101, e.category);
    EXPECT_EQ(sub, e.sub);
    EXPECT_EQ(0, e.code);
    EXPECT_EQ(std::string(row.className), e.className);
    EXPECT_TRUE(checked);
    if (row.minimal) {
        probe.Reset();
        EXPECT_EQ(-1, probe.Decode(row.message.Cut(row.message.Length() - 1))) << "one byte short";
        EXPECT_TRUE(probe.events.empty());
    }
}
