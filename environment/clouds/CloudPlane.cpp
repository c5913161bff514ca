#include "platform/pch.h"

#include "environment/clouds/CloudPlane.h"

#include <algorithm>
#include <cmath>

#include "engine/File.h"
#include "engine/Geometry.h"
#include "engine/device/DX3DDevice.h"
#include "engine/device/PackColor.h"
#include "engine/objects/Camera.h"
#include "engine/objects/ViewFrustum.h"
#include "engine/resources/ResourceManager.h"
#include "engine/texture/Texture.h"
#include "environment/clouds/CloudMath.h"
#include "environment/clouds/CloudPieces.h"

namespace
{
// (grid + 1)^2 vertices must be reachable through 16-bit indices.
const int kMaxPlaneGrid = 254;

float WrapCloudScroll(float s)
{
    if (!std::isfinite(s)) return 0.0f;
    if (s < -1.0f) s = s - floorf(s) - 1.0f;  // into [-1, 0)
    return s;
}
}  // namespace

CCloudPlane::CCloudPlane()
    : m_grid(1), m_repeat(1.0f), m_spacing(1.0f), m_referenceFar(0.0f), m_mode(kPlaneFixed), m_state(kPlaneHidden),
      m_alpha(0.0f), m_visible(0), m_baseHeight(0.0f)
{
    m_origin[0] = m_origin[1] = 0.0f;
    m_scroll[0] = m_scroll[1] = 0.0f;
}

void CCloudPlane::Create(const SCloudPlaneParameters& p)
{
    m_referenceFar = 0.0f;
    m_mode = static_cast<BYTE>(p.mode);
    m_grid = std::min(std::max(p.grid, 1), kMaxPlaneGrid);
    m_spacing = p.size / static_cast<float>(m_grid);
    m_origin[0] = p.originZ;
    m_origin[1] = p.originX;
    m_repeat = p.repeat;
    m_scroll[0] = m_scroll[1] = 0.0f;
    m_state = kPlaneHidden;
    m_alpha = 0.0f;
    m_visible = 0;
}

void CCloudPlane::Show(BOOL immediate)
{
    if (immediate) {
        m_state = kPlaneShown;
        m_alpha = 1.0f;
    } else if (m_state != kPlaneShown) {
        if (m_state == kPlaneHidden) m_alpha = 0.0f;
        m_state = kPlaneFadingIn;
    }
}

void CCloudPlane::Hide(BOOL immediate)
{
    if (immediate) {
        m_state = kPlaneHidden;
        m_alpha = 0.0f;
    } else if (m_state != kPlaneHidden) {
        if (m_state == kPlaneShown) m_alpha = 1.0f;
        m_state = kPlaneFadingOut;
    }
}

void CCloudPlane::Update(const CCamera* camera, const float scroll[2], float dt, BOOL allowFadeOut, float baseHeight)
{
    m_baseHeight = baseHeight;
    if (m_state == kPlaneFadingIn) {
        m_alpha += 0.2f * dt;
        if (m_alpha >= 1.0f) {
            m_alpha = 1.0f;
            m_state = kPlaneShown;
        }
    } else if (m_state == kPlaneFadingOut && allowFadeOut) {
        m_alpha -= 0.2f * dt;
        if (m_alpha <= 0.0f) {
            m_alpha = 0.0f;
            m_state = kPlaneHidden;
            m_scroll[0] = m_scroll[1] = 0.0f;
        }
    }
    if (m_state == kPlaneHidden) return;
    m_scroll[0] -= scroll[0];
    m_scroll[1] -= scroll[1];
    m_scroll[1] = WrapCloudScroll(m_scroll[1]);
    m_scroll[0] = WrapCloudScroll(m_scroll[0]);
    if (camera == NULL) return;
    const float F = camera->GetFar();
    if (m_mode == kPlaneFollow) {
        if (m_referenceFar == 0.0f) m_referenceFar = F;
        if (m_referenceFar != F) m_spacing *= F / m_referenceFar;
    }
    m_referenceFar = F;
    if (m_mode == kPlaneFollow) {
        const float half = static_cast<float>(m_grid) * m_spacing * 0.5f;
        m_origin[0] = camera->GetEye().z - half;
        m_origin[1] = camera->GetEye().x - half;
    }
}

float CCloudPlane::HeightAt(float d) const
{
    const float R = 0.9f * m_referenceFar;
    if (!(R > 0.0f)) return m_baseHeight;
    const float k = 0.12f * R;
    return m_baseHeight + k - (m_baseHeight / k + 1.0f) * (0.1f / R) * d * d;
}

BOOL CCloudPlane::IsVisible(const CViewFrustum& view)
{
    if (m_state == kPlaneHidden) return FALSE;
    const float extent = static_cast<float>(m_grid) * m_spacing;
    const D3DXVECTOR4 minimum(m_origin[1], 0.0f, m_origin[0], 1.0f);
    const D3DXVECTOR4 maximum(m_origin[1] + extent, m_baseHeight + 0.12f * 0.9f * m_referenceFar, m_origin[0] + extent,
                              1.0f);
    m_visible = view.IsWorldBoxVisible(&minimum, &maximum);
    return m_visible;
}

float CCloudPlane::EdgeAlpha(int i, int j) const
{
    const float g = static_cast<float>(m_grid);
    const float a = (static_cast<float>(i) / g - 0.5f) * 2.0f;
    const float b = (static_cast<float>(j) / g - 0.5f) * 2.0f;
    float w = std::min((1.0f - std::min(a * a + b * b, 1.0f)) * 1.5f, 1.0f);
    if (m_state == kPlaneFadingIn || m_state == kPlaneFadingOut) w *= m_alpha;
    return w;
}

BOOL CCloudPlane::BuildVertices(const float camera[2], const CCloudSettings& settings, SCloudVertexPlain* out)
{
    if (m_state == kPlaneHidden || !m_visible || out == NULL) return FALSE;
    const D3DXCOLOR c(CloudClamp01(settings.baseColor.r + settings.lightColor.r),
                      CloudClamp01(settings.baseColor.g + settings.lightColor.g),
                      CloudClamp01(settings.baseColor.b + settings.lightColor.b), 1.0f);
    const float g = static_cast<float>(m_grid);
    int sum = 0;
    for (int i = 0; i <= m_grid; ++i) {
        for (int j = 0; j <= m_grid; ++j) {
            SCloudVertexPlain& v = out[i * (m_grid + 1) + j];
            const float z = m_origin[0] + static_cast<float>(i) * m_spacing;
            const float x = m_origin[1] + static_cast<float>(j) * m_spacing;
            const float dz = z - camera[0], dx = x - camera[1];
            v.x = x;
            v.y = HeightAt(sqrtf(dz * dz + dx * dx));
            v.z = z;
            v.u = (static_cast<float>(j) / g + m_scroll[1]) * m_repeat;
            v.v = (static_cast<float>(i) / g + m_scroll[0]) * m_repeat;
            const float w = EdgeAlpha(i, j);
            v.diffuse = PackColor(c.r, c.g, c.b, w);
            sum += static_cast<int>(v.diffuse >> 24);
        }
    }
    if (sum == 0) {
        m_visible = 0;
        return FALSE;
    }
    return TRUE;
}

int CCloudPlane::WorldToGrid(float value, float origin) const
{
    const float v = (value - origin) / m_spacing;
    if (v == static_cast<float>(m_grid)) return m_grid - 1;
    if (!(fabsf(v) < 1e9f)) return v < 0.0f ? -1 : m_grid;
    return v >= 0.0f ? static_cast<int>(v) : static_cast<int>(v - 1.0f);
}

D3DXVECTOR3 CCloudPlane::GridPoint(int i, int j) const
{
    return D3DXVECTOR3(m_origin[1] + static_cast<float>(j) * m_spacing, 0.0f,
                       m_origin[0] + static_cast<float>(i) * m_spacing);
}

BOOL CCloudPlane::IntersectTriangle(const D3DXVECTOR3& start, const D3DXVECTOR3& end, const int rows[3],
                                    const int columns[3], SCloudPlaneHit* hit) const
{
    // The dome surface is measured from the segment's start (the eye).
    D3DXVECTOR3 p[3];
    for (int k = 0; k < 3; ++k) {
        p[k] = GridPoint(rows[k], columns[k]);
        const float dz = p[k].z - start.z, dx = p[k].x - start.x;
        p[k].y = HeightAt(sqrtf(dz * dz + dx * dx));
    }
    const D3DXVECTOR4 s4(start.x, start.y, start.z, 1.0f), e4(end.x, end.y, end.z, 1.0f);
    const D3DXVECTOR4 a(p[0].x, p[0].y, p[0].z, 1.0f), b(p[1].x, p[1].y, p[1].z, 1.0f), c(p[2].x, p[2].y, p[2].z, 1.0f);
    D3DXVECTOR4 at;
    float t = 0.0f;
    if (SegmentHitsTriangle(&s4, &e4, &a, &b, &c, &at, NULL, &t) == 0) return FALSE;
    const D3DXVECTOR3 point(at.x, at.y, at.z);
    // Barycentric weights from the areas of the sub-triangles.
    D3DXVECTOR3 e1 = p[1] - p[0], e2 = p[2] - p[0], cross;
    D3DXVec3Cross(&cross, &e1, &e2);
    const float total = D3DXVec3Length(&cross);
    float alpha = 0.0f;
    if (total > 0.0f) {
        for (int k = 0; k < 3; ++k) {
            const D3DXVECTOR3 a = p[(k + 1) % 3] - point, b = p[(k + 2) % 3] - point;
            D3DXVECTOR3 c;
            D3DXVec3Cross(&c, &a, &b);
            alpha += D3DXVec3Length(&c) / total * EdgeAlpha(rows[k], columns[k]);
        }
    }
    hit->point = point;
    hit->alpha = alpha;
    hit->t = t;
    return TRUE;
}

BOOL CCloudPlane::IntersectCell(const D3DXVECTOR3& start, const D3DXVECTOR3& end, int row, int column,
                                SCloudPlaneHit* hit) const
{
    // The diagonal the serpentine strip uses: rows walked forward split
    // (i + 1, j)-(i, j + 1), rows walked backward (i, j)-(i + 1, j + 1).
    static const int kForward[2][2][3] = {{{0, 1, 0}, {0, 0, 1}}, {{1, 0, 1}, {0, 1, 1}}};
    static const int kBackward[2][2][3] = {{{0, 1, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}}};
    const int(*split)[2][3] = (row & 1) == 0 ? kForward : kBackward;
    BOOL any = FALSE;
    for (int k = 0; k < 2; ++k) {
        int r[3], c[3];
        for (int n = 0; n < 3; ++n) {
            r[n] = row + split[k][0][n];
            c[n] = column + split[k][1][n];
        }
        SCloudPlaneHit h;
        if (IntersectTriangle(start, end, r, c, &h) && (!any || h.t < hit->t)) {
            *hit = h;
            any = TRUE;
        }
    }
    return any;
}

BOOL CCloudPlane::IntersectSegment(const D3DXVECTOR3& start, const D3DXVECTOR3& end, SCloudPlaneHit* hit) const
{
    if (m_state == kPlaneHidden || !(m_spacing > 0.0f)) return FALSE;
    const float extent = static_cast<float>(m_grid) * m_spacing;
    // Ground pairs (Z, X) in the x and y of the engine's 2D tests.
    const D3DXVECTOR4 s(start.z, start.x, 0.0f, 0.0f), v(end.z - start.z, end.x - start.x, 0.0f, 0.0f);
    const D3DXVECTOR4 lo(m_origin[0], m_origin[1], 0.0f, 0.0f), hi(m_origin[0] + extent, m_origin[1] + extent, 0.0f, 0.0f);
    if (!SegmentHitsRect(&s, &v, &lo, &hi)) return FALSE;
    // The end must lie above the dome surface.
    if (HeightAt(sqrtf(v.x * v.x + v.y * v.y)) > end.y) return FALSE;
    // The cells under the ground projection; of the triangles hit there, the
    // first along the segment counts.
    const D3DXVECTOR4 a = s, b = s + v;
    const int r0 = std::min(std::max(WorldToGrid(std::min(a.x, b.x), m_origin[0]), 0), m_grid - 1);
    const int r1 = std::min(std::max(WorldToGrid(std::max(a.x, b.x), m_origin[0]), 0), m_grid - 1);
    const int c0 = std::min(std::max(WorldToGrid(std::min(a.y, b.y), m_origin[1]), 0), m_grid - 1);
    const int c1 = std::min(std::max(WorldToGrid(std::max(a.y, b.y), m_origin[1]), 0), m_grid - 1);
    SCloudPlaneHit found;
    BOOL any = FALSE;
    for (int row = r0; row <= r1; ++row) {
        for (int column = c0; column <= c1; ++column) {
            const D3DXVECTOR4 cellLo(m_origin[0] + row * m_spacing, m_origin[1] + column * m_spacing, 0.0f, 0.0f);
            const D3DXVECTOR4 cellHi(cellLo.x + m_spacing, cellLo.y + m_spacing, 0.0f, 0.0f);
            if (!SegmentHitsRect(&s, &v, &cellLo, &cellHi)) continue;
            SCloudPlaneHit h;
            if (IntersectCell(start, end, row, column, &h) && (!any || h.t < found.t)) {
                found = h;
                any = TRUE;
            }
        }
    }
    if (!any || !(found.alpha > 0.0f)) return FALSE;
    if (hit != NULL) *hit = found;
    return TRUE;
}

// --- renderer -------------------------------------------------------------------

void BuildCloudPlaneIndices(int grid, WORD* out)
{
    const int w = grid + 1;
    int n = 0;
    for (int r = 0; r < grid; r += 2) {
        for (int c = 0; c <= grid; ++c) {
            out[n++] = static_cast<WORD>(r * w + c);
            out[n++] = static_cast<WORD>((r + 1) * w + c);
        }
        if (r + 1 < grid) {
            for (int c = grid; c >= 0; --c) {
                out[n++] = static_cast<WORD>((r + 1) * w + c);
                out[n++] = static_cast<WORD>((r + 2) * w + c);
            }
        }
    }
}

CCloudPlaneRenderer::CCloudPlaneRenderer()
    : m_pIndexBuffer(NULL), m_pVertexBuffer(NULL), m_written(0), m_grid(0), m_pTexture(NULL), m_pSettings(NULL)
{
}

CCloudPlaneRenderer::~CCloudPlaneRenderer()
{
    Release();
}

void CCloudPlaneRenderer::ReleaseBuffers()
{
    if (m_pIndexBuffer != NULL) m_pIndexBuffer->Release();
    if (m_pVertexBuffer != NULL) m_pVertexBuffer->Release();
    m_pIndexBuffer = NULL;
    m_pVertexBuffer = NULL;
    m_written = 0;
}

void CCloudPlaneRenderer::Release()
{
    ReleaseBuffers();
    if (m_pTexture != NULL) C3DResource::Release(m_pTexture);
    m_pTexture = NULL;
    m_planes.clear();
    m_grid = 0;
    m_pSettings = NULL;
}

void CCloudPlaneRenderer::OnLostDevice(CDX3DDevice* device)
{
    (void)device;
    ReleaseBuffers();
}

BOOL CCloudPlaneRenderer::OnResetDevice(CDX3DDevice* device)
{
    if (m_planes.empty()) return TRUE;
    return CreateBuffers(device);
}

void CCloudPlaneRenderer::OnDestroyDevice(CDX3DDevice* device)
{
    OnLostDevice(device);
}

BOOL CCloudPlaneRenderer::Create(CDX3DDevice* device, IResourceCreator* creator, const CCloudSettings* settings,
                                 const char* path, CCloudPlane* const* planes, int count)
{
    Release();
    if (planes == NULL || count <= 0) return TRUE;
    m_pSettings = settings;
    m_planes.assign(planes, planes + count);
    m_grid = m_planes[0] != NULL ? m_planes[0]->GetGrid() : 1;
    if (creator == NULL || path == NULL) return FALSE;
    CWinFile file;
    if (!file.Open(path)) return FALSE;
    C3DResource* resource = creator->Create(&file);
    if (resource == NULL) return FALSE;
    m_pTexture = static_cast<CDXTexture*>(resource->CastTo(CDXTexture::s_typeId));
    if (m_pTexture == NULL) {
        C3DResource::Release(resource);
        return FALSE;
    }
    return CreateBuffers(device);
}

BOOL CCloudPlaneRenderer::CreateBuffers(CDX3DDevice* device)
{
    ReleaseBuffers();
    if (device == NULL || device->GetD3DDevice() == NULL || m_planes.empty()) return FALSE;
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    const UINT vertices = static_cast<UINT>((m_grid + 1) * (m_grid + 1));
    const UINT count = static_cast<UINT>(m_planes.size());
    if (FAILED(d3d->CreateVertexBuffer(count * vertices * sizeof(SCloudVertexPlain),
                                       D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, kCloudPlainFVF, D3DPOOL_DEFAULT,
                                       &m_pVertexBuffer, NULL))) {
        m_pVertexBuffer = NULL;
        return FALSE;
    }
    m_pIndexBuffer = device->CreateIndexBuffer(static_cast<UINT>(GetIndexCount()) * sizeof(WORD), D3DUSAGE_WRITEONLY,
                                               D3DFMT_INDEX16, D3DPOOL_DEFAULT);
    if (m_pIndexBuffer == NULL) {
        ReleaseBuffers();
        return FALSE;
    }
    void* p = NULL;
    if (FAILED(m_pIndexBuffer->Lock(0, 0, &p, 0)) || p == NULL) {
        ReleaseBuffers();
        return FALSE;
    }
    BuildCloudPlaneIndices(m_grid, static_cast<WORD*>(p));
    m_pIndexBuffer->Unlock();
    return TRUE;
}

void CCloudPlaneRenderer::Fill(CDX3DDevice* device)
{
    m_written = 0;
    if (m_pSettings == NULL || m_pVertexBuffer == NULL || device == NULL || device->GetCamera() == NULL) return;
    const CCamera* camera = device->GetCamera();
    const float ground[2] = {camera->GetEye().z, camera->GetEye().x};
    const int vertices = (m_grid + 1) * (m_grid + 1);
    BYTE* locked = NULL;
    for (CCloudPlane* plane : m_planes) {
        // Every plane of the list shares the first one's grid.
        if (plane == NULL || plane->GetGrid() != m_grid || !plane->IsVisible(device->GetViewFrustum())) continue;
        if (locked == NULL) {
            void* p = NULL;
            if (FAILED(m_pVertexBuffer->Lock(0, 0, &p, D3DLOCK_DISCARD)) || p == NULL) return;
            locked = static_cast<BYTE*>(p);
        }
        SCloudVertexPlain* out = reinterpret_cast<SCloudVertexPlain*>(locked) + m_written * vertices;
        if (plane->BuildVertices(ground, *m_pSettings, out)) ++m_written;
    }
    if (locked != NULL) m_pVertexBuffer->Unlock();
}

void CCloudPlaneRenderer::Draw(CDX3DDevice* device)
{
    const UINT vertices = static_cast<UINT>((m_grid + 1) * (m_grid + 1));
    for (int p = 0; p < m_written; ++p) {
        device->SetIndices(m_pIndexBuffer);
        device->SetStreamSource(0, m_pVertexBuffer, sizeof(SCloudVertexPlain));
        device->DrawIndexedPrimitive(D3DPT_TRIANGLESTRIP, static_cast<INT>(p * vertices), 0, vertices, 0,
                                     static_cast<UINT>(GetStripTriangles()));
    }
}

static D3DXMATRIX CloudIdentity()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

void CCloudPlaneRenderer::Render(CDX3DDevice* device)
{
    if (device == NULL || m_pTexture == NULL || m_pIndexBuffer == NULL || m_written <= 0) return;
    device->SetZEnable(FALSE);
    device->SetZWriteEnable(FALSE);
    device->SetLightingEnable(FALSE);
    device->SetWorldMatrix(CloudIdentity(), 0);
    device->SetCullMode(D3DCULL_NONE);
    device->SetAlphaBlendEnable(TRUE);
    device->SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    m_pTexture->SetToDevice(device, 0, 0, 0);
    SetCloudFilters(device, 0);
    device->SetFVF(kCloudPlainFVF);
    Draw(device);
    device->SetLightingEnable(TRUE);
    device->SetZWriteEnable(TRUE);
    device->SetZEnable(TRUE);
}

void CCloudPlaneRenderer::RenderMask(CDX3DDevice* device, float alphaRef)
{
    if (device == NULL || m_pTexture == NULL || m_pIndexBuffer == NULL || m_written <= 0) return;
    device->SetLightingEnable(FALSE);
    device->SetColorOp(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT);
    device->SetAlphaTestEnable(TRUE);
    device->SetAlphaFunc(D3DCMP_GREATER, alphaRef);
    device->SetWorldMatrix(CloudIdentity(), 0);
    device->SetCullMode(D3DCULL_NONE);
    device->SetAlphaBlendEnable(TRUE);
    device->SetBlendFunc(D3DBLEND_ZERO, D3DBLEND_ONE);
    m_pTexture->SetToDevice(device, 0, 0, 0);
    device->SetFVF(kCloudPlainFVF);
    Draw(device);
    device->SetLightingEnable(TRUE);
    device->SetColorOp(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT);
    device->SetAlphaTestEnable(FALSE);
    device->SetAlphaFunc(D3DCMP_GREATER, 0.0f);
}
