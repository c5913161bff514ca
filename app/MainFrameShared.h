// What the main frame's source files (MainFrame*.cpp) share: the frame's own
// texts and the player states that both the shortcuts and the chat channels
// test. Nothing outside the main frame includes this.
#pragma once

class CMarivelBaseApp;

namespace mainframe
{
// The game's own texts in the code page of CString (949); the string table
// replaces them where it has the id.
CString FrameText(UINT id, const wchar_t* fallback);
CMarivelBaseApp* BaseApp();
// The company condition of the company channel.
BOOL PlayerHasCompany();
BOOL HasSchool();
}  // namespace mainframe
