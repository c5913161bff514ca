// The process-wide graphics options: the render choices every scene, camera,
// renderer and effect system reads, in the profile's numbering (word 0 the
// video memory, words 1-110 the values in force, 111-220 the profile's), with
// the land cameras' far clip and the per-user folders under the documents
// folder. Reading the profile and checking the values against the device is
// the application's (app/settings/RenderSettings.cpp).
#pragma once

#include <d3d9.h>

class CGraphicDevice;

const int kGammaLevelIdentity = 256;
const DWORD kVideoMemoryUnknown = 0xFFFFFFFF;
const DWORD kVideoMemoryFallbackMB = 64;
const int kGraphicOptionsWords = 221;
const int kUserFolderNameBytes = 260;

// User folder kinds; any other kind ends at the profile folder.
enum EUserFolderKind
{
    USER_FOLDER_MAIL = 1,
    USER_FOLDER_SCREENSHOT = 2,
    USER_FOLDER_LOG = 3,
    USER_FOLDER_PAD_CONFIG = 4,
};

// One half of the options, 110 words; field k is word k + 1 of the current
// half and word k + 111 of the profile half. The comments name the profile
// keys.
struct SGraphicSettings
{
    int softwareCursor;      // 1
    int multiStageBlending;  // 2
    int tex2d;               // 3 "2dtex"
    int renderTargetFormat;  // 4
    int texSize3d;           // 5 "3dtexsize"
    int mipmap;              // 6
    int dxt;                 // 7
    int texModel;            // 8 "tex_model"
    int visibleModel;        // 9 "visible_model"
    int particles;           // 10
    int antialias;           // 11, a Direct3D multisample type
    int sync;                // 12
    int pixelFog;            // 13 "pixelfog"
    int bbc;                 // 14, back-buffer count
    int dvrst;               // 15, scene changes: 1 evicts managed resources, 2 resets the device
    int maxLod;              // 16
    int oceanSet;            // 17, 0-2 preset, 3 custom
    int oceanType;           // 18
    int oceanShoal;          // 19
    int oceanWave;           // 20
    int oceanReflect;        // 21
    int oceanRefract;        // 22
    int oceanSun;            // 23
    int oceanTex;            // 24
    int oceanPixelShader;    // 25
    int oceanExtra;          // 26
    int lens;                // 27
    int landReflect;         // 28 "landreflect"
    int landRefract;         // 29 "landrefract"
    int landSurface;         // 30 "landsurface"
    int farClip;             // 31 "farclip"
    int shadow;              // 32
    int sway;                // 33
    int landM;               // 34 "land_m"
    int landR;               // 35 "land_r"
    int skyShader;           // 36
    int starShader;          // 37
    int cloudBlend;          // 38
    int skyModulate;         // 39
    int reserved40;          // 40
    int seaFov;              // 41
    int seaFar;              // 42
    int shootRange;          // 43
    int fontSample;          // 44
    int gamma;               // 45
    char userFolder[kUserFolderNameBytes];  // 46-110: the profile folder name

    // The land cameras' far plane: ("farclip" limited to 0..5 + 5) x 5000.
    float GetFarClip() const;
};

struct SGraphicOptions
{
    DWORD m_videoMemoryMB;     // word 0
    SGraphicSettings m_current;  // words 1-110
    SGraphicSettings m_stored;   // words 111-220, as the profile holds them

    SGraphicOptions();
};

static_assert(sizeof(SGraphicSettings) == 110 * 4, "an options half is 110 words");
static_assert(sizeof(SGraphicOptions) == kGraphicOptionsWords * 4, "the options block is 221 words");

class CGraphicOptions : public SGraphicOptions
{
public:
    CGraphicOptions();

    // The application's side (app/settings/RenderSettings.cpp): profile keys,
    // device checks and the settings window's texts.
    DWORD LoadStartupSettings();
    void InitFromDevice(CGraphicDevice* device);
    void ComputeDefaults(CGraphicDevice* device, SGraphicSettings* out) const;
    void Apply(CGraphicDevice* device);
    void ReadStartupKeys();
    void ReadDisplayKeys();
    void WriteDisplayKeys() const;
    void PreviewGamma(CGraphicDevice* device, BOOL apply);
    // The settings dialog's explanation of option 0-33.
    void DescribeOption(CGraphicDevice* device, CStringW& text, int option) const;
    D3DFORMAT ChooseTextureFormat(CGraphicDevice* device) const;
    static D3DFORMAT ChooseAlphaFormat(CGraphicDevice* device);
    static D3DFORMAT ChooseAlphaFormat16(CGraphicDevice* device);
    static BOOL SupportsPixelShader(CGraphicDevice* device, int major, int minor);
    static BOOL SupportsPixelShader20(CGraphicDevice* device);
    static BOOL IsOldNvidiaAdapter(CGraphicDevice* device);
    static BOOL IsIntel915Adapter(CGraphicDevice* device);

    void SetOceanPreset(int preset, const int* values = NULL);
    void GetOceanValues(int values[6]) const;
    static int GammaLevel(int gamma);

    DWORD GetVideoMemoryMB() const { return m_videoMemoryMB; }
    BOOL IsSoftwareCursor() const { return m_current.softwareCursor; }
    BOOL HasMultiStageBlending() const { return m_current.multiStageBlending; }

    // Measures the video memory (test hook: a fixed answer instead).
    void SetVideoMemoryQuery(DWORD (*query)()) { m_pfnQueryVideoMemory = query; }

private:
    DWORD (*m_pfnQueryVideoMemory)();
};

// The one record, built at the first call and kept to exit.
CGraphicOptions& GetGraphicOptions();

// (farclip limited to 0..5 + 5) x 5000: 25000 to 50000.
float GetFarClipDistance();
// The same distance for a level, / 100: 250 to 500.
int GetFarClipDisplayValue(int level);

// The documents folder's "Tavrin\<profile folder>[\<kind folder>]", each level
// made on the way when `create` is set. FALSE only when the documents folder
// is unknown or empty; failures to create are met by the caller's writes.
BOOL GetUserFolder(int kind, CString& path, BOOL create);
// Test hook: answers the documents folder instead of the shell (NULL: shell).
void SetDocumentsFolderQuery(BOOL (*query)(char* path, int size));

// Local video memory plus the primary surface, in MB; kVideoMemoryUnknown when
// DirectDraw cannot tell. The application measures it (RenderSettings.cpp).
DWORD QueryVideoMemoryMB();
