// The real start of the game's application object for the benchmarks that
// run its frames: message boxes print instead of blocking, the instance
// starts, and the start message brings up the engine and the interface
// services. Header only: the library of the benchmarks does not link the
// application.
#pragma once

#include <cstdio>

#include "app/MarivelApp.h"
#include "platform/seams/MessageBoxSeam.h"

inline int PrintBenchBox(HWND, const char* text, const char*, UINT)
{
    std::printf("box: %s\n", text != NULL ? text : "");
    return IDOK;
}

// FALSE (with the reason printed and the instance ended) when the
// application or its engine did not start.
inline BOOL StartBenchApp(CMarivelApp& app)
{
    SetMessageBoxHandler(PrintBenchBox);
    AfxWinInit(::GetModuleHandle(NULL), NULL, (LPSTR) "", SW_SHOWNOACTIVATE);
    if (!app.InitInstance()) {
        std::printf("the application did not start\n");
        app.ExitInstance();
        return FALSE;
    }
    MSG msg;
    while (app.GetFrameInterval() == 0 && ::PeekMessage(&msg, NULL, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    if (app.GetFrameInterval() == 0) {
        std::printf("the engine did not start\n");
        app.ExitInstance();
        return FALSE;
    }
    return TRUE;
}
