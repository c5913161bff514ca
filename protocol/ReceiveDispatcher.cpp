// The receive side of the game socket: every received game message goes by
// its category byte to that category's decoder; bundles (category 99) are
// unpacked here and each entry dispatched in turn.
#include "protocol/MvSocket.h"

#include "protocol/GameCategories.h"
#include "protocol/MessageConventions.h"

namespace {

typedef int (CMvSocket::*PFN_DECODE)(const char* data, int length);

const int kBundleEntryHeaderBytes = 2;

struct SCategoryRoute {
    uint8_t category;
    PFN_DECODE decode;
};

// Every category the server sends on this socket. Categories whose decoders
// are not in the client yet all point at RefuseUndecodedCategory; each gets
// its own decoder here as it is written. Bundles and notices are handled by
// the dispatcher itself.
const SCategoryRoute* CategoryRoutes(int* count)
{
    static const SCategoryRoute routes[] = {
        {CAT_LOGIN, &CMvSocket::DecodeLogin},
        {CAT_LOGIN2, &CMvSocket::DecodeLogin2},
        {CAT_PING, &CMvSocket::DecodePing},
        {CAT_LOGIN_NM, &CMvSocket::DecodeLoginNm},
        {CAT_CHARACTER, &CMvSocket::DecodeCharacter},
        {CAT_CHAT, &CMvSocket::RefuseUndecodedCategory},
        {CAT_PARTY, &CMvSocket::RefuseUndecodedCategory},
        {CAT_SEA_BATTLE, &CMvSocket::RefuseUndecodedCategory},
        {CAT_FIELD, &CMvSocket::DecodeField},
        {CAT_MAIL, &CMvSocket::RefuseUndecodedCategory},
        {CAT_TRADE, &CMvSocket::RefuseUndecodedCategory},
        {CAT_COMMAND, &CMvSocket::RefuseUndecodedCategory},
        {CAT_LAND_BATTLE_CMD, &CMvSocket::RefuseUndecodedCategory},
        {CAT_FRIEND, &CMvSocket::RefuseUndecodedCategory},
        {CAT_COMPANY, &CMvSocket::RefuseUndecodedCategory},
        {CAT_EVENT, &CMvSocket::RefuseUndecodedCategory},
        {CAT_CARD_POKER_CMD, &CMvSocket::RefuseUndecodedCategory},
        {CAT_DISCOVERY_CARD, &CMvSocket::RefuseUndecodedCategory},
        {CAT_SCHOOL, &CMvSocket::RefuseUndecodedCategory},
        {CAT_SESSION, &CMvSocket::RefuseUndecodedCategory},
        {CAT_ARENA_CMD, &CMvSocket::RefuseUndecodedCategory},
        {CAT_GM, &CMvSocket::RefuseUndecodedCategory},
        {CAT_PRELOGIN, &CMvSocket::DecodePrelogin},
        {CAT_CHARA_STATE, &CMvSocket::DecodeCharaState},
        {CAT_FIELD_OBJECT, &CMvSocket::DecodeFieldObject},
        {CAT_CHAT_LINE, &CMvSocket::RefuseUndecodedCategory},
        {CAT_PARTY_STATE, &CMvSocket::RefuseUndecodedCategory},
        {CAT_BATTLE_FIELD, &CMvSocket::RefuseUndecodedCategory},
        {CAT_GM_PUSH, &CMvSocket::RefuseUndecodedCategory},
        {CAT_REPLY, &CMvSocket::DecodeReply},
        {CAT_UI_RECORD, &CMvSocket::RefuseUndecodedCategory},
        {CAT_USER, &CMvSocket::RefuseUndecodedCategory},
        {CAT_EVENT_NPC, &CMvSocket::RefuseUndecodedCategory},
        {CAT_MASTER_PUPIL, &CMvSocket::RefuseUndecodedCategory},
        {CAT_LAND_BATTLE, &CMvSocket::RefuseUndecodedCategory},
        {CAT_115, &CMvSocket::RefuseUndecodedCategory},
        {CAT_CARD_POKER, &CMvSocket::RefuseUndecodedCategory},
        {CAT_COMPANY_NAMES, &CMvSocket::RefuseUndecodedCategory},
        {CAT_CARD_BATTLE, &CMvSocket::RefuseUndecodedCategory},
        {CAT_SCHOOL2, &CMvSocket::RefuseUndecodedCategory},
        {CAT_SESSION_STATE, &CMvSocket::RefuseUndecodedCategory},
        {CAT_CHAT2, &CMvSocket::RefuseUndecodedCategory},
        {CAT_DECK_BATTLE, &CMvSocket::RefuseUndecodedCategory},
        {CAT_ARENA, &CMvSocket::RefuseUndecodedCategory},
        {CAT_GANADOR, &CMvSocket::RefuseUndecodedCategory},
        {CAT_FANTASY_SEA, &CMvSocket::RefuseUndecodedCategory},
        {CAT_CHATSV_INFO, &CMvSocket::RefuseUndecodedCategory},
    };
    *count = static_cast<int>(sizeof routes / sizeof routes[0]);
    return routes;
}

// One slot per category byte; empty slots are unknown categories.
struct SDispatchTable {
    PFN_DECODE decode[256];
    SDispatchTable()
    {
        for (PFN_DECODE& d : decode)
            d = nullptr;
        int count = 0;
        const SCategoryRoute* routes = CategoryRoutes(&count);
        for (int i = 0; i < count; ++i)
            decode[routes[i].category] = routes[i].decode;
    }
};

const SDispatchTable& DispatchTable()
{
    static const SDispatchTable table;
    return table;
}

// Keeps the nesting depth of the bundle being unpacked, also on early returns.
class CDepthGuard {
public:
    explicit CDepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~CDepthGuard() { --m_depth; }

private:
    int& m_depth;
};

} // namespace

int CMvSocket::RefuseUndecodedCategory(const char* data, int length)
{
    (void)data;
    (void)length;
    return kMsgShort;
}

int CMvSocket::OnGameMessage(const char* data, int length)
{
    if (!data || length < 1)
        return kMsgShort;
    const uint8_t category = static_cast<uint8_t>(data[0]);
    if (category == CAT_BUNDLE)
        return UnpackBundle(data, length);
    if (category == CAT_NOTICE)
        return OnNoticeRecord(data, length);
    const PFN_DECODE decode = DispatchTable().decode[category];
    if (!decode)
        return kMsgShort;
    return (this->*decode)(data, length);
}

// Entries are delivered in order; the first failing entry ends the unpacking
// with its result, and those before it stay delivered. An entry is handed on
// in place: decoders read only within the length they are given.
int CMvSocket::UnpackBundle(const char* data, int length)
{
    if (length <= 1)
        return 1;
    if (m_bundleDepth >= kMaxBundleDepth)
        return kMsgShort;
    CDepthGuard guard(m_bundleDepth);
    int pos = 1;
    for (;;) {
        if (pos + kBundleEntryHeaderBytes > length)
            return kMsgShort;
        const int entry = (static_cast<uint8_t>(data[pos]) << 8) | static_cast<uint8_t>(data[pos + 1]);
        pos += kBundleEntryHeaderBytes;
        if (entry > kMaxReceivedEntryBytes)
            return kMsgCountTooLarge;
        if (entry > length - pos)
            return kMsgShort;
        if (entry > 0) {
            const int result = OnGameMessage(data + pos, entry);
            if (result < 0)
                return result;
        }
        pos += entry;
        if (pos >= length)
            return 1;
    }
}
