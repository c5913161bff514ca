// A named system mutex, used only for its existence between processes: the
// application holds one for its run, and start-up refuses to go on while
// another program's mutex exists.
#pragma once

class CMutexObject
{
public:
    CMutexObject() : m_hMutex(NULL) {}
    virtual ~CMutexObject();

    // Creates or opens the named mutex without taking it; TRUE when a handle
    // was obtained. A second call keeps the first handle.
    BOOL Create(LPCSTR name);
    HANDLE GetHandle() const { return m_hMutex; }

private:
    CMutexObject(const CMutexObject&);
    CMutexObject& operator=(const CMutexObject&);

    HANDLE m_hMutex;
};

// TRUE when a mutex of the name exists. With a window class, the running
// program's top-level window of that class is restored when minimised and its
// last active popup brought to the foreground. FALSE without looking for a
// window when there is no such mutex.
BOOL IsMutexPresent(LPCSTR mutexName, LPCSTR windowClass);
