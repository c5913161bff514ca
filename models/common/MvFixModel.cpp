#include "platform/pch.h"

#include "models/common/MvFixModel.h"

#include "engine/device/DX3DDevice.h"
#include "models/common/DepthPrePass.h"
#include "engine/objects/Camera.h"
#include "engine/objects/ShapeTests.h"
#include "engine/objects/3DResource.h"
#include "models/character/CharacterWorld.h"
#include "models/character/MvCharacter.h"
#include "models/common/EffectSystem.h"
#include "models/common/ModelResources.h"
#include "models/common/ModelScene.h"
#include "models/common/ModelTables.h"

UINT CMvFixModel::s_typeId = NextTypeId();

namespace
{
// Fixed models take the model ids 0x05000000 + n and their textures 2000
// further on.
const DWORD kFixModelIdBase = 0x05000000;
const DWORD kFixTextureOffset = 2000;
const DWORD kNoSound = 0xFFFF;

const float kMinAlpha = 0.3f;
const float kOcclusionFadeSpeed = 2.0f;
const float kChangedEffectDelay = 3.0f;

// Models 682 and 683 are walked into on fields of kind 1: they keep being
// drawn with the camera inside and take the positional lighting.
const UINT kWalkInModelA = 682;
const UINT kWalkInModelB = 683;
const int kFieldKindOccluding = 1;
const int kFieldKindStaged = 11;
// Chara states of the followed character on staged fields.
const int kStateOccludeAtOnce = 20;
const int kStateChangesEffect = 21;

struct SFixEffectRange
{
    WORD first;
    WORD last;
    WORD effectId;
    BYTE point;
};

// The rows that carry an effect; every other row has none.
const SFixEffectRange kFixEffects[] = {
    {1, 1, 680, 1},       {51, 51, 694, 0},     {534, 534, 750, 0},   {555, 555, 751, 0},   {572, 572, 751, 0},
    {573, 573, 694, 0},   {579, 579, 752, 0},   {580, 580, 753, 0},   {597, 597, 768, 0},   {600, 600, 772, 0},
    {601, 601, 774, 0},   {602, 602, 775, 0},   {603, 603, 776, 0},   {604, 604, 777, 0},   {606, 606, 772, 0},
    {607, 607, 774, 0},   {608, 608, 775, 0},   {609, 609, 776, 0},   {610, 610, 777, 0},   {611, 613, 778, 0},
    {614, 616, 779, 0},   {617, 617, 780, 0},   {618, 618, 781, 0},   {619, 619, 782, 0},   {620, 620, 781, 0},
    {621, 621, 782, 0},   {622, 622, 777, 0},   {623, 623, 774, 0},   {624, 624, 775, 0},   {625, 625, 776, 0},
    {626, 626, 772, 0},   {628, 628, 781, 0},   {629, 629, 782, 0},   {630, 630, 777, 0},   {631, 631, 774, 0},
    {632, 632, 775, 0},   {633, 633, 776, 0},   {634, 634, 772, 0},   {636, 636, 781, 0},   {637, 637, 782, 0},
    {638, 638, 777, 0},   {639, 639, 774, 0},   {640, 640, 775, 0},   {641, 641, 776, 0},   {642, 642, 772, 0},
    {644, 644, 781, 0},   {645, 645, 782, 0},   {646, 646, 777, 0},   {647, 647, 774, 0},   {648, 648, 775, 0},
    {649, 649, 776, 0},   {650, 650, 772, 0},   {654, 654, 775, 0},   {656, 656, 781, 0},   {657, 657, 782, 0},
    {658, 658, 777, 0},   {659, 659, 774, 0},   {660, 660, 775, 0},   {661, 661, 776, 0},   {662, 662, 772, 0},
    {663, 663, 786, 0},   {664, 664, 787, 0},   {670, 670, 775, 0},   {672, 672, 781, 0},   {673, 673, 782, 0},
    {674, 674, 777, 0},   {675, 675, 774, 0},   {676, 676, 775, 0},   {677, 677, 776, 0},   {678, 678, 772, 0},
    {679, 679, 786, 0},   {680, 680, 787, 0},   {718, 718, 958, 1},   {719, 719, 964, 1},   {720, 720, 970, 1},
    {721, 721, 959, 1},   {722, 722, 965, 1},   {723, 723, 971, 1},   {724, 724, 960, 1},   {725, 725, 966, 1},
    {726, 726, 972, 1},   {727, 727, 961, 1},   {728, 728, 967, 1},   {729, 729, 973, 1},   {730, 730, 962, 1},
    {731, 731, 968, 1},   {732, 732, 974, 1},   {733, 733, 963, 1},   {734, 734, 969, 1},   {735, 735, 975, 1},
};

BOOL IsStagedFieldHigh()
{
    IMvCharacterWorld& world = GetCharacterWorld();
    const int level = world.GetFieldLevel();
    return world.GetFieldKind() == kFieldKindStaged && level >= 2 && level <= 5;
}

// Sorts two corners into the low and the high one.
void SortCorners(D3DXVECTOR4* lo, D3DXVECTOR4* hi)
{
    float* a = &lo->x;
    float* b = &hi->x;
    for (int i = 0; i < 3; ++i)
    {
        if (a[i] > b[i])
        {
            const float swap = a[i];
            a[i] = b[i];
            b[i] = swap;
        }
    }
}

BOOL IsInsideBox(const D3DXVECTOR4& p, const D3DXVECTOR4& lo, const D3DXVECTOR4& hi)
{
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

float DistanceSquared3(const D3DXVECTOR4& a, const D3DXVECTOR4& b)
{
    const float x = a.x - b.x;
    const float y = a.y - b.y;
    const float z = a.z - b.z;
    return x * x + y * y + z * z;
}

}  // namespace

BOOL GetFixModelRow(UINT number, SFixModelRow* out)
{
    out->modelId = 0;
    out->textureId = 0;
    out->effectId = kNoEffectId;
    out->effectPoint = 0;
    out->soundWord = kNoSound;
    // Numbers come from the server and from data: past the table is none.
    if (number >= kFixModelCount)
        return FALSE;
    if (number > 0)
    {
        out->modelId = kFixModelIdBase + number;
        out->textureId = kFixModelIdBase + kFixTextureOffset + number;
    }
    for (const SFixEffectRange& range : kFixEffects)
    {
        if (number >= range.first && number <= range.last)
        {
            out->effectId = range.effectId;
            out->effectPoint = range.point;
            break;
        }
    }
    return TRUE;
}

//---------------------------------------------------------------------------
// Controller

void CFixModelController::OnDetach(CModelObject*)
{
    if (m_pCharacter)
        m_pCharacter->ForgetFixModel();
    m_pCharacter = NULL;
}

void CFixModelController::Update(CModelObject* object, float)
{
    if (m_pCharacter && object)
        object->SetPositionDirection(&m_pCharacter->m_position, &m_pCharacter->m_direction);
}

//---------------------------------------------------------------------------
// Fixed model

CMvFixModel::CMvFixModel()
    : m_number(0),
      m_pEffect(NULL),
      m_draw(TRUE),
      m_value(0),
      m_alpha(1.0f),
      m_fadeState(kFadeNone),
      m_occlusion(kOcclusionNone),
      m_fadeSpeed(0.0f),
      m_skipInside(FALSE),
      m_effectRow(0),
      m_effectDelay(0.0f)
{
    SetController(&m_controller);
}

CMvFixModel::~CMvFixModel()
{
    ReleaseEffect();
    // The controller is a member: let it go before the base would call it.
    SetController(NULL);
}

void CMvFixModel::SetFixModel(UINT number)
{
    m_number = number;
    m_effectRow = number;
    SFixModelRow row;
    GetFixModelRow(number, &row);
    if (row.modelId != 0)
    {
        C3DResource* model = AcquireModelResource(kResModel, row.modelId);
        C3DResource* texture = AcquireModelResource(kResCharaTexture, row.textureId);
        CDXModelDataBase* data = dynamic_cast<CDXModelDataBase*>(model);
        if (data && texture)
        {
            // The object takes references of its own.
            SetModelData(data);
            SetTexture(texture, 0);
        }
        if (model)
            C3DResource::Release(model);
        if (texture)
            C3DResource::Release(texture);
    }
    CMvCharacter* character = GetCharacter();
    if (character)
    {
        SetPositionDirection(&character->m_position, &character->m_direction);
        CModelObject::Update(0.0f);
    }
}

void CMvFixModel::SetCharacter(CMvCharacter* character)
{
    m_controller.m_pCharacter = character;
}

void CMvFixModel::SetOcclusionRules(DWORD value)
{
    m_controller.m_value = value;
    const int fieldKind = GetCharacterWorld().GetFieldKind();
    if (fieldKind == kFieldKindOccluding)
    {
        if (m_number == kWalkInModelA || m_number == kWalkInModelB)
        {
            m_skipInside = TRUE;
            m_occlusion = kOcclusionNone;
        }
        else
        {
            m_occlusion = kOcclusionFade;
        }
    }
    else if (IsStagedFieldHigh())
    {
        const CMvCharacter* character = GetCharacter();
        if (character && character->m_charaState == kStateOccludeAtOnce)
            m_occlusion = kOcclusionAtOnce;
    }
}

void CMvFixModel::ChangeEffect(UINT row)
{
    const CMvCharacter* character = GetCharacter();
    if (!IsStagedFieldHigh() || !character || character->m_charaState != kStateChangesEffect)
        return;
    if (m_pEffect)
        m_pEffect->Terminate();
    m_effectRow = row;
    m_effectDelay = kChangedEffectDelay;
}

void CMvFixModel::FadeOut(float seconds)
{
    m_fadeState = kFadeOut;
    m_fadeSpeed = -1.0f / seconds;
}

void CMvFixModel::FadeIn(float seconds)
{
    m_fadeState = kFadeIn;
    m_fadeSpeed = 1.0f / seconds;
}

void CMvFixModel::FadeInFrom(float seconds, float alpha)
{
    m_fadeState = kFadeIn;
    m_fadeSpeed = 1.0f / seconds;
    m_alpha = alpha < 0.0f ? 0.0f : (alpha > 1.0f ? 1.0f : alpha);
}

void CMvFixModel::SetAlpha(float alpha)
{
    m_alpha = alpha;
    if (m_pEffect)
        m_pEffect->SetVisible(m_alpha == 1.0f);
}

void CMvFixModel::ReleaseEffect()
{
    if (!m_pEffect)
        return;
    IModelEffectSystem* effects = GetModelEffectSystem(IModelScene::kGeneralEffects);
    if (effects)
        effects->ReleaseEffect(m_pEffect);
    m_pEffect = NULL;
}

void CMvFixModel::HideEffect()
{
    if (m_pEffect)
        m_pEffect->SetVisible(FALSE);
}

void CMvFixModel::ShowEffect()
{
    SFixModelRow row;
    GetFixModelRow(m_effectRow, &row);
    if (row.effectId >= (DWORD)kNoEffectId || m_pEffect || m_effectDelay > 0.0f)
        return;
    IModelEffectSystem* effects = GetModelEffectSystem(IModelScene::kGeneralEffects);
    if (!effects)
        return;
    m_pEffect = effects->CreateEffectById((int)row.effectId, 0);
    if (m_pEffect)
    {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        m_pEffect->SetMatrix(identity);
        m_pEffect->Attach(this, (int)row.effectPoint);
        m_pEffect->Play();
    }
    m_effectDelay = 0.0f;
}

void CMvFixModel::Update(float dt)
{
    if (m_fadeState != kFadeNone)
    {
        m_alpha += m_fadeSpeed * dt;
        if (m_alpha < kMinAlpha)
        {
            m_alpha = kMinAlpha;
            m_fadeState = kFadeNone;
        }
        else if (m_alpha > 1.0f)
        {
            m_alpha = 1.0f;
            m_fadeState = kFadeNone;
        }
    }

    ShowEffect();
    if (m_pEffect && !(IsStagedFieldHigh() && GetCharacterWorld().IsLandBattleRunning()))
        m_pEffect->SetVisible(TRUE);

    if (m_effectDelay > 0.0f)
    {
        m_effectDelay -= dt;
        if (m_effectDelay <= 0.0f)
        {
            m_effectDelay = 0.0f;
            ReleaseEffect();
        }
    }

    // No row of the table carries a sound, so no emitter is ever taken here.
    CModelObject::Update(dt);
}

void CMvFixModel::ApplyCameraRules(const CCamera* camera)
{
    if (!camera)
        return;
    D3DXVECTOR4 boxMin;
    D3DXVECTOR4 boxMax;
    GetBoundingBox(&boxMin, &boxMax);

    if (m_skipInside)
    {
        m_draw = TRUE;
    }
    else
    {
        D3DXVECTOR4 lo;
        D3DXVECTOR4 hi;
        D3DXVec4Transform(&lo, &boxMin, &m_world);
        D3DXVec4Transform(&hi, &boxMax, &m_world);
        SortCorners(&lo, &hi);
        const D3DXVECTOR4& eye = camera->GetEye();
        D3DXVECTOR3 view(camera->GetTarget().x - eye.x, camera->GetTarget().y - eye.y, camera->GetTarget().z - eye.z);
        D3DXVec3Normalize(&view, &view);
        const float nearDistance = camera->GetNear();
        const D3DXVECTOR4 probe(eye.x + view.x * nearDistance, eye.y + view.y * nearDistance,
                                eye.z + view.z * nearDistance, 1.0f);
        m_draw = IsInsideBox(probe, lo, hi) ? FALSE : TRUE;
    }

    if (m_occlusion == kOcclusionNone)
        return;
    const BOOL occluding = IsOccluding(camera);
    if (m_occlusion == kOcclusionAtOnce)
    {
        m_alpha = occluding ? kMinAlpha : 1.0f;
    }
    else if (occluding)
    {
        if (m_alpha > kMinAlpha)
            FadeOut(1.0f / kOcclusionFadeSpeed);
    }
    else if (m_alpha < 1.0f)
    {
        FadeIn(1.0f / kOcclusionFadeSpeed);
    }
}

BOOL CMvFixModel::IsOccluding(const CCamera* camera)
{
    D3DXVECTOR4 lo;
    D3DXVECTOR4 hi;
    GetBoundingBox(&lo, &hi);
    const D3DXVECTOR4 position(m_world._41, m_world._42, m_world._43, 0.0f);
    lo += position;
    hi += position;
    const D3DXVECTOR4& eye = camera->GetEye();
    const D3DXVECTOR4& target = camera->GetTarget();
    if (!SegmentHitsAlignedBox(&eye, &target, &lo, &hi))
        return FALSE;
    const D3DXVECTOR4 centre((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f, 1.0f);
    return DistanceSquared3(centre, eye) < DistanceSquared3(target, eye);
}

BOOL CMvFixModel::CheckVisible(C3DDevice* device, float* depth)
{
    const BOOL visible = CModelObject::CheckVisible(device, depth);
    if (visible)
        ApplyCameraRules(device->GetCamera());
    return visible;
}

BOOL CMvFixModel::GetFadeColor(D3DXCOLOR* out)
{
    if (m_alpha >= 1.0f)
        return FALSE;
    // The engine's drawer takes one fade colour.
    *out = D3DXCOLOR(1.0f, 1.0f, 1.0f, m_alpha);
    return TRUE;
}

void CMvFixModel::ApplySceneLighting(C3DDevice* device)
{
    IModelScene* scene = GetModelScene();
    if (!scene)
        return;
    if (m_skipInside)
    {
        const D3DXVECTOR4 position(m_world._41, m_world._42, m_world._43, 1.0f);
        scene->ApplyPointLighting(device, &position);
    }
    else
    {
        scene->ApplyModelLighting(device, this);
    }
}

void CMvFixModel::Render(C3DDevice* device)
{
    if (!m_draw || m_alpha != 1.0f)
        return;
    const SDXLightSet saved = device->GetLights();
    ApplySceneLighting(device);
    CChildModelObject::Render(device);
    device->RestoreLights(saved);
}

void CMvFixModel::RenderTranslucent(C3DDevice* device)
{
    const SDXLightSet saved = device->GetLights();
    ApplySceneLighting(device);
    if (m_draw && m_alpha == 1.0f)
    {
        CChildModelObject::RenderTranslucent(device);
    }
    else if (m_occlusion != kOcclusionNone)
    {
        if (HasDepthPrePass(device))
        {
            // Depth first, so that the faded model hides its own inside.
            device->SetColorWriteEnable(FALSE);
            D3DMATERIAL9 material;
            memset(&material, 0, sizeof(material));
            material.Diffuse = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
            material.Ambient = D3DXCOLOR(1.0f, 1.0f, 1.0f, 1.0f);
            device->SetMaterial(material);
            device->SetAlphaFunc(D3DCMP_GREATER, 0.95f);
            device->SetAlphaTestEnable(FALSE);
            CChildModelObject::Render(device);
            device->SetColorWriteEnable(TRUE);
        }
        else
        {
            device->SetCullMode(D3DCULL_CW);
        }
        device->SetAlphaTestEnable(TRUE);
        CChildModelObject::Render(device);
        CChildModelObject::RenderTranslucent(device);
    }
    device->RestoreLights(saved);
}
