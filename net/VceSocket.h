// Base class of every client connection object: owns one connection of the
// connection kit and turns the kit's callbacks into virtual calls.
#pragma once

#include "net/vce/vce.h"

// The socket's kit connection and its record framing.
struct VceConnBlock {
    tcpcontext_t* tcpcontext;
    conn_t* conn;
    uint32_t serial;
    vce_parser_fn reader;
    vce_record_writer_fn writer;
    int headerSize;
    // Settings the context was created with: a connect with other settings
    // (another mode) needs a new context.
    int ctxReadBufferSize;
    int ctxWriteBufferSize;
    int ctxTimeoutSec;
    uint32_t ctxCipherFlags;
    int ctxKeyLength;
};

class CVceSocket : public CObject {
    DECLARE_DYNAMIC(CVceSocket)
public:
    enum EState { kStateIdle = 0, kStateConnecting = 1, kStateConnected = 2, kStateClosed = 3 };

    CVceSocket();
    virtual ~CVceSocket();

    virtual BOOL CreateConnection(int writerKind, int readerKind);
    virtual void Close();
    virtual void Run(int n);
    virtual void PollConnect();
    virtual const char* GetHost() { return nullptr; }
    virtual unsigned GetPort() { return 0; }
    virtual int GetTimeoutSeconds() { return 120; }
    virtual int GetReadBufferSize() { return 4096; }
    virtual int GetWriteBufferSize() { return 4096; }
    virtual uint32_t GetCipherFlags() { return 0; }
    virtual int GetKeyLength() { return 0; }
    virtual int GetRecordsPerPoll() { return 1; }
    virtual void OnConnecting() {}
    virtual BOOL Send(const void* data, int length);
    virtual void OnConnect(int code) { (void)code; }
    virtual void OnConnectionError(int code) { (void)code; }
    virtual int GetConnectOkCode() { return 0; }
    virtual int GetConnectFailCode() { return -1; }
    virtual int OnRecord(const char* data, int length);
    virtual void OnClose(int code);

    BOOL Connect();
    BOOL CloseConnection();
    void ReleaseContext();
    uint32_t GetState() const { return m_state; }
    const VceConnBlock* GetConnBlock() const { return m_block; }

    static BOOL StartKit(int connections, int hashTables);
    static void StopKit();
    static BOOL IsKitStarted() { return s_kitStarted; }
    static int GetLastError() { return s_lastError; }

    static int OnConnRecord(conn_t* conn, uint32_t serial, const char* data, int length);
    static int OnConnClosed(conn_t* conn, uint32_t serial, int reason);
    // Close code handed to OnClose for a kit close reason.
    static int CloseCodeFromReason(int reason);

protected:
    VceConnBlock* m_block;
    uint32_t m_state;

    static BOOL s_kitStarted;
    static int s_lastError;

private:
    bool ContextMatchesSettings();
};
