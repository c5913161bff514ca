// The start message's data load on the full chain: the application's
// LoadGameData over the generated data folder beside the program (the five
// packed indexes, then the world state's tables), on a fresh application
// object per run. Prints wall time per load and the process's working set.
#include <psapi.h>

#include "app/MarivelBaseApp.h"
#include "tests/support/TestProductApp.h"
#include "bench/support/BenchMeasure.h"

namespace {

const int kRuns = 5;

class CBenchApp : public CTestProductApp<CMarivelBaseApp> {
public:
    CBenchApp() : CTestProductApp<CMarivelBaseApp>("MarivelStartupBench") {}
};

} // namespace

int main()
{
    const PROCESS_MEMORY_COUNTERS start = Memory();
    double best = 1e30, total = 0, constructBest = 1e30;
    PROCESS_MEMORY_COUNTERS constructed = {}, loaded = {};
    for (int run = 0; run < kRuns; ++run) {
        const double before = NowMs();
        CBenchApp* app = new CBenchApp;
        constructBest = std::min(constructBest, NowMs() - before);
        if (run == 0)
            constructed = Memory();
        int error = 0;
        const double begin = NowMs();
        const BOOL ok = app->LoadGameData(&error);
        const double elapsed = NowMs() - begin;
        if (!ok) {
            printf("start-up data load failed: code 0x%08x\n", static_cast<unsigned>(error));
            delete app;
            return 1;
        }
        if (run == 0)
            loaded = Memory();
        best = std::min(best, elapsed);
        total += elapsed;
        delete app;
    }
    const PROCESS_MEMORY_COUNTERS end = Memory();

    printf("start-up data load on the full chain (packed indexes and tables), %d runs\n", kRuns);
    printf("  LoadGameData: best %.2f ms, mean %.2f ms\n", best, total / kRuns);
    printf("  application object construction: best %.2f ms\n", constructBest);
    printf("  working set: %.1f MiB at start, %.1f MiB constructed, %.1f MiB loaded, %.1f MiB after the runs\n",
           MiB(start.WorkingSetSize), MiB(constructed.WorkingSetSize), MiB(loaded.WorkingSetSize),
           MiB(end.WorkingSetSize));
    printf("  peak working set: %.1f MiB\n", MiB(end.PeakWorkingSetSize));
    return 0;
}
