// What the main frame's source files (MainFrame*.cpp) share: the application
// and the player states that both the shortcuts and the chat channels
// test. Nothing outside the main frame includes this.
#pragma once

class CMarivelBaseApp;

namespace mainframe
{
CMarivelBaseApp* BaseApp();
// The company condition of the company channel.
BOOL PlayerHasCompany();
BOOL HasSchool();
}  // namespace mainframe
