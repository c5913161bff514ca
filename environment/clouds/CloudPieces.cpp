#include "platform/pch.h"

#include "environment/clouds/CloudPieces.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/File.h"
#include "engine/device/DX3DDevice.h"
#include "engine/device/PackColor.h"
#include "engine/objects/Camera.h"
#include "engine/objects/EngineMath.h"
#include "engine/resources/ResourceManager.h"
#include "engine/texture/Texture.h"
#include "environment/clouds/CloudMath.h"
#include "environment/clouds/CloudTextureFile.h"

namespace
{
float g_cloudShadeFactor = 0.1f;

int RandomAtlasCell(int cells)
{
    int cell = static_cast<int>(static_cast<float>(rand()) * static_cast<float>(cells) / 32767.0f);
    return std::min(cell, cells - 1);
}

BYTE CloudAlphaByte(float alpha)
{
    return static_cast<BYTE>(static_cast<int>(alpha * 255.0f) & 0xFF);
}

const UINT kCloudPlainStride = sizeof(SCloudVertexPlain);
const UINT kCloudLitStride = sizeof(SCloudVertexLit);
static_assert(sizeof(SCloudVertexPlain) == 24, "a plain cloud vertex is 24 bytes");
static_assert(sizeof(SCloudVertexLit) == 28, "a lit cloud vertex is 28 bytes");
// Six vertices of a quad from its corners c0..c3.
const int kCloudQuadOrder[6] = {0, 1, 2, 2, 1, 3};
}  // namespace

CCloudSettings::CCloudSettings()
    : lightDirection(0.0f, -1.0f, 0.0f, 0.0f), lightColor(0.5f, 0.5f, 0.5f, 1.0f), baseColor(0.5f, 0.5f, 0.5f, 1.0f),
      g(0.0f), dot3(1.0f), shade(1.0f), lit(0)
{
}

float GetCloudShadeFactor()
{
    return g_cloudShadeFactor;
}

void SetCloudShadeFactor(float factor)
{
    g_cloudShadeFactor = factor;
}

BOOL IsQuadVisible(const D3DXMATRIX& m, const D3DXVECTOR4 points[4])
{
    D3DXVECTOR4 p[4];
    for (int i = 0; i < 4; ++i) D3DXVec4Transform(&p[i], &points[i], &m);
    for (int axis = 0; axis < 3; ++axis) {
        int below = 0, above = 0;
        for (int i = 0; i < 4; ++i) {
            const float v = (&p[i].x)[axis];
            if (v < -p[i].w) ++below;
            if (v > p[i].w) ++above;
        }
        if (below == 4 || above == 4) return FALSE;
    }
    return TRUE;
}

// --- atlas ----------------------------------------------------------------------

CCloudAtlas::CCloudAtlas() : texture(NULL), columns(1), rows(1) {}

CCloudAtlas::~CCloudAtlas()
{
    Release();
}

void CCloudAtlas::Release()
{
    if (texture != NULL) C3DResource::Release(texture);
    texture = NULL;
    columns = rows = 1;
}

static CDXTexture* CreateCloudTexture(IResourceCreator* creator, IFile* file)
{
    if (creator == NULL) return NULL;
    C3DResource* resource = creator->Create(file);
    if (resource == NULL) return NULL;
    CDXTexture* texture = static_cast<CDXTexture*>(resource->CastTo(CDXTexture::s_typeId));
    if (texture == NULL) C3DResource::Release(resource);
    return texture;
}

BOOL CCloudAtlas::LoadRecord(IResourceCreator* creator, IFile* file, UINT index)
{
    Release();
    SCloudAtlasRecord record;
    if (!ReadCloudAtlasRecord(file, index, &record)) return FALSE;
    CPartialFile window(file, record.textureOffset, record.textureSize);
    texture = CreateCloudTexture(creator, &window);
    if (texture == NULL) return FALSE;
    columns = record.columns;
    rows = record.rows;
    return TRUE;
}

BOOL CCloudAtlas::LoadWhole(IResourceCreator* creator, IFile* file)
{
    Release();
    if (file == NULL || !file->SeekToBegin()) return FALSE;
    texture = CreateCloudTexture(creator, file);
    return texture != NULL;
}

SCloudUV CCloudAtlas::GetCellUV(int cell) const
{
    const float du = 1.0f / static_cast<float>(columns);
    const float dv = 1.0f / static_cast<float>(rows);
    SCloudUV uv;
    uv.umin = static_cast<float>(cell % columns) * du;
    uv.vmin = static_cast<float>(cell / columns) * dv;
    uv.umax = uv.umin + du;
    uv.vmax = uv.vmin + dv;
    return uv;
}

// --- pieces ---------------------------------------------------------------------

SCloudPiece::SCloudPiece() : angle(0.0f), density(0.2f), alpha(0.0f), cell(0), state(kPieceDead), visible(0)
{
    position[0] = position[1] = 0.0f;
    SetHalfSize(50.0f);
}

void SCloudPiece::SetHalfSize(float h)
{
    const float s = sinf(angle), c = cosf(angle);
    offsets[0] = h * (s + c);
    offsets[1] = h * (c - s);
    offsets[2] = h * (s - c);
    offsets[3] = h * (c + s);
}

void SCloudPiece::Scatter(const SCloudDisc& disc, float size, float density_, int cells)
{
    const float first = CloudRand01() - 0.5f;
    float dz = CloudRand01() - 0.5f, dx = first;
    CloudNormalise2(dz, dx);
    const float distance = static_cast<float>(rand()) * disc.fadeEnd / 32767.0f;
    position[0] = disc.centre[0] + distance * dz;
    position[1] = disc.centre[1] + distance * dx;
    cell = RandomAtlasCell(cells);
    density = CloudClamp01(density_);
    SetHalfSize(fabsf((0.5f * density + 0.5f) * disc.radius * size * 0.5f));
    state = kPieceDead;
    alpha = 0.0f;
}

void SCloudPiece::PlaceToward(const SCloudDisc& disc, const float anchor[2])
{
    float a = CloudRand01() - 0.5f;
    float b = CloudRand01() - 0.5f;
    if (a * anchor[1] + b * anchor[0] < 0.0f) {
        a = -a;
        b = -b;
    }
    CloudNormalise2(b, a);
    const float distance = static_cast<float>(rand()) * disc.fadeEnd / 32767.0f;
    position[0] = disc.centre[0] + distance * b;
    position[1] = disc.centre[1] + distance * a;
}

void SCloudPiece::ScatterToward(const SCloudDisc& disc, float size, float density_, int cells, const float anchor[2])
{
    PlaceToward(disc, anchor);
    cell = RandomAtlasCell(cells);
    density = CloudClamp01(density_);
    SetHalfSize(fabsf((0.5f * density + 0.5f) * disc.radius * size * 0.5f));
    state = kPieceDead;
    alpha = 0.0f;
}

BOOL SCloudPiece::ComputeCorners(const D3DXMATRIX& viewProj, const float camera[2], const SCloudDisc& disc,
                                 float baseHeight, D3DXVECTOR4 corners[4], float alphas[4], float relative[4][2])
{
    if (state == kPieceDead) return FALSE;
    const float dz = position[0] - disc.centre[0], dx = position[1] - disc.centre[1];
    const float d = sqrtf(dz * dz + dx * dx);
    float fade = 1.0f;
    if (d > disc.fadeStart) fade = 1.0f - (d - disc.fadeStart) / (disc.fadeEnd - disc.fadeStart);
    if (!(fade > 0.0f)) {
        if (state != kPieceFadingIn) {
            state = kPieceDead;
            alpha = 0.0f;
            return FALSE;
        }
        fade = 0.0f;
    }
    const float a = alpha * fade;
    if (a == 0.0f) {
        visible = 0;
        return FALSE;
    }
    const float rz = position[0] - camera[0], rx = position[1] - camera[1];
    relative[0][0] = rz - offsets[0];
    relative[0][1] = rx - offsets[1];
    relative[1][0] = rz - offsets[2];
    relative[1][1] = rx - offsets[3];
    relative[2][0] = rz + offsets[2];
    relative[2][1] = rx + offsets[3];
    relative[3][0] = rz + offsets[0];
    relative[3][1] = rx + offsets[1];
    const float R = 0.9f * disc.radius;
    const float R2 = R * R;
    for (int i = 0; i < 4; ++i) {
        float z = relative[i][0], x = relative[i][1];
        const float r2 = z * z + x * x;
        float h = (1.0f - r2 / R2) * 0.1f * R + density * 0.08f * R;
        if (r2 >= R2) {
            const float s = R / sqrtf(r2);
            z *= s;
            x *= s;
            h *= s;
        }
        corners[i] = D3DXVECTOR4(camera[1] + x, h + baseHeight, camera[0] + z, 1.0f);
    }
    visible = IsQuadVisible(viewProj, corners);
    if (!visible) return FALSE;
    int sum = 0;
    for (int i = 0; i < 4; ++i) {
        const float r = sqrtf(relative[i][0] * relative[i][0] + relative[i][1] * relative[i][1]);
        if (r >= 0.9f * disc.radius) {
            alphas[i] = 0.0f;
        } else if (r <= 0.75f * disc.radius) {
            alphas[i] = a;
        } else {
            const float t = (r - 0.75f * disc.radius) / (0.15f * disc.radius);
            alphas[i] = a * (1.0f - t * t);
        }
        sum += CloudAlphaByte(alphas[i]);
    }
    if (sum == 0) {
        visible = 0;
        return FALSE;
    }
    return TRUE;
}

D3DXCOLOR CloudCornerColor(const CCloudSettings& settings, const D3DXVECTOR3& v, float density)
{
    const D3DXVECTOR3 l(settings.lightDirection.x, settings.lightDirection.y, settings.lightDirection.z);
    const float cosine = D3DXVec3Dot(&l, &v);
    const float g = settings.g;
    const float denominator = powf(1.0f + g * g - 2.0f * g * cosine, 1.5f);
    float phase = denominator > 0.0f ? (1.0f - g) * (1.0f - g) / denominator : 1.0f;
    if (!(phase <= 1.0f)) phase = 1.0f;
    const float t = 1.0f - (1.0f - density) * GetCloudShadeFactor() * settings.shade * phase;
    D3DXCOLOR c = settings.baseColor + settings.lightColor * t;
    c.r = CloudClamp01(c.r);
    c.g = CloudClamp01(c.g);
    c.b = CloudClamp01(c.b);
    c.a = CloudClamp01(c.a);
    return c;
}

static D3DXVECTOR3 CloudViewOfCorner(const float relative[2], float height)
{
    D3DXVECTOR3 v(-relative[1], -height, -relative[0]);
    D3DXVec3Normalize(&v, &v);
    return v;
}

static DWORD CloudCornerDiffuse(const CCloudSettings& settings, const D3DXVECTOR3& v, float density, float alpha)
{
    const D3DXCOLOR c = CloudCornerColor(settings, v, density);
    return PackColor(c.r, c.g, c.b, alpha);
}

static void CloudCornerUV(const SCloudUV& uv, int corner, float& u, float& v)
{
    u = corner < 2 ? uv.umin : uv.umax;
    v = corner == 0 || corner == 2 ? uv.vmin : uv.vmax;
}

BOOL SCloudPiece::BuildPlainQuad(const D3DXMATRIX& viewProj, const float camera[2], const SCloudDisc& disc,
                                 const CCloudAtlas& atlas, const CCloudSettings& settings, SCloudVertexPlain* out,
                                 float baseHeight)
{
    D3DXVECTOR4 corners[4];
    float alphas[4];
    float relative[4][2];
    if (!ComputeCorners(viewProj, camera, disc, baseHeight, corners, alphas, relative)) return FALSE;
    const SCloudUV uv = atlas.GetCellUV(cell);
    SCloudVertexPlain v[4];
    for (int i = 0; i < 4; ++i) {
        v[i].x = corners[i].x;
        v[i].y = corners[i].y;
        v[i].z = corners[i].z;
        v[i].diffuse = CloudCornerDiffuse(settings, CloudViewOfCorner(relative[i], corners[i].y), density, alphas[i]);
        CloudCornerUV(uv, i, v[i].u, v[i].v);
    }
    for (int k = 0; k < 6; ++k) out[k] = v[kCloudQuadOrder[k]];
    return TRUE;
}

// The light vector for the dot-3 stage, in the piece's frame.
static DWORD CloudLitSpecular(const CCloudSettings& settings, const D3DXVECTOR3& view, float angle, float alpha)
{
    const float s = settings.dot3;
    if (s == 0.0f) return (static_cast<DWORD>(CloudAlphaByte(alpha)) << 24) | 0x7F7F7F;
    const D3DXVECTOR4 from(view.x, view.y, view.z, 0.0f);
    const D3DXVECTOR4 down(0.0f, -1.0f, 0.0f, 0.0f);
    D3DXQUATERNION q;
    QuaternionFromVectors(&q, &from, &down);
    D3DXVECTOR4 l;
    VectorRotateQuaternion(&l, &q, &settings.lightDirection);
    float x = l.x, z = l.z;
    CloudNormalise2(x, z);
    const float c = cosf(angle), sn = sinf(angle);
    const float red = (-(x * c + z * sn) * s + 1.0f) / 2.0f;
    const float green = (-(z * c - x * sn) * s + 1.0f) / 2.0f;
    const float blue = ((0.5f * l.y + 0.5f) * s + 1.0f) / 2.0f;
    return PackColor(red, green, blue, alpha);
}

BOOL SCloudPiece::BuildLitQuad(const D3DXMATRIX& viewProj, const float camera[2], const SCloudDisc& disc,
                               const CCloudAtlas& atlas, const CCloudSettings& settings, SCloudVertexLit* out,
                               float baseHeight)
{
    D3DXVECTOR4 corners[4];
    float alphas[4];
    float relative[4][2];
    if (!ComputeCorners(viewProj, camera, disc, baseHeight, corners, alphas, relative)) return FALSE;
    const SCloudUV uv = atlas.GetCellUV(cell);
    SCloudVertexLit v[4];
    for (int i = 0; i < 4; ++i) {
        const D3DXVECTOR3 view = CloudViewOfCorner(relative[i], corners[i].y);
        v[i].x = corners[i].x;
        v[i].y = corners[i].y;
        v[i].z = corners[i].z;
        v[i].diffuse = CloudCornerDiffuse(settings, view, density, alphas[i]);
        v[i].specular = CloudLitSpecular(settings, view, angle, alphas[i]);
        CloudCornerUV(uv, i, v[i].u, v[i].v);
    }
    for (int k = 0; k < 6; ++k) out[k] = v[kCloudQuadOrder[k]];
    return TRUE;
}

// --- operator -------------------------------------------------------------------

CCloudPiecesOperator::CCloudPiecesOperator()
    : m_pieceSize(0.3f), m_follow(FALSE), m_written(0), m_target(0), m_live(0), m_pRenderer(NULL)
{
    m_disc.fadeStart = m_disc.fadeEnd = m_disc.radius = 0.0f;
    m_disc.centre[0] = m_disc.centre[1] = 0.0f;
}

CCloudPiecesOperator::~CCloudPiecesOperator() {}

BOOL CCloudPiecesOperator::Create(int count, float pieceSize, const SCloudDisc& disc, CCloudPiecesRenderer* renderer,
                                  BOOL follow)
{
    m_pieces.clear();
    m_disc = disc;
    m_pieceSize = pieceSize;
    m_follow = follow;
    m_pRenderer = renderer;
    m_written = m_target = m_live = 0;
    if (renderer == NULL || !(pieceSize > 0.0f) || count < 0) return FALSE;
    m_pieces.assign(static_cast<size_t>(count), SCloudPiece());
    return TRUE;
}

BOOL CCloudPiecesOperator::CreateDisc(int count, float pieceSize, float r, CCloudPiecesRenderer* renderer)
{
    SCloudDisc disc;
    disc.fadeStart = r;
    disc.fadeEnd = 1.42f * r;
    disc.radius = r;
    disc.centre[0] = disc.centre[1] = 0.0f;
    return Create(count, pieceSize, disc, renderer, TRUE);
}

void CCloudPiecesOperator::Regenerate(const SCloudDisc* disc, const float* anchor)
{
    if (disc != NULL) m_disc = *disc;
    if (m_pieces.empty() || m_pRenderer == NULL) return;
    m_written = m_live = 0;
    for (SCloudPiece& p : m_pieces) {
        p.state = kPieceDead;
        p.alpha = 0.0f;
    }
    // Densities drawn and sorted largest first.
    std::vector<float> densities;
    densities.reserve(m_pieces.size());
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        densities.push_back(CloudRand01());
        for (size_t j = densities.size() - 1; j > 0 && densities[j] > densities[j - 1]; --j)
            std::swap(densities[j], densities[j - 1]);
    }
    const int cells = m_pRenderer->GetAtlas().GetCellCount();
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        SCloudPiece& p = m_pieces[i];
        if (anchor != NULL)
            p.ScatterToward(m_disc, m_pieceSize, densities[i], cells, anchor);
        else
            p.Scatter(m_disc, m_pieceSize, densities[i], cells);
        if (static_cast<int>(i) < m_target) {
            p.state = kPieceShown;
            p.alpha = 1.0f;
            ++m_live;
        }
    }
}

void CCloudPiecesOperator::Update(float dt, const CCamera* camera, const float wind[2], const float anchor[2])
{
    if (m_pieces.empty()) return;
    float shift[2] = {0.0f, 0.0f};
    if (camera != NULL) {
        const float F = camera->GetFar();
        const float ground[2] = {camera->GetEye().z, camera->GetEye().x};
        if (m_disc.radius != F && m_disc.radius != 0.0f) {
            const float ratio = F / m_disc.radius;
            for (SCloudPiece& p : m_pieces) {
                if (m_follow) {
                    p.position[0] = (p.position[0] - ground[0]) * ratio + ground[0];
                    p.position[1] = (p.position[1] - ground[1]) * ratio + ground[1];
                }
                for (float& o : p.offsets) o *= ratio;
            }
            if (m_follow) {
                m_disc.fadeStart *= ratio;
                m_disc.fadeEnd *= ratio;
            }
        }
        m_disc.radius = F;
        if (m_follow) {
            shift[0] = ground[0] - m_disc.centre[0];
            shift[1] = ground[1] - m_disc.centre[1];
            m_disc.centre[0] = ground[0];
            m_disc.centre[1] = ground[1];
        }
    }
    const int count = static_cast<int>(m_pieces.size());
    if (m_live > m_target || CloudRand01() > 0.95f) {
        const int index = std::min(static_cast<int>(static_cast<float>(rand()) * count / 32767.0f), count - 1);
        SCloudPiece& p = m_pieces[index];
        if (p.state == kPieceShown) p.alpha = 1.0f;
        if (p.state != kPieceDead) p.state = kPieceFadingOut;
    }
    int running = m_live;
    m_live = 0;
    for (SCloudPiece& p : m_pieces) {
        const BOOL wasDead = p.state == kPieceDead;
        if (wasDead && running < m_target) {
            p.PlaceToward(m_disc, anchor);
            p.state = kPieceFadingIn;
            p.alpha = 0.0f;
        }
        if (p.state != kPieceDead) {
            const float k = 0.4f * p.density + 0.6f;
            p.position[0] += wind[0] * k;
            p.position[1] += wind[1] * k;
            if (p.state == kPieceFadingIn) {
                p.alpha += 0.03f * dt;
                if (p.alpha >= 1.0f) {
                    p.state = kPieceShown;
                    p.alpha = 1.0f;
                }
            } else if (p.state == kPieceFadingOut) {
                p.alpha -= 0.03f * dt;
                if (p.alpha <= 0.0f) {
                    p.state = kPieceDead;
                    p.alpha = 0.0f;
                }
            }
        }
        p.position[0] += shift[0];
        p.position[1] += shift[1];
        if (p.state != kPieceDead) {
            ++m_live;
            if (wasDead) ++running;
        } else if (!wasDead) {
            --running;
        }
    }
}

void CCloudPiecesOperator::WriteVertices(CDX3DDevice* device, float baseHeight)
{
    m_written = 0;
    if (m_pieces.empty() || m_pRenderer == NULL || m_pRenderer->GetSettings() == NULL || device == NULL) return;
    const CCamera* camera = device->GetCamera();
    if (camera == NULL) return;
    const int triangles = 2 * static_cast<int>(m_pieces.size());
    const BOOL lit = m_pRenderer->IsLitMode();
    SCloudVertexPlain* plain = lit ? NULL : m_pRenderer->ReservePlain(triangles);
    SCloudVertexLit* litOut = lit ? m_pRenderer->ReserveLit(triangles) : NULL;
    if (plain == NULL && litOut == NULL) return;
    const float ground[2] = {camera->GetEye().z, camera->GetEye().x};
    const D3DXMATRIX& viewProj = device->GetViewFrustum().m_viewProj;
    const CCloudAtlas& atlas = m_pRenderer->GetAtlas();
    const CCloudSettings& settings = *m_pRenderer->GetSettings();
    for (SCloudPiece& p : m_pieces) {
        const BOOL ok = lit ? p.BuildLitQuad(viewProj, ground, m_disc, atlas, settings, litOut + 6 * m_written, baseHeight)
                            : p.BuildPlainQuad(viewProj, ground, m_disc, atlas, settings, plain + 6 * m_written, baseHeight);
        if (ok) ++m_written;
    }
    if (m_pRenderer->IsLocked()) m_pRenderer->Commit(2 * m_written);
}

// --- renderer -------------------------------------------------------------------

CCloudPiecesRenderer::CCloudPiecesRenderer()
    : m_pSettings(NULL), m_pVertexBuffer(NULL), m_dynamic(TRUE), m_pLocked(NULL), m_written(0), m_capacity(0),
      m_mode(0), m_pDevice(NULL)
{
}

CCloudPiecesRenderer::~CCloudPiecesRenderer()
{
    if (m_pLocked != NULL) Unlock();
    if (m_pVertexBuffer != NULL) m_pVertexBuffer->Release();
    m_pVertexBuffer = NULL;
    m_atlas.Release();
}

void CCloudPiecesRenderer::OnLostDevice(CDX3DDevice* device)
{
    (void)device;
    if (m_pLocked != NULL) Unlock();
    if (m_pVertexBuffer != NULL) m_pVertexBuffer->Release();
    m_pVertexBuffer = NULL;
    m_written = 0;
}

BOOL CCloudPiecesRenderer::OnResetDevice(CDX3DDevice* device)
{
    return CreateVertexBuffer(device);
}

void CCloudPiecesRenderer::OnDestroyDevice(CDX3DDevice* device)
{
    OnLostDevice(device);
}

void CCloudPiecesRenderer::ReleaseAll()
{
    OnLostDevice(NULL);
    m_atlas.Release();
    m_capacity = 0;
}

void CCloudPiecesRenderer::Fill(CDX3DDevice* device)
{
    (void)device;
}

BOOL CCloudPiecesRenderer::CreateFromFile(CDX3DDevice* device, IResourceCreator* creator, int capacity,
                                          const CCloudSettings* settings, const char* path, UINT index, BOOL dynamic)
{
    CWinFile file;
    if (path == NULL || !file.Open(path)) return FALSE;
    return Init(device, creator, capacity, settings, &file, index, dynamic);
}

BOOL CCloudPiecesRenderer::Init(CDX3DDevice* device, IResourceCreator* creator, int capacity,
                                const CCloudSettings* settings, IFile* file, UINT index, BOOL dynamic)
{
    m_pDevice = device;
    m_dynamic = dynamic;
    m_capacity = capacity;
    m_pSettings = settings;
    m_written = 0;
    m_pLocked = NULL;
    if (settings == NULL) {
        if (m_mode != 0 && m_pVertexBuffer != NULL) {
            m_mode = 0;
            CreateVertexBuffer(device);
        }
        m_mode = 0;
    } else {
        SelectMode(device, settings->lit);
    }
    if (!CreateVertexBuffer(device)) return FALSE;
    return m_atlas.LoadRecord(creator, file, index);
}

void CCloudPiecesRenderer::SelectMode(CDX3DDevice* device, DWORD lit)
{
    int mode = 0;
    if (lit != 0 && device != NULL) {
        const D3DCAPS9& caps = device->GetCaps();
        if (caps.TextureOpCaps & D3DTEXOPCAPS_MULTIPLYADD)
            mode = 2;
        else if (caps.MaxTextureBlendStages >= 3)
            mode = 1;
    }
    const BOOL familyChanged = (mode != 0) != (m_mode != 0);
    m_mode = mode;
    if (familyChanged && m_pVertexBuffer != NULL) CreateVertexBuffer(device);
}

UINT CCloudPiecesRenderer::VertexStride() const
{
    return m_mode == 0 ? kCloudPlainStride : kCloudLitStride;
}

BOOL CCloudPiecesRenderer::CreateVertexBuffer(CDX3DDevice* device)
{
    if (m_pLocked != NULL) Unlock();
    if (m_pVertexBuffer != NULL) m_pVertexBuffer->Release();
    m_pVertexBuffer = NULL;
    m_pLocked = NULL;
    m_written = 0;
    if (device == NULL || device->GetD3DDevice() == NULL) return FALSE;
    m_pDevice = device;
    // The counts come from data files: a buffer beyond this is refused.
    if (m_capacity <= 0 || m_capacity > kMaxCloudTriangles) return FALSE;
    const UINT length = static_cast<UINT>(m_capacity) * 3 * VertexStride();
    const DWORD usage = D3DUSAGE_WRITEONLY | (m_dynamic ? D3DUSAGE_DYNAMIC : 0);
    const DWORD fvf = m_mode == 0 ? kCloudPlainFVF : kCloudLitFVF;
    if (FAILED(device->GetD3DDevice()->CreateVertexBuffer(length, usage, fvf, D3DPOOL_DEFAULT, &m_pVertexBuffer, NULL))) {
        m_pVertexBuffer = NULL;
        return FALSE;
    }
    Fill(device);
    return TRUE;
}

BOOL CCloudPiecesRenderer::Lock()
{
    m_written = 0;
    m_pLocked = NULL;
    if (m_pVertexBuffer == NULL) return FALSE;
    void* p = NULL;
    if (FAILED(m_pVertexBuffer->Lock(0, 0, &p, m_dynamic ? D3DLOCK_DISCARD : 0)) || p == NULL) return FALSE;
    m_pLocked = static_cast<BYTE*>(p);
    return TRUE;
}

void CCloudPiecesRenderer::Unlock()
{
    if (m_pLocked == NULL) return;
    m_pLocked = NULL;
    if (m_pVertexBuffer != NULL) m_pVertexBuffer->Unlock();
}

SCloudVertexPlain* CCloudPiecesRenderer::ReservePlain(int triangles)
{
    if (m_mode != 0 || m_pVertexBuffer == NULL || m_pLocked == NULL || triangles < 0 ||
        triangles > m_capacity - m_written)
        return NULL;
    return reinterpret_cast<SCloudVertexPlain*>(m_pLocked) + 3 * m_written;
}

SCloudVertexLit* CCloudPiecesRenderer::ReserveLit(int triangles)
{
    if (m_mode == 0 || m_pVertexBuffer == NULL || m_pLocked == NULL || triangles < 0 ||
        triangles > m_capacity - m_written)
        return NULL;
    return reinterpret_cast<SCloudVertexLit*>(m_pLocked) + 3 * m_written;
}

void CCloudPiecesRenderer::Commit(int triangles)
{
    if (m_pVertexBuffer == NULL || m_pLocked == NULL || triangles < 0) return;
    if (triangles <= m_capacity - m_written) m_written += triangles;
}

// Filtering of the cloud textures on a stage: set every time, so that a
// reset device draws them as before.
void SetCloudFilters(CDX3DDevice* device, UINT stage)
{
    device->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(stage, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
}

static D3DXMATRIX CloudWorldMatrix(CDX3DDevice* device, BOOL dynamic)
{
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    const CCamera* camera = device->GetCamera();
    if (!dynamic && camera != NULL) {
        world._41 = camera->GetEye().x;
        world._43 = camera->GetEye().z;
    }
    return world;
}

void CCloudPiecesRenderer::Draw(CDX3DDevice* device)
{
    m_atlas.texture->SetToDevice(device, 0, 0, 0);
    device->SetFVF(m_mode == 0 ? kCloudPlainFVF : kCloudLitFVF);
    device->SetStreamSource(0, m_pVertexBuffer, VertexStride());
    device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, static_cast<UINT>(m_written));
}

void CCloudPiecesRenderer::SetStages(CDX3DDevice* device)
{
    if (m_mode == 0) {
        device->SetColorOp(0, D3DTOP_SELECTARG2, D3DTA_TEXTURE, D3DTA_DIFFUSE);
        device->SetColorOp(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
        return;
    }
    const D3DXCOLOR light = m_pSettings != NULL ? m_pSettings->lightColor : D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
    device->SetTextureFactor(PackColor(light.r, light.g, light.b, light.a));
    device->SetColorOp(0, D3DTOP_DOTPRODUCT3, D3DTA_TEXTURE, D3DTA_SPECULAR);
    m_atlas.texture->SetToDevice(device, 0, 1, 0);
    device->SetTexCoordIndex(1, 0);
    device->SetSamplerState(1, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(1, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(1, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    device->SetSamplerState(1, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(1, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetAlphaOp(1, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE);
    if (m_mode == 1) {
        device->SetColorOp(1, D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TFACTOR);
        device->SetColorOp(2, D3DTOP_ADD, D3DTA_CURRENT, D3DTA_DIFFUSE);
        device->SetAlphaOp(2, D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_CURRENT);
        device->SetColorOp(3, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
    } else {
        device->SetTextureStageState(1, D3DTSS_COLORARG0, D3DTA_DIFFUSE);
        device->SetColorOp(1, D3DTOP_MULTIPLYADD, D3DTA_CURRENT, D3DTA_TFACTOR);
        device->SetColorOp(2, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
    }
}

void CCloudPiecesRenderer::Render(CDX3DDevice* device)
{
    if (device == NULL || m_atlas.texture == NULL || m_pVertexBuffer == NULL || m_written <= 0) return;
    device->SetWorldMatrix(CloudWorldMatrix(device, m_dynamic), 0);
    device->SetCullMode(D3DCULL_NONE);
    device->SetAlphaBlendEnable(TRUE);
    device->SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
    device->SetAlphaTestEnable(FALSE);
    device->SetZEnable(FALSE);
    device->SetZWriteEnable(FALSE);
    device->SetLightingEnable(FALSE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    SetCloudFilters(device, 0);
    SetStages(device);
    Draw(device);
    device->SetLightingEnable(TRUE);
    device->SetZWriteEnable(TRUE);
    device->SetZEnable(TRUE);
    device->SetColorOp(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    if (m_mode != 0) {
        device->SetTexture(1, NULL);
        device->SetColorOp(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
        device->SetAlphaOp(1, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
    }
}

void CCloudPiecesRenderer::RenderMask(CDX3DDevice* device, float alphaRef)
{
    if (device == NULL || m_atlas.texture == NULL || m_pVertexBuffer == NULL || m_written <= 0) return;
    device->SetAlphaTestEnable(TRUE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetWorldMatrix(CloudWorldMatrix(device, m_dynamic), 0);
    device->SetCullMode(D3DCULL_NONE);
    device->SetAlphaBlendEnable(TRUE);
    device->SetBlendFunc(D3DBLEND_ZERO, D3DBLEND_ONE);
    device->SetAlphaFunc(D3DCMP_GREATER, alphaRef);
    Draw(device);
    device->SetAlphaTestEnable(FALSE);
    device->SetColorOp(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
}

// --- operator renderer ----------------------------------------------------------

CCloudPiecesOperatorRenderer::CCloudPiecesOperatorRenderer() {}

BOOL CCloudPiecesOperatorRenderer::Create(CDX3DDevice* device, IResourceCreator* creator,
                                          CCloudPiecesOperator* const* operators, int count,
                                          const CCloudSettings* settings, const char* path, UINT index, BOOL dynamic)
{
    m_operators.clear();
    if (operators == NULL || count <= 0) return FALSE;
    long long capacity = 0;
    for (int i = 0; i < count; ++i) {
        m_operators.push_back(operators[i]);
        if (operators[i] != NULL) capacity += 2LL * operators[i]->GetCount();
    }
    if (capacity <= 0 || capacity > kMaxCloudTriangles) return FALSE;
    return CreateFromFile(device, creator, static_cast<int>(capacity), settings, path, index, dynamic);
}

void CCloudPiecesOperatorRenderer::Fill(CDX3DDevice* device, float baseHeight)
{
    if (m_operators.empty() || !Lock()) return;
    for (CCloudPiecesOperator* op : m_operators)
        if (op != NULL) op->WriteVertices(device, baseHeight);
    Unlock();
}
