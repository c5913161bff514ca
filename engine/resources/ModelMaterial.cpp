#include "engine/resources/ModelMaterial.h"

#include <cmath>
#include <cstring>

#include "engine/device/RenderState.h"
#include "engine/model/ModelData.h"

namespace
{
//---------------------------------------------------------------------------
// Material types
//---------------------------------------------------------------------------

D3DCOLORVALUE Color(float r, float g, float b, float a)
{
    D3DCOLORVALUE c = {r, g, b, a};
    return c;
}

void SetSources(CDXRenderState* rs, D3DMATERIALCOLORSOURCE ambient, D3DMATERIALCOLORSOURCE diffuse)
{
    rs->SetAmbientMaterialSource(ambient);
    rs->SetDiffuseMaterialSource(diffuse);
    rs->SetSpecularMaterialSource(D3DMCS_MATERIAL);
    rs->SetEmissiveMaterialSource(D3DMCS_MATERIAL);
}

void ApplyWith(const SModelMaterial* m, CDXRenderState* rs, D3DMATERIALCOLORSOURCE colorSource)
{
    SetSources(rs, colorSource, colorSource);
    D3DMATERIAL9 material;
    GetMaterialType(m).GetMaterial(m, &material);
    rs->SetMaterial(material);
}

void Apply0(const SModelMaterial* m, CDXRenderState* rs) { ApplyWith(m, rs, D3DMCS_COLOR1); }
void ApplyMaterial(const SModelMaterial* m, CDXRenderState* rs) { ApplyWith(m, rs, D3DMCS_MATERIAL); }

void GetMaterial0(const SModelMaterial*, D3DMATERIAL9* out)
{
    memset(out, 0, sizeof(*out));
    out->Diffuse = Color(1, 1, 1, 1);
    out->Ambient = Color(1, 1, 1, 1);
}

void GetMaterial1(const SModelMaterial* m, D3DMATERIAL9* out)
{
    memset(out, 0, sizeof(*out));
    out->Ambient = Color(m->c[0], m->c[1], m->c[2], m->c[3]);
}

void GetMaterial2(const SModelMaterial* m, D3DMATERIAL9* out)
{
    memset(out, 0, sizeof(*out));
    out->Diffuse = Color(m->c[3], m->c[4], m->c[5], m->c[6]);
    out->Ambient = Color(m->c[0], m->c[1], m->c[2], m->c[6]);
}

void GetMaterial3(const SModelMaterial* m, D3DMATERIAL9* out)
{
    GetMaterial2(m, out);
    out->Specular = Color(m->c[7], m->c[8], m->c[9], m->c[6]);
    out->Power = m->c[10];
}

void SetNothing(SModelMaterial*, float, float, float, float) {}
void SetAlphaNothing(SModelMaterial*, float) {}

void SetRgb(SModelMaterial* m, UINT first, float r, float g, float b)
{
    m->c[first] = r;
    m->c[first + 1] = g;
    m->c[first + 2] = b;
}

void SetColor1(SModelMaterial* m, float r, float g, float b, float a)
{
    SetRgb(m, 0, r, g, b);
    m->c[3] = a;
}
void SetAlpha1(SModelMaterial* m, float a) { m->c[3] = a; }

void SetColor2(SModelMaterial* m, float r, float g, float b, float a)
{
    SetRgb(m, 0, r, g, b);
    SetRgb(m, 3, r, g, b);
    m->c[6] = a;
}
void SetAmbient2(SModelMaterial* m, float r, float g, float b, float a)
{
    SetRgb(m, 0, r, g, b);
    m->c[6] = a;
}
void SetDiffuse2(SModelMaterial* m, float r, float g, float b, float a)
{
    SetRgb(m, 3, r, g, b);
    m->c[6] = a;
}
void SetAlpha2(SModelMaterial* m, float a) { m->c[6] = a; }

void SetColor3(SModelMaterial* m, float r, float g, float b, float a)
{
    SetColor2(m, r, g, b, a);
    SetRgb(m, 7, r, g, b);
}
void SetSpecular3(SModelMaterial* m, float r, float g, float b, float power)
{
    SetRgb(m, 7, r, g, b);
    m->c[10] = power;
}

//---------------------------------------------------------------------------
// Texture-coordinate animators
//---------------------------------------------------------------------------

// Frames elapsed on the animator's clock; 0 when its rate or interval is 0.
DWORD ElapsedFrames(const STextureAnimator* a, const SAnimationTime* time)
{
    if (a->flags & kTextureAnimatorIntegerTiming)
        return a->intervalMs ? time->milliseconds / a->intervalMs : 0;
    const float frames = time->seconds * a->rate;
    if (!(frames > 0.0f) || frames >= 4294967040.0f)
        return 0;
    return (DWORD)frames;
}

float Fraction(float v) { return v - floorf(v); }

void SetOffsetTransform(CDXRenderState* rs, UINT stage, DWORD flags, float u, float v)
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m._31 = u;
    m._32 = v;
    rs->SetTextureTransform(stage, flags, m);
}

//---------------------------------------------------------------------------
// Layer-blend modes
//---------------------------------------------------------------------------

// The texture stages a pass uses; the stage after them is switched off.
void SetTextureStageCount(CDXRenderState* rs, UINT count)
{
    if (count < rs->GetCaps().MaxTextureBlendStages)
        rs->SetColorOp(count, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
}

UINT FreeStagesAndTextures(const CDXRenderState* rs)
{
    const UINT stages = rs->GetFreeStageCount();
    const UINT textures = rs->GetFreeTextureCount();
    return stages < textures ? stages : textures;
}

void BindLayer(CDXModelLayeredMesh* mesh, CDXModelTextureTables* tables, CDXRenderState* rs,
               const SAnimationTime* time, UINT layer, UINT stage)
{
    if (layer < mesh->m_textureParams.size())
        tables->Bind(mesh->m_textureParams[layer], rs, stage, time, 0);
}

void BindAndDraw(CDXModelLayeredMesh* mesh, CDXModelTextureTables* tables, CDXRenderState* rs,
                 const SAnimationTime* time, UINT layer)
{
    BindLayer(mesh, tables, rs, time, layer, 0);
    mesh->Draw(rs);
}

BOOL IsAlphaBlendOn(const CDXRenderState* rs) { return (rs->GetStateBits() & CDXRenderState::SB_ALPHABLEND) != 0; }

void BlendPasses(CDXRenderState* rs)
{
    rs->SetBlendFunc(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA);
}

void StackedLayers(CDXModelLayeredMesh* mesh, CDXRenderState* rs, const SAnimationTime* time,
                   CDXModelTextureTables* tables)
{
    const UINT n = mesh->GetLayerCount();
    UINT s = rs->GetFreeTextureCount() + 1;
    if (rs->GetFreeStageCount() < s)
        s = rs->GetFreeStageCount();
    // A stacked pass never binds more layers than the mesh has.
    if (s > n + 1)
        s = n + 1;
    SetTextureStageCount(rs, s);
    const BOOL wasBlending = IsAlphaBlendOn(rs);
    UINT done = 0;
    if (s >= 3)
    {
        rs->SetStageOps(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_TEXTURE,
                        D3DTA_CURRENT);
        for (UINT stage = 1; stage + 2 <= s; ++stage)
            rs->SetStageOps(stage, D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG2,
                            D3DTA_TEXTURE, D3DTA_CURRENT);
        rs->SetStageOps(s - 1, D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_DIFFUSE,
                        D3DTA_CURRENT);
        for (UINT layer = 0; layer + 2 <= s; ++layer)
            BindLayer(mesh, tables, rs, time, layer, layer);
        mesh->Draw(rs);
        done = s - 1;
    }
    SetTextureStageCount(rs, 1);
    rs->SetDefaultStageOps(0);
    rs->SetAlphaBlendEnable(TRUE);
    BlendPasses(rs);
    for (UINT layer = done; layer < n; ++layer)
        BindAndDraw(mesh, tables, rs, time, layer);
    rs->SetAlphaBlendEnable(wasBlending);
}

void ModulateStages(CDXRenderState* rs)
{
    rs->SetStageOps(0, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_DIFFUSE, D3DTOP_MODULATE, D3DTA_TEXTURE,
                    D3DTA_DIFFUSE);
}

// Binds layer k to stage 1 under two modulating stages. A layer the mesh
// does not have, or fewer than two free stages, draws the mesh as stacked
// layers instead (FALSE).
BOOL ModulateByLayer(CDXModelLayeredMesh* mesh, CDXRenderState* rs, const SAnimationTime* time,
                     CDXModelTextureTables* tables, UINT k, DWORD stage1AlphaOp)
{
    if (FreeStagesAndTextures(rs) < 2 || k >= mesh->GetLayerCount())
    {
        StackedLayers(mesh, rs, time, tables);
        return FALSE;
    }
    BindLayer(mesh, tables, rs, time, k, 1);
    SetTextureStageCount(rs, 2);
    ModulateStages(rs);
    rs->SetStageOps(1, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, stage1AlphaOp, D3DTA_TEXTURE, D3DTA_CURRENT);
    return TRUE;
}

void ShadingLayer(CDXModelLayeredMesh* mesh, CDXRenderState* rs, const SAnimationTime* time,
                  CDXModelTextureTables* tables)
{
    const UINT n = mesh->GetLayerCount();
    const UINT k = mesh->m_specialLayers;
    if (!ModulateByLayer(mesh, rs, time, tables, k, D3DTOP_SELECTARG2))
        return;
    const BOOL wasBlending = IsAlphaBlendOn(rs);
    BindAndDraw(mesh, tables, rs, time, 0);
    rs->SetAlphaBlendEnable(TRUE);
    BlendPasses(rs);
    for (UINT layer = 1; layer < k; ++layer)
        BindAndDraw(mesh, tables, rs, time, layer);
    SetTextureStageCount(rs, 1);
    ModulateStages(rs);
    for (UINT layer = k + 1; layer < n; ++layer)
        BindAndDraw(mesh, tables, rs, time, layer);
    rs->SetAlphaBlendEnable(wasBlending);
}

void OneModulatingLayer(CDXModelLayeredMesh* mesh, CDXRenderState* rs, const SAnimationTime* time,
                        CDXModelTextureTables* tables)
{
    const UINT n = mesh->GetLayerCount();
    const UINT k = mesh->m_specialLayers & 0x0F;
    if (!ModulateByLayer(mesh, rs, time, tables, k, D3DTOP_MODULATE))
        return;
    BlendPasses(rs);
    for (UINT layer = 0; layer < n; ++layer)
    {
        if (layer != k)
            BindAndDraw(mesh, tables, rs, time, layer);
    }
}

void TwoModulatingLayers(CDXModelLayeredMesh* mesh, CDXRenderState* rs, const SAnimationTime* time,
                         CDXModelTextureTables* tables)
{
    const UINT n = mesh->GetLayerCount();
    const UINT k1 = mesh->m_specialLayers & 0x0F;
    const UINT k2 = mesh->m_specialLayers >> 4;
    if (k1 >= n || k2 >= n)
    {
        StackedLayers(mesh, rs, time, tables);
        return;
    }
    if (FreeStagesAndTextures(rs) < 3)
    {
        OneModulatingLayer(mesh, rs, time, tables);
        return;
    }
    SetTextureStageCount(rs, 3);
    BindLayer(mesh, tables, rs, time, k1, 1);
    BindLayer(mesh, tables, rs, time, k2, 2);
    ModulateStages(rs);
    rs->SetStageOps(1, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_MODULATE, D3DTA_TEXTURE,
                    D3DTA_CURRENT);
    rs->SetStageOps(2, D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG2, D3DTA_TEXTURE,
                    D3DTA_CURRENT);
    BlendPasses(rs);
    for (UINT layer = 0; k2 != 0 && layer < k2; ++layer)
    {
        if (layer != k1)
            BindAndDraw(mesh, tables, rs, time, layer);
    }
    SetTextureStageCount(rs, 2);
    for (UINT layer = k2 + 1; layer < n; ++layer)
    {
        if (layer != k1)
            BindAndDraw(mesh, tables, rs, time, layer);
    }
}
}  // namespace

const SMaterialType g_MaterialTypes[kMaterialTypeCount] = {
    {Apply0, GetMaterial0, SetNothing, SetNothing, SetNothing, SetNothing, SetAlphaNothing},
    {ApplyMaterial, GetMaterial1, SetColor1, SetColor1, SetNothing, SetNothing, SetAlpha1},
    {ApplyMaterial, GetMaterial2, SetColor2, SetAmbient2, SetDiffuse2, SetNothing, SetAlpha2},
    {ApplyMaterial, GetMaterial3, SetColor3, SetAmbient2, SetDiffuse2, SetSpecular3, SetAlpha2},
};

const SMaterialType& GetMaterialType(const SModelMaterial* m)
{
    return g_MaterialTypes[m->type < kMaterialTypeCount ? m->type : 0];
}

UINT ApplyTextureAnimator(const STextureAnimator* a, CDXRenderState* rs, UINT stage, const SAnimationTime* time)
{
    if (!time || a->kind > TEXANIM_FRAMECYCLE)
    {
        rs->DisableTextureTransform(stage);
        return 0;
    }
    switch (a->kind)
    {
    case TEXANIM_SCROLL:
        SetOffsetTransform(rs, stage, D3DTTFF_COUNT2, Fraction(a->speedU * time->seconds),
                           Fraction(a->speedV * time->seconds));
        return 0;
    case TEXANIM_FLIPBOOK:
    {
        // A flip book without columns or rows stays on frame 0.
        const DWORD frame = (a->columns && a->rows) ? ElapsedFrames(a, time) : 0;
        const DWORD column = a->columns ? frame % a->columns : 0;
        const DWORD row = (a->columns && a->rows) ? (frame / a->columns) % a->rows : 0;
        const float u = a->columns ? (float)column / (float)a->columns : 0.0f;
        const float v = a->rows ? -((float)row / (float)a->rows) : 0.0f;
        SetOffsetTransform(rs, stage, D3DTTFF_COUNT3, u, v);
        return 0;
    }
    default:
        rs->DisableTextureTransform(stage);
        return a->frameCount ? ElapsedFrames(a, time) % a->frameCount : 0;
    }
}

const PFNLayerBlend g_LayerBlendModes[kLayerBlendModeCount] = {StackedLayers, ShadingLayer, OneModulatingLayer,
                                                               TwoModulatingLayers};

void DrawLayeredMesh(CDXModelLayeredMesh* mesh, CDXRenderState* rs, const SAnimationTime* time,
                     CDXModelTextureTables* tables)
{
    const UINT mode = mesh->m_blendMode < kLayerBlendModeCount ? mesh->m_blendMode : 0;
    g_LayerBlendModes[mode](mesh, rs, time, tables);
}
