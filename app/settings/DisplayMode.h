// The display modes the game can run in on this machine, the requirement the
// device is created with, the remembered choice ("select_device" of the
// profile) and the choice of the mode at start-up.
#pragma once

#include <d3d9.h>
#include <vector>

#include "engine/device/DeviceRequirement.h"

const D3DFORMAT kGameDefaultFormat = D3DFMT_X8R8G8B8;
const UINT kGameDefaultWidth = 800;
const UINT kGameDefaultHeight = 600;
const UINT kLargestModeExtent = 1920;

// One entry of the display-mode list (copied by value).
struct CApp3DDeviceInfo
{
    DWORD windowed;  // 1 windowed entry, 0 full screen
    DWORD current;   // the entry the device uses (or to preselect)
    SDX3DDeviceMode mode;

    CApp3DDeviceInfo() : windowed(0), current(0) { ZeroMemory(&mode, sizeof(mode)); }
    // Windowed entries compare by size, full-screen entries also by format.
    BOOL IsSameMode(const CApp3DDeviceInfo& other) const;
    // The text of the settings dialog's mode list.
    void GetDescription(CStringW& text) const;
};
typedef CList<CApp3DDeviceInfo, const CApp3DDeviceInfo&> CApp3DDeviceInfoList;

// The device's current state, for marking the current entry.
struct SDisplayState
{
    BOOL windowed;
    UINT width;
    UINT height;
    D3DFORMAT format;
};

class CAppDX3DDeviceRequirement : public CDX3DDeviceRequirement
{
public:
    CAppDX3DDeviceRequirement();

    DWORD ConfirmDevice(const D3DCAPS9* caps, DWORD behaviorFlags, D3DFORMAT adapterFormat,
                        const D3DADAPTER_IDENTIFIER9* adapter) override;
    BOOL IsBetterMode(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) override;
    UINT GetDepthFormats(const D3DFORMAT** table) override;
    void FillPresentParameters(IDirect3D9* d3d, const D3DCAPS9* caps, D3DPRESENT_PARAMETERS* pp) override;

    // Largest size 1920 x 1920, work area = the desktop's.
    void SetWorkAreaLimits();
    void SetRequestedMode(BOOL windowed, UINT width, UINT height, D3DFORMAT format);

    // Fills the list from the enumerated combinations: bounded, deduplicated,
    // sorted and with the current entry marked. Returns the count.
    int BuildDisplayModeList(CApp3DDeviceInfoList& list, const std::vector<SDX3DDeviceMode>& enumerated,
                             const SDisplayState& device, BOOL skip16BitModes) const;

    DWORD maxWidth;
    DWORD maxHeight;
    DWORD workAreaWidth;
    DWORD workAreaHeight;
    DWORD multisampleAllowed;
};

// Windows 8 and 8.1 workstations list no 16-bit modes.
BOOL ShouldSkip16BitModes();
int GetFormatBitsPerPixel(D3DFORMAT format);
BOOL IsCurrentDisplayMode(const CApp3DDeviceInfo& entry, const SDisplayState& device);

// "select_device": left, top, width, height, format, windowed.
struct SSelectDevice
{
    int left;
    int top;
    int width;
    int height;
    int format;
    int windowed;
};

SSelectDevice DefaultSelectDevice(const CApp3DDeviceInfoList& list);
// Missing, empty or short strings leave the default record's fields.
void ReadSelectDevice(LPCSTR section, const CApp3DDeviceInfoList& list, SSelectDevice* out);
void WriteSelectDevice(LPCSTR section, int left, int top, const CAppDX3DDeviceRequirement& selected);

// The entry to use for the remembered choice; NULL when there is none.
const CApp3DDeviceInfo* ChooseDisplayMode(const CApp3DDeviceInfoList& list, const SSelectDevice& choice,
                                          BOOL allowFallback);

// Where a window of the given size goes in the work area, starting from its
// remembered rectangle: centred when that is empty or wholly outside, pushed
// inside when it overlaps an edge.
POINT PlaceWindowInWorkArea(const RECT& remembered, int width, int height, const RECT& workArea);
// The same on one axis: the start of an extent placed from its remembered
// start (ignored when the remembered rectangle is empty).
int PlaceOnWorkAreaAxis(BOOL rememberedEmpty, int start, int extent, int workStart, int workEnd);
