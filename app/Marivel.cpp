// The program entry and its one application object, constructed before the
// framework's entry code runs; it is reached everywhere through GetApp().
//
// "--exit-after-frames=N" closes the frame after N frames (used to check that
// the program starts and runs).
#include "app/MarivelApp.h"

namespace {

CMarivelApp theApp;

}  // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
