#include "platform/seams/MessageBoxSeam.h"

namespace {
PFN_MESSAGE_BOX g_handler = nullptr;
}

int ShowMessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  if (g_handler) return g_handler(owner, text, caption, type);
  return MessageBoxA(owner, text, caption, type);
}

PFN_MESSAGE_BOX SetMessageBoxHandler(PFN_MESSAGE_BOX handler) {
  PFN_MESSAGE_BOX previous = g_handler;
  g_handler = handler;
  return previous;
}
