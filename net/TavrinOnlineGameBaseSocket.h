// The client's connection to the game's servers, in one of three modes:
// 1 system records (no cipher), 2 game messages in bundles (Blowfish, 8-byte
// key), 3 authentication records (Blowfish, 16-byte key). Every connection
// event reaches the subclass through NotifyEvent.
#pragma once

#include <string>

#include "net/CheckVerInfo.h"
#include "net/VceSocket.h"

class CTavrinOnlineGameBaseSocket : public CVceSocket {
    DECLARE_DYNAMIC(CTavrinOnlineGameBaseSocket)
public:
    enum EMode { kModeSystem = 1, kModeGame = 2, kModeAuth = 3 };
    enum EEvent {
        kEventConnected = 0,
        kEventConnectFailed = 1,
        kEventClosed = 2,
        kEventSendFailed = 3,
        kEventGameMessage = 4,
        kEventFailedReply = 5,
        kEventSystemRecord = 6,
        kEventNotice = 7,
        kEventAuthRecord = 8,
    };
    static constexpr uint8_t kFlagModeMask = 0x0F;
    static constexpr uint8_t kFlagUrgent = 0x10;
    static constexpr uint8_t kFlagQuiet = 0x40;
    static constexpr int kReceiveBufferBytes = 65537;

    CTavrinOnlineGameBaseSocket();
    virtual ~CTavrinOnlineGameBaseSocket();

    // CVceSocket
    virtual void Close() override;
    virtual void Run(int n) override;
    virtual const char* GetHost() override { return m_host.c_str(); }
    virtual unsigned GetPort() override { return m_port; }
    virtual int GetReadBufferSize() override { return 0x9000; }
    virtual int GetWriteBufferSize() override { return 0x9000; }
    virtual uint32_t GetCipherFlags() override { return m_cipherFlags; }
    virtual int GetKeyLength() override { return static_cast<int>(m_keyLength); }
    virtual BOOL Send(const void* data, int length) override;
    virtual void OnConnect(int code) override { OnConnectResult(code); }
    virtual void OnConnectionError(int code) override { OnSendFailed(code, 0); }
    virtual int OnRecord(const char* data, int length) override;
    virtual void OnClose(int code) override;

    // This class's own operations.
    virtual int Init();
    virtual int FlushQueue();
    virtual int NotifyEvent(int kind, int category, int sub, int code, void* data) = 0;
    virtual void OnConnectResult(int code);
    virtual void OnDisconnected(int code);
    virtual void OnSendFailed(int code, int extra);
    virtual int OnSystemRecord(const char* data, int length);
    virtual int OnAuthRecord(const char* data, int length);
    virtual int OnGameMessage(const char* data, int length);
    virtual int OnNoticeRecord(const char* data, int length);
    virtual int SendPing() { return 0; }
    virtual uint32_t GetGameCipherFlags() { return VCE_BLOCK_CIPHER_BLOWFISH; }
    virtual uint32_t GetGameKeyLength() { return 8; }
    virtual int GetBundleSize() { return 1024; }
    virtual int BeginBundle() { return 0; }
    virtual int AppendToBundle(const void* data, int length);

    int Connect(const char* host, uint16_t port, int mode);
    void Disconnect();
    int SendKeepAlive();
    void SetBundling(BOOL on);
    int SendSystem20(uint32_t a, uint32_t b);
    int SendSystem23(uint32_t a, uint32_t b);
    // Record 21: a one-entry check, or a list of at most kMaxVersionChecks
    // entries (0 and nothing sent for none; the writer's negative result and
    // nothing sent for more).
    int SendVersionCheck(uint32_t serviceCode, uint32_t first, uint32_t second);
    int SendVersionCheckList(uint32_t serviceCode, const CArray<CCheckVerInfo, CCheckVerInfo&>& checks);
    static int PackVersionCheck(char* buffer, int size, uint32_t serviceCode, const CArray<CCheckVerInfo, CCheckVerInfo&>& checks);
    static constexpr int kVersionCheckBytes = 512;
    int SendAuth12(uint32_t a, const char* text, uint32_t c, uint32_t b);
    int SendAuth13(uint32_t a, const char* text, uint32_t c, uint32_t b);

    // Authentication records; each returns the bytes written or a negative field error.
    static int PackAuth12(char* buffer, int size, uint32_t a, const char* text, uint32_t c, uint32_t b);
    static int PackAuth13(char* buffer, int size, uint32_t a, const char* text, uint32_t c, uint32_t b);
    // Server replies: 0 with the result, or negative for a wrong type or a short record.
    static int UnpackAuth10(const char* data, int length, int32_t* result);
    static int UnpackAuth11(const char* data, int length, int32_t* result);
    static int UnpackAuth12(const char* data, int length, int32_t* result);
    static int UnpackAuth13(const char* data, int length, int32_t* result);

    int GetMode() const { return m_flags & kFlagModeMask; }
    uint8_t GetFlags() const { return m_flags; }
    BOOL IsUrgent() const { return (m_flags & kFlagUrgent) != 0; }
    BOOL IsAlive() const { return m_alive != 0; }
    int GetBundleFill() const { return m_bundleFill; }

protected:
    // The version check and world list records (types 30, 31, 34, 36, 37) are
    // read by the version-check code; without it they are refused.
    virtual int OnVersionRecord(const char* data, int length);

    char* BundleBuffer() { return m_bundle; }
    void SetBundleFill(int fill) { m_bundleFill = fill; }
    char* ReceiveBuffer() { return m_receive; }

private:
    int SendRecord(const char* data, int length);

    uint8_t m_flags;
    std::string m_host;
    uint16_t m_port;
    uint32_t m_cipherFlags;
    uint32_t m_keyLength;
    char* m_receive;
    uint32_t m_alive;
    char* m_bundle;
    int m_bundleFill;
};
