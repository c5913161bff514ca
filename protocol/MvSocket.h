// The game socket: the one connection to the login and game server. On top of
// the base socket it numbers requests, keeps the requests whose replies need
// texts only the request carried, gathers game messages into outgoing
// bundles and dispatches every received message to its category's decoder.
#pragma once

#include "net/TavrinOnlineGameBaseSocket.h"

class CPingTracker;
class IMvSessionState;
class IMvOutlineStore;
struct SCharaMakeRecord;
struct SClientSettings;

// How the socket reaches the application; the application installs itself.
class IMvSocketEvents {
public:
    virtual ~IMvSocketEvents() {}
    // kind, category, sub-command, code, message object (or a value)
    virtual int OnSocketEvent(int kind, int category, int sub, int code, void* data) = 0;
};

class CMvSocket : public CTavrinOnlineGameBaseSocket {
    DECLARE_DYNAMIC(CMvSocket)
public:
    // What a reply handler needs back from its request; senders fill only
    // what their reply uses.
    struct CCmdRequestData {
        CCmdRequestData() : value1(0), value2(0), value3(0) {}
        uint32_t value1;
        uint32_t value2;
        uint32_t value3;
        CStringW text1;
        CStringW text2;
        CStringW text3;
    };
    struct CCmdRequest {
        CCmdRequest() : sequence(0), category(0), sub(0) {}
        uint16_t sequence;
        uint8_t category;
        uint8_t sub;
        CCmdRequestData data;
    };

    static constexpr int kBundleBytes = 1024;
    // A received bundle entry holds at most this many bytes.
    static constexpr int kMaxReceivedEntryBytes = 8192;
    // Bundles inside bundles deeper than this are refused: the unpacking
    // recurses, and one hostile record must not exhaust the stack.
    static constexpr int kMaxBundleDepth = 16;

    CMvSocket();
    virtual ~CMvSocket();

    void SetEventSink(IMvSocketEvents* sink) { m_sink = sink; }
    void SetPingTracker(CPingTracker* tracker) { m_pingTracker = tracker; }
    // Tests replace the draw of the first sequence number (0..32767).
    static void SetSequenceDraw(int (*draw)());

    // CVceSocket / CTavrinOnlineGameBaseSocket
    virtual int GetTimeoutSeconds() override { return 600; }
    virtual int Init() override;
    virtual int NotifyEvent(int kind, int category, int sub, int code, void* data) override;
    virtual int OnGameMessage(const char* data, int length) override;
    virtual int SendPing() override;
    virtual int GetBundleSize() override { return kBundleBytes; }
    virtual int BeginBundle() override;
    virtual int AppendToBundle(const void* data, int length) override;

    // Request numbers run 1..32767 and wrap to 1; 0 is never handed out.
    int NextSequence();
    uint16_t GetSequence() const { return m_sequence; }
    int AddCmdRequest(uint16_t sequence, uint8_t category, uint8_t sub, CCmdRequestData& data);
    // 1 with the oldest matching record taken out, 0 (output untouched) when none matches.
    int FindCmdRequest(uint16_t sequence, uint8_t category, uint8_t sub, CCmdRequestData& out);
    INT_PTR GetCmdRequestCount() const { return m_requests.GetCount(); }
    void GetLastRequestTime(int64_t& out) const { out = m_lastRequestTime; }
    // Senders stamp the time just before they hand a request to Send.
    void StampRequestTime();
    UINT GetCodePage() const;
    // The position-pending word: the walk requests set it (-1 walking, 0
    // stopped); a bundle carries the stored position record only while it is
    // above 0.
    int16_t GetPositionPending() const { return m_positionPending; }
    void SetPositionPending(int16_t value) { m_positionPending = value; }

    // Shared decoder of replies that carry only a result.
    int NotifyReplyResult(const char* data, int length);

    // Generic replies (category 108).
    int DecodeReply(const char* data, int length);

    // Where every category goes whose decoder is not in the client yet: it is
    // refused exactly as an unknown category is.
    int RefuseUndecodedCategory(const char* data, int length);

    // Login, leave, ping, pre-login and character selection (categories 1 to 4,
    // 10 and 80; LoginMessages.cpp, CharacterMessages.cpp).
    void SetSessionState(IMvSessionState* state) { m_sessionState = state; }
    IMvSessionState* GetSessionState() const { return m_sessionState; }
    // The outline caches of the game core (none: every cached-copy reply fails).
    void SetOutlineStore(IMvOutlineStore* store) { m_outlineStore = store; }
    IMvOutlineStore* GetOutlineStore() const { return m_outlineStore; }
    CPingTracker* GetPingTracker() const { return m_pingTracker; }
    int DecodeLogin(const char* data, int length);
    int DecodeLogin2(const char* data, int length);
    int DecodePing(const char* data, int length);
    int DecodeLoginNm(const char* data, int length);
    int DecodePrelogin(const char* data, int length);
    int DecodeCharacter(const char* data, int length);
    // The character state channel (category 101): the frame reads the
    // sub-command and hands the message to the reader of its group.
    int DecodeCharaState(const char* data, int length);
    // Group readers; sub is the unsigned sub-command byte. Each answers as
    // the frame does: 0 read and raised, -1 short, -3 a count too large.
    int DecodeCharaStateText(const char* data, int length, int sub);    // texts, movement, actions, signals, logout
    int DecodeCharaStateStatus(const char* data, int length, int sub);  // status updates
    int DecodeCharaStateNotice(const char* data, int length, int sub);  // character notices
    int DecodeCharaStateShip(const char* data, int length, int sub);    // ship courses and ship state
    int DecodeCharaStateSkill(const char* data, int length, int sub);   // skill use, skill lists, quick slots
    int DecodeCharaStateAffair(const char* data, int length, int sub);  // affairs, field values, world objects
    int DecodeCharaStateList(const char* data, int length, int sub);    // id lists, fireworks, companions, notices
    int DecodeCharaStateEvent(const char* data, int length, int sub);   // dungeons, new town, atlas, sea events
    int DecodeCharaStateRange(const char* data, int length, int sub);   // pirates-war and monster ranges, parameters
    // Raises one message of the channel (its object, or a value in its place)
    // to the application; always 0, the result of a message read whole.
    int RaiseCharaState(int sub, void* object);
    // The field (category 14) and field objects (category 103).
    int DecodeField(const char* data, int length);
    int DecodeFieldObject(const char* data, int length);
    int SendLogin2(uint16_t value);
    int SendPrelogin1(const char* text1, const char* text2);
    int SendCharacter1(const SCharaMakeRecord& record, uint32_t value);
    int SendCharacter2(uint32_t characterId, const char* machineId, uint32_t value);
    int SendCharacter3();
    int SendCharacter4(uint32_t characterId);
    int SendCharacter5();
    int SendCharacter6(uint32_t characterId, const wchar_t* text1, const wchar_t* text2, uint8_t byte, uint32_t value);
    int SendCharacter7(uint32_t characterId, const wchar_t* text1, const wchar_t* text2);
    int SendCharacter81(const SClientSettings& settings);
    int SendCharacter82(uint32_t valueA);
    int SendCharacter83(const SClientSettings& settings);
    int SendCharacter84(const uint8_t* settingBytes);
    int SendCharacter98();
    int SendCharacter99();

protected:
    // The version check and world list records of the system connection.
    virtual int OnVersionRecord(const char* data, int length) override;

private:
    int UnpackBundle(const char* data, int length);

    uint16_t m_sequence;
    int64_t m_lastRequestTime;
    int16_t m_positionPending;
    CList<CCmdRequest, CCmdRequest&> m_requests;
    IMvSocketEvents* m_sink;
    CPingTracker* m_pingTracker;
    int m_bundleDepth;
    IMvSessionState* m_sessionState;
    IMvOutlineStore* m_outlineStore;
};
