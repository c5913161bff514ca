// The online layer of the main frame: the start message that brings up the
// engine and the first scene (or reports the start failure and closes), the
// frame's window class, a black background until the game has started, the
// wait cursor, and the private completion messages routed to the application.
#pragma once

#include "app/GameMainFrame.h"
#include "ui/UrlOpener.h"

class CMMORPGBaseMainFrame : public CGameMainFrame, public IUrlOpener
{
    DECLARE_DYNCREATE(CMMORPGBaseMainFrame)

public:
    enum
    {
        kStartGameMessage = 0x8101,
        kWebRequestMessage = 0x8201,
        kReservedMessage1 = 0x8202,
        kReservedMessage2 = 0x8301,
        kSystemReportMessage = 0x8401,
    };

    CMMORPGBaseMainFrame();
    virtual ~CMMORPGBaseMainFrame();

    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual BOOL UpdateCursor();
    // Also the window system's opener of clicked web addresses.
    void OpenUrl(const char* address) override;
    virtual void On3DInitError(int code);

    BOOL IsStarted() const { return m_bStarted; }

    afx_msg LRESULT OnStartGame(WPARAM wParam, LPARAM lParam);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg LRESULT OnWebRequestMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReservedMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSystemReportMessage(WPARAM wParam, LPARAM lParam);

    BOOL m_bStarted;

    DECLARE_MESSAGE_MAP()
};
