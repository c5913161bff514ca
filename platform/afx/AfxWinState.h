// Per-thread state of the window half of the framework (private to platform/afx).
#pragma once

#include <windows.h>

#include <unordered_map>
#include <vector>

class CWnd;
class CMenu;
class CDC;
class CWinThread;

struct AfxThreadState
{
    CWinThread* pCurrentThread = nullptr;
    MSG lastSentMsg = {};          // the message being handled, for CWnd::Default
    CWnd* pWndInit = nullptr;      // the object whose window is being created
    LPCTSTR pszClassInit = nullptr;
    HWND hWndHooked = nullptr;     // the window the creation hook attached
    HHOOK hHookCbt = nullptr;
    HHOOK hHookMsgFilter = nullptr;
    std::unordered_map<HWND, CWnd*> tempWnds;
    std::unordered_map<HMENU, CMenu*> tempMenus;
    std::unordered_map<HDC, CDC*> tempDCs;
    std::vector<CWnd*> staleWnds;  // temporary wrappers whose window went away
    char szClassName[96] = {};     // the answer of AfxRegisterWndClass
};

// The calling thread's state, created on first use.
AfxThreadState* AfxGetThreadState();
// Frees the calling thread's state (after its temporary objects).
void AfxFreeThreadState();

// The message filter hook of the calling thread, installed once.
void AfxInstallMsgFilterHook();
void AfxRemoveHooks();
