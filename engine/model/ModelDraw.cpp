// Drawing a loaded model for one model object: its draw parts in list
// order, each with its mesh streams, blend matrices from the object's pose
// (or its skeleton owner's), texture layers, colour material and state. A
// part whose layers do not fit the device's stages goes to the multi-pass
// layer routines. Every value changed here is compared with the last one
// set in the same call; the render-state cache skips repeats again.
#include <cstring>

#include "engine/device/DX3DDevice.h"
#include "engine/model/ModelData.h"
#include "engine/objects/ModelObject.h"
#include "engine/texture/Texture.h"

namespace
{
const float kCutOutAlpha = 0.8f;
const UINT kMaterialConstant = 28;  // the material's diffuse colour in the shader constants
const UINT kPartStages = 8;
const DWORD kNone = 0xFFFFFFFF;

CDXTexture* TextureOf(CChildModelObject* object)
{
    C3DResource* texture = object ? object->GetTexture() : NULL;
    return texture ? static_cast<CDXTexture*>(texture->CastTo(CDXTexture::s_typeId)) : NULL;
}

CDXModelDataXKM2* LoadedModelOf(CChildModelObject* object)
{
    CDXModelDataBase* data = object ? object->GetModelData() : NULL;
    return data ? static_cast<CDXModelDataXKM2*>(data->CastTo(CDXModelDataXKM2::s_typeId)) : NULL;
}

// The part material scaled by the fade colour.
void CombineFadeMaterial(D3DMATERIAL9* out, const D3DMATERIAL9& part, const D3DXCOLOR& fade)
{
    *out = part;
    D3DCOLORVALUE* colors[] = {&out->Diffuse, &out->Ambient, &out->Specular, &out->Emissive};
    for (D3DCOLORVALUE* c : colors)
    {
        c->r *= fade.r;
        c->g *= fade.g;
        c->b *= fade.b;
        c->a *= fade.a;
    }
}

void FadeMaterial(D3DMATERIAL9* out, const D3DXCOLOR& fade)
{
    memset(out, 0, sizeof(*out));
    out->Diffuse.r = out->Ambient.r = fade.r;
    out->Diffuse.g = out->Ambient.g = fade.g;
    out->Diffuse.b = out->Ambient.b = fade.b;
    out->Diffuse.a = out->Ambient.a = fade.a;
}
}  // namespace

// One draw call's caches and the paths it switched.
class CModelPartDrawer
{
public:
    CModelPartDrawer(const CDXModelDataXKM2* model, C3DDevice* device, CChildModelObject* object);

    void BeginParts();
    void DrawPart(const SModelDrawPart& part);
    void EndParts();
    // Mesh, blending and matrices: all the shadow passes set.
    void SetGeometry(const SModelDrawPartRecord& part);
    void RestoreVertexPath();
    void ShadowLayer(const SModelDrawPartRecord& part);

    SAnimationTime* GetTime() { return m_hasTime ? &m_time : NULL; }

private:
    void UseBlendingPath(BOOL shader);
    void SetMatrices(const SModelDrawPartRecord& part);
    BOOL PosedMatrix(CChildModelObject* poseOwner, UINT frame, D3DXMATRIX* out) const;
    void SetTextures(const SModelDrawPartRecord& part);
    void SetColorMaterial(const SModelDrawPartRecord& part);
    void DrawMultiPass(const SModelDrawPart& part);

    const CDXModelDataXKM2* m_model;
    C3DDevice* m_device;
    CChildModelObject* m_object;
    CChildModelObject* m_owner;
    const CDXModelDataXKM2* m_ownerModel;
    CDXTexture* m_texture;
    BOOL m_fading;
    D3DXCOLOR m_fade;
    SAnimationTime m_time;
    BOOL m_hasTime;
    UINT m_usualMode;
    BOOL m_usualSoftware;
    BOOL m_installedGenerator;
    DWORD m_lastMesh;
    DWORD m_lastWeights;
    DWORD m_stageMaterial[kPartStages + 1];
    DWORD m_lastColorSelection;
    DWORD m_lastColorIndex;
    DWORD m_lastState;
    DWORD m_lastShadowMaterial;
    BOOL m_multiPass;
};

namespace
{
// A draw part as the multi-pass layer routines see it.
class CPartLayers : public CDXModelLayeredMesh
{
public:
    CPartLayers(const CDXModelDataXKM2* model, const SModelDrawPart& part) : m_model(model), m_part(part)
    {
        m_layerCountPlusOne = (WORD)(part.record->layerCount + 1);
        m_textureParams.assign(part.record->materials, part.record->materials + part.record->layerCount);
        m_specialLayers = part.record->specialLayers;
        m_blendMode = part.record->multiPassMode;
    }
    void Draw(CDXRenderState* rs) override { m_model->DrawPrimitiveGroups(m_part, rs); }

private:
    const CDXModelDataXKM2* m_model;
    const SModelDrawPart& m_part;
};

// Binds a layer's material (its texture parameter) without stage operations:
// the layer routines set those.
class CPartMaterials : public CDXModelTextureTables
{
public:
    CPartMaterials(const CDXModelDataXKM2* model, C3DDevice* device, CChildModelObject* object)
        : m_model(model), m_device(device), m_object(object)
    {
    }
    BOOL Bind(UINT material, CDXRenderState*, UINT stage, const SAnimationTime*, UINT) override
    {
        if (material >= m_model->GetMaterialCount())
            return FALSE;
        m_model->ApplyMaterial(m_device, stage, m_object, material, FALSE);
        return TRUE;
    }

private:
    const CDXModelDataXKM2* m_model;
    C3DDevice* m_device;
    CChildModelObject* m_object;
};
}  // namespace

CModelPartDrawer::CModelPartDrawer(const CDXModelDataXKM2* model, C3DDevice* device, CChildModelObject* object)
    : m_model(model), m_device(device), m_object(object), m_owner(object->GetParentObject()), m_ownerModel(NULL),
      m_texture(TextureOf(object)), m_fading(FALSE), m_hasTime(FALSE), m_usualMode(device->GetVertexMode()),
      m_usualSoftware((device->GetStateBits() & CDXRenderState::SB_SOFTWAREVP) != 0), m_installedGenerator(FALSE),
      m_lastMesh(kNone), m_lastWeights(kNone), m_lastColorSelection(kNone), m_lastColorIndex(kNone),
      m_lastState(kNone), m_lastShadowMaterial(kNone), m_multiPass(FALSE)
{
    m_ownerModel = LoadedModelOf(m_owner);
    for (UINT s = 0; s <= kPartStages; ++s)
        m_stageMaterial[s] = kNone;
    m_time.seconds = 0.0f;
    m_time.milliseconds = 0;
    const CModelPrimBuffer* state = static_cast<const CModelPrimBuffer*>(object->GetModelState());
    const CXKM2TextueTransformParam* param = dynamic_cast<const CXKM2TextueTransformParam*>(state);
    if (param)
    {
        m_time.seconds = param->m_time;
        m_time.milliseconds = param->m_counter;
        m_hasTime = TRUE;
    }
}

void CModelPartDrawer::BeginParts()
{
    m_fading = m_object->GetFadeColor(&m_fade);
    if (m_fading)
    {
        m_device->SetAmbientMaterialSource(D3DMCS_MATERIAL);
        m_device->SetDiffuseMaterialSource(D3DMCS_MATERIAL);
        m_device->SetSpecularMaterialSource(D3DMCS_MATERIAL);
        m_device->SetEmissiveMaterialSource(D3DMCS_MATERIAL);
    }
    if (!m_texture)
        m_device->SetTexture(0, NULL);
}

void CModelPartDrawer::UseBlendingPath(BOOL shader)
{
    if (!shader)
    {
        RestoreVertexPath();
        return;
    }
    if (m_device->GetVertexMode() == CDXRenderState::VP_GENERATED)
        return;
    // Blending more matrices than the hardware does: the generated shaders.
    if (m_device->GetCache().generator)
    {
        m_device->SetVertexProcessingMode(CDXRenderState::VP_GENERATED);
        return;
    }
    m_device->SetVertexShaderGenerator(&m_device->GetVertexShaderGenerator());
    m_installedGenerator = TRUE;
}

void CModelPartDrawer::RestoreVertexPath()
{
    if (m_installedGenerator)
    {
        m_device->SetVertexShaderGenerator(NULL);
        m_installedGenerator = FALSE;
    }
    m_device->SetVertexProcessingMode(m_usualMode);
}

void CModelPartDrawer::SetGeometry(const SModelDrawPartRecord& part)
{
    const SModelMesh& mesh = m_model->GetMesh(part.mesh);
    if (part.mesh != m_lastMesh)
    {
        m_lastMesh = part.mesh;
        m_model->SetMeshStreams(part.mesh, m_device);
    }
    const DWORD weights = part.flags & kPartWeightMask;
    if (weights != m_lastWeights)
    {
        m_lastWeights = weights;
        const BOOL software = (mesh.usage & D3DUSAGE_SOFTWAREPROCESSING) != 0;
        UseBlendingPath(m_device->GetCaps().MaxVertexBlendMatrices < weights + 1 && !software);
        m_device->SetVertexBlend(weights);
    }
    SetMatrices(part);
}

BOOL CModelPartDrawer::PosedMatrix(CChildModelObject* poseOwner, UINT frame, D3DXMATRIX* out) const
{
    if (!poseOwner)
        return FALSE;
    const CModelNodeSet& pose = poseOwner->GetNodeSet();
    if (frame >= pose.m_count)
        return FALSE;
    *out = pose.m_pNodes[frame].m_world;
    return TRUE;
}

void CModelPartDrawer::SetMatrices(const SModelDrawPartRecord& part)
{
    const UINT weights = part.flags & kPartWeightMask;
    for (UINT k = 0; k <= weights; ++k)
    {
        const WORD n = part.bones[k];
        if (n == kNoFrame)
            continue;
        const BOOL ownerBone = (part.flags & (kPartOwnerBone0 << k)) != 0;
        const CDXModelDataXKM2* model = ownerBone ? m_ownerModel : m_model;
        // A node the owner's model does not have leaves the matrix as it is.
        if (!model || n >= model->GetNodeCapacity())
            continue;
        SModelNodeRecord node;
        memcpy(&node, &model->m_pNodes[n], sizeof(node));
        D3DXMATRIX matrix;
        if (node.animatedFrame != kNoFrame)
        {
            CChildModelObject* poseOwner = (ownerBone || (node.flags & kNodeOwnerFrame)) ? m_owner : m_object;
            D3DXMATRIX posed;
            if (!PosedMatrix(poseOwner, node.animatedFrame, &posed))
                continue;
            model->GetTableMatrix(n, &matrix);
            D3DXMatrixMultiply(&matrix, &matrix, &posed);
        }
        else
        {
            CChildModelObject* poseOwner = (part.flags & kPartRestFromOwner) ? m_owner : m_object;
            if (!PosedMatrix(poseOwner, node.restFrame, &matrix))
                continue;
        }
        m_device->SetWorldMatrix(matrix, k);
    }
}

void CModelPartDrawer::SetTextures(const SModelDrawPartRecord& part)
{
    if (part.flags & kPartUntextured)
    {
        m_device->SetTexture(0, NULL);
        m_stageMaterial[0] = kNone;
        m_multiPass = FALSE;
        return;
    }
    const UINT layers = part.layerCount;
    UINT textured = 0;
    for (UINT j = 0; j < layers; ++j)
        if (m_model->GetMaterial(part.materials[j]).flags & kMaterialTextured)
            ++textured;
    if (layers > m_device->GetFreeStageCount() || textured > m_device->GetFreeTextureCount())
    {
        m_multiPass = TRUE;
        return;
    }
    if (layers < m_device->GetCaps().MaxTextureBlendStages)
        m_device->SetColorOp(layers, D3DTOP_DISABLE, D3DTA_TEXTURE, D3DTA_CURRENT);
    for (UINT s = 0; s < layers; ++s)
    {
        if (m_stageMaterial[s] == part.materials[s])
            continue;
        m_model->ApplyMaterial(m_device, s, m_object, part.materials[s], TRUE);
        m_stageMaterial[s] = part.materials[s];
    }
    m_stageMaterial[layers] = kNone;
    m_multiPass = FALSE;
}

void CModelPartDrawer::SetColorMaterial(const SModelDrawPartRecord& part)
{
    const DWORD selection = part.flags & kPartColorMaterialMask;
    if (selection == m_lastColorSelection && (selection == 0 || part.colorMaterial == m_lastColorIndex))
        return;
    m_lastColorSelection = selection;
    m_lastColorIndex = part.colorMaterial;
    const CDXModelDataXKM2* table = selection == 0                      ? NULL
                                    : (selection & kPartOwnColorMaterial) ? m_model
                                                                          : m_ownerModel;
    const SModelMaterial* record = (table && part.colorMaterial < table->m_colorMaterials.size())
                                       ? &table->m_colorMaterials[part.colorMaterial]
                                       : NULL;
    if (m_fading)
    {
        D3DMATERIAL9 material;
        if (record)
        {
            D3DMATERIAL9 own;
            GetMaterialType(record).GetMaterial(record, &own);
            CombineFadeMaterial(&material, own, m_fade);
        }
        else
        {
            FadeMaterial(&material, m_fade);
        }
        m_device->SetMaterial(material);
        return;
    }
    if (record)
        GetMaterialType(record).Apply(record, m_device);
    else
        m_device->SetDefaultMaterial();
}

void CModelPartDrawer::DrawMultiPass(const SModelDrawPart& part)
{
    CPartLayers layers(m_model, part);
    CPartMaterials materials(m_model, m_device, m_object);
    DrawLayeredMesh(&layers, m_device, GetTime(), &materials);
    // The layer routines leave the stages as they drew them.
    for (UINT s = 0; s <= kPartStages; ++s)
        m_stageMaterial[s] = kNone;
}

void CModelPartDrawer::DrawPart(const SModelDrawPart& part)
{
    const SModelDrawPartRecord& record = *part.record;
    SetGeometry(record);
    if (m_texture)
        SetTextures(record);
    SetColorMaterial(record);
    const DWORD state = record.flags & kPartStateMask;
    if (state != m_lastState)
    {
        m_lastState = state;
        m_model->ApplyPartState(&record, m_device);
    }
    if (m_multiPass)
        DrawMultiPass(part);
    else
        m_model->DrawPrimitiveGroups(part, m_device);
}

void CModelPartDrawer::EndParts()
{
    RestoreVertexPath();
    m_device->SetVertexBlend(0);
    m_device->SetSoftwareVertexProcessing(m_usualSoftware);
    m_device->SetDefaultTextureState();
    m_device->SetDefaultMaterial();
    m_device->DisableTextureTransform(0);
    m_device->SetDepthBias(0);
}

void CModelPartDrawer::ShadowLayer(const SModelDrawPartRecord& part)
{
    if (!m_texture)
        return;
    if (part.flags & kPartUntextured)
    {
        m_device->SetTexture(0, NULL);
        m_lastShadowMaterial = kNone;
        return;
    }
    const WORD first = part.materials[0];
    if (first == m_lastShadowMaterial)
        return;
    m_lastShadowMaterial = first;
    const SModelMaterialRecord& material = m_model->GetMaterial(first);
    if (material.flags & kMaterialTextured)
        m_texture->SetToDevice(m_device, material.image, 0, 0);
}

//---------------------------------------------------------------------------
// The model's entry points
//---------------------------------------------------------------------------

void CDXModelDataXKM2::RenderOpaque(C3DDevice* device, CChildModelObject* object)
{
    CModelPartDrawer drawer(this, device, object);
    drawer.BeginParts();
    for (size_t i = 0; i < m_parts[0].size(); ++i)
        drawer.DrawPart(m_parts[0][i]);
    drawer.EndParts();
}

void CDXModelDataXKM2::RenderTranslucent(C3DDevice* device, CChildModelObject* object)
{
    CModelPartDrawer drawer(this, device, object);
    drawer.BeginParts();
    for (size_t i = 0; i < m_parts[1].size(); ++i)
        drawer.DrawPart(m_parts[1][i]);
    drawer.EndParts();
}

void CDXModelDataXKM2::RenderShadow(C3DDevice* device, CChildModelObject* object)
{
    CModelPartDrawer drawer(this, device, object);
    const BOOL software = (device->GetStateBits() & CDXRenderState::SB_SOFTWAREVP) != 0;
    for (size_t i = 0; i < m_parts[0].size(); ++i)
    {
        drawer.SetGeometry(*m_parts[0][i].record);
        DrawPrimitiveGroups(m_parts[0][i], device);
    }
    drawer.RestoreVertexPath();
    device->SetVertexBlend(0);
    device->SetSoftwareVertexProcessing(software);
}

void CDXModelDataXKM2::RenderShadowTranslucent(C3DDevice* device, CChildModelObject* object)
{
    CModelPartDrawer drawer(this, device, object);
    const BOOL software = (device->GetStateBits() & CDXRenderState::SB_SOFTWAREVP) != 0;
    if (!TextureOf(object))
        device->SetTexture(0, NULL);
    for (size_t i = 0; i < m_parts[1].size(); ++i)
    {
        const SModelDrawPartRecord& part = *m_parts[1][i].record;
        drawer.SetGeometry(part);
        drawer.ShadowLayer(part);
        DrawPrimitiveGroups(m_parts[1][i], device);
    }
    drawer.RestoreVertexPath();
    device->SetVertexBlend(0);
    device->SetSoftwareVertexProcessing(software);
    device->SetDefaultTextureState();
    device->SetDepthBias(0);
}

void CDXModelDataXKM2::ApplyPartState(const SModelDrawPartRecord* part, CDXRenderState* device) const
{
    const DWORD flags = part->flags;
    device->SetDepthBias((flags >> kPartDepthBiasShift) & 0xF);
    device->SetZWriteEnable(!(flags & kPartNoDepthWrite));
    if (flags & kPartAlphaTest)
    {
        // Against the material's own alpha unless the vertices give the colour.
        float reference = kCutOutAlpha;
        if (device->GetCache().diffuseSource != D3DMCS_COLOR1)
            reference *= device->GetConstantBlock()[kMaterialConstant].w;
        device->SetAlphaFunc(D3DCMP_GREATER, reference);
        device->SetAlphaTestEnable(TRUE);
    }
    else if (flags & kPartBlendFactors)
    {
        device->SetAlphaFunc(D3DCMP_GREATER, 0.0f);
        device->SetAlphaTestEnable(TRUE);
    }
    else
    {
        device->SetAlphaTestEnable(FALSE);
    }
    if (flags & kPartBlendFactors)
        device->SetBlendFunc(part->srcBlend, part->destBlend);
    device->SetLightingEnable(!(flags & kPartNoLighting));
}

void CDXModelDataXKM2::ApplyMaterial(CDX3DDevice* device, UINT stage, CChildModelObject* object, UINT index,
                                     BOOL setOperations) const
{
    const SModelMaterialRecord& m = m_pMaterials[index];
    if (m.flags & kMaterialTextured)
    {
        UINT image = m.image;
        if ((m.flags & kMaterialAnimated) && m.layerAnimation < m_layerAnimations.size())
        {
            const CXKM2TextueTransformParam* param =
                dynamic_cast<const CXKM2TextueTransformParam*>(static_cast<const CModelPrimBuffer*>(
                    object ? object->GetModelState() : NULL));
            SAnimationTime time = {0.0f, 0};
            if (param)
            {
                time.seconds = param->m_time;
                time.milliseconds = param->m_counter;
            }
            image += ApplyTextureAnimator(&m_layerAnimations[m.layerAnimation], device, stage,
                                          param ? &time : NULL);
        }
        else
        {
            device->DisableTextureTransform(stage);
        }
        CDXTexture* texture = TextureOf(object);
        if (texture)
            texture->SetToDevice(device, image, stage, object->GetTextureFlags());
        else
            device->SetTexture(stage, NULL);
        if (m.addressU == D3DTADDRESS_BORDER || m.addressV == D3DTADDRESS_BORDER)
            device->SetSamplerState(stage, D3DSAMP_BORDERCOLOR, 0);
        device->SetSamplerState(stage, D3DSAMP_ADDRESSU, m.addressU);
        device->SetSamplerState(stage, D3DSAMP_ADDRESSV, m.addressV);
        device->SetSamplerState(stage, D3DSAMP_MINFILTER, (m.flags >> 8) & 0xF);
        device->SetSamplerState(stage, D3DSAMP_MAGFILTER, (m.flags >> 8) & 0xF);
        device->SetSamplerState(stage, D3DSAMP_MIPFILTER, (m.flags >> 12) & 0xF);
        device->SetTexCoordIndex(stage, m.texCoordIndex | (m.flags & kMaterialTexGenMask));
    }
    else
    {
        device->SetTexture(stage, NULL);
    }
    if (!setOperations)
        return;
    device->SetColorOp(stage, m.colorOp, m.colorArg1, m.colorArg2);
    device->SetAlphaOp(stage, m.alphaOp, m.alphaArg1, m.alphaArg2);
    if (m.flags & kMaterialColorArg0)
        device->SetTextureStageState(stage, D3DTSS_COLORARG0, m.colorArg0);
    if (m.flags & kMaterialAlphaArg0)
        device->SetTextureStageState(stage, D3DTSS_ALPHAARG0, m.alphaArg0);
    if (m.flags & kMaterialTextureFactor)
        device->SetTextureFactor(m.textureFactor);
    device->SetTextureStageState(stage, D3DTSS_RESULTARG, (m.flags & kMaterialResultTemp) ? D3DTA_TEMP : D3DTA_CURRENT);
}

void CDXModelDataXKM2::DrawPrimitiveGroups(const SModelDrawPart& part, CDXRenderState* device) const
{
    for (DWORD g = 0; g < part.record->groupCount; ++g)
    {
        SModelPrimitiveGroup group;
        memcpy(&group, &part.groups[g], sizeof(group));
        device->DrawIndexedPrimitive((D3DPRIMITIVETYPE)group.type, 0, group.minIndex, group.vertexCount,
                                     group.startIndex, group.primitiveCount);
    }
}

void CDXModelDataXKM2::SetMeshStreams(UINT index, CDXRenderState* device) const
{
    if (index >= m_meshes.size())
        return;
    const SModelMesh& mesh = m_meshes[index];
    device->SetSoftwareVertexProcessing((mesh.usage & D3DUSAGE_SOFTWAREPROCESSING) != 0);
    device->SetVertexFormat(mesh.record->fvf);
    device->SetStreamSource(0, mesh.vertexBuffer, mesh.record->stride);
    if (device->GetD3DDevice())
        device->GetD3DDevice()->SetIndices(mesh.indexBuffer);
}
