// Shared pieces of the application-object tests: a recorder of message
// boxes, a manual game clock, and an application object whose system calls
// (COM, OLE, the movie class, the frame, the cursor, the device) are stood in
// for and recorded in the stand-in log.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/MarivelApp.h"
#include "app/settings/ProfileStore.h"
#include "platform/seams/GameClock.h"
#include "platform/seams/MessageBoxSeam.h"
#include "tests/support/StandInLog.h"

// Records every box instead of showing it, for its lifetime.
class CBoxRecorder
{
public:
    struct SBox
    {
        std::string text;
        UINT type;
    };

    CBoxRecorder();
    ~CBoxRecorder();

    static std::vector<SBox>& Boxes();

private:
    PFN_MESSAGE_BOX m_previous;
};

class CManualClock
{
public:
    explicit CManualClock(DWORD start = 1000) : m_now(start) { SetManualClock(&m_now); }
    ~CManualClock() { SetManualClock(NULL); }
    void Advance(DWORD ms) { m_now += ms; }
    DWORD Now() const { return m_now; }

private:
    volatile DWORD m_now;
};

// The profile in memory, so that no earlier test's saved record is read.
class CMemoryProfile : public IProfileStore
{
public:
    CMemoryProfile() : m_previous(SetProfileStore(this)) {}
    ~CMemoryProfile() { SetProfileStore(m_previous); }

    int GetInt(LPCSTR, LPCSTR, int defaultValue) override { return defaultValue; }
    void WriteInt(LPCSTR, LPCSTR, int) override {}
    CString GetString(LPCSTR section, LPCSTR key) override
    {
        auto found = m_values.find(std::string(section) + "/" + key);
        return found != m_values.end() ? CString(found->second.c_str()) : CString();
    }
    void WriteString(LPCSTR section, LPCSTR key, LPCSTR value) override
    {
        m_values[std::string(section) + "/" + key] = value;
    }

private:
    IProfileStore* m_previous;
    std::map<std::string, std::string> m_values;
};

// Removes every queued message of the thread (WM_QUIT included).
void DrainMessages();

// A string-table text of the resource library the start loaded.
std::string LoadResourceText(UINT id);

class CTestMarivelApp : public CMarivelApp
{
public:
    CTestMarivelApp();

    // Start-up stand-ins.
    HRESULT StartCom() override;
    BOOL RegisterMovieClass() override;
    BOOL StartOle() override;
    BOOL StartChatLogStore() override;
    CWnd* CreateMainFrame() override;
    HCURSOR LoadArrowCursor() override;

    // Frame and device stand-ins.
    BOOL BeginDeviceFrame() override;
    void PresentDeviceFrame() override;
    BOOL Render() override;
    BOOL Update(float seconds) override;
    BOOL IsDeviceWindowed() override { return m_bDeviceWindowed; }
    void SetDeviceFullScreenMode(const SDX3DDeviceMode& mode) override;
    void ToggleDeviceScreenMode() override;
    int EnumerateDisplayModes(CApp3DDeviceInfoList& list) override;

    // Removes the frame and the extra windows the test made.
    void DestroyWindows();

    BOOL m_bFailCom;
    BOOL m_bFailMovieClass;
    BOOL m_bFailOle;
    BOOL m_bFailChatLogStore;
    BOOL m_bNoCursor;
    // Further frames of the class opened beside this program's own.
    int m_nOtherCopies;
    std::vector<HWND> m_otherCopies;
    BOOL m_bBeginFrameOk;
    BOOL m_bDeviceWindowed;
    std::vector<CApp3DDeviceInfo> m_modes;
};

// A display-mode entry of the given kind and size (format X8R8G8B8).
CApp3DDeviceInfo MakeMode(BOOL windowed, UINT width, UINT height);
