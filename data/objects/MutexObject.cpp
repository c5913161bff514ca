#include "data/objects/MutexObject.h"

CMutexObject::~CMutexObject()
{
    if (m_hMutex != NULL)
        ::CloseHandle(m_hMutex);
}

BOOL CMutexObject::Create(LPCSTR name)
{
    if (m_hMutex == NULL)
        m_hMutex = ::CreateMutexA(NULL, FALSE, name);
    return m_hMutex != NULL;
}

BOOL IsMutexPresent(LPCSTR mutexName, LPCSTR windowClass)
{
    HANDLE existing = ::OpenMutexA(MUTEX_ALL_ACCESS, FALSE, mutexName);
    if (existing == NULL)
        return FALSE;
    if (windowClass != NULL) {
        HWND window = ::FindWindowA(windowClass, NULL);
        if (window != NULL) {
            if (::IsIconic(window))
                ::ShowWindow(window, SW_RESTORE);
            ::SetForegroundWindow(::GetLastActivePopup(window));
        }
    }
    ::CloseHandle(existing);
    return TRUE;
}
