// Records per second through the connection kit with Blowfish: written,
// framed, enciphered, deciphered and split in memory, next to its anchor
// measured in the same run: libgcrypt's Blowfish-ECB on its own, one bulk
// encipher and one bulk decipher call per record of the same size (the cipher
// work the kit cannot avoid). Also a plain memcpy of the same bytes and a
// loopback echo.
#include <thread>

#include "net/vce/vce_internal.h"
#include "platform/crypto/Crypto.h"
#include "bench/support/BenchMeasure.h"

namespace {

const char kPrime1024[] =
    "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E3404DD"
    "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
    "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE65381FFFFFFFFFFFFFFFF";
const int kQueueBytes = 36864;
const uint8_t kBenchKey[8] = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0};

long long g_records = 0;
int Count(conn_t*, uint32_t, const char*, int)
{
    ++g_records;
    return 0;
}

void Report(const char* what, int recordBytes, long long records, double seconds)
{
    printf("%-34s %5d B  %10.0f records/s  %8.1f MB/s\n", what, recordBytes, records / seconds,
           records * static_cast<double>(recordBytes) / seconds / 1e6);
}

// ---- memcpy of the same bytes
void BenchMemcpy(int recordBytes, long long records)
{
    std::vector<char> src(recordBytes + 2, 'a'), dst(recordBytes + 2);
    volatile char sink = 0;
    double t0 = NowMs() / 1000.0;
    for (long long i = 0; i < records; ++i) {
        src[0] = static_cast<char>(i);
        memcpy(dst.data(), src.data(), src.size());
        sink = sink + dst[0];
    }
    Report("memcpy of the record bytes", recordBytes, records, NowMs() / 1000.0 - t0);
}

// ---- in memory: encoder -> frame bytes -> decoder -> record reader
conn_t* MemConn(int rb, int wb, int erb, int ewb)
{
    conn_t* c = static_cast<conn_t*>(array_alloc(g_vce.connPool));
    memset(c, 0, sizeof *c);
    c->sock = INVALID_SOCKET;
    c->connected = 1;
    c->cipherFlags = VCE_BLOCK_CIPHER_BLOWFISH;
    c->keyLength = 8;
    c->keyexState = kVceKeyexDone;
    c->serial = vce_conn_next_serial();
    c->statePool = -1;
    memcpy(c->sendKey, kBenchKey, 8);
    memcpy(c->recvKey, c->sendKey, 8);
    c->recordCallback = Count;
    sbuf_init(&c->rb, rb);
    sbuf_init(&c->wb, wb);
    sbuf_init(&c->erb, erb);
    sbuf_init(&c->ewb, ewb);
    return c;
}

// Alternate runs of the anchor and the kit; the best of each counts, so that
// other work on the machine weighs on both alike.
const int kRounds = 5;

struct STimes {
    double sendSec = 0;   // encipher (anchor) / write records and encode frames (kit)
    double recvSec = 0;   // decipher (anchor) / decode frames and split records (kit)
    double Total() const { return sendSec + recvSec; }
};

// ---- anchor: libgcrypt's Blowfish-ECB in its own byte order, one call per
// record in each direction.
STimes RunAnchor(int recordBytes, long long records)
{
    CBlowfishCipher bf(kBlowfishStandardOrder);
    bf.SetKey(kBenchKey, sizeof kBenchKey);
    std::vector<uint8_t> block(recordBytes, 'r');
    STimes t;
    double t0 = NowMs();
    for (long long i = 0; i < records; ++i)
        bf.Encrypt(block.data(), block.size());
    double t1 = NowMs();
    for (long long i = 0; i < records; ++i)
        bf.Decrypt(block.data(), block.size());
    double t2 = NowMs();
    t.sendSec = (t1 - t0) / 1000.0;
    t.recvSec = (t2 - t1) / 1000.0;
    return t;
}

// ---- the kit in memory: records -> encoder -> frame bytes -> decoder -> record reader
STimes RunKit(int recordBytes, long long records)
{
    int rb = init_array(kQueueBytes, 2, "brb"), wb = init_array(kQueueBytes, 2, "bwb");
    int erb = init_array(kQueueBytes + 8, 2, "berb"), ewb = init_array(kQueueBytes + 8, 2, "bewb");
    conn_t* out = MemConn(rb, wb, erb, ewb);
    conn_t* in = MemConn(rb, wb, erb, ewb);
    std::vector<char> payload(recordBytes, 'r');
    g_records = 0;
    long long sent = 0;
    STimes t;
    while (g_records < records) {
        double t0 = NowMs();
        while (sent < records && vce_write_record_u16(out, out->serial, payload.data(), recordBytes) > 0)
            ++sent;
        vce_encode_blowfish(out);
        // The wire: what the socket would carry from one queue to the other.
        char* p = nullptr;
        int n = 0;
        sbuf_peek(&out->ewb, &p, &n);
        int moved = std::min(n, sbuf_room(&in->erb));
        sbuf_append(&in->erb, p, moved);
        sbuf_consume(&out->ewb, nullptr, moved);
        double t1 = NowMs();
        while (vce_decode_blowfish(in) > 0) {
        }
        while (vce_read_record_u16(in, in->serial) == 0 && sbuf_used(&in->rb) >= 2) {
            char* q = nullptr;
            int held = 0;
            sbuf_peek(&in->rb, &q, &held);
            if (held < 2 + ((static_cast<uint8_t>(q[0]) << 8) | static_cast<uint8_t>(q[1])))
                break;
        }
        double t2 = NowMs();
        t.sendSec += (t1 - t0) / 1000.0;
        t.recvSec += (t2 - t1) / 1000.0;
    }
    vce_conn_free(out);
    vce_conn_free(in);
    vce_end_array(rb);
    vce_end_array(wb);
    vce_end_array(erb);
    vce_end_array(ewb);
    return t;
}

STimes Best(const STimes& a, const STimes& b) { return a.Total() <= b.Total() ? a : b; }

double MBps(int recordBytes, long long records, double seconds)
{
    return seconds > 0 ? records * static_cast<double>(recordBytes) / seconds / 1e6 : 0.0;
}

// Prints both and returns the ratio kit / anchor of the round trip.
double BenchInMemory(int recordBytes, long long records)
{
    STimes anchor, kit;
    for (int i = 0; i < kRounds; ++i) {
        anchor = i == 0 ? RunAnchor(recordBytes, records) : Best(anchor, RunAnchor(recordBytes, records));
        kit = i == 0 ? RunKit(recordBytes, records) : Best(kit, RunKit(recordBytes, records));
    }
    const double ratio = kit.Total() > 0 ? anchor.Total() / kit.Total() : 0.0;
    Report("anchor: ECB encipher + decipher", recordBytes, records, anchor.Total());
    printf("    one way: encipher %.1f MB/s, decipher %.1f MB/s\n", MBps(recordBytes, records, anchor.sendSec),
           MBps(recordBytes, records, anchor.recvSec));
    Report("kit in memory (bf frame + split)", recordBytes, records, kit.Total());
    printf("    send side %.1f MB/s (%.0f %% of encipher), receive side %.1f MB/s (%.0f %% of decipher)\n",
           MBps(recordBytes, records, kit.sendSec), kit.sendSec > 0 ? 100.0 * anchor.sendSec / kit.sendSec : 0.0,
           MBps(recordBytes, records, kit.recvSec), kit.recvSec > 0 ? 100.0 * anchor.recvSec / kit.recvSec : 0.0);
    printf("    kit / anchor: %.0f %% (best of %d rounds each); kit / encipher alone: %.0f %%\n", 100.0 * ratio,
           kRounds, kit.Total() > 0 ? 100.0 * anchor.sendSec / kit.Total() : 0.0);
    return ratio;
}

// ---- loopback: the kit against an echo server that agrees the key and
// returns every enciphered byte, which the kit deciphers as the peer's frames.
bool RecvAll(SOCKET s, char* buf, int n)
{
    for (int got = 0; got < n;) {
        int r = recv(s, buf + got, n - got, 0);
        if (r <= 0)
            return false;
        got += r;
    }
    return true;
}

void PutU32(std::string& out, uint32_t v)
{
    char b[4];
    vce_put_u32(b, 0, 4, v);
    out.append(b, 4);
}

void EchoServer(SOCKET listener)
{
    SOCKET s = accept(listener, nullptr, nullptr);
    // The echo must not hold small writes back; the client side keeps the kit's settings.
    BOOL on = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    char hello[8];
    if (s == INVALID_SOCKET || !RecvAll(s, hello, 8))
        return;
    CBigNum p, g, y, Y;
    p.SetHex(kPrime1024);
    g.SetWord(2);
    uint8_t secret[20];
    CryptoRandomBytes(secret, sizeof secret);
    y.SetBytes(secret, sizeof secret);
    CBigNum::ModPow(Y, g, y, p);
    std::string params, yHex = Y.ToHex();
    PutU32(params, 0);
    PutU32(params, 1);
    params += "2";
    PutU32(params, static_cast<uint32_t>(strlen(kPrime1024)));
    params += kPrime1024;
    PutU32(params, static_cast<uint32_t>(yHex.size()));
    params += yHex;
    send(s, params.data(), static_cast<int>(params.size()), 0);
    char len[4];
    if (!RecvAll(s, len, 4))
        return;
    uint32_t c = 0;
    vce_get_u32(len, 4, 0, &c);
    std::vector<char> reply(c);
    if (!RecvAll(s, reply.data(), static_cast<int>(c)))
        return;
    char buf[65536];
    for (;;) {
        int n = recv(s, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        for (int sent = 0; sent < n;) {
            int w = send(s, buf + sent, n - sent, 0);
            if (w <= 0)
                break;
            sent += w;
        }
    }
    closesocket(s);
}

void BenchLoopback(int recordBytes, long long records, int nodelay)
{
    SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in sa = {};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = inet_addr("127.0.0.1");
    bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    listen(listener, 1);
    int salen = sizeof sa;
    getsockname(listener, reinterpret_cast<sockaddr*>(&sa), &salen);
    std::thread server(EchoServer, listener);

    tcpcontext_t* ctx = vce_tcpcontext_create(0, nullptr, 0, 1, kQueueBytes, kQueueBytes, 120,
                                              VCE_BLOCK_CIPHER_BLOWFISH, 8, 1, nodelay, 4);
    vce_tcpcontext_set_conn_parser(ctx, vce_read_record_u16, Count);
    vce_tcpcontext_set_conn_parse_count(ctx, 1000000);
    uint32_t serial = 0;
    conn_t* c = tcpcontext_connect(ctx, "127.0.0.1", ntohs(sa.sin_port), &serial);
    while (vce_conn_is_valid(c, serial) && vce_conn_writable(c, serial) <= 0)
        vce_heartbeat();
    std::vector<char> payload(recordBytes, 'r');
    const long long window = 30000 / (recordBytes + 2);   // records in flight: most of a queue
    g_records = 0;
    long long sent = 0, beats = 0;
    double t0 = NowMs() / 1000.0;
    while (g_records < records && vce_conn_is_valid(c, serial)) {
        while (sent < records && sent - g_records < window &&
               vce_write_record_u16(c, serial, payload.data(), recordBytes) > 0)
            ++sent;
        vce_heartbeat();
        ++beats;
    }
    double seconds = NowMs() / 1000.0 - t0;
    printf("  (%lld heartbeats, %.0f us each)\n", beats,
           seconds * 1e6 / static_cast<double>(beats ? beats : 1));
    // The client's contexts leave Nagle on: bulk traffic then waits for the
    // echo's delayed acknowledgements, which the second line takes away.
    Report(nodelay ? "kit over loopback, TCP_NODELAY" : "kit over loopback (client settings)", recordBytes,
           g_records, seconds);
    vce_conn_close(c, serial);
    vce_conn_set_timeout(c, serial, 0);
    for (int i = 0; i < 1000 && vce_conn_is_valid(c, serial); ++i)
        vce_heartbeat();
    vce_tcpcontext_cleanup(ctx);
    server.join();
    closesocket(listener);
}

} // namespace

int main()
{
    vce_settings s = {1, 0, 4, 0, 256, VCE_DEFAULT, VCE_DEFAULT};
    if (vce_initialize(&s) < 0) {
        printf("kit did not start\n");
        return 1;
    }
    printf("connection kit, Blowfish 8-byte key, u16 records\n");
    struct { int bytes; long long records; double ratio; } sizes[] = {{64, 200000, 0}, {1000, 30000, 0}};
    for (auto& z : sizes) {
        BenchMemcpy(z.bytes, z.records);
        z.ratio = BenchInMemory(z.bytes, z.records);
        BenchLoopback(z.bytes, z.records / 10, 0);
        BenchLoopback(z.bytes, z.records / 10, 1);
    }
    printf("kit in memory / Blowfish-ECB anchor: %.0f %% for %d-byte records, %.0f %% for %d-byte records\n",
           100.0 * sizes[0].ratio, sizes[0].bytes, 100.0 * sizes[1].ratio, sizes[1].bytes);
    vce_finalize();
    return 0;
}
