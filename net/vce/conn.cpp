// Connections: validity, writing, closing, freeing and the per-connection I/O step.
#include "net/vce/vce_internal.h"

#include <cerrno>

#include "platform/crypto/Crypto.h"

void vce_peer_text(const conn_t* c, char* out, size_t size)
{
    const uint8_t* a = c->peerAddress;
    snprintf(out, size, "%d.%d.%d.%d:%d", a[0], a[1], a[2], a[3], c->peerPort);
}

int vce_conn_is_valid(conn_t* conn, uint32_t serial)
{
    if (!conn || serial == 0 || g_vce.connPool < 0)
        return 0;
    int saved = g_vce.lastError;
    int idx = array_index(g_vce.connPool, conn);
    g_vce.lastError = saved;
    if (idx < 0) {
        vce_log_note("conn.c : bad pointer %p\n", static_cast<void*>(conn));
        return 0;
    }
    return conn->serial == serial ? 1 : 0;
}

int vce_conn_check_writing(const conn_t* c, uint32_t serial)
{
    if (c->serial != serial)
        return vce_set_error(VCE_ESERIALNOTMATCH);
    if (vce_conn_negotiating(c))
        return vce_set_error(VCE_ENEGO);
    if (c->context && c->context->nonblockConnect && !c->connected)
        return vce_set_error(VCE_ENOTREADY);
    if (c->closed)
        return vce_set_error(VCE_ECLOSING);
    return 0;
}

int conn_write(conn_t* c, uint32_t serial, const void* data, int length)
{
    if (!c || (!data && length > 0) || length < 0)
        return vce_set_error(VCE_EINVAL);
    if (length == 0)
        return vce_set_error(0);
    int r = vce_conn_check_writing(c, serial);
    if (r < 0)
        return r;
    r = sbuf_append(&c->wb, data, length);
    if (r < 0)
        return vce_set_error(VCE_EFULL);
    vce_set_error(0);
    return r;
}

int vce_conn_room(const conn_t* c)
{
    if (c->context && c->context->nonblockConnect && !c->connected)
        return 0;
    if (vce_conn_negotiating(c))
        return 0;
    return sbuf_room(&c->wb);
}

int vce_conn_writable(conn_t* c, uint32_t serial)
{
    if (!vce_conn_is_valid(c, serial))
        return vce_set_error(VCE_EINVAL);
    vce_set_error(0);
    return vce_conn_room(c);
}

int vce_conn_close(conn_t* c, uint32_t serial)
{
    if (!vce_conn_is_valid(c, serial))
        return vce_set_error(VCE_EINVAL);
    if (c->closed) {
        vce_log_note("vce_conn_close: already closed serial: %d\n", static_cast<int>(serial));
        return vce_set_error(VCE_EALREADYCLOSED);
    }
    c->closed = 1;
    return vce_set_error(0);
}

int vce_conn_set_timeout(conn_t* c, uint32_t serial, int seconds)
{
    if (!vce_conn_is_valid(c, serial))
        return vce_set_error(VCE_EINVAL);
    c->timeoutSec = seconds;
    return vce_set_error(0);
}

void* vce_conn_get_state_buffer(conn_t* c, uint32_t serial, int* size)
{
    if (!vce_conn_is_valid(c, serial)) {
        vce_set_error(VCE_EINVAL);
        return nullptr;
    }
    if (size)
        *size = c->stateBufferSize;
    vce_set_error(0);
    return c->stateBuffer;
}

void vce_conn_release_ciphers(conn_t* c)
{
    delete c->bfEncoder;
    delete c->bfDecoder;
    delete c->aesEncoder;
    delete c->aesDecoder;
    c->bfEncoder = c->bfDecoder = nullptr;
    c->aesEncoder = c->aesDecoder = nullptr;
    c->encoderReady = c->decoderReady = 0;
    // The agreed key does not outlive the connection.
    SecureZeroMemory(c->recvKey, sizeof c->recvKey);
    SecureZeroMemory(c->sendKey, sizeof c->sendKey);
    SecureZeroMemory(c->privateKey, sizeof c->privateKey);
}

namespace {

// Gives a context's pools and record back once nothing uses them.
void ReleaseContextNow(tcpcontext_t* ctx)
{
    int pools[5] = {ctx->statePool, ctx->rbPool, ctx->erbPool, ctx->wbPool, ctx->ewbPool};
    for (int p : pools) {
        if (p >= 0)
            vce_end_array(p);
    }
    if (g_vce.tcpctxPool >= 0)
        array_free(g_vce.tcpctxPool, ctx);
}

} // namespace

void vce_tcpcontext_release_if_unused(tcpcontext_t* ctx)
{
    if (ctx->released && ctx->connInUse <= 0)
        ReleaseContextNow(ctx);
}

void vce_conn_free(conn_t* c)
{
    tcpcontext_t* ctx = c->context;
    if (ctx && ctx->finalizer) {
        vce_log_note("vce_conn_free: calling finalizer serial: %d\n", static_cast<int>(c->serial));
        ctx->finalizer(c);
    }
    if (c->sock != INVALID_SOCKET) {
        shutdown(c->sock, SD_BOTH);
        closesocket(c->sock);
        c->sock = INVALID_SOCKET;
    }
    sbuf_release(&c->rb);
    sbuf_release(&c->wb);
    sbuf_release(&c->erb);
    sbuf_release(&c->ewb);
    c->serial = 0;
    vce_conn_release_ciphers(c);
    if (c->stateBuffer && c->statePool >= 0) {
        array_free(c->statePool, c->stateBuffer);
        vce_log_note("Note:10347 freed state buffer for conn\n");
    }
    c->stateBuffer = nullptr;
    array_free(g_vce.connPool, c);
    if (ctx) {
        --ctx->connInUse;
        vce_tcpcontext_release_if_unused(ctx);
    }
    c->context = nullptr;
}

void vce_conn_free_with_watcher(conn_t* c, int callWatcher, int reason)
{
    if (callWatcher && c->closewatcher)
        c->closewatcher(c, c->serial, reason);
    vce_conn_free(c);
}

namespace {

// Reasons 1 and 2 reach the watcher only once the key exchange is over.
void FreeAfterIoFailure(conn_t* c)
{
    vce_conn_free_with_watcher(c, !vce_conn_negotiating(c), VCE_CLOSE_REMOTE);
}

} // namespace

void vce_conn_io(conn_t* c, int readable, int writable)
{
    char peer[32];
    // 1. receive
    if (readable) {
        int n = std::min(sbuf_room(&c->erb), kVceIoChunkBytes);
        if (n > 0) {
            // Received straight into the queue's free end.
            int got = recv(c->sock, sbuf_reserve(&c->erb, n), n, 0);
            if (got > 0) {
                sbuf_commit(&c->erb, got);
                c->lastActivity = g_vce.clockSec;
            } else if (got == 0) {
                vce_peer_text(c, peer, sizeof peer);
                vce_log_note("Note:10320 conn_t detected EOF on fd %d addr:%s\n", static_cast<int>(c->sock), peer);
                FreeAfterIoFailure(c);
                return;
            } else if (WSAGetLastError() != WSAEWOULDBLOCK) {
                vce_peer_text(c, peer, sizeof peer);
                vce_log_note("Note:10321 conn_t detected read error on fd %d addr:%s\n", static_cast<int>(c->sock), peer);
                FreeAfterIoFailure(c);
                return;
            }
        }
    }
    // 2. send
    if (writable) {
        if (c->context && c->context->nonblockConnect && !c->connected) {
            c->connected = 1;
            sockaddr_in local;
            int len = sizeof local;
            if (getsockname(c->sock, reinterpret_cast<sockaddr*>(&local), &len) == 0) {
                memcpy(c->localAddress, &local.sin_addr, 4);
                c->localAddressLength = 4;
                c->localPort = ntohs(local.sin_port);
            }
        } else {
            char* p = nullptr;
            int held = 0;
            sbuf_peek(&c->ewb, &p, &held);
            int n = std::min(held, kVceIoChunkBytes);
            if (n > 0) {
                int sent = send(c->sock, p, n, 0);
                if (sent > 0) {
                    sbuf_consume(&c->ewb, nullptr, sent);
                } else if (!(sent < 0 && WSAGetLastError() == WSAEWOULDBLOCK)) {
                    vce_peer_text(c, peer, sizeof peer);
                    vce_log_note("conn.c: os error is '%s' writelen is %d\n", strerror(errno), n);
                    vce_log_note("Note:10322 conn_t detected write error on fd %d (errno:'%s' WSAGetLastError:%d) addr:%s\n",
                                 static_cast<int>(c->sock), strerror(errno), WSAGetLastError(), peer);
                    FreeAfterIoFailure(c);
                    return;
                }
            }
        }
    }
    // 3. input: key exchange or decoder
    if (sbuf_used(&c->erb) > 0) {
        if (vce_conn_negotiating(c)) {
            int r = vce_keyex_client(c);
            if (r < 0) {
                vce_log_note("Note:10323 conn_t detected encryption negotiation error on fd %d error code:%d\n",
                             static_cast<int>(c->sock), r);
                vce_conn_free_with_watcher(c, 0, 0);
                return;
            }
        } else if (c->decoder) {
            for (int i = 0; i < c->recordsPerHeartbeat + 1 && sbuf_used(&c->erb) > 0; ++i) {
                int before = sbuf_used(&c->erb);
                int r = c->decoder(c);
                if (r < 0) {
                    vce_log_note("Note:10324 conn_t detected decoding error on fd %d error code: %d\n",
                                 static_cast<int>(c->sock), r);
                    vce_conn_free_with_watcher(c, 1, VCE_CLOSE_DECODER);
                    return;
                }
                if (sbuf_used(&c->erb) == before)
                    break;   // an incomplete frame, or no room for it yet
            }
        }
    }
    // 4. output: encoder, once
    int u = sbuf_used(&c->wb);
    if (u > 0 && sbuf_room(&c->ewb) >= u + 8 && c->encoder && !vce_conn_negotiating(c)) {
        int r = c->encoder(c);
        if (r < 0) {
            vce_log_note("Note:10325 conn_t detected encoding error on fd %d error code: %d\n",
                         static_cast<int>(c->sock), r);
            vce_conn_free_with_watcher(c, 1, VCE_CLOSE_ENCODER);
            return;
        }
    }
    // 5. records
    if (sbuf_used(&c->rb) > 0) {
        if (!c->parser) {
            vce_log_note("Warning:4300 vce_conn_io: conn does not have parser function. use vce_tcpcontext_set_conn_parser\n");
            return;
        }
        uint32_t serial = c->serial;
        for (int i = 0; i < c->recordsPerHeartbeat && sbuf_used(&c->rb) > 0; ++i) {
            int before = sbuf_used(&c->rb);
            int r = c->parser(c, serial);
            if (r < 0) {
                vce_log_note("Note:10326 conn_t detected protocol error on fd %d error code: %d\n",
                             static_cast<int>(c->sock), r);
                vce_conn_free_with_watcher(c, 1, VCE_CLOSE_PARSER);
                return;
            }
            if (sbuf_used(&c->rb) == before)
                break;   // no complete record held yet
        }
    }
}
