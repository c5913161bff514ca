// Textures per second requested through the resource manager (read on the
// file reader's worker, created on the main thread), next to the same files
// only read by the file reader in the same run (the anchor).
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/BenchMeasure.h"
#include "data/FileReadRequest.h"
#include "engine/device/DX3DDevice.h"
#include "engine/resources/ResourceManager.h"
#include "engine/texture/Texture.h"

namespace
{
const UINT kFiles = 32;
const UINT kRounds = 4;
const UINT kTextureKind = 0;

CFileReadRequest* g_reader = NULL;

LRESULT CALLBACK BenchWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == CFileReadRequest::kCompletionMessage && g_reader)
    {
        g_reader->Deliver(wParam, lParam);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void Pump()
{
    g_reader->Service();
    MsgWaitForMultipleObjects(0, NULL, FALSE, 1, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
}

std::vector<std::string> g_paths;

class CLooseFiles : public IFileManager
{
public:
    void RequestFile(UINT id, IFileRequest* requester) override
    {
        if (requester->IsCancelled(id) || id >= g_paths.size() ||
            !g_reader->QueueRead(g_paths[id].c_str(), id, requester))
            requester->OnFinish(id);
    }
    IFile* OpenFile(UINT) override { return NULL; }
    void CloseFile(IFile* file) override { delete file; }
};

// Keeps what it is given until the round ends.
class CHolder : public IResourceRequest
{
public:
    void OnFinish(UINT) override { ++finished; }
    void OnLoaded(C3DResource* resource) override { loaded.push_back(resource); }
    void OnFailed(UINT, int) override { ++failed; }
    BOOL IsCancelled(UINT) override { return FALSE; }
    void ReleaseAll()
    {
        for (C3DResource* r : loaded)
            C3DResource::Release(r);
        loaded.clear();
        finished = failed = 0;
    }
    std::vector<C3DResource*> loaded;
    UINT finished = 0;
    UINT failed = 0;
};

// Only reads the bytes.
class CReadOnly : public IFileRequest
{
public:
    void OnFinish(UINT) override { ++finished; }
    BOOL ReadFile(UINT, IFile* file, CRefBuffer* data) override
    {
        const DWORD size = file->GetSize();
        return data->Allocate(size) && file->Read(data->GetData(), size) == size;
    }
    void OnFileLoaded(UINT, CRefBuffer* data) override { bytes += data->GetSize(); }
    void OnFileError(UINT, int) override { ++failed; }
    BOOL IsCancelled(UINT) override { return FALSE; }
    UINT finished = 0;
    UINT failed = 0;
    unsigned long long bytes = 0;
};

// Seconds for kRounds rounds of every file of one set, each way.
void Measure(CResourceManager& manager, UINT first, double* managerMs, double* readMs, UINT* failures)
{
    CHolder holder;
    CReadOnly reader;
    *managerMs = *readMs = 0;
    for (UINT round = 0; round < kRounds; ++round)
    {
        double start = NowMs();
        for (UINT i = 0; i < kFiles; ++i)
            g_reader->QueueRead(g_paths[first + i].c_str(), first + i, &reader);
        while (reader.finished < kFiles * (round + 1))
            Pump();
        *readMs += NowMs() - start;

        start = NowMs();
        for (UINT i = 0; i < kFiles; ++i)
            manager.Request(kTextureKind, first + i, &holder);
        while (holder.finished < kFiles)
            Pump();
        *managerMs += NowMs() - start;
        *failures += holder.failed + reader.failed;
        // Released, so the next round reads and creates them again.
        holder.ReleaseAll();
        reader.failed = 0;
    }
}
}  // namespace

int main()
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BenchWindowProc;
    wc.hInstance = GetModuleHandle(NULL);
    wc.lpszClassName = "TextureRequestBench";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowA("TextureRequestBench", "texture bench", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, NULL,
                              NULL, GetModuleHandle(NULL), NULL);
    CDX3DDevice device;
    CDX3DDeviceRequirement req;
    DWORD error = 0;
    if (!device.Create(hwnd, hwnd, &req, &error))
    {
        std::printf("texture requests: no device (0x%08lx)\n", static_cast<unsigned long>(error));
        return 1;
    }
    char full[MAX_PATH] = {};
    GetFullPathNameA("data\\bench\\texture", MAX_PATH, full, NULL);
    for (UINT i = 0; i < kFiles; ++i)
    {
        char name[64];
        std::snprintf(name, sizeof name, "\\argb256_%02u.tex", i);
        g_paths.push_back(std::string(full) + name);
    }
    for (UINT i = 0; i < kFiles; ++i)
    {
        char name[64];
        std::snprintf(name, sizeof name, "\\dxt1_256_%02u.tex", i);
        g_paths.push_back(std::string(full) + name);
    }

    CFileReadRequest reader;
    g_reader = &reader;
    if (!reader.Start(hwnd, CFileReadRequest::kCompletionMessage, 10, 100))
    {
        std::printf("texture requests: the file reader did not start\n");
        return 1;
    }
    CLooseFiles files;
    CTextureCreator creator;
    creator.SetDevice(&device);
    CResourceManager manager;
    manager.Init(&files, 8);
    manager.SetCreator(kTextureKind, &creator);

    struct Set
    {
        const char* name;
        UINT first;
    } sets[] = {{"256x256 A8R8G8B8, 9 levels", 0}, {"256x256 DXT1, 9 levels", kFiles}};
    int result = 0;
    for (const Set& s : sets)
    {
        double managerMs = 0, readMs = 0;
        UINT failures = 0;
        Measure(manager, s.first, &managerMs, &readMs, &failures);
        const double count = static_cast<double>(kFiles * kRounds);
        const double managerRate = count * 1000.0 / managerMs;
        const double readRate = count * 1000.0 / readMs;
        std::printf("texture requests (%s): %.1f textures/s through the manager; anchor %.1f files/s only read "
                    "by the file reader; ratio %.3f%s\n",
                    s.name, managerRate, readRate, managerRate / readRate, failures ? " (FAILURES)" : "");
        if (failures)
            result = 1;
    }
    reader.Stop();
    g_reader = NULL;
    device.Shutdown();
    DestroyWindow(hwnd);
    return result;
}
