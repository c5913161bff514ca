#include "app/settings/DisplayMode.h"

#include <algorithm>
#include <stdio.h>

#include "app/settings/ProfileStore.h"
#include "app/settings/RenderSettings.h"
#include "data/MessageText.h"

namespace
{
const char kSelectDeviceKey[] = "select_device";
const UINT kWindowedTextId = 99;
const UINT kFullScreenTextId = 98;
const DWORD kConfirmAll = kDeviceUsableWindowed | kDeviceUsableFullScreen;

const D3DFORMAT kGameDepthFormats[6] = {
    D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32, D3DFMT_D24X8, D3DFMT_D16, D3DFMT_D15S1,
};

DWORD SizeKey(UINT width, UINT height)
{
    return ((width & 0xFFFF) << 16) | (height & 0xFFFF);
}

// Size ascending, full screen before windowed, format ascending.
bool ListsBefore(const CApp3DDeviceInfo& a, const CApp3DDeviceInfo& b)
{
    const DWORD ka = SizeKey(a.mode.width, a.mode.height);
    const DWORD kb = SizeKey(b.mode.width, b.mode.height);
    if (ka != kb)
        return ka < kb;
    if (a.windowed != b.windowed)
        return a.windowed < b.windowed;
    return a.mode.format < b.mode.format;
}

BOOL IsListed(const CApp3DDeviceInfoList& list, const CApp3DDeviceInfo& entry)
{
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
        if (list.GetNext(pos).IsSameMode(entry))
            return TRUE;
    return FALSE;
}
}

BOOL CApp3DDeviceInfo::IsSameMode(const CApp3DDeviceInfo& other) const
{
    if (windowed != other.windowed || mode.width != other.mode.width || mode.height != other.mode.height)
        return FALSE;
    return windowed || mode.format == other.mode.format;
}

void CApp3DDeviceInfo::GetDescription(CStringW& text) const
{
    CParamDigit width(static_cast<int>(mode.width));
    CParamDigit height(static_cast<int>(mode.height));
    if (windowed)
    {
        text = GetMessageText(kWindowedTextId, &width, &height);
        return;
    }
    CParamDigit bits(GetFormatBitsPerPixel(mode.format));
    text = GetMessageText(kFullScreenTextId, &width, &height, &bits);
}

int GetFormatBitsPerPixel(D3DFORMAT format)
{
    switch (format)
    {
    case D3DFMT_DXT1: return 4;
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5: return 8;
    case D3DFMT_YUY2:
    case D3DFMT_UYVY:
    case D3DFMT_R8G8_B8G8:
    case D3DFMT_G8R8_G8B8: return 16;
    case D3DFMT_A2R10G10B10:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_A2B10G10R10:
    case D3DFMT_D32:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4: return 32;
    case D3DFMT_R8G8B8: return 24;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_D16:
    case D3DFMT_D15S1: return 16;
    case D3DFMT_R3G3B2:
    case D3DFMT_A8:
    case D3DFMT_P8:
    case D3DFMT_L8: return 8;
    default: return 0;
    }
}

BOOL IsCurrentDisplayMode(const CApp3DDeviceInfo& entry, const SDisplayState& device)
{
    return (entry.windowed != 0) == (device.windowed != 0) && entry.mode.width == device.width &&
           entry.mode.height == device.height && entry.mode.format == device.format;
}

BOOL ShouldSkip16BitModes()
{
    OSVERSIONINFOEXA info;
    ZeroMemory(&info, sizeof(info));
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info)))
        return FALSE;
    return info.dwMajorVersion == 6 && (info.dwMinorVersion == 2 || info.dwMinorVersion == 3) &&
           info.wProductType == VER_NT_WORKSTATION;
}

CAppDX3DDeviceRequirement::CAppDX3DDeviceRequirement()
    : maxWidth(kGameDefaultWidth), maxHeight(kGameDefaultHeight), workAreaWidth(kGameDefaultWidth),
      workAreaHeight(kGameDefaultHeight), multisampleAllowed(1)
{
    startWindowed = 1;
    minWidth = kGameDefaultWidth;
    minHeight = kGameDefaultHeight;
    preferredWidth = kGameDefaultWidth;
    preferredHeight = kGameDefaultHeight;
    preferredFormat = kGameDefaultFormat;
}

DWORD CAppDX3DDeviceRequirement::ConfirmDevice(const D3DCAPS9* caps, DWORD behaviorFlags, D3DFORMAT,
                                               const D3DADAPTER_IDENTIFIER9*)
{
    if (caps->VertexShaderVersion >= D3DVS_VERSION(1, 1) && caps->MaxVertexBlendMatrices >= 4)
        return kConfirmAll;
    // Skinning needs software or mixed vertex processing on such a device.
    if (behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING))
        return kConfirmAll;
    return 0;
}

BOOL CAppDX3DDeviceRequirement::IsBetterMode(const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b)
{
    const DWORD ka = SizeKey(a.Width, a.Height);
    const DWORD kb = SizeKey(b.Width, b.Height);
    if (ka != kb)
        return ka < kb;
    return a.Format > b.Format;
}

UINT CAppDX3DDeviceRequirement::GetDepthFormats(const D3DFORMAT** table)
{
    *table = kGameDepthFormats;
    return 6;
}

void CAppDX3DDeviceRequirement::FillPresentParameters(IDirect3D9* d3d, const D3DCAPS9* caps,
                                                      D3DPRESENT_PARAMETERS* pp)
{
    CDX3DDeviceRequirement::FillPresentParameters(d3d, caps, pp);
    const SGraphicSettings& settings = GetGraphicOptions().m_current;
    pp->FullScreen_RefreshRateInHz = 0;
    pp->BackBufferCount = settings.bbc < 1 ? 1 : (settings.bbc > 2 ? 2 : settings.bbc);
    pp->PresentationInterval = settings.sync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
    if (!multisampleAllowed)
    {
        pp->MultiSampleType = D3DMULTISAMPLE_NONE;
        return;
    }
    const D3DMULTISAMPLE_TYPE type = static_cast<D3DMULTISAMPLE_TYPE>(settings.antialias);
    if (d3d == NULL || caps == NULL)
        return;
    if (FAILED(d3d->CheckDeviceMultiSampleType(caps->AdapterOrdinal, caps->DeviceType, pp->BackBufferFormat,
                                               pp->Windowed, type, NULL)))
        return;
    if (pp->EnableAutoDepthStencil &&
        FAILED(d3d->CheckDeviceMultiSampleType(caps->AdapterOrdinal, caps->DeviceType, pp->AutoDepthStencilFormat,
                                               pp->Windowed, type, NULL)))
        return;
    pp->MultiSampleType = type;
}

void CAppDX3DDeviceRequirement::SetWorkAreaLimits()
{
    maxWidth = kLargestModeExtent;
    maxHeight = kLargestModeExtent;
    RECT work;
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
    {
        workAreaWidth = work.right - work.left;
        workAreaHeight = work.bottom - work.top;
    }
}

void CAppDX3DDeviceRequirement::SetRequestedMode(BOOL windowed, UINT width, UINT height, D3DFORMAT format)
{
    startWindowed = windowed ? 1 : 0;
    minWidth = preferredWidth = width;
    minHeight = preferredHeight = height;
    preferredFormat = format;
}

int CAppDX3DDeviceRequirement::BuildDisplayModeList(CApp3DDeviceInfoList& list,
                                                    const std::vector<SDX3DDeviceMode>& enumerated,
                                                    const SDisplayState& device, BOOL skip16BitModes) const
{
    list.RemoveAll();
    std::vector<CApp3DDeviceInfo> entries;
    CApp3DDeviceInfoList seen;
    for (const SDX3DDeviceMode& m : enumerated)
    {
        if (m.width < minWidth || m.width > maxWidth || m.height < minHeight || m.height > maxHeight)
            continue;
        if (m.format == D3DFMT_A2R10G10B10)
            continue;
        if (skip16BitModes && GetFormatBitsPerPixel(m.format) == 16)
            continue;
        CApp3DDeviceInfo entry;
        entry.mode = m;
        if (m.windowedOK && m.width <= workAreaWidth && m.height <= workAreaHeight)
        {
            entry.windowed = 1;
            entry.current = IsCurrentDisplayMode(entry, device);
            if (!IsListed(seen, entry))
            {
                seen.AddTail(entry);
                entries.push_back(entry);
            }
        }
        if (m.fullScreenOK)
        {
            entry.windowed = 0;
            entry.current = IsCurrentDisplayMode(entry, device);
            if (!IsListed(seen, entry))
            {
                seen.AddTail(entry);
                entries.push_back(entry);
            }
        }
    }
    if (entries.size() >= 2)
        std::sort(entries.begin(), entries.end(), ListsBefore);

    BOOL marked = FALSE;
    for (const CApp3DDeviceInfo& e : entries)
        marked = marked || e.current;
    if (!marked && !entries.empty())
    {
        CApp3DDeviceInfo* pick = NULL;
        for (CApp3DDeviceInfo& e : entries)
            if (pick == NULL && (e.windowed != 0) == (device.windowed != 0) && e.mode.width == device.width &&
                e.mode.height == device.height)
                pick = &e;
        for (CApp3DDeviceInfo& e : entries)
            if (pick == NULL && (e.windowed != 0) == (device.windowed != 0))
                pick = &e;
        if (pick == NULL)
            pick = &entries[0];
        pick->current = 1;
    }
    for (const CApp3DDeviceInfo& e : entries)
        list.AddTail(e);
    return static_cast<int>(list.GetCount());
}

SSelectDevice DefaultSelectDevice(const CApp3DDeviceInfoList& list)
{
    SSelectDevice d = {0, 0, static_cast<int>(kGameDefaultWidth), static_cast<int>(kGameDefaultHeight),
                       kGameDefaultFormat, 0};
    BOOL has800 = FALSE;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
    {
        const CApp3DDeviceInfo& e = list.GetNext(pos);
        if (!e.windowed)
            continue;
        if (e.mode.width == 1024 && e.mode.height == 768)
        {
            d.width = 1024;
            d.height = 768;
            d.windowed = 1;
            return d;
        }
        if (e.mode.width == 800 && e.mode.height == 600)
            has800 = TRUE;
    }
    if (has800)
        d.windowed = 1;
    return d;
}

void ReadSelectDevice(LPCSTR section, const CApp3DDeviceInfoList& list, SSelectDevice* out)
{
    // The defaults stand for every field a short string does not give.
    *out = DefaultSelectDevice(list);
    const CString text = GetProfileStore()->GetString(section, kSelectDeviceKey);
    if (text.IsEmpty())
        return;
    sscanf(static_cast<LPCSTR>(text), "%d,%d,%d,%d,%d,%d", &out->left, &out->top, &out->width, &out->height,
           &out->format, &out->windowed);
}

void WriteSelectDevice(LPCSTR section, int left, int top, const CAppDX3DDeviceRequirement& selected)
{
    char text[96];
    _snprintf(text, sizeof(text), "%d,%d,%d,%d,%d,%d", left, top, static_cast<int>(selected.preferredWidth),
              static_cast<int>(selected.preferredHeight), static_cast<int>(selected.preferredFormat),
              static_cast<int>(selected.startWindowed));
    text[sizeof(text) - 1] = 0;
    GetProfileStore()->WriteString(section, kSelectDeviceKey, text);
}

const CApp3DDeviceInfo* ChooseDisplayMode(const CApp3DDeviceInfoList& list, const SSelectDevice& choice,
                                          BOOL allowFallback)
{
    if (list.IsEmpty())
        return NULL;
    const CApp3DDeviceInfo* rememberedFull = NULL;
    const CApp3DDeviceInfo* firstWindowed = NULL;
    for (POSITION pos = list.GetHeadPosition(); pos != NULL;)
    {
        const CApp3DDeviceInfo& e = list.GetNext(pos);
        if (e.windowed && firstWindowed == NULL)
            firstWindowed = &e;
        if (static_cast<int>(e.mode.width) != choice.width || static_cast<int>(e.mode.height) != choice.height ||
            static_cast<int>(e.mode.format) != choice.format)
            continue;
        if (choice.windowed && e.windowed)
            return &e;
        if (!e.windowed)
        {
            if (!choice.windowed)
                return &e;
            if (rememberedFull == NULL)
                rememberedFull = &e;
        }
    }
    if (choice.windowed)
    {
        if (firstWindowed != NULL)
            return firstWindowed;
        if (!allowFallback)
            return NULL;
    }
    return rememberedFull ? rememberedFull : &list.GetHead();
}

int PlaceOnWorkAreaAxis(BOOL rememberedEmpty, int start, int extent, int workStart, int workEnd)
{
    const int centred = workStart + std::max(0, (workEnd - workStart - extent) / 2);
    if (rememberedEmpty)
        return centred;
    if (start + extent < workStart || start > workEnd)
        return centred;
    if (start < workStart)
        return workStart;
    if (start + extent > workEnd)
        return std::max(workStart, workEnd - extent);
    return start;
}

POINT PlaceWindowInWorkArea(const RECT& remembered, int width, int height, const RECT& workArea)
{
    const BOOL empty = remembered.right <= remembered.left || remembered.bottom <= remembered.top;
    POINT p;
    p.x = PlaceOnWorkAreaAxis(empty, remembered.left, width, workArea.left, workArea.right);
    p.y = PlaceOnWorkAreaAxis(empty, remembered.top, height, workArea.top, workArea.bottom);
    return p;
}
