// The floor every frame benchmark reports against: a bare Direct3D 9 device
// on its own window, made with the measured device's adapter, device type,
// behaviour flags, back-buffer size and present parameters, running nothing
// but Clear + Present. A frame that draws a scene prints its time next to this
// floor, measured in the same run, and the ratio of the two.
#pragma once

struct SFrameFloorSetup {
    UINT adapter = 0;
    D3DDEVTYPE deviceType = D3DDEVTYPE_HAL;
    DWORD behaviorFlags = 0;
    D3DPRESENT_PARAMETERS present = {};
};

struct SFrameFloor {
    bool measured = false;
    const char* failure = "";   // why, when not measured
    int frames = 0;
    double wallMsPerFrame = 0;
    double cpuMsPerFrame = 0;
};

// The setup of an existing device, with the back buffer's real size filled
// in (a windowed device may have been created with 0 x 0). False when the
// device does not answer.
bool CaptureFrameFloorSetup(IDirect3DDevice9* device, SFrameFloorSetup* setup);

// Creates the window and the device, runs a few frames to settle, then times
// `frames` frames of Clear + Present (messages pumped between frames as the
// game's loop does), and releases everything again.
SFrameFloor MeasureFrameFloor(const SFrameFloorSetup& setup, int frames);

// "frame 9.6 ms, floor 8.9 ms (Clear + Present, 1280 x 1024): 1.08 x the floor"
void PrintAgainstFloor(const char* label, double frameWallMs, const SFrameFloor& floor,
                       const SFrameFloorSetup& setup);
