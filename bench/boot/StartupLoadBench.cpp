// Start-up load of the static game database from the generated benchmark
// folder: wall time per load and the process's peak working set, then the
// cost of decoding every name once.
#include <psapi.h>

#include "data/tables/DataTables.h"
#include "bench/support/BenchMeasure.h"

namespace {

const char kTableFile[] = "data\\bench\\0000\\local\\dt000001.bin";
const char kBusStopFile[] = "data\\bench\\0000\\bin\\00000004.bin";
const int kRuns = 5;

int CountRecords(const CGameDataTables& tables)
{
    int records = 0;
    for (int order = 1; order <= CGameDataTables::kFileTableCount; ++order)
        records += static_cast<int>(tables.GetFileTable(order)->GetCount());
    return records;
}

} // namespace

int main()
{
    const PROCESS_MEMORY_COUNTERS before = Memory();
    double best = 1e30, total = 0;
    int records = 0;
    CGameDataTables tables;
    for (int run = 0; run < kRuns; ++run) {
        const double start = NowMs();
        if (!tables.LoadDataTables(kTableFile, kBusStopFile)) {
            printf("start-up load failed: step %d, table %d, reason %d\n", tables.GetLoadFailure().step,
                   tables.GetLoadFailure().tableOrder, tables.GetLoadFailure().reason);
            return 1;
        }
        const double elapsed = NowMs() - start;
        best = std::min(best, elapsed);
        total += elapsed;
        records = CountRecords(tables);
    }
    const PROCESS_MEMORY_COUNTERS loaded = Memory();

    // The share of the load spent opening and inflating the table file.
    double inflateBest = 1e30;
    for (int run = 0; run < kRuns; ++run) {
        const double start = NowMs();
        CMemPackDecodeLocalizeFile pack;
        if (!pack.Open(kTableFile))
            return 1;
        inflateBest = std::min(inflateBest, NowMs() - start);
        pack.Close();
    }

    const double decodeStart = NowMs();
    size_t characters = 0;
    for (int order = 1; order <= CGameDataTables::kFileTableCount; ++order) {
        const CDataBaseTableMap* table = tables.GetFileTable(order);
        POSITION pos = table->GetStartPosition();
        while (pos != NULL) {
            UINT id = 0;
            CDataBaseObject* record = NULL;
            table->GetNextAssoc(pos, id, record);
            characters += static_cast<size_t>(record->GetName().GetLength());
        }
    }
    const double decodeMs = NowMs() - decodeStart;

    printf("start-up data load: %d records in %d tables, %d map tables, %d bus stops\n", records,
           CGameDataTables::kFileTableCount, static_cast<int>(tables.m_mapTables.GetCount()),
           static_cast<int>(tables.m_eventBusStopTable.GetCount()));
    printf("  load time: best %.2f ms, mean %.2f ms over %d runs\n", best, total / kRuns, kRuns);
    printf("  of which opening and inflating the table file: best %.2f ms\n", inflateBest);
    printf("  working set: %.1f MiB before, %.1f MiB loaded, peak %.1f MiB\n", MiB(before.WorkingSetSize),
           MiB(loaded.WorkingSetSize), MiB(loaded.PeakWorkingSetSize));
    printf("  decoding every name once: %.2f ms (%zu characters)\n", decodeMs, characters);
    return 0;
}
