// Asynchronous resource requests: one table of cases over a file source the
// test drives step by step, and one run through the file reader's worker.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "data/FileReadRequest.h"
#include "engine/resources/ResourceManager.h"

namespace
{
const UINT kKinds = 8;
const UINT kKind = 1;

// Every callback of every requester in one order, as "name:call".
std::vector<std::string> g_log;

class CRecorder : public IResourceRequest
{
public:
    explicit CRecorder(const char* name) : m_name(name) {}
    ~CRecorder() override
    {
        for (C3DResource* r : loaded)
            C3DResource::Release(r);
    }

    // Counts the registration the test is about to make.
    CRecorder* Register()
    {
        ++registrations;
        return this;
    }

    void OnFinish(UINT) override
    {
        ++finishes;
        threads.push_back(GetCurrentThreadId());
        if (finishes > registrations)
            ADD_FAILURE() << m_name << ": a second OnFinish for one registration";
        g_log.push_back(m_name + ":finish");
    }
    void OnLoaded(C3DResource* resource) override
    {
        threads.push_back(GetCurrentThreadId());
        loaded.push_back(resource);
        g_log.push_back(m_name + ":loaded");
    }
    void OnFailed(UINT, int reason) override
    {
        threads.push_back(GetCurrentThreadId());
        g_log.push_back(m_name + ":failed" + std::to_string(reason));
    }
    BOOL IsCancelled(UINT) override { return cancelled; }

    std::string m_name;
    int registrations = 0;
    int finishes = 0;
    BOOL cancelled = FALSE;
    std::vector<C3DResource*> loaded;
    std::vector<DWORD> threads;
};

class CCountedResource : public C3DResource
{
public:
    explicit CCountedResource(int* live) : m_pLive(live) { ++*m_pLive; }
    ~CCountedResource() override { --*m_pLive; }
    int* m_pLive;
};

// Bytes starting with 'x' cannot be made into a resource.
class CTestCreator : public CResourceCreator
{
public:
    C3DResource* CreateFromBuffer(const CRefBuffer& bytes) override
    {
        ++created;
        if (bytes.GetSize() == 0 || bytes.GetData()[0] == 'x')
            return NULL;
        return new CCountedResource(&live);
    }
    void Destroy(C3DResource* resource) override { delete resource; }
    BOOL ReadFile(IFile* file, CRefBuffer* out) override
    {
        readThread = GetCurrentThreadId();
        return CResourceCreator::ReadFile(file, out);
    }
    int created = 0;
    int live = 0;
    DWORD readThread = 0;
};

// A file source the test drives: requests wait until Read and Deliver, which
// prune the withdrawn requesters first, as the file reader does.
class CSteppedFiles : public IFileManager
{
public:
    struct SPending
    {
        UINT id;
        IFileRequest* request;
        CRefBuffer data;
        BOOL ok;
    };

    void RequestFile(UINT id, IFileRequest* requester) override { m_queue.push_back({id, requester, {}, FALSE}); }
    IFile* OpenFile(UINT id) override
    {
        std::map<UINT, std::string>::iterator it = files.find(id);
        if (it == files.end())
            return NULL;
        ++reads;
        return new CWinMemFile(it->second.data(), static_cast<DWORD>(it->second.size()));
    }
    void CloseFile(IFile* file) override { delete file; }

    // Reads every queued file (the worker's part).
    void Read()
    {
        for (SPending& p : m_queue)
        {
            if (p.request == NULL || p.request->IsCancelled(p.id))
            {
                if (p.request)
                    p.request->OnFinish(p.id);
                p.request = NULL;
                continue;
            }
            IFile* file = OpenFile(p.id);
            p.ok = file != NULL && p.request->ReadFile(p.id, file, &p.data);
            delete file;
        }
    }
    // Delivers what was read (the main thread's part).
    void Deliver()
    {
        std::deque<SPending> queue;
        queue.swap(m_queue);
        for (SPending& p : queue)
        {
            if (p.request == NULL)
                continue;
            if (!p.request->IsCancelled(p.id))
            {
                if (p.ok)
                    p.request->OnFileLoaded(p.id, &p.data);
                else
                    p.request->OnFileError(p.id, 7);
            }
            p.request->OnFinish(p.id);
        }
    }
    void Run()
    {
        Read();
        Deliver();
    }

    std::map<UINT, std::string> files;
    int reads = 0;

private:
    std::deque<SPending> m_queue;
};

void* FailAllocation(size_t)
{
    return NULL;
}

struct SManager
{
    SManager()
    {
        g_log.clear();
        files.files[1] = "good";
        files.files[2] = "xbad";
        manager.Init(&files, kKinds);
        manager.SetCreator(kKind, &creator);
    }
    CSteppedFiles files;
    CTestCreator creator;
    CResourceManager manager;
};

std::vector<std::string> Log(std::initializer_list<const char*> entries)
{
    return std::vector<std::string>(entries.begin(), entries.end());
}
}  // namespace

TEST(ResourceRequestTest, RequestsCancellationAndFailures)
{
    struct Case
    {
        const char* name;
        void (*run)(SManager& m, CRecorder& a, CRecorder& b);
        std::vector<std::string> log;
        int reads;
        int live;  // resources alive after the requesters let go (checked before)
    } cases[] = {
        {"already loaded: both calls inside Request",
         [](SManager& m, CRecorder& a, CRecorder&) {
             C3DResource* held = m.manager.Acquire(kKind, 1);
             m.manager.Request(kKind, 1, a.Register());
             EXPECT_EQ(2u, g_log.size());
             C3DResource::Release(held);
         },
         Log({"a:loaded", "a:finish"}), 1, 1},
        {"two requesters, one read, in request order",
         [](SManager& m, CRecorder& a, CRecorder& b) {
             m.manager.Request(kKind, 1, a.Register());
             m.manager.Request(kKind, 1, b.Register());
             m.files.Run();
             ASSERT_EQ(1u, a.loaded.size());
             ASSERT_EQ(1u, b.loaded.size());
             EXPECT_EQ(a.loaded[0], b.loaded[0]);
             EXPECT_EQ(2, a.loaded[0]->m_refCount);
         },
         Log({"a:loaded", "a:finish", "b:loaded", "b:finish"}), 1, 1},
        {"the same requester twice",
         [](SManager& m, CRecorder& a, CRecorder&) {
             m.manager.Request(kKind, 1, a.Register());
             m.manager.Request(kKind, 1, a.Register());
             m.files.Run();
         },
         Log({"a:finish", "a:loaded", "a:finish"}), 1, 1},
        {"cancelled between read and delivery: not created when alone",
         [](SManager& m, CRecorder& a, CRecorder&) {
             m.manager.Request(kKind, 1, a.Register());
             m.files.Read();
             a.cancelled = TRUE;
             m.files.Deliver();
             EXPECT_EQ(0, m.creator.created);
         },
         Log({"a:finish"}), 1, 0},
        {"one of two cancelled at delivery",
         [](SManager& m, CRecorder& a, CRecorder& b) {
             m.manager.Request(kKind, 1, a.Register());
             m.manager.Request(kKind, 1, b.Register());
             m.files.Read();
             a.cancelled = TRUE;
             m.files.Deliver();
         },
         Log({"a:finish", "b:loaded", "b:finish"}), 1, 1},
        {"all withdrawn, then a new request reads again",
         [](SManager& m, CRecorder& a, CRecorder& b) {
             m.manager.Request(kKind, 1, a.Register());
             m.manager.Cancel(kKind, &a);
             m.manager.Request(kKind, 1, b.Register());
             m.files.Run();
         },
         Log({"a:finish", "b:loaded", "b:finish"}), 1, 1},
        {"CancelAll withdraws from every kind",
         [](SManager& m, CRecorder& a, CRecorder& b) {
             m.manager.SetCreator(2, &m.creator);
             m.manager.Request(kKind, 1, a.Register());
             m.manager.Request(2, 1, a.Register());
             m.manager.Request(2, 1, b.Register());
             m.manager.CancelAll(&a);
             m.files.Run();
         },
         Log({"a:finish", "a:finish", "b:loaded", "b:finish"}), 1, 1},
        {"missing file",
         [](SManager& m, CRecorder& a, CRecorder&) {
             m.manager.Request(kKind, 9, a.Register());
             m.files.Run();
         },
         Log({"a:failed2", "a:finish"}), 0, 0},
        {"creator failure, cancelled or not",
         [](SManager& m, CRecorder& a, CRecorder& b) {
             m.manager.Request(kKind, 2, a.Register());
             m.manager.Request(kKind, 2, b.Register());
             m.files.Read();
             m.files.Deliver();
         },
         Log({"a:failed3", "a:finish", "b:failed3", "b:finish"}), 1, 0},
        {"no memory for the file request",
         [](SManager& m, CRecorder& a, CRecorder&) {
             CResourceManager::SetRequestAllocator(FailAllocation);
             m.manager.Request(kKind, 1, a.Register());
             CResourceManager::SetRequestAllocator(NULL);
             m.files.Run();
         },
         Log({"a:failed4", "a:finish"}), 0, 0},
        {"kind 8 and a kind without creator fail at once",
         [](SManager& m, CRecorder& a, CRecorder& b) {
             m.manager.Request(kKinds, 1, a.Register());
             m.manager.Request(3, 1, b.Register());
             EXPECT_TRUE(m.manager.Acquire(kKinds, 1) == NULL);
             EXPECT_TRUE(m.manager.Acquire(3, 1) == NULL);
         },
         Log({"a:failed3", "a:finish", "b:failed3", "b:finish"}), 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SManager m;
        int live = 0;
        {
            CRecorder a("a"), b("b");
            c.run(m, a, b);
            EXPECT_EQ(c.log, g_log);
            EXPECT_EQ(c.reads, m.files.reads);
            EXPECT_EQ(a.registrations, a.finishes);
            EXPECT_EQ(b.registrations, b.finishes);
            live = m.creator.live;
        }
        EXPECT_EQ(c.live, live);
        // Every resource went back to its table and its creator.
        EXPECT_EQ(0, m.creator.live);
        EXPECT_TRUE(m.manager.Find(kKind, 1) == NULL);
    }
}

namespace
{
CFileReadRequest* g_reader = NULL;

LRESULT CALLBACK ReaderWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == CFileReadRequest::kCompletionMessage && g_reader)
    {
        g_reader->Deliver(wParam, lParam);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The application's file reader behind the file source: loose files by id.
class CReaderFiles : public IFileManager
{
public:
    void RequestFile(UINT id, IFileRequest* requester) override
    {
        if (requester->IsCancelled(id) || !g_reader->QueueRead(paths[id].c_str(), id, requester))
            requester->OnFinish(id);
    }
    IFile* OpenFile(UINT) override { return NULL; }
    void CloseFile(IFile* file) override { delete file; }
    std::map<UINT, std::string> paths;
};
}  // namespace

TEST(ResourceRequestTest, ReadsOnTheWorkerCallbacksOnTheMainThread)
{
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string path = std::string(folder) + "mrv_resource_request.bin";
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DWORD written = 0;
    WriteFile(h, "good", 4, &written, NULL);
    CloseHandle(h);

    WNDCLASSA wc = {};
    wc.lpfnWndProc = ReaderWindowProc;
    wc.hInstance = GetModuleHandle(NULL);
    wc.lpszClassName = "ResourceReaderTest";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowA("ResourceReaderTest", "", 0, 0, 0, 1, 1, NULL, NULL, GetModuleHandle(NULL), NULL);
    ASSERT_TRUE(hwnd != NULL);
    CFileReadRequest reader;
    g_reader = &reader;
    ASSERT_TRUE(reader.Start(hwnd, CFileReadRequest::kCompletionMessage, 10, 16));

    CReaderFiles files;
    files.paths[1] = path;
    files.paths[2] = path + ".missing";
    CTestCreator creator;
    CResourceManager manager;
    manager.Init(&files, kKinds);
    manager.SetCreator(kKind, &creator);
    g_log.clear();
    {
        CRecorder a("a"), b("b");
        manager.Request(kKind, 1, a.Register());
        manager.Request(kKind, 2, b.Register());
        // Wait for the worker's completions, pumping the window like the frame loop.
        for (int spin = 0; spin < 5000 && (a.finishes == 0 || b.finishes == 0); ++spin)
        {
            reader.Service();
            MsgWaitForMultipleObjects(0, NULL, FALSE, 10, QS_ALLINPUT);
            MSG msg;
            while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
        }
        // The two reads complete in either order; each requester's own calls are fixed.
        std::vector<std::string> ofA, ofB;
        for (const std::string& entry : g_log)
            (entry[0] == 'a' ? ofA : ofB).push_back(entry);
        EXPECT_EQ(Log({"a:loaded", "a:finish"}), ofA);
        EXPECT_EQ(Log({"b:failed2", "b:finish"}), ofB);
        EXPECT_NE(0u, creator.readThread);
        EXPECT_NE(GetCurrentThreadId(), creator.readThread);
        for (DWORD t : a.threads)
            EXPECT_EQ(GetCurrentThreadId(), t);
        for (DWORD t : b.threads)
            EXPECT_EQ(GetCurrentThreadId(), t);
    }
    reader.Stop();
    g_reader = NULL;
    DestroyWindow(hwnd);
    DeleteFileA(path.c_str());
}
