// What a character's model shows on land: the chara state, the action over it,
// the face motion and the posture the server keeps, and each frame's choice
// between them (walking, skills in use, battles and seats).
#include "models/character/MvCharacter.h"

#include "models/character/CharacterMovement.h"

namespace {

const int kNoAction = 208;      // action ids of 208 and more mean none
const int kNoPosture = 100;     // posture ids are below 100
const int kFirstFaceMotion = 271;

BOOL IsSittingPostureId(int posture) {
    switch (posture) {
    case 3: case 11: case 17: case 38: case 43: case 44: case 45: case 51: case 59: case 60: case 65: case 66:
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL IsSeatPosture(int posture) { return posture == 59 || posture == 60 || posture == 65 || posture == 66; }

}  // namespace

// ---------------------------------------------------------------------------
// Requests

BOOL CMvCharacter::DoAction(int actionId) {
    CCharaControllerLand* land = GetLandController();
    if (land != NULL) {
        if (IsSittingPosture() || IsLyingPosture()) {
            m_posture = 0;
            SendPosture(0, FALSE);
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
    CCharaControllerLand* land = GetLandController();
    if (land != NULL) {
        land->StartAction(actionId);
        return TRUE;
    }
    if (actionId < kNoPosture) {
        m_posture = actionId;
        m_requestedAction = -1;
    }
    return TRUE;
}

BOOL CMvCharacter::StartAction5() { return StartAction(5); }

BOOL CMvCharacter::SetPosture(int posture) {
    if (posture < kNoPosture) {
        m_posture = posture;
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
        if (!(m_currentAction == 199 && IsModelBusy())) {
            PlayAction(199);
            if (send) SendCharacterAction(199);
        }
        return TRUE;
    }
    if (showMessage) QueueAction199Message();
    return FALSE;
}

BOOL CMvCharacter::IsLandBattleBody128InPosture5() const {
    return IsInLandBattle() && IsBody128() && m_posture == 5;
}

void CMvCharacter::EndCurrentAction() {
    m_currentAction = -1;
    RestartStateMotion(FALSE, TRUE);
    if (m_model != NULL) m_model->ClearActionEvents();
}

void CMvCharacter::ResetAction() {
    m_actionToStart = -1;
    m_requestedAction = -1;
    if (m_currentAction >= 0 && m_currentAction < kNoAction && !IsLandBattleBody128InPosture5()) EndCurrentAction();
}

void CMvCharacter::ShowExpressionOrGesture(float holdTime) {
    const SCharaStateEntry* entry = GetStateEntry();
    if (entry != NULL && (entry->flags & 2) != 0) {
        if (m_model != NULL) m_model->GetController()->SetExpression(m_model, 2, holdTime);
        return;
    }
    if (entry == NULL || (entry->flags & 2) == 0) m_requestedAction = 32;
}

// ---------------------------------------------------------------------------
// Queries

BOOL CMvCharacter::IsSittingPosture() const { return IsSittingPostureId(m_posture); }
BOOL CMvCharacter::IsLyingPosture() const { return m_posture == 5; }

int CMvCharacter::GetSitPosture() const {
    switch (m_posture) {
    case 11: case 17: case 38: case 43: case 44: case 45: case 51:
        return m_posture;
    default:
        return 11;
    }
}

BOOL CMvCharacter::IsSpecialActionPlaying() const {
    return m_currentAction >= 0 && m_currentAction < kNoAction && IsModelBusy();
}

BOOL CMvCharacter::IsActionPlaying(int actionId) const { return m_currentAction == actionId && IsModelBusy(); }

BOOL CMvCharacter::CanBeInterrupted() const {
    if (m_currentAction >= 0 && m_currentAction < kNoAction && IsModelBusy() && m_currentAction != 32 &&
        m_currentAction != 33 && m_currentAction != 199 && m_currentAction != 207)
        return FALSE;
    if (m_charaState == 0 || m_charaState == 1 || m_charaState == 2 || m_charaState == 58) return TRUE;
    return m_currentAction == 207 && m_charaState == 4;
}

BOOL CMvCharacter::IsBody128() const { return m_model != NULL && m_model->GetBodyId() == 128; }

// The record of the current chara state (none for ids of 100 or more).
const SCharaStateEntry* CMvCharacter::GetStateEntry() const { return GetCharaStateEntry(m_charaState); }

// The chara state remapped for the model's body and for kind-6 template
// figures.
int CMvCharacter::RemapStateForModel(int state) const {
    if (m_model == NULL) return state;
    state = RemapBodyState(m_model->GetBodyId(), state);
    if (IsKind6TemplateFigure()) {
        if (state == 0) state = 89;
        else if (state == 1 || state == 2) state = 92;
    }
    return state;
}

// ---------------------------------------------------------------------------
// State operations

void CMvCharacter::SetCharaState(int state) {
    if (IsActionPlaying(199) || IsActionPlaying(207)) return;
    if (m_charaState == state) return;
    if ((m_faceMotion == 271 || m_faceMotion == 272 || m_faceMotion == 273) && state != 0 && state != 1)
        SetFace(-1, TRUE);
    m_currentAction = -1;
    if (m_model != NULL) {
        const int remapped = RemapStateForModel(state);
        m_model->SetMotionEvents(remapped);
        m_motionTime = 0.0f;
        const SCharaStateEntry* entry = GetCharaStateEntry(remapped);
        const BOOL walkOrRun = state == 1 || state == 2;
        const BOOL blend = walkOrRun ? TRUE : m_charaState != 0;
        if (entry != NULL) {
            PlayModelMotion(entry->motionId, blend, walkOrRun);
            ApplyStateProps(entry->propMode, entry->props[0], entry->props[1], entry->props[2]);
        }
    }
    m_stateFlags &= ~kStateMotionDone;
    m_charaState = state;
    if (IsModelBusy() && IsCurrentMotionEnd()) m_stateFlags |= kStateMotionDone;
}

void CMvCharacter::ResetState() {
    SetCharaState(0);
    m_stateFlags |= kStateMotionDone;
}

BOOL CMvCharacter::RestartState91() {
    if (m_charaState != 91) return FALSE;
    SetCharaState(0);
    m_stateFlags |= kStateMotionDone;
    SetCharaState(91);
    Update(0.0f);
    return TRUE;
}

void CMvCharacter::RestartStateMotion(BOOL chain, BOOL play) {
    if (m_model == NULL) return;
    const SCharaStateEntry* entry = GetCharaStateEntry(RemapStateForModel(m_charaState));
    if (entry == NULL) return;
    int motion = entry->motionId;
    if (chain) {
        // Follow the chain of next motions to the one that ends it.
        int step = motion;
        BOOL found = FALSE;
        for (int guard = 0; guard < kMaxMotionChain && step >= 0; ++guard) {
            const SMotionRecord* record = GetMotionRecord(step);
            if (record == NULL) break;
            if (record->endFlag != 0) {
                found = TRUE;
                break;
            }
            step = MotionNext(*record);
        }
        if (found) {
            motion = step;
            if (entry->kind == 2) m_seatBlend = 1.0f;
        }
    }
    if (play) {
        const BOOL blend = !chain && m_charaState != 0 && m_model->GetController()->GetMotionId() >= 0;
        PlayModelMotion(motion, blend, FALSE);
    }
    ApplyStateProps(entry->propMode, entry->props[0], entry->props[1], entry->props[2]);
}

void CMvCharacter::UpdateStateChain() {
    if (m_charaState == 0) return;
    const int motion = m_model != NULL ? m_model->GetController()->GetMotionId() : -1;
    if (motion < 0) {
        SetCharaState(0);
        m_stateFlags |= kStateMotionDone;
        return;
    }
    if (!IsModelBusy()) return;
    const SMotionRecord* record = GetMotionRecord(motion);
    if (record == NULL || record->endFlag == 0) return;
    const int next = MotionNext(*record);
    if (next < 0) {
        SetCharaState(0);
        m_stateFlags |= kStateMotionDone;
        return;
    }
    m_motionTime += m_model->GetMotionFraction();
    PlayModelMotion(next, FALSE, FALSE);
    m_stateFlags &= ~kStateMotionDone;
}

void CMvCharacter::PlayAction(int actionId) {
    if (actionId != 154 && actionId != 157 && actionId != 207 && actionId == m_currentAction) return;
    if (IsInLandBattle() && m_model != NULL && m_model->GetBodyId() == 128 && m_posture == 5) return;
    if (m_model != NULL && actionId >= 0 && actionId < kNoAction) {
        const int remapped = RemapBodyAction(m_model->GetBodyId(), actionId);
        const SActionEntry* entry = GetActionEntry(remapped);
        m_model->SetActionEvents(remapped);
        m_motionTime = 0.0f;
        const BOOL blend = m_charaState != 0 || m_currentAction < 0;
        if (entry != NULL) {
            const int motion = entry->motionId;
            const BOOL specialPlaying = IsSpecialActionPlaying();
            if (motion < kFirstFaceMotion) {
                if (specialPlaying && m_faceMotion >= kFirstFaceMotion) SetFace(-1, TRUE);
                PlayModelMotion(motion, blend, FALSE);
            } else {
                if (specialPlaying) {
                    m_currentAction = -1;
                    RestartStateMotion(FALSE, TRUE);
                }
                m_faceMotion = motion;
                m_model->GetController()->SetOverlayMotion(m_model, motion, blend);
            }
            ApplyStateProps(entry->propMode, entry->props[0], entry->props[1], entry->props[2]);
        }
    } else if (m_model != NULL && actionId >= kNoAction) {
        m_currentAction = -1;
        RestartStateMotion(FALSE, TRUE);
        m_model->ClearActionEvents();
    }
    m_currentAction = actionId;
}

void CMvCharacter::SetFace(int motion, BOOL blend) {
    m_faceMotion = motion;
    if (m_model != NULL) m_model->GetController()->SetOverlayMotion(m_model, motion, blend);
}

void CMvCharacter::OnFaceEnded() {
    if (m_currentAction >= 0 && m_currentAction < kNoAction) {
        const SActionEntry* entry = GetActionEntry(m_currentAction);
        if (entry != NULL && entry->motionId >= kFirstFaceMotion) {
            m_currentAction = -1;
            m_actionToStart = -1;
        }
    }
    m_faceMotion = -1;
    if (m_model != NULL) m_model->GetController()->SetOverlayMotion(m_model, -1, FALSE);
}

void CMvCharacter::ApplyStateProps(int mode, int p1, int p2, int p3) {
    if (m_model == NULL) return;
    const int x = m_equipLook.entries[4].index;
    const int holdKind = GetItemHoldKind(x);  // -1: no record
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
        if (p3 > 0 && (m_modeWord & 1) != 0 && m_variantByte != 0) m_model->SetHandItem(m_variantByte + 199, 2);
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
        static const struct { int skill, state; } kPoses[] = {
            {604, 74}, {605, 75}, {606, 76}, {607, 77}, {608, 82}, {609, 86}, {611, 87},
            {612, 83}, {613, 84}, {614, 85}, {615, 88},
        };
        for (const auto& pose : kPoses)
            if (HasUseSkill(pose.skill)) return pose.state;
        return 9;
    }
    if (!HasSkillGroupC()) {
        if (IsInLandBattle()) return ChooseLandBattleState();
        if (IsTimedStateActive(0) || IsTimedStateActive(1)) return 4;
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
    if (m_actionToStart >= 0 && m_actionToStart < kNoAction) {
        PlayAction(m_actionToStart);
        m_actionToStart = -1;
    }
}

void CMvCharacter::UpdateMotionState(float dt) {
    if (IsSpecialFieldMode()) return;
    const BOOL skill12 = HasSkill12();
    const BOOL groupA = HasSkillGroupA();
    const BOOL groupB = HasSkillGroupB();
    const BOOL seatSkill = HasUseSkill(610) || HasUseSkill(658);
    const BOOL walking = IsWalking();
    const int requested = m_requestedAction;
    const BOOL requestValid = requested >= 0 && requested < kNoAction;

    if (IsInLandBattle()) {
        if (!walking && requestValid && !IsItemBoundAction(requested) &&
            (requested == 154 || requested == 157 || requested == 207 || requested != m_actionToStart))
            PromoteRequestedAction();
        UpdateCombo(dt);
        UpdateBattleMotion();
        return;
    }

    if (m_model != NULL && m_model->GetController()->GetMotionId() == 193 && !IsTimedStateActive(0)) {
        m_charaState = 72;
        UpdateStateChain();
    }

    if (seatSkill) {
        if (walking && IsPlayer()) StopMovement();
        if (!IsWalking() && requestValid && requested != m_actionToStart && !IsItemBoundAction(requested))
            PromoteRequestedAction();
        const int chosen = ChooseStateBySkills();
        if (chosen != m_charaState) SetCharaState(chosen);
        PlayPendingAction();
        return;
    }

    if (!skill12 && !groupA && !groupB) {
        if (!walking && requestValid && requested != m_actionToStart && !(requested == 32 && IsTurning()))
            PromoteRequestedAction();
        if ((m_modeWord & 1) != 0) UpdateSeatedIdle();
        else UpdateNormalIdle();
        return;
    }

    if (walking && IsPlayer()) StopMovement();
    if (!IsWalking() && requestValid && requested != m_actionToStart && !IsItemBoundAction(requested))
        PromoteRequestedAction();
    UpdateBlocked();
}

void CMvCharacter::UpdateWalkingState() {
    if (CanBeInterrupted()) SetCharaState(m_speed <= kWalkSpeed ? 1 : 2);
    else if ((m_id >> 24) == 0 && m_charaState != 0) UpdateStateChain();
}

// Step 1 of both idle steps: an action waiting to start.
BOOL CMvCharacter::StartPendingIdleAction() {
    if (!(m_actionToStart >= 0 && m_actionToStart < kNoAction)) return FALSE;
    if ((m_id >> 24) != 0 || m_charaState == 0 || m_actionToStart == 22 || m_charaState == 10) {
        PlayAction(m_actionToStart);
        m_actionToStart = -1;
    } else {
        UpdateStateChain();
    }
    return TRUE;
}

void CMvCharacter::UpdateNormalIdle() {
    if (IsWalking()) {
        UpdateWalkingState();
        return;
    }
    if (StartPendingIdleAction()) return;
    const BOOL bodyMode = HasBodyMode() || IsBodyMode5();
    if (IsSeatPosture(m_posture)) {
        if (!bodyMode) {
            m_posture = 3;
        } else {
            const SCharaStateEntry* entry = GetStateEntry();
            m_posture = entry != NULL && entry->kind == 2 ? 3 : 5;
        }
    }
    if (m_posture == 3 && bodyMode) {
        SWalkSeat seat;
        if (!FindSeat(&seat, FALSE)) m_posture = 0;
    }
    const SCharaStateEntry* entry = GetStateEntry();
    const BOOL postureSitting = IsSittingPosture();
    const BOOL stateSitting = entry != NULL && (entry->kind == 1 || entry->kind == 2);
    const BOOL stateLying = entry != NULL && entry->kind == 4;
    if ((postureSitting || !stateSitting) && (m_posture == 5 || !stateLying) && !IsSeatPosture(m_charaState)) {
        if (!postureSitting) {
            SetCharaState(m_posture);
        } else if (!stateSitting) {
            if (!SitDown()) {
                m_posture = 0;
            } else {
                const SCharaStateEntry* postureEntry = GetCharaStateEntry(m_posture);
                if (postureEntry != NULL && postureEntry->kind == 2) {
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
    const BOOL bodyMode = HasBodyMode() || IsBodyMode5();
    if (m_model != NULL && m_model->GetGroundValue() != 0) {
        SWalkSeat seat;
        const BOOL seatFound = FindSeat(&seat, FALSE);
        const BOOL marked = HasMarkPoseFlag() && m_levelByte >= 70;
        if (!bodyMode) {
            if (m_posture == 3) m_posture = seatFound ? 59 : (marked ? 65 : 59);
        } else if (m_posture == 3 || m_posture == 5) {
            m_posture = seatFound ? 60 : (marked ? 66 : 60);
        }
    }
    const SCharaStateEntry* entry = GetStateEntry();
    const BOOL postureSitting = IsSittingPosture();
    const BOOL stateSitting = entry != NULL && (entry->kind == 1 || entry->kind == 2);
    const BOOL stateLying = entry != NULL && entry->kind == 4;
    if ((!postureSitting && stateSitting) || (m_posture != 5 && stateLying) || (m_charaState == 3 && m_posture != 3) ||
        (m_charaState == 5 && m_posture != 5)) {
        UpdateStateChain();
        return;
    }
    if (!postureSitting) {
        SetCharaState(m_posture);
        return;
    }
    if (stateSitting) return;
    if (!SitDown()) {
        m_posture = 0;
        return;
    }
    if (IsPlayer()) {
        if (m_posture == 59 || m_posture == 65) SendSeatPosture(3);
        else if (m_posture == 60 || m_posture == 66) SendSeatPosture(5);
    }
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
    if (m_actionToStart >= 0 && m_actionToStart < kNoAction) {
        PlayPendingAction();
        return;
    }
    if (IsSpecialActionPlaying()) return;
    const int chosen = ChooseLandBattleState();
    if (chosen != m_charaState) SetCharaState(chosen);
}

void CMvCharacter::UpdateCombo(float dt) {
    m_comboTimer += dt;
    const int motion = m_model != NULL ? m_model->GetController()->GetMotionId() : -1;
    float time = 0.0f;
    int followUp = -1;
    if (FindComboFollowUp(motion, m_look.entries[0].index, m_comboCount, &time, &followUp)) {
        if (m_comboTimer <= time) return;  // listed, its time not yet passed
        if (m_comboCount >= 1) {
            m_requestedAction = followUp;
            m_comboCount -= 1;
        }
    }
    m_comboTimer = 0.0f;
}

void CMvCharacter::OnMotionEnded(int motionId) {
    const SMotionRecord* record = GetMotionRecord(motionId);
    const int next = record != NULL ? MotionNext(*record) : -1;
    const SMotionRecord* nextRecord = next >= 0 ? GetMotionRecord(next) : NULL;
    const BOOL nextEnds = nextRecord != NULL && nextRecord->endFlag != 0;
    if (next < 0) {
        EndActionOnMotionEnd();
        m_actionToStart = -1;
        SetCharaState(ChooseStateBySkills());
    } else if (nextEnds) {
        if (m_model != NULL) m_motionTime += m_model->GetMotionFraction();
        PlayModelMotion(next, FALSE, FALSE);
    } else {
        EndActionOnMotionEnd();
        m_actionToStart = -1;
        if (m_model != NULL) m_motionTime += m_model->GetMotionFraction();
        PlayModelMotion(next, FALSE, FALSE);
    }
    if (m_charaState < 100 && m_currentAction < 0 && nextEnds) m_stateFlags |= kStateMotionDone;
}

void CMvCharacter::EndActionOnMotionEnd() {
    if (IsLandBattleBody128InPosture5()) {
        m_actionToStart = -1;
        SetCharaState(ChooseStateBySkills());
        return;
    }
    if (m_currentAction >= 0 && m_currentAction < kNoAction) EndCurrentAction();
}
