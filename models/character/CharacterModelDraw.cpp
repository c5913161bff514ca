// The drawable side of the character model: the per-frame update, the
// visibility test with the camera-near fade, the draw passes, fading, the
// ground cache and the held item's special pose.
#include "models/character/MvCharacterModel.h"

#include "data/tables/CharaPartTables.h"
#include "engine/device/DX3DDevice.h"
#include "models/common/DepthPrePass.h"
#include "engine/model/ModelData.h"
#include "engine/objects/Camera.h"

namespace
{
const float kNearFaceDistance = 1000.0f;
const float kHeadFacingZ = -0.5f;
const float kMaxClothStep = 0.2f;
const float kShadowGroundShade = 0.7f;
const float kShadowFadeRate = 2.0f;
const float kNearFadeRate = 2.0f;
const float kSlowFadeRate = 0.5f;
const float kNearHideDistance = 0.6666667f;
const float kLookDownSine = -0.0871557f;  // sin(-5 degrees)
const float kMinModelAlpha = 1.0f / 255.0f;
const float kEmptyExtent = 1e-6f;
const float kStateAlpha = 0.6f;
const float kTransparentAlpha = 0.4f;
const UINT kStateFlagForcedAlpha = 0x1;
const UINT kStateFlagLimitedAlpha = 0x2;
const int kStandingKind = 10;

const int kHeadConnector = 9;
const int kLeftWristConnector = 13;
const int kRightWristConnector = 18;

enum EPass
{
    kPassOpaque,
    kPassTranslucent,
    kPassShadow,
    kPassShadowTranslucent,
};

const UINT kOpaqueOrder[] = {3, 1, 2, 4, 5, 0, 6, 7, 8};
const UINT kTranslucentFirst[] = {5, 4, 2, 0, 1, 3};
const UINT kItemOrder[] = {6, 8, 7};
const UINT kShadowOrder[] = {3, 1, 2, 4, 5, 0, 6, 8, 7};
const UINT kShadowTranslucentFirst[] = {0, 5, 4, 2, 1, 3};
const UINT kFadeDepthTested[] = {1, 2};
const UINT kFadeDepthOpaque[] = {1, 2, 0, 3, 4, 5, 6, 7, 8};
const UINT kFadeOpaqueFirst[] = {5, 4, 1, 2, 0, 3};
const UINT kFadeTranslucentFirst[] = {5, 4, 2, 0, 1, 3};

#define COUNT_OF(a) (sizeof(a) / sizeof((a)[0]))

// The held item's pose per body 0-7: t, Y1, Z1, X2, Y2, Z2.
const float kHeldItemPose[8][6] = {
    {0.5f, 0.75f, -1.5f, 0.5f, 0.25f, -1.5f},  {0.4f, 1.3f, -1.5f, 0.6f, 0.4f, -1.9f},
    {0.5f, 0.75f, -1.5f, 0.5f, 0.25f, -1.65f}, {0.5f, 1.25f, -1.25f, 0.5f, 0.5f, -1.65f},
    {0.5f, 1.0f, -1.25f, 0.6f, 0.5f, -1.5f},   {0.5f, 1.25f, -1.75f, 0.75f, 0.25f, -1.8f},
    {0.5f, 0.75f, -1.5f, 0.6f, 0.25f, -1.4f},  {0.5f, 1.5f, -1.5f, 0.5f, 0.5f, -1.75f},
};
const float kHeldItemTilt = 0.75f;

void MergeBox(D3DXVECTOR4* min, D3DXVECTOR4* max, const D3DXVECTOR4& lo, const D3DXVECTOR4& hi)
{
    min->x = lo.x < min->x ? lo.x : min->x;
    min->y = lo.y < min->y ? lo.y : min->y;
    min->z = lo.z < min->z ? lo.z : min->z;
    max->x = hi.x > max->x ? hi.x : max->x;
    max->y = hi.y > max->y ? hi.y : max->y;
    max->z = hi.z > max->z ? hi.z : max->z;
}

D3DXVECTOR3 PositionOf(const D3DXMATRIX& m) { return D3DXVECTOR3(m._41, m._42, m._43); }

// The camera's near rectangle against a box in model space: FALSE when they
// do not meet; otherwise *distance is where the rectangle's centre lies in
// the box, 0 at its centre and 1 on its faces (largest of the three axes).
BOOL NearRectMeetsBox(const CCamera* camera, const D3DVIEWPORT9& viewport, const D3DXMATRIX& toModel,
                      const D3DXVECTOR3& boxMin, const D3DXVECTOR3& boxMax, float* distance)
{
    D3DXMATRIX cameraWorld;
    const_cast<CCamera*>(camera)->GetMatrix(&cameraWorld, 0);
    const D3DXVECTOR3 right(cameraWorld._11, cameraWorld._12, cameraWorld._13);
    const D3DXVECTOR3 up(cameraWorld._21, cameraWorld._22, cameraWorld._23);
    const D3DXVECTOR3 back(cameraWorld._31, cameraWorld._32, cameraWorld._33);
    const float screenAspect = viewport.Height != 0 ? (float)viewport.Width / (float)viewport.Height : 1.0f;
    const float halfHeight = camera->GetNear() * camera->GetViewScale() * 0.5f;
    const float halfWidth = halfHeight * camera->GetAspect() * screenAspect;
    const D3DXVECTOR3 centre = PositionOf(cameraWorld) - back * camera->GetNear();
    D3DXVECTOR3 lo(FLT_MAX, FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (int i = 0; i < 4; ++i) {
        D3DXVECTOR3 corner = centre + right * ((i & 1) ? halfWidth : -halfWidth) + up * ((i & 2) ? halfHeight : -halfHeight);
        D3DXVECTOR3 local;
        D3DXVec3TransformCoord(&local, &corner, &toModel);
        D3DXVec3Minimize(&lo, &lo, &local);
        D3DXVec3Maximize(&hi, &hi, &local);
    }
    if (hi.x < boxMin.x || lo.x > boxMax.x || hi.y < boxMin.y || lo.y > boxMax.y || hi.z < boxMin.z ||
        lo.z > boxMax.z)
        return FALSE;
    D3DXVECTOR3 local;
    D3DXVec3TransformCoord(&local, &centre, &toModel);
    const D3DXVECTOR3 mid = (boxMin + boxMax) * 0.5f;
    const D3DXVECTOR3 half = (boxMax - boxMin) * 0.5f;
    float d = 0.0f;
    const float axes[3][2] = {{local.x - mid.x, half.x}, {local.y - mid.y, half.y}, {local.z - mid.z, half.z}};
    for (int a = 0; a < 3; ++a) {
        float n = axes[a][1] > kEmptyExtent ? fabsf(axes[a][0]) / axes[a][1] : 0.0f;
        d = n > d ? n : d;
    }
    *distance = d;
    return TRUE;
}
}  // namespace

//---------------------------------------------------------------------------
// Update
//---------------------------------------------------------------------------

void CMvCharacterModel::Update(float dt)
{
    if (m_loading) {
        if (IsLoading())
            return;
        ComputeBounds();
        if (m_inWorld)
            m_shadowAlpha = IsShadowGround() ? 1.0f : 0.0f;
        if (HasHandsMotion())
            ShowHandVariant(1);
        else
            SelectHandVariant();
    }
    CModelObject::Update(GetCharacterKind() == kStandingKind ? 0.0f : dt);
    for (UINT k = 0; k < kSlotCount; ++k) {
        m_parts[k].GetNodeSet().UpdateAllLocal();
        m_parts[k].Update(dt);
    }
    SelectFaceVariant();
    if (m_visible && !m_silhouette)
        m_clothManager.Step(dt < kMaxClothStep ? dt : kMaxClothStep);

    float limit = 1.0f;
    const UINT stateFlags = GetCharacterStateFlags();
    if (stateFlags & kStateFlagForcedAlpha) {
        m_alpha = kStateAlpha;
        limit = kStateAlpha;
    } else if (stateFlags & kStateFlagLimitedAlpha) {
        limit = kStateAlpha;
        if (m_alpha > limit)
            m_alpha = limit;
    } else if (IsCharacterTransparent()) {
        m_alpha = kTransparentAlpha;
        limit = kTransparentAlpha;
    }
    if (m_fadeMode != kFadeNone) {
        if (m_loading && m_alpha == 0.0f)
            return;
        m_alpha += m_fadeSpeed * dt;
        if (m_alpha < 0.0f) {
            m_alpha = 0.0f;
            m_fadeMode = kFadeNone;
        } else if (m_alpha > limit) {
            m_alpha = limit;
            m_fadeMode = kFadeNone;
        }
    }
    if (m_inWorld) {
        const float target = IsShadowGround() ? 1.0f : 0.0f;
        const float step = kShadowFadeRate * dt;
        if (m_shadowAlpha < target)
            m_shadowAlpha = m_shadowAlpha + step > target ? target : m_shadowAlpha + step;
        else if (m_shadowAlpha > target)
            m_shadowAlpha = m_shadowAlpha - step < target ? target : m_shadowAlpha - step;
    }
}

void CMvCharacterModel::ComputeBounds()
{
    BOOL any = FALSE;
    D3DXVECTOR4 min(0.0f, 0.0f, 0.0f, 1.0f), max(0.0f, 0.0f, 0.0f, 1.0f);
    for (UINT k = 0; k < kSlotCount; ++k) {
        CMvCharacterPartModel& part = m_parts[k];
        if (part.GetModelData() == NULL)
            continue;
        if (k < kSlotRightHand)
            part.AttachTo(this, 0);
        else if (k == kSlotRightHand)
            part.AttachTo(this, GetConnectBone(19));
        else if (k == kSlotOtherHand)
            part.AttachTo(this, GetConnectBone(m_otherHandConnector));
        D3DXVECTOR4 lo, hi;
        part.GetBoundingBox(&lo, &hi);
        if (hi.x - lo.x < kEmptyExtent && hi.y - lo.y < kEmptyExtent && hi.z - lo.z < kEmptyExtent)
            continue;
        if (!any) {
            min = lo;
            max = hi;
            any = TRUE;
        } else {
            MergeBox(&min, &max, lo, hi);
        }
    }
    m_boundsMin = D3DXVECTOR4(min.x, min.y, min.z, 1.0f);
    m_boundsMax = D3DXVECTOR4(max.x, max.y, max.z, 1.0f);
}

void CMvCharacterModel::GetBoundingBox(D3DXVECTOR4* min, D3DXVECTOR4* max)
{
    *min = m_boundsMin;
    *max = m_boundsMax;
}

BOOL CMvCharacterModel::IsHeadFacing(const D3DXMATRIX& view)
{
    const CModelNode* head = GetNodeMatrix((UINT)GetConnectBone(kHeadConnector));
    if (head == NULL)
        return FALSE;
    // The head bone looks along its local x axis.
    D3DXVECTOR3 forward(head->m_world._11, head->m_world._12, head->m_world._13), inView;
    D3DXVec3TransformNormal(&inView, &forward, &view);
    D3DXVec3Normalize(&inView, &inView);
    return inView.z > kHeadFacingZ;
}

void CMvCharacterModel::SelectFaceVariant()
{
    C3DDevice* device = GetCurrent3DDevice();
    const CCamera* camera = device != NULL ? device->GetCamera() : NULL;
    BOOL nearFace = FALSE;
    if (m_visible && camera != NULL) {
        D3DXVECTOR3 position = PositionOf(m_world), inView;
        D3DXVec3TransformCoord(&inView, &position, &camera->GetViewMatrix());
        nearFace = fabsf(inView.z) <= kNearFaceDistance && IsHeadFacing(camera->GetViewMatrix());
    }
    if (nearFace && m_pFaceNear != NULL)
        ShowFace(TRUE);
    else
        ShowFace(FALSE);
}

//---------------------------------------------------------------------------
// Visibility
//---------------------------------------------------------------------------

BOOL CMvCharacterModel::CheckVisible(C3DDevice* device, float* depth)
{
    if (m_loading)
        return FALSE;
    if (!device->GetViewFrustum().IsBoxVisible(&m_world, &m_boundsMin, &m_boundsMax)) {
        m_visible = FALSE;
        return FALSE;
    }
    if (m_noFade) {
        m_visible = TRUE;
        return TRUE;
    }
    const CCamera* camera = device->GetCamera();
    if (camera == NULL) {
        m_visible = TRUE;
        return TRUE;
    }
    D3DXVECTOR3 position = PositionOf(m_world), inView;
    D3DXVec3TransformCoord(&inView, &position, &camera->GetViewMatrix());
    *depth = inView.z;
    if (m_pFaceFar != NULL && m_showsNearFace &&
        (fabsf(*depth) > kNearFaceDistance || !IsHeadFacing(camera->GetViewMatrix())))
        ShowFace(FALSE);

    D3DXMATRIX cameraWorld;
    const_cast<CCamera*>(camera)->GetMatrix(&cameraWorld, 0);
    // The camera looks along -z of its frame.
    const BOOL lookDown = IsPlayerModel() && -cameraWorld._32 < kLookDownSine;
    const float h = 0.5f * GetBodyScale();
    const float r = GetBodySize3();
    const BOOL wasVisible = m_visible;
    if (*depth > -camera->GetNear() - 2.5f * h) {
        const D3DXVECTOR3 boxMin(-3.0f * r, -1.5f * h + h, -3.0f * r);
        const D3DXVECTOR3 boxMax(3.0f * r, 1.5f * h + h, 3.0f * r);
        D3DXMATRIX toModel;
        D3DXMatrixInverse(&toModel, NULL, &m_world);
        float distance = 0.0f;
        if (NearRectMeetsBox(camera, device->GetViewport(), toModel, boxMin, boxMax, &distance)) {
            if (distance <= kNearHideDistance) {
                m_fadeMode = kFadeNone;
                m_alpha = 0.0f;
                m_visible = FALSE;
                return FALSE;
            }
            FadeOut(1.0f / kNearFadeRate);
        } else if (lookDown) {
            FadeOut(1.0f / kNearFadeRate);
        } else {
            if (!wasVisible)
                m_alpha = 0.0f;  // it fades in from nothing
            m_fadeMode = kFadeIn;
            m_fadeSpeed = kNearFadeRate;
        }
    } else if (lookDown) {
        FadeOut(1.0f / kNearFadeRate);
    } else if (GetCharacterStateFlags() & kStateFlagLimitedAlpha) {
        if (wasVisible) {
            m_fadeMode = kFadeIn;
            m_fadeSpeed = kSlowFadeRate;
        }
    } else if (!wasVisible) {
        m_alpha = 1.0f;
        m_fadeMode = kFadeNone;
    } else {
        m_fadeMode = kFadeIn;
        m_fadeSpeed = kNearFadeRate;
    }
    m_visible = TRUE;
    return TRUE;
}

void CMvCharacterModel::SetActive(BOOL on)
{
    BOOL wasVisible = m_visible;
    m_visible = on;
    if (!on || wasVisible)
        return;
    CModelObject::Update(0.0f);
    m_nodes.UpdateAll(&m_world);
    ResetCloth();
}

void CMvCharacterModel::FadeOut(float seconds)
{
    m_fadeMode = kFadeOut;
    m_fadeSpeed = seconds > 0.0f ? -1.0f / seconds : -FLT_MAX;
}

void CMvCharacterModel::FadeInFrom(float seconds, float startAlpha)
{
    m_fadeMode = kFadeIn;
    m_fadeSpeed = seconds > 0.0f ? 1.0f / seconds : FLT_MAX;
    m_alpha = startAlpha < 0.0f ? 0.0f : startAlpha > 1.0f ? 1.0f : startAlpha;
}

BOOL CMvCharacterModel::SetSilhouette(BOOL on)
{
    if (IsPlayerModel())
        on = FALSE;
    if (m_silhouette && !on && m_visible)
        ResetCloth();
    m_silhouette = on;
    return m_silhouette;
}

//---------------------------------------------------------------------------
// Ground
//---------------------------------------------------------------------------

void CMvCharacterModel::RefreshGround()
{
    if (m_groundCache.keyX == m_world._41 && m_groundCache.keyZ == m_world._43)
        return;
    SGroundInfo record = m_groundCache;
    if (!QueryGround(m_world._41, m_world._43, &record))
        return;
    record.keyX = m_world._41;
    record.keyZ = m_world._43;
    m_groundCache = record;
}

float CMvCharacterModel::GetGroundHeight()
{
    RefreshGround();
    return m_groundCache.height;
}

const D3DXVECTOR4* CMvCharacterModel::GetGroundNormal()
{
    RefreshGround();
    return &m_groundCache.normal;
}

UINT CMvCharacterModel::GetGroundKind()
{
    RefreshGround();
    return m_groundCache.kind;
}

BOOL CMvCharacterModel::IsShadowGround()
{
    RefreshGround();
    return m_groundCache.shade > kShadowGroundShade;
}

UINT CMvCharacterModel::GetGroundValue()
{
    RefreshGround();
    return m_groundCache.extra;
}

//---------------------------------------------------------------------------
// Passes
//---------------------------------------------------------------------------

BOOL CMvCharacterModel::IsCostumeLayered() const
{
    const CCharacterPartData* costume = m_partRecords[kSlotCostume];
    if (costume == NULL)
        return FALSE;
    UINT kind = costume->bytes[9] & 0x0F;
    return kind != 0 && kind != 4 && kind != 5;
}

void CMvCharacterModel::DrawCostume(C3DDevice* device, UINT pass)
{
    CMvCharacterPartModel& costume = m_parts[kSlotCostume];
    const BOOL normalize = IsCostumeLayered();
    const BOOL was = (device->GetStateBits() & CDXRenderState::SB_NORMALIZE) != 0;
    if (normalize)
        device->SetNormalizeNormals(TRUE);
    switch (pass) {
    case kPassOpaque: costume.Render(device); break;
    case kPassTranslucent: costume.RenderTranslucent(device); break;
    case kPassShadow: costume.RenderShadow(device); break;
    default: costume.RenderShadowTranslucent(device); break;
    }
    if (normalize)
        device->SetNormalizeNormals(was);
}

void CMvCharacterModel::DrawParts(C3DDevice* device, const UINT* order, UINT count, UINT pass)
{
    for (UINT i = 0; i < count; ++i) {
        CMvCharacterPartModel& part = m_parts[order[i]];
        if (order[i] == kSlotCostume) {
            DrawCostume(device, pass);
            continue;
        }
        switch (pass) {
        case kPassOpaque: part.Render(device); break;
        case kPassTranslucent: part.RenderTranslucent(device); break;
        case kPassShadow: part.RenderShadow(device); break;
        default: part.RenderShadowTranslucent(device); break;
        }
    }
}

void CMvCharacterModel::Render(C3DDevice* device)
{
    if (m_alpha < 1.0f || m_loading)
        return;
    device->SetLightingEnable(TRUE);
    if (m_inWorld)
        DrawGroundShadow(device);
    if (m_silhouette && m_pSilhouetteModel != NULL) {
        D3DMATERIAL9 grey;
        memset(&grey, 0, sizeof(grey));
        grey.Diffuse.r = grey.Diffuse.g = grey.Diffuse.b = 0.25f;
        grey.Diffuse.a = 1.0f;
        grey.Ambient = grey.Diffuse;
        device->SetMaterial(grey);
        device->SetTexture(0, NULL);
        RenderSilhouette(device);
        return;
    }
    ApplyColors();
    m_clothManager.RenderOpaque(device);
    DrawParts(device, kOpaqueOrder, COUNT_OF(kOpaqueOrder), kPassOpaque);
}

void CMvCharacterModel::RenderTranslucent(C3DDevice* device)
{
    if (m_alpha < kMinModelAlpha || m_loading)
        return;
    device->SetLightingEnable(TRUE);
    if (m_inWorld)
        DrawGroundShadow(device);
    if (m_silhouette && m_pSilhouetteModel != NULL)
        return;
    ApplyColors();
    if (m_alpha >= 1.0f) {
        DrawParts(device, kTranslucentFirst, COUNT_OF(kTranslucentFirst), kPassTranslucent);
        m_clothManager.RenderTranslucent(device);
        DrawParts(device, kItemOrder, COUNT_OF(kItemOrder), kPassTranslucent);
        return;
    }
    RenderFading(device);
}

void CMvCharacterModel::RenderFading(C3DDevice* device)
{
    const BOOL prePass = HasDepthPrePass(device);
    if (prePass) {
        // Depth of the nearest surfaces first, so that a fading body does
        // not show its own inside.
        device->SetColorWriteEnable(FALSE);
        device->SetDefaultMaterial();
        device->SetAlphaTestEnable(TRUE);
        device->SetAlphaFunc(D3DCMP_GREATER, 0.95f);
        DrawParts(device, kFadeDepthTested, COUNT_OF(kFadeDepthTested), kPassShadowTranslucent);
        m_clothManager.RenderShadowTranslucent(device);
        device->SetAlphaTestEnable(FALSE);
        DrawParts(device, kFadeDepthOpaque, COUNT_OF(kFadeDepthOpaque), kPassShadow);
        m_clothManager.RenderShadow(device);
        device->SetColorWriteEnable(TRUE);
    } else {
        device->SetCullMode(D3DCULL_CW);
    }
    DrawParts(device, kFadeOpaqueFirst, COUNT_OF(kFadeOpaqueFirst), kPassOpaque);
    m_clothManager.RenderOpaque(device);
    DrawParts(device, kItemOrder, COUNT_OF(kItemOrder), kPassOpaque);
    DrawParts(device, kFadeTranslucentFirst, COUNT_OF(kFadeTranslucentFirst), kPassTranslucent);
    m_clothManager.RenderTranslucent(device);
    DrawParts(device, kItemOrder, COUNT_OF(kItemOrder), kPassTranslucent);
    if (!prePass)
        device->SetCullMode(D3DCULL_NONE);
}

void CMvCharacterModel::RenderShadow(C3DDevice* device)
{
    if (m_loading)
        return;
    if (m_silhouette) {
        RenderSilhouette(device);
        return;
    }
    m_clothManager.RenderShadow(device);
    DrawParts(device, kShadowOrder, COUNT_OF(kShadowOrder), kPassShadow);
}

void CMvCharacterModel::RenderShadowTranslucent(C3DDevice* device)
{
    if (m_loading || m_silhouette)
        return;
    DrawParts(device, kShadowTranslucentFirst, COUNT_OF(kShadowTranslucentFirst), kPassShadowTranslucent);
    m_clothManager.RenderShadowTranslucent(device);
    DrawParts(device, kItemOrder, COUNT_OF(kItemOrder), kPassShadowTranslucent);
}

void CMvCharacterModel::RenderSilhouette(C3DDevice* device)
{
    if (m_pSilhouetteModel == NULL)
        return;
    // A passing object takes this model's matrix and bones for the draw.
    CChildModelObject outline;
    outline.AttachTo(this, 0);
    outline.ReplaceModelData(m_pSilhouetteModel);
    outline.GetNodeSet().UpdateAllLocal();
    outline.Render(device);
}

//---------------------------------------------------------------------------
// Held item of pose states 197 and 200
//---------------------------------------------------------------------------

void CMvCharacterModel::PoseHeldItem()
{
    CMvCharacterPartModel& item = m_parts[kSlotRightHand];
    if (item.GetModelData() == NULL || m_bodyId < 0 || m_bodyId > 7 || item.GetNodeSet().m_count == 0)
        return;
    const float* pose = kHeldItemPose[m_bodyId];
    const CModelNode* left = GetNodeMatrix((UINT)GetConnectBone(kLeftWristConnector));
    const CModelNode* right = GetNodeMatrix((UINT)GetConnectBone(kRightWristConnector));
    if (left == NULL || right == NULL)
        return;
    D3DXMATRIX toModel;
    D3DXMatrixInverse(&toModel, NULL, &m_world);
    D3DXVECTOR3 a = PositionOf(left->m_world), b = PositionOf(right->m_world);
    D3DXVec3TransformCoord(&a, &a, &toModel);
    D3DXVec3TransformCoord(&b, &b, &toModel);
    D3DXVECTOR3 offset = a * pose[0] + b * (1.0f - pose[0]) - b;
    offset.y = 0.0f;
    D3DXMATRIX rx, ry, rz, turn;
    D3DXMatrixRotationX(&rx, kHeldItemTilt);
    D3DXMatrixRotationY(&ry, pose[1]);
    D3DXMatrixRotationZ(&rz, pose[2]);
    turn = rx * ry * rz;
    D3DXVec3TransformCoord(&offset, &offset, &turn);
    D3DXMatrixRotationX(&rx, pose[3]);
    D3DXMatrixRotationY(&ry, pose[4]);
    D3DXMatrixRotationZ(&rz, pose[5]);
    CModelNode& node = item.GetNodeSet().m_pNodes[0];
    node.m_local = rx * ry * rz;
    node.m_local._41 = offset.x;
    node.m_local._42 = offset.y;
    node.m_local._43 = offset.z;
    node.m_flags |= CModelNode::kLocalBuilt;
}

void CMvCharacterModel::FadeHeldItem(float s)
{
    CMvCharacterPartModel& item = m_parts[kSlotRightHand];
    if (item.GetModelData() == NULL)
        return;
    float opacity;
    if (s < 1.2f)
        opacity = 0.0f;
    else if (s < 1.7f)
        opacity = (s - 1.2f) * 2.0f;
    else if (s < 5.8f)
        opacity = 1.0f;
    else if (s < 6.3f)
        opacity = 1.0f - (s - 5.8f) * 2.0f;
    else
        opacity = 0.0f;
    BYTE transparency = (BYTE)((1.0f - opacity) * 255.0f);
    if (transparency != item.GetTransparency())
        item.SetTransparency(transparency);
}
