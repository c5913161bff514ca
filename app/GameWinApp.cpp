#include "app/GameWinApp.h"

#include <new>

#include "app/GameDevice.h"
#include "app/GameMainFrame.h"
#include "data/Checksum.h"
#include "platform/seams/GameClock.h"

IMPLEMENT_DYNAMIC(CGameWinApp, CWinApp)

namespace {

// The registry root of the maker's programs.
const char kMakerRegistryKey[] = "Tavrin";

CGameMainFrame* GetGameFrame(CWinApp* app)
{
    CWnd* wnd = app->m_pMainWnd;
    if (wnd == NULL || !wnd->IsKindOf(RUNTIME_CLASS(CGameMainFrame)))
        return NULL;
    return static_cast<CGameMainFrame*>(wnd);
}

}  // namespace

CGameWinApp* GetGameWinApp()
{
    CWinApp* app = AfxGetApp();
    if (app == NULL || !app->IsKindOf(RUNTIME_CLASS(CGameWinApp)))
        return NULL;
    return static_cast<CGameWinApp*>(app);
}

CGameWinApp::CGameWinApp(LPCTSTR lpszAppName)
    : CWinApp(lpszAppName),
      m_bShutdownAnswer(TRUE),
      m_bActive(FALSE),
      m_dwIdleSleepMs(kIdleSleepMs),
      m_dwFrameInterval(0),
      m_dwLastFrameTime(0),
      m_pFileReader(NULL)
{
}

CGameWinApp::~CGameWinApp() { StopFileReader(); }

void CGameWinApp::GetAppTitle(CString& out) { out.LoadString(AFX_IDS_APP_TITLE); }

// ---------------------------------------------------------------------------
// Frames.

void CGameWinApp::StartFrameClock(DWORD interval)
{
    m_dwFrameInterval = interval;
    m_dwLastFrameTime = GameTimeMs();
    Render();
}

void CGameWinApp::ResetFrameTime() { m_dwLastFrameTime = GameTimeMs(); }

BOOL CGameWinApp::OnFrame()
{
    if (m_dwFrameInterval == 0)
        return FALSE;
    const DWORD now = GameTimeMs();
    const DWORD elapsed = TickDiff(m_dwLastFrameTime, now);
    if (elapsed < m_dwFrameInterval)
        return TRUE;
    // No catching up: a late frame sees the whole elapsed time.
    m_dwLastFrameTime = now;
    Update((float)(elapsed / 1000.0));
    Render();
    return TRUE;
}

BOOL CGameWinApp::Update(float seconds)
{
    CGameMainFrame* frame = GetGameFrame(this);
    return frame != NULL && frame->Update(seconds);
}

BOOL CGameWinApp::Render()
{
    CGameMainFrame* frame = GetGameFrame(this);
    return frame != NULL && frame->Render();
}

CRuntimeClass* CGameWinApp::GetSceneClass(int) { return NULL; }
int CGameWinApp::GetFirstSceneId() { return 0; }
void CGameWinApp::SetActive(BOOL active) { m_bActive = active; }

// ---------------------------------------------------------------------------
// Message loop.

BOOL CGameWinApp::PumpMessage()
{
    MSG msg;
    if (::PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE))
        return CWinApp::PumpMessage();
    IdleSleep();
    return TRUE;
}

void CGameWinApp::IdleSleep()
{
    m_msgCur.message = WM_NULL;
    ::SleepEx(m_dwIdleSleepMs, TRUE);
}

BOOL CGameWinApp::OnIdle(LONG lCount)
{
    if (lCount < 2) {
        CWinApp::OnIdle(lCount);
        return TRUE;
    }
    return OnIdleFrame(lCount);
}

BOOL CGameWinApp::OnIdleFrame(LONG count)
{
    if (m_pFileReader != NULL)
        m_pFileReader->Service();
    OnFrame();
    return count < 2;
}

BOOL CGameWinApp::ProcessMessageFilter(int code, LPMSG lpMsg)
{
    // Menu and move/size loops pump their own messages: the main frame's idle
    // timer brings a whole idle series (and so a frame) on each tick.
    if (lpMsg != NULL && lpMsg->message == WM_TIMER && lpMsg->wParam == CGameMainFrame::kIdleTimerId) {
        for (LONG count = 0; OnIdle(count); ++count) {
        }
        return TRUE;
    }
    return CWinApp::ProcessMessageFilter(code, lpMsg);
}

int CGameWinApp::ExitInstance()
{
    StopFileReader();
    return CWinApp::ExitInstance();
}

// ---------------------------------------------------------------------------
// File reads.

BOOL CGameWinApp::QueueFileReadAt(const char* packagePath, DWORD offset, IFileRequest* requester)
{
    return m_pFileReader != NULL && m_pFileReader->QueueRead(packagePath, offset, 0, requester);
}

BOOL CGameWinApp::QueueFileReadPath(const char* path, IFileRequest* requester)
{
    return m_pFileReader != NULL && m_pFileReader->QueueRead(path, 0, requester);
}

BOOL CGameWinApp::QueueFileRead(UINT id, IFileRequest* requester)
{
    if (m_pFileReader == NULL)
        return FALSE;
    CString package;
    DWORD offset = 0;
    if (GetPackedFileLocation(id, package, offset))
        return m_pFileReader->QueueRead(package, offset, id, requester);
    CString path;
    if (GetLooseFilePath(id, path))
        return m_pFileReader->QueueRead(path, id, requester);
    return FALSE;
}

void CGameWinApp::CancelFileReadsById(UINT id)
{
    if (m_pFileReader != NULL)
        m_pFileReader->CancelById(id);
}

void CGameWinApp::CancelFileReadsFor(IFileRequest* requester)
{
    if (m_pFileReader != NULL)
        m_pFileReader->CancelFor(requester);
}

void CGameWinApp::CancelAllFileReads()
{
    if (m_pFileReader != NULL)
        m_pFileReader->CancelAll();
}

BOOL CGameWinApp::OnFileReadDone(CFileReadRequest::CReadEntry* entry, int status)
{
    if (m_pFileReader == NULL)
        return FALSE;
    return m_pFileReader->Deliver(entry, status);
}

CFileReadRequest* CGameWinApp::CreateFileReader() { return new (std::nothrow) CFileReadRequest; }

BOOL CGameWinApp::StartFileReader(HWND notifyWindow)
{
    StopFileReader();
    CFileReadRequest* reader = NULL;
    try {
        reader = CreateFileReader();
    } catch (...) {
        reader = NULL;
    }
    if (reader == NULL)
        return FALSE;
    reader->SetDeviceBehaviour(GetGameDeviceBehaviour(m_device));
    if (!reader->Start(notifyWindow, CGameMainFrame::kFileReadDoneMessage, GetFileReadBatchSize(),
                       GetFileReadPoolSize())) {
        delete reader;
        return FALSE;
    }
    m_pFileReader = reader;
    return TRUE;
}

void CGameWinApp::StopFileReader()
{
    CFileReadRequest* reader = m_pFileReader;
    if (reader == NULL)
        return;
    reader->Stop();
    m_pFileReader = NULL;
    delete reader;
}

BOOL CGameWinApp::GetPackedFileLocation(UINT, CString&, DWORD&) { return FALSE; }
BOOL CGameWinApp::GetLooseFilePath(UINT, CString&) { return FALSE; }

void CGameWinApp::RequestFile(UINT, IFileRequest*) {}
IFile* CGameWinApp::OpenFile(UINT) { return NULL; }
void CGameWinApp::CloseFile(IFile*) {}

// ---------------------------------------------------------------------------
// Engine.

BOOL CGameWinApp::InitEngine(HWND window, CDX3DDeviceRequirement* requirement, int* error)
{
    int code = 0;
    if (!CreateGameDevice(m_device, window, requirement, &code)) {
        if (error != NULL)
            *error = code;
        return FALSE;
    }
    if (!StartFileReader(window)) {
        if (error != NULL)
            *error = 1;
        return FALSE;
    }
    const int kinds = GetResourceKindCount();
    if (kinds != 0) {
        if (!m_resourceManager.Init(static_cast<IFileManager*>(this), (UINT)kinds)) {
            if (error != NULL)
                *error = 2;
            return FALSE;
        }
        if (!RegisterResourceCreators()) {
            if (error != NULL)
                *error = 3;
            return FALSE;
        }
    }
    return TRUE;
}

C3DResource* CGameWinApp::AcquireOfKind(int kind, UINT id)
{
    return kind < 0 ? NULL : m_resourceManager.Acquire((UINT)kind, id);
}

C3DResource* CGameWinApp::FindOfKind(int kind, UINT id)
{
    return kind < 0 ? NULL : m_resourceManager.Find((UINT)kind, id);
}

C3DResource* CGameWinApp::AcquireTexture(UINT id) { return AcquireOfKind(GetTextureKind(), id); }
C3DResource* CGameWinApp::AcquireModel(UINT id) { return AcquireOfKind(GetModelKind(), id); }
C3DResource* CGameWinApp::AcquireMotion(UINT id) { return AcquireOfKind(GetMotionKind(), id); }
C3DResource* CGameWinApp::AcquireClothSim(UINT id) { return AcquireOfKind(GetClothSimKind(), id); }
C3DResource* CGameWinApp::AcquireEffect(UINT id) { return AcquireOfKind(GetEffectKind(), id); }
C3DResource* CGameWinApp::FindTexture(UINT id) { return FindOfKind(GetTextureKind(), id); }
C3DResource* CGameWinApp::FindModel(UINT id) { return FindOfKind(GetModelKind(), id); }
C3DResource* CGameWinApp::FindMotion(UINT id) { return FindOfKind(GetMotionKind(), id); }
C3DResource* CGameWinApp::FindClothSim(UINT id) { return FindOfKind(GetClothSimKind(), id); }
C3DResource* CGameWinApp::FindEffect(UINT id) { return FindOfKind(GetEffectKind(), id); }
BOOL CGameWinApp::IsTextureLoaded(UINT id) { return FindTexture(id) != NULL; }
BOOL CGameWinApp::IsModelLoaded(UINT id) { return FindModel(id) != NULL; }
BOOL CGameWinApp::IsMotionLoaded(UINT id) { return FindMotion(id) != NULL; }
BOOL CGameWinApp::IsClothSimLoaded(UINT id) { return FindClothSim(id) != NULL; }
BOOL CGameWinApp::IsEffectLoaded(UINT id) { return FindEffect(id) != NULL; }

// ---------------------------------------------------------------------------
// Profile.

void CGameWinApp::InitProfile()
{
    SetRegistryKey(kMakerRegistryKey);
    // The profile name may be derived from the current one: copy before freeing.
    char* name = _strdup(GetProfileName() != NULL ? GetProfileName() : "");
    free((void*)m_pszProfileName);
    m_pszProfileName = name;
}

const char* CGameWinApp::GetProfileName() { return m_pszAppName; }

// ---------------------------------------------------------------------------
// Module paths.

void GetModuleFolder(CString& out)
{
    char path[MAX_PATH] = {};
    ::GetModuleFileName(NULL, path, MAX_PATH);
    path[MAX_PATH - 1] = 0;
    char* slash = strrchr(path, '\\');
    if (slash != NULL)
        slash[1] = 0;
    else
        path[0] = 0;
    out = path;
}

void MakeModulePath(const char* fileName, CString& out, const char* subFolder)
{
    if (fileName == NULL)
        return;
    CString path;
    GetModuleFolder(path);
    if (subFolder != NULL)
        path += subFolder;
    if (path.IsEmpty() || path[path.GetLength() - 1] != '\\')
        path += '\\';
    path += fileName;
    out = path;
}
