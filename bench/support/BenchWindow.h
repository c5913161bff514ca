// The window a drawing benchmark creates its device on.
#pragma once

// A visible pop-up window of the given size at the top-left corner, with the
// messages of its creation already pumped.
HWND CreateBenchWindow(const char* className, int width, int height);
