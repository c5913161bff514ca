#include "StartupTestSupport.h"

#include "app/MMORPGBaseMainFrame.h"

namespace {

int RecordBox(HWND, const char* text, const char*, UINT type)
{
    CBoxRecorder::Boxes().push_back({text != NULL ? text : "", type});
    return IDOK;
}

}  // namespace

CBoxRecorder::CBoxRecorder() : m_previous(SetMessageBoxHandler(RecordBox)) { Boxes().clear(); }

CBoxRecorder::~CBoxRecorder() { SetMessageBoxHandler(m_previous); }

std::vector<CBoxRecorder::SBox>& CBoxRecorder::Boxes()
{
    static std::vector<SBox> boxes;
    return boxes;
}

void DrainMessages()
{
    MSG msg;
    while (::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
    }
}

std::string LoadResourceText(UINT id)
{
    CString text;
    text.LoadString(id);
    return std::string(static_cast<LPCSTR>(text));
}

CTestMarivelApp::CTestMarivelApp()
    : m_bFailCom(FALSE), m_bFailMovieClass(FALSE), m_bFailOle(FALSE), m_bFailChatLogStore(FALSE), m_bNoCursor(FALSE),
      m_nOtherCopies(0), m_bBeginFrameOk(TRUE), m_bDeviceWindowed(TRUE)
{
}

HRESULT CTestMarivelApp::StartCom()
{
    StandInLogAdd("StartCom");
    return m_bFailCom ? E_FAIL : CMarivelApp::StartCom();
}

BOOL CTestMarivelApp::RegisterMovieClass()
{
    StandInLogAdd("RegisterMovieClass");
    if (m_bFailMovieClass)
        return FALSE;
    // Registered once per process: a later test finds it there.
    WNDCLASSA existing;
    return CMarivelApp::RegisterMovieClass() || ::GetClassInfoA(AfxGetInstanceHandle(), "MoviePlayer", &existing);
}

BOOL CTestMarivelApp::StartOle()
{
    StandInLogAdd("StartOle");
    return m_bFailOle ? FALSE : CMarivelApp::StartOle();
}

BOOL CTestMarivelApp::StartChatLogStore()
{
    StandInLogAdd("StartChatLogStore");
    return m_bFailChatLogStore ? FALSE : CMarivelApp::StartChatLogStore();
}

CWnd* CTestMarivelApp::CreateMainFrame()
{
    StandInLogAdd("CreateMainFrame");
    // The online layer's frame is enough here: the class name is the application's.
    CMMORPGBaseMainFrame* frame = new CMMORPGBaseMainFrame;
    m_pMainWnd = frame;
    if (!frame->LoadFrame(128, WS_OVERLAPPEDWINDOW)) {
        m_pMainWnd = NULL;
        return NULL;
    }
    for (int i = 0; i < m_nOtherCopies; ++i)
        m_otherCopies.push_back(::CreateWindowExA(0, GetFrameClassName(), "other copy", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                                  100, NULL, NULL, AfxGetInstanceHandle(), NULL));
    return frame;
}

HCURSOR CTestMarivelApp::LoadArrowCursor() { return m_bNoCursor ? NULL : CMarivelApp::LoadArrowCursor(); }

BOOL CTestMarivelApp::BeginDeviceFrame()
{
    StandInLogAdd("BeginFrame");
    return m_bBeginFrameOk;
}

void CTestMarivelApp::PresentDeviceFrame() { StandInLogAdd("Present"); }

BOOL CTestMarivelApp::Render()
{
    StandInLogAdd("Render");
    return TRUE;
}

BOOL CTestMarivelApp::Update(float seconds)
{
    StandInLogAdd("Update(%.3f)", seconds);
    return TRUE;
}

void CTestMarivelApp::SetDeviceFullScreenMode(const SDX3DDeviceMode& mode)
{
    StandInLogAdd("SetFullScreenMode(%ux%u)", mode.width, mode.height);
}

void CTestMarivelApp::ToggleDeviceScreenMode() { StandInLogAdd("ToggleScreenMode"); }

int CTestMarivelApp::EnumerateDisplayModes(CApp3DDeviceInfoList& list)
{
    list.RemoveAll();
    for (const CApp3DDeviceInfo& mode : m_modes)
        list.AddTail(mode);
    return static_cast<int>(list.GetCount());
}

void CTestMarivelApp::DestroyWindows()
{
    for (HWND window : m_otherCopies)
        ::DestroyWindow(window);
    m_otherCopies.clear();
    if (m_pMainWnd != NULL)
        m_pMainWnd->DestroyWindow();
    m_pMainWnd = NULL;
    DrainMessages();
}

CApp3DDeviceInfo MakeMode(BOOL windowed, UINT width, UINT height)
{
    CApp3DDeviceInfo entry;
    entry.windowed = windowed ? 1 : 0;
    entry.mode.width = width;
    entry.mode.height = height;
    entry.mode.format = D3DFMT_X8R8G8B8;
    entry.mode.windowedOK = windowed ? 1 : 0;
    entry.mode.fullScreenOK = windowed ? 0 : 2;
    entry.mode.valid = 1;
    return entry;
}
