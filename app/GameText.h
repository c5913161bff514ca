// The game's own texts by string id, in the code page of CString (949): the
// string table's text where it is loaded and has the id, else the game's
// built-in wording (start-up reports errors before the resource library loads).
#pragma once

CString LoadGameText(UINT id, const wchar_t* fallback);

// String 10001: start-up failed for good.
CString LoadFatalStartText();
