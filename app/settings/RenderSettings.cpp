#include "app/settings/RenderSettings.h"

#include <ddraw.h>
#include <limits.h>

#include "app/settings/GraphicDevice.h"
#include "app/settings/ProfileStore.h"
#include "data/MessageText.h"
#include "sound/SoundManager.h"

namespace
{
const char kStartupSection[] = "render_s";
const char kDisplaySection[] = "render_d";
const char kSoundSection[] = "sound";

const DWORD kVendorIntel = 0x8086;
const DWORD kVendorNvidia = 0x10DE;
const DWORD kLowVideoMemoryMB = 32;
const int kGammaMax = 200;
const int kOceanValueCount = 6;
const DWORD kEffectSwitchMs = 1500;

// type, shoal, wave, reflect, refract, sun
const int kOceanPresets[3][kOceanValueCount] = {
    {0, 0, 1, 0, 0, 1},
    {0, 2, 2, 2, 2, 2},
    {1, 2, 3, 3, 3, 4},
};

// The six ocean values as the profile names them, in the presets' order.
struct SOceanKey
{
    const char* name;
    int SGraphicSettings::*field;
};
const SOceanKey kOceanKeys[kOceanValueCount] = {
    {"ocean_type", &SGraphicSettings::oceanType},       {"ocean_shoal", &SGraphicSettings::oceanShoal},
    {"ocean_wave", &SGraphicSettings::oceanWave},       {"ocean_reflect", &SGraphicSettings::oceanReflect},
    {"ocean_refract", &SGraphicSettings::oceanRefract}, {"ocean_sun", &SGraphicSettings::oceanSun},
};

// Device id ranges of the old NVIDIA adapters, inclusive.
const WORD kOldNvidiaIds[][2] = {
    {0x0020, 0x0020}, {0x0028, 0x0029}, {0x002C, 0x002D}, {0x00A0, 0x00A0}, {0x0100, 0x0101},
    {0x0103, 0x0103}, {0x0110, 0x0113}, {0x0150, 0x0153}, {0x0170, 0x017A}, {0x017C, 0x017D},
    {0x0181, 0x0182}, {0x0185, 0x0188}, {0x018A, 0x018B}, {0x01A0, 0x01A0}, {0x01F0, 0x01F0},
    {0x0200, 0x0203}, {0x0250, 0x0253}, {0x0258, 0x0259}, {0x025B, 0x025B}, {0x0280, 0x0282},
    {0x0286, 0x0286}, {0x0288, 0x0289}, {0x028C, 0x028C}, {0x0308, 0x030A}, {0x0311, 0x0314},
    {0x0316, 0x0317}, {0x031A, 0x031F}, {0x0321, 0x0328}, {0x032A, 0x032B}, {0x032D, 0x032D},
    {0x032F, 0x032F},
};

int Clamp(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

BOOL HasBehavior(CGraphicDevice* device, DWORD flag)
{
    return (device->GetBehaviorFlags() & flag) != 0;
}

BOOL HasVertexShader(CGraphicDevice* device, int major, int minor)
{
    return device->GetCaps().VertexShaderVersion >= D3DVS_VERSION(major, minor);
}

// Vertex shader version and no software vertex processing.
BOOL HasHardwareVertexShader(CGraphicDevice* device, int major, int minor)
{
    return HasVertexShader(device, major, minor) && !HasBehavior(device, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
}

BOOL PassesDotProductBlending(CGraphicDevice* device)
{
    const D3DCAPS9& caps = device->GetCaps();
    return (caps.TextureOpCaps & D3DTEXOPCAPS_DOTPRODUCT3) && caps.MaxTextureBlendStages >= 2 &&
           caps.MaxSimultaneousTextures >= 2;
}

BOOL CanUseCloudBlending(CGraphicDevice* device)
{
    const D3DCAPS9& caps = device->GetCaps();
    return PassesDotProductBlending(device) &&
           (caps.MaxTextureBlendStages >= 3 || (caps.TextureOpCaps & D3DTEXOPCAPS_MULTIPLYADD));
}

BOOL CanUseSkyModulation(CGraphicDevice* device)
{
    return PassesDotProductBlending(device) && (device->GetCaps().TextureOpCaps & D3DTEXOPCAPS_MODULATE2X);
}

D3DFORMAT FirstTexture(CGraphicDevice* device, const D3DFORMAT* order, int count, D3DFORMAT fallback)
{
    for (int i = 0; i < count; ++i)
        if (device->CheckTextureFormat(order[i]))
            return order[i];
    return fallback;
}

void ReadInt(LPCSTR section, LPCSTR key, int& value)
{
    value = GetProfileStore()->GetInt(section, key, value);
}

void WriteInt(LPCSTR section, LPCSTR key, int value)
{
    GetProfileStore()->WriteInt(section, key, value);
}

void Append(CStringW& text, UINT id)
{
    text += GetMessageText(id);
}
}

BOOL CGraphicOptions::IsIntel915Adapter(CGraphicDevice* device)
{
    return device->GetVendorId() == kVendorIntel &&
           (device->GetDeviceId() == 0x2582 || device->GetDeviceId() == 0x2782);
}

BOOL CGraphicOptions::IsOldNvidiaAdapter(CGraphicDevice* device)
{
    if (device->GetVendorId() != kVendorNvidia)
        return FALSE;
    const DWORD id = device->GetDeviceId();
    for (const WORD* range : kOldNvidiaIds)
        if (id >= range[0] && id <= range[1])
            return TRUE;
    return FALSE;
}

BOOL CGraphicOptions::SupportsPixelShader(CGraphicDevice* device, int major, int minor)
{
    if (device->GetCaps().PixelShaderVersion < D3DPS_VERSION(major, minor))
        return FALSE;
    return major < 2 || !IsOldNvidiaAdapter(device);
}

BOOL CGraphicOptions::SupportsPixelShader20(CGraphicDevice* device)
{
    return device->GetCaps().PixelShaderVersion >= D3DPS_VERSION(2, 0);
}

int CGraphicOptions::GammaLevel(int gamma)
{
    const int level = Clamp(gamma, 0, kGammaMax) * 320 / kGammaMax + 96;
    return level < 0 ? 0 : level;
}

void CGraphicOptions::ComputeDefaults(CGraphicDevice* device, SGraphicSettings* out) const
{
    SGraphicSettings& s = *out;
    ZeroMemory(&s, sizeof(s));
    const D3DCAPS9& caps = device->GetCaps();
    const BOOL intel = IsIntel915Adapter(device);
    const BOOL lowMemory = m_videoMemoryMB <= kLowVideoMemoryMB;
    const BOOL pure = HasBehavior(device, D3DCREATE_PUREDEVICE);
    const BOOL hardware = HasBehavior(device, D3DCREATE_HARDWARE_VERTEXPROCESSING);
    const BOOL software = HasBehavior(device, D3DCREATE_SOFTWARE_VERTEXPROCESSING);
    const BOOL hwVS11 = HasHardwareVertexShader(device, 1, 1);
    const BOOL hwVS20 = HasHardwareVertexShader(device, 2, 0);
    const BOOL usablePS20 = SupportsPixelShader(device, 2, 0);

    s.softwareCursor = (caps.CursorCaps & D3DCURSORCAPS_COLOR) ? 0 : 1;
    s.multiStageBlending = caps.MaxTextureBlendStages > 1;
    s.mipmap = 1;
    s.dxt = device->CheckTextureFormat(static_cast<D3DFORMAT>(MAKEFOURCC('D', 'X', 'T', '3'))) ? 0 : 1;
    s.texModel = 25;
    s.visibleModel = 50;
    s.particles = INT_MAX;
    s.antialias = 0;
    s.sync = 1;
    s.pixelFog = 1;
    s.bbc = 1;
    s.dvrst = 2;
    s.oceanSet = 3;
    s.oceanPixelShader = SupportsPixelShader(device, 1, 1);
    s.oceanExtra = 0;
    s.lens = 1;
    s.seaFov = 1;
    s.seaFar = 1;
    s.shootRange = 1;

    // A: interface textures.
    s.tex2d = (lowMemory || (software && !intel)) ? 2 : 1;

    // B: texture sizes.
    s.texSize3d = 1;
    s.oceanTex = 0;
    if (lowMemory || (hardware && !hwVS11))
    {
        s.oceanTex = 1;
        s.texSize3d = 2;
    }
    if (!hardware && !intel)
        s.texSize3d = 2;

    // C: render-target format.
    const D3DFORMAT lowOrder[2] = {D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8};
    const D3DFORMAT fullOrder[2] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4};
    const D3DFORMAT* order = lowMemory ? lowOrder : fullOrder;
    s.renderTargetFormat = 0;
    for (int i = 0; i < 2 && s.renderTargetFormat == 0; ++i)
        if (device->CheckRenderTargetFormat(order[i]))
            s.renderTargetFormat = order[i];

    // D: ocean type.
    s.oceanType = ((pure && hardware && hwVS20 && usablePS20) || intel) ? 1 : 0;

    // E: ocean detail.
    if (s.renderTargetFormat != 0)
    {
        s.oceanWave = 2;
        s.oceanReflect = 1;
        s.oceanRefract = 1;
        if (hwVS20 || intel)
        {
            s.oceanShoal = 2;
            s.oceanReflect = 2;
            s.oceanRefract = 2;
            s.oceanSun = 3;
        }
        else if (hwVS11)
        {
            s.oceanShoal = 2;
            s.oceanSun = 2;
        }
    }
    else
    {
        s.oceanSun = (hwVS11 || intel) ? 1 : 0;
    }

    // F: distance and land detail.
    s.farClip = 5;
    s.shadow = 1;
    s.sway = 1;
    s.landM = 4;
    s.landR = 4;
    if (!intel && (lowMemory || !hardware))
        s.shadow = s.sway = s.farClip = 0;

    // G: terrain detail.
    s.maxLod = (!intel && (lowMemory || !hardware)) ? 1 : 3;

    // H: sky.
    s.skyShader = s.starShader = (hwVS11 || intel) ? 1 : 0;
    s.skyModulate = CanUseSkyModulation(device) ? 1 : 0;
    s.cloudBlend = CanUseCloudBlending(device) ? 1 : 0;

    s.fontSample = 5;
    s.gamma = 100;
    lstrcpynA(s.userFolder, "Marivel", sizeof(s.userFolder));
}

DWORD CGraphicOptions::LoadStartupSettings()
{
    ReadInt(kStartupSection, "antialias", m_stored.antialias);
    ReadInt(kStartupSection, "sync", m_stored.sync);
    ReadInt(kStartupSection, "bbc", m_stored.bbc);
    const DWORD measured = m_pfnQueryVideoMemory ? m_pfnQueryVideoMemory() : QueryVideoMemoryMB();
    m_videoMemoryMB = measured == kVideoMemoryUnknown ? kVideoMemoryFallbackMB : measured;
    m_current = m_stored;
    return m_videoMemoryMB;
}

void CGraphicOptions::InitFromDevice(CGraphicDevice* device)
{
    ComputeDefaults(device, &m_current);
    m_stored = m_current;
    ReadStartupKeys();
    ReadDisplayKeys();
    Apply(device);
}

void CGraphicOptions::ReadStartupKeys()
{
    SGraphicSettings& s = m_stored;
    const LPCSTR sec = kStartupSection;
    ReadInt(sec, "antialias", s.antialias);
    ReadInt(sec, "sync", s.sync);
    ReadInt(sec, "bbc", s.bbc);
    ReadInt(sec, "2dtex", s.tex2d);
    ReadInt(sec, "mipmap", s.mipmap);
    ReadInt(sec, "3dtexsize", s.texSize3d);
    s.texSize3d = Clamp(s.texSize3d, 0, 2);
    ReadInt(sec, "dxt", s.dxt);
    ReadInt(sec, "particles", s.particles);
    ReadInt(sec, "lens", s.lens);
    ReadInt(sec, "dvrst", s.dvrst);
    ReadInt(sec, "ocean_tex", s.oceanTex);
    s.maxLod = static_cast<BYTE>(GetProfileStore()->GetInt(sec, "maxlod", s.maxLod));
    ReadInt(sec, "land_m", s.landM);
    ReadInt(sec, "land_r", s.landR);
}

void CGraphicOptions::ReadDisplayKeys()
{
    SGraphicSettings& s = m_stored;
    const LPCSTR sec = kDisplaySection;
    ReadInt(sec, "pixelfog", s.pixelFog);
    ReadInt(sec, "ocean_set", s.oceanSet);
    if (s.oceanSet >= 3)
    {
        for (const SOceanKey& key : kOceanKeys)
            ReadInt(sec, key.name, s.*key.field);
    }
    else if (s.oceanSet >= 0)
    {
        SetOceanPreset(s.oceanSet);
    }
    ReadInt(sec, "seafov", s.seaFov);
    ReadInt(sec, "seafar", s.seaFar);
    ReadInt(sec, "shootrange", s.shootRange);
    ReadInt(sec, "fontsample", s.fontSample);
    ReadInt(sec, "gamma", s.gamma);
    ReadInt(sec, "tex_model", s.texModel);
    s.texModel = Clamp(s.texModel, 10, 100);
    ReadInt(sec, "visible_model", s.visibleModel);
    s.visibleModel = Clamp(s.visibleModel, 10, 100);
    ReadInt(sec, "landreflect", s.landReflect);
    ReadInt(sec, "landrefract", s.landRefract);
    ReadInt(sec, "landsurface", s.landSurface);
    ReadInt(sec, "farclip", s.farClip);
    ReadInt(sec, "shadow", s.shadow);
    ReadInt(sec, "sway", s.sway);
    s.farClip = Clamp(s.farClip, 0, 5);
}

void CGraphicOptions::WriteDisplayKeys() const
{
    const SGraphicSettings& s = m_stored;
    const LPCSTR sec = kDisplaySection;
    WriteInt(sec, "pixelfog", s.pixelFog);
    WriteInt(sec, "ocean_set", s.oceanSet);
    if (s.oceanSet >= 3)
    {
        for (const SOceanKey& key : kOceanKeys)
            WriteInt(sec, key.name, s.*key.field);
    }
    WriteInt(sec, "seafov", s.seaFov);
    WriteInt(sec, "seafar", s.seaFar);
    WriteInt(sec, "shootrange", s.shootRange);
    WriteInt(sec, "fontsample", s.fontSample);
    WriteInt(sec, "gamma", s.gamma);
    WriteInt(sec, "landreflect", s.landReflect);
    WriteInt(sec, "landrefract", s.landRefract);
    WriteInt(sec, "landsurface", s.landSurface);
    WriteInt(sec, "farclip", s.farClip);
    WriteInt(sec, "shadow", s.shadow);
    WriteInt(sec, "sway", s.sway);
    WriteInt(sec, "tex_model", s.texModel);
    WriteInt(sec, "visible_model", s.visibleModel);
}

void CGraphicOptions::SetOceanPreset(int preset, const int* values)
{
    m_stored.oceanSet = preset;
    const int* v = (preset >= 0 && preset <= 2) ? kOceanPresets[preset] : values;
    if (v == NULL)
        return;
    for (int i = 0; i < kOceanValueCount; ++i)
        m_stored.*kOceanKeys[i].field = v[i];
}

void CGraphicOptions::GetOceanValues(int values[6]) const
{
    for (int i = 0; i < kOceanValueCount; ++i)
        values[i] = m_stored.*kOceanKeys[i].field;
}

void CGraphicOptions::Apply(CGraphicDevice* device)
{
    SGraphicSettings& c = m_current;
    SGraphicSettings& s = m_stored;
    c.tex2d = s.tex2d;
    c.texSize3d = s.texSize3d;
    c.mipmap = s.mipmap;
    c.texModel = s.texModel;
    c.visibleModel = s.visibleModel;
    c.particles = s.particles;
    c.dxt = s.dxt;
    c.lens = s.lens;
    c.bbc = s.bbc;
    c.dvrst = s.dvrst;
    if (device->CheckMultiSample(static_cast<D3DMULTISAMPLE_TYPE>(s.antialias)))
        c.antialias = s.antialias;
    c.sync = s.sync;
    c.pixelFog = s.pixelFog;
    device->SetPixelFog(c.pixelFog == 1 && device->HasTableAndWFog());

    if (s.oceanType == 2 && !SupportsPixelShader20(device))
        s.oceanType = 1;
    c.oceanType = s.oceanType;

    c.renderTargetFormat =
        device->CheckRenderTargetFormat(static_cast<D3DFORMAT>(s.renderTargetFormat)) ? s.renderTargetFormat : 0;
    const BOOL rt = c.renderTargetFormat != 0;
    c.oceanShoal = (rt && s.oceanShoal != 0) ? 2 : 0;
    c.oceanWave = rt ? s.oceanWave : 0;
    c.oceanReflect = rt ? s.oceanReflect : 0;
    c.oceanRefract = rt ? s.oceanRefract : 0;
    c.oceanSun = rt ? s.oceanSun : (s.oceanSun != 0 ? 1 : 0);
    c.oceanTex = Clamp(s.oceanTex, 0, 1);
    c.oceanPixelShader = (s.oceanPixelShader != 0 && SupportsPixelShader(device, 1, 1)) ? 1 : 0;
    c.oceanExtra = s.oceanExtra;
    c.landReflect = rt ? s.landReflect : 0;
    c.landRefract = rt ? s.landRefract : 0;
    c.landSurface = rt ? s.landSurface : 0;

    c.farClip = s.farClip;
    c.shadow = s.shadow;
    c.sway = s.sway;
    c.landM = s.landM;
    c.landR = s.landR;
    c.maxLod = s.maxLod > 3 ? 3 : s.maxLod;

    const BOOL vs11 = HasVertexShader(device, 1, 1);
    c.skyShader = (s.skyShader != 0 && vs11) ? 1 : 0;
    c.starShader = (s.starShader != 0 && vs11) ? 1 : 0;
    c.cloudBlend = (s.cloudBlend != 0 && CanUseCloudBlending(device)) ? 1 : 0;
    c.skyModulate = (s.skyModulate != 0 && CanUseSkyModulation(device)) ? 1 : 0;

    c.seaFov = Clamp(s.seaFov, 0, 2);
    c.seaFar = Clamp(s.seaFar, 0, 2);
    c.shootRange = Clamp(s.shootRange, 0, 2);
    c.fontSample = (s.fontSample < 0 || s.fontSample > 10) ? 10 : s.fontSample;
    c.gamma = s.gamma;
    c.softwareCursor = s.softwareCursor;
    c.multiStageBlending = s.multiStageBlending;
    device->SetGammaLevel(GammaLevel(c.gamma), TRUE);
}

void CGraphicOptions::PreviewGamma(CGraphicDevice* device, BOOL apply)
{
    device->SetGammaLevel(GammaLevel(m_current.gamma), apply);
}

D3DFORMAT CGraphicOptions::ChooseTextureFormat(CGraphicDevice* device) const
{
    static const D3DFORMAT kFull[3] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5};
    static const D3DFORMAT kReduced[3] = {D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8, D3DFMT_A1R5G5B5};
    return FirstTexture(device, m_current.tex2d == 0 ? kFull : kReduced, 3, D3DFMT_A8R8G8B8);
}

D3DFORMAT CGraphicOptions::ChooseAlphaFormat(CGraphicDevice* device)
{
    static const D3DFORMAT kOrder[2] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4};
    return FirstTexture(device, kOrder, 2, D3DFMT_A1R5G5B5);
}

D3DFORMAT CGraphicOptions::ChooseAlphaFormat16(CGraphicDevice* device)
{
    static const D3DFORMAT kOrder[2] = {D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8};
    return FirstTexture(device, kOrder, 2, D3DFMT_A1R5G5B5);
}

void CGraphicOptions::DescribeOption(CGraphicDevice* device, CStringW& text, int option) const
{
    SGraphicSettings d;
    ComputeDefaults(device, &d);
    text.Empty();
    auto plus = [](UINT base, int value) { return base + (value < 0 ? 0 : value); };
    struct SPlain { int option; UINT label; };
    static const SPlain kLabelOnly[] = {{4, 21316}, {5, 21315}, {6, 21320}, {7, 21319}, {25, 21365},
                                        {27, 21378}, {29, 21374}, {30, 21375}, {31, 21376}, {32, 21317}};
    for (const SPlain& p : kLabelOnly)
        if (p.option == option)
        {
            Append(text, p.label);
            return;
        }
    switch (option)
    {
    case 0: Append(text, 21301); Append(text, plus(21302, d.tex2d)); break;
    case 1: Append(text, 21305); Append(text, plus(21306, d.tex2d)); break;
    case 2: Append(text, 21309); Append(text, d.mipmap == 0 ? 21310 : 21311); break;
    case 3: Append(text, 21312); Append(text, d.dxt != 0 ? 21313 : 21314); break;
    case 13:
        Append(text, 21321);
        if (d.oceanType >= 0 && d.oceanType <= 2)
            Append(text, 21322 + d.oceanType);
        break;
    case 14:
        Append(text, 21325);
        Append(text, plus(21326, d.oceanType));
        if (!SupportsPixelShader20(device))
        {
            text += L"\n";
            Append(text, 21377);
        }
        break;
    case 15: Append(text, 21329); Append(text, d.oceanShoal == 0 ? 21330 : 21331); break;
    case 16: Append(text, 21332); Append(text, plus(21333, d.oceanWave)); break;
    case 17: Append(text, 21337); Append(text, plus(21338, d.oceanReflect)); break;
    case 18: Append(text, 21342); Append(text, plus(21343, d.oceanRefract)); break;
    case 19: Append(text, 21347); Append(text, plus(21348, d.oceanSun)); break;
    case 20:
        Append(text, 21353);
        if (d.oceanTex == 0 || d.oceanTex == 1)
            Append(text, 21354 + d.oceanTex);
        break;
    case 21: Append(text, 21356); Append(text, d.landReflect != 0 ? 21357 : 21358); break;
    case 22: Append(text, 21359); Append(text, d.landRefract != 0 ? 21360 : 21361); break;
    case 23: Append(text, 21362); Append(text, d.landSurface != 0 ? 21363 : 21364); break;
    case 26: Append(text, 21366); Append(text, d.shadow == 0 ? 21367 : 21368); break;
    case 28: Append(text, 21369); Append(text, plus(21370, d.maxLod)); break;
    case 33:
        Append(text, 21318);
        if (!device->HasFullScreenGamma())
        {
            text += L"\n";
            Append(text, 134);
        }
        break;
    default: break;  // 8-12 and 24 have no text
    }
}

DWORD ComputeVideoMemoryMB(ULONGLONG availableBytes, int width, int height, int planes, int bitsPerPixel)
{
    ULONGLONG screen = 0;
    if (width > 0 && height > 0 && planes > 0 && bitsPerPixel > 0)
        screen = static_cast<ULONGLONG>(width) * height * planes * bitsPerPixel / 8;
    const ULONGLONG mb = (availableBytes + screen) / 1024 / 1024;
    // A measurement that large would read as the failure value.
    return mb >= kVideoMemoryUnknown ? kVideoMemoryUnknown - 1 : static_cast<DWORD>(mb);
}

DWORD QueryVideoMemoryMB()
{
    typedef HRESULT(WINAPI * PFN_DIRECTDRAWCREATE)(GUID*, LPDIRECTDRAW*, IUnknown*);
    static const GUID kIIDDirectDraw2 = {0xB3A6F3E0, 0x2B43, 0x11CF, {0xA2, 0xDE, 0x00, 0xAA, 0x00, 0xB9, 0x33, 0x56}};

    HMODULE ddraw = LoadLibraryA("ddraw.dll");
    if (ddraw == NULL)
        return kVideoMemoryUnknown;
    DWORD result = kVideoMemoryUnknown;
    PFN_DIRECTDRAWCREATE create =
        reinterpret_cast<PFN_DIRECTDRAWCREATE>(reinterpret_cast<void*>(GetProcAddress(ddraw, "DirectDrawCreate")));
    LPDIRECTDRAW dd = NULL;
    if (create != NULL && SUCCEEDED(create(NULL, &dd, NULL)) && dd != NULL)
    {
        IDirectDraw2* dd2 = NULL;
        if (SUCCEEDED(dd->QueryInterface(kIIDDirectDraw2, reinterpret_cast<void**>(&dd2))) && dd2 != NULL)
        {
            DDSCAPS caps;
            ZeroMemory(&caps, sizeof(caps));
            caps.dwCaps = DDSCAPS_LOCALVIDMEM | DDSCAPS_VIDEOMEMORY;
            DWORD total = 0, available = 0;
            // Without an answer there is nothing to add the screen to.
            if (SUCCEEDED(dd2->GetAvailableVidMem(&caps, &total, &available)))
            {
                HDC dc = CreateICA("DISPLAY", NULL, NULL, NULL);
                int w = 0, h = 0, planes = 0, bits = 0;
                if (dc != NULL)
                {
                    w = GetDeviceCaps(dc, HORZRES);
                    h = GetDeviceCaps(dc, VERTRES);
                    planes = GetDeviceCaps(dc, PLANES);
                    bits = GetDeviceCaps(dc, BITSPIXEL);
                    DeleteDC(dc);
                }
                result = ComputeVideoMemoryMB(total, w, h, planes, bits);
            }
            dd2->Release();
        }
        dd->Release();
    }
    FreeLibrary(ddraw);
    return result;
}

CSoundOptions::CSoundOptions()
    : musicControl(1), musicMuted(0), musicVolume(13), effectsControl(1), effectsMuted(0), effectsVolume(13),
      movieSet(1), locSoftware(0), algorithm3d(1)
{
}

void CSoundOptions::Read()
{
    ReadInt(kSoundSection, "se", effectsVolume);
    ReadInt(kSoundSection, "se_mute", effectsMuted);
    ReadInt(kSoundSection, "bgm", musicVolume);
    ReadInt(kSoundSection, "bgm_mute", musicMuted);
    ReadInt(kSoundSection, "movie_set", movieSet);
    deviceName = GetProfileStore()->GetString(kSoundSection, "device_name");
    deviceName.Trim();
    ReadInt(kSoundSection, "se_loc_software", locSoftware);
    ReadInt(kSoundSection, "se_3d_algo", algorithm3d);
}

void CSoundOptions::Write() const
{
    WriteInt(kSoundSection, "se", effectsVolume);
    WriteInt(kSoundSection, "se_mute", effectsMuted);
    WriteInt(kSoundSection, "bgm", musicVolume);
    WriteInt(kSoundSection, "bgm_mute", musicMuted);
    WriteInt(kSoundSection, "movie_set", movieSet);
}

void CSoundOptions::Apply() const
{
    CSoundManager& sound = GetSoundManager();
    if (musicControl)
    {
        sound.SetBgmEnabled(!musicMuted && musicVolume > 0);
        sound.SetBgmVolume(musicVolume / 20.0f);
    }
    if (effectsControl)
    {
        sound.SetSoundEffectEnabled(!effectsMuted && effectsVolume > 0, kEffectSwitchMs);
        sound.SetSoundEffectVolume(effectsVolume / 20.0f);
    }
}

CSoundOptions& GetSoundOptions()
{
    static CSoundOptions s_options;
    return s_options;
}
