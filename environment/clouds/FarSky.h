// The sky of the land, arena, new-town and port scenes: a camera of its own
// reaching far beyond the scene camera, a scattering sky dome and a sun, a
// ring of far clouds on the horizon, one group of cloud pieces and one cloud
// plane that follow the camera, the scene's fog and a fixed wind, all from
// the parameter records of the scene environment file.
#pragma once

#include <d3dx9math.h>

#include <vector>

#include "engine/objects/Camera.h"
#include "environment/clouds/CloudPieces.h"
#include "environment/clouds/CloudPlane.h"

class C3DDevice;
class CDX3DDevice;
class CScatteringContinuousSky;
class CScatteringSkyDome;
class CSun;

// The cloud parameters: the 112-byte record of the scene environment file.
struct SCloudParameters {
    D3DXCOLOR lightColor;
    D3DXCOLOR baseColor;
    D3DXVECTOR4 lightDirection;
    DWORD pieceCount;
    DWORD planeFlag;
    DWORD fogMode;  // 1 exponential, 2 exponential squared, 3 linear
    float fogStart;
    float fogEnd;
    D3DXCOLOR fogColor;
    float windZ;
    float windX;
    DWORD windStrength;
    DWORD piecesRecord;
    DWORD unused;
    float g;
    float shadeFactor;
};
static_assert(sizeof(SCloudParameters) == 112, "the cloud parameters are 112 bytes");

// The far-cloud parameters: the 16 bytes after the cloud parameters.
struct SFarCloudParameters {
    DWORD count;
    DWORD record;
    float alpha;
    float shade;
};
static_assert(sizeof(SFarCloudParameters) == 16, "the far-cloud parameters are 16 bytes");

struct SFarCloud {
    float angle;  // radians, 0..2 pi
    int cell;
};

// A ring of far clouds on the horizon, written once into a static buffer.
class CFarClouds : public CCloudPiecesRenderer
{
public:
    CFarClouds();
    ~CFarClouds() override;

    BOOL Create(CDX3DDevice* device, IResourceCreator* creator, float radius, const SFarCloudParameters& q,
                const CCloudSettings* settings, const char* path);
    void Fill(CDX3DDevice* device) override;
    void ComputeShape();
    // The four corners of far cloud i around the origin.
    void PlaceCorners(const SFarCloud& cloud, D3DXVECTOR4 out[4]) const;

    int GetCloudCount() const { return static_cast<int>(m_clouds.size()); }
    const std::vector<SFarCloud>& GetClouds() const { return m_clouds; }
    float GetRadius() const { return m_radius; }
    const D3DXVECTOR4* GetTemplate() const { return m_template; }

private:
    void BuildQuad(const SFarCloud& cloud, SCloudVertexPlain* plain, SCloudVertexLit* lit) const;

    std::vector<SFarCloud> m_clouds;
    float m_radius;
    D3DXVECTOR4 m_template[4];  // top at A, top at B, A, B
    D3DXVECTOR4 m_bottom[2];
    float m_arc;
    float m_heightRatio;
    float m_alpha;
    float m_shade;
};

class CFarSky
{
public:
    static const int kFirstRecordBytes = 68;
    static const int kSecondRecordBytes = 112;
    static const int kTailBytes = 16;

    CFarSky();
    ~CFarSky();

    // firstRecord: the dome descriptor (68 bytes); secondRecord: the cloud
    // parameters (112 bytes); tail: the far-cloud parameters (16 bytes).
    BOOL Create(C3DDevice* device, const BYTE* firstRecord, float farDistance, const BYTE* secondRecord,
                const BYTE* tail);
    BOOL CreateClouds(CDX3DDevice* device, const SCloudParameters& p, const SFarCloudParameters& q);
    void Destroy(CDX3DDevice* device);
    void Release(CDX3DDevice* device) { Destroy(device); }
    void Update(CDX3DDevice* device, float dt);
    void PreRender(CDX3DDevice* device);
    void Render(CDX3DDevice* device);
    // The fixed port renderer's sky: everything Render draws.
    void Draw(CDX3DDevice* device) { Render(device); }
    void RenderSky(CDX3DDevice* device);
    void RenderMask(CDX3DDevice* device);
    void DrawCloudDepth(CDX3DDevice* device) { RenderMask(device); }

    // NULL: the far sky keeps no continuous sky object.
    const CScatteringContinuousSky* GetSkyObject() const { return NULL; }
    float GetFarDistance() const { return m_farDistance; }
    const CCloudSettings& GetSettings() const { return m_settings; }
    CCloudPiecesOperator* GetPieces() const { return m_pPieces; }
    CCloudPiecesOperatorRenderer* GetPiecesRenderer() const { return m_pPiecesRenderer; }
    CCloudPlane* GetPlane() const { return m_pPlane; }
    CCloudPlaneRenderer* GetPlaneRenderer() const { return m_pPlaneRenderer; }
    CFarClouds* GetFarClouds() const { return m_pFarClouds; }
    CScatteringSkyDome* GetDome() const { return m_pDome; }
    CSun* GetSun() const { return m_pSun; }
    const CCamera& GetFarCamera() const { return m_farCamera; }

private:
    void DestroyClouds();
    void CopySceneCamera(CDX3DDevice* device);
    // The sun towards the dome's light, seen from the current camera.
    void PlaceSun(CDX3DDevice* device);
    float PlayerHeight() const;

    CScatteringSkyDome* m_pDome;
    CSun* m_pSun;
    CCloudSettings m_settings;
    DWORD m_fogMode;
    float m_fogStart;
    float m_fogEnd;
    D3DXCOLOR m_fogColor;
    float m_windZ;
    float m_windX;
    DWORD m_windStrength;
    CCloudPiecesOperator* m_pPieces;
    CCloudPiecesOperatorRenderer* m_pPiecesRenderer;
    CCloudPlane* m_pPlane;
    CCloudPlaneRenderer* m_pPlaneRenderer;
    CFarClouds* m_pFarClouds;
    CCamera m_farCamera;
    float m_farDistance;
};
