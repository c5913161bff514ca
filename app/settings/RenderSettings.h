// The client's graphics quality choices, with the sound and movie options
// that live beside them. Every value has a default computed from the device
// actually created; a stored profile value replaces the default and is then
// checked against the device once more before the program reads it.
#pragma once

#include <d3d9.h>

class CGraphicDevice;

const int kGammaLevelIdentity = 256;
const DWORD kVideoMemoryUnknown = 0xFFFFFFFF;
const DWORD kVideoMemoryFallbackMB = 64;

struct SGraphicSettings
{
    int softwareCursor;
    int multiStageBlending;
    int tex2d;             // "2dtex"
    int texSize3d;         // "3dtexsize"
    int mipmap;
    int dxt;
    int texModel;          // "tex_model"
    int visibleModel;      // "visible_model"
    int particles;
    int antialias;         // a Direct3D multisample type
    int sync;
    int pixelFog;
    int bbc;               // back-buffer count
    int dvrst;             // scene changes: 1 evicts managed resources, 2 resets the device
    int renderTargetFormat;
    int oceanSet;          // 0-2 preset, 3 custom
    int oceanType;
    int oceanShoal;
    int oceanWave;
    int oceanReflect;
    int oceanRefract;
    int oceanSun;
    int oceanTex;
    int oceanPixelShader;
    int oceanExtra;
    int lens;
    int landReflect;
    int landRefract;
    int landSurface;
    int farClip;
    int shadow;
    int sway;
    int landM;
    int landR;
    BYTE maxLod;
    int skyShader;
    int starShader;
    int cloudBlend;
    int skyModulate;
    int seaFov;
    int seaFar;
    int shootRange;
    int fontSample;
    int gamma;
    char userFolder[260];

    float GetFarClip() const;
};

class CGraphicOptions
{
public:
    CGraphicOptions();

    DWORD LoadStartupSettings();
    void InitFromDevice(CGraphicDevice* device);
    void ComputeDefaults(CGraphicDevice* device, SGraphicSettings* out) const;
    void Apply(CGraphicDevice* device);
    void ReadStartupKeys();
    void ReadDisplayKeys();
    void WriteDisplayKeys() const;
    void SetOceanPreset(int preset, const int* values = NULL);
    void GetOceanValues(int values[6]) const;
    void PreviewGamma(CGraphicDevice* device, BOOL apply);
    // The settings dialog's explanation of option 0-33.
    void DescribeOption(CGraphicDevice* device, CStringW& text, int option) const;

    DWORD GetVideoMemoryMB() const { return m_videoMemoryMB; }
    BOOL IsSoftwareCursor() const { return m_current.softwareCursor; }
    BOOL HasMultiStageBlending() const { return m_current.multiStageBlending; }

    D3DFORMAT ChooseTextureFormat(CGraphicDevice* device) const;
    static D3DFORMAT ChooseAlphaFormat(CGraphicDevice* device);
    static D3DFORMAT ChooseAlphaFormat16(CGraphicDevice* device);

    static BOOL SupportsPixelShader(CGraphicDevice* device, int major, int minor);
    static BOOL SupportsPixelShader20(CGraphicDevice* device);
    static BOOL IsOldNvidiaAdapter(CGraphicDevice* device);
    static BOOL IsIntel915Adapter(CGraphicDevice* device);
    static int GammaLevel(int gamma);

    // Measures the video memory (test hook: a fixed answer instead).
    void SetVideoMemoryQuery(DWORD (*query)()) { m_pfnQueryVideoMemory = query; }

    DWORD m_videoMemoryMB;
    SGraphicSettings m_current;
    SGraphicSettings m_stored;

private:
    DWORD (*m_pfnQueryVideoMemory)();
};

CGraphicOptions& GetGraphicOptions();

// Local video memory plus the primary surface, in MB; kVideoMemoryUnknown when
// DirectDraw cannot tell.
DWORD QueryVideoMemoryMB();
// The arithmetic of the above, in 64 bits: the available bytes and the screen.
DWORD ComputeVideoMemoryMB(ULONGLONG availableBytes, int width, int height, int planes, int bitsPerPixel);

// The sound and movie options of the profile section "sound".
class CSoundOptions
{
public:
    CSoundOptions();
    void Read();
    void Write() const;
    // Music and effects switched and set in the sound manager.
    void Apply() const;

    int musicControl;
    int musicMuted;
    int musicVolume;     // 0-20
    int effectsControl;
    int effectsMuted;
    int effectsVolume;   // 0-20
    int movieSet;
    int locSoftware;
    int algorithm3d;
    CString deviceName;
};

CSoundOptions& GetSoundOptions();
