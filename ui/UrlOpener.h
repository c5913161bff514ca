// Web addresses that the player clicks in a window are opened by the main
// frame. The frame registers itself here when it is created and withdraws
// when it goes; without a frame nothing is opened. Tests register a recorder.
#pragma once

#include <windows.h>

class IUrlOpener
{
public:
    // address: ANSI text of the system code page.
    virtual void OpenUrl(const char* address) = 0;

protected:
    ~IUrlOpener() {}
};

// Installs the opener (NULL: none); returns the one it replaces.
IUrlOpener* SetUrlOpener(IUrlOpener* opener);
IUrlOpener* GetUrlOpener();
// FALSE when no opener is registered.
BOOL OpenUrlInFrame(const char* address);
