#include "app/settings/DeviceGraphicView.h"

#include "engine/device/DX3DDevice.h"

CDX3DGraphicDevice::CDX3DGraphicDevice(CDX3DDevice* device) : m_pDevice(device)
{
    D3DADAPTER_IDENTIFIER9 id;
    ZeroMemory(&id, sizeof(id));
    if (device->GetD3D() == NULL || FAILED(device->GetAdapterIdentifier(&id)))
        ZeroMemory(&id, sizeof(id));
    SDX3DDeviceMode mode = device->GetCurrentMode();
    mode.caps = device->GetCaps();
    Set(device->GetD3D(), mode, device->IsWindowed(), id.VendorId, id.DeviceId);
    m_gammaLevel = device->m_gammaLevel;
}

void CDX3DGraphicDevice::SetGammaLevel(int level, BOOL applyRamp)
{
    CGraphicDevice::SetGammaLevel(level, applyRamp);
    m_pDevice->m_gammaLevel = level;
    if (applyRamp)
        m_pDevice->ApplyGamma();
}

void CDX3DGraphicDevice::SetPixelFog(BOOL on)
{
    CGraphicDevice::SetPixelFog(on);
    m_pDevice->SetTableFog(on);
}

SDisplayState GetDisplayState(CDX3DDevice* device)
{
    SDisplayState state;
    state.windowed = device->IsWindowed();
    state.width = device->GetBackBufferWidth();
    state.height = device->GetBackBufferHeight();
    state.format = device->GetCurrentMode().format;
    return state;
}

int BuildDisplayModeList(CAppDX3DDeviceRequirement& enumeration, CDX3DDevice* device, CApp3DDeviceInfoList& list)
{
    std::vector<SDX3DDeviceMode> records;
    device->EnumerateDevices(&records, &enumeration);
    return enumeration.BuildDisplayModeList(list, records, GetDisplayState(device), ShouldSkip16BitModes());
}
