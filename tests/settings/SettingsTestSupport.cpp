#include "tests/settings/SettingsTestSupport.h"

#include <stdlib.h>

namespace
{
std::string Key(LPCSTR section, LPCSTR key)
{
    return std::string(section) + "/" + key;
}
}

int CMemoryProfile::GetInt(LPCSTR section, LPCSTR key, int defaultValue)
{
    auto it = m_values.find(Key(section, key));
    return it == m_values.end() ? defaultValue : atoi(it->second.c_str());
}

void CMemoryProfile::WriteInt(LPCSTR section, LPCSTR key, int value)
{
    m_values[Key(section, key)] = std::to_string(value);
    m_writes.push_back(key);
}

CString CMemoryProfile::GetString(LPCSTR section, LPCSTR key)
{
    auto it = m_values.find(Key(section, key));
    return it == m_values.end() ? CString() : CString(it->second.c_str());
}

void CMemoryProfile::WriteString(LPCSTR section, LPCSTR key, LPCSTR value)
{
    m_values[Key(section, key)] = value;
    m_writes.push_back(key);
}

BOOL CMemoryProfile::Has(LPCSTR section, LPCSTR key) const
{
    return m_values.count(Key(section, key)) != 0;
}

HRESULT CFormatSeam::CheckDeviceFormat(IDirect3D9*, UINT, D3DDEVTYPE, D3DFORMAT, DWORD usage, D3DRESOURCETYPE,
                                       D3DFORMAT format)
{
    ++m_checks;
    const std::set<int>& accepted = (usage & D3DUSAGE_RENDERTARGET) ? m_renderTargets : m_textures;
    return accepted.count(static_cast<int>(format)) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

CTestGraphicDevice::CTestGraphicDevice() : m_maxMultiSample(0)
{
    SetCaps(StrongCaps(), D3DCREATE_PUREDEVICE | D3DCREATE_HARDWARE_VERTEXPROCESSING, TRUE);
}

void CTestGraphicDevice::SetCaps(const D3DCAPS9& caps, DWORD behavior, BOOL windowed, DWORD vendor, DWORD device)
{
    SDX3DDeviceMode mode;
    ZeroMemory(&mode, sizeof(mode));
    mode.deviceType = D3DDEVTYPE_HAL;
    mode.caps = caps;
    mode.behaviorFlags = behavior;
    mode.format = D3DFMT_X8R8G8B8;
    mode.depthFormat = D3DFMT_D24S8;
    Set(NULL, mode, windowed, vendor, device);
}

D3DCAPS9 StrongCaps()
{
    D3DCAPS9 caps;
    ZeroMemory(&caps, sizeof(caps));
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.VertexShaderVersion = D3DVS_VERSION(3, 0);
    caps.PixelShaderVersion = D3DPS_VERSION(3, 0);
    caps.CursorCaps = D3DCURSORCAPS_COLOR;
    caps.MaxTextureBlendStages = 4;
    caps.MaxSimultaneousTextures = 4;
    caps.TextureOpCaps = D3DTEXOPCAPS_DOTPRODUCT3 | D3DTEXOPCAPS_MODULATE2X | D3DTEXOPCAPS_MULTIPLYADD;
    caps.Caps2 = D3DCAPS2_FULLSCREENGAMMA;
    caps.RasterCaps = D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG;
    caps.MaxVertexBlendMatrices = 4;
    return caps;
}

CString SettingsDataPath(const char* relative)
{
    char full[MAX_PATH] = {};
    GetFullPathNameA("gendata", MAX_PATH, full, NULL);
    CString path = CString(full) + "\\" + relative;
    path.Replace('/', '\\');
    return path;
}
