// TCP contexts, opening connections and the heartbeat's poll of every connection.
#include "net/vce/vce_internal.h"

void vce_tcpcontext_release_if_unused(tcpcontext_t* ctx);

namespace {

void DestroyContextPools(tcpcontext_t* ctx)
{
    int pools[5] = {ctx->statePool, ctx->rbPool, ctx->erbPool, ctx->wbPool, ctx->ewbPool};
    for (int p : pools) {
        if (p >= 0)
            vce_end_array(p);
    }
}

int CreateBufferPool(const char* prefix, uint16_t port, int size, int num)
{
    char name[32];
    snprintf(name, sizeof name, "%s%d", prefix, port);
    return init_array(static_cast<size_t>(size), num, name);
}

} // namespace

tcpcontext_t* vce_tcpcontext_create(int listenFlag, const char* localAddress, uint16_t port, int maxConn,
                                    int readBufferSize, int writeBufferSize, int timeoutSec, uint32_t cipherFlags,
                                    int keyLength, int nonblockConnect, int nodelay, int stateBufferSize)
{
    (void)localAddress;
    if (g_vce.tcpctxPool < 0) {
        vce_set_error(VCE_EINVAL);
        return nullptr;
    }
    if (maxConn < 1 || readBufferSize < 1 || writeBufferSize < 1 || keyLength < 0 || keyLength > kVceMaxKeyBytes) {
        vce_set_error(VCE_EINVAL);
        return nullptr;
    }
    tcpcontext_t* ctx = static_cast<tcpcontext_t*>(array_alloc(g_vce.tcpctxPool));
    if (!ctx) {
        vce_set_error(VCE_EFULL);
        return nullptr;
    }
    memset(ctx, 0, sizeof *ctx);
    ctx->listenFlag = listenFlag;
    ctx->listenSocket = INVALID_SOCKET;
    ctx->timeoutSec = timeoutSec;
    ctx->cipherFlags = cipherFlags;
    ctx->keyLength = keyLength;
    ctx->maxConn = maxConn;
    ctx->readBufferSize = readBufferSize;
    ctx->writeBufferSize = writeBufferSize;
    ctx->stateBufferSize = stateBufferSize;
    ctx->statePool = ctx->rbPool = ctx->wbPool = ctx->erbPool = ctx->ewbPool = -1;
    ctx->nonblockConnect = nonblockConnect;
    ctx->nodelay = nodelay;
    ctx->recordsPerHeartbeat = 1;
    ctx->activityOnRead = 1;
    ctx->activityOnWrite = 0;
    ctx->index = array_index(g_vce.tcpctxPool, ctx);
    ctx->port = port;

    auto fail = [ctx](int code) -> tcpcontext_t* {
        DestroyContextPools(ctx);
        array_free(g_vce.tcpctxPool, ctx);
        vce_set_error(code);
        return nullptr;
    };

    if (cipherFlags & VCE_BLOCK_CIPHER_BLOWFISH) {
        ctx->decoder = vce_decode_blowfish;
        ctx->encoder = vce_encode_blowfish;
    } else if (cipherFlags & VCE_BLOCK_CIPHER_RIJNDAEL) {
        ctx->decoder = vce_decode_rijndael;
        ctx->encoder = vce_encode_rijndael;
    } else if (cipherFlags & VCE_BLOCK_CIPHER_TWOFISH) {
        vce_log_error("Fatal: Twofish algorithm is not supported now\n");
        return fail(VCE_EFORMAT);
    } else {
        ctx->decoder = vce_decode_plain;
        ctx->encoder = vce_encode_plain;
    }
    bool keyOk = true;
    if (cipherFlags & VCE_BLOCK_CIPHER_BLOWFISH)
        keyOk = keyLength >= 4 && keyLength <= 56;
    else if (cipherFlags & (VCE_BLOCK_CIPHER_RIJNDAEL | VCE_BLOCK_CIPHER_TWOFISH))
        keyOk = keyLength == 16 || keyLength == 24 || keyLength == 32;
    if (!keyOk) {
        vce_log_error("Fatal:1201 tcp: bad secret key length: %d\n", keyLength);
        return fail(VCE_EKEYLEN);
    }
    bool onlyRecv = (cipherFlags & VCE_BLOCK_CIPHER_ONLY_RECV) != 0;
    bool onlySend = (cipherFlags & VCE_BLOCK_CIPHER_ONLY_SEND) != 0;
    if (onlyRecv && onlySend) {
        vce_log_error("Fatal: cannot use VCE_BLOCK_CIPHER_ONLY_RECV and VCE_BLOCK_CIPHER_ONLY_SEND at the same time\n");
        return fail(VCE_EINVAL);
    }
    if (onlyRecv)
        ctx->encoder = vce_encode_plain;
    if (onlySend)
        ctx->decoder = vce_decode_plain;

    if (stateBufferSize > 0) {
        ctx->statePool = CreateBufferPool("stateb", port, stateBufferSize, maxConn);
        if (ctx->statePool < 0) {
            ctx->statePool = -1;
            vce_log_error("Fatal:1265 Memory shortage when creating tcpcontext state buffer\n");
            return fail(VCE_EARRAY);
        }
        vce_log_note("Note:10345 vce_tcpcontext_create could allocate state buffer.\n");
    }
    ctx->rbPool = CreateBufferPool("rb", port, readBufferSize, maxConn);
    if (ctx->rbPool < 0) { ctx->rbPool = -1; return fail(VCE_EARRAY); }
    ctx->erbPool = CreateBufferPool("erb", port, readBufferSize + 8, maxConn);
    if (ctx->erbPool < 0) { ctx->erbPool = -1; return fail(VCE_EARRAY); }
    ctx->wbPool = CreateBufferPool("wb", port, writeBufferSize, maxConn);
    if (ctx->wbPool < 0) { ctx->wbPool = -1; return fail(VCE_EARRAY); }
    ctx->ewbPool = CreateBufferPool("ewb", port, writeBufferSize + 8, maxConn);
    if (ctx->ewbPool < 0) { ctx->ewbPool = -1; return fail(VCE_EARRAY); }
    vce_set_error(0);
    return ctx;
}

void vce_tcpcontext_set_conn_parser(tcpcontext_t* ctx, vce_parser_fn parser, vce_record_fn callback)
{
    if (!ctx)
        return;
    ctx->parser = parser;
    ctx->recordCallback = callback;
}

void vce_tcpcontext_set_conn_closewatcher(tcpcontext_t* ctx, vce_closewatcher_fn watcher)
{
    if (ctx)
        ctx->closewatcher = watcher;
}

void vce_tcpcontext_set_conn_parse_count(tcpcontext_t* ctx, int n)
{
    if (ctx)
        ctx->recordsPerHeartbeat = n;
}

void vce_conn_close_tcpcontext_all(tcpcontext_t* ctx)
{
    if (!ctx || g_vce.connPool < 0)
        return;
    int count = 0;
    for (void* e = array_first(g_vce.connPool); e; e = array_next(g_vce.connPool, e)) {
        conn_t* c = static_cast<conn_t*>(e);
        if (c->context != ctx || c->closed)
            continue;
        vce_conn_close(c, c->serial);
        vce_log_note("vce_conn_close_tcpcontext_all: closed serial %d\n", static_cast<int>(c->serial));
        ++count;
    }
    vce_log_note("vce_conn_close_tcpcontext_all: closed %d connections\n", count);
}

void vce_tcpcontext_cleanup(tcpcontext_t* ctx)
{
    if (!ctx || ctx->released || g_vce.tcpctxPool < 0)
        return;
    vce_conn_close_tcpcontext_all(ctx);
    // Connections marked closed still drain through the context's queues and
    // watcher: the context goes with the last of them.
    ctx->released = 1;
    vce_tcpcontext_release_if_unused(ctx);
}

conn_t* tcpcontext_connect(tcpcontext_t* ctx, const char* host, uint16_t port, uint32_t* serialOut)
{
    if (serialOut)
        *serialOut = 0;
    if (!ctx || ctx->released || g_vce.connPool < 0) {
        vce_set_error(VCE_EINVAL);
        return nullptr;
    }
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        vce_set_error(VCE_ESOCKET);
        return nullptr;
    }
    if (ctx->nonblockConnect && vce_socket_set_nonblock(s) < 0) {
        closesocket(s);
        vce_set_error(VCE_ESETSOCKOPT);
        return nullptr;
    }
    if (vce_socket_set_keepalive(s) < 0)
        vce_log_error("warning: failed to set KEEPALIVE socket option\n");
    if (ctx->connInUse >= ctx->maxConn) {
        closesocket(s);
        vce_log_error("error: cannot over max conn, conn_in_use=%d, max_conn=%d\n", ctx->connInUse, ctx->maxConn);
        vce_set_error(VCE_EFULL);
        return nullptr;
    }
    conn_t probe;
    memset(&probe, 0, sizeof probe);
    if (vce_socket_connect(s, host, port, &probe) < 0) {
        closesocket(s);
        vce_log_note("tcp.c : connect: returning null_ct %p, %d\n", static_cast<void*>(nullptr), 0);
        vce_set_error(VCE_ECONNECT);
        return nullptr;
    }
    vce_log_note("Note:10202 connect ok on %d\n", static_cast<int>(s));

    conn_t* c = static_cast<conn_t*>(array_alloc(g_vce.connPool));
    if (!c) {
        closesocket(s);
        vce_set_error(VCE_EFULL);
        return nullptr;
    }
    memset(c, 0, sizeof *c);
    c->sock = s;
    c->rb.pool = c->wb.pool = c->erb.pool = c->ewb.pool = -1;
    c->statePool = -1;
    c->context = ctx;
    ++ctx->connInUse;

    auto fail = [c](int code) -> conn_t* {
        vce_conn_free(c);
        vce_set_error(code);
        return nullptr;
    };

    if (ctx->statePool >= 0) {
        c->stateBuffer = array_alloc(ctx->statePool);
        if (!c->stateBuffer) {
            vce_log_error("Bug:7112 connect: statebuf shortage\n");
            return fail(VCE_ENOMEM);
        }
        memset(c->stateBuffer, 0, ctx->stateBufferSize);
        c->stateBufferSize = ctx->stateBufferSize;
        c->statePool = ctx->statePool;
    }
    c->cipherFlags = ctx->cipherFlags;
    c->keyLength = ctx->keyLength;
    memcpy(c->peerAddress, probe.peerAddress, sizeof c->peerAddress);
    c->peerAddressLength = probe.peerAddressLength;
    c->peerPort = probe.peerPort;
    memcpy(c->localAddress, probe.localAddress, sizeof c->localAddress);
    c->localAddressLength = probe.localAddressLength;
    c->localPort = probe.localPort;
    c->decoder = ctx->decoder;
    c->parser = ctx->parser;
    c->encoder = ctx->encoder;
    c->closewatcher = ctx->closewatcher;
    c->recordCallback = ctx->recordCallback;
    vce_update_clock();
    c->lastActivity = g_vce.clockSec;
    c->timeoutSec = ctx->timeoutSec;
    c->keyexState = 0;
    c->connected = ctx->nonblockConnect ? 0 : 1;
    c->serial = vce_conn_next_serial();
    c->recordsPerHeartbeat = ctx->recordsPerHeartbeat;
    c->index = array_index(g_vce.connPool, c);

    if (sbuf_init(&c->rb, ctx->rbPool) < 0 || sbuf_init(&c->erb, ctx->erbPool) < 0 ||
        sbuf_init(&c->wb, ctx->wbPool) < 0 || sbuf_init(&c->ewb, ctx->ewbPool) < 0) {
        vce_log_note("connect: cannot allocate send/recv buf\n");
        return fail(VCE_ENOMEM);
    }
    if (ctx->nodelay && vce_socket_set_nodelay(s) < 0) {
        vce_log_note("Fatal:1213 setsockopt() fail: %s\n", vce_os_error_text());
        return fail(VCE_ESETSOCKOPT);
    }
    if (vce_set_so_sndbuf(s) < 0)
        vce_log_note("tcpcontext_connect: cannot set so_sndbuf. ignoring.\n");
    if (vce_set_so_sndlowat(s) < 0)
        vce_log_note("tcpcontext_connect: cannot set so_sndlowat. ignoring.\n");
    if (c->cipherFlags != 0) {
        int r = keyex_start_client(c);
        if (r < 0) {
            vce_log_error("Fatal:1214 keyex_start_client fail on fd:%d\n", static_cast<int>(s));
            return fail(r);
        }
    }
    if (serialOut)
        *serialOut = c->serial;
    vce_set_error(0);
    return c;
}

void vce_tcpcontext_poll()
{
    if (g_vce.connPool < 0)
        return;
    vce_sockset readSet, writeSet, exceptSet;
    vce_sockset_clear(&readSet);
    vce_sockset_clear(&writeSet);
    vce_sockset_clear(&exceptSet);
    const uint32_t now = g_vce.clockSec;

    for (void* e = array_first(g_vce.connPool); e;) {
        conn_t* c = static_cast<conn_t*>(e);
        void* next = array_next(g_vce.connPool, e);
        e = next;
        if (!c->closed) {
            bool pendingConnect = c->context && c->context->nonblockConnect && !c->connected;
            if (sbuf_used(&c->ewb) > 0 || pendingConnect)
                vce_sockset_add(&writeSet, c->sock);
            // A refused connect shows in the except set on Windows.
            if (pendingConnect)
                vce_sockset_add(&exceptSet, c->sock);
            if (sbuf_room(&c->erb) > 0)
                vce_sockset_add(&readSet, c->sock);
            continue;
        }
        bool drained = sbuf_used(&c->wb) == 0 && sbuf_used(&c->ewb) == 0;
        if (drained) {
            bool watch = !vce_conn_negotiating(c);
            vce_log_note(watch ? "tcp.c: conn_free(c,1) and continue 1.\n" : "tcp.c: conn_free(c,0) and continue 1.\n");
            vce_conn_free_with_watcher(c, watch ? 1 : 0, VCE_CLOSE_LOCAL);
        } else if (static_cast<int64_t>(c->lastActivity) < static_cast<int64_t>(now) - c->timeoutSec) {
            vce_log_note("tcp.c: absolute close_timeout for ser:%d! calling closewatcher 2.\n", static_cast<int>(c->serial));
            vce_log_note("tcp.c: conn_free(c,1) and continue 2.\n");
            vce_conn_free_with_watcher(c, 1, VCE_CLOSE_LOCAL_TIMEOUT);
        } else if (sbuf_used(&c->ewb) > 0) {
            vce_log_note("tcp.c: check if I can write/read some data to client while closed_flag is true.. ser:%d.\n",
                         static_cast<int>(c->serial));
            vce_sockset_add(&readSet, c->sock);
            vce_sockset_add(&writeSet, c->sock);
        }
    }

    vce_select(&readSet, &writeSet, &exceptSet);

    for (void* e = array_first(g_vce.connPool); e;) {
        conn_t* c = static_cast<conn_t*>(e);
        // Take the next one first: the step may free this connection.
        void* next = array_next(g_vce.connPool, e);
        if (!c->closed && static_cast<int64_t>(c->lastActivity) < static_cast<int64_t>(now) - c->timeoutSec) {
            vce_log_note("Warning:4105 connection timeout. fd:%d sec:%d\n", static_cast<int>(c->sock), c->timeoutSec);
            vce_conn_close(c, c->serial);
        } else if (!c->connected && vce_sockset_has(&exceptSet, c->sock)) {
            // The connect failed after "in progress": an I/O failure.
            vce_log_note("Note:10321 conn_t detected read error on fd %d addr:connect\n", static_cast<int>(c->sock));
            vce_conn_free_with_watcher(c, !vce_conn_negotiating(c), VCE_CLOSE_REMOTE);
        } else {
            vce_conn_io(c, vce_sockset_has(&readSet, c->sock), vce_sockset_has(&writeSet, c->sock));
        }
        e = next;
    }
}
