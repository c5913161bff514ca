#include "app/MMORPGBaseMainFrame.h"

#include "app/online/MMORPGBaseApp.h"
#include "net/HttpsRequest.h"
#include "platform/seams/MessageBoxSeam.h"

IMPLEMENT_DYNCREATE(CMMORPGBaseMainFrame, CGameMainFrame)

BEGIN_MESSAGE_MAP(CMMORPGBaseMainFrame, CGameMainFrame)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(CMMORPGBaseMainFrame::kStartGameMessage, OnStartGame)
    ON_MESSAGE(CMMORPGBaseMainFrame::kWebRequestMessage, OnWebRequestMessage)
    ON_MESSAGE(CMMORPGBaseMainFrame::kReservedMessage1, OnReservedMessage)
    ON_MESSAGE(CMMORPGBaseMainFrame::kReservedMessage2, OnReservedMessage)
    ON_MESSAGE(CMMORPGBaseMainFrame::kSystemReportMessage, OnSystemReportMessage)
END_MESSAGE_MAP()

CMMORPGBaseMainFrame::CMMORPGBaseMainFrame() : m_bStarted(FALSE) {}

CMMORPGBaseMainFrame::~CMMORPGBaseMainFrame() {}

BOOL CMMORPGBaseMainFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    CMMORPGBaseApp* app = GetBaseApp();
    if (app != NULL)
        cs.lpszClass = app->GetFrameClassName();
    return CGameMainFrame::PreCreateWindow(cs);
}

BOOL CMMORPGBaseMainFrame::UpdateCursor()
{
    CMMORPGBaseApp* app = GetBaseApp();
    if (app != NULL && app->m_nWaitCursorCount >= 1) {
        ::SetCursor(::LoadCursor(NULL, IDC_WAIT));
        return TRUE;
    }
    return FALSE;
}

void CMMORPGBaseMainFrame::OpenUrl(const char* address)
{
    CMMORPGBaseApp* app = GetBaseApp();
    if (app != NULL)
        app->OpenUrl(address);
}

void CMMORPGBaseMainFrame::On3DInitError(int code)
{
    CString text;
    text.Format("Failed to initialize 3D-system(%d)", code);
    ShowMessageBox(m_hWnd, text, AfxGetAppName(), MB_ICONWARNING);
}

LRESULT CMMORPGBaseMainFrame::OnStartGame(WPARAM, LPARAM)
{
    int error = 0;
    if (!InitEngine(&error)) {
        On3DInitError(error);
        ::PostMessage(m_hWnd, WM_CLOSE, 0, 0);
        return 0;
    }
    m_bStarted = TRUE;
    CMMORPGBaseApp* app = GetBaseApp();
    if (app != NULL) {
        SetPendingScene(app->GetFirstSceneId(), 0);
        app->StartClocks();
    }
    return 0;
}

int CMMORPGBaseMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CGameMainFrame::OnCreate(lpCreateStruct) == -1)
        return -1;
    SetUrlOpener(this);
    return 0;
}

void CMMORPGBaseMainFrame::OnDestroy()
{
    if (GetUrlOpener() == this)
        SetUrlOpener(NULL);
    StoreFrameLayout();
    CGameMainFrame::OnDestroy();
}

BOOL CMMORPGBaseMainFrame::OnEraseBkgnd(CDC* pDC)
{
    if (m_bStarted || pDC == NULL)
        return CGameMainFrame::OnEraseBkgnd(pDC);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    ::FillRect(pDC->GetSafeHdc(), &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    return TRUE;
}

LRESULT CMMORPGBaseMainFrame::OnWebRequestMessage(WPARAM kind, LPARAM data)
{
    CMMORPGBaseApp* app = GetBaseApp();
    if (app == NULL) {
        CCallHttpsRequest::FreeMessage(data);
        return 0;
    }
    return app->OnWebRequestMessage(kind, data);
}

LRESULT CMMORPGBaseMainFrame::OnReservedMessage(WPARAM, LPARAM) { return 0; }

LRESULT CMMORPGBaseMainFrame::OnSystemReportMessage(WPARAM wParam, LPARAM lParam)
{
    CMMORPGBaseApp* app = GetBaseApp();
    return app != NULL ? app->OnSystemReportMessage(wParam, lParam) : 0;
}
