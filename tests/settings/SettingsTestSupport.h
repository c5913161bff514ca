// Shared fixtures of the settings tests: an in-memory profile, a device seam
// that accepts a chosen set of formats, and a device description.
#pragma once

#include <map>
#include <set>
#include <string>

#include "app/settings/GraphicDevice.h"
#include "app/settings/ProfileStore.h"
#include "engine/DeviceSeam.h"

class CMemoryProfile : public IProfileStore
{
public:
    CMemoryProfile() { m_previous = SetProfileStore(this); }
    ~CMemoryProfile() override { SetProfileStore(m_previous); }

    int GetInt(LPCSTR section, LPCSTR key, int defaultValue) override;
    void WriteInt(LPCSTR section, LPCSTR key, int value) override;
    CString GetString(LPCSTR section, LPCSTR key) override;
    void WriteString(LPCSTR section, LPCSTR key, LPCSTR value) override;

    BOOL Has(LPCSTR section, LPCSTR key) const;
    std::map<std::string, std::string> m_values;  // "section/key" -> text
    std::vector<std::string> m_writes;            // keys in write order

private:
    IProfileStore* m_previous;
};

// Accepts the listed formats as textures and, separately, as render targets.
class CFormatSeam : public CDeviceSeam
{
public:
    CFormatSeam() { m_previous = SetDeviceSeam(this); }
    ~CFormatSeam() override { SetDeviceSeam(m_previous); }

    HRESULT CheckDeviceFormat(IDirect3D9* d3d, UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                              D3DRESOURCETYPE rtype, D3DFORMAT format) override;

    std::set<int> m_textures;
    std::set<int> m_renderTargets;
    int m_checks = 0;

private:
    CDeviceSeam* m_previous;
};

// A device with chosen capabilities; multisample types below the limit pass.
class CTestGraphicDevice : public CGraphicDevice
{
public:
    CTestGraphicDevice();
    void SetCaps(const D3DCAPS9& caps, DWORD behavior, BOOL windowed, DWORD vendor = 0x1002, DWORD device = 0x1000);
    BOOL CheckMultiSample(D3DMULTISAMPLE_TYPE type) override { return type <= m_maxMultiSample; }

    int m_maxMultiSample;
};

// A capable modern device: VS/PS 3.0, colour cursor, four blend stages,
// dot product, modulate-2x and multiply-add, full-screen gamma, table and W fog.
D3DCAPS9 StrongCaps();

// Full Windows path of a file of the generated data folder.
CString SettingsDataPath(const char* relative);
