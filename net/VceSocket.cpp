#include "net/VceSocket.h"

IMPLEMENT_DYNAMIC(CVceSocket, CObject)

BOOL CVceSocket::s_kitStarted = FALSE;
int CVceSocket::s_lastError = 0;

namespace {

const int kStateBufferBytes = sizeof(void*);

struct SFraming {
    vce_record_writer_fn writer;
    vce_parser_fn reader;
    int headerSize;
};
const SFraming kFramings[4] = {
    {vce_write_record_u16, vce_read_record_u16, 2},
    {vce_write_record_u32, vce_read_record_u32, 4},
    {vce_write_record_line, vce_read_record_line, 1},
    {vce_write_record_raw, vce_read_record_raw, 0},
};

CVceSocket* SocketOf(conn_t* conn, uint32_t serial)
{
    int size = 0;
    void* state = vce_conn_get_state_buffer(conn, serial, &size);
    if (!state || size < kStateBufferBytes)
        return nullptr;
    CVceSocket* socket = nullptr;
    memcpy(&socket, state, sizeof socket);
    return socket;
}

} // namespace

CVceSocket::CVceSocket() : m_block(nullptr), m_state(kStateIdle) {}

CVceSocket::~CVceSocket()
{
    // Forget the kit's way back to this object before it goes.
    if (m_block && s_kitStarted && vce_conn_is_valid(m_block->conn, m_block->serial)) {
        void* state = vce_conn_get_state_buffer(m_block->conn, m_block->serial, nullptr);
        if (state)
            memset(state, 0, kStateBufferBytes);
    }
    delete m_block;
}

BOOL CVceSocket::StartKit(int connections, int hashTables)
{
    vce_settings settings = {1, 0, static_cast<uint32_t>(connections), static_cast<uint32_t>(hashTables),
                             VCE_DEFAULT, VCE_DEFAULT, VCE_DEFAULT};
    if (vce_initialize(&settings) < 0) {
        s_lastError = vce_get_last_error();
        return FALSE;
    }
    s_kitStarted = TRUE;
    return TRUE;
}

void CVceSocket::StopKit()
{
    if (!s_kitStarted)
        return;
    vce_finalize();
    s_kitStarted = FALSE;
}

BOOL CVceSocket::CreateConnection(int writerKind, int readerKind)
{
    if (writerKind < 0 || writerKind > 3 || readerKind < 0 || readerKind > 3)
        return FALSE;
    VceConnBlock* block = new (std::nothrow) VceConnBlock();
    if (!block)
        return FALSE;
    memset(block, 0, sizeof *block);
    block->writer = kFramings[writerKind].writer;
    block->headerSize = kFramings[writerKind].headerSize;
    block->reader = kFramings[readerKind].reader;
    delete m_block;
    m_block = block;
    return TRUE;
}

bool CVceSocket::ContextMatchesSettings()
{
    return m_block->ctxReadBufferSize == GetReadBufferSize() && m_block->ctxWriteBufferSize == GetWriteBufferSize() &&
           m_block->ctxTimeoutSec == GetTimeoutSeconds() && m_block->ctxCipherFlags == GetCipherFlags() &&
           m_block->ctxKeyLength == GetKeyLength();
}

BOOL CVceSocket::Connect()
{
    if (!m_block)
        return FALSE;
    s_lastError = 0;
    // A context keeps the cipher and key length it was made with: a connect
    // in another mode must not silently inherit the previous mode's.
    if (m_block->tcpcontext && s_kitStarted && !ContextMatchesSettings()) {
        vce_tcpcontext_cleanup(m_block->tcpcontext);
        m_block->tcpcontext = nullptr;
    }
    if (!m_block->tcpcontext) {
        m_block->ctxReadBufferSize = GetReadBufferSize();
        m_block->ctxWriteBufferSize = GetWriteBufferSize();
        m_block->ctxTimeoutSec = GetTimeoutSeconds();
        m_block->ctxCipherFlags = GetCipherFlags();
        m_block->ctxKeyLength = GetKeyLength();
        m_block->tcpcontext = vce_tcpcontext_create(0, nullptr, 0, 1, m_block->ctxReadBufferSize,
                                                    m_block->ctxWriteBufferSize, m_block->ctxTimeoutSec,
                                                    m_block->ctxCipherFlags, m_block->ctxKeyLength, 1, 0,
                                                    kStateBufferBytes);
        if (!m_block->tcpcontext) {
            s_lastError = vce_get_last_error();
            return FALSE;
        }
    }
    tcpcontext_t* ctx = m_block->tcpcontext;
    vce_tcpcontext_set_conn_parser(ctx, m_block->reader, OnConnRecord);
    vce_tcpcontext_set_conn_parse_count(ctx, GetRecordsPerPoll());
    vce_tcpcontext_set_conn_closewatcher(ctx, OnConnClosed);
    uint32_t serial = 0;
    conn_t* conn = tcpcontext_connect(ctx, GetHost(), static_cast<uint16_t>(GetPort() & 0xFFFF), &serial);
    if (conn && vce_conn_is_valid(conn, serial)) {
        m_block->conn = conn;
        m_block->serial = serial;
        void* state = vce_conn_get_state_buffer(conn, serial, nullptr);
        CVceSocket* self = this;
        if (state)
            memcpy(state, &self, sizeof self);
        m_state = kStateConnecting;
        OnConnecting();
        return TRUE;
    }
    s_lastError = vce_get_last_error();
    OnConnect(GetConnectFailCode());
    vce_tcpcontext_cleanup(ctx);
    m_block->tcpcontext = nullptr;
    return FALSE;
}

void CVceSocket::PollConnect()
{
    if (!m_block || m_state != kStateConnecting)
        return;
    if (!vce_conn_is_valid(m_block->conn, m_block->serial)) {
        m_state = kStateClosed;
        OnConnect(GetConnectFailCode());
        return;
    }
    if (vce_conn_writable(m_block->conn, m_block->serial) > 0) {
        m_state = kStateConnected;
        OnConnect(GetConnectOkCode());
    }
}

void CVceSocket::Run(int n)
{
    for (int i = 0; i < n; ++i) {
        if (!s_kitStarted)
            return;
        vce_heartbeat();
        PollConnect();
    }
}

void CVceSocket::Close()
{
    if (!m_block)
        return;
    if (s_kitStarted && vce_conn_is_valid(m_block->conn, m_block->serial)) {
        vce_conn_close(m_block->conn, m_block->serial);
        vce_conn_set_timeout(m_block->conn, m_block->serial, 0);
    }
    if (s_kitStarted && m_block->tcpcontext) {
        vce_tcpcontext_cleanup(m_block->tcpcontext);
        m_block->tcpcontext = nullptr;
    }
}

BOOL CVceSocket::CloseConnection()
{
    if (!m_block)
        return FALSE;
    if (s_kitStarted && vce_conn_is_valid(m_block->conn, m_block->serial)) {
        vce_conn_close(m_block->conn, m_block->serial);
        vce_conn_set_timeout(m_block->conn, m_block->serial, 0);
    }
    return TRUE;
}

void CVceSocket::ReleaseContext()
{
    if (s_kitStarted && m_block && m_block->tcpcontext) {
        vce_tcpcontext_cleanup(m_block->tcpcontext);
        m_block->tcpcontext = nullptr;
    }
}

BOOL CVceSocket::Send(const void* data, int length)
{
    if (!m_block || !s_kitStarted || length < 0)
        return FALSE;
    int room = vce_conn_writable(m_block->conn, m_block->serial);
    if (room < m_block->headerSize + length)
        return FALSE;
    int queued = m_block->writer(m_block->conn, m_block->serial, static_cast<const char*>(data), length);
    return queued >= m_block->headerSize + length ? TRUE : FALSE;
}

int CVceSocket::OnRecord(const char* data, int length)
{
    (void)data;
    (void)length;
    return 0;
}

void CVceSocket::OnClose(int code)
{
    (void)code;
    m_state = kStateClosed;
}

int CVceSocket::OnConnRecord(conn_t* conn, uint32_t serial, const char* data, int length)
{
    if (!vce_conn_is_valid(conn, serial))
        return -1;
    if (length < 1)
        return 0;
    CVceSocket* socket = SocketOf(conn, serial);
    return socket ? socket->OnRecord(data, length) : 0;
}

int CVceSocket::CloseCodeFromReason(int reason)
{
    switch (reason) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 0;
    case 3: return 3;
    default:
        if (reason >= 4 && reason <= 9)
            return ((reason - 3) << 16) | 4;
        return -1;
    }
}

int CVceSocket::OnConnClosed(conn_t* conn, uint32_t serial, int reason)
{
    CVceSocket* socket = SocketOf(conn, serial);
    if (socket)
        socket->OnClose(CloseCodeFromReason(reason));
    return 0;
}
