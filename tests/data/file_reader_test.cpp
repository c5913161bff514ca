#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "data/FileReadRequest.h"
#include "engine/File.h"
#include "tests/data/TestData.h"

namespace
{
CFileReadRequest* g_pReader = NULL;

LRESULT CALLBACK CompletionWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CFileReadRequest::kCompletionMessage)
    {
        if (g_pReader)
            g_pReader->Deliver(wParam, lParam);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Records every call; ReadFile reads the whole file into the buffer.
class CRecorder : public IFileRequest
{
public:
    CRecorder() : m_dwMainThread(GetCurrentThreadId()), m_bFailReads(FALSE), m_bWrongThread(FALSE)
    {
        InitializeCriticalSection(&m_lock);
    }
    ~CRecorder() { DeleteCriticalSection(&m_lock); }

    void OnFinish(UINT id) override
    {
        CheckMainThread();
        ++m_finishes[id];
    }
    BOOL ReadFile(UINT id, IFile* file, CRefBuffer* data) override
    {
        EnterCriticalSection(&m_lock);
        m_readOrder.push_back(id);
        if (GetCurrentThreadId() == m_dwMainThread)
            m_bWrongThread = TRUE;
        LeaveCriticalSection(&m_lock);
        if (m_bFailReads)
            return FALSE;
        DWORD size = file->GetSize();
        return data->Allocate(size) && file->Read(data->GetData(), size) == size;
    }
    void OnFileLoaded(UINT id, CRefBuffer* data) override
    {
        CheckMainThread();
        m_loaded[id] = std::string(reinterpret_cast<const char*>(data->GetData()), data->GetSize());
    }
    void OnFileError(UINT id, int status) override
    {
        CheckMainThread();
        m_errors[id] = status;
    }
    BOOL IsCancelled(UINT id) override
    {
        CheckMainThread();
        return m_unwanted.count(id) != 0;
    }

    int Finishes(UINT id) const
    {
        auto it = m_finishes.find(id);
        return it == m_finishes.end() ? 0 : it->second;
    }
    std::vector<UINT> ReadOrder()
    {
        EnterCriticalSection(&m_lock);
        std::vector<UINT> order = m_readOrder;
        LeaveCriticalSection(&m_lock);
        return order;
    }

    DWORD m_dwMainThread;
    BOOL m_bFailReads;
    BOOL m_bWrongThread;
    std::map<UINT, int> m_finishes;
    std::map<UINT, std::string> m_loaded;
    std::map<UINT, int> m_errors;
    std::set<UINT> m_unwanted;

private:
    void CheckMainThread()
    {
        if (GetCurrentThreadId() != m_dwMainThread)
            m_bWrongThread = TRUE;
    }

    CRITICAL_SECTION m_lock;
    std::vector<UINT> m_readOrder;
};

class FileReader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = CompletionWindowProc;
        wc.hInstance = GetModuleHandleA(NULL);
        wc.lpszClassName = "MrvFileReaderTest";
        RegisterClassA(&wc);
        m_hWindow = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
        ASSERT_TRUE(m_hWindow != NULL);
        g_pReader = &m_reader;
    }
    void TearDown() override
    {
        m_reader.Stop();
        DrainMessages();
        g_pReader = NULL;
        DestroyWindow(m_hWindow);
    }

    BOOL Start(UINT batch = 10, UINT pool = 100, HWND window = NULL)
    {
        return m_reader.Start(window ? window : m_hWindow, CFileReadRequest::kCompletionMessage, batch, pool);
    }

    void DrainMessages()
    {
        MSG msg;
        while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }

    // Services the reader and delivers completions until it is idle. The wait is
    // on the worker's posts, bounded so that a fault fails instead of hanging.
    BOOL PumpUntilIdle(DWORD limitMs = 20000)
    {
        DWORD start = GetTickCount();
        for (;;)
        {
            m_reader.Service();
            DrainMessages();
            if (m_reader.IsIdle())
                return TRUE;
            if (GetTickCount() - start > limitMs)
                return FALSE;
            MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
        }
    }

    // Waits, without delivering, until the worker has posted a completion.
    BOOL WaitForPost(DWORD limitMs = 20000)
    {
        DWORD start = GetTickCount();
        MSG msg;
        while (!PeekMessageA(&msg, m_hWindow, CFileReadRequest::kCompletionMessage,
                             CFileReadRequest::kCompletionMessage, PM_NOREMOVE))
        {
            if (GetTickCount() - start > limitMs)
                return FALSE;
            MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_POSTMESSAGE);
        }
        return TRUE;
    }

    CString Package() { return DataPath("0001/pk000.pak"); }

    CFileReadRequest m_reader;
    HWND m_hWindow = NULL;
};

std::string SampleResource(UINT entry)
{
    char text[16];
    snprintf(text, sizeof(text), "res %08lx", static_cast<unsigned long>((1u << 16) | (entry * 3 + 1)));
    return text;
}
}  // namespace

TEST_F(FileReader, ReadsOnTheWorkerAndDeliversOnTheMainThread)
{
    ASSERT_TRUE(Start());
    CRecorder recorder;
    CRecorder failing;
    failing.m_bFailReads = TRUE;
    for (UINT e = 0; e < 25; ++e)
        ASSERT_TRUE(m_reader.QueueRead(Package(), e, e, &recorder));
    ASSERT_TRUE(m_reader.QueueRead(DataPath("samples/envelope.bin"), 100, &recorder));
    ASSERT_TRUE(m_reader.QueueRead(DataPath("0001/missing.pak"), 0, 101, &recorder));
    ASSERT_TRUE(m_reader.QueueRead(DataPath("no/such/file.bin"), 102, &recorder));
    ASSERT_TRUE(m_reader.QueueRead(Package(), 9999, 103, &recorder));  // no such entry
    ASSERT_TRUE(m_reader.QueueRead(Package(), 0, 104, &failing));
    // Its table names nearly 4 GiB the file does not have.
    ASSERT_TRUE(m_reader.QueueRead(DataPath("broken/pkg_entry_4gib.pak"), 0, 105, &recorder));
    ASSERT_TRUE(PumpUntilIdle());

    EXPECT_FALSE(recorder.m_bWrongThread);
    EXPECT_FALSE(failing.m_bWrongThread);
    for (UINT e = 0; e < 25; ++e)
    {
        EXPECT_EQ(SampleResource(e), recorder.m_loaded[e]) << e;
        EXPECT_EQ(1, recorder.Finishes(e)) << e;
    }
    std::vector<BYTE> envelope = ReadDataFile("samples/envelope.bin");
    EXPECT_EQ(std::string(envelope.begin(), envelope.end()), recorder.m_loaded[100]);

    struct
    {
        CRecorder* requester;
        UINT id;
        int status;
    } failures[] = {
        {&recorder, 101, CFileReadRequest::kStatusOpenFailed},
        {&recorder, 102, CFileReadRequest::kStatusOpenFailed},
        {&recorder, 103, CFileReadRequest::kStatusReadFailed},
        {&failing, 104, CFileReadRequest::kStatusReadFailed},
        {&recorder, 105, CFileReadRequest::kStatusOpenFailed},
    };
    for (auto& row : failures)
    {
        EXPECT_EQ(row.status, row.requester->m_errors[row.id]) << row.id;
        EXPECT_EQ(0u, row.requester->m_loaded.count(row.id)) << row.id;
        EXPECT_EQ(1, row.requester->Finishes(row.id)) << row.id;
    }
}

TEST_F(FileReader, UnwantedReadsNeverReachTheWorker)
{
    ASSERT_TRUE(Start());
    CRecorder recorder;
    recorder.m_unwanted.insert(1);
    ASSERT_TRUE(m_reader.QueueRead(Package(), 1, 1, &recorder));
    ASSERT_TRUE(m_reader.QueueRead(Package(), 2, 2, &recorder));
    ASSERT_TRUE(m_reader.QueueRead(Package(), 3, CFileReadRequest::kNoId, &recorder));
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(std::vector<UINT>{2}, recorder.ReadOrder());
    EXPECT_EQ(1, recorder.Finishes(1));
    EXPECT_EQ(1, recorder.Finishes(2));
    EXPECT_EQ(1, recorder.Finishes(CFileReadRequest::kNoId));
    EXPECT_EQ(0u, recorder.m_loaded.count(1));
    EXPECT_EQ(1u, recorder.m_loaded.count(2));
}

TEST_F(FileReader, CancelledReadsFinishExactlyOnce)
{
    ASSERT_TRUE(Start(4, 100));
    CRecorder kept;
    CRecorder dropped;
    for (UINT e = 0; e < 12; ++e)
    {
        ASSERT_TRUE(m_reader.QueueRead(Package(), e, e, &kept));
        ASSERT_TRUE(m_reader.QueueRead(Package(), e, 100 + e, &dropped));
    }
    m_reader.Service();  // a first batch is handed over
    ASSERT_TRUE(WaitForPost());
    EXPECT_TRUE(m_reader.CancelFor(&dropped));  // queued, handed and posted reads alike
    EXPECT_TRUE(m_reader.CancelById(5));
    ASSERT_TRUE(PumpUntilIdle());

    for (UINT e = 0; e < 12; ++e)
    {
        EXPECT_EQ(1, dropped.Finishes(100 + e)) << e;
        EXPECT_EQ(0u, dropped.m_loaded.count(100 + e)) << e;
        EXPECT_EQ(0u, dropped.m_errors.count(100 + e)) << e;
        EXPECT_EQ(1, kept.Finishes(e)) << e;
        if (e != 5)
            EXPECT_EQ(SampleResource(e), kept.m_loaded[e]) << e;
    }
    EXPECT_EQ(0u, kept.m_loaded.count(5));
    EXPECT_FALSE(kept.m_bWrongThread);
}

TEST_F(FileReader, ALateCompletionNeverReachesAReusedEntry)
{
    ASSERT_TRUE(Start(1, 1));  // one entry per pool: a recycled entry would be reused at once
    CRecorder first;
    CRecorder second;
    ASSERT_TRUE(m_reader.QueueRead(Package(), 1, 1, &first));
    m_reader.Service();
    ASSERT_TRUE(WaitForPost());
    m_reader.CancelFor(&first);
    m_reader.Service();
    m_reader.Service();
    ASSERT_TRUE(m_reader.QueueRead(Package(), 2, 2, &second));
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(1, first.Finishes(1));
    EXPECT_EQ(0u, first.m_loaded.count(1));
    EXPECT_EQ(SampleResource(2), second.m_loaded[2]);
    EXPECT_EQ(1, second.Finishes(2));
    EXPECT_EQ(0u, second.m_errors.count(2));
}

TEST_F(FileReader, ASecondPoolIsServedAfterTheFirst)
{
    ASSERT_TRUE(Start(10, 100));
    CRecorder recorder;
    for (UINT i = 0; i < 101; ++i)
        ASSERT_TRUE(m_reader.QueueRead(Package(), i % 40, i, &recorder));
    ASSERT_TRUE(PumpUntilIdle());
    std::vector<UINT> order = recorder.ReadOrder();
    ASSERT_EQ(101u, order.size());
    for (UINT i = 0; i < 101; ++i)
        EXPECT_EQ(i, order[i]);
    EXPECT_EQ(1, recorder.Finishes(100));
}

TEST_F(FileReader, WithoutAWindowResultsWaitUntilUnwanted)
{
    HWND gone = CreateWindowExA(0, "MrvFileReaderTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    ASSERT_TRUE(Start(10, 100, gone));
    DestroyWindow(gone);
    CRecorder recorder;
    ASSERT_TRUE(m_reader.QueueRead(Package(), 1, 1, &recorder));
    m_reader.Service();
    for (int i = 0; i < 2000 && recorder.ReadOrder().empty(); ++i)
        MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
    ASSERT_FALSE(recorder.ReadOrder().empty());
    for (int i = 0; i < 5; ++i)
    {
        m_reader.Service();
        DrainMessages();
        MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
    }
    EXPECT_FALSE(m_reader.IsIdle());
    EXPECT_EQ(0, recorder.Finishes(1));
    recorder.m_unwanted.insert(1);
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(1, recorder.Finishes(1));
    EXPECT_EQ(0u, recorder.m_loaded.count(1));
}

TEST_F(FileReader, StopFinishesEveryOutstandingRead)
{
    ASSERT_TRUE(Start(2, 100));
    CRecorder recorder;
    for (UINT i = 0; i < 6; ++i)
        ASSERT_TRUE(m_reader.QueueRead(Package(), i, i, &recorder));
    m_reader.Service();
    ASSERT_TRUE(WaitForPost());
    m_reader.Stop();  // two handed (one posted), four still queued
    for (UINT i = 0; i < 6; ++i)
        EXPECT_EQ(1, recorder.Finishes(i)) << i;
    DrainMessages();  // the late completions are not this reader's any more
    for (UINT i = 0; i < 6; ++i)
        EXPECT_EQ(1, recorder.Finishes(i)) << i;
    EXPECT_TRUE(recorder.m_loaded.empty());
    EXPECT_TRUE(m_reader.IsIdle());
}

TEST(FileReaderPriority, FollowsTheVertexProcessingMode)
{
    EXPECT_EQ(THREAD_PRIORITY_BELOW_NORMAL, CFileReadRequest::ThreadPriorityFor(0x40));
    EXPECT_EQ(THREAD_PRIORITY_NORMAL, CFileReadRequest::ThreadPriorityFor(0x80));
    EXPECT_EQ(THREAD_PRIORITY_ABOVE_NORMAL, CFileReadRequest::ThreadPriorityFor(0x20));
}
