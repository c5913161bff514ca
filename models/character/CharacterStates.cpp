// What a character's model shows on land: the chara state, the action over it,
// the face motion and the posture the server keeps, and each frame's choice
// between them (walking, skills in use, battles and seats).
#include "models/character/MvCharacter.h"

#include "data/MessageText.h"
#include "models/character/CharaController.h"
#include "models/character/CharacterMotionLink.h"
#include "models/character/CharacterMoveWorld.h"
#include "models/character/CharacterMovement.h"
#include "models/character/CharacterWorld.h"
#include "models/character/MvCharacterModel.h"
#include "models/common/ModelTables.h"
#include "protocol/CharacterRequests.h"

namespace {

const int kNoAction = CMvCharacter::kActionLimit;
const int kNoPosture = CMvCharacter::kPostureLimit;
const int kFirstFaceMotion = CMvCharacter::kFirstFaceMotion;
// Chains of next motions come from data: a loop in them ends the walk here.
const int kMaxMotionChain = 32;

BOOL IsSittingPostureId(int posture) {
    switch (posture) {
    case 3: case 11: case 17: case 38: case 43: case 44: case 45: case 51: case 59: case 60: case 65: case 66:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL IsSeatPosture(int posture) { return posture == 59 || posture == 60 || posture == 65 || posture == 66; }

BOOL IsValidAction(int action) { return action >= 0 && action < kNoAction; }

// The rows of the motion tables as this file reads them.
struct SStateRow {
    int motion;
    int propMode;
    int props[3];
    int flags;
    int kind;
};

BOOL ReadStateRow(int state, SStateRow* row) {
    const SCharaStateEntry* entry = GetCharaStateEntry(state);
    if (entry == NULL) return FALSE;
    row->motion = entry->motionId;
    row->propMode = entry->propMode;
    for (int i = 0; i < 3; ++i) row->props[i] = (short)entry->propIds[i];
    row->flags = entry->flags;
    row->kind = entry->kind;
    return TRUE;
}

BOOL ReadActionRow(int action, SStateRow* row) {
    const SActionEntry* entry = GetActionEntry(action);
    if (entry == NULL) return FALSE;
    row->motion = entry->motionId;
    row->propMode = entry->propMode;
    for (int i = 0; i < 3; ++i) row->props[i] = (short)entry->propIds[i];
    row->flags = entry->noLook;
    row->kind = 0;
    return TRUE;
}

// A motion's next motion (-1 none) and end flag.
BOOL ReadMotionLink(int motion, int* next, BOOL* endFlag) {
    if (motion < 0) return FALSE;
    const SMotionRecord* record = GetMotionRecord(motion);
    if (record == NULL) return FALSE;
    *next = record->linkedMotionId == 0xFFFF ? -1 : (int)record->linkedMotionId;
    *endFlag = record->flag != 0;
    return TRUE;
}

int ModelMotionId(CMvCharacterModel* model) { return GetModelMotionId(model); }

float ModelMotionFraction(CMvCharacterModel* model) { return GetModelMotionFraction(model); }

BOOL IsFieldKind11Low() {
    IMvCharacterWorld& world = GetCharacterWorld();
    return world.GetFieldKind() == 11 && world.GetFieldLevel() < 2;
}

}  // namespace

// ---------------------------------------------------------------------------
// Requests

BOOL CMvCharacter::DoAction(int actionId) {
    CCharaControllerLand* land = GetLandWalkController();
    if (land != NULL) {
        if (IsSittingPosture() || IsLyingPosture()) {
            m_postureId = 0;
            m_seatFlags &= ~1;
            CMvSocket* socket = GetCharacterWorld().GetGameSocket();
            if (socket != NULL) SendPosture(*socket, 0, 0);
        }
        land->DoAction(actionId);
        return TRUE;
    }
    if (actionId < kNoAction) m_requestedAction = actionId;
    return TRUE;
}

BOOL CMvCharacter::SetActionId(int actionId) {
    if (actionId < kNoAction) m_requestedAction = actionId;
    return TRUE;
}

BOOL CMvCharacter::StartAction(int actionId) {
    if (!CanAct()) return FALSE;
    CCharaControllerLand* land = GetLandWalkController();
    if (land != NULL) {
        land->StartAction(actionId);
        return TRUE;
    }
    if (actionId < kNoPosture) {
        m_postureId = actionId;
        m_requestedAction = -1;
    }
    return TRUE;
}

BOOL CMvCharacter::StartAction5() { return StartAction(5); }

BOOL CMvCharacter::SetPosture(int posture) {
    if (posture < kNoPosture) {
        m_postureId = posture;
        m_requestedAction = -1;
    }
    return TRUE;
}

BOOL CMvCharacter::CanAct() const {
    return !HasSkill12() && !HasSkillGroupA() && !HasSkillGroupB() && !HasSkillGroupC();
}

BOOL CMvCharacter::DoAction199(BOOL showMessage, BOOL send) {
    if (!IsPresent()) return FALSE;
    if (!IsSpecialFieldMode()) {
        if (!IsActionPlaying(199)) {
            PlayAction(199);
            CMvSocket* socket = GetCharacterWorld().GetGameSocket();
            if (send && socket != NULL) SendAction(*socket, 199);
        }
        return TRUE;
    }
    if (showMessage) {
        IMvCharacterMoveWorld& world = GetCharacterMoveWorld();
        const CParamString parameter(GetMessageText(1540 + world.GetGameCoreCounter() % 6));
        world.QueueMessageAffair(GetMessageText(1539, &parameter));
    }
    return FALSE;
}

void CMvCharacter::ResetAction() {
    m_actionToStart = -1;
    m_requestedAction = -1;
    if (IsValidAction(m_actionId) && !IsBody128InPosture5()) EndCurrentAction();
}

void CMvCharacter::ShowExpressionOrGesture(float holdTime) {
    SStateRow row;
    if (ReadStateRow(m_charaState, &row) && (row.flags & 2) != 0) {
        SetModelExpression(m_model, 2, holdTime);
        return;
    }
    m_requestedAction = 32;
}

// ---------------------------------------------------------------------------
// Queries

BOOL CMvCharacter::IsSittingPosture() const { return IsSittingPostureId(m_postureId); }

int CMvCharacter::GetSitPosture() const {
    switch (m_postureId) {
    case 11: case 17: case 38: case 43: case 44: case 45: case 51:
        return m_postureId;
    default:
        return 11;
    }
}

BOOL CMvCharacter::IsModelBusy() const { return GetModelMotionId(m_model) >= 0 && IsModelMotionBusy(m_model); }

BOOL CMvCharacter::IsSpecialActionPlaying() const { return IsValidAction(m_actionId) && IsModelBusy(); }

BOOL CMvCharacter::IsActionPlaying(int actionId) const { return m_actionId == actionId && IsModelBusy(); }

BOOL CMvCharacter::CanBeInterrupted() const {
    if (IsSpecialActionPlaying() && m_actionId != 32 && m_actionId != 33 && m_actionId != 199 && m_actionId != 207)
        return FALSE;
    if (m_charaState == 0 || m_charaState == 1 || m_charaState == 2 || m_charaState == 58) return TRUE;
    return m_actionId == 207 && m_charaState == 4;
}

BOOL CMvCharacter::IsBody128() const { return m_model != NULL && m_model->GetBodyId() == 128; }

// A land-battle figure with body 128 lying keeps its action.
BOOL CMvCharacter::IsBody128InPosture5() const { return IsInLandBattle() && IsBody128() && m_postureId == 5; }

// Kind-6 figures of templates 90327 to 90330 have idle and walk states of their own.
BOOL CMvCharacter::IsKind6Template() const {
    return m_kind == 6 && m_templateId >= 90327 && m_templateId <= 90330;
}

int CMvCharacter::RemapStateForModel(int state, BOOL needTopByte) const {
    if (m_model == NULL) return state;
    state = RemapBodyState(m_model->GetBodyId(), state);
    const BOOL kind6 = needTopByte ? ((DWORD)m_nID >> 24) != 0 && IsKind6Template() : IsKind6Template();
    if (kind6) {
        if (state == 0) state = 89;
        else if (state == 1 || state == 2) state = 92;
    }
    return state;
}

int CMvCharacter::GetStateKind() const {
    SStateRow row;
    return ReadStateRow(m_charaState, &row) ? row.kind : -1;
}

BOOL CMvCharacter::IsSittingState() const {
    const int kind = GetStateKind();
    return kind == 1 || kind == 2;
}

BOOL CMvCharacter::HasMarkPoseFlag() const {
    const SMarkRecord* mark = GetCharacterWorld().FindMark(m_mark);
    return mark != NULL && mark->poseFlag != 0;
}

// ---------------------------------------------------------------------------
// State operations

void CMvCharacter::PlayModelMotion(int motionId, BOOL blend, BOOL keepPhase) {
    ::PlayModelMotion(m_model, motionId, blend, keepPhase);
}

void CMvCharacter::SetCharaState(int state) {
    if (IsActionPlaying(199) || IsActionPlaying(207)) return;
    if (m_charaState == state) return;
    if ((m_faceMotionId == 271 || m_faceMotionId == 272 || m_faceMotionId == 273) && state != 0 && state != 1)
        SetFace(-1, TRUE);
    m_actionId = -1;
    if (m_model != NULL) {
        const int remapped = RemapStateForModel(state, FALSE);
        m_model->SetMotionEvents(remapped);
        m_motionTime = 0.0f;
        const BOOL walkOrRun = state == 1 || state == 2;
        SStateRow row;
        if (ReadStateRow(remapped, &row)) {
            PlayModelMotion(row.motion, walkOrRun ? TRUE : m_charaState != 0, walkOrRun);
            ApplyStateProps(row.propMode, row.props[0], row.props[1], row.props[2]);
        }
    }
    m_stateFlags &= ~kCharaStateMotionDone;
    m_charaState = state;
    int next = -1;
    BOOL endFlag = FALSE;
    if (IsModelBusy() && ReadMotionLink(ModelMotionId(m_model), &next, &endFlag) && endFlag)
        m_stateFlags |= kCharaStateMotionDone;
}

void CMvCharacter::ResetState() {
    SetCharaState(0);
    m_stateFlags |= kCharaStateMotionDone;
}

BOOL CMvCharacter::RestartState91() {
    if (m_charaState != 91) return FALSE;
    SetCharaState(0);
    m_stateFlags |= kCharaStateMotionDone;
    SetCharaState(91);
    Update(0.0f);
    return TRUE;
}

void CMvCharacter::RestartStateMotion(BOOL chain, BOOL play) {
    if (m_model == NULL) return;
    SStateRow row;
    if (!ReadStateRow(RemapStateForModel(m_charaState, TRUE), &row)) return;
    int motion = row.motion;
    if (chain) {
        int step = motion;
        for (int guard = 0; guard < kMaxMotionChain && step >= 0; ++guard) {
            int next = -1;
            BOOL endFlag = FALSE;
            if (!ReadMotionLink(step, &next, &endFlag)) break;
            if (endFlag) {
                motion = step;
                if (row.kind == 2) m_seatBlend = 1.0f;
                break;
            }
            step = next;
        }
    }
    if (play) PlayModelMotion(motion, !chain && m_charaState != 0 && ModelMotionId(m_model) >= 0, FALSE);
    ApplyStateProps(row.propMode, row.props[0], row.props[1], row.props[2]);
}

void CMvCharacter::UpdateStateChain() {
    if (m_charaState == 0) return;
    const int motion = ModelMotionId(m_model);
    if (motion < 0) {
        SetCharaState(0);
        m_stateFlags |= kCharaStateMotionDone;
        return;
    }
    if (!IsModelBusy()) return;
    int next = -1;
    BOOL endFlag = FALSE;
    if (!ReadMotionLink(motion, &next, &endFlag) || !endFlag) return;
    if (next < 0) {
        SetCharaState(0);
        m_stateFlags |= kCharaStateMotionDone;
        return;
    }
    m_motionTime += ModelMotionFraction(m_model);
    PlayModelMotion(next, FALSE, FALSE);
    m_stateFlags &= ~kCharaStateMotionDone;
}

void CMvCharacter::PlayAction(int actionId) {
    if (actionId != 154 && actionId != 157 && actionId != 207 && actionId == m_actionId) return;
    if (IsBody128InPosture5()) return;
    if (m_model != NULL && IsValidAction(actionId)) {
        const int remapped = RemapBodyAction(m_model->GetBodyId(), actionId);
        m_model->SetActionEvents(remapped);
        m_motionTime = 0.0f;
        const BOOL blend = m_charaState != 0 || m_actionId < 0;
        SStateRow row;
        if (ReadActionRow(remapped, &row)) {
            const BOOL specialPlaying = IsSpecialActionPlaying();
            if (row.motion < kFirstFaceMotion) {
                if (specialPlaying) SetFace(-1, TRUE);
                PlayModelMotion(row.motion, blend, FALSE);
            } else {
                if (specialPlaying) {
                    m_actionId = -1;
                    RestartStateMotion(FALSE, TRUE);
                }
                m_faceMotionId = row.motion;
                SetModelOverlayMotion(m_model, row.motion, blend);
            }
            ApplyStateProps(row.propMode, row.props[0], row.props[1], row.props[2]);
        }
    } else if (m_model != NULL && actionId >= kNoAction) {
        EndCurrentAction();
    }
    m_actionId = actionId;
}

void CMvCharacter::EndCurrentAction() {
    m_actionId = -1;
    RestartStateMotion(FALSE, TRUE);
    if (m_model != NULL) m_model->ClearActionEvents();
}

void CMvCharacter::SetFace(int motion, BOOL blend) {
    m_faceMotionId = motion;
    SetModelOverlayMotion(m_model, motion, blend);
}

void CMvCharacter::OnFaceEnded() {
    SStateRow row;
    if (IsValidAction(m_actionId) && ReadActionRow(m_actionId, &row) && row.motion >= kFirstFaceMotion) {
        m_actionId = -1;
        m_actionToStart = -1;
    }
    SetFace(-1, FALSE);
}

void CMvCharacter::ApplyStateProps(int mode, int p1, int p2, int p3) {
    if (m_model == NULL) return;
    const int x = m_equipLook.entries[4].index;
    const SItemLookRecord* look = GetCharacterWorld().FindItemLook((DWORD)x);
    const int holdKind = look != NULL ? look->holdKind : -1;
    int h0 = -1, h1 = -1;
    switch (mode) {
    case 0:
        p3 = -1;
        break;
    case 1:
        h1 = p2;
        if (holdKind == 0) {
            h0 = x;
            m_model->SetCarriedItem(0, FALSE);
        } else if (holdKind == 3 && p1 >= 0) {
            h0 = p1;
            h1 = x;
            m_model->SetCarriedItem(0, FALSE);
        } else if (holdKind == 1 || holdKind == 4 || holdKind == 3) {
            h0 = -1;
        } else {
            h0 = 0;
        }
        break;
    case 2:
        h0 = p1;
        h1 = p2;
        if (p1 == x || p2 == x || p3 == x) m_model->SetCarriedItem(0, FALSE);
        if (p1 == -1 && p2 == -1 && p3 == -1) {
            if (holdKind == 1) {
                h0 = x;
                m_model->SetCarriedItem(0, FALSE);
            } else if (holdKind == 4) {
                h0 = x;
                h1 = x;
                m_model->SetCarriedItem(0, FALSE);
            }
        }
        break;
    default:
        h0 = p1;
        h1 = p2;
        break;
    }
    m_model->SetHandItem(h0, 0);
    if (h1 < 0) {
        if (p3 > 0 && (m_modeWord & 1) != 0 && m_variant != 0) m_model->SetHandItem(m_variant + 199, 2);
        else m_model->SetHandItem(p3, 2);
    } else {
        m_model->SetHandItem(h1, 1);
    }
    const BOOL shown = h0 == x || h1 == x || p3 == x;
    if (!(mode != 0 && shown)) m_model->SetCarriedItem(x, FALSE);
}

int CMvCharacter::ChooseStateBySkills() const {
    if (HasSkill12()) return 10;
    if (HasSkillGroupA()) return 0;
    if (HasSkillGroupB()) {
        if (HasUseSkill(600) || HasUseSkill(36)) return 6;
        if (HasUseSkill(601) || HasUseSkill(37)) return 7;
        if (HasUseSkill(602) || HasUseSkill(38)) return 8;
        static const struct {
            int skill, state;
        } kPoses[] = {
            {604, 74}, {605, 75}, {606, 76}, {607, 77}, {608, 82}, {609, 86},
            {611, 87}, {612, 83}, {613, 84}, {614, 85}, {615, 88},
        };
        for (const auto& pose : kPoses)
            if (HasUseSkill(pose.skill)) return pose.state;
        return 9;
    }
    if (!HasSkillGroupC()) {
        if (IsInLandBattle()) return ChooseLandBattleState();
        IMvCharacterWorld& world = GetCharacterWorld();
        if (world.IsTimedStateActive(0) || world.IsTimedStateActive(1)) return 4;
        return 0;
    }
    if (IsFieldKind11Low()) return 0;
    if (HasMarkPoseFlag()) return 63;
    if (!IsSpecialActionPlaying() && m_charaState == 63) return 63;
    return 7;
}

// ---------------------------------------------------------------------------
// Per frame

void CMvCharacter::PromoteRequestedAction() {
    m_actionToStart = m_requestedAction;
    m_requestedAction = -1;
}

void CMvCharacter::PlayPendingAction() {
    if (IsValidAction(m_actionToStart)) {
        PlayAction(m_actionToStart);
        m_actionToStart = -1;
    }
}

void CMvCharacter::UpdateMotionState(float dt) {
    if (IsSpecialFieldMode()) return;
    IMvCharacterWorld& world = GetCharacterWorld();
    const BOOL skill12 = HasSkill12();
    const BOOL groupA = HasSkillGroupA();
    const BOOL groupB = HasSkillGroupB();
    const BOOL seatSkill = HasUseSkill(610) || HasUseSkill(658);
    const int requested = m_requestedAction;
    const BOOL requestValid = IsValidAction(requested);

    if (IsInLandBattle()) {
        if (!IsWalking() && requestValid && !world.IsItemBoundAction(requested) &&
            (requested == 154 || requested == 157 || requested == 207 || requested != m_actionToStart))
            PromoteRequestedAction();
        UpdateCombo(dt);
        UpdateBattleMotion();
        return;
    }

    if (ModelMotionId(m_model) == 193 && !world.IsTimedStateActive(0)) {
        m_charaState = 72;
        UpdateStateChain();
    }

    if (seatSkill || skill12 || groupA || groupB) {
        if (IsWalking() && IsPlayer()) StopMovement();
        if (!IsWalking() && requestValid && requested != m_actionToStart && !world.IsItemBoundAction(requested))
            PromoteRequestedAction();
        if (seatSkill) {
            const int chosen = ChooseStateBySkills();
            if (chosen != m_charaState) SetCharaState(chosen);
            PlayPendingAction();
        } else {
            UpdateBlocked();
        }
        return;
    }

    if (!IsWalking() && requestValid && requested != m_actionToStart && !(requested == 32 && IsTurning()))
        PromoteRequestedAction();
    if ((m_modeWord & 1) != 0) UpdateSeatedIdle();
    else UpdateNormalIdle();
}

void CMvCharacter::UpdateWalkingState() {
    if (CanBeInterrupted()) SetCharaState(m_speed <= kWalkSpeed ? 1 : 2);
    else if (((DWORD)m_nID >> 24) == 0 && m_charaState != 0) UpdateStateChain();
}

// Step 1 of both idle steps: an action waiting to start plays at once or waits
// for the chain of the current state.
BOOL CMvCharacter::StartPendingIdleAction() {
    if (!IsValidAction(m_actionToStart)) return FALSE;
    if (((DWORD)m_nID >> 24) != 0 || m_charaState == 0 || m_actionToStart == 22 || m_charaState == 10) PlayPendingAction();
    else UpdateStateChain();
    return TRUE;
}

void CMvCharacter::UpdateNormalIdle() {
    if (IsWalking()) {
        UpdateWalkingState();
        return;
    }
    if (StartPendingIdleAction()) return;
    const BOOL bodyMode = HasBodyMode() || IsBodyMode5();
    if (IsSeatPosture(m_postureId)) m_postureId = !bodyMode ? 3 : (GetStateKind() == 2 ? 3 : 5);
    if (m_postureId == 3 && bodyMode) {
        SWalkSeat seat;
        if (!FindSeat(&seat, FALSE)) m_postureId = 0;
    }
    const BOOL postureSitting = IsSittingPosture();
    const BOOL stateSitting = IsSittingState();
    if ((postureSitting || !stateSitting) && (m_postureId == 5 || GetStateKind() != 4) && !IsSeatPosture(m_charaState)) {
        if (!postureSitting) {
            SetCharaState(m_postureId);
        } else if (!stateSitting) {
            if (!SitDown()) {
                m_postureId = 0;
            } else {
                SStateRow row;
                if (ReadStateRow(m_postureId, &row) && row.kind == 2) {
                    m_position = m_seatPosition;
                    m_position.w = 1.0f;
                    m_direction = m_seatDirection;
                    m_seatBlend = 0.0f;
                }
            }
        }
        return;
    }
    UpdateStateChain();
}

void CMvCharacter::UpdateSeatedIdle() {
    if (IsWalking()) {
        UpdateWalkingState();
        return;
    }
    if (StartPendingIdleAction()) return;
    SWalkSeat seat;
    if (m_model != NULL && m_model->GetGroundValue() != 0) {
        const BOOL bodyMode = HasBodyMode() || IsBodyMode5();
        const BOOL seatFound = FindSeat(&seat, FALSE);
        const BOOL marked = HasMarkPoseFlag() && m_level >= 70;
        if (!bodyMode) {
            if (m_postureId == 3) m_postureId = (marked && !seatFound) ? 65 : 59;
        } else if (m_postureId == 3 || m_postureId == 5) {
            m_postureId = (marked && !seatFound) ? 66 : 60;
        }
    }
    const BOOL postureSitting = IsSittingPosture();
    const BOOL stateSitting = IsSittingState();
    if ((!postureSitting && stateSitting) || (m_postureId != 5 && GetStateKind() == 4) ||
        (m_charaState == 3 && m_postureId != 3) || (m_charaState == 5 && m_postureId != 5)) {
        UpdateStateChain();
        return;
    }
    if (!postureSitting) {
        SetCharaState(m_postureId);
        return;
    }
    if (stateSitting) return;
    if (!SitDown()) {
        m_postureId = 0;
        return;
    }
    if (!IsPlayer()) return;
    int sent = -1;
    if (m_postureId == 59 || m_postureId == 65) sent = 3;
    else if (m_postureId == 60 || m_postureId == 66) sent = 5;
    CMvSocket* socket = GetCharacterWorld().GetGameSocket();
    if (sent >= 0 && socket != NULL && !FindSeat(&seat, FALSE))
        SendSeatPosture(*socket, (uint8_t)sent, HasBodyMode() ? 1 : 0);
}

void CMvCharacter::UpdateBlocked() {
    if (IsWalking()) {
        if (CanBeInterrupted()) SetCharaState(m_speed <= kWalkSpeed ? 1 : 2);
        else if (m_charaState != 0) UpdateStateChain();
        return;
    }
    const int chosen = ChooseStateBySkills();
    if (chosen != m_charaState) SetCharaState(chosen);
    PlayPendingAction();
}

void CMvCharacter::UpdateBattleMotion() {
    if (IsWalking()) {
        if (CanBeInterrupted()) SetCharaState(m_speed <= kWalkSpeed ? 1 : 2);
        else if (m_charaState != 0) UpdateStateChain();
        return;
    }
    if (IsValidAction(m_actionToStart)) {
        PlayPendingAction();
        return;
    }
    if (IsSpecialActionPlaying()) return;
    const int chosen = ChooseLandBattleState();
    if (chosen != m_charaState) SetCharaState(chosen);
}

void CMvCharacter::UpdateCombo(float dt) {
    m_comboTimer += dt;
    float time = 0.0f;
    int followUp = -1;
    if (FindComboFollowUp(ModelMotionId(m_model), m_look.entries[0].index, m_comboCount, &time, &followUp)) {
        if (m_comboTimer <= time) return;  // listed, its time not yet passed
        if (m_comboCount >= 1) {
            m_requestedAction = followUp;
            m_comboCount -= 1;
        }
    }
    m_comboTimer = 0.0f;
}

void CMvCharacter::OnMotionEnded(int motionId) {
    int next = -1;
    BOOL endFlag = FALSE;
    ReadMotionLink(motionId, &next, &endFlag);
    int nextNext = -1;
    BOOL nextEnds = FALSE;
    if (next >= 0) ReadMotionLink(next, &nextNext, &nextEnds);
    if (next < 0) {
        EndActionOnMotionEnd();
        m_actionToStart = -1;
        SetCharaState(ChooseStateBySkills());
    } else if (nextEnds) {
        m_motionTime += ModelMotionFraction(m_model);
        PlayModelMotion(next, FALSE, FALSE);
    } else {
        EndActionOnMotionEnd();
        m_actionToStart = -1;
        m_motionTime += ModelMotionFraction(m_model);
        PlayModelMotion(next, FALSE, FALSE);
    }
    if (m_charaState < 100 && m_actionId < 0 && nextEnds) m_stateFlags |= kCharaStateMotionDone;
}

// The current action ends when its motion does; a lying body-128 figure of a
// land battle only forgets the action to start.
void CMvCharacter::EndActionOnMotionEnd() {
    if (IsBody128InPosture5()) {
        m_actionToStart = -1;
        SetCharaState(ChooseStateBySkills());
        return;
    }
    if (IsValidAction(m_actionId)) EndCurrentAction();
}
