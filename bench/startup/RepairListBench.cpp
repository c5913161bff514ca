// The repair-list load of the start-up check: a generated list of 20,000
// records fetched from the test peer's repair site over HTTP, inflated and
// parsed into the downloader's file map; next to its anchor measured in the
// same run, the plain inflate of the same envelope from a local file.
//
// The peer is the one a test run starts (MRV_PEER_PORTFILE and
// MRV_PEER_READY); without them the benchmark starts one itself through
// tools/peer/run_peer.sh.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/startup/RepairDownloader.h"
#include "bench/support/BenchMeasure.h"
#include "data/mempack/MemPack.h"
#include "platform/afx/AfxInet.h"
#include "tests/net/PeerControl.h"
#include "tests/startup/RepairTestSupport.h"

namespace {

const int kRecords = 20000;
const int kRounds = 5;

// Starts the peer beside the benchmark when no test run gave one.
bool StartOwnPeer(const std::string& dir)
{
    std::string script = std::string(MRV_SOURCE_DIR) + "/tools/peer/run_peer.sh";
    std::string command = "/bin/sh " + script + " start " + dir;
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    std::string line = command;
    if (!CreateProcessA(NULL, &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return false;
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    // A host program's exit code does not reach us: wait for its ready file.
    std::string ready = HostPathToWindows(dir + "/peer.ready.json");
    int waited = 0;
    while (GetFileAttributesA(ready.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (waited > 120000)
            return false;
        Sleep(50);
        waited += 50;
    }
    SetEnvironmentVariableA("MRV_PEER_PORTFILE", (dir + "/peer.port").c_str());
    SetEnvironmentVariableA("MRV_PEER_READY", (dir + "/peer.ready.json").c_str());
    _putenv_s("MRV_PEER_PORTFILE", (dir + "/peer.port").c_str());
    _putenv_s("MRV_PEER_READY", (dir + "/peer.ready.json").c_str());
    return true;
}

void StopOwnPeer(const std::string& dir)
{
    std::string line = "/bin/sh " + std::string(MRV_SOURCE_DIR) + "/tools/peer/run_peer.sh stop " + dir;
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (CreateProcessA(NULL, &line[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
        WaitForSingleObject(pi.hProcess, 30000);
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
}

}  // namespace

int main()
{
    std::string ownPeer;
    if (getenv("MRV_PEER_READY") == NULL) {
        ownPeer = std::string(MRV_BINARY_DIR) + "/repair_bench_peer";
        DeleteFileA(HostPathToWindows(ownPeer + "/peer.ready.json").c_str());
        if (!StartOwnPeer(ownPeer)) {
            printf("repair list bench: the test peer could not be started\n");
            return 1;
        }
    }
    CPeerControl peer;
    if (!peer.Open() || !peer.Command("reset")) {
        printf("repair list bench: no peer: %s\n", peer.Error().c_str());
        return 1;
    }
    char fault[64];
    sprintf(fault, "fault repair-large=%d", kRecords);
    peer.Command(fault);
    int port = PeerPort("http");
    char listUrl[128], baseUrl[128];
    sprintf(listUrl, "http://127.0.0.1:%d/repair.lst", port);
    sprintf(baseUrl, "http://127.0.0.1:%d/files/", port);
    std::string folder = MakeTestFolder("repair_bench");
    SRepairSetup setup = {folder.c_str(), folder.c_str(), listUrl, baseUrl, 1, NULL, NULL, NULL, 0};

    // The envelope itself, once, for the anchor.
    CRepairDownloader fetch;
    fetch.SetWorkFolder(folder.c_str());
    fetch.SetProxy(INTERNET_OPEN_TYPE_DIRECT, NULL, NULL, NULL);
    std::string envelope = std::string(fetch.GetWorkFolder()) + "bench.z";
    std::string plain = std::string(fetch.GetWorkFolder()) + "bench.dat";
    if (fetch.HttpDownloadToFile(listUrl, envelope.c_str(), CRepairDownloader::kMaxListBytes) != kRepairDone) {
        printf("repair list bench: the list could not be fetched\n");
        return 1;
    }

    // Warm-up of both, then alternating rounds; each side's best counts.
    double bestLoad = 1e30, bestInflate = 1e30;
    int files = 0;
    for (int round = -1; round < kRounds; ++round) {
        double t0 = NowMs();
        int result = RunRepair(&setup, NULL);
        double load = NowMs() - t0;
        files = GetRepairDownloader() ? GetRepairDownloader()->GetFileCount() : 0;
        EndRepair();
        if (result != kRepairDone || files != kRecords) {
            printf("repair list bench: load gave %d with %d files\n", result, files);
            return 1;
        }
        t0 = NowMs();
        int inflate = InflateFile(envelope.c_str(), plain.c_str(), NULL, 0);
        double anchor = NowMs() - t0;
        DeleteFileA(plain.c_str());
        if (inflate != kInflateOk) {
            printf("repair list bench: inflate gave %d\n", inflate);
            return 1;
        }
        if (round >= 0) {
            bestLoad = load < bestLoad ? load : bestLoad;
            bestInflate = anchor < bestInflate ? anchor : bestInflate;
        }
    }
    fetch.Teardown();
    RemoveTestFolder(folder);
    if (!ownPeer.empty())
        StopOwnPeer(ownPeer);

    printf("repair list of %d records: GET + inflate + parse %8.2f ms\n", files, bestLoad);
    printf("anchor, plain inflate of the same envelope      %8.2f ms\n", bestInflate);
    printf("ratio load / inflate                             %8.2f\n", bestLoad / bestInflate);
    return 0;
}
