// The connection kit without a peer: pools, queues, record framing, fields,
// stream frames and the key exchange on in-memory connections.
#include <gtest/gtest.h>

#include "net/vce/vce_internal.h"
#include "platform/crypto/Crypto.h"
#include "tests/net/PeerControl.h"

namespace {

vce_settings Settings(uint32_t ctx, uint32_t task, uint32_t conn, uint32_t arrays)
{
    return vce_settings{ctx, task, conn, 0, arrays, VCE_DEFAULT, VCE_DEFAULT};
}

// A started kit with queue pools for connections that live only in memory.
class KitFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        vce_settings s = Settings(2, 0, 64, 256);
        ASSERT_EQ(0, vce_initialize(&s));
        m_rb = init_array(kQueueBytes, 32, "trb");
        m_wb = init_array(kQueueBytes + 2, 32, "twb");
        m_erb = init_array(kQueueBytes + 8, 32, "terb");
        m_ewb = init_array(kQueueBytes + 8, 32, "tewb");
        ASSERT_GE(m_ewb, 0);
    }
    void TearDown() override
    {
        for (conn_t* c : m_conns) {
            if (c->serial)
                vce_conn_free(c);
        }
        vce_finalize();
    }

    conn_t* MakeConn(uint32_t cipher, int keyLength)
    {
        conn_t* c = static_cast<conn_t*>(array_alloc(g_vce.connPool));
        memset(c, 0, sizeof *c);
        c->sock = INVALID_SOCKET;
        c->connected = 1;
        c->cipherFlags = cipher;
        c->keyLength = keyLength;
        c->serial = vce_conn_next_serial();
        c->recordsPerHeartbeat = 1;
        c->statePool = -1;
        sbuf_init(&c->rb, m_rb);
        sbuf_init(&c->wb, m_wb);
        sbuf_init(&c->erb, m_erb);
        sbuf_init(&c->ewb, m_ewb);
        if (cipher)
            c->keyexState = kVceKeyexDone;
        m_conns.push_back(c);
        return c;
    }

    static std::vector<uint8_t> Held(const sbuf& q)
    {
        char* p = nullptr;
        int n = 0;
        sbuf_peek(&q, &p, &n);
        return std::vector<uint8_t>(p, p + n);
    }

    static const int kQueueBytes = 65537;
    int m_rb = -1, m_wb = -1, m_erb = -1, m_ewb = -1;
    std::vector<conn_t*> m_conns;
};

std::vector<std::vector<uint8_t>> g_records;
int RecordSink(conn_t*, uint32_t, const char* data, int length)
{
    g_records.emplace_back(data, data + length);
    return 0;
}

void Put(sbuf* q, const std::vector<uint8_t>& bytes) { ASSERT_EQ(static_cast<int>(bytes.size()), sbuf_append(q, bytes.data(), static_cast<int>(bytes.size()))); }

} // namespace

TEST(KitCore, StartsWithDefaultsAndRaisesTheArrayTable)
{
    vce_settings keep = {VCE_DEFAULT, VCE_DEFAULT, VCE_DEFAULT, VCE_DEFAULT, VCE_DEFAULT, VCE_DEFAULT, VCE_DEFAULT};
    ASSERT_EQ(0, vce_initialize(&keep));
    EXPECT_EQ(0, vce_finalize());

    // Three rows asked for, eight given: the kit takes two (conn, tcpctx), six remain.
    vce_settings small = Settings(1, 0, 1, 3);
    ASSERT_EQ(0, vce_initialize(&small));
    for (int i = 0; i < 6; ++i)
        EXPECT_GE(init_array(16, 1, "x"), 0) << i;
    EXPECT_EQ(VCE_EFULL, init_array(16, 1, "x"));
    EXPECT_EQ(0, vce_finalize());
    vce_settings restore = Settings(VCE_DEFAULT, VCE_DEFAULT, VCE_DEFAULT, 256);
    ASSERT_EQ(0, vce_initialize(&restore));
    vce_finalize();
}

TEST_F(KitFixture, PoolsHandOutFreeAndIterateNewestFirst)
{
    int pool = init_array(24, 3, "abc");
    ASSERT_GE(pool, 0);
    void* a = array_alloc(pool);
    void* b = array_alloc(pool);
    void* c = array_alloc(pool);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(nullptr, array_alloc(pool));
    EXPECT_EQ(VCE_EFULL, vce_get_last_error());

    EXPECT_EQ(c, array_first(pool));
    EXPECT_EQ(b, array_next(pool, c));
    EXPECT_EQ(a, array_next(pool, b));
    EXPECT_EQ(nullptr, array_next(pool, a));

    // Freeing during iteration: next of the freed element still leads on.
    EXPECT_EQ(0, array_free(pool, b));
    EXPECT_EQ(a, array_next(pool, b));
    EXPECT_EQ(VCE_EALREADY, array_free(pool, b));
    EXPECT_EQ(2, vce_array_used(pool));
    EXPECT_EQ(b, array_alloc(pool));   // the most recently freed comes back first

    EXPECT_EQ(VCE_EINVAL, array_free(pool, static_cast<char*>(a) + 1));
    EXPECT_EQ(VCE_EBOUNDARY, array_index(pool, static_cast<char*>(a) + 1));
    EXPECT_EQ(VCE_EINVAL, array_free(pool, nullptr));
    EXPECT_EQ(nullptr, array_alloc(999));
    EXPECT_EQ(VCE_EINVAL, vce_get_last_error());
}

TEST_F(KitFixture, ByteQueueCompactsAndAppendsWholeOrNothing)
{
    int pool = init_array(10, 1, "q");
    sbuf q;
    ASSERT_EQ(0, sbuf_init(&q, pool));
    ASSERT_EQ(8, sbuf_append(&q, "abcdefgh", 8));
    ASSERT_EQ(5, sbuf_consume(&q, nullptr, 5));
    EXPECT_EQ(7, sbuf_room(&q));
    EXPECT_EQ(VCE_EFULL, sbuf_append(&q, "12345678", 8));
    EXPECT_EQ(3, sbuf_used(&q));
    ASSERT_EQ(7, sbuf_append(&q, "1234567", 7));   // exactly the room, after compaction
    EXPECT_EQ(0, q.start);
    char out[16] = {0};
    EXPECT_EQ(10, sbuf_consume(&q, out, 99));
    EXPECT_STREQ("fgh1234567", out);
    EXPECT_EQ(0, q.start);
    EXPECT_EQ(0, q.end);
    sbuf_release(&q);
    sbuf_release(&q);
}

TEST_F(KitFixture, U16RecordsAreFramedWholeOrRefused)
{
    conn_t* c = MakeConn(0, 0);
    std::vector<char> big(65536, 'x');
    EXPECT_EQ(VCE_ETOOLONG, vce_write_record_u16(c, c->serial, big.data(), 65536));
    ASSERT_EQ(65537, vce_write_record_u16(c, c->serial, big.data(), 65535));
    EXPECT_EQ(0xFF, Held(c->wb)[0]);
    EXPECT_EQ(0xFF, Held(c->wb)[1]);
    EXPECT_EQ(65537, sbuf_used(&c->wb));
    sbuf_consume(&c->wb, nullptr, 65537);

    // Room is the test: length + 2 == room is accepted, one more refused.
    sbuf_append(&c->wb, big.data(), 65539 - 102);
    ASSERT_EQ(102, vce_conn_writable(c, c->serial));
    EXPECT_EQ(VCE_EBUFSMALL, vce_write_record_u16(c, c->serial, big.data(), 101));
    EXPECT_EQ(102, vce_write_record_u16(c, c->serial, big.data(), 100));
    EXPECT_EQ(VCE_EINVAL, vce_write_record_u16(c, c->serial + 1, big.data(), 1));
}

TEST_F(KitFixture, RecordWritersQueueHeaderAndPayloadInTheirOrder)
{
    struct { int (*write)(conn_t*, uint32_t, const char*, int); std::vector<uint8_t> queued; } rows[] = {
        {vce_write_record_u16, {0x00, 0x03, 'a', 'b', 'c'}},
        {vce_write_record_u32, {0x00, 0x00, 0x00, 0x03, 'a', 'b', 'c'}},
        {vce_write_record_line, {'a', 'b', 'c', '\n'}},
    };
    for (const auto& r : rows) {
        conn_t* c = MakeConn(0, 0);
        ASSERT_EQ(static_cast<int>(r.queued.size()), r.write(c, c->serial, "abc", 3));
        EXPECT_EQ(r.queued, Held(c->wb));
        c->closed = 1;
        EXPECT_EQ(VCE_ECLOSING, r.write(c, c->serial, "abc", 3));
        EXPECT_EQ(r.queued, Held(c->wb));
    }
}

TEST_F(KitFixture, RecordReadersDeliverCompleteRecordsOnly)
{
    conn_t* c = MakeConn(0, 0);
    c->recordCallback = RecordSink;
    g_records.clear();
    Put(&c->rb, {0x00, 0x03, 0x61, 0x62});
    EXPECT_EQ(0, vce_read_record_u16(c, c->serial));
    EXPECT_TRUE(g_records.empty());
    Put(&c->rb, {0x63, 0x00, 0x00});
    EXPECT_EQ(0, vce_read_record_u16(c, c->serial));
    ASSERT_EQ(1u, g_records.size());
    EXPECT_EQ((std::vector<uint8_t>{0x61, 0x62, 0x63}), g_records[0]);
    EXPECT_EQ(2, sbuf_used(&c->rb));
    EXPECT_EQ(0, vce_read_record_u16(c, c->serial));   // the zero-length record
    ASSERT_EQ(2u, g_records.size());
    EXPECT_TRUE(g_records[1].empty());

    g_records.clear();
    Put(&c->rb, {0x61, 0x62, 0x0D});
    EXPECT_EQ(0, vce_read_record_line(c, c->serial));
    EXPECT_TRUE(g_records.empty());
    Put(&c->rb, {0x0A, 0x63, 0x64, 0x0A});
    vce_read_record_line(c, c->serial);
    vce_read_record_line(c, c->serial);
    ASSERT_EQ(2u, g_records.size());
    EXPECT_EQ((std::vector<uint8_t>{0x61, 0x62}), g_records[0]);
    EXPECT_EQ((std::vector<uint8_t>{0x63, 0x64}), g_records[1]);

    Put(&c->rb, {0x40, 0x00, 0x00, 0x01});
    EXPECT_EQ(VCE_ERANGE, vce_read_record_u32(c, c->serial));
}

TEST(KitFields, CountEncodings)
{
    struct { std::vector<uint8_t> bytes; int used; uint32_t high; uint32_t count; } rows[] = {
        {{0x00}, 1, 0, 0},
        {{0xFC}, 1, 0, 252},
        {{0xFD, 0x00, 0x00, 0x00, 0xFD}, 5, 0, 253},
        {{0xFD, 0x12, 0x34, 0x56, 0x78}, 5, 0, 0x12345678},
        {{0xFE, 0, 0, 0, 1, 0, 0, 0, 2}, 9, 1, 2},
        {{0xFF}, VCE_EFORMAT, 0, 0},
        {{0xFD, 0x00, 0x00, 0x00}, VCE_EPROTO_BADCOUNT, 0, 0},
        {{0xFE, 0, 0, 0, 0, 0, 0, 0}, VCE_EPROTO_BADCOUNT, 0, 0},
        {{}, VCE_EPROTO_BADCOUNT, 0, 0},
    };
    for (const auto& r : rows) {
        uint32_t high = 77, count = 77;
        const char* data = r.bytes.empty() ? "" : reinterpret_cast<const char*>(r.bytes.data());
        int used = vce_get_count(data, static_cast<int>(r.bytes.size()), &high, &count);
        EXPECT_EQ(r.used, used) << ToHex(r.bytes.data(), r.bytes.size());
        if (used > 0) {
            EXPECT_EQ(r.high, high);
            EXPECT_EQ(r.count, count);
            char out[9];
            uint64_t value = static_cast<uint64_t>(high) << 32 | count;
            ASSERT_EQ(used, vce_put_count(out, value));
            EXPECT_EQ(0, memcmp(out, r.bytes.data(), used));
        }
    }
}

TEST(KitFields, ArraysAndIntegersAreBoundsChecked)
{
    const char rec[] = {5, 'a', 'b', 'c', 'd', 'e'};
    char dest[8] = {'z', 'z', 'z', 'z', 'z', 'z', 'z', 'z'};
    int cap = 4;
    EXPECT_EQ(VCE_EFULL, vce_get_u8_array(rec, 6, 0, dest, &cap));
    EXPECT_EQ('z', dest[0]);
    EXPECT_EQ(4, cap);
    EXPECT_EQ(VCE_EPROTO_BADCOUNT, vce_get_u8_array(rec, 5, 0, dest, &cap));
    cap = 8;
    EXPECT_EQ(6, vce_get_u8_array(rec, 6, 0, dest, &cap));
    EXPECT_EQ(5, cap);
    const char hi[] = {char(0xFE), 0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(VCE_EFORMAT, vce_get_u8_array(hi, 9, 0, dest, &cap));
    // At or past the end the data ends before the count: -46, as for a cut count.
    for (int position : {6, 7, 1000}) {
        EXPECT_EQ(VCE_EPROTO_BADCOUNT, vce_get_u8_array(rec, 6, position, dest, &cap)) << position;
        EXPECT_EQ(VCE_EPROTO_BADCOUNT, vce_get_last_error()) << position;
    }

    const char buf[] = {1, 2, 3, 4, 5};
    uint8_t u8;
    uint16_t u16;
    uint32_t u32;
    EXPECT_EQ(5, vce_get_u8(buf, 5, 4, &u8));
    EXPECT_EQ(VCE_EFULL, vce_get_u8(buf, 5, 5, &u8));
    EXPECT_EQ(5, vce_get_u16(buf, 5, 3, &u16));
    EXPECT_EQ(0x0405, u16);
    EXPECT_EQ(VCE_EFULL, vce_get_u16(buf, 5, 4, &u16));
    EXPECT_EQ(5, vce_get_u32(buf, 5, 1, &u32));
    EXPECT_EQ(0x02030405u, u32);
    EXPECT_EQ(VCE_EFULL, vce_get_u32(buf, 5, 2, &u32));
    // A length whose room test would wrap below INT_MIN holds nothing.
    EXPECT_EQ(VCE_EFULL, vce_get_u16(buf, INT_MIN, 0, &u16));
    EXPECT_EQ(VCE_EFULL, vce_get_u32(buf, INT_MIN + 1, 0, &u32));
    char out[6];
    EXPECT_EQ(VCE_EFULL, vce_put_u32(out, 3, 6, 1));
    EXPECT_EQ(6, vce_put_u32(out, 2, 6, 0x01020304));
}

TEST_F(KitFixture, BlowfishFramesCarryRealLengthAndPadding)
{
    struct { int real; int frameLength; } rows[] = {{5, 8}, {8, 16}, {16, 24}, {3, 8}, {40000, 32760}};
    for (const auto& r : rows) {
        conn_t* out = MakeConn(1, 8);
        conn_t* in = MakeConn(1, 8);
        memcpy(out->sendKey, "\x11\x22\x33\x44\x55\x66\x77\x88", 8);
        memcpy(in->recvKey, out->sendKey, 8);
        std::vector<uint8_t> plain(r.real);
        for (int i = 0; i < r.real; ++i)
            plain[i] = static_cast<uint8_t>(i * 7 + 1);
        Put(&out->wb, plain);
        int n = std::min(r.real, 32752);
        ASSERT_EQ(n, vce_encode_blowfish(out));
        std::vector<uint8_t> wire = Held(out->ewb);
        ASSERT_EQ(static_cast<size_t>(r.frameLength + 8), wire.size());
        char header[8];
        vce_put_u32(header, 0, 8, r.frameLength);
        vce_put_u32(header, 4, 8, n);
        EXPECT_EQ(ToHex(header, 8), ToHex(wire.data(), 8));
        Put(&in->erb, wire);
        ASSERT_EQ(n, vce_decode_blowfish(in));
        EXPECT_EQ(std::vector<uint8_t>(plain.begin(), plain.begin() + n), Held(in->rb));
        EXPECT_EQ(0, sbuf_used(&in->erb));
    }
}

// The kit enciphers a whole frame in one call; each 8-byte block must come out
// as the one-block-per-call path gives it: the published vectors for the
// blocks they cover, a block-by-block reference for a long record.
TEST_F(KitFixture, BlowfishFramesCipherAsOneBlockAtATime)
{
    const std::vector<uint8_t> key = FromHex("fedcba9876543210");
    auto kitOrder = [](std::vector<uint8_t> b) {
        for (size_t i = 0; i + 4 <= b.size(); i += 4) {
            std::swap(b[i], b[i + 3]);
            std::swap(b[i + 1], b[i + 2]);
        }
        return b;
    };
    auto perBlock = [&](std::vector<uint8_t> plain) {
        CBlowfishCipher bf;
        EXPECT_TRUE(bf.SetKey(key.data(), key.size()));
        plain.resize((plain.size() / 8 + 1) * 8, 0);
        for (size_t i = 0; i < plain.size(); i += 8)
            EXPECT_TRUE(bf.Encrypt(plain.data() + i, 8));
        return plain;
    };
    std::vector<uint8_t> published = kitOrder(FromHex("0123456789abcdefffffffffffffffff0123456789abcdef"));
    std::vector<uint8_t> record(1000);
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = static_cast<uint8_t>(i * 31 + 7);
    record[0] = 0x03;   // u16 length 998, then the payload
    record[1] = 0xE6;
    struct { std::vector<uint8_t> plain; int readRoomBeyondReal; } rows[] = {
        {published, 100},
        {record, 100},
        {record, 3},   // the read queue holds the real bytes but not the padding
    };
    for (const auto& r : rows) {
        conn_t* out = MakeConn(1, 8);
        conn_t* in = MakeConn(1, 8);
        memcpy(out->sendKey, key.data(), 8);
        memcpy(in->recvKey, key.data(), 8);
        Put(&out->wb, r.plain);
        const int n = static_cast<int>(r.plain.size());
        ASSERT_EQ(n, vce_encode_blowfish(out));
        std::vector<uint8_t> wire = Held(out->ewb);
        std::vector<uint8_t> body(wire.begin() + 8, wire.end());
        EXPECT_EQ(ToHex(perBlock(r.plain).data(), body.size()), ToHex(body.data(), body.size()));
        if (r.plain == published) {
            std::vector<uint8_t> expected = kitOrder(FromHex("0aceab0fc6a0a28d6b5c5a9c5d9e0a5a0aceab0fc6a0a28d"));
            EXPECT_EQ(ToHex(expected.data(), 24), ToHex(body.data(), 24));
        }
        std::vector<char> filler(sbuf_room(&in->rb) - n - r.readRoomBeyondReal, 'f');
        sbuf_append(&in->rb, filler.data(), static_cast<int>(filler.size()));
        Put(&in->erb, wire);
        ASSERT_EQ(n, vce_decode_blowfish(in));
        std::vector<uint8_t> read = Held(in->rb);
        EXPECT_EQ(r.plain, std::vector<uint8_t>(read.begin() + filler.size(), read.end()));
    }
}

TEST_F(KitFixture, RijndaelFramesUseTheNibbleMappedKey)
{
    conn_t* out = MakeConn(2, 16);
    for (int i = 0; i < 16; ++i)
        out->sendKey[i] = static_cast<uint8_t>(0xAF + i * 0x11);
    Put(&out->wb, std::vector<uint8_t>(16, 0x5A));
    ASSERT_EQ(16, vce_encode_rijndael(out));
    std::vector<uint8_t> wire = Held(out->ewb);
    ASSERT_EQ(8u + 32u, wire.size());   // 16 real bytes take a whole block of padding
    uint8_t key[16];
    for (int i = 0; i < 16; ++i) {
        int hi = out->sendKey[i] >> 4, lo = out->sendKey[i] & 15;
        key[i] = static_cast<uint8_t>((hi >= 10 ? hi - 9 : hi) << 4 | (lo >= 10 ? lo - 9 : lo));
    }
    EXPECT_EQ(0x16, key[0]);
    CAesCipher aes;
    ASSERT_TRUE(aes.SetKey(key, 16));
    ASSERT_TRUE(aes.Decrypt(wire.data() + 8, 32));
    EXPECT_EQ(std::vector<uint8_t>(16, 0x5A), std::vector<uint8_t>(wire.begin() + 8, wire.begin() + 24));
}

TEST_F(KitFixture, DecoderRefusesBadFrames)
{
    struct { uint32_t l; uint32_t n; int bodyBytes; int expected; } rows[] = {
        {8, 0, 8, 0},                       // empty frame: accepted, nothing delivered
        {32768, 8, 0, VCE_EFULL},           // over the limit, refused before it arrives
        {12, 4, 12, VCE_EBLOCKSIZE},
        {8, 9, 8, VCE_ERANGE},
        {0x80000000u, 0, 0, VCE_ENEGATIVE},
        {16, 0x80000000u, 16, VCE_ERANGE},
        {16, 5, 8, 0},                      // incomplete: wait
    };
    for (const auto& r : rows) {
        conn_t* c = MakeConn(1, 8);
        char header[8];
        vce_put_u32(header, 0, 8, r.l);
        vce_put_u32(header, 4, 8, r.n);
        sbuf_append(&c->erb, header, 8);
        std::vector<char> body(r.bodyBytes, 0);
        sbuf_append(&c->erb, body.data(), r.bodyBytes);
        EXPECT_EQ(r.expected, vce_decode_blowfish(c)) << r.l << " " << r.n;
        EXPECT_EQ(0, sbuf_used(&c->rb));
    }
    conn_t* c = MakeConn(2, 16);
    char header[8];
    vce_put_u32(header, 0, 8, 8192);
    vce_put_u32(header, 4, 8, 1);
    sbuf_append(&c->erb, header, 8);
    EXPECT_EQ(VCE_EFULL, vce_decode_rijndael(c));
}

namespace {

const char kPrime1024[] =
    "FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD129024E088A67CC74020BBEA63B139B22514A08798E3404DD"
    "EF9519B3CD3A431B302B0A6DF25F14374FE1356D6D51C245E485B576625E7EC6F44C42E9A637ED6B0BFF5CB6F406B7ED"
    "EE386BFB5A899FA5AE9F24117C4B1FE649286651ECE65381FFFFFFFFFFFFFFFF";

std::vector<uint8_t> ServerParams(uint32_t status, const std::string& g, const std::string& p, const std::string& y)
{
    std::vector<uint8_t> out;
    auto u32 = [&out](uint32_t v) {
        char b[4];
        vce_put_u32(b, 0, 4, v);
        out.insert(out.end(), b, b + 4);
    };
    u32(status);
    u32(static_cast<uint32_t>(g.size()));
    out.insert(out.end(), g.begin(), g.end());
    u32(static_cast<uint32_t>(p.size()));
    out.insert(out.end(), p.begin(), p.end());
    u32(static_cast<uint32_t>(y.size()));
    out.insert(out.end(), y.begin(), y.end());
    return out;
}

} // namespace

TEST_F(KitFixture, KeyExchangeWaitsForEveryByteThenAgreesTheKey)
{
    conn_t* c = MakeConn(1, 16);
    c->keyexState = 0;
    ASSERT_EQ(0, keyex_start_client(c));
    EXPECT_EQ("0000000000000010", ToHex(Held(c->ewb).data(), 8));
    sbuf_consume(&c->ewb, nullptr, 8);

    CBigNum p, g, y, Y;
    ASSERT_TRUE(p.SetHex(kPrime1024));
    g.SetWord(2);
    ASSERT_TRUE(y.SetHex("0123456789ABCDEF0123456789ABCDEF01234567"));
    ASSERT_TRUE(CBigNum::ModPow(Y, g, y, p));
    std::vector<uint8_t> params = ServerParams(0, "2", kPrime1024, Y.ToHex());
    params.push_back(0xAB);   // the first byte of a frame in the same read stays queued
    for (size_t i = 0; i + 1 < params.size(); ++i) {
        EXPECT_EQ(kVceKeyexHelloSent, c->keyexState) << i;
        sbuf_append(&c->erb, &params[i], 1);
        ASSERT_EQ(0, vce_keyex_client(c)) << i;
    }
    ASSERT_EQ(kVceKeyexDone, c->keyexState);
    sbuf_append(&c->erb, &params.back(), 1);
    EXPECT_EQ(1, sbuf_used(&c->erb));

    std::vector<uint8_t> reply = Held(c->ewb);
    ASSERT_GE(reply.size(), 4u);
    uint32_t len = 0;
    vce_get_u32(reinterpret_cast<const char*>(reply.data()), 4, 0, &len);
    ASSERT_EQ(reply.size(), 4u + len);
    CBigNum X, secret;
    ASSERT_TRUE(X.SetHex(reinterpret_cast<const char*>(reply.data() + 4), len));
    ASSERT_TRUE(CBigNum::ModPow(secret, X, y, p));
    std::vector<uint8_t> s = secret.ToBytes();
    s.resize(16, 0);
    EXPECT_EQ(ToHex(s.data(), 16), ToHex(c->sendKey, 16));
    EXPECT_EQ(ToHex(s.data(), 16), ToHex(c->recvKey, 16));
    EXPECT_EQ(VCE_EALREADY, vce_keyex_client(c));
}

TEST_F(KitFixture, HostileServerParametersAreRefused)
{
    CBigNum p, pPlus1, pMinus1;
    ASSERT_TRUE(p.SetHex(kPrime1024));
    pMinus1 = p;
    pMinus1.SubtractWord(1);
    std::vector<uint8_t> bytes = p.ToBytes();
    bytes.back() += 1;   // p + 1: even
    pPlus1.SetBytes(bytes.data(), bytes.size());
    const std::string good = "2";
    struct { const char* what; std::vector<uint8_t> params; int expected; } rows[] = {
        {"status 3", ServerParams(3, good, kPrime1024, "5"), VCE_EKEYEXREFUSED},
        {"status 4", ServerParams(4, good, kPrime1024, "5"), VCE_EKEYEXREFUSED},
        {"G too long", ServerParams(0, std::string(63, '2'), kPrime1024, "5"), VCE_EFULL},
        {"P too long", ServerParams(0, good, std::string(1023, 'F'), "5"), VCE_EFULL},
        {"P = 0", ServerParams(0, good, "0", "5"), VCE_EINVAL},
        {"P = 1", ServerParams(0, good, "1", "5"), VCE_EINVAL},
        {"P empty", ServerParams(0, good, "", "5"), VCE_EINVAL},
        {"P even", ServerParams(0, good, pPlus1.ToHex(), "5"), VCE_EINVAL},
        {"P small", ServerParams(0, good, "FFFFFFFB", "5"), VCE_EINVAL},
        {"non-hex Y", ServerParams(0, good, kPrime1024, "XYZ"), VCE_EINVAL},
        {"non-hex G", ServerParams(0, "g", kPrime1024, "5"), VCE_EINVAL},
        {"G = 1", ServerParams(0, "1", kPrime1024, "5"), VCE_EINVAL},
        {"G = P-1", ServerParams(0, pMinus1.ToHex(), kPrime1024, "5"), VCE_EFULL},
        {"Y = 1", ServerParams(0, good, kPrime1024, "1"), VCE_EINVAL},
        {"Y = P-1", ServerParams(0, good, kPrime1024, pMinus1.ToHex()), VCE_EINVAL},
        {"Y = P", ServerParams(0, good, kPrime1024, kPrime1024), VCE_EINVAL},
    };
    for (const auto& r : rows) {
        conn_t* c = MakeConn(1, 8);
        c->keyexState = kVceKeyexHelloSent;
        sbuf_append(&c->erb, r.params.data(), static_cast<int>(r.params.size()));
        EXPECT_EQ(r.expected, vce_keyex_client(c)) << r.what;
        EXPECT_EQ(kVceKeyexHelloSent, c->keyexState) << r.what;
        EXPECT_EQ(0, sbuf_used(&c->ewb)) << r.what;
    }
}

TEST_F(KitFixture, ShortSecretsAreZeroFilledAndHexDecodingFollowsTheKitRules)
{
    conn_t* c = MakeConn(1, 8);
    memset(c->sendKey, 0xEE, sizeof c->sendKey);
    vce_conn_set_key(c, "ABCD");
    EXPECT_EQ("abcd000000000000", ToHex(c->sendKey, 8));
    EXPECT_EQ("abcd000000000000", ToHex(c->recvKey, 8));

    struct { const char* text; int n; const char* out; } rows[] = {
        {"0x1234", 4, "12340000"},
        {"123", 4, "12300000"},
        {"12345", 2, "12340000"},
        {"7", 4, "00000000"},
        {"zz12", 2, "00120000"},
    };
    for (const auto& r : rows) {
        uint8_t out[4] = {0};
        vce_hex_to_bytes(out, r.n, r.text);
        EXPECT_EQ(r.out, ToHex(out, 4)) << r.text;
    }
}

TEST(KitKeygen, ExponentIsRandomHexAndLeavesRandAlone)
{
    vce_settings s = Settings(1, 0, 1, 256);
    ASSERT_EQ(0, vce_initialize(&s));
    srand(1234);
    int first = rand();
    srand(1234);
    char a[41], b[41];
    ASSERT_EQ(40, vce_sha1_keygen(a, sizeof a));
    ASSERT_EQ(40, vce_sha1_keygen(b, sizeof b));
    EXPECT_EQ(first, rand());
    EXPECT_STRNE(a, b);
    for (char ch : std::string(a))
        EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f')) << a;
    char small[10];
    EXPECT_EQ(9, vce_sha1_keygen(small, sizeof small));
    char out[8];
    EXPECT_EQ(VCE_EINVAL, vce_bn_modexp_hex("2", "0", "5", out, sizeof out));
    EXPECT_EQ(VCE_EINVAL, vce_bn_modexp_hex("2", "zz", "5", out, sizeof out));
    EXPECT_EQ(4, vce_bn_modexp_hex("4", "1F1", "D", out, sizeof out));   // 4^13 mod 497 = 445
    EXPECT_STREQ("01BD", out);
    char tiny[4];
    EXPECT_EQ(VCE_EFULL, vce_bn_modexp_hex("4", "1F1", "D", tiny, sizeof tiny));
    vce_finalize();
}
