// Kit-private layouts shared by the kit's sources. Nothing outside net/vce/
// includes this header, except tests that inspect a connection's queues.
#pragma once

#include "net/vce/vce.h"

class CBlowfishCipher;
class CAesCipher;

const int kVceMaxKeyBytes = 64;
const int kVceIoChunkBytes = 8192;        // most bytes received or sent per step
const int kVceMaxSelectSockets = 64;
const int kVceKeyexDone = 999;
const int kVceKeyexHelloSent = 1;

// Words on the wire are big-endian.
inline uint16_t VceReadU16(const char* p)
{
    const uint8_t* b = reinterpret_cast<const uint8_t*>(p);
    return static_cast<uint16_t>(b[0] << 8 | b[1]);
}

inline uint32_t VceReadU32(const char* p)
{
    const uint8_t* b = reinterpret_cast<const uint8_t*>(p);
    return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 | b[3];
}

inline void VceWriteU32(void* out, uint32_t v)
{
    uint8_t* p = static_cast<uint8_t*>(out);
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

struct tcpcontext_t {
    int listenFlag;
    SOCKET listenSocket;
    int timeoutSec;
    uint32_t cipherFlags;
    int keyLength;
    int maxConn;
    int connInUse;
    int readBufferSize;
    int writeBufferSize;
    int stateBufferSize;
    int statePool;
    int rbPool, wbPool, erbPool, ewbPool;
    int nonblockConnect;
    int nodelay;
    vce_codec_fn decoder;
    vce_parser_fn parser;
    vce_codec_fn encoder;
    vce_closewatcher_fn closewatcher;
    vce_finalizer_fn finalizer;
    vce_record_fn recordCallback;
    int recordsPerHeartbeat;
    int activityOnRead;
    int activityOnWrite;
    int index;
    // Set by cleanup while connections still use the pools: the pools and the
    // record go when the last connection is freed.
    int released;
    uint16_t port;
};

struct conn_t {
    uint32_t cipherFlags;
    SOCKET sock;
    int closed;
    int connected;
    uint8_t peerAddress[16];
    int peerAddressLength;
    uint16_t peerPort;
    uint8_t localAddress[16];
    int localAddressLength;
    uint16_t localPort;
    int keyLength;
    uint8_t recvKey[kVceMaxKeyBytes];
    uint8_t sendKey[kVceMaxKeyBytes];
    int encoderReady;
    int decoderReady;
    CBlowfishCipher* bfEncoder;
    CBlowfishCipher* bfDecoder;
    CAesCipher* aesEncoder;
    CAesCipher* aesDecoder;
    char generator[16];
    char privateKey[41];
    char modulus[512];
    char ownPublic[512];
    char peerPublic[512];
    uint32_t lastActivity;
    int timeoutSec;
    sbuf rb, wb, erb, ewb;
    tcpcontext_t* context;
    int index;
    int serverSide;
    void* stateBuffer;
    int stateBufferSize;
    int statePool;
    vce_codec_fn decoder;
    vce_parser_fn parser;
    vce_codec_fn encoder;
    vce_closewatcher_fn closewatcher;
    vce_record_fn recordCallback;
    int keyexState;
    uint32_t serial;
    int recordsPerHeartbeat;
};

// Kit-wide state, one per process.
struct vce_state {
    int lastError;
    uint32_t pid;
    int winsockStarted;
    int taskPool;
    int connPool;
    int tcpctxPool;
    int selectWidth;
    uint32_t clockSec;
    uint32_t heartbeatCount;
    uint32_t serialCounter;
    int logLevel;
    int initialized;
};
extern vce_state g_vce;

inline int vce_set_error(int code)
{
    g_vce.lastError = code;
    return code;
}

// Contiguous room for n more bytes at the end of a queue (held bytes move to
// the front when needed), so that a codec or recv can write in place; null when
// the queue cannot take n bytes. Nothing is queued until sbuf_commit(n) with
// at most the reserved count.
char* sbuf_reserve(sbuf* queue, int n);
void sbuf_commit(sbuf* queue, int n);

uint32_t vce_conn_next_serial();
void vce_conn_free(conn_t* conn);
void vce_conn_free_with_watcher(conn_t* conn, int callWatcher, int reason);
void vce_tcpcontext_poll();
// True when the connection ciphers and has not finished its key exchange.
inline bool vce_conn_negotiating(const conn_t* c)
{
    return c->cipherFlags != 0 && c->keyexState != kVceKeyexDone;
}
void vce_conn_io(conn_t* conn, int readable, int writable);
// What conn_write refuses a live connection for (serial, negotiation, pending
// connect, closing): 0 or the error code, set as the last error.
int vce_conn_check_writing(const conn_t* conn, uint32_t serial);
// vce_conn_writable for a connection already known to be valid.
int vce_conn_room(const conn_t* conn);
void vce_conn_release_ciphers(conn_t* conn);
void vce_peer_text(const conn_t* conn, char* out, size_t size);

// Socket wrappers (osdep).
int vce_socket_set_nonblock(SOCKET s);
int vce_socket_set_keepalive(SOCKET s);
int vce_socket_set_nodelay(SOCKET s);
int vce_set_so_sndbuf(SOCKET s);
int vce_set_so_sndlowat(SOCKET s);
int vce_resolve_host(const char* host, uint32_t* addressNetOrder);
int vce_socket_connect(SOCKET s, const char* host, uint16_t port, conn_t* conn);
const char* vce_os_error_text();
int vce_winsock_start();

// Fixed-capacity socket sets of at most 64 sockets.
struct vce_sockset {
    fd_set set;
};
void vce_sockset_clear(vce_sockset* s);
void vce_sockset_add(vce_sockset* s, SOCKET sock);
bool vce_sockset_has(const vce_sockset* s, SOCKET sock);
void vce_select(vce_sockset* readSet, vce_sockset* writeSet, vce_sockset* exceptSet);
