// The application's calls into the Direct3D device, in one place.
#pragma once

class C3DDevice;
class CDX3DDeviceRequirement;

// Creates the device on the window (frame and view alike); without a
// requirement the engine's default one applies. On FALSE *code says why.
BOOL CreateGameDevice(C3DDevice& device, HWND window, CDX3DDeviceRequirement* requirement, int* code);
// FALSE when nothing can be drawn this frame (no device, minimised, lost).
BOOL BeginGameDeviceFrame(C3DDevice& device);
void PresentGameDevice(C3DDevice& device);
void ReleaseGameDevice(C3DDevice& device);
// The Direct3D behaviour flags of the device settings in force (vertex
// processing); the file reader's priority follows them.
DWORD GetGameDeviceBehaviour(C3DDevice& device);
