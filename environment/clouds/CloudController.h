// The clouds of the sea, deck, real-time land and real-time port scenes: nine
// cloud cells in a 3 x 3 grid of square ground cells centred on the player's
// cell, each with 64 cloud pieces and one cloud plane. The world state gives
// each cell a cloud type 0 to 7 and a wind; the controller moves the grid with
// the player, fades the types in, drifts pieces and scrolls planes with the
// wind, measures the cloud along the view and toward the light, and turns
// that into fog and into the strength of the cloud lighting.
#pragma once

#include <d3dx9math.h>

#include "environment/clouds/CloudPieces.h"
#include "environment/clouds/CloudPlane.h"

class C3DDevice;
class CCamera;
class CDX3DDevice;
class CLight;
class CSeaGridLocator;

const int kCloudCellCount = 9;
const int kCloudPiecesPerCell = 64;
const float kSmallCloudCellSize = 100000.0f;
const float kLargeCloudCellSize = 2560000.0f;

// The process-wide cell size (set by CCloudController::Create).
float GetCloudCellSize();

// What the clouds read of the world each frame.
struct SCloudWorld {
    SCloudWorld();

    DWORD cloudTypes;       // 3 bits per grid position k = 3 row + column
    BOOL kind18;            // the current field is of kind 18
    DWORD kind18Weather;    // the application's weather value for such fields
    BYTE kind18WindStrength;
    BOOL field8A40000;      // the current field is 0x8A40000: no clouds
    float windZ, windX;     // world wind direction
    BYTE windStrength;
    BOOL weatherOverride;   // the sky's weather override is enabled
    BYTE overrideStrength;  // its strength byte
    BOOL hasPlayer;
    D3DXVECTOR4 player;     // the player's world position
    BOOL hasPreset;         // the main scene's environment preset
    float presetCloudAmount;
    float presetFogStart;
    float presetFogEnd;

    // The cloud type of grid position k.
    int TypeAt(int k) const;
};

// Gathered from the game core, the application and the main scene.
void GetCloudWorld(SCloudWorld* out);

// The player's cell: trunc(trunc(v x 0.01) / 25600) of X and Z.
void PositionToCell(int cell[2], const D3DXVECTOR4& position);

// The sky lighting record the scene hands to SetSkyColours.
struct SCloudSkyLighting {
    DWORD unused;
    D3DXCOLOR lightColor;
    D3DXCOLOR skyColor;
    D3DXVECTOR4 lightDirection;
};

struct SCloudWind {
    float z, x;
    BYTE strength;
};

class CCloudCell
{
public:
    CCloudCell();

    BOOL Create(CCloudPiecesRenderer* renderer, float cellSize, float farDistance);
    void Update(float dt, const CCamera* camera, int type, const SCloudWind& wind, BOOL thin, float cellSize,
                const SCloudWorld& world);
    void ApplyType(BOOL immediate, const SCloudWorld& world);
    void Place(const float ground[2], int cx, int cz, int type, BOOL centre, float cellSize, const SCloudWorld& world);

    CCloudPiecesOperator pieces;
    CCloudPlane plane;
    BOOL centre;
    int cell[2];  // cx, cz
    float alpha;
    int type;
};

class CCloudController
{
public:
    CCloudController();
    ~CCloudController();

    // mode: 0 large cells (sea, real-time port), 1 small cells (deck,
    // real-time land).
    BOOL Create(C3DDevice* device, int mode);
    void Destroy();
    void Release(C3DDevice* device) { (void)device, Destroy(); }
    // Places all cells at once from the world; nothing without a locator.
    void Start(const CSeaGridLocator* locator);
    void Start(const SCloudWorld& world);
    // weather: the sky's weather value, at most 1; lightDirection: the
    // direction the light travels. camera may be NULL (then only the grid
    // and the wind move).
    void Update(const CSeaGridLocator* locator, const CCamera* camera, float dt, float weather,
                const D3DXVECTOR4& lightDirection);
    void Update(const SCloudWorld& world, const CCamera* camera, float dt, float weather,
                const D3DXVECTOR4& lightDirection);
    void SetSkyColours(const SCloudSkyLighting& lighting);
    // The sun light of the real-time scenes: colour, ambient (the sky colour)
    // and direction.
    void SetSunLight(const CLight& light);
    void Fill(CDX3DDevice* device);
    void Render(CDX3DDevice* device, const D3DXCOLOR& fogColour);
    void RenderMask(CDX3DDevice* device, float alphaRef);
    float GetCloudCover(const D3DXVECTOR3& origin, const D3DXVECTOR3& vector) const;
    void Recentre(const int cell[2], const SCloudWorld& world);

    // A colour greyed by the clearness, then scaled by the brightness: the
    // base colour of the clouds for a sky colour.
    void ShadeColor(D3DXCOLOR& out, const D3DXCOLOR& colour) const;

    BOOL IsReady() const { return m_ready; }
    float GetOvercast() const { return m_overcast; }
    float GetClear() const { return m_clear; }
    float GetBrightness() const { return m_brightness; }
    float GetViewCover() const { return m_viewCover; }
    float GetLightCover() const { return m_lightCover; }
    // The cover toward the light (what the sky's lights take).
    float GetCover() const { return m_lightCover; }
    // How far the fog turns to the clouds' colour: the overcast.
    float GetMix() const { return m_overcast; }
    float GetDarkness() const { return 1.0f - m_brightness; }
    // 0: base colour, 1: light colour of the cloud lighting.
    const D3DXCOLOR& GetColor(int index) const { return index & 1 ? m_settings.lightColor : m_settings.baseColor; }
    // The centre cell's plane is shown: what the weather is told.
    BOOL IsRaining() const;
    BOOL IsCentrePlaneShown() const { return IsRaining(); }
    int GetMode() const { return m_mode; }
    const CCloudSettings& GetSettings() const { return m_settings; }
    CCloudSettings& Settings() { return m_settings; }
    const int* GetCurrentCell() const { return m_cell; }
    const BYTE* GetSlotMap() const { return m_slots; }
    CCloudCell& GetCell(int slot) { return m_cells[slot]; }
    const CCloudCell& GetCell(int slot) const { return m_cells[slot]; }
    const SCloudWind& GetWind() const { return m_wind; }
    const SCloudWind& GetPreviousWind() const { return m_previousWind; }
    float GetWindBlend() const { return m_windBlend; }
    // The wind the cells were moved with in the last update.
    const SCloudWind& GetWindUsed() const { return m_windUsed; }
    CCloudPiecesOperatorRenderer& GetPiecesRenderer() { return m_piecesRenderer; }
    CCloudPlaneRenderer& GetPlaneRenderer() { return m_planeRenderer; }

private:
    CCloudPlaneRenderer m_planeRenderer;
    CCloudPiecesOperatorRenderer m_piecesRenderer;
    float m_overcast;
    int m_cell[2];
    BYTE m_slots[kCloudCellCount];
    CCloudCell m_cells[kCloudCellCount];
    BOOL m_ready;
    SCloudWind m_wind;
    SCloudWind m_previousWind;
    float m_windBlend;
    CCloudSettings m_settings;
    float m_clear;
    float m_brightness;
    float m_viewCover;
    float m_lightCover;
    SCloudWind m_windUsed;
    int m_mode;
    float m_presetFog[2];
    BOOL m_hasPresetFog;
};
