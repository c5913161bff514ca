// Loading the generated message tables, building texts, and resolving packed ids.
#include <cstdio>

#include "data/MessageText.h"
#include "data/PackedFileDataManager.h"
#include "bench/support/BenchMeasure.h"

namespace
{
CString GenData(const char* relative)
{
    char full[MAX_PATH] = {};
    GetFullPathNameA("gendata", MAX_PATH, full, NULL);
    CString path = CString(full) + "\\" + relative;
    path.Replace('/', '\\');
    return path;
}
}  // namespace

int main()
{
    const int kLoads = 5;
    CFormatMessageMap table;
    double start = NowMs();
    for (int i = 0; i < kLoads; ++i)
    {
        if (!LoadMessageTable(table, GenData("bench/messages_big.bin")))
        {
            printf("bench_data: cannot load gendata/bench/messages_big.bin\n");
            return 1;
        }
    }
    double loadMs = (NowMs() - start) / kLoads;
    printf("message table: %d messages loaded in %.2f ms (mean of %d loads)\n", static_cast<int>(table.GetCount()),
           loadMs, kLoads);

    const int kBuilds = 100000;
    CParamDigit number(42);
    CParamString port(L"런던항");
    const CParam* params[] = {&number, &port};
    size_t units = 0;
    start = NowMs();
    for (int i = 0; i < kBuilds; ++i)
        units += wcslen(BuildMessageText(table, 1 + i % 20000, params, 2));
    double buildMs = NowMs() - start;
    printf("message texts: %d built in %.2f ms (%.3f us each, %zu units)\n", kBuilds, buildMs,
           buildMs * 1000.0 / kBuilds, units);

    CPackedFileDataManager index;
    int error = 0;
    start = NowMs();
    if (!index.LoadIndex(GenData("bench/index_big.tbl"), NULL, FALSE, TRUE, &error))
    {
        printf("bench_data: cannot load gendata/bench/index_big.tbl (error %d)\n", error);
        return 1;
    }
    printf("packed index: %d ids loaded in %.2f ms\n", static_cast<int>(index.GetCount()), NowMs() - start);

    const int kLookups = 100000;
    int found = 0;
    DWORD offset = 0;
    CString package;
    start = NowMs();
    for (int i = 0; i < kLookups; ++i)
    {
        DWORD id = (static_cast<DWORD>(i % 10) << 16) | static_cast<DWORD>((i * 7) % 10000);
        found += index.Find(id, offset, package) ? 1 : 0;
    }
    double findMs = NowMs() - start;
    printf("packed index: %d ids resolved (%d found) in %.2f ms (%.3f us each)\n", kLookups, found, findMs,
           findMs * 1000.0 / kLookups);
    return 0;
}
