// Command targets, message dispatch, windows and frames.
#include "platform/afx/AfxWin.h"

#include <mutex>

#include "platform/afx/AfxWinState.h"
#include "platform/seams/MessageBoxSeam.h"

// ---------------------------------------------------------------------------
// Thread state.

namespace {

thread_local AfxThreadState* t_pState = nullptr;

// Windows the framework owns, from every thread: the window procedure looks
// each message's window up here, so it must not live in the window itself (the
// Direct3D device keeps its own pointer in the frame window's user data).
struct PermanentMap
{
    std::mutex lock;
    std::unordered_map<HWND, CWnd*> wnds;
};

PermanentMap& Permanent()
{
    static PermanentMap map;
    return map;
}

}  // namespace

AfxThreadState* AfxGetThreadState()
{
    if (!t_pState)
        t_pState = new AfxThreadState;
    return t_pState;
}

void AfxFreeThreadState()
{
    if (!t_pState)
        return;
    AfxDeleteTempObjects();
    AfxRemoveHooks();
    delete t_pState;
    t_pState = nullptr;
}

void AfxRemoveHooks()
{
    AfxThreadState* state = t_pState;
    if (!state)
        return;
    if (state->hHookCbt)
        ::UnhookWindowsHookEx(state->hHookCbt);
    if (state->hHookMsgFilter)
        ::UnhookWindowsHookEx(state->hHookMsgFilter);
    state->hHookCbt = nullptr;
    state->hHookMsgFilter = nullptr;
}

void AFXAPI AfxDeleteTempObjects()
{
    AfxThreadState* state = t_pState;
    if (!state)
        return;
    for (auto& item : state->tempWnds) {
        item.second->m_hWnd = NULL;
        delete item.second;
    }
    for (CWnd* wnd : state->staleWnds) {
        wnd->m_hWnd = NULL;
        delete wnd;
    }
    for (auto& item : state->tempMenus) {
        item.second->m_hMenu = NULL;
        delete item.second;
    }
    for (auto& item : state->tempDCs) {
        item.second->m_hDC = NULL;
        delete item.second;
    }
    state->tempWnds.clear();
    state->staleWnds.clear();
    state->tempMenus.clear();
    state->tempDCs.clear();
}

// ---------------------------------------------------------------------------
// CCmdTarget and message-map lookup.

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() {}
CCmdTarget::~CCmdTarget() {}

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0}};
    static const AFX_MSGMAP map = {NULL, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const AFX_MSGMAP_ENTRY* PASCAL CCmdTarget::FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg)
{
    const bool registered = nMsg >= 0xC000;
    for (; pMap != NULL; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : NULL) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (registered) {
                if (e->nMessage == AFX_REGISTERED_MESSAGE && *(const UINT*)e->nSig == nMsg)
                    return e;
            } else if (e->nMessage == nMsg && e->nCode == 0 && e->nID == 0) {
                return e;
            }
        }
    }
    return NULL;
}

const AFX_MSGMAP_ENTRY* PASCAL CCmdTarget::FindCommandEntry(const AFX_MSGMAP* pMap, UINT nID, int nCode)
{
    for (; pMap != NULL; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : NULL) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nMessage == WM_COMMAND && e->nCode == (UINT)nCode && nID >= e->nID &&
                nID <= e->nLastID)
                return e;
        }
    }
    return NULL;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    const AFX_MSGMAP_ENTRY* e = FindCommandEntry(GetMessageMap(), nID, nCode);
    if (!e)
        return FALSE;
    if (pHandlerInfo) {
        AFX_CMDHANDLERINFO* info = (AFX_CMDHANDLERINFO*)pHandlerInfo;
        info->pTarget = this;
        info->pmf = e->pfn;
        return TRUE;
    }
    if (e->nSig == AfxSig_cmd_ui) {
        CCmdUI* pCmdUI = (CCmdUI*)pExtra;
        if (pCmdUI == NULL)
            return FALSE;
        (this->*reinterpret_cast<void (CCmdTarget::*)(CCmdUI*)>(e->pfn))(pCmdUI);
        return TRUE;
    }
    (this->*e->pfn)();
    return TRUE;
}

// ---------------------------------------------------------------------------
// CCmdUI.

CCmdUI::CCmdUI() : m_nID(0), m_nIndex(0), m_pMenu(NULL), m_bEnableChanged(FALSE) {}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu != NULL)
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu != NULL)
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pMenu == NULL || lpszText == NULL)
        return;
    const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    m_bEnableChanged = FALSE;
    const BOOL handled = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, NULL);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info = {NULL, NULL};
        if (!pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info))
            Enable(FALSE);
    }
    return handled;
}

namespace {

// Records whether a command's update handler leaves it enabled.
class CTestCmdUI : public CCmdUI
{
public:
    CTestCmdUI() : m_bEnabled(TRUE) {}
    void Enable(BOOL bOn) override
    {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int) override {}
    void SetText(LPCTSTR) override {}

    BOOL m_bEnabled;
};

}  // namespace

// ---------------------------------------------------------------------------
// CDC and CMenu.

IMPLEMENT_DYNAMIC(CDC, CObject)

CDC* PASCAL CDC::FromHandle(HDC hDC)
{
    if (!hDC)
        return NULL;
    AfxThreadState* state = AfxGetThreadState();
    CDC*& dc = state->tempDCs[hDC];
    if (!dc) {
        dc = new CDC;
        dc->m_hDC = hDC;
    }
    return dc;
}

IMPLEMENT_DYNAMIC(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu)
{
    if (!hMenu)
        return NULL;
    AfxThreadState* state = AfxGetThreadState();
    CMenu*& menu = state->tempMenus[hMenu];
    if (!menu) {
        menu = new CMenu;
        menu->m_hMenu = hMenu;
    }
    return menu;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    if (!hMenu || m_hMenu)
        return FALSE;
    m_hMenu = hMenu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    m_hMenu = NULL;
    return hMenu;
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return Attach(::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource)));
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    return ::DestroyMenu(Detach());
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }

UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }

// ---------------------------------------------------------------------------
// Window procedure.

LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    AfxThreadState* state = AfxGetThreadState();
    const MSG saved = state->lastSentMsg;
    state->lastSentMsg.hwnd = hWnd;
    state->lastSentMsg.message = nMsg;
    state->lastSentMsg.wParam = wParam;
    state->lastSentMsg.lParam = lParam;
    // The handler may delete the object (a frame on WM_NCDESTROY): nothing
    // below touches it.
    const LRESULT lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    state->lastSentMsg = saved;
    return lResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd || pWnd->m_hWnd != hWnd)
        return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

WNDPROC AFXAPI AfxGetAfxWndProc() { return &AfxWndProc; }

// ---------------------------------------------------------------------------
// Window classes.

BOOL AFXAPI AfxRegisterClass(WNDCLASS* lpWndClass)
{
    WNDCLASS existing;
    if (::GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing))
        return TRUE;
    return ::RegisterClass(lpWndClass) != 0;
}

LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    AfxThreadState* state = AfxGetThreadState();
    HINSTANCE hInst = AfxGetInstanceHandle();
    char* name = state->szClassName;
    if (!hCursor && !hbrBackground && !hIcon)
        _snprintf(name, sizeof(state->szClassName), "Afx:%p:%x", (void*)hInst, nClassStyle);
    else
        _snprintf(name, sizeof(state->szClassName), "Afx:%p:%x:%p:%p:%p", (void*)hInst, nClassStyle,
                  (void*)hCursor, (void*)hbrBackground, (void*)hIcon);
    name[sizeof(state->szClassName) - 1] = 0;

    WNDCLASS wc = {};
    if (::GetClassInfo(hInst, name, &wc))
        return name;
    // The framework's procedure takes over each window at creation (see the
    // creation hook), so the class itself needs only the default one.
    wc.style = nClassStyle;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = hInst;
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = name;
    if (!::RegisterClass(&wc))
        return NULL;
    return name;
}

namespace {

const char kWndClass[] = "AfxWnd";
const char kFrameClass[] = "AfxFrameOrView";

BOOL RegisterDefaultClass(const char* name, UINT style, HBRUSH brush, HICON icon)
{
    WNDCLASS wc = {};
    wc.style = style;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = icon;
    wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = brush;
    wc.lpszClassName = name;
    return AfxRegisterClass(&wc);
}

// Whether the window the creation hook sees is the one being created: a
// thread can create other windows of its own in between (the input method's).
bool IsClassOf(HWND hWnd, LPCTSTR lpszClass)
{
    if (!lpszClass)
        return true;
    if (IS_INTRESOURCE(lpszClass))
        return (ATOM)::GetClassLongPtr(hWnd, GCW_ATOM) == (ATOM)(ULONG_PTR)lpszClass;
    char name[256];
    if (!::GetClassName(hWnd, name, sizeof(name)))
        return false;
    return lstrcmpiA(name, lpszClass) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// CWnd: handle maps.

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(NULL) {}

CWnd::~CWnd()
{
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd)
        return NULL;
    PermanentMap& map = Permanent();
    std::lock_guard<std::mutex> guard(map.lock);
    auto it = map.wnds.find(hWnd);
    return it == map.wnds.end() ? NULL : it->second;
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return NULL;
    if (CWnd* pWnd = FromHandlePermanent(hWnd))
        return pWnd;
    AfxThreadState* state = AfxGetThreadState();
    CWnd*& wnd = state->tempWnds[hWnd];
    if (wnd && wnd->m_hWnd != hWnd) {
        state->staleWnds.push_back(wnd);
        wnd = NULL;
    }
    if (!wnd) {
        wnd = new CWnd;
        wnd->m_hWnd = hWnd;
    }
    return wnd;
}

BOOL CWnd::Attach(HWND hWndNew)
{
    if (!hWndNew || m_hWnd)
        return FALSE;
    PermanentMap& map = Permanent();
    {
        std::lock_guard<std::mutex> guard(map.lock);
        map.wnds[hWndNew] = this;
    }
    m_hWnd = hWndNew;
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND hWnd = m_hWnd;
    if (hWnd) {
        PermanentMap& map = Permanent();
        std::lock_guard<std::mutex> guard(map.lock);
        auto it = map.wnds.find(hWnd);
        if (it != map.wnds.end() && it->second == this)
            map.wnds.erase(it);
    }
    m_hWnd = NULL;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    WNDPROC old = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
    m_pfnSuper = old == &AfxWndProc ? NULL : old;
    return TRUE;
}

HWND CWnd::UnsubclassWindow()
{
    if (!m_hWnd)
        return NULL;
    if (m_pfnSuper && (WNDPROC)::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC) == &AfxWndProc)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = NULL;
    return Detach();
}

// ---------------------------------------------------------------------------
// CWnd: creation and destruction.

LRESULT CALLBACK CWnd::CbtCreateHook(int code, WPARAM wParam, LPARAM lParam)
{
    AfxThreadState* state = AfxGetThreadState();
    if (code == HCBT_CREATEWND && state->pWndInit) {
        HWND hWnd = (HWND)wParam;
        if (IsClassOf(hWnd, state->pszClassInit)) {
            CWnd* pWnd = state->pWndInit;
            state->pWndInit = NULL;
            pWnd->Attach(hWnd);
            WNDPROC old = (WNDPROC)::GetWindowLongPtr(hWnd, GWLP_WNDPROC);
            if (old != &AfxWndProc) {
                ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)&AfxWndProc);
                pWnd->m_pfnSuper = old;
            }
            state->hWndHooked = hWnd;
        }
    }
    return ::CallNextHookEx(state->hHookCbt, code, wParam, lParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam)
{
    CREATESTRUCT cs;
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;

    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }

    AfxThreadState* state = AfxGetThreadState();
    if (!state->hHookCbt) {
        state->hHookCbt = ::SetWindowsHookEx(WH_CBT, &CWnd::CbtCreateHook, NULL, ::GetCurrentThreadId());
        if (!state->hHookCbt) {
            PostNcDestroy();
            return FALSE;
        }
    }
    CWnd* const savedInit = state->pWndInit;
    LPCTSTR const savedClass = state->pszClassInit;
    state->pWndInit = this;
    state->pszClassInit = cs.lpszClass;
    state->hWndHooked = NULL;

    HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx,
                                 cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);

    const bool hooked = state->pWndInit != this;
    HWND const hWndHooked = state->hWndHooked;
    state->pWndInit = savedInit;
    state->pszClassInit = savedClass;

    if (!hooked) {
        // The window never reached the framework.
        if (hWnd)
            ::DestroyWindow(hWnd);
        PostNcDestroy();
        return FALSE;
    }
    if (!hWnd) {
        // Creation failed after the framework took the window: its
        // WM_NCDESTROY normally cleaned up (and may have deleted the object).
        if (CWnd* pWnd = FromHandlePermanent(hWndHooked)) {
            pWnd->Detach();
            pWnd->PostNcDestroy();
        }
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, (LPVOID)pContext);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == NULL) {
        if (!RegisterDefaultClass(kWndClass, CS_DBLCLKS, NULL, NULL))
            return FALSE;
        cs.lpszClass = kWndClass;
    }
    return TRUE;
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    HWND hWnd = m_hWnd;
    const bool permanent = FromHandlePermanent(hWnd) == this;
    const BOOL result = ::DestroyWindow(hWnd);
    if (!permanent) {
        if (result)
            m_hWnd = NULL;
        return result;
    }
    // A subclassed window detached itself on WM_NCDESTROY (and may be gone);
    // one that was only attached is still mapped here.
    if (CWnd* pWnd = FromHandlePermanent(hWnd))
        if (result)
            pWnd->Detach();
    return result;
}

void CWnd::OnNcDestroy()
{
    // The main window of a thread going away ends the thread's message loop.
    if (CWinThread* pThread = AfxGetThread()) {
        if (pThread->m_pMainWnd == this) {
            AfxPostQuitMessage(0);
            pThread->m_pMainWnd = NULL;
        }
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = NULL;
    }
    WNDPROC before = (WNDPROC)::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC);
    Default();
    if ((WNDPROC)::GetWindowLongPtr(m_hWnd, GWLP_WNDPROC) == before && before == &AfxWndProc &&
        m_pfnSuper)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    Detach();
    PostNcDestroy();
}

// ---------------------------------------------------------------------------
// CWnd: message handling.

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    const MSG& msg = AfxGetThreadState()->lastSentMsg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT nID = LOWORD(wParam);
    int nCode = HIWORD(wParam);
    if ((HWND)lParam == NULL) {
        if (nID == 0)
            return FALSE;
        nCode = CN_COMMAND;  // menu (0) or accelerator (1)
        // A command whose update handler disables it is dropped (an
        // accelerator or a stale menu can still send it).
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, NULL);
        if (!state.m_bEnabled)
            return TRUE;
    }
    return OnCmdMsg(nID, nCode, NULL, NULL);
}

namespace {

CPoint PointOf(LPARAM lParam) { return CPoint((short)LOWORD(lParam), (short)HIWORD(lParam)); }

template <typename Fn>
Fn HandlerOf(const AFX_MSGMAP_ENTRY* e)
{
    return reinterpret_cast<Fn>(static_cast<AFX_PMSGW>(e->pfn));
}

}  // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        if (pResult)
            *pResult = 1;
        return TRUE;
    }

    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), message);
    if (!e)
        return FALSE;

    // Registered messages carry the address of their number in nSig.
    const UINT_PTR sig = e->nMessage == AFX_REGISTERED_MESSAGE ? (UINT_PTR)AfxSig_lwl : e->nSig;
    switch (sig) {
    case AfxSig_lwl:
        lResult = (this->*HandlerOf<LRESULT (CWnd::*)(WPARAM, LPARAM)>(e))(wParam, lParam);
        break;
    case AfxSig_vv:
        (this->*HandlerOf<void (CWnd::*)()>(e))();
        break;
    case AfxSig_bv:
        lResult = (this->*HandlerOf<BOOL (CWnd::*)()>(e))();
        break;
    case AfxSig_is:
        lResult = (this->*HandlerOf<int (CWnd::*)(LPCREATESTRUCT)>(e))((LPCREATESTRUCT)lParam);
        break;
    case AfxSig_bs:
        lResult = (this->*HandlerOf<BOOL (CWnd::*)(LPCREATESTRUCT)>(e))((LPCREATESTRUCT)lParam);
        break;
    case AfxSig_vt:
        (this->*HandlerOf<void (CWnd::*)(UINT_PTR)>(e))((UINT_PTR)wParam);
        break;
    case AfxSig_vwii:
        (this->*HandlerOf<void (CWnd::*)(UINT, int, int)>(e))((UINT)wParam, (short)LOWORD(lParam),
                                                               (short)HIWORD(lParam));
        break;
    case AfxSig_vii:
        (this->*HandlerOf<void (CWnd::*)(int, int)>(e))((short)LOWORD(lParam), (short)HIWORD(lParam));
        break;
    case AfxSig_vwWb:
        (this->*HandlerOf<void (CWnd::*)(UINT, CWnd*, BOOL)>(e))(LOWORD(wParam), FromHandle((HWND)lParam),
                                                                  HIWORD(wParam) != 0);
        break;
    case AfxSig_vbh:
        (this->*HandlerOf<void (CWnd::*)(BOOL, DWORD)>(e))((BOOL)wParam, (DWORD)lParam);
        break;
    case AfxSig_vb:
        (this->*HandlerOf<void (CWnd::*)(BOOL)>(e))((BOOL)wParam);
        break;
    case AfxSig_bb:
        lResult = (this->*HandlerOf<BOOL (CWnd::*)(BOOL)>(e))((BOOL)wParam);
        break;
    case AfxSig_vW:
        // WM_CAPTURECHANGED names the new window in lParam, the focus messages in wParam.
        (this->*HandlerOf<void (CWnd::*)(CWnd*)>(e))(
            FromHandle(message == WM_CAPTURECHANGED ? (HWND)lParam : (HWND)wParam));
        break;
    case AfxSig_vwww:
        (this->*HandlerOf<void (CWnd::*)(UINT, UINT, UINT)>(e))((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_vwp:
        (this->*HandlerOf<void (CWnd::*)(UINT, CPoint)>(e))((UINT)wParam, PointOf(lParam));
        break;
    case AfxSig_bwsp:
        lResult = (this->*HandlerOf<BOOL (CWnd::*)(UINT, short, CPoint)>(e))(
            LOWORD(wParam), (short)HIWORD(wParam), PointOf(lParam));
        break;
    case AfxSig_bWww:
        lResult = (this->*HandlerOf<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(e))(
            FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_iWww:
        lResult = (this->*HandlerOf<int (CWnd::*)(CWnd*, UINT, UINT)>(e))(
            FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_bD:
        lResult = (this->*HandlerOf<BOOL (CWnd::*)(CDC*)>(e))(CDC::FromHandle((HDC)wParam));
        break;
    case AfxSig_vMMI:
        (this->*HandlerOf<void (CWnd::*)(MINMAXINFO*)>(e))((MINMAXINFO*)lParam);
        break;
    case AfxSig_vwl:
        (this->*HandlerOf<void (CWnd::*)(UINT, LPARAM)>(e))((UINT)wParam, lParam);
        break;
    case AfxSig_vbw:
        (this->*HandlerOf<void (CWnd::*)(BOOL, UINT)>(e))((BOOL)wParam, (UINT)lParam);
        break;
    case AfxSig_vPOS:
        (this->*HandlerOf<void (CWnd::*)(WINDOWPOS*)>(e))((WINDOWPOS*)lParam);
        break;
    case AfxSig_vMwb:
        (this->*HandlerOf<void (CWnd::*)(CMenu*, UINT, BOOL)>(e))(CMenu::FromHandle((HMENU)wParam), LOWORD(lParam),
                                                                   HIWORD(lParam) != 0);
        break;
    case AfxSig_vWp:
        (this->*HandlerOf<void (CWnd::*)(CWnd*, CPoint)>(e))(FromHandle((HWND)wParam), PointOf(lParam));
        break;
    default:
        return FALSE;
    }
    if (pResult)
        *pResult = lResult;
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    (void)pMsg;
    return FALSE;
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hWnd = pMsg->hwnd; hWnd != NULL; hWnd = ::GetParent(hWnd)) {
        if (CWnd* pWnd = FromHandlePermanent(hWnd))
            if (pWnd->PreTranslateMessage(pMsg))
                return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

namespace {

void SendToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    for (HWND hChild = ::GetTopWindow(hWnd); hChild != NULL; hChild = ::GetNextWindow(hChild, GW_HWNDNEXT)) {
        if (bOnlyPerm) {
            if (CWnd* pWnd = CWnd::FromHandlePermanent(hChild))
                AfxCallWndProc(pWnd, hChild, message, wParam, lParam);
        } else {
            ::SendMessage(hChild, message, wParam, lParam);
        }
        if (bDeep && ::GetTopWindow(hChild) != NULL)
            SendToDescendants(hChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

}  // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    SendToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

// ---------------------------------------------------------------------------
// CWnd: default handlers.

int CWnd::OnCreate(LPCREATESTRUCT) { return (int)Default(); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCT) { return (BOOL)Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
BOOL CWnd::OnQueryEndSession() { return (BOOL)Default(); }
void CWnd::OnEndSession(BOOL) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
void CWnd::OnCancelMode() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnEnterMenuLoop(BOOL) { Default(); }
void CWnd::OnExitMenuLoop(BOOL) { Default(); }
void CWnd::OnEnterSizeMove() { Default(); }
void CWnd::OnExitSizeMove() { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return (BOOL)Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------
// CWnd: operations.

DWORD CWnd::GetStyle() const { return (DWORD)::GetWindowLongPtr(m_hWnd, GWL_STYLE); }
DWORD CWnd::GetExStyle() const { return (DWORD)::GetWindowLongPtr(m_hWnd, GWL_EXSTYLE); }

namespace {

BOOL ModifyStyleOf(HWND hWnd, int index, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    const DWORD style = (DWORD)::GetWindowLongPtr(hWnd, index);
    const DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongPtr(hWnd, index, (LONG_PTR)newStyle);
    if (nFlags != 0)
        ::SetWindowPos(hWnd, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

}  // namespace

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleOf(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyStyleOf(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::IsIconic() const { return ::IsIconic(m_hWnd); }
BOOL CWnd::IsZoomed() const { return ::IsZoomed(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
CWnd* CWnd::GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }

CWnd* CWnd::GetTopLevelParent() const
{
    if (!m_hWnd)
        return NULL;
    return FromHandle(::GetAncestor(m_hWnd, GA_ROOT));
}

CFrameWnd* CWnd::GetParentFrame() const
{
    if (!m_hWnd)
        return NULL;
    for (CWnd* pWnd = GetParent(); pWnd != NULL; pWnd = pWnd->GetParent())
        if (pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return (CFrameWnd*)pWnd;
    return NULL;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    if (!m_hWnd)
        return NULL;
    CFrameWnd* pFrame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? (CFrameWnd*)this : GetParentFrame();
    while (pFrame) {
        CFrameWnd* pParent = pFrame->GetParentFrame();
        if (!pParent)
            break;
        pFrame = pParent;
    }
    return pFrame;
}

void CWnd::SetWindowText(LPCTSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const
{
    const int length = ::GetWindowTextLength(m_hWnd);
    std::vector<char> buffer((size_t)length + 2, 0);
    ::GetWindowText(m_hWnd, buffer.data(), length + 1);
    rString = buffer.data();
}

int CWnd::GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, NULL, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, pWndInsertAfter->GetSafeHwnd(), x, y, cx, cy, nFlags);
}

BOOL CWnd::GetWindowPlacement(WINDOWPLACEMENT* lpwndpl) const
{
    lpwndpl->length = sizeof(WINDOWPLACEMENT);
    return ::GetWindowPlacement(m_hWnd, lpwndpl);
}

BOOL CWnd::SetWindowPlacement(const WINDOWPLACEMENT* lpwndpl)
{
    WINDOWPLACEMENT placement = *lpwndpl;
    placement.length = sizeof(WINDOWPLACEMENT);
    return ::SetWindowPlacement(m_hWnd, &placement);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::ClientToScreen(m_hWnd, (LPPOINT)lpRect);
    ::ClientToScreen(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
    ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}

void CWnd::BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }

HICON CWnd::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return (HICON)::SendMessage(m_hWnd, WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, (LPARAM)hIcon);
}

CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
CWnd* PASCAL CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
CWnd* PASCAL CWnd::GetCapture() { return FromHandle(::GetCapture()); }
CWnd* PASCAL CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
CWnd* PASCAL CWnd::GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void (CALLBACK* lpfnTimer)(HWND, UINT, UINT_PTR, DWORD))
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu->GetSafeHmenu()); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    if (lpszCaption == NULL)
        lpszCaption = AfxGetAppName();
    return ShowMessageBox(m_hWnd, lpszText, lpszCaption, nType);
}

// ---------------------------------------------------------------------------
// CFrameWnd.

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() : m_hMenuDefault(NULL), m_hAccelTable(NULL), m_nIDHelp(0) {}

CFrameWnd::~CFrameWnd() {}

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_QUERYENDSESSION()
    ON_WM_INITMENUPOPUP()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == NULL) {
        HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(AFX_IDI_STD_FRAME));
        if (!icon)
            icon = ::LoadIcon(NULL, IDI_APPLICATION);
        if (!RegisterDefaultClass(kFrameClass, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                  (HBRUSH)(COLOR_WINDOW + 1), icon))
            return FALSE;
        cs.lpszClass = kFrameClass;
    }
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = NULL;
    if (lpszMenuName != NULL) {
        hMenu = ::LoadMenu(AfxGetResourceHandle(), lpszMenuName);
        if (hMenu == NULL) {
            PostNcDestroy();
            return FALSE;
        }
    }
    m_strTitle = lpszWindowName ? lpszWindowName : "";

    int x = rect.left, y = rect.top, cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    if (rect.left == CW_USEDEFAULT && rect.top == CW_USEDEFAULT && rect.right == 0 && rect.bottom == 0)
        x = y = cx = cy = CW_USEDEFAULT;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, pParentWnd->GetSafeHwnd(),
                  hMenu, (LPVOID)pContext)) {
        if (hMenu != NULL)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    HINSTANCE hRes = AfxGetResourceHandle();
    m_nIDHelp = nIDResource;

    // The frame's string resource starts with its title ("title\n...").
    CString full;
    if (full.LoadString(nIDResource)) {
        int end = full.Find('\n');
        m_strTitle = end < 0 ? full : full.Left(end);
    }

    CString className;
    if (HICON hIcon = ::LoadIcon(hRes, MAKEINTRESOURCE(nIDResource))) {
        LPCTSTR name = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(NULL, IDC_ARROW),
                                           (HBRUSH)(COLOR_WINDOW + 1), hIcon);
        if (name)
            className = name;
    }
    // The frame's menu is taken when the program has one under the frame's id.
    LPCTSTR menuName = ::FindResource(hRes, MAKEINTRESOURCE(nIDResource), RT_MENU) != NULL
                           ? MAKEINTRESOURCE(nIDResource)
                           : NULL;
    const CString title = m_strTitle;
    if (!Create(className.IsEmpty() ? NULL : (LPCTSTR)className, title, dwDefaultStyle, rectDefault,
                pParentWnd, menuName, 0, pContext))
        return FALSE;  // the frame is gone (PostNcDestroy)

    m_hMenuDefault = ::GetMenu(m_hWnd);
    LoadAccelTable(MAKEINTRESOURCE(nIDResource));
    if (pContext == NULL)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName)
{
    if (m_hAccelTable != NULL)
        return FALSE;
    HINSTANCE hRes = AfxGetResourceHandle();
    if (::FindResource(hRes, lpszResourceName, RT_ACCELERATOR) == NULL)
        return FALSE;
    m_hAccelTable = ::LoadAccelerators(hRes, lpszResourceName);
    return m_hAccelTable != NULL;
}

void CFrameWnd::RecalcLayout(BOOL bNotify)
{
    (void)bNotify;
    // No control bars: the pane, if there is one, fills the client area.
    HWND hPane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    if (hPane == NULL)
        return;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    ::MoveWindow(hPane, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        BringWindowToTop();
    }
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable != NULL &&
        ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != NULL && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CFrameWnd::PostNcDestroy() { delete this; }

void CFrameWnd::OnClose()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL && pApp->m_pMainWnd == this && !pApp->SaveAllModified())
        return;
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

BOOL CFrameWnd::OnQueryEndSession()
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != NULL && pApp->m_pMainWnd == this)
        return pApp->SaveAllModified();
    return TRUE;
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu)
{
    CWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
    if (bSysMenu || pPopupMenu == NULL)
        return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    const int count = pPopupMenu->GetMenuItemCount();
    for (int i = 0; i < count; ++i) {
        const UINT id = pPopupMenu->GetMenuItemID(i);
        if (id == 0 || id == (UINT)-1)
            continue;  // separators and sub-menus
        state.m_nID = id;
        state.m_nIndex = (UINT)i;
        state.DoUpdate(this, TRUE);
    }
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) { return 0; }
