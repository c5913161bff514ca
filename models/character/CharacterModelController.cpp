#include "models/character/CharacterModelController.h"

#include <math.h>
#include <stdlib.h>

#include "data/SoundEffects.h"
#include "data/tables/CharaPartTables.h"
#include "engine/motion/MotionData.h"
#include "models/character/MotionSubstitution.h"
#include "models/character/MvCharacter.h"
#include "models/character/MvCharacterModel.h"
#include "models/common/ModelResources.h"

const float CMvCharacterModelController::kMotionBlendSeconds = 0.3f;
const float CMvCharacterModelController::kOverlayBlendSeconds = 0.3f;
const float CMvCharacterModelController::kFaceBlendSeconds = 0.4f;

namespace
{
// The resource manager kind of motions.
const UINT kResMotionKind = 2;
const UINT kFaceNumberDivisor = 1000;
// Motions that restart when asked for while they play.
const int kRestartingMotions[] = {67, 246, 249};
// Above this body id (with character kind 3) a body is large: the held
// item hangs on the head-gear slot and the feet are not tracked.
const int kFirstLargeBody = 200;
const int kLargeCharacterKind = 3;
const int kFootConnectors[2] = {4, 7};
const float kFootThresholdMargin = 2.0f;
const int kItemSoundBone = 2;
const int kWaterVoice = 22;
const int kMaxFallbackSteps = 10;
// Characters of this kind show no state or shot effects.
const int kEffectlessCharacterKind = 10;

// Costume motion kinds 0, 4 and 5 have no costume layer.
int GetCostumeVariant(CMvCharacterModel* model)
{
    const CCharacterPartData* costume = model->GetSlotRecord(CMvCharacterModel::kSlotCostume);
    if (!costume)
        return -1;
    const int kind = costume->bytes[9] & 0x0F;
    if (kind == 0 || kind == 4 || kind == 5)
        return -1;
    return kind + 1;
}

BOOL IsRestartingMotion(int motionId)
{
    for (int m : kRestartingMotions)
        if (m == motionId)
            return TRUE;
    return FALSE;
}

int GetLookBody(const CMvCharacter* character)
{
    return character ? character->GetLook().entries[0].index : -1;
}

void PoseLayer(const SMotionSlot& slot, CChildModelObject* part)
{
    if (slot.motion && part && part->GetModelData())
        slot.motion->ApplyPose(part, slot.time);
}

void BlendLayer(const SMotionSlot& slot, CChildModelObject* part, float weight)
{
    if (slot.motion && part && part->GetModelData())
        slot.motion->BlendPose(part, slot.time, weight);
}

// Sets the layer, taking over the reference the caller acquired.
void SetLayer(SMotionSlot* layer, CMotionData* motion, BOOL loop, float time)
{
    layer->Set(motion, loop, time);
    if (motion)
        C3DResource::Release(motion);
}

// The same, the layer's motion moving to `previous` to be blended out.
void SetBlendedLayer(SMotionSlot* layer, SMotionSlot* previous, CMotionData* motion, BOOL loop, float time,
                     BOOL blend)
{
    if (blend)
        previous->Set(layer->motion, layer->loop, layer->time);
    else
        previous->Clear();
    SetLayer(layer, motion, loop, time);
}
}  // namespace

CMvCharacterModelController::CMvCharacterModelController(CMvCharacterModel* model)
    : m_character(NULL),
      m_motionId(-1),
      m_expressionId(0),
      m_faceMotion(NULL),
      m_faceFrame(0),
      m_facePreviousFrame(0),
      m_faceBlendElapsed(0.0f),
      m_faceBlendTime(0.0f),
      m_expressionHold(0.0f),
      m_headRotation(0.0f, 0.0f, 0.0f, 1.0f),
      m_overlayMotionId(-1),
      m_overlayBlendTime(0.0f),
      m_itemTarget(NULL),
      m_footThreshold(0.0f),
      m_footValid(FALSE),
      m_stateEffects(model),
      m_shotEffects(model)
{
    Reset();
}

void CMvCharacterModelController::SetModel(CMvCharacterModel* model)
{
    m_stateEffects.SetOwner(model);
    m_shotEffects.SetOwner(model);
}

CMvCharacterModelController::~CMvCharacterModelController()
{
    m_shotEffects.Clear();
    m_stateEffects.Clear();
    if (m_faceMotion)
        C3DResource::Release(m_faceMotion);
    m_faceMotion = NULL;
}

void CMvCharacterModelController::Reset()
{
    SetDefaultMotionFrameRate(kMotionFramesPerSecond);
    m_motionId = -1;
    m_expressionId = 0;
    m_overlayMotionId = -1;
    DropFaceMotion();
    m_expressionHold = 0.0f;
    D3DXQuaternionIdentity(&m_headRotation);
    m_overlayBlendTime = 0.0f;
    m_itemTarget = NULL;
}

CMotionData* CMvCharacterModelController::AcquireBodyMotion(int bodyId, int motionId, int variant) const
{
    const int index = GetMotionIndex(bodyId, motionId, variant);
    if (index < 0)
        return NULL;
    C3DResource* resource = AcquireModelResource(kResMotionKind, (static_cast<UINT>(index) & 0xFFFF) | kResIdBodyMotion);
    if (!resource)
        return NULL;
    CMotionData* motion = static_cast<CMotionData*>(resource->CastTo(CMotionData::s_typeId));
    if (!motion)
    {
        C3DResource::Release(resource);
        return NULL;
    }
    // Bodies 127 and 128 play everything faster than the file says.
    const float rate = GetBodyMotionRate(bodyId);
    if (rate > 0.0f)
        motion->SetFrameRate(GetDefaultMotionFrameRate() * rate);
    return motion;
}

int CMvCharacterModelController::GetModelBody(CMvCharacterModel* model) const
{
    const int body = model->GetBodyId();
    return body >= 0 ? body : GetLookBody(m_character);
}

void CMvCharacterModelController::SelectHands(CMvCharacterModel* model)
{
    if (m_handsLayer.motion && model->GetHandModel(1))
        model->ShowHandVariant(1);
    else
        model->SelectHandVariant();
}

void CMvCharacterModelController::PlayMotion(CMvCharacterModel* model, int motionId, BOOL blend, BOOL keepPhase)
{
    if (!model)
        return;
    if (motionId == m_motionId && !IsRestartingMotion(motionId))
        return;
    m_motionId = motionId;
    if (motionId == -1)
    {
        SetMotion(NULL, FALSE, 0.0f, 0.0f);
        m_handsLayer.Clear();
        model->SelectHandVariant();
        m_costumeLayer.Clear();
        m_costumePrevious.Clear();
        SetExpression(model, 1, 0.0f);
        return;
    }
    const int bodyId = GetModelBody(model);
    if (bodyId < 0)
        return;
    const int bodyRecordId = model->GetBodyId() >= 0 ? bodyId : -1;
    int played = bodyRecordId >= 0 ? RemapMotionForBody(static_cast<uint16_t>(bodyRecordId), motionId) : motionId;

    const SMotionRecord* record = GetMotionRecord(played);
    if (GetMotionIndex(bodyId, played, MOTION_VARIANT_BODY) < 0 && record &&
        record->linkedMotionId != kNoTableId &&
        GetMotionIndex(bodyId, record->linkedMotionId, MOTION_VARIANT_BODY) >= 0)
    {
        played = record->linkedMotionId;
        m_motionId = played;
        record = GetMotionRecord(played);
    }
    const BOOL loop = record && record->loop == 1;

    CMotionData* body = AcquireBodyMotion(bodyId, played, MOTION_VARIANT_BODY);
    CMotionData* old = GetMotion();
    float start = 0.0f;
    if (keepPhase && body && old && old->GetFrameCount() > 0)
        start = static_cast<float>(body->GetFrameCount()) * GetTime() / static_cast<float>(old->GetFrameCount());
    SetMotion(body, loop, start, blend ? kMotionBlendSeconds : 0.0f);
    if (body)
        C3DResource::Release(body);

    CMotionData* hands = AcquireBodyMotion(bodyId, played, MOTION_VARIANT_HANDS);
    SetLayer(&m_handsLayer, hands, loop, start);
    SelectHands(model);

    const BOOL large = bodyId >= kFirstLargeBody && bodyId != kFirstLargeBody &&
                       (!m_character || m_character->GetCharaKind() == kLargeCharacterKind);
    m_itemTarget = model->GetPart(large ? CMvCharacterModel::kSlotHeadGear : CMvCharacterModel::kSlotRightHand);
    CMotionData* item = AcquireBodyMotion(bodyId, played, MOTION_VARIANT_ITEM);
    SetBlendedLayer(&m_itemLayer, &m_itemPrevious, item, loop, start, blend);

    const int costumeVariant = GetCostumeVariant(model);
    if (costumeVariant >= 0)
    {
        CMotionData* costume = AcquireBodyMotion(bodyId, played, costumeVariant);
        SetBlendedLayer(&m_costumeLayer, &m_costumePrevious, costume, loop, start, blend);
    }
    else
    {
        m_costumeLayer.Clear();
        m_costumePrevious.Clear();
    }
    SetExpression(model, record ? record->expressionId : 0, 0.0f);
}

void CMvCharacterModelController::SetOverlayMotion(CMvCharacterModel* model, int motionId, BOOL blend)
{
    if (!model || motionId == m_overlayMotionId)
        return;
    m_overlayMotionId = motionId;
    if (motionId == -1)
    {
        m_overlayLayer.Clear();
        m_overlayCostumeLayer.Clear();
        return;
    }
    const int bodyId = GetModelBody(model);
    if (bodyId < 0)
        return;
    CMotionData* body = AcquireBodyMotion(bodyId, motionId, MOTION_VARIANT_BODY);
    SetLayer(&m_overlayLayer, body, FALSE, 0.0f);
    m_overlayBlendTime = blend ? kOverlayBlendSeconds : 0.0f;
    CMotionData* hands = AcquireBodyMotion(bodyId, motionId, MOTION_VARIANT_HANDS);
    SetLayer(&m_handsLayer, hands, FALSE, 0.0f);
    const int costumeVariant = GetCostumeVariant(model);
    CMotionData* costume = costumeVariant >= 0 ? AcquireBodyMotion(bodyId, motionId, costumeVariant) : NULL;
    SetLayer(&m_overlayCostumeLayer, costume, FALSE, 0.0f);
}

void CMvCharacterModelController::RestartCostumeLayer(CMvCharacterModel* model)
{
    if (!model)
        return;
    const int costumeVariant = GetCostumeVariant(model);
    const int bodyId = GetModelBody(model);
    if (costumeVariant < 0 || bodyId < 0 || m_motionId < 0)
    {
        m_costumeLayer.Clear();
        m_costumePrevious.Clear();
        return;
    }
    CMotionData* costume = AcquireBodyMotion(bodyId, m_motionId, costumeVariant);
    SetBlendedLayer(&m_costumeLayer, &m_costumePrevious, costume, IsLooping(), GetTime(), FALSE);
}

void CMvCharacterModelController::ReplayMotion(CMvCharacterModel* model)
{
    const int motionId = m_motionId;
    if (motionId < 0)
        return;
    m_motionId = -1;
    PlayMotion(model, motionId, FALSE, TRUE);
}

void CMvCharacterModelController::DropFaceMotion()
{
    if (m_faceMotion)
        C3DResource::Release(m_faceMotion);
    m_faceMotion = NULL;
    m_faceFrame = 0;
    m_facePreviousFrame = 0;
    m_faceBlendElapsed = 0.0f;
    m_faceBlendTime = 0.0f;
}

void CMvCharacterModelController::SetExpression(CMvCharacterModel* model, int expressionId, float holdTime)
{
    if (!model || model->GetBodyId() < 0 || model->GetPartId(CMvCharacterModel::kSlotHead) < 0)
        return;
    if (!m_faceMotion)
    {
        const int face = model->GetPartId(CMvCharacterModel::kSlotHead) / static_cast<int>(kFaceNumberDivisor);
        const int index = GetFaceMotionIndex(model->GetBodyId(), face);
        if (index < 0)
            return;
        C3DResource* resource = AcquireModelResource(kResMotionKind, (static_cast<UINT>(index) & 0xFFFF) | kResIdFaceMotion);
        if (!resource)
            return;
        m_faceMotion = static_cast<CMotionData*>(resource->CastTo(CMotionData::s_typeId));
        if (!m_faceMotion)
        {
            C3DResource::Release(resource);
            return;
        }
        // Face frames are numbered in seconds.
        m_faceMotion->SetFrameRate(1.0f);
    }
    m_expressionHold = holdTime;
    if (expressionId == m_expressionId)
        return;
    m_expressionId = expressionId;
    const SExpressionRecord* expression = GetExpressionRecord(expressionId);
    if (expression && expression->frameA != m_faceFrame)
    {
        m_facePreviousFrame = m_faceFrame;
        m_faceFrame = expression->frameA;
        m_faceBlendElapsed = 0.0f;
        m_faceBlendTime = kFaceBlendSeconds;
    }
}

float CMvCharacterModelController::GetMotionFraction() const
{
    const CMotionData* motion = GetMotion();
    if (!motion)
        return 0.0f;
    const float length = motion->GetLength();
    return length > 0.0f ? GetTime() / length : 0.0f;
}

BOOL CMvCharacterModelController::IsBusy() const
{
    const CMotionData* motion = GetMotion();
    if (!motion || IsLooping())
        return FALSE;
    return GetTime() < motion->GetLength() - 0.000001f;
}

SMotionOwner CMvCharacterModelController::GetMotionOwner(int motionId)
{
    static SMotionOwner s_owners[kMotionIdCount];
    static BOOL s_built = FALSE;
    if (!s_built)
    {
        for (SMotionOwner& o : s_owners)
        {
            o.index = 0;
            o.source = 0xFFFF;
        }
        auto mark = [](int motion, int index, WORD source) {
            for (int step = 0; step <= kMaxFallbackSteps && motion > 0 && motion < kMotionIdCount; ++step)
            {
                if (s_owners[motion].source == 0xFFFF)
                {
                    s_owners[motion].index = static_cast<WORD>(index);
                    s_owners[motion].source = source;
                }
                const SMotionRecord* r = GetMotionRecord(motion);
                motion = r && r->linkedMotionId != kNoTableId ? r->linkedMotionId : -1;
            }
        };
        for (int a = 0; a < kActionCount; ++a)
            mark(GetActionEntry(a)->motionId, a, 1);
        for (int s = 0; s < kCharaStateCount; ++s)
            mark(GetCharaStateEntry(s)->motionId, s, 0);
        s_built = TRUE;
    }
    if (motionId < 0 || motionId >= kMotionIdCount)
    {
        SMotionOwner none = {0, 0xFFFF};
        return none;
    }
    return s_owners[motionId];
}

namespace
{
void AddEvent(CMotionEventArray* out, const SMotionEvent& e)
{
    if (e.kind >= 1 && e.kind <= 3)
        out->push_back(&e);
}
}  // namespace

void CMvCharacterModelController::SetActionEvents(int actionId)
{
    m_actionEvents.clear();
    const SActionEntry* action = GetActionEntry(actionId);
    if (!action)
        return;
    for (const SMotionEvent& e : action->events)
    {
        if (e.kind == 4)
        {
            // An event set named by id - 1; id 0 names none.
            const SMotionEventSet* set = GetMotionEventSet(static_cast<int>(e.id) - 1);
            if (set)
                for (const SMotionEvent& s : set->events)
                    AddEvent(&m_actionEvents, s);
            continue;
        }
        AddEvent(&m_actionEvents, e);
    }
}

void CMvCharacterModelController::SetMotionEvents(int motionId)
{
    m_motionEvents.clear();
    const SCharaStateEntry* state = GetCharaStateEntry(motionId);
    if (!state)
        return;
    for (const SMotionEvent& e : state->events)
        AddEvent(&m_motionEvents, e);
}

int CMvCharacterModelController::GetFootstepVoice(UINT groundKind, int motionId)
{
    BOOL run;
    switch (motionId)
    {
    case 0:
    case 1:
    case 119:
    case 225:
    case 226:
        run = FALSE;
        break;
    case 2:
    case 227:
        run = TRUE;
        break;
    default:
        return -1;
    }
    if (groundKind <= 10)
        return static_cast<int>(groundKind * 2 + (run ? 1 : 0));
    if (groundKind < 16)
        return static_cast<int>(groundKind) + 12;  // 11..15 -> 23..27
    return -1;
}

float CMvCharacterModelController::GetOverlayWeight(float time, float length, float blendTime)
{
    if (blendTime <= 0.0f)
        return -1.0f;
    if (time < blendTime && time < length * 0.5f)
        return time / blendTime;
    if (length - time < blendTime)
        return (length - time) / blendTime;
    return -1.0f;
}

int CMvCharacterModelController::GetBlinkThreshold(float dt, float period)
{
    if (period <= 0.0f)
        return 32767;
    return static_cast<int>(dt * 65536.0f / period);
}

void CMvCharacterModelController::CollectDueEvents(const CMotionEventArray& events, float start, float dt,
                                                   std::vector<const SMotionEvent*>* out)
{
    for (const SMotionEvent* e : events)
    {
        const float t = static_cast<float>(e->timeMs) * 0.001f;
        if (start < t && t <= start + dt)
            out->push_back(e);
    }
}

void CMvCharacterModelController::PlayEventSound(CMvCharacterModel* model, const SMotionEvent& e)
{
    uint16_t sound = e.id;
    ReplaceBodySound(model->GetBodyId(), &sound);
    D3DXVECTOR3 at;
    BOOL placed;
    if (e.kind == 1)
        placed = GetModelBonePosition(model, e.connector, &at);
    else
        placed = GetModelBonePosition(model->GetPart(CMvCharacterModel::kSlotRightHand), kItemSoundBone, &at);
    if (placed)
        PlaySoundEffectAt(sound, 0, at.x, at.y, at.z);
}

void CMvCharacterModelController::FireEvents(CMvCharacterModel* model, float dt)
{
    const int action = m_character->GetCurrentAction();
    const BOOL actionEvents = action >= 0 && action < kActionCount && GetMotion();
    const float start = m_character->GetMotionTime() + GetTime();
    std::vector<const SMotionEvent*> due;
    CollectDueEvents(actionEvents ? m_actionEvents : m_motionEvents, start, dt, &due);
    for (const SMotionEvent* e : due)
    {
        if (e->kind == 3)
        {
            if (e->id < kNoEffectId)
                model->AddShotEffect(e->id);
        }
        else
        {
            PlayEventSound(model, *e);
        }
    }
}

void CMvCharacterModelController::UpdateFace(CMvCharacterModel* model, float dt, BOOL pose)
{
    if (!m_faceMotion)
        return;
    const BOOL blending = m_faceBlendTime > 0.0f && m_faceBlendElapsed < m_faceBlendTime;
    if (blending)
    {
        m_faceBlendElapsed += dt;
        if (m_faceBlendElapsed >= m_faceBlendTime)
            m_facePreviousFrame = m_faceFrame;
    }
    else
    {
        const SExpressionRecord* expression = GetExpressionRecord(m_expressionId);
        if (expression && expression->frameA != expression->frameB)
        {
            BOOL switchFrame = FALSE;
            UINT next = m_faceFrame;
            if (m_faceFrame == expression->frameA)
            {
                switchFrame = expression->blinkPeriod <= 0.0f ||
                              rand() <= GetBlinkThreshold(dt, expression->blinkPeriod);
                next = expression->frameB;
            }
            else if (m_faceFrame == expression->frameB)
            {
                switchFrame = TRUE;
                next = expression->frameA;
            }
            if (switchFrame)
            {
                m_facePreviousFrame = m_faceFrame;
                m_faceFrame = next;
            }
            if (switchFrame || m_faceFrame == expression->frameA)
            {
                m_faceBlendElapsed = 0.0f;
                m_faceBlendTime = expression->blendTime;
            }
        }
    }
    if (m_expressionHold > 0.0f)
    {
        m_expressionHold -= dt;
        if (m_expressionHold <= 0.0f)
        {
            const SMotionRecord* record = GetMotionRecord(m_motionId);
            SetExpression(model, record ? record->expressionId : 0, 0.0f);
        }
    }
    if (!pose || (m_faceFrame == 0 && m_facePreviousFrame == 0))
        return;
    CChildModelObject* head = model->GetPart(CMvCharacterModel::kSlotHead);
    if (!head || !head->GetModelData())
        return;
    m_faceMotion->ApplyPose(head, static_cast<float>(m_faceFrame));
    if (m_faceBlendTime > 0.0f && m_faceBlendElapsed < m_faceBlendTime)
        m_faceMotion->BlendPose(head, static_cast<float>(m_facePreviousFrame),
                                1.0f - m_faceBlendElapsed / m_faceBlendTime);
}

void CMvCharacterModelController::UpdateOverlay(CMvCharacterModel* model, float dt, BOOL pose)
{
    if (!m_overlayLayer.motion)
        return;
    if (pose)
    {
        const float w = GetOverlayWeight(m_overlayLayer.time, m_overlayLayer.motion->GetLength(), m_overlayBlendTime);
        CChildModelObject* costume = model->GetPart(CMvCharacterModel::kSlotCostume);
        if (w < 0.0f)
        {
            m_overlayLayer.motion->ApplyPose(model, m_overlayLayer.time);
            if (m_costumeLayer.motion)
                PoseLayer(m_overlayCostumeLayer, costume);
        }
        else
        {
            m_overlayLayer.motion->BlendPose(model, m_overlayLayer.time, w);
            if (m_costumeLayer.motion)
                BlendLayer(m_overlayCostumeLayer, costume, w);
        }
    }
    m_overlayCostumeLayer.Advance(dt);
    if (m_overlayLayer.Advance(dt))
        return;
    // The one-shot overlay has ended: the hands return to the main motion.
    CMotionData* hands = NULL;
    const int bodyId = GetModelBody(model);
    if (m_motionId >= 0 && bodyId >= 0)
        hands = AcquireBodyMotion(bodyId, m_motionId, MOTION_VARIANT_HANDS);
    SetLayer(&m_handsLayer, hands, IsLooping(), GetTime());
    SelectHands(model);
    m_overlayLayer.Clear();
    m_overlayCostumeLayer.Clear();
    m_overlayMotionId = -1;
    if (m_character)
        m_character->OnFaceEnded();
}

void CMvCharacterModelController::DetectFootContacts(CMvCharacterModel* model, BOOL before)
{
    const int bodyId = model->GetBodyId();
    if (!m_character || !model->GetModelData() || bodyId >= kFirstLargeBody ||
        m_character->GetCharaKind() == kLargeCharacterKind)
    {
        m_footValid = FALSE;
        return;
    }
    D3DXMATRIX inverse;
    if (!D3DXMatrixInverse(&inverse, NULL, &model->GetWorldMatrix()))
        return;
    D3DXVECTOR3 feet[2];
    for (int i = 0; i < 2; ++i)
    {
        if (!GetModelBonePosition(model, kFootConnectors[i], &feet[i]))
        {
            m_footValid = FALSE;
            return;
        }
        D3DXVec3TransformCoord(&feet[i], &feet[i], &inverse);
    }
    if (before)
    {
        SModelRestPose rest;
        GetModelRestPose(model, kFootConnectors[0], &rest);
        m_footThreshold = rest.translation.y + kFootThresholdMargin;
        m_footBefore[0] = feet[0];
        m_footBefore[1] = feet[1];
        m_footValid = TRUE;
        return;
    }
    if (!m_footValid)
        return;
    BOOL stepped[2];
    BOOL any = FALSE;
    for (int i = 0; i < 2; ++i)
    {
        const D3DXVECTOR3& a = m_footBefore[i];
        const D3DXVECTOR3& b = feet[i];
        const BOOL down = a.y > m_footThreshold && b.y < m_footThreshold;
        const BOOL passed = a.y > m_footThreshold && b.y > m_footThreshold && a.z > 0.0f && b.z < 0.0f;
        stepped[i] = down || passed;
        any = any || stepped[i];
    }
    if (!any || !m_character->IsPlayer())
        return;
    D3DXVECTOR3 root;
    const BOOL dry = !GetModelBonePosition(model, 0, &root) || root.y >= 0.0f;
    if (dry)
    {
        const int voice = GetFootstepVoice(model->GetGroundKind(), m_motionId);
        if (voice >= 0)
            PlayCharacterVoice(voice);
    }
    else
    {
        PlayCharacterVoice(kWaterVoice);
    }
}

void CMvCharacterModelController::OnDetach(CModelObject*)
{
    if (m_character)
        m_character->ForgetModel();
}

void CMvCharacterModelController::ReportMotionId()
{
    if (m_character)
        m_character->OnMotionEnded(m_motionId);
}

void CMvCharacterModelController::Update(CModelObject* object, float dt)
{
    CMvCharacterModel* model = static_cast<CMvCharacterModel*>(object->CastTo(CMvCharacterModel::s_typeId));
    if (!model)
    {
        CMotionModelController::Update(object, dt);
        return;
    }
    const BOOL pose = model->IsVisible() && model->GetModelData() != NULL;
    if (m_character)
        FireEvents(model, dt);
    DetectFootContacts(model, TRUE);
    const BOOL fading = GetPreviousMotion() != NULL;
    const float fadeWeight = GetFadeDuration() > 0.0f ? 1.0f - GetFadeElapsed() / GetFadeDuration() : 0.0f;
    if (!pose)
    {
        m_handsLayer.Advance(dt);
        m_costumeLayer.Advance(dt);
        if (fading)
            m_costumePrevious.Advance(dt);
        m_itemLayer.Advance(dt);
        if (fading)
            m_itemPrevious.Advance(dt);
        UpdateFace(model, dt, FALSE);
        Advance(dt);
    }
    else
    {
        CChildModelObject* hands = model->GetPart(CMvCharacterModel::kSlotHands);
        PoseLayer(m_handsLayer, hands);
        m_handsLayer.Advance(dt);
        CChildModelObject* costume = model->GetPart(CMvCharacterModel::kSlotCostume);
        PoseLayer(m_costumeLayer, costume);
        if (fading)
            BlendLayer(m_costumePrevious, costume, fadeWeight);
        m_costumeLayer.Advance(dt);
        if (fading)
            m_costumePrevious.Advance(dt);
        PoseLayer(m_itemLayer, m_itemTarget);
        if (fading)
            BlendLayer(m_itemPrevious, m_itemTarget, fadeWeight);
        m_itemLayer.Advance(dt);
        if (fading)
            m_itemPrevious.Advance(dt);
        UpdateFace(model, dt, TRUE);
        UpdatePose(model, dt);
        const SMotionRecord* record = GetMotionRecord(m_motionId);
        const CMotionData* motion = GetMotion();
        if (record && motion && record->expressionEndFrames > 0 &&
            GetTime() > (static_cast<float>(motion->GetFrameCount()) - record->expressionEndFrames) / motion->GetFrameRate())
            SetExpression(model, 0, 0.0f);
    }
    UpdateOverlay(model, dt, pose);
    if (m_character)
    {
        D3DXVECTOR4 position, direction;
        m_character->GetDisplayPose(&position, &direction);
        model->SetPositionDirection(&position, &direction);
    }
    if (pose)
    {
        model->GetNodeSet().UpdateAll(&model->GetWorldMatrix());
        DetectFootContacts(model, FALSE);
    }
    if (m_character && m_character->IsPresent() && m_character->GetCharaKind() != kEffectlessCharacterKind)
    {
        m_stateEffects.UpdateConditions();
        m_stateEffects.Update(dt);
        m_shotEffects.Update(dt);
    }
}

void CMvCharacterModelController::OnMotionEnd()
{
    ReportMotionId();
}
