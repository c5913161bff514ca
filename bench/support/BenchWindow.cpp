#include "bench/support/BenchWindow.h"

namespace {

LRESULT CALLBACK BenchWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace

HWND CreateBenchWindow(const char* className, int width, int height)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BenchWindowProc;
    wc.hInstance = GetModuleHandle(NULL);
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowA(className, className, WS_POPUP | WS_VISIBLE, 0, 0, width, height, NULL, NULL,
                              GetModuleHandle(NULL), NULL);
    MSG msg;
    while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    return hwnd;
}
