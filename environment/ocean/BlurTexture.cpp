#include "environment/ocean/BlurTexture.h"

#include "engine/DeviceSeam.h"
#include "engine/device/DX3DDevice.h"
#include "engine/device/PackColor.h"

namespace
{
// The base weight: LERP halves each tap pair, so its weights run to 255;
// the two-draw form adds both taps itself and starts from half.
const UINT kLerpWeight = 255;
const UINT kPlainWeight = 128;
// A tap two thirds of a texel out reads one third of texel 0 and two thirds
// of texel 1.
const float kFirstTap = 2.0f / 3.0f;

void WriteQuad(SBlurVertex* quad, UINT width, UINT height, DWORD weight)
{
    const float w = (float)width;
    const float h = (float)height;
    const float hu = 0.5f / w;
    const float hv = 0.5f / h;
    const float corners[4][2] = {{0.0f, 0.0f}, {0.0f, h}, {w, 0.0f}, {w, h}};
    const float coords[4][2] = {{hu, hv}, {hu, 1.0f + hv}, {1.0f + hu, hv}, {1.0f + hu, 1.0f + hv}};
    const DWORD diffuse = weight << 24 | weight << 16 | weight << 8 | weight;
    for (UINT i = 0; i < 4; ++i)
    {
        SBlurVertex& v = quad[i];
        v.x = corners[i][0];
        v.y = corners[i][1];
        v.z = 0.0f;
        v.rhw = 1.0f;
        v.diffuse = diffuse;
        v.tu0 = v.tu1 = coords[i][0];
        v.tv0 = v.tv1 = coords[i][1];
    }
}

// Moves the first coordinate set back and the second forward by the tap
// offset, along u for the horizontal set and along v for the vertical one.
void OffsetQuad(SBlurVertex* quad, float offset, UINT size, BOOL vertical)
{
    const float d = offset / (float)size;
    for (UINT i = 0; i < 4; ++i)
    {
        if (vertical)
        {
            quad[i].tv0 -= d;
            quad[i].tv1 += d;
        }
        else
        {
            quad[i].tu0 -= d;
            quad[i].tu1 += d;
        }
    }
}

template <typename T>
void ReleaseBlurObject(T** p)
{
    if (*p)
    {
        (*p)->Release();
        *p = NULL;
    }
}
}  // namespace

CDXBlurTexture::CDXBlurTexture()
    : m_width(0), m_height(0), m_format(D3DFMT_UNKNOWN), m_radius(0), m_bLerpMode(FALSE), m_pWorkTexture(NULL),
      m_pVertexBuffer(NULL), m_pIndexBuffer(NULL)
{
}

CDXBlurTexture::~CDXBlurTexture()
{
    ReleaseObjects();
    Remove();
}

BOOL CDXBlurTexture::Create(CDX3DDevice* device, UINT width, UINT height, D3DFORMAT format, UINT radius)
{
    ReleaseObjects();
    Remove();
    m_width = width;
    m_height = height;
    m_format = format;
    m_radius = radius;
    device->AddDeviceObject(this);
    return OnResetDevice(device);
}

void CDXBlurTexture::Destroy(CDX3DDevice*)
{
    ReleaseObjects();
    Remove();
}

void CDXBlurTexture::ReleaseObjects()
{
    ReleaseBlurObject(&m_pWorkTexture);
    ReleaseBlurObject(&m_pVertexBuffer);
    ReleaseBlurObject(&m_pIndexBuffer);
}

void CDXBlurTexture::OnLostDevice(CDX3DDevice*)
{
    ReleaseObjects();
}

void CDXBlurTexture::OnDestroyDevice(CDX3DDevice*)
{
    ReleaseObjects();
    Remove();
}

BOOL CDXBlurTexture::OnResetDevice(CDX3DDevice* device)
{
    ReleaseObjects();
    if (m_radius == 0 || m_width == 0 || m_height == 0)
        return FALSE;
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (d3d == NULL)
        return FALSE;
    const D3DCAPS9& caps = device->GetCaps();
    m_bLerpMode = (caps.TextureOpCaps & D3DTEXOPCAPS_LERP) && device->GetFreeTextureStages() >= 3 &&
                  device->GetFreeTextureCount() >= 2;

    m_pWorkTexture = device->CreateTexture(m_width, m_height, 1, D3DUSAGE_RENDERTARGET, m_format, D3DPOOL_DEFAULT);
    if (m_pWorkTexture == NULL)
        return FALSE;
    const UINT quads = QuadCount(m_radius);
    if (FAILED(d3d->CreateVertexBuffer(8 * quads * sizeof(SBlurVertex), D3DUSAGE_WRITEONLY, kBlurVertexFVF,
                                       D3DPOOL_MANAGED, &m_pVertexBuffer, NULL)) ||
        !FillVertices(quads))
    {
        ReleaseObjects();
        return FALSE;
    }
    if (FAILED(d3d->CreateIndexBuffer(6 * quads * sizeof(WORD), D3DUSAGE_WRITEONLY, D3DFMT_INDEX16,
                                      D3DPOOL_MANAGED, &m_pIndexBuffer, NULL)) ||
        !FillIndices(quads))
    {
        ReleaseObjects();
        return FALSE;
    }
    return TRUE;
}

BOOL CDXBlurTexture::FillVertices(UINT quads)
{
    void* bits = NULL;
    if (FAILED(m_pVertexBuffer->Lock(0, 0, &bits, 0)))
        return FALSE;
    SBlurVertex* horizontal = static_cast<SBlurVertex*>(bits);
    SBlurVertex* vertical = horizontal + 4 * quads;
    const UINT base = m_bLerpMode ? kLerpWeight : kPlainWeight;
    const UINT taps = 2 * m_radius + 1;
    UINT q = 0;
    // Quad 0 covers texels 0 and 1 on each side.
    WriteQuad(horizontal, m_width, m_height, 3 * base / taps);
    WriteQuad(vertical, m_width, m_height, 3 * base / taps);
    OffsetQuad(horizontal, kFirstTap, m_width, FALSE);
    OffsetQuad(vertical, kFirstTap, m_height, TRUE);
    ++q;
    // Then texel pairs k and k + 1, read half and half.
    for (UINT k = 2; k < m_radius; k += 2, ++q)
    {
        WriteQuad(horizontal + 4 * q, m_width, m_height, 4 * base / taps);
        WriteQuad(vertical + 4 * q, m_width, m_height, 4 * base / taps);
        OffsetQuad(horizontal + 4 * q, (float)k + 0.5f, m_width, FALSE);
        OffsetQuad(vertical + 4 * q, (float)k + 0.5f, m_height, TRUE);
    }
    // An even radius leaves texel R alone at the end.
    if (m_radius % 2 == 0)
    {
        WriteQuad(horizontal + 4 * q, m_width, m_height, 2 * base / taps);
        WriteQuad(vertical + 4 * q, m_width, m_height, 2 * base / taps);
        OffsetQuad(horizontal + 4 * q, (float)m_radius, m_width, FALSE);
        OffsetQuad(vertical + 4 * q, (float)m_radius, m_height, TRUE);
    }
    m_pVertexBuffer->Unlock();
    return TRUE;
}

BOOL CDXBlurTexture::FillIndices(UINT quads)
{
    void* bits = NULL;
    if (FAILED(m_pIndexBuffer->Lock(0, 0, &bits, 0)))
        return FALSE;
    WORD* index = static_cast<WORD*>(bits);
    for (UINT q = 0; q < quads; ++q)
    {
        const WORD first = (WORD)(4 * q);
        const WORD order[6] = {0, 1, 2, 1, 2, 3};
        for (UINT i = 0; i < 6; ++i)
            *index++ = (WORD)(first + order[i]);
    }
    m_pIndexBuffer->Unlock();
    return TRUE;
}

void CDXBlurTexture::SetStates(CDX3DDevice* device)
{
    const UINT stages = m_bLerpMode ? 3 : 1;
    const UINT samplers = m_bLerpMode ? 2 : 1;
    for (UINT s = 0; s < samplers; ++s)
    {
        device->SetSamplerState(s, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(s, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device->SetSamplerState(s, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        device->SetSamplerState(s, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device->SetSamplerState(s, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    }
    if (m_bLerpMode)
    {
        device->SetTextureFactor(PackColor(0.5f, 0.5f, 0.5f, 0.5f));
        device->SetStageOps(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
                            D3DTA_CURRENT);
        device->SetStageOps(1, D3DTOP_LERP, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_LERP, D3DTA_TEXTURE, D3DTA_CURRENT);
        device->SetTextureStageState(1, D3DTSS_COLORARG0, D3DTA_TFACTOR);
        device->SetTextureStageState(1, D3DTSS_ALPHAARG0, D3DTA_TFACTOR);
        device->SetTexCoordIndex(1, 1);
        device->DisableTextureTransform(1);
        device->SetStageOps(2, D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_DIFFUSE,
                            D3DTA_CURRENT);
    }
    else
    {
        device->SetStageOps(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE,
                            D3DTA_DIFFUSE);
    }
    if (stages < device->GetCaps().MaxTextureBlendStages)
        device->SetColorOp(stages, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
    device->SetTexCoordIndex(0, 0);
    device->DisableTextureTransform(0);
    device->SetZEnable(FALSE);
    device->SetZWriteEnable(FALSE);
    device->SetAlphaTestEnable(FALSE);
    device->SetAlphaBlendEnable(TRUE);
    device->SetBlendOp(D3DBLENDOP_ADD);
    device->SetBlendFunc(D3DBLEND_ONE, D3DBLEND_ONE);
    device->SetLightingEnable(FALSE);
    device->SetFogEnable(FALSE);
    device->SetPixelShader(NULL);
    device->SetVertexFormat(kBlurVertexFVF);
    device->SetStreamSource(0, m_pVertexBuffer, sizeof(SBlurVertex));
    device->GetD3DDevice()->SetIndices(m_pIndexBuffer);
}

void CDXBlurTexture::DrawPass(CDX3DDevice* device, IDirect3DTexture9* source, UINT baseVertex)
{
    const UINT quads = QuadCount(m_radius);
    device->SetTexture(0, source);
    if (m_bLerpMode)
    {
        device->SetTexture(1, source);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, baseVertex, 0, 4 * quads, 0, 2 * quads);
        return;
    }
    device->SetTexCoordIndex(0, 0);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, baseVertex, 0, 4 * quads, 0, 2 * quads);
    device->SetTexCoordIndex(0, 1);
    device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, baseVertex, 0, 4 * quads, 0, 2 * quads);
}

void CDXBlurTexture::Blur(CDX3DDevice* device, IDirect3DTexture9* texture)
{
    IDirect3DDevice9* d3d = device->GetD3DDevice();
    if (m_pWorkTexture == NULL || texture == NULL || d3d == NULL)
        return;
    IDirect3DSurface9* previous = device->GetRenderTarget(0);
    IDirect3DSurface9* work = NULL;
    IDirect3DSurface9* target = NULL;
    m_pWorkTexture->GetSurfaceLevel(0, &work);
    texture->GetSurfaceLevel(0, &target);
    const D3DVIEWPORT9 viewport = device->GetViewport();
    if (previous && work && target)
    {
        SetStates(device);
        const UINT quads = QuadCount(m_radius);
        // Horizontal: source into the work texture.
        if (device->SetRenderTarget(work))
        {
            d3d->Clear(0, NULL, D3DCLEAR_TARGET, 0, 1.0f, 0);
            device->SetViewport(0, 0, m_width, m_height);
            device->ApplyCamera();
            if (BeginDeviceScene(d3d))
            {
                DrawPass(device, texture, 0);
                EndDeviceScene(d3d);
            }
        }
        // Vertical: work texture back into the source.
        device->SetTexture(0, NULL);
        device->SetTexture(1, NULL);
        if (device->SetRenderTarget(target))
        {
            d3d->Clear(0, NULL, D3DCLEAR_TARGET, 0, 1.0f, 0);
            device->SetViewport(0, 0, m_width, m_height);
            if (BeginDeviceScene(d3d))
            {
                DrawPass(device, m_pWorkTexture, 4 * quads);
                EndDeviceScene(d3d);
            }
        }
        device->SetTexture(0, NULL);
        device->SetTexture(1, NULL);
        device->SetRenderTarget(previous);
        // Setting a target resets the device's viewport; the cache's stays true.
        if (viewport.Width && viewport.Height)
            device->SetViewport(viewport.X, viewport.Y, viewport.Width, viewport.Height);
        device->ApplyCamera();
    }
    device->SetTexCoordIndex(0, 0);
    if (target)
        target->Release();
    if (work)
        work->Release();
    if (previous)
        previous->Release();
}
