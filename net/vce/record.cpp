// Record framing over a connection's plain queues, and the big-endian field functions.
#include "net/vce/vce_internal.h"

namespace {

const int kU16PayloadLimit = 65535;
const int kU32PayloadLimit = 0x40000000;

// Queues header and payload in one step, in the order the record form puts
// them; the caller checked the room, so both go or neither.
int WriteFramed(conn_t* c, uint32_t serial, const char* header, int headerBytes, const char* data, int length,
                bool headerFirst)
{
    int r = vce_conn_check_writing(c, serial);
    if (r < 0)
        return r;
    const int total = headerBytes + length;
    char* q = sbuf_reserve(&c->wb, total);
    if (!q)
        return vce_set_error(VCE_EFULL);
    char* payload = headerFirst ? q + headerBytes : q;
    memcpy(headerFirst ? q : q + length, header, headerBytes);
    if (length > 0)
        memcpy(payload, data, length);
    sbuf_commit(&c->wb, total);
    vce_set_error(0);
    return total;
}

int Deliver(conn_t* c, uint32_t serial, const char* data, int length, int consume)
{
    int r = 0;
    if (c->recordCallback)
        r = c->recordCallback(c, serial, data, length);
    // The callback cannot free the connection, so its queue is still ours.
    sbuf_consume(&c->rb, nullptr, consume);
    return r;
}

} // namespace

int vce_write_record_u16(conn_t* c, uint32_t serial, const char* data, int length)
{
    if (!vce_conn_is_valid(c, serial))
        return vce_set_error(VCE_EINVAL);
    if (length < 0 || (length > 0 && !data))
        return vce_set_error(VCE_EINVAL);
    if (length > kU16PayloadLimit)
        return vce_set_error(VCE_ETOOLONG);
    int room = vce_conn_room(c);
    if (length + 2 > room)
        return vce_set_error(VCE_EBUFSMALL);
    char header[2] = {static_cast<char>(length >> 8), static_cast<char>(length)};
    return WriteFramed(c, serial, header, 2, data, length, true);
}

int vce_write_record_u32(conn_t* c, uint32_t serial, const char* data, int length)
{
    if (!vce_conn_is_valid(c, serial))
        return vce_set_error(VCE_EINVAL);
    if (length < 0 || (length > 0 && !data))
        return vce_set_error(VCE_EINVAL);
    if (length > kU32PayloadLimit)
        return vce_set_error(VCE_ETOOLONG);
    int room = vce_conn_room(c);
    if (static_cast<int64_t>(length) + 4 > room)
        return vce_set_error(VCE_EBUFSMALL);
    char header[4];
    VceWriteU32(header, static_cast<uint32_t>(length));
    return WriteFramed(c, serial, header, 4, data, length, true);
}

int vce_write_record_line(conn_t* c, uint32_t serial, const char* data, int length)
{
    int room = vce_conn_writable(c, serial);
    if (room < 0)
        return room;
    if (!vce_conn_is_valid(c, serial) || length < 0 || (length > 0 && !data))
        return vce_set_error(VCE_EINVAL);
    if (static_cast<int64_t>(length) + 1 > room)
        return vce_set_error(VCE_EBUFSMALL);
    const char lf = '\n';
    return WriteFramed(c, serial, &lf, 1, data, length, false);
}

int vce_write_record_raw(conn_t* c, uint32_t serial, const char* data, int length)
{
    if (!vce_conn_is_valid(c, serial))
        return vce_set_error(VCE_EINVAL);
    return conn_write(c, serial, data, length);
}

int vce_read_record_u16(conn_t* c, uint32_t serial)
{
    char* p = nullptr;
    int held = 0;
    sbuf_peek(&c->rb, &p, &held);
    if (held < 2)
        return 0;
    int length = VceReadU16(p);
    if (held < length + 2)
        return 0;
    return Deliver(c, serial, p + 2, length, length + 2);
}

int vce_read_record_u32(conn_t* c, uint32_t serial)
{
    char* p = nullptr;
    int held = 0;
    sbuf_peek(&c->rb, &p, &held);
    if (held < 4)
        return 0;
    uint32_t length = VceReadU32(p);
    if (length > static_cast<uint32_t>(kU32PayloadLimit))
        return vce_set_error(VCE_ERANGE);
    if (static_cast<int64_t>(held) < static_cast<int64_t>(length) + 4)
        return 0;
    return Deliver(c, serial, p + 4, static_cast<int>(length), static_cast<int>(length) + 4);
}

int vce_read_record_line(conn_t* c, uint32_t serial)
{
    char* p = nullptr;
    int held = 0;
    sbuf_peek(&c->rb, &p, &held);
    for (int i = 0; i < held; ++i) {
        if (p[i] == '\n')
            return Deliver(c, serial, p, i, i + 1);
        if (p[i] == '\r' && i + 1 < held && p[i + 1] == '\n')
            return Deliver(c, serial, p, i, i + 2);
    }
    return 0;
}

int vce_read_record_raw(conn_t* c, uint32_t serial)
{
    char* p = nullptr;
    int held = 0;
    sbuf_peek(&c->rb, &p, &held);
    if (held <= 0)
        return 0;
    return Deliver(c, serial, p, held, held);
}

// ---------------------------------------------------------------- fields

int vce_put_u32(char* buffer, int position, int length, uint32_t value)
{
    if (!buffer || position < 0 || static_cast<int64_t>(position) + 4 > length)
        return vce_set_error(VCE_EFULL);
    VceWriteU32(buffer + position, value);
    vce_set_error(0);
    return position + 4;
}

int vce_get_u8(const char* buffer, int length, int position, uint8_t* value)
{
    if (!buffer || position < 0 || position >= length)
        return vce_set_error(VCE_EFULL);
    *value = static_cast<uint8_t>(buffer[position]);
    vce_set_error(0);
    return position + 1;
}

int vce_get_u16(const char* buffer, int length, int position, uint16_t* value)
{
    if (!buffer || position < 0 || static_cast<int64_t>(position) + 2 > length)
        return vce_set_error(VCE_EFULL);
    *value = VceReadU16(buffer + position);
    vce_set_error(0);
    return position + 2;
}

int vce_get_u32(const char* buffer, int length, int position, uint32_t* value)
{
    if (!buffer || position < 0 || static_cast<int64_t>(position) + 4 > length)
        return vce_set_error(VCE_EFULL);
    *value = VceReadU32(buffer + position);
    vce_set_error(0);
    return position + 4;
}

int vce_get_count(const char* data, int available, uint32_t* high, uint32_t* count)
{
    if (!data || available < 1)
        return vce_set_error(VCE_EPROTO_BADCOUNT);
    uint8_t b = static_cast<uint8_t>(data[0]);
    if (b <= 252) {
        *high = 0;
        *count = b;
        vce_set_error(0);
        return 1;
    }
    if (b == 253) {
        if (available < 5)
            return vce_set_error(VCE_EPROTO_BADCOUNT);
        *high = 0;
        *count = VceReadU32(data + 1);
        vce_set_error(0);
        return 5;
    }
    if (b == 254) {
        if (available < 9)
            return vce_set_error(VCE_EPROTO_BADCOUNT);
        *high = VceReadU32(data + 1);
        *count = VceReadU32(data + 5);
        vce_set_error(0);
        return 9;
    }
    *high = *count = 0;
    return vce_set_error(VCE_EFORMAT);
}

int vce_put_count(char* out, uint64_t count)
{
    if (count <= 252) {
        out[0] = static_cast<char>(count);
        return 1;
    }
    if (count <= 0xFFFFFFFFull) {
        out[0] = static_cast<char>(253);
        VceWriteU32(out + 1, static_cast<uint32_t>(count));
        return 5;
    }
    out[0] = static_cast<char>(254);
    VceWriteU32(out + 1, static_cast<uint32_t>(count >> 32));
    VceWriteU32(out + 5, static_cast<uint32_t>(count));
    return 9;
}

int vce_get_u8_array(const char* buffer, int length, int position, char* destination, int* capacity)
{
    if (!buffer || !capacity || position < 0)
        return vce_set_error(VCE_EINVAL);
    // A position at or past the end leaves no byte for the count.
    if (position >= length)
        return vce_set_error(VCE_EPROTO_BADCOUNT);
    uint32_t high = 0, count = 0;
    int used = vce_get_count(buffer + position, length - position, &high, &count);
    if (used < 0)
        return used;
    if (high != 0)
        return vce_set_error(VCE_EFORMAT);
    int start = position + used;
    if (static_cast<int64_t>(count) > static_cast<int64_t>(length) - start)
        return vce_set_error(VCE_EPROTO_BADCOUNT);
    if (static_cast<int64_t>(count) > *capacity)
        return vce_set_error(VCE_EFULL);
    if (count > 0 && !destination)
        return vce_set_error(VCE_EINVAL);
    if (count > 0)
        memcpy(destination, buffer + start, count);
    *capacity = static_cast<int>(count);
    vce_set_error(0);
    return start + static_cast<int>(count);
}
