// The start-up version check and data-file installer, as far as the
// application steps and stops it: one step per frame with the elapsed
// seconds, and a shutdown at exit. The check, the installs and their threads
// plug in behind the same calls.
#pragma once

class CFileInstaller
{
public:
    CFileInstaller() {}
    ~CFileInstaller() {}

    // Returns 1.
    int Step(float seconds);
    // Ends the installers' threads; returns 1.
    int Shutdown();
};
