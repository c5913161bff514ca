// Shared pieces of the engine tests: a real window, a real device on it and
// reading the back buffer back.
#pragma once

#include <windows.h>

#include <vector>

#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "tests/support/SeamScope.h"

// A plain overlapped window with a client area of the given size.
HWND CreateTestWindow(int width, int height, DWORD style = WS_OVERLAPPEDWINDOW);
void PumpMessages();

// Reads back buffer 0 as 0xAARRGGBB pixels (alpha forced to 0xFF for X8 formats).
BOOL ReadBackBuffer(IDirect3DDevice9* device, std::vector<DWORD>* pixels, UINT* width, UINT* height);
DWORD PixelAt(const std::vector<DWORD>& pixels, UINT width, UINT x, UINT y);
// Largest difference of one channel between two colours.
int ColorDistance(DWORD a, DWORD b);
// Writes a read-back picture as an 8-bit RGB PNG file, for people.
BOOL KeepPicturePng(const std::vector<DWORD>& pixels, UINT width, UINT height, const char* name);

// A seam that counts the states the cache sends and can refuse what Wine's
// device never refuses.
class CCountingSeam : public CDeviceSeam
{
public:
    CCountingSeam();
    void OnStateSent(EDeviceCall call, DWORD index, DWORD type) override;
    HRESULT TestCooperativeLevel(IDirect3DDevice9* device) override;
    HRESULT Reset(IDirect3DDevice9* device, D3DPRESENT_PARAMETERS* pp) override;
    HRESULT GetCreatedDeviceCaps(IDirect3DDevice9* device, D3DCAPS9* caps) override;

    void ClearCounts();
    UINT Total() const;

    UINT counts[DEVCALL_COUNT];
    std::vector<DWORD> renderStates;  // every render state sent, in order
    HRESULT cooperativeLevel;          // S_OK: ask the device
    BOOL failReset;
    UINT resets;
    DWORD removeRasterCaps;
};

