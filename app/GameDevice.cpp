#include "app/GameDevice.h"

#include "engine/device/DX3DDevice.h"
#include "engine/device/DeviceRequirement.h"

BOOL CreateGameDevice(C3DDevice& device, HWND window, CDX3DDeviceRequirement* requirement, int* code)
{
    // The device may consult its requirement again when it is reset.
    static CDX3DDeviceRequirement defaultRequirement;
    DWORD error = 0;
    const BOOL created =
        device.Create(window, window, requirement != NULL ? requirement : &defaultRequirement, &error);
    if (!created && code != NULL)
        *code = (int)error;
    return created;
}

BOOL BeginGameDeviceFrame(C3DDevice& device) { return device.PrepareFrame(); }

void PresentGameDevice(C3DDevice& device) { device.Present(); }

void ReleaseGameDevice(C3DDevice& device) { device.Shutdown(); }

DWORD GetGameDeviceBehaviour(C3DDevice& device) { return device.GetCurrentMode().behaviorFlags; }
