// The texts shown for the result codes of the login, account and character
// selection replies, and of the screenshot writer.
#pragma once

#include <windows.h>

// Message ids; 0 for a code without a text.
UINT GetLoginResultMessageId(int code, int detail);
UINT GetCharaSelectResultMessageId(int code);
UINT GetScreenshotResultMessageId(int code);

// The message of a login result with the detail as its number parameter;
// empty for codes outside 0 to 62.
void GetLoginResultText(int code, CStringW& out, int detail);
// Codes 0 to 11, no parameter; empty for any other.
void GetCharaSelectResultText(int code, CStringW& out);
// Codes 0 to 2; empty for any other.
void GetScreenshotResultText(int code, CStringW& out);
