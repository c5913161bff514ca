#include "models/character/CharacterPartModel.h"

#include "engine/device/DX3DDevice.h"
#include "models/common/DepthPrePass.h"
#include "engine/model/ModelData.h"
#include "models/character/MvCharacterModel.h"

UINT CMvCharacterPartModel::s_typeId = NextTypeId();

namespace
{
const float kMinPartAlpha = 1.0f / 255.0f;
const float kDepthPassAlphaRef = 0.95f;

// The render state a transparent part changes, restored in the order
// colour writes, material, alpha function and reference, alpha test, cull.
class CSavedPartState
{
public:
    explicit CSavedPartState(C3DDevice* device) : m_device(device)
    {
        const SRenderStateBlock& cache = device->GetCache();
        const DWORD both = CDXRenderState::SB_RGBWRITE | CDXRenderState::SB_ALPHAWRITE;
        m_colorWrite = (cache.stateBits & both) != 0;
        m_alphaTest = (cache.stateBits & CDXRenderState::SB_ALPHATEST) != 0;
        m_alphaFunc = cache.alphaFunc;
        m_alphaRef = (float)cache.alphaRef / 255.0f;
        m_cull = cache.cullMode;
        m_hasMaterial = device->GetD3DDevice() != NULL && SUCCEEDED(device->GetD3DDevice()->GetMaterial(&m_material));
    }
    ~CSavedPartState()
    {
        m_device->SetColorWriteEnable(m_colorWrite);
        if (m_hasMaterial)
            m_device->SetMaterial(m_material);
        m_device->SetAlphaFunc(m_alphaFunc, m_alphaRef);
        m_device->SetAlphaTestEnable(m_alphaTest);
        m_device->SetCullMode(m_cull);
    }

private:
    C3DDevice* m_device;
    BOOL m_colorWrite;
    BOOL m_alphaTest;
    DWORD m_alphaFunc;
    float m_alphaRef;
    DWORD m_cull;
    BOOL m_hasMaterial;
    D3DMATERIAL9 m_material;
};
}  // namespace

float CMvCharacterPartModel::GetParentAlpha() const
{
    // The carried item hangs on the costume, which hangs on the model.
    for (const CChildModelObject* p = GetParentObject(); p != NULL; p = p->GetParentObject()) {
        const CMvCharacterModel* owner = dynamic_cast<const CMvCharacterModel*>(p);
        if (owner != NULL)
            return owner->GetAlpha();
    }
    return 1.0f;
}

void CMvCharacterPartModel::Render(C3DDevice* device)
{
    // A transparent part of an opaque model draws in the translucent pass.
    if (GetParentAlpha() >= 1.0f && m_transparency != 0)
        return;
    CChildModelObject::Render(device);
}

void CMvCharacterPartModel::RenderTranslucent(C3DDevice* device)
{
    if (GetParentAlpha() < 1.0f || m_transparency == 0) {
        CChildModelObject::RenderTranslucent(device);
        return;
    }
    if ((255 - m_transparency) / 255.0f < kMinPartAlpha || m_pModelData == NULL)
        return;
    CSavedPartState saved(device);
    if (HasDepthPrePass(device)) {
        // Depth first, so that the part's own back faces stay hidden.
        device->SetColorWriteEnable(FALSE);
        device->SetDefaultMaterial();
        device->SetAlphaFunc(D3DCMP_GREATER, kDepthPassAlphaRef);
        device->SetAlphaTestEnable(FALSE);
        m_pModelData->RenderOpaque(device, this);
        device->SetColorWriteEnable(TRUE);
    } else {
        device->SetCullMode(D3DCULL_CW);
    }
    device->SetAlphaTestEnable(TRUE);
    m_pModelData->RenderOpaque(device, this);
    m_pModelData->RenderTranslucent(device, this);
}

BOOL CMvCharacterPartModel::GetFadeColor(D3DXCOLOR* out)
{
    float a = GetParentAlpha();
    if (m_transparency != 0) {
        float own = (255 - m_transparency) / 255.0f;
        if (own < a)
            a = own;
    }
    if (a >= 1.0f)
        return FALSE;
    *out = D3DXCOLOR(1.0f, 1.0f, 1.0f, a);
    return TRUE;
}
