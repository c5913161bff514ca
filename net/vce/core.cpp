// Kit start and stop, element pools, byte queues, clock, heartbeat and log.
#include "net/vce/vce_internal.h"

#include <cstdarg>
#include <ctime>

#include "platform/seams/GameClock.h"

vce_state g_vce = {0, 0, 0, -1, -1, -1, 0, 0, 0, 0, 0, 0};

namespace {

const int kVceMajor = 0;
const int kVceMinor = 4;
const int kVcePatch = 137;

vce_settings s_defaults = {16, 16, 1000, 64, 256, 8192, 8192};

struct SElemHeader {
    int inUse;
    SElemHeader* older;
    SElemHeader* newer;
    char* element;
};

struct SArrayRow {
    int inUse;
    int num;
    size_t size;
    char* master;
    SElemHeader* headers;
    SElemHeader** freeStack;
    int used;
    SElemHeader* newest;
    SElemHeader* oldest;
    char name[32];
};

SArrayRow* s_rows = nullptr;
int s_rowCount = 0;
char* s_workBuf1 = nullptr;
char* s_workBuf2 = nullptr;
void** s_hashTables = nullptr;
int s_hashCount = 0;
vce_log_sink_fn s_logSink = nullptr;

// The kit clock follows the game clock from a wall-clock base taken at start,
// so that tests can move it.
uint32_t s_clockBaseSec = 0;
DWORD s_clockBaseMs = 0;

void* KitAlloc(size_t n)
{
    void* p = calloc(1, n ? n : 1);
    vce_log_note("Note:10220 malloc(%u) returns %p\n", static_cast<unsigned>(n), p);
    return p;
}

void KitFree(void* p)
{
    if (!p)
        return;
    vce_log_note("Note:10221 free(%p)\n", p);
    free(p);
}

void WriteLog(const char* format, va_list args)
{
    char line[1024];
    vsnprintf(line, sizeof line, format, args);
    if (s_logSink)
        s_logSink(line);
    else
        fputs(line, stderr);
}

SArrayRow* Row(int index)
{
    if (!s_rows || index < 0 || index >= s_rowCount || !s_rows[index].inUse) {
        vce_set_error(VCE_EINVAL);
        return nullptr;
    }
    return &s_rows[index];
}

void ReleaseRow(SArrayRow* row)
{
    KitFree(row->master);
    KitFree(row->headers);
    KitFree(row->freeStack);
    memset(row, 0, sizeof *row);
}

} // namespace

// ---------------------------------------------------------------- log

void vce_set_log_sink(vce_log_sink_fn sink) { s_logSink = sink; }

void vce_log_error(const char* format, ...)
{
    if (g_vce.logLevel < 0)
        return;
    va_list args;
    va_start(args, format);
    WriteLog(format, args);
    va_end(args);
}

void vce_log_note(const char* format, ...)
{
    if (g_vce.logLevel <= 0)
        return;
    va_list args;
    va_start(args, format);
    WriteLog(format, args);
    va_end(args);
}

// ---------------------------------------------------------------- clock

void vce_update_clock()
{
    g_vce.clockSec = s_clockBaseSec + static_cast<uint32_t>(GameTimeMs() - s_clockBaseMs) / 1000u;
}

uint32_t vce_get_clock_sec() { return g_vce.clockSec; }

// ---------------------------------------------------------------- pools

int init_array(size_t size, int num, const char* name)
{
    if (size == 0 || num < 0 || !s_rows)
        return vce_set_error(VCE_EINVAL);
    int index = -1;
    for (int i = 0; i < s_rowCount; ++i) {
        if (!s_rows[i].inUse) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        vce_log_note("Fatal:1003 array table scarcity (init_array)\n");
        return vce_set_error(VCE_EFULL);
    }
    SArrayRow* row = &s_rows[index];
    memset(row, 0, sizeof *row);
    row->master = static_cast<char*>(KitAlloc(size * num));
    if (!row->master) {
        vce_log_note("Fatal:1010 MALLOC fail (index=%d)\n", index);
        return vce_set_error(VCE_EFULL);
    }
    row->headers = static_cast<SElemHeader*>(KitAlloc(sizeof(SElemHeader) * num));
    if (!row->headers) {
        vce_log_note("Fatal:1011 MALLOC fail (index=%d)\n", index);
        ReleaseRow(row);
        return vce_set_error(VCE_EFULL);
    }
    row->freeStack = static_cast<SElemHeader**>(KitAlloc(sizeof(SElemHeader*) * num));
    if (!row->freeStack) {
        vce_log_note("Fatal:1012 MALLOC fail (index=%d)\n", index);
        ReleaseRow(row);
        return vce_set_error(VCE_EFULL);
    }
    row->num = num;
    row->size = size;
    for (int i = 0; i < num; ++i) {
        row->headers[i].element = row->master + size * i;
        row->freeStack[i] = &row->headers[i];
    }
    snprintf(row->name, sizeof row->name, "%s", name ? name : "");
    row->inUse = 1;
    vce_log_note("Note:10310 init_array OK index:%d bufmaster:%p size:%u num:%d name:%s\n", index,
                 static_cast<void*>(row->master), static_cast<unsigned>(size), num, row->name);
    vce_set_error(0);
    return index;
}

int vce_end_array(int index)
{
    SArrayRow* row = Row(index);
    if (!row)
        return VCE_EINVAL;
    ReleaseRow(row);
    vce_log_note("vce_end_array: index %d\n", index);
    return vce_set_error(0);
}

void* array_alloc(int index)
{
    SArrayRow* row = Row(index);
    if (!row)
        return nullptr;
    if (row->used >= row->num) {
        vce_log_note("Fatal:1020 array full in %s\n", row->name);
        vce_set_error(VCE_EFULL);
        return nullptr;
    }
    SElemHeader* h = row->freeStack[row->used++];
    h->inUse = 1;
    h->newer = nullptr;
    h->older = row->newest;
    if (row->newest)
        row->newest->newer = h;
    row->newest = h;
    if (!row->oldest)
        row->oldest = h;
    vce_set_error(0);
    return h->element;
}

namespace {

// The header of an element, or null with the code in *code.
SElemHeader* HeaderOf(SArrayRow* row, void* element, int* code)
{
    char* p = static_cast<char*>(element);
    if (p < row->master) {
        *code = VCE_EBOUNDARY;
        return nullptr;
    }
    size_t offset = static_cast<size_t>(p - row->master);
    if (offset % row->size != 0 || offset / row->size >= static_cast<size_t>(row->num)) {
        *code = VCE_EBOUNDARY;
        return nullptr;
    }
    return &row->headers[offset / row->size];
}

} // namespace

int array_free(int index, void* element)
{
    SArrayRow* row = Row(index);
    if (!row)
        return VCE_EINVAL;
    char* p = static_cast<char*>(element);
    if (!p) {
        vce_log_note("Warning:4000 freeing null pointer in %s\n", row->name);
        return vce_set_error(VCE_EINVAL);
    }
    if (p < row->master) {
        vce_log_note("Warning:4001 freeing an out-of-bound element in %s address:%p master-address:%p\n", row->name,
                     element, static_cast<void*>(row->master));
        return vce_set_error(VCE_EINVAL);
    }
    size_t offset = static_cast<size_t>(p - row->master);
    if (offset % row->size != 0) {
        vce_log_note("Warning:4002 freeing an oddly-aligned element in %s address:%p master-address:%p sizeof:%u\n",
                     row->name, element, static_cast<void*>(row->master), static_cast<unsigned>(row->size));
        return vce_set_error(VCE_EINVAL);
    }
    if (offset / row->size >= static_cast<size_t>(row->num)) {
        vce_log_note("Warning:4003 freeing an out-of-bound element in %s address:%p master-address:%p sizeof:%u\n",
                     row->name, element, static_cast<void*>(row->master), static_cast<unsigned>(row->size));
        return vce_set_error(VCE_EINVAL);
    }
    SElemHeader* h = &row->headers[offset / row->size];
    if (!h->inUse) {
        vce_log_note("Warning:4214 re-freeing an element in %s address:%p\n", row->name, element);
        return vce_set_error(VCE_EALREADY);
    }
    row->freeStack[--row->used] = h;
    // Unlink, but leave h's own links: an iteration that freed h goes on with h->older.
    if (h->newer)
        h->newer->older = h->older;
    else
        row->newest = h->older;
    if (h->older)
        h->older->newer = h->newer;
    else
        row->oldest = h->newer;
    h->inUse = 0;
    return vce_set_error(0);
}

void* array_first(int index)
{
    SArrayRow* row = Row(index);
    if (!row)
        return nullptr;
    return row->newest ? row->newest->element : nullptr;
}

void* array_next(int index, void* element)
{
    SArrayRow* row = Row(index);
    if (!row)
        return nullptr;
    int code = 0;
    SElemHeader* h = HeaderOf(row, element, &code);
    if (!h) {
        vce_set_error(code);
        return nullptr;
    }
    // A freed element's link may point at an element freed since; skip those.
    SElemHeader* next = h->older;
    while (next && !next->inUse)
        next = next->older;
    return next ? next->element : nullptr;
}

int array_index(int index, void* element)
{
    SArrayRow* row = Row(index);
    if (!row)
        return VCE_EINVAL;
    int code = 0;
    SElemHeader* h = HeaderOf(row, element, &code);
    if (!h)
        return vce_set_error(code);
    return static_cast<int>(h - row->headers);
}

int vce_array_used(int index)
{
    SArrayRow* row = Row(index);
    return row ? row->used : VCE_EINVAL;
}

// ---------------------------------------------------------------- byte queues

int sbuf_init(sbuf* q, int pool)
{
    memset(q, 0, sizeof *q);
    q->pool = -1;
    void* e = array_alloc(pool);
    if (!e)
        return vce_get_last_error();
    SArrayRow* row = Row(pool);
    q->base = static_cast<char*>(e);
    q->capacity = static_cast<int>(row->size);
    q->pool = pool;
    return 0;
}

void sbuf_release(sbuf* q)
{
    if (q->base && q->pool >= 0 && s_rows && q->pool < s_rowCount && s_rows[q->pool].inUse)
        array_free(q->pool, q->base);
    memset(q, 0, sizeof *q);
    q->pool = -1;
}

char* sbuf_reserve(sbuf* q, int n)
{
    if (n < 0 || n > sbuf_room(q) || !q->base)
        return nullptr;
    if (q->capacity - q->end < n) {
        memmove(q->base, q->base + q->start, q->end - q->start);
        q->end -= q->start;
        q->start = 0;
    }
    return q->base + q->end;
}

void sbuf_commit(sbuf* q, int n) { q->end += n; }

int sbuf_append(sbuf* q, const void* data, int n)
{
    if (n < 0 || (n > 0 && !data))
        return vce_set_error(VCE_EINVAL);
    if (n > sbuf_room(q))
        return vce_set_error(VCE_EFULL);
    if (n == 0)
        return 0;
    memcpy(sbuf_reserve(q, n), data, n);
    sbuf_commit(q, n);
    return n;
}

int sbuf_consume(sbuf* q, void* destination, int n)
{
    int take = std::min(n, q->end - q->start);
    if (take <= 0)
        return 0;
    if (destination)
        memcpy(destination, q->base + q->start, take);
    q->start += take;
    if (q->start == q->end)
        q->start = q->end = 0;
    return take;
}

void sbuf_peek(const sbuf* q, char** address, int* length)
{
    if (address)
        *address = q->base ? q->base + q->start : nullptr;
    if (length)
        *length = q->end - q->start;
}

int sbuf_used(const sbuf* q) { return q->end - q->start; }
int sbuf_room(const sbuf* q) { return q->capacity - q->end + q->start; }

// ---------------------------------------------------------------- start and stop

int vce_get_last_error() { return g_vce.lastError; }

int vce_get_version(int* major, int* minor, int* patch)
{
    if (major) *major = kVceMajor;
    if (minor) *minor = kVceMinor;
    if (patch) *patch = kVcePatch;
    return 0;
}

uint32_t vce_conn_next_serial()
{
    if (++g_vce.serialCounter == 0)
        g_vce.serialCounter = 1;
    return g_vce.serialCounter;
}

int vce_initialize(const vce_settings* settings)
{
    if (settings) {
        const uint32_t* in = &settings->tcpcontext_num;
        uint32_t* out = &s_defaults.tcpcontext_num;
        for (int i = 0; i < 7; ++i) {
            if (in[i] != VCE_DEFAULT)
                out[i] = in[i];
        }
    }
    if (s_defaults.array_num < 8)
        s_defaults.array_num = 8;

    g_vce.pid = GetCurrentProcessId();
    if (vce_winsock_start() != 0) {
        vce_log_error("Fatal:1000 cannot initialize winsock\n");
        g_vce.winsockStarted = 0;
    } else {
        g_vce.winsockStarted = 1;
    }
    s_clockBaseSec = static_cast<uint32_t>(time(nullptr));
    s_clockBaseMs = GameTimeMs();
    vce_update_clock();

    s_workBuf1 = static_cast<char*>(KitAlloc(s_defaults.work_buf1_size));
    s_workBuf2 = static_cast<char*>(KitAlloc(s_defaults.work_buf2_size));
    if (!s_workBuf1 || !s_workBuf2) {
        KitFree(s_workBuf1);
        KitFree(s_workBuf2);
        s_workBuf1 = s_workBuf2 = nullptr;
        return vce_set_error(VCE_ENOMEM);
    }
    s_rowCount = static_cast<int>(s_defaults.array_num);
    s_rows = static_cast<SArrayRow*>(KitAlloc(sizeof(SArrayRow) * s_rowCount));
    if (!s_rows) {
        s_rowCount = 0;
        vce_finalize();
        return vce_set_error(VCE_ENOMEM);
    }
    g_vce.taskPool = g_vce.connPool = g_vce.tcpctxPool = -1;
    // Task records are never used by the client; a small stand-in element size.
    if (s_defaults.task_num > 0 &&
        (g_vce.taskPool = init_array(64, static_cast<int>(s_defaults.task_num), "taskworld")) < 0) {
        vce_finalize();
        return vce_set_error(VCE_EARRAY);
    }
    if (s_defaults.conn_num > 0 &&
        (g_vce.connPool = init_array(sizeof(conn_t), static_cast<int>(s_defaults.conn_num), "conn")) < 0) {
        vce_finalize();
        return vce_set_error(VCE_EARRAY);
    }
    if (s_defaults.tcpcontext_num > 0 &&
        (g_vce.tcpctxPool = init_array(sizeof(tcpcontext_t), static_cast<int>(s_defaults.tcpcontext_num), "tcpctx")) < 0) {
        vce_finalize();
        return vce_set_error(VCE_EARRAY);
    }
    if (s_defaults.hash_num > 0) {
        s_hashCount = static_cast<int>(s_defaults.hash_num);
        s_hashTables = static_cast<void**>(KitAlloc(sizeof(void*) * s_hashCount));
        if (!s_hashTables) {
            s_hashCount = 0;
            vce_finalize();
            return vce_set_error(VCE_ENOMEM);
        }
    }
    g_vce.selectWidth = static_cast<int>(s_defaults.conn_num + s_defaults.tcpcontext_num + 8);
    g_vce.initialized = 1;
    return vce_set_error(0);
}

namespace {
int s_heartbeatDepth = 0;
bool s_finalizePending = false;
} // namespace

int vce_finalize()
{
    // A stop asked for from inside a callback waits until the poll is over.
    if (s_heartbeatDepth > 0) {
        s_finalizePending = true;
        return vce_set_error(0);
    }
    int failed = 0;
    KitFree(s_hashTables);
    s_hashTables = nullptr;
    s_hashCount = 0;
    // Release the ciphers of connections still alive before their pool goes.
    if (g_vce.connPool >= 0) {
        for (void* e = array_first(g_vce.connPool); e; e = array_next(g_vce.connPool, e))
            vce_conn_release_ciphers(static_cast<conn_t*>(e));
    }
    int pools[3] = {g_vce.tcpctxPool, g_vce.connPool, g_vce.taskPool};
    for (int p : pools) {
        if (p >= 0 && vce_end_array(p) < 0)
            failed = 1;
    }
    g_vce.tcpctxPool = g_vce.connPool = g_vce.taskPool = -1;
    // Buffer pools of contexts still alive go with the table rather than leak.
    for (int i = 0; i < s_rowCount; ++i) {
        if (s_rows[i].inUse)
            ReleaseRow(&s_rows[i]);
    }
    KitFree(s_rows);
    s_rows = nullptr;
    s_rowCount = 0;
    KitFree(s_workBuf1);
    KitFree(s_workBuf2);
    s_workBuf1 = s_workBuf2 = nullptr;
    g_vce.initialized = 0;
    vce_log_note("Note:10400: vce: finalized\n");
    return vce_set_error(failed ? VCE_EFINALIZE : 0);
}

void vce_heartbeat()
{
    if (!g_vce.initialized)
        return;
    ++g_vce.heartbeatCount;
    ++s_heartbeatDepth;
    vce_tcpcontext_poll();
    --s_heartbeatDepth;
    if (s_finalizePending) {
        s_finalizePending = false;
        vce_finalize();
        return;
    }
    // The task world: nothing in the client creates tasks.
    vce_update_clock();
}
