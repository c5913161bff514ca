// The message-box seam. Every message box of the client (the framework's
// AfxMessageBox and MessageBox members included) goes through ShowMessageBox,
// so that tests record boxes instead of blocking on a modal one.
#pragma once

#include <windows.h>

typedef int (*PFN_MESSAGE_BOX)(HWND owner, const char* text, const char* caption, UINT type);

// Shows a box through the installed handler (the system's MessageBoxA by default).
int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type);

// Installs a handler; NULL restores the system's. Returns the previous handler.
PFN_MESSAGE_BOX SetMessageBoxHandler(PFN_MESSAGE_BOX handler);
