#include "models/character/MvCharacter.h"

#include <time.h>

#include "models/character/CharaController.h"
#include "models/character/CharacterWorld.h"
#include "models/character/CharacterModelController.h"
#include "models/character/MvCharacterModel.h"
#include "models/common/ModelTables.h"
#include "models/common/MvFixModel.h"
#include "models/common/ModelResources.h"
#include "models/character/SkillUse.h"

IMPLEMENT_DYNCREATE(CMvCharacter, CMvObject)

namespace {

const int kSplineKeys = 4;
const float kFadeInSeconds = 2.0f;

const D3DXVECTOR4 kOrigin(0.0f, 0.0f, 0.0f, 1.0f);
const D3DXVECTOR4 kZero(0.0f, 0.0f, 0.0f, 0.0f);

} // namespace

CMvCharacter::CMvCharacter()
    : m_creationTime(0), m_statusWord(0), m_companionFlags(0), m_stateFlags(0), m_resetFlag(0), m_templateId(0),
      m_value(0), m_modeWord(0), m_battleState(0), m_textState(0), m_kind(0), m_afterKind(0), m_attribute(0),
      m_defaultEmblem(0), m_partyValue(0), m_dayTimeMs(0), m_cycleTimeMs(0), m_yearTimeMs(0), m_totalTimeMs(0),
      m_battleValue(0), m_seaBattleByte(0), m_battleFlags(0), m_battleSlot(0), m_battleByteA(0),
      m_brokenMastMask(0), m_wreck(0), m_mark(0), m_level(0), m_carrierId(0), m_selectionValue(0), m_subKind(0),
      m_variant(0), m_position(kOrigin), m_direction(kZero), m_targetPosition(kOrigin), m_targetDirection(kZero),
      m_lookExtra(0), m_model(NULL), m_shipModel(NULL), m_charaState(0), m_actionId(kNoAction),
      m_faceMotionId(-1), m_motionTime(0.0f), m_comboTimer(0.0f), m_comboCount(0), m_postureId(0),
      m_actionToStart(kNoAction), m_requestedAction(kNoAction), m_fixModelValue(0), m_fixModel(NULL),
      m_serverMoveTimer(0.0f), m_speed(0.0f), m_targetSpeed(0.0f), m_speedScale(0.0f), m_moveValue(0),
      m_shipHandlingC(0), m_shipMoveMode(0), m_dataState(0), m_shipDisplay(0), m_npcLookDecision(0),
      m_lookAtMode(0), m_lookAtByte2(0), m_splineTime(0.0f), m_splineValue(0.0f), m_turnTimer(0.0f),
      m_lookAtId(0), m_lookAtPoint(kZero), m_seatPosition(kZero), m_seatDirection(kZero), m_seatBlend(0.0f),
      m_controller(NULL), m_flagByte(0), m_seaBattleId(0), m_floatOne(1.0f), m_seatFlags(0)
{
    memset(m_serverBytes, 0, sizeof m_serverBytes);
    memset(m_serverValues, 0, sizeof m_serverValues);
    memset(m_battleData, 0, sizeof m_battleData);
    memset(m_battleBytes, 0, sizeof m_battleBytes);
    memset(m_battleBlockRest, 0, sizeof m_battleBlockRest);
    memset(m_battleMasks, 0, sizeof m_battleMasks);
    memset(m_fleetValues, 0, sizeof m_fleetValues);
    memset(m_landLookRecord, 0, sizeof m_landLookRecord);
    memset(m_seaLookRecord, 0, sizeof m_seaLookRecord);
    memset(m_shipHandlingA, 0, sizeof m_shipHandlingA);
    memset(m_shipHandlingB, 0, sizeof m_shipHandlingB);
    memset(m_customPartIds, 0, sizeof m_customPartIds);
    memset(m_preSeaBattleBytes, 0, sizeof m_preSeaBattleBytes);
    Reset();
    m_courseSpline.SetSize(0, kSplineKeys);
}

CMvCharacter::~CMvCharacter()
{
    delete m_controller;
    m_controller = NULL;
}

void CMvCharacter::Reset()
{
    m_position = kOrigin;
    m_targetPosition = kOrigin;
    m_direction = kZero;
    m_targetDirection = kZero;
    m_name.Empty();
    m_carriedText.Empty();
    m_secondText.Empty();
    m_templateId = 0;
    m_lookAtId = 0;
    m_lookAtMode = 0;
    m_lookAtByte2 = 0;
    m_seatBlend = 0.0f;
    m_textState = 0;
    m_stateFlags = kCharaStateMotionDone;
    m_look.Clear();
    m_equipLook.Clear();
    m_lookExtra = 0;
    memset(m_landLookRecord, 0, sizeof m_landLookRecord);
    memset(m_seaLookRecord, 0, sizeof m_seaLookRecord);
    // A caller that resets a live character deletes its controller first.
    m_model = NULL;
    m_shipModel = NULL;
    m_controller = NULL;
    m_charaState = 0;
    m_actionId = kNoAction;
    m_postureId = 0;
    m_actionToStart = kNoAction;
    m_requestedAction = kNoAction;
    m_motionTime = 0.0f;
    m_comboTimer = 0.0f;
    m_comboCount = 0;
    m_serverMoveTimer = -1.0f;
    m_speed = 0.0f;
    m_targetSpeed = 0.0f;
    m_speedScale = 1.0f;
    m_moveValue = 0;
    m_shipDisplay = 0;
    m_turnTimer = -1.0f;
    for (int i = 0; i < 3; ++i)
        m_shipHandlingA[i] = m_shipHandlingB[i] = -1;
    m_shipHandlingC = 0;
    m_shipMoveMode = 0;
    ResetBattleState();
    m_battleByteA = 0;
    m_brokenMastMask = 0;
    m_wreck = 0;
    m_cannons.RemoveAll();
    m_splineTime = 0.0f;
    m_splineValue = 0.0f;
    m_resetFlag = 1;
    m_battleSlot = -1;
    m_creationTime = (int64_t)_time64(NULL);
    // The byte after the kind byte, the status and companion words, the
    // three bytes before the text-state byte and the data-state word.
    ClearServerStatus();
}

void CMvCharacter::ClearServerStatus()
{
    m_dataState = 0;
    m_afterKind = 0;
    m_statusWord = 0;
    m_companionFlags = 0;
    m_modeWord = 0;
    m_battleState = 0;
}

void CMvCharacter::Create(const CGameObjectCreate* record)
{
    CMvObject::Create(record);
    // The character is about to receive its data anew.
    ClearServerStatus();
}

void CMvCharacter::OnRemove()
{
    RemoveUseSkills((DWORD)m_nID);
    DetachModel();
    DetachShipModel();
    DetachFixModel();
    RemoveSeaCompanions();
    RemoveSeaMonster();
}

void CMvCharacter::GetPosition(float& x, float& y, float& z, float& w) const
{
    x = m_position.x;
    y = m_position.y;
    z = m_position.z;
    w = 1.0f;
}

BOOL CMvCharacter::IsPlayer() const { return this == GetCharacterWorld().GetPlayerCharacter(); }

// ---- Movement controller ----

void CMvCharacter::SetController(int mode)
{
    DeleteController();
    switch (mode) {
    case 0: m_controller = new CCharaControllerSea(this); break;
    case 1: m_controller = new CCharaControllerLand(this); break;
    case 2: m_controller = new CCharaControllerPort(this); break;
    default: return;
    }
    m_controller->ResetWalk();
}

void CMvCharacter::DeleteController()
{
    delete m_controller;
    m_controller = NULL;
}

CCharaController* CMvCharacter::GetLandController() const
{
    return m_controller != NULL && m_controller->GetKind() == CCharaController::kKindLand ? m_controller : NULL;
}

CCharaController* CMvCharacter::GetSeaController() const
{
    return m_controller != NULL && m_controller->GetKind() == CCharaController::kKindSea ? m_controller : NULL;
}

CCharaController* CMvCharacter::GetPortController() const
{
    return m_controller != NULL && m_controller->GetKind() == CCharaController::kKindPort ? m_controller : NULL;
}

void CMvCharacter::ForwardUpdate(float dt, int a, int b)
{
    if (m_controller != NULL)
        m_controller->Update(dt, a, b);
}

void CMvCharacter::ForwardLButtonDown(int x, int y, UINT flags, int extra)
{
    if (m_controller != NULL)
        m_controller->OnLButtonDown(x, y, flags, extra);
}

void CMvCharacter::ForwardLButtonDblClk(int x, int y, UINT flags, int extra)
{
    if (m_controller != NULL)
        m_controller->OnLButtonDblClk(x, y, flags, extra);
}

void CMvCharacter::ForwardLButtonUp(int x, int y, UINT flags, int extra)
{
    if (m_controller != NULL)
        m_controller->OnLButtonUp(x, y, flags, extra);
}

void CMvCharacter::ForwardMouseMove(int x, int y, UINT flags, int extra)
{
    if (m_controller != NULL)
        m_controller->OnMouseMove(x, y, flags, extra);
}

void CMvCharacter::ForwardMButtonDown(int x, int y, UINT flags, int extra)
{
    if (m_controller != NULL)
        m_controller->OnMButtonDown(x, y, flags, extra);
}

void CMvCharacter::ForwardActivate()
{
    if (m_controller != NULL)
        m_controller->OnActivate();
}

// ---- Presentation objects ----

void CMvCharacter::AttachModel(CMvCharacterModel* model)
{
    m_model = model;
    if (model == NULL)
        return;
    model->SetCharacter(this);
    {
        CImmediateLoading loading(IsLoadedAtOnce());
        model->SetBody(m_look.entries[0].index);
        model->SetColorA(m_look.entries[0].GetColor());
        ApplyLookPart(0, m_look.entries[1].index);
        model->SetColorA(m_look.entries[0].GetColor());
        ApplyLookPart(2, m_equipLook.entries[0].index);
        ApplyLookPart(3, m_equipLook.entries[1].index);
        ApplyLookPart(5, m_equipLook.entries[3].index);
        ApplyLookPart(1, m_look.entries[2].index);
        model->SetColorB(m_look.entries[2].GetColor());
        ApplyLookPart(4, m_equipLook.entries[2].index);
        ApplyAccessoryPart();
    }
    UpdateMotionState(0.0f);
    RestartStateMotion(TRUE, TRUE);
    if (m_stateFlags & kCharaFadeInOnAttach)
        model->FadeInFrom(kFadeInSeconds, 0.0f);
}

void CMvCharacter::DetachModel()
{
    if (m_model == NULL)
        return;
    ResetAction();
    m_model->ClearActionEvents();
    m_model->SetMotionEvents(-1);
    if (CMvCharacterModelController* controller = m_model->GetMotionController())
        controller->Reset();
    m_model->SetCharacter(NULL);
    m_model = NULL;
}

void CMvCharacter::AttachShipModel(CMvShipModel* ship)
{
    m_shipModel = ship;
    ApplyShipLook();
}

void CMvCharacter::DetachShipModel() { m_shipModel = NULL; }

void CMvCharacter::AttachFixModel(CMvFixModel* fixModel)
{
    m_fixModel = fixModel;
    if (fixModel == NULL)
        return;
    fixModel->SetCharacter(this);
    if (m_fixModelValue != 0)
        fixModel->SetCharacterValue(m_fixModelValue);
}

void CMvCharacter::DetachFixModel()
{
    if (m_fixModel != NULL)
        m_fixModel->SetCharacter(NULL);
    m_fixModel = NULL;
}

void CMvCharacter::FadeOutModel(float seconds)
{
    if (m_model != NULL)
        m_model->FadeOut(seconds);
}

// At sea the ship model would show the effect; ships come later, so without a
// character model nothing starts.
void CMvCharacter::AddShotEffect(int effectId)
{
    if (m_model != NULL)
        m_model->AddShotEffect(effectId);
}

void CMvCharacter::RemoveShotEffect(int effectId)
{
    if (m_model != NULL)
        m_model->RemoveShotEffect(effectId);
}

// ---- Appearance ----

void CMvCharacter::SetLook(const SCharaLook& look, const SCharaEquipLook& equipLook, DWORD extra)
{
    m_look = look;
    m_equipLook = equipLook;
    m_lookExtra = extra & 0xFF;
}

void CMvCharacter::ApplyLookPart(int slot, int index)
{
    if (m_model == NULL)
        return;
    CImmediateLoading loading(IsLoadedAtOnce());
    m_model->SetPart((UINT)slot, index);
}

void CMvCharacter::ApplyShipLook()
{
    // The ship model takes the look once it is built; until then no ship
    // model is ever attached.
}

// Without the chara-state records no state holds an item in the hand: the
// accessory is the carried item.
void CMvCharacter::ApplyAccessoryPart()
{
    if (m_model != NULL)
        m_model->SetCarriedItem(m_equipLook.entries[4].index, FALSE);
}

DWORD CMvCharacter::GetLookExtraOutsideBattle() const
{
    if (IsInLandBattle())
        return 0;
    if (!IsPlayer()) {
        const CMvCharacter* player = GetCharacterWorld().GetPlayerCharacter();
        if (player != NULL && player->IsInLandBattle())
            return 0;
    }
    return m_lookExtra;
}

void CMvCharacter::ExchangeShipModel(CMvCharacter& other)
{
    CMvShipModel* ship = m_shipModel;
    m_shipModel = other.m_shipModel;
    other.m_shipModel = ship;
    const SShipLook look = m_shipLook;
    m_shipLook = other.m_shipLook;
    other.m_shipLook = look;
    const BYTE masts = m_brokenMastMask;
    m_brokenMastMask = other.m_brokenMastMask;
    other.m_brokenMastMask = masts;
    other.Update(0.0f);
    Update(0.0f);
}

BOOL CMvCharacter::IsLoadedAtOnce() const
{
    if (IsPlayer())
        return TRUE;
    IMvCharacterWorld& world = GetCharacterWorld();
    if (!IsSpecialFieldMode()) {
        if (world.IsLandBattleRunning() && world.IsLandBattleMember((DWORD)m_nID))
            return TRUE;
    } else if (world.IsSeaBattleRunning() && world.IsSeaBattleParticipant(this)) {
        return TRUE;
    }
    return world.IsScreenFadeCovered();
}

// ---- Per frame ----

void CMvCharacter::Update(float dt)
{
    if (IsPlayer()) {
        AdvanceClock(dt);
        GetCharacterWorld().SetListenerPosition(m_position.x, m_position.y, m_position.z);
    }
    // Nothing is shown before the basic data and the second block arrived.
    if (!IsModelShown())
        return;
    UpdateNpcFacing(dt);
    const BOOL atSea = IsSpecialFieldMode();
    BOOL moved = FALSE;
    if (atSea) {
        UpdateMovement(dt);
        moved = TRUE;
    } else {
        const BOOL marked = (m_kind == 3 || m_look.entries[0].index >= 200) && m_mark != 0;
        const BOOL free = (IsTurning() || CanBeInterrupted()) && (m_lookAtByte2 == 0 || m_lookAtByte2 == 3);
        if (marked || IsMarkedTemplate() || free) {
            UpdateMovement(dt);
            moved = TRUE;
        }
    }
    if (!IsPresent()) {
        // In a land battle the absent fighters of kinds 15 and 16 keep
        // following the battle without their effects.
        if (m_model == NULL || !GetCharacterWorld().IsLandBattleRunning())
            return;
        if (m_kind == 15 || m_kind == 16)
            m_model->ClearEffects();
        if (!moved)
            UpdateMovement(dt);
        return;
    }
    if (m_kind != 10)
        UpdateMotionState(dt);
    // At sea the ship model shows the character; on land the character model.
    if (atSea || m_model == NULL)
        return;
    const SCharaStateEntry* state = GetCharaStateEntry(RemapBodyState(m_look.entries[0].index, m_charaState));
    if (state != NULL && state->kind == 2)
        UpdateSeatBlend(dt);
    if (m_kind == 10)
        m_model->ClearEffects();
    m_model->Update(dt);
    if (m_fixModel != NULL)
        m_fixModel->Update(dt);
}
