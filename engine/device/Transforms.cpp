// Transforms, lights, fog and the vertex-processing modes of the render state.
#include "engine/device/RenderState.h"

#include <cmath>

#include "engine/DeviceSeam.h"
#include "engine/objects/Camera.h"
#include "engine/objects/EngineMath.h"
#include "engine/objects/Light.h"
#include "engine/shader/VertexShader.h"

namespace
{
inline DWORD FloatBits(float f)
{
    DWORD d;
    memcpy(&d, &f, sizeof(d));
    return d;
}

inline D3DXMATRIX& ConstantMatrix(D3DXVECTOR4* constants, UINT first)
{
    return *reinterpret_cast<D3DXMATRIX*>(&constants[first]);
}

const UINT kViewProjRegister = 1;
const UINT kViewRegister = 5;
const UINT kWorldRegister = 9;
const UINT kEyeRegister = 25;
const UINT kFogRegister = kFogConstant;
const UINT kAmbientRegister = 27;
const UINT kMaterialRegister = 28;

D3DLIGHT9 ToD3DLight(const SDXLight& entry)
{
    D3DLIGHT9 light;
    light.Type = (D3DLIGHTTYPE)entry.Type;
    light.Diffuse = entry.Diffuse;
    light.Specular = entry.Specular;
    light.Ambient = entry.Ambient;
    light.Position = entry.Position;
    light.Direction = entry.Direction;
    light.Range = entry.Range;
    light.Falloff = entry.Falloff;
    light.Attenuation0 = entry.Attenuation0;
    light.Attenuation1 = entry.Attenuation1;
    light.Attenuation2 = entry.Attenuation2;
    light.Theta = entry.Theta;
    light.Phi = entry.Phi;
    return light;
}

inline D3DCOLORVALUE ColorValue(const D3DXCOLOR& c)
{
    D3DCOLORVALUE v = {c.r, c.g, c.b, c.a};
    return v;
}

inline D3DVECTOR Vector(const D3DXVECTOR3& v)
{
    D3DVECTOR out = {v.x, v.y, v.z};
    return out;
}
}  // namespace

//---------------------------------------------------------------------------
// View and projection

void CDXRenderState::RecomputeViewProjection(const D3DXMATRIX& sentProjection)
{
    D3DXMatrixMultiply(&ConstantMatrix(m_constants, kViewProjRegister), &GetViewMatrix(), &sentProjection);
}

void CDXRenderState::MirrorCheck()
{
    const D3DXMATRIX& v = GetViewMatrix();
    const float det = v._31 * (v._12 * v._23 - v._13 * v._22) + v._32 * (v._13 * v._21 - v._11 * v._23) +
                      v._33 * (v._11 * v._22 - v._12 * v._21);
    const DWORD cull = m_cache.cullMode;
    if (cull == D3DCULL_NONE || cull == kStateUnset)
    {
        m_bMirrored = det > 0.0f;
        return;
    }
    if (det > 0.0f && !m_bMirrored)
    {
        SendRenderState(D3DRS_CULLMODE, cull == D3DCULL_CW ? D3DCULL_CCW : D3DCULL_CW);
        m_bMirrored = TRUE;
    }
    else if (det <= 0.0f && m_bMirrored)
    {
        SendRenderState(D3DRS_CULLMODE, cull);
        m_bMirrored = FALSE;
    }
}

void CDXRenderState::SetViewMatrix(const D3DXMATRIX& m)
{
    D3DXMATRIX& view = ConstantMatrix(m_constants, kViewRegister);
    view = m;
    // Points in front of the camera (negative view z) get a positive z for
    // the left-handed projection.
    view._13 = -view._13;
    view._23 = -view._23;
    view._33 = -view._33;
    view._43 = -view._43;
    if (m_pDevice)
    {
        GetDeviceSeam()->OnStateSent(DEVCALL_TRANSFORM, D3DTS_VIEW, 0);
        m_pDevice->SetTransform(D3DTS_VIEW, &view);
    }
    MirrorCheck();
    // Generated shaders read the view for camera-space coordinates.
    if (m_cache.vertexMode == VP_GENERATED)
        SendConstants(kViewRegister, 4);
}

void CDXRenderState::SetViewMatrixRaw(const D3DXMATRIX& m)
{
    ConstantMatrix(m_constants, kViewRegister) = m;
    MirrorCheck();
    if (m_pDevice)
    {
        GetDeviceSeam()->OnStateSent(DEVCALL_TRANSFORM, D3DTS_VIEW, 0);
        m_pDevice->SetTransform(D3DTS_VIEW, &m);
    }
    D3DXMATRIX sent = m_projection;
    if (m_cache.depthBias != 0 && !(m_deviceCaps.RasterCaps & D3DPRASTERCAPS_DEPTHBIAS))
        sent._33 -= (float)m_cache.depthBias * 8.0f * m_depthUnit * sent._34;
    RecomputeViewProjection(sent);
    if (m_cache.vertexMode == VP_GENERATED)
    {
        SendConstants(kViewRegister, 4);
        SendConstants(kViewProjRegister, 4);
    }
}

void CDXRenderState::SetProjection(const D3DXMATRIX& p)
{
    m_projection = p;
    D3DXMATRIX sent = p;
    if (m_cache.depthBias != 0 && !(m_deviceCaps.RasterCaps & D3DPRASTERCAPS_DEPTHBIAS))
        sent._33 -= (float)m_cache.depthBias * 8.0f * m_depthUnit * sent._34;
    if (m_pDevice)
    {
        GetDeviceSeam()->OnStateSent(DEVCALL_TRANSFORM, D3DTS_PROJECTION, 0);
        m_pDevice->SetTransform(D3DTS_PROJECTION, &sent);
    }
    RecomputeViewProjection(sent);
    if (m_cache.vertexMode == VP_GENERATED)
        SendConstants(kViewProjRegister, 4);
}

void CDXRenderState::GetProjectionLH(D3DXMATRIX* out, const CCamera* camera) const
{
    const float h = camera->GetViewScale() * camera->GetNear();
    const float ratio = m_viewport.Height ? (float)m_viewport.Width / (float)m_viewport.Height : 1.0f;
    const float w = ratio * camera->GetAspect() * h;
    D3DXMatrixPerspectiveLH(out, w, h, camera->GetNear(), camera->GetFar());
}

void CDXRenderState::GetProjectionRH(D3DXMATRIX* out, const CCamera* camera) const
{
    const float h = camera->GetViewScale() * camera->GetNear();
    const float ratio = m_viewport.Height ? (float)m_viewport.Width / (float)m_viewport.Height : 1.0f;
    const float w = ratio * camera->GetAspect() * h;
    D3DXMatrixPerspectiveRH(out, w, h, camera->GetNear(), camera->GetFar());
}

void CDXRenderState::GetViewProjectionRH(D3DXMATRIX* out, const CCamera* camera) const
{
    D3DXMATRIX projection;
    GetProjectionRH(&projection, camera);
    D3DXMatrixMultiply(out, &camera->GetViewMatrix(), &projection);
}

void CDXRenderState::SetTextureTransform(UINT stage, DWORD flags, const D3DXMATRIX& m)
{
    SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, flags);
    if (m_pDevice)
    {
        GetDeviceSeam()->OnStateSent(DEVCALL_TRANSFORM, D3DTS_TEXTURE0 + stage, 0);
        m_pDevice->SetTransform((D3DTRANSFORMSTATETYPE)(D3DTS_TEXTURE0 + stage), &m);
    }
    if (stage < kMaxCachedStages)
        m_textureMatrices[stage] = m;
    if (m_cache.generator)
        m_cache.generator->SetTextureTransformFlags(stage, flags);
}

void CDXRenderState::SetDepthBias(DWORD units)
{
    if (units == m_cache.depthBias)
        return;
    m_cache.depthBias = units;
    if (m_deviceCaps.RasterCaps & D3DPRASTERCAPS_DEPTHBIAS)
    {
        SendRenderState(D3DRS_DEPTHBIAS, FloatBits((float)units * -8.0f * m_depthUnit));
        return;
    }
    D3DXMATRIX sent = m_projection;
    sent._33 -= (float)units * 8.0f * sent._34 * m_depthUnit;
    if (m_pDevice)
    {
        GetDeviceSeam()->OnStateSent(DEVCALL_TRANSFORM, D3DTS_PROJECTION, 0);
        m_pDevice->SetTransform(D3DTS_PROJECTION, &sent);
    }
}

void CDXRenderState::SetCullMode(DWORD cull)
{
    if (cull == m_cache.cullMode)
        return;
    m_cache.cullMode = cull;
    DWORD sent = cull;
    if (m_bMirrored && cull != D3DCULL_NONE)
        sent = (cull == D3DCULL_CW) ? D3DCULL_CCW : D3DCULL_CW;
    SendRenderState(D3DRS_CULLMODE, sent);
}

void CDXRenderState::SetViewport(DWORD x, DWORD y, DWORD width, DWORD height)
{
    m_viewport.X = x;
    m_viewport.Y = y;
    m_viewport.Width = width;
    m_viewport.Height = height;
    m_viewport.MinZ = 0.0f;
    m_viewport.MaxZ = 1.0f;
    if (m_pDevice)
    {
        GetDeviceSeam()->OnStateSent(DEVCALL_VIEWPORT, 0, 0);
        m_pDevice->SetViewport(&m_viewport);
    }
}

void CDXRenderState::SetFullViewport()
{
    SetViewport(0, 0, m_presentParams.BackBufferWidth, m_presentParams.BackBufferHeight);
}

void CDXRenderState::SetWorldMatrix(const D3DXMATRIX& m, UINT n)
{
    if (n > 3)
        return;
    const UINT first = kWorldRegister + 4 * n;
    ConstantMatrix(m_constants, first) = m;
    if (m_cache.vertexMode == VP_GENERATED)
    {
        SendConstants(first, 4);
    }
    else if (m_pDevice)
    {
        GetDeviceSeam()->OnStateSent(DEVCALL_TRANSFORM, D3DTS_WORLDMATRIX(n), 0);
        m_pDevice->SetTransform(D3DTS_WORLDMATRIX(n), &m);
    }
}

BOOL CDXRenderState::SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT stride)
{
    if (!m_pDevice)
        return FALSE;
    return SUCCEEDED(m_pDevice->SetStreamSource(stream, buffer, 0, stride));
}

BOOL CDXRenderState::SetIndices(IDirect3DIndexBuffer9* buffer)
{
    m_pIndices = buffer;
    return m_pDevice != NULL && SUCCEEDED(m_pDevice->SetIndices(buffer));
}

void CDXRenderState::GetInverseViewMatrix(D3DXMATRIX* out) const
{
    const D3DXMATRIX view = GetViewMatrix();
    MatrixInverseAffine(out, &view);
}

BOOL CDXRenderState::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count)
{
    if (!m_pDevice)
        return FALSE;
    if (m_cache.vertexMode == VP_GENERATED)
        return DrawPrimitiveShader(type, start, count);
    return SUCCEEDED(m_pDevice->DrawPrimitive(type, start, count));
}

BOOL CDXRenderState::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex,
                                          UINT numVertices, UINT startIndex, UINT primitiveCount)
{
    if (!m_pDevice)
        return FALSE;
    if (m_cache.vertexMode == VP_GENERATED)
        return DrawIndexedPrimitiveShader(type, baseVertex, minIndex, numVertices, startIndex, primitiveCount);
    return SUCCEEDED(
        m_pDevice->DrawIndexedPrimitive(type, baseVertex, minIndex, numVertices, startIndex, primitiveCount));
}

void CDXRenderState::SetMaterial(const D3DMATERIAL9& material)
{
    if (m_pDevice)
    {
        GetDeviceSeam()->OnStateSent(DEVCALL_MATERIAL, 0, 0);
        m_pDevice->SetMaterial(&material);
    }
    const D3DCOLORVALUE* colors[4] = {&material.Diffuse, &material.Ambient, &material.Specular,
                                      &material.Emissive};
    for (UINT i = 0; i < 4; ++i)
        m_constants[kMaterialRegister + i] = D3DXVECTOR4(colors[i]->r, colors[i]->g, colors[i]->b, colors[i]->a);
    m_constants[kFogRegister].w = material.Power;
    SetSpecularEnable(material.Power != 0.0f);
    if (m_cache.vertexMode == VP_GENERATED)
    {
        SendConstants(kFogRegister, 1);
        SendConstants(kMaterialRegister, 4);
    }
}

//---------------------------------------------------------------------------
// Lights

BOOL CDXRenderState::SetLight(UINT index, const CLight* light)
{
    if (index >= kMaxLights)
        return FALSE;
    SDXLight& entry = m_lights.lights[index];
    if (!light)
    {
        if (entry.Type == kLightHemisphere && index + 1 < kMaxLights)
            LightEnable(index + 1, FALSE);
        entry.Type = 0;
        if (m_cache.generator)
            m_cache.generator->SetLightType(index, 0);
        return LightEnable(index, FALSE);
    }

    const D3DCOLORVALUE black = {0.0f, 0.0f, 0.0f, 0.0f};
    switch (light->GetKind())
    {
    case CLight::KIND_POINT:
    case CLight::KIND_SPOT:
    {
        const BOOL spot = light->GetKind() == CLight::KIND_SPOT;
        entry.Type = spot ? D3DLIGHT_SPOT : D3DLIGHT_POINT;
        entry.Diffuse = ColorValue(light->m_color);
        entry.Specular = ColorValue(light->m_color);
        entry.Ambient = ColorValue(light->m_ambient);
        entry.Position = Vector(light->m_position);
        if (spot)
            entry.Direction = Vector(light->m_direction);
        entry.Range = light->m_range;
        entry.Falloff = spot ? 1.0f : 0.0f;
        entry.Attenuation0 = light->m_attenuation[0];
        entry.Attenuation1 = light->m_attenuation[1];
        entry.Attenuation2 = light->m_attenuation[2];
        entry.Theta = spot ? light->m_theta : 0.0f;
        entry.Phi = spot ? light->m_phi : 0.0f;
        break;
    }
    case CLight::KIND_PARALLEL:
        entry.Type = D3DLIGHT_DIRECTIONAL;
        entry.Diffuse = ColorValue(light->m_color);
        entry.Specular = ColorValue(light->m_color);
        entry.Ambient = ColorValue(light->m_ambient);
        entry.Direction = Vector(light->m_direction);
        entry.Range = entry.Falloff = 0.0f;
        entry.Attenuation0 = entry.Attenuation1 = entry.Attenuation2 = 0.0f;
        entry.Theta = entry.Phi = 0.0f;
        break;
    case CLight::KIND_HEMISPHERE:
        entry.Type = kLightHemisphere;
        entry.Diffuse = ColorValue(light->m_color);
        entry.Specular = black;
        entry.Ambient = ColorValue(light->m_ambient);
        entry.Direction = Vector(-light->m_direction);
        entry.Range = entry.Falloff = 0.0f;
        entry.Attenuation0 = entry.Attenuation1 = entry.Attenuation2 = 0.0f;
        entry.Theta = entry.Phi = 0.0f;
        break;
    default:
        break;
    }
    if (m_cache.generator)
    {
        UpdateAmbientConstant();
        m_cache.generator->SetLightType(index, entry.Type);
    }
    if (entry.Type == 0)
        return TRUE;
    if (entry.Type == kLightHemisphere)
        return SetHemisphereLight(index, entry);
    if (m_pDevice)
    {
        const D3DLIGHT9 d3dLight = ToD3DLight(entry);
        GetDeviceSeam()->OnStateSent(DEVCALL_LIGHT, index, 0);
        m_pDevice->SetLight(index, &d3dLight);
    }
    return LightEnable(index, TRUE);
}

BOOL CDXRenderState::SetHemisphereLight(UINT index, const SDXLight& entry)
{
    if (index + 1 >= kMaxLights)
        return FALSE;
    if (m_pDevice)
    {
        D3DLIGHT9 light = ToD3DLight(entry);
        light.Type = D3DLIGHT_DIRECTIONAL;
        GetDeviceSeam()->OnStateSent(DEVCALL_LIGHT, index, 0);
        m_pDevice->SetLight(index, &light);
        light.Direction.x = -light.Direction.x;
        light.Direction.y = -light.Direction.y;
        light.Direction.z = -light.Direction.z;
        light.Diffuse.r = -light.Diffuse.r;
        light.Diffuse.g = -light.Diffuse.g;
        light.Diffuse.b = -light.Diffuse.b;
        light.Ambient.r = light.Ambient.g = light.Ambient.b = light.Ambient.a = 0.0f;
        GetDeviceSeam()->OnStateSent(DEVCALL_LIGHT, index + 1, 0);
        m_pDevice->SetLight(index + 1, &light);
    }
    return LightEnable(index, TRUE);
}

BOOL CDXRenderState::SendLightEnable(UINT index, BOOL on)
{
    if (!m_pDevice)
        return TRUE;
    GetDeviceSeam()->OnStateSent(DEVCALL_LIGHTENABLE, index, 0);
    return SUCCEEDED(m_pDevice->LightEnable(index, on));
}

BOOL CDXRenderState::LightEnable(UINT index, BOOL on)
{
    if (index >= kMaxLights)
        return FALSE;
    const DWORD bit = 1u << index;
    if (((m_lights.enableMask & bit) != 0) == (on != FALSE))
        return TRUE;
    m_lights.enableMask ^= bit;
    if (m_cache.generator)
    {
        UpdateAmbientConstant();
        m_cache.generator->EnableLight(index, on);
    }
    const BOOL hemisphere = m_lights.lights[index].Type == kLightHemisphere && index + 1 < kMaxLights;
    if (hemisphere)
    {
        if (on)
            m_lights.enableMask |= bit << 1;
        else
            m_lights.enableMask &= ~(bit << 1);
        // The generator sees the same enable bits as the cache.
        if (m_cache.generator)
            m_cache.generator->EnableLight(index + 1, on);
    }
    BOOL ok = SendLightEnable(index, on);
    if (hemisphere && ok)
        ok = SendLightEnable(index + 1, on);
    return ok;
}

void CDXRenderState::DisableAllLights()
{
    for (UINT i = 0; i < kMaxLights; ++i)
    {
        if (m_lights.enableMask & (1u << i))
            LightEnable(i, FALSE);
    }
}

void CDXRenderState::RestoreLights(const SDXLightSet& set)
{
    for (UINT i = 0; i < kMaxLights; ++i)
    {
        const SDXLight& entry = set.lights[i];
        const BOOL enabled = (set.enableMask & (1u << i)) != 0;
        if (entry.Type == kLightHemisphere && i + 1 < kMaxLights)
        {
            // A hemisphere light that was switched off stays off.
            if (m_pDevice)
            {
                D3DLIGHT9 light = ToD3DLight(entry);
                light.Type = D3DLIGHT_DIRECTIONAL;
                m_pDevice->SetLight(i, &light);
                light.Direction.x = -light.Direction.x;
                light.Direction.y = -light.Direction.y;
                light.Direction.z = -light.Direction.z;
                light.Diffuse.r = -light.Diffuse.r;
                light.Diffuse.g = -light.Diffuse.g;
                light.Diffuse.b = -light.Diffuse.b;
                light.Ambient.r = light.Ambient.g = light.Ambient.b = light.Ambient.a = 0.0f;
                m_pDevice->SetLight(i + 1, &light);
            }
            SendLightEnable(i, enabled);
            SendLightEnable(i + 1, enabled);
            ++i;
            continue;
        }
        if (enabled && entry.Type != 0)
        {
            if (m_pDevice)
            {
                const D3DLIGHT9 light = ToD3DLight(entry);
                m_pDevice->SetLight(i, &light);
            }
            SendLightEnable(i, TRUE);
        }
        else
        {
            SendLightEnable(i, FALSE);
        }
    }
    m_lights = set;
    UpdateAmbientConstant();
}

void CDXRenderState::UpdateAmbientConstant()
{
    const DWORD a = m_cache.ambient;
    D3DXVECTOR4 sum(((a >> 16) & 0xFF) / 255.0f, ((a >> 8) & 0xFF) / 255.0f, (a & 0xFF) / 255.0f,
                    ((a >> 24) & 0xFF) / 255.0f);
    for (UINT i = 0; i < kMaxLights; ++i)
    {
        if (!(m_lights.enableMask & (1u << i)))
            continue;
        const D3DCOLORVALUE& c = m_lights.lights[i].Ambient;
        sum += D3DXVECTOR4(c.r, c.g, c.b, c.a);
    }
    m_constants[kAmbientRegister] = sum;
    if (m_cache.vertexMode == VP_GENERATED)
        SendConstants(kAmbientRegister, 1);
}

void CDXRenderState::SetDiffuseMaterialSource(D3DMATERIALCOLORSOURCE src)
{
    SetCachedValue(&m_cache.diffuseSource, D3DRS_DIFFUSEMATERIALSOURCE, src);
    if (m_cache.generator)
        m_cache.generator->SetDiffuseMaterialSource(src);
}

void CDXRenderState::SetAmbientMaterialSource(D3DMATERIALCOLORSOURCE src)
{
    SetCachedValue(&m_cache.ambientSource, D3DRS_AMBIENTMATERIALSOURCE, src);
    if (m_cache.generator)
        m_cache.generator->SetAmbientMaterialSource(src);
}

void CDXRenderState::SetSpecularMaterialSource(D3DMATERIALCOLORSOURCE src)
{
    SetCachedValue(&m_cache.specularSource, D3DRS_SPECULARMATERIALSOURCE, src);
    if (m_cache.generator)
        m_cache.generator->SetSpecularMaterialSource(src);
}

void CDXRenderState::SetEmissiveMaterialSource(D3DMATERIALCOLORSOURCE src)
{
    SetCachedValue(&m_cache.emissiveSource, D3DRS_EMISSIVEMATERIALSOURCE, src);
    if (m_cache.generator)
        m_cache.generator->SetEmissiveMaterialSource(src);
}

void CDXRenderState::SetDefaultMaterial()
{
    SetAmbientMaterialSource(D3DMCS_COLOR1);
    SetDiffuseMaterialSource(D3DMCS_COLOR1);
    SetSpecularMaterialSource(D3DMCS_MATERIAL);
    SetEmissiveMaterialSource(D3DMCS_MATERIAL);
    D3DMATERIAL9 material;
    memset(&material, 0, sizeof(material));
    material.Diffuse.r = material.Diffuse.g = material.Diffuse.b = material.Diffuse.a = 1.0f;
    SetMaterial(material);
}

//---------------------------------------------------------------------------
// Fog

void CDXRenderState::SetFog(D3DFOGMODE mode, float start, float end, D3DCOLOR color)
{
    m_cache.fogMode = mode;
    m_cache.fogStart = start;
    m_cache.fogEnd = end;
    m_cache.fogColor = color;
    ApplyFogMode();
    static const float kInvLn2 = 1.0f / logf(2.0f);
    D3DXVECTOR4& factors = m_constants[kFogRegister];
    switch (mode)
    {
    case D3DFOG_LINEAR:
        SendRenderState(D3DRS_FOGSTART, FloatBits(start));
        SendRenderState(D3DRS_FOGEND, FloatBits(end));
        factors.x = -1.0f / (end - start);
        factors.y = end / (end - start);
        break;
    case D3DFOG_EXP2:
    {
        const float density = 1.73f / end;
        SendRenderState(D3DRS_FOGDENSITY, FloatBits(density));
        factors.x = -(density * density * kInvLn2);
        break;
    }
    case D3DFOG_EXP:
    {
        const float density = 3.0f / end;
        SendRenderState(D3DRS_FOGDENSITY, FloatBits(density));
        factors.x = -(density * kInvLn2);
        break;
    }
    default:
        m_cache.stateBits &= ~SB_FOG;
        SendRenderState(D3DRS_FOGENABLE, FALSE);
        return;
    }
    SendRenderState(D3DRS_FOGCOLOR, color);
    if (m_cache.vertexMode == VP_GENERATED)
        SendConstants(kFogRegister, 1);
    m_cache.stateBits |= SB_FOG;
    SendRenderState(D3DRS_FOGENABLE, TRUE);
}

DWORD CDXRenderState::GetFogVertexMode() const
{
    const DWORD needed = D3DPRASTERCAPS_FOGTABLE | D3DPRASTERCAPS_WFOG;
    if ((m_cache.stateBits & SB_TABLEFOG) && m_cache.vertexMode == VP_FIXED &&
        (m_deviceCaps.RasterCaps & needed) == needed)
        return D3DFOG_NONE;
    return m_cache.fogMode;
}

void CDXRenderState::ApplyFogMode()
{
    const DWORD vertexMode = GetFogVertexMode();
    if (vertexMode == D3DFOG_NONE && m_cache.fogMode != D3DFOG_NONE)
    {
        SendRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
        SendRenderState(D3DRS_FOGTABLEMODE, m_cache.fogMode);
        return;
    }
    SendRenderState(D3DRS_FOGVERTEXMODE, m_cache.fogMode);
    SendRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    if (m_cache.generator)
        m_cache.generator->SetFogVertexMode(m_cache.fogMode);
}

//---------------------------------------------------------------------------
// Vertex processing

void CDXRenderState::SetVertexProcessingMode(UINT mode)
{
    if (mode == m_cache.vertexMode || mode > VP_GENERATED)
        return;
    // Stored first, so that the fog placement below follows the new mode.
    m_cache.vertexMode = mode;
    switch (mode)
    {
    case VP_FIXED:
        if (m_pDevice)
        {
            GetDeviceSeam()->OnStateSent(DEVCALL_VERTEXSHADER, 0, 0);
            m_pDevice->SetVertexShader(NULL);
            GetDeviceSeam()->OnStateSent(DEVCALL_FVF, 0, 0);
            m_pDevice->SetFVF(m_cache.fvf);
            for (UINT n = 0; n < 4; ++n)
            {
                GetDeviceSeam()->OnStateSent(DEVCALL_TRANSFORM, D3DTS_WORLDMATRIX(n), 0);
                m_pDevice->SetTransform(D3DTS_WORLDMATRIX(n), &ConstantMatrix(m_constants, kWorldRegister + 4 * n));
            }
        }
        break;
    case VP_SHADER:
        if (m_cache.vertexShader)
        {
            if (m_pDevice)
            {
                GetDeviceSeam()->OnStateSent(DEVCALL_VERTEXSHADER, 0, 0);
                m_pDevice->SetVertexShader(m_cache.vertexShader);
            }
            ResetTexCoordIndices();
        }
        if (m_cache.generator)
            m_cache.generator->MarkChanged();
        break;
    case VP_GENERATED:
        if (m_cache.generator)
        {
            SendWholeConstantBlock();
            IDirect3DVertexShader9* vs = m_cache.generator->GetCurrentShader();
            if (vs && m_pDevice)
            {
                GetDeviceSeam()->OnStateSent(DEVCALL_VERTEXSHADER, 0, 0);
                m_pDevice->SetVertexShader(vs);
            }
        }
        break;
    }
    if (m_cache.fogMode != D3DFOG_NONE)
        ApplyFogMode();
}

void CDXRenderState::SetVertexShader(IDirect3DVertexShader9* vs)
{
    if (vs == m_cache.vertexShader)
        return;
    m_cache.vertexShader = vs;
    if (!vs)
    {
        SetVertexProcessingMode(VP_FIXED);
        return;
    }
    if (m_pDevice)
    {
        GetDeviceSeam()->OnStateSent(DEVCALL_VERTEXSHADER, 0, 0);
        m_pDevice->SetVertexShader(vs);
    }
    if (m_cache.vertexMode != VP_SHADER)
    {
        ResetTexCoordIndices();
        if (m_cache.generator)
            m_cache.generator->MarkChanged();
        m_cache.vertexMode = VP_SHADER;
        if (m_cache.fogMode != D3DFOG_NONE)
            ApplyFogMode();
    }
}

void CDXRenderState::SetVertexShaderGenerator(CDXVertexShader* gen)
{
    if (!gen)
    {
        SetVertexProcessingMode(VP_FIXED);
        m_cache.generator = NULL;
        return;
    }
    if (gen == m_cache.generator)
        return;
    const BOOL first = m_cache.generator == NULL;
    m_cache.generator = gen;
    gen->SyncFromDevice(this);
    if (first)
    {
        RecomputeViewProjection(m_projection);
        UpdateAmbientConstant();
        SendWholeConstantBlock();
    }
    SetVertexProcessingMode(VP_GENERATED);
}

void CDXRenderState::RefreshVertexShaderGenerator()
{
    if (m_cache.generator)
        m_cache.generator->SyncFromDevice(this);
}

void CDXRenderState::SetFVF(DWORD fvf)
{
    if (fvf != m_cache.fvf)
    {
        m_cache.fvf = fvf;
        if (m_pDevice)
        {
            GetDeviceSeam()->OnStateSent(DEVCALL_FVF, 0, 0);
            m_pDevice->SetFVF(fvf);
        }
    }
    if (m_cache.generator)
        m_cache.generator->SetFVF(fvf);
}

void CDXRenderState::SetVertexFormat(DWORD fvf)
{
    if (m_cache.vertexMode == VP_GENERATED && m_cache.generator)
    {
        SetFVF(fvf);
        return;
    }
    if (m_cache.vertexMode != VP_FIXED || m_cache.vertexShader)
    {
        if (m_pDevice)
        {
            GetDeviceSeam()->OnStateSent(DEVCALL_VERTEXSHADER, 0, 0);
            m_pDevice->SetVertexShader(NULL);
        }
        m_cache.vertexShader = NULL;
        m_cache.vertexMode = VP_FIXED;
    }
    SetFVF(fvf);
}

void CDXRenderState::SetPixelShader(IDirect3DPixelShader9* ps)
{
    if (ps == m_cache.pixelShader)
        return;
    m_cache.pixelShader = ps;
    if (m_pDevice)
    {
        GetDeviceSeam()->OnStateSent(DEVCALL_PIXELSHADER, 0, 0);
        m_pDevice->SetPixelShader(ps);
    }
}

BOOL CDXRenderState::SetVertexBlend(DWORD count)
{
    // The generated shaders blend what the hardware cannot.
    if (!(m_cache.stateBits & SB_SOFTWAREVP) && m_cache.vertexMode != VP_GENERATED &&
        count >= m_deviceCaps.MaxVertexBlendMatrices)
        return FALSE;
    if (count == m_cache.blendWeights)
        return TRUE;
    m_cache.blendWeights = count;
    if (m_cache.generator)
        m_cache.generator->SetVertexBlend(count);
    if (!m_pDevice)
        return FALSE;
    GetDeviceSeam()->OnStateSent(DEVCALL_RENDERSTATE, 0, D3DRS_VERTEXBLEND);
    return SUCCEEDED(m_pDevice->SetRenderState(D3DRS_VERTEXBLEND, count));
}

BOOL CDXRenderState::DrawPrimitiveShader(D3DPRIMITIVETYPE type, UINT start, UINT count)
{
    CDXVertexShader* gen = m_cache.generator;
    if (!m_pDevice || !gen)
        return FALSE;
    // A state without a shader is not drawn at all (and leaves nothing to restore).
    if (!gen->Apply(this))
        return FALSE;
    const BOOL ok = SUCCEEDED(m_pDevice->DrawPrimitive(type, start, count));
    gen->End(this);
    return ok;
}

BOOL CDXRenderState::DrawIndexedPrimitiveShader(D3DPRIMITIVETYPE type, INT baseVertex, UINT minIndex,
                                                UINT numVertices, UINT startIndex, UINT primitiveCount)
{
    CDXVertexShader* gen = m_cache.generator;
    if (!m_pDevice || !gen)
        return FALSE;
    if (!gen->Apply(this))
        return FALSE;
    const BOOL ok = SUCCEEDED(
        m_pDevice->DrawIndexedPrimitive(type, baseVertex, minIndex, numVertices, startIndex, primitiveCount));
    gen->End(this);
    return ok;
}
