#include "platform/pch.h"

#include "environment/clouds/FarSky.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/DataFileNames.h"
#include "engine/device/DX3DDevice.h"
#include "engine/device/PackColor.h"
#include "engine/objects/EngineMath.h"
#include "environment/clouds/CloudMath.h"
#include "environment/clouds/CloudTextureFile.h"
#include "environment/sky/SkyController.h"
#include "environment/sky/SkyDome.h"
#include "environment/sky/SkyOptions.h"
#include "environment/sky/SunMoon.h"
#include "world/GameCore.h"

namespace
{
const float kFarSkyDefaultDistance = 2000000.0f;
const float kFarCloudArc = 0.1745329f;
const float kFarCloudHeightRatio = 0.25f;
// The records come from data files: more pieces or far clouds than a
// renderer can hold are refused before anything is allocated.
const DWORD kMaxFarSkyCount = static_cast<DWORD>(kMaxCloudTriangles / 2);

float FarCloudPhase(float g, float cosine)
{
    const float denominator = powf(1.0f + g * g - 2.0f * g * cosine, 1.5f);
    const float phase = denominator > 0.0f ? (1.0f - g) * (1.0f - g) / denominator : 1.0f;
    return phase <= 1.0f ? phase : 1.0f;
}

void CopyFarCameraView(CCamera& to, const CCamera& from)
{
    to.m_view = from.m_view;
    to.m_eye = from.m_eye;
    to.m_target = from.m_target;
    to.m_up = from.m_up;
    to.m_viewScale = from.m_viewScale;
    to.m_aspect = from.m_aspect;
    to.m_near = from.m_near;
    to.m_far = from.m_far;
}
}  // namespace

// --- far clouds -----------------------------------------------------------------

CFarClouds::CFarClouds()
    : m_radius(1.0f), m_arc(kFarCloudArc), m_heightRatio(kFarCloudHeightRatio), m_alpha(0.5f), m_shade(0.1f)
{
    for (D3DXVECTOR4& v : m_template) v = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    m_bottom[0] = m_bottom[1] = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
    m_dynamic = FALSE;
}

CFarClouds::~CFarClouds() {}

void CFarClouds::ComputeShape()
{
    const float r = m_radius;
    m_bottom[0] = D3DXVECTOR4(0.0f, 0.0f, r, 0.0f);
    m_bottom[1] = D3DXVECTOR4(r * sinf(-m_arc), 0.0f, r * cosf(-m_arc), 0.0f);
    const D3DXVECTOR4 d = m_bottom[0] - m_bottom[1];
    const float top = m_heightRatio * sqrtf(d.x * d.x + d.y * d.y + d.z * d.z);
    m_template[0] = D3DXVECTOR4(0.0f, top, r, 0.0f);
    m_template[1] = D3DXVECTOR4(m_bottom[1].x, top, m_bottom[1].z, 0.0f);
    m_template[2] = m_bottom[0];
    m_template[3] = m_bottom[1];
}

void CFarClouds::PlaceCorners(const SFarCloud& cloud, D3DXVECTOR4 out[4]) const
{
    const D3DXVECTOR4 axis(0.0f, 1.0f, 0.0f, 0.0f);
    const float a = -(cloud.angle - m_arc / 2.0f);
    for (int i = 0; i < 4; ++i) VectorRotateAxis(&out[i], &axis, &m_template[i], cosf(a), sinf(a));
}

BOOL CFarClouds::Create(CDX3DDevice* device, IResourceCreator* creator, float radius, const SFarCloudParameters& q,
                        const CCloudSettings* settings, const char* path)
{
    OnLostDevice(device);
    m_clouds.clear();
    m_radius = radius;
    m_alpha = q.alpha;
    m_shade = q.shade;
    if (q.count == 0 || !(q.alpha > 0.0f)) return TRUE;
    if (q.count > kMaxFarSkyCount) return FALSE;
    if (!CreateFromFile(device, creator, static_cast<int>(2 * q.count), settings, path, q.record, FALSE))
        return FALSE;
    ComputeShape();
    const int cells = m_atlas.GetCellCount();
    m_clouds.resize(q.count);
    for (SFarCloud& c : m_clouds) {
        c.cell = std::min(static_cast<int>(static_cast<float>(rand()) * cells / 32767.0f), cells - 1);
        c.angle = static_cast<float>(rand()) / 32767.0f * 2.0f * 3.1415927f;
    }
    Fill(device);
    return TRUE;
}

void CFarClouds::BuildQuad(const SFarCloud& cloud, SCloudVertexPlain* plain, SCloudVertexLit* lit) const
{
    static const CCloudSettings kDefaults;
    const CCloudSettings& s = m_pSettings != NULL ? *m_pSettings : kDefaults;
    D3DXVECTOR4 corners[4];
    PlaceCorners(cloud, corners);
    const SCloudUV uv = m_atlas.GetCellUV(cloud.cell);
    const float us[4] = {uv.umin, uv.umax, uv.umin, uv.umax};
    const float vs[4] = {uv.vmin, uv.vmin, uv.vmax, uv.vmax};
    const D3DXVECTOR3 L(s.lightDirection.x, s.lightDirection.y, s.lightDirection.z);
    SCloudVertexLit v[4];
    for (int i = 0; i < 4; ++i) {
        D3DXVECTOR3 V(-corners[i].x, -corners[i].y, -corners[i].z);
        D3DXVec3Normalize(&V, &V);
        const float t = 1.0f - s.shade * m_shade * FarCloudPhase(s.g, D3DXVec3Dot(&L, &V));
        const D3DXCOLOR c = s.baseColor + s.lightColor * t;
        v[i].x = corners[i].x;
        v[i].y = corners[i].y;
        v[i].z = corners[i].z;
        v[i].diffuse = PackColor(CloudClamp01(c.r), CloudClamp01(c.g), CloudClamp01(c.b), m_alpha);
        v[i].u = us[i];
        v[i].v = vs[i];
        v[i].specular = 0;
        if (lit != NULL) {
            // The light in the cloud's own frame, for the dot-3 stage.
            const D3DXVECTOR4 forward(V.x, V.y, V.z, 0.0f), up(0.0f, 1.0f, 0.0f, 0.0f);
            D3DXMATRIX m;
            D3DXMatrixIdentity(&m);
            MatrixFromDirection(&m, &forward, &up);
            m._41 = m._42 = m._43 = 0.0f;
            m._44 = 1.0f;
            Transpose3x3(&m);
            const D3DXVECTOR3 minusL = -L;
            D3DXVECTOR3 l;
            D3DXVec3TransformNormal(&l, &minusL, &m);
            float x = l.x, y = l.y;
            const float n = sqrtf(x * x + y * y);
            if (n > 0.0f) x /= n, y /= n;
            const float k = s.dot3;
            v[i].specular = PackColor((x * k + 1.0f) / 2.0f, (1.0f - y * k) / 2.0f, ((0.5f * l.z + 0.5f) * k + 1.0f) / 2.0f,
                                      m_alpha);
        }
    }
    static const int kOrder[6] = {0, 1, 2, 2, 1, 3};
    for (int k = 0; k < 6; ++k) {
        const SCloudVertexLit& from = v[kOrder[k]];
        if (lit != NULL) {
            lit[k] = from;
        } else {
            SCloudVertexPlain& to = plain[k];
            to.x = from.x;
            to.y = from.y;
            to.z = from.z;
            to.diffuse = from.diffuse;
            to.u = from.u;
            to.v = from.v;
        }
    }
}

void CFarClouds::Fill(CDX3DDevice* device)
{
    (void)device;
    if (m_clouds.empty() || m_alpha == 0.0f || !Lock()) return;
    const int triangles = 2 * static_cast<int>(m_clouds.size());
    SCloudVertexPlain* plain = IsLitMode() ? NULL : ReservePlain(triangles);
    SCloudVertexLit* lit = IsLitMode() ? ReserveLit(triangles) : NULL;
    if (plain == NULL && lit == NULL) {
        Unlock();
        return;
    }
    for (size_t i = 0; i < m_clouds.size(); ++i)
        BuildQuad(m_clouds[i], plain != NULL ? plain + 6 * i : NULL, lit != NULL ? lit + 6 * i : NULL);
    Commit(triangles);
    Unlock();
}

// --- far sky --------------------------------------------------------------------

CFarSky::CFarSky()
    : m_pDome(NULL), m_pSun(NULL), m_fogMode(0), m_fogStart(0.0f), m_fogEnd(0.0f),
      m_fogColor(0.0f, 0.0f, 0.0f, 0.0f), m_windZ(0.0f), m_windX(0.0f), m_windStrength(0), m_pPieces(NULL),
      m_pPiecesRenderer(NULL), m_pPlane(NULL), m_pPlaneRenderer(NULL), m_pFarClouds(NULL),
      m_farDistance(kFarSkyDefaultDistance)
{
}

CFarSky::~CFarSky()
{
    Destroy(NULL);
}

void CFarSky::DestroyClouds()
{
    delete m_pPieces;
    m_pPieces = NULL;
    delete m_pPiecesRenderer;
    m_pPiecesRenderer = NULL;
    delete m_pPlane;
    m_pPlane = NULL;
    delete m_pPlaneRenderer;
    m_pPlaneRenderer = NULL;
    delete m_pFarClouds;
    m_pFarClouds = NULL;
}

void CFarSky::Destroy(CDX3DDevice* device)
{
    (void)device;
    delete m_pSun;
    m_pSun = NULL;
    delete m_pDome;
    m_pDome = NULL;
    DestroyClouds();
}

void CFarSky::CopySceneCamera(CDX3DDevice* device)
{
    const CCamera* scene = device->GetCamera();
    if (scene == NULL || scene == &m_farCamera) return;
    CopyFarCameraView(m_farCamera, *scene);
    const float v = scene->GetViewScale();
    m_farCamera.SetProjection(2.0f * atanf(v / 2.0f), scene->GetAspect(), scene->GetNear(), m_farDistance);
}

void CFarSky::PlaceSun(CDX3DDevice* device)
{
    if (m_pSun == NULL || m_pDome == NULL) return;
    const D3DXVECTOR4& light = m_pDome->GetLightDirection();
    m_pSun->UpdatePosition(device, D3DXVECTOR4(-light.x, -light.y, -light.z, 0.0f));
}

float CFarSky::PlayerHeight() const
{
    CGameCore* core = GetGameCore();
    if (core == NULL) return 0.0f;
    float x, y, z, w;
    core->GetPlayer().GetPosition(x, y, z, w);
    return y;
}

BOOL CFarSky::Create(C3DDevice* device, const BYTE* firstRecord, float farDistance, const BYTE* secondRecord,
                     const BYTE* tail)
{
    Destroy(device);
    m_farDistance = farDistance;
    if (device == NULL || firstRecord == NULL || secondRecord == NULL || tail == NULL) return FALSE;
    CCamera* scene = device->GetCamera();
    if (scene != NULL) {
        CopySceneCamera(device);
        device->SetCamera(&m_farCamera);
    }
    // A dome of fixed colours, its inscatter at full strength.
    SSkyDomeDescriptor descriptor;
    memcpy(&descriptor, firstRecord, sizeof(descriptor));
    descriptor.inscatter.amount = 100;
    m_pDome = new CScatteringSkyDome;
    device->AddDeviceObject(m_pDome);
    BOOL made = m_pDome->Create(device, descriptor, 0.9f * m_farDistance, CScatteringSkyDome::MODE_STATIC);
    if (made) {
        m_pSun = new CSun;
        made = m_pSun->Create(device, GetSkyTextureCreator(), 0.9f * m_farDistance * 0.94f, 0.9f * m_farDistance * 0.1f, 0);
        if (made) PlaceSun(device);
    }
    if (scene != NULL) device->SetCamera(scene);
    if (!made) return FALSE;
    SCloudParameters p;
    SFarCloudParameters q;
    memcpy(&p, secondRecord, sizeof(p));
    memcpy(&q, tail, sizeof(q));
    return CreateClouds(device, p, q);
}

BOOL CFarSky::CreateClouds(CDX3DDevice* device, const SCloudParameters& p, const SFarCloudParameters& q)
{
    DestroyClouds();
    if (device == NULL) return FALSE;
    D3DXVECTOR3 d(p.lightDirection.x, p.lightDirection.y, p.lightDirection.z);
    if (D3DXVec3LengthSq(&d) > 0.0f) D3DXVec3Normalize(&d, &d);
    m_settings.lightDirection = D3DXVECTOR4(d.x, d.y, d.z, 0.0f);
    m_settings.lightColor = p.lightColor;
    m_settings.baseColor = p.baseColor;
    // The phase term divides by zero at |g| = 1.
    m_settings.g = p.g == 1.0f || p.g == -1.0f ? p.g * 0.999f : p.g;
    m_settings.dot3 = 1.0f;
    m_settings.shade = 1.0f;
    m_settings.lit = GetSkyOptions().cloudLit ? 1 : 0;
    m_fogMode = p.fogMode <= 3 ? p.fogMode : 0;
    m_fogStart = p.fogStart;
    m_fogEnd = p.fogEnd;
    m_fogColor = p.fogColor;
    m_windZ = p.windZ;
    m_windX = p.windX;
    m_windStrength = p.windStrength;

    IResourceCreator* creator = GetCloudTextureCreator(device);
    const float sceneFar = device->GetCamera() != NULL ? device->GetCamera()->GetFar() : 0.0f;
    CString path;
    if (p.pieceCount != 0) {
        if (p.pieceCount > kMaxFarSkyCount) return FALSE;
        m_pPiecesRenderer = new CCloudPiecesOperatorRenderer;
        device->AddDeviceObject(m_pPiecesRenderer);
        m_pPieces = new CCloudPiecesOperator;
        SetCloudShadeFactor(p.shadeFactor);
        if (!m_pPieces->CreateDisc(static_cast<int>(p.pieceCount), 0.3f, sceneFar, m_pPiecesRenderer)) return FALSE;
        CCloudPiecesOperator* list[1] = {m_pPieces};
        if (!GetDataFileName(kCloudPiecesFile, path) ||
            !m_pPiecesRenderer->Create(device, creator, list, 1, &m_settings, path, p.piecesRecord, TRUE))
            return FALSE;
        m_pPieces->SetTarget(static_cast<int>(p.pieceCount));
        m_pPieces->Regenerate(NULL, NULL);
    }
    if (p.planeFlag != 0) {
        m_pPlane = new CCloudPlane;
        const SCloudPlaneParameters plane = {kPlaneFollow, 0.0f, 0.0f, 2.5f * sceneFar, 8, 4.0f};
        m_pPlane->Create(plane);
        m_pPlaneRenderer = new CCloudPlaneRenderer;
        device->AddDeviceObject(m_pPlaneRenderer);
        CCloudPlane* list[1] = {m_pPlane};
        if (!GetDataFileName(kCloudPlaneFile, path) ||
            !m_pPlaneRenderer->Create(device, creator, &m_settings, path, list, 1))
            return FALSE;
        m_pPlane->Show(TRUE);
    }
    if (q.count != 0) {
        m_pFarClouds = new CFarClouds;
        device->AddDeviceObject(m_pFarClouds);
        if (!GetDataFileName(kFarCloudsFile, path) ||
            !m_pFarClouds->Create(device, creator, 0.9f * m_farDistance, q, &m_settings, path))
            return FALSE;
    }
    return TRUE;
}

void CFarSky::Update(CDX3DDevice* device, float dt)
{
    const CCamera* camera = device != NULL ? device->GetCamera() : NULL;
    const float strength = static_cast<float>(m_windStrength);
    if (m_pPlane != NULL) {
        const float k = strength * 0.005f / 255.0f;
        const float scroll[2] = {m_windZ * k, m_windX * k};
        m_pPlane->Update(camera, scroll, dt, TRUE, PlayerHeight());
    }
    if (m_pPieces != NULL) {
        const float q = camera != NULL ? camera->GetFar() / 100000.0f : 1.0f;
        const float drift[2] = {m_windZ * strength * q, m_windX * strength * q};
        const float anchor[2] = {-m_windZ, -m_windX};
        m_pPieces->Update(dt, camera, drift, anchor);
    }
}

void CFarSky::PreRender(CDX3DDevice* device)
{
    if (device == NULL) return;
    if (m_pPlaneRenderer != NULL) m_pPlaneRenderer->Fill(device);
    if (m_pPiecesRenderer != NULL) m_pPiecesRenderer->Fill(device, PlayerHeight());
    CCamera* scene = device->GetCamera();
    if (scene == NULL) return;
    CopySceneCamera(device);
    if (m_pSun != NULL && m_pDome != NULL && scene != &m_farCamera) {
        device->SetCamera(&m_farCamera);
        PlaceSun(device);
        device->SetCamera(scene);
    }
}

void CFarSky::Render(CDX3DDevice* device)
{
    if (device == NULL) return;
    CCamera* scene = device->GetCamera();
    device->SetFogEnable(FALSE);
    device->SetZWriteEnable(FALSE);
    if (scene != NULL && scene != &m_farCamera) device->SetCamera(&m_farCamera);
    if (m_pDome != NULL && scene != NULL) m_pDome->Render(device, D3DXVECTOR4(scene->GetEye().x, 0.0f, scene->GetEye().z, 1.0f));
    if (m_pSun != NULL) m_pSun->Render(device);
    device->SetZWriteEnable(TRUE);
    if (m_pFarClouds != NULL) m_pFarClouds->Render(device);
    if (scene != NULL) device->SetCamera(scene);
    device->SetFog(static_cast<D3DFOGMODE>(m_fogMode), m_fogStart, m_fogEnd,
                   PackColor(m_fogColor.r, m_fogColor.g, m_fogColor.b, m_fogColor.a));
    if (m_pPlaneRenderer != NULL) m_pPlaneRenderer->Render(device);
    if (m_pPiecesRenderer != NULL) m_pPiecesRenderer->Render(device);
    device->SetFogEnable(TRUE);
}

void CFarSky::RenderSky(CDX3DDevice* device)
{
    if (device == NULL || m_pDome == NULL) return;
    CCamera* scene = device->GetCamera();
    device->SetFogEnable(FALSE);
    device->SetZWriteEnable(FALSE);
    if (scene != NULL && scene != &m_farCamera) device->SetCamera(&m_farCamera);
    if (scene != NULL) m_pDome->Render(device, D3DXVECTOR4(scene->GetEye().x, 0.0f, scene->GetEye().z, 1.0f));
    if (scene != NULL) device->SetCamera(scene);
    device->SetZWriteEnable(TRUE);
    device->SetFogEnable(TRUE);
}

void CFarSky::RenderMask(CDX3DDevice* device)
{
    if (m_pPiecesRenderer != NULL) m_pPiecesRenderer->RenderMask(device, 0.0f);
}
