// Models per second made through the resource manager (the file handed to
// the model creator's read, then the model made with its buffers), next to
// the raw read of the same bytes into a buffer (the anchor), in one run over
// the generated kit models held in memory.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/BenchMeasure.h"
#include "engine/device/DX3DDevice.h"
#include "engine/model/ModelData.h"
#include "engine/resources/ResourceManager.h"
#include "tests/support/MemoryFiles.h"

namespace
{
const UINT kRounds = 5;
const UINT kModelKind = 1;

CMemoryFileManager g_files;  // the kit models by id 0, 1, ...

// The plain whole-file read of the creators' base.
class CRawReader : public CResourceCreator
{
public:
    C3DResource* CreateFromBuffer(const CRefBuffer&) override { return NULL; }
    void Destroy(C3DResource* resource) override { delete resource; }
};

class CHolder : public IResourceRequest
{
public:
    void OnFinish(UINT) override {}
    void OnLoaded(C3DResource* resource) override { loaded.push_back(resource); }
    void OnFailed(UINT, int) override { ++failed; }
    BOOL IsCancelled(UINT) override { return FALSE; }
    void ReleaseAll()
    {
        for (C3DResource* r : loaded)
            C3DResource::Release(r);
        loaded.clear();
    }
    std::vector<C3DResource*> loaded;
    UINT failed = 0;
};

BOOL LoadKit(const char* folder)
{
    char full[MAX_PATH] = {};
    GetFullPathNameA(folder, MAX_PATH, full, NULL);
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA((std::string(full) + "\\*_0211.xkmd").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    do
    {
        CWinFile file;
        if (!file.Open((std::string(full) + "\\" + found.cFileName).c_str()))
            continue;
        std::vector<BYTE> bytes(file.GetSize());
        if (!bytes.empty() && file.Read(bytes.data(), (DWORD)bytes.size()) == bytes.size())
            g_files.files[static_cast<UINT>(g_files.files.size())] = bytes;
        file.Close();
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return !g_files.files.empty();
}
}  // namespace

int main()
{
    if (!LoadKit("data\\samples\\models"))
    {
        std::printf("model creation: no generated kit models under data\\samples\\models\n");
        return 1;
    }
    HWND hwnd = CreateWindowA("STATIC", "model bench", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, NULL, NULL,
                              GetModuleHandle(NULL), NULL);
    C3DDevice device;
    CDX3DDeviceRequirement req;
    DWORD error = 0;
    if (!device.Create(hwnd, hwnd, &req, &error))
    {
        std::printf("model creation: no device (0x%08lx)\n", static_cast<unsigned long>(error));
        return 1;
    }
    CDXModelDataCreator creator;
    creator.SetDevice(&device);
    CResourceManager manager;
    manager.Init(&g_files, 8);
    manager.SetCreator(kModelKind, &creator);

    double managerMs = 0, readMs = 0;
    unsigned long long bytes = 0;
    CHolder holder;
    CRawReader raw;
    for (UINT round = 0; round < kRounds; ++round)
    {
        double start = NowMs();
        for (UINT id = 0; id < g_files.files.size(); ++id)
        {
            CWinMemFile file(g_files.files[id].data(), (DWORD)g_files.files[id].size());
            CRefBuffer buffer;
            if (raw.ReadFile(&file, &buffer))
                bytes += buffer.GetSize();
        }
        readMs += NowMs() - start;

        start = NowMs();
        for (UINT id = 0; id < g_files.files.size(); ++id)
            manager.Request(kModelKind, id, &holder);
        managerMs += NowMs() - start;
        // Released, so the next round makes them again.
        holder.ReleaseAll();
    }
    const double count = static_cast<double>(g_files.files.size() * kRounds);
    const double managerRate = count * 1000.0 / managerMs;
    const double readRate = count * 1000.0 / readMs;
    std::printf("model creation (%u kit models, %.1f KiB average): %.1f models/s through the manager; anchor "
                "%.1f files/s raw read of the same bytes; ratio %.4f%s\n",
                (UINT)g_files.files.size(), (double)bytes / count / 1024.0, managerRate, readRate, managerRate / readRate,
                holder.failed ? " (FAILURES)" : "");
    device.Shutdown();
    DestroyWindow(hwnd);
    return holder.failed ? 1 : 0;
}
