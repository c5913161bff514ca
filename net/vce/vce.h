// The connection kit: pooled TCP connections driven by one heartbeat, with a
// Diffie-Hellman key exchange, Blowfish or Rijndael stream frames and record
// framing. Single-threaded: every call comes from the thread that calls
// vce_heartbeat. Operations return a non-negative value or a negative code
// (VCE_E...) that is also kept as the last error.
#pragma once

#include <cstddef>
#include <cstdint>

struct conn_t;
struct tcpcontext_t;

// Error codes of the kit.
enum {
    VCE_NOERROR = 0,
    VCE_EGENERIC = -1,
    VCE_EFULL = -2,
    VCE_EALREADY = -3,
    VCE_EINVAL = -6,
    VCE_ENOMEM = -7,
    VCE_ESOCKET = -10,
    VCE_EHOSTNAME = -12,
    VCE_EFCNTL = -16,
    VCE_ECONNECT = -17,
    VCE_EKEYEX = -18,
    VCE_EKEYEXREFUSED = -19,
    VCE_ENOTREADY = -20,
    VCE_ENEGO = -21,
    VCE_ENEGATIVE = -22,
    VCE_EBLOCKSIZE = -23,
    VCE_ERANGE = -24,
    VCE_EFORMAT = -26,
    VCE_ESERIALNOTMATCH = -28,
    VCE_EBOUNDARY = -32,
    VCE_ENOCONNPOOL = -36,
    VCE_EKEYLEN = -37,
    VCE_ESETSOCKOPT = -39,
    VCE_EWINSOCK = -41,
    VCE_EBUFSMALL = -44,
    VCE_ETOOLONG = -45,
    VCE_EPROTO_BADCOUNT = -46,
    VCE_EALREADYCLOSED = -62,
    VCE_EFINALIZE = -63,
    VCE_ECLOSING = -64,
    VCE_EARRAY = -79,
};

// Cipher flags of a context.
enum {
    VCE_BLOCK_CIPHER_NONE = 0,
    VCE_BLOCK_CIPHER_BLOWFISH = 1,
    VCE_BLOCK_CIPHER_RIJNDAEL = 2,
    VCE_BLOCK_CIPHER_TWOFISH = 4,
    VCE_BLOCK_CIPHER_ONLY_RECV = 0x2000,
    VCE_BLOCK_CIPHER_ONLY_SEND = 0x4000,
};

// Close reasons given to a close watcher.
enum {
    VCE_CLOSE_REMOTE = 1,
    VCE_CLOSE_LOCAL = 2,
    VCE_CLOSE_LOCAL_TIMEOUT = 3,
    VCE_CLOSE_DECODER = 4,
    VCE_CLOSE_ENCODER = 5,
    VCE_CLOSE_PARSER = 6,
};

// Start settings; a word of 0xFFFFFFFF keeps the default.
struct vce_settings {
    uint32_t tcpcontext_num;
    uint32_t task_num;
    uint32_t conn_num;
    uint32_t hash_num;
    uint32_t array_num;
    uint32_t work_buf1_size;
    uint32_t work_buf2_size;
};
const uint32_t VCE_DEFAULT = 0xFFFFFFFFu;

typedef int (*vce_parser_fn)(conn_t* conn, uint32_t serial);
typedef int (*vce_record_fn)(conn_t* conn, uint32_t serial, const char* data, int length);
typedef int (*vce_closewatcher_fn)(conn_t* conn, uint32_t serial, int reason);
typedef int (*vce_record_writer_fn)(conn_t* conn, uint32_t serial, const char* data, int length);
typedef int (*vce_codec_fn)(conn_t* conn);
typedef void (*vce_finalizer_fn)(conn_t* conn);

// ---- start, stop, heartbeat
int vce_initialize(const vce_settings* settings);
int vce_finalize();
void vce_heartbeat();
int vce_get_last_error();
int vce_get_version(int* major, int* minor, int* patch);
// Kit clock: seconds since 1970, moved from the game clock; constant between heartbeats.
uint32_t vce_get_clock_sec();
void vce_update_clock();
// Log sink for every written line (default: the standard error stream); NULL restores it.
typedef void (*vce_log_sink_fn)(const char* line);
void vce_set_log_sink(vce_log_sink_fn sink);
void vce_log_error(const char* format, ...);
void vce_log_note(const char* format, ...);

// ---- element pools
int init_array(size_t size, int num, const char* name);
int vce_end_array(int index);
void* array_alloc(int index);
int array_free(int index, void* element);
void* array_first(int index);
void* array_next(int index, void* element);
int array_index(int index, void* element);
int vce_array_used(int index);

// ---- byte queues
struct sbuf {
    char* base;
    int start;
    int end;
    int capacity;
    int pool;
};
int sbuf_init(sbuf* queue, int pool);
void sbuf_release(sbuf* queue);
int sbuf_append(sbuf* queue, const void* data, int n);
int sbuf_consume(sbuf* queue, void* destination, int n);
void sbuf_peek(const sbuf* queue, char** address, int* length);
int sbuf_used(const sbuf* queue);
int sbuf_room(const sbuf* queue);

// ---- contexts and connections
tcpcontext_t* vce_tcpcontext_create(int listenFlag, const char* localAddress, uint16_t port, int maxConn,
                                    int readBufferSize, int writeBufferSize, int timeoutSec, uint32_t cipherFlags,
                                    int keyLength, int nonblockConnect, int nodelay, int stateBufferSize);
void vce_tcpcontext_set_conn_parser(tcpcontext_t* context, vce_parser_fn parser, vce_record_fn callback);
void vce_tcpcontext_set_conn_closewatcher(tcpcontext_t* context, vce_closewatcher_fn watcher);
void vce_tcpcontext_set_conn_parse_count(tcpcontext_t* context, int n);
void vce_tcpcontext_cleanup(tcpcontext_t* context);
void vce_conn_close_tcpcontext_all(tcpcontext_t* context);

// Opens an outgoing connection; null (serial 0) with the last error on failure.
conn_t* tcpcontext_connect(tcpcontext_t* context, const char* host, uint16_t port, uint32_t* serial);
int vce_conn_is_valid(conn_t* conn, uint32_t serial);
int conn_write(conn_t* conn, uint32_t serial, const void* data, int length);
int vce_conn_writable(conn_t* conn, uint32_t serial);
int vce_conn_close(conn_t* conn, uint32_t serial);
int vce_conn_set_timeout(conn_t* conn, uint32_t serial, int seconds);
void* vce_conn_get_state_buffer(conn_t* conn, uint32_t serial, int* size);

// ---- record framing
int vce_write_record_u16(conn_t* conn, uint32_t serial, const char* data, int length);
int vce_write_record_u32(conn_t* conn, uint32_t serial, const char* data, int length);
int vce_write_record_line(conn_t* conn, uint32_t serial, const char* data, int length);
int vce_write_record_raw(conn_t* conn, uint32_t serial, const char* data, int length);
int vce_read_record_u16(conn_t* conn, uint32_t serial);
int vce_read_record_u32(conn_t* conn, uint32_t serial);
int vce_read_record_line(conn_t* conn, uint32_t serial);
int vce_read_record_raw(conn_t* conn, uint32_t serial);

// ---- field functions (big-endian)
int vce_put_u32(char* buffer, int position, int length, uint32_t value);
int vce_get_u8(const char* buffer, int length, int position, uint8_t* value);
int vce_get_u16(const char* buffer, int length, int position, uint16_t* value);
int vce_get_u32(const char* buffer, int length, int position, uint32_t* value);
int vce_get_u8_array(const char* buffer, int length, int position, char* destination, int* capacity);
int vce_get_count(const char* data, int available, uint32_t* high, uint32_t* count);
// Shortest count form into out (at most 9 bytes); returns the bytes written.
int vce_put_count(char* out, uint64_t count);

// ---- key exchange and codecs
int keyex_start_client(conn_t* conn);
int vce_keyex_client(conn_t* conn);
int vce_decode_plain(conn_t* conn);
int vce_encode_plain(conn_t* conn);
int vce_decode_blowfish(conn_t* conn);
int vce_encode_blowfish(conn_t* conn);
int vce_decode_rijndael(conn_t* conn);
int vce_encode_rijndael(conn_t* conn);
// Private exponent: 40 lower-case hex digits from the cryptographic random source.
int vce_sha1_keygen(char* output, int size);
// output = base ^ exponent mod modulus as kit hex text; negative on bad text or a zero modulus.
int vce_bn_modexp_hex(const char* base, const char* modulus, const char* exponent, char* output, int size);
void vce_conn_set_key(conn_t* conn, const char* secret);
void vce_hex_to_bytes(uint8_t* output, int n, const char* text);
