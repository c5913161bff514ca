// One person of the world (the player, other players, non-player figures,
// land-battle monsters, escort and guide figures): what the servers say of it,
// the data it still has to ask for, its motion state, and the presentation
// objects that draw it (a character model on land, a ship model at sea, a
// fixed model), which the scenes create and attach and the character never
// deletes. The game core embeds the player's own character and keeps the
// others in its character map.
#pragma once

#include <d3dx9math.h>

#include "data/MessageText.h"
#include "models/character/CharaLook.h"
#include "models/character/ShipLook.h"
#include "models/common/GameObject.h"
#include "models/common/PickShape.h"
#include "models/common/WalkMesh.h"

class CCharaController;
class CCharaControllerLand;
class C3DDevice;
class CMvCharacterModel;
class CMvShipModel;
class CMvFixModel;

// The bits of the data-state word: for request group g (0 to 5) bit g means
// present, bit g + 8 needed and bit g + 16 requested.
enum ECharaDataGroup {
    kDataBasic = 0,      // basic data, category 10 sub 41
    kDataSecond = 1,     // the second block, sub 42
    kDataLandLook = 2,   // the land appearance, sub 43
    kDataSeaLook = 3,    // the sea appearance, sub 44
    kDataLandExtra = 4,  // the player's own land extra, sub 45
    kDataSeaExtra = 5,   // the player's own sea extra, sub 46
};

// The state-flag word.
enum ECharaStateFlag : DWORD {
    kCharaFadeInOnAttach = 0x2,
    kCharaSeaExtraFlagA = 0x8,
    kCharaSeaExtraFlagB = 0x10,
    kCharaStateMotionDone = 0x40,
    kCharaWalking = 0x80,
    kCharaFlag100 = 0x100,
    kCharaSpeedBonus = 0x200,
};

// What GetUseSkill fills: the slot's skill id and its first mark.
struct SUseSkillSlot {
    DWORD skillId;
    DWORD firstMark;
};

class CMvCharacter : public CMvObject, public IParamNameSource {
    DECLARE_DYNCREATE(CMvCharacter)

public:
    static const int kLookRecordBytes = 257;
    static const int kNoAction = -1;
    static const int kActionLimit = 208;   // action ids of 208 and above mean none
    static const int kPostureLimit = 100;
    static const int kFirstFaceMotion = 271;
    static const int kHighBody = 200;      // body indices from here on count as high bodies

    CMvCharacter();
    virtual ~CMvCharacter();

    // ---- Creation, identity and lifetime ----
    void Reset();
    void ClearServerStatus();
    // The world state's game objects: Create is the initialisation from the
    // creation record, OnRemove the release of everything attached, Release
    // the deletion (refused for the player's own character).
    void Create(const CGameObjectCreate* record) override;
    void OnRemove() override;
    BOOL CanDelete() const override { return !IsPlayer(); }
    void GetPosition(float& x, float& y, float& z, float& w) const override;
    BOOL IsReady() const override { return IsModelReady(); }
    BOOL IsPlayer() const;
    const CStringW& GetName() const { return m_name; }

    // A text parameter built from the character carries its name.
    LPCWSTR GetParamName() const override { return m_name; }
    BYTE GetParamAttribute() const override { return m_attribute; }

    // ---- Movement controller ----
    // Mode 0 sea, 1 land, 2 port; any other mode leaves none.
    void SetController(int mode);
    void DeleteController();
    CCharaController* GetController() const { return m_controller; }
    CCharaController* GetLandController() const;
    CCharaController* GetSeaController() const;
    CCharaController* GetPortController() const;
    void ForwardUpdate(float dt, int a, int b);
    void ForwardLButtonDown(int x, int y, UINT flags, int extra);
    void ForwardLButtonDblClk(int x, int y, UINT flags, int extra);
    void ForwardLButtonUp(int x, int y, UINT flags, int extra);
    void ForwardMouseMove(int x, int y, UINT flags, int extra);
    void ForwardMButtonDown(int x, int y, UINT flags, int extra);
    void ForwardActivate();

    // ---- Presentation objects ----
    void AttachModel(CMvCharacterModel* model);
    void DetachModel();
    void AttachShipModel(CMvShipModel* ship);
    void DetachShipModel();
    void AttachFixModel(CMvFixModel* fixModel);
    void DetachFixModel();
    void ForgetModel() { m_model = NULL; }
    void ForgetShipModel() { m_shipModel = NULL; }
    void ForgetFixModel() { m_fixModel = NULL; }
    CMvCharacterModel* GetModel() const { return m_model; }
    CMvShipModel* GetShipModel() const { return m_shipModel; }
    CMvFixModel* GetFixModel() const { return m_fixModel; }
    void FadeOutModel(float seconds);

    // ---- Appearance ----
    void SetLook(const SCharaLook& look, const SCharaEquipLook& equipLook, DWORD extra);
    const SCharaLook& GetLook() const { return m_look; }
    const SCharaEquipLook& GetEquipLook() const { return m_equipLook; }
    void ApplyLookPart(int slot, int index);
    void ApplyShipLook();
    void ApplyAccessoryPart();
    DWORD GetLookExtraOutsideBattle() const;
    void ExchangeShipModel(CMvCharacter& other);
    // The player; a member of the running land battle outside sea fields; a
    // participant of the running sea battle in sea fields; anybody while the
    // screen is fully faded out. Their model changes load at once.
    BOOL IsLoadedAtOnce() const;

    // ---- Per frame ----
    void Update(float dt);

    // ---- Data requests and status queries ----
    BOOL IsBlockPresent(int group) const { return (m_dataState & (1u << group)) != 0; }
    BOOL IsBlockNeeded(int group) const { return (m_dataState & (0x100u << group)) != 0; }
    BOOL IsBlockRequested(int group) const { return (m_dataState & (0x10000u << group)) != 0; }
    void NeedBlock(int group) { m_dataState = (m_dataState | (0x100u << group)) & ~(0x10000u << group); }
    void MarkBlockRequested(int group) { m_dataState = (m_dataState & ~(0x100u << group)) | (0x10000u << group); }
    void SetBlockPresent(int group) { m_dataState |= 1u << group; }
    void ClearBlockRequest(int group) { m_dataState &= ~((0x100u << group) | (0x10000u << group)); }
    void ClearStateFlags(DWORD mask) { m_dataState &= ~mask; }
    void SetFlagA() { NeedBlock(kDataSecond); }
    void SetFlagB() { NeedBlock(kDataLandLook); }
    DWORD GetDataState() const { return m_dataState; }
    void SetDataState(DWORD state) { m_dataState = state; }
    // The total weight of the requests sent (1 for the basic blocks, 4 for the
    // appearance and extra blocks); another character sends one at most.
    int SendPendingRequests();
    BOOL EnsureLandLook();
    BOOL UpdateShipLook();

    void SetHasText(BOOL flag);
    BOOL RequestText();
    BOOL IsTextUpToDate() const;

    BOOL IsModelReady() const { return IsBlockPresent(kDataBasic); }
    BOOL IsModelShown() const { return IsBlockPresent(kDataBasic) && IsBlockPresent(kDataSecond); }
    BOOL IsPresent() const;
    BOOL IsTargetable() const;
    BOOL IsSelectable() const;
    BOOL IsSpecialState() const;
    BOOL IsHighBody() const { return m_look.entries[0].index >= kHighBody; }
    BOOL IsMarkShown() const;
    BOOL IsMarkedTemplate() const;

    BOOL IsInLandBattle() const;
    int GetLandBattleValue() const;
    BOOL IsLandBattleState(int n) const;
    BOOL IsLandBattleState5() const;
    BOOL IsLandBattleState29() const;
    int GetLandBattleDownValue() const;
    BOOL IsPartyHead() const;
    BOOL IsPartyFlagged() const;
    BOOL CanShowBattleStatus() const;
    int ChooseLandBattleState() const;
    void SetBattleFlags(DWORD flags);
    DWORD GetBattleFlags() const;
    void ResetBattleState();
    void ClearBattleTargets();
    void SetBattleByte(int index, BYTE value);
    BYTE GetBattleByte(int index) const;
    void SetBattleMask(int byte, BYTE mask, BOOL on);
    BOOL TestBattleMask(int byte, BYTE mask) const;
    BOOL TestStatusBit1() const { return (m_statusWord & (1u << 1)) != 0; }
    BOOL TestStatusBit6() const { return (m_statusWord & (1u << 6)) != 0; }
    BOOL TestStatusBit7() const { return (m_statusWord & (1u << 7)) != 0; }
    BOOL TestStatusBit11() const { return (m_statusWord & (1u << 11)) != 0; }
    BOOL TestStatusBit12() const { return (m_statusWord & (1u << 12)) != 0; }
    BOOL TestStatusBit13() const { return (m_statusWord & (1u << 13)) != 0; }
    // The body record's mode (the low four bits of its tenth byte).
    BOOL HasBodyMode() const;
    BOOL IsBodyModeCarry() const;
    BOOL IsBodyMode5() const;
    int GetFleetRatioA() const;
    int GetFleetRatioB() const;

    // ---- Skill use ----
    void GetUseSkill(SUseSkillSlot& out, int slot) const;
    void SetUseSkill(int slot, int skillId, BOOL firstMark);
    BOOL HasUseSkill(int skillId) const;
    void MarkUseSkillFirst(int skillId);
    void MarkUseSkillSecond(int skillId, BOOL on);
    BOOL IsUseSkillMarked(int skillId) const;
    BOOL HasSkill12() const;
    BOOL HasSkillGroupA() const;
    BOOL HasSkillGroupB() const;
    BOOL HasSkillGroupC() const;

    // ---- World clock (the player's) ----
    void SetDayTime(DWORD ms) { m_dayTimeMs = ms; }
    void SetCycleTime(DWORD ms) { m_cycleTimeMs = ms; }
    void SetYearTime(DWORD ms) { m_yearTimeMs = ms; }
    DWORD GetDayTime() const { return m_dayTimeMs; }
    DWORD GetCycleTime() const { return m_cycleTimeMs; }
    DWORD GetYearTime() const { return m_yearTimeMs; }
    DWORD GetTotalTime() const { return m_totalTimeMs; }
    // The number of whole years this step completed.
    DWORD AdvanceClock(float dt);
    // The linear fraction of the game day (0..1).
    float GetDayFraction() const;
    // The day fraction over a cycle of days, eased by a sine; 0.5 while the
    // options fix the phase.
    float GetEasedDayFraction() const;
    // The month of the game year, 1 up to 13.
    float GetGameMonth() const;

    // ---- Movement and seats ----
    // Position and target take the pose; the character stops.
    void SetPlacement(const D3DXVECTOR4& position, const D3DXVECTOR4& direction);
    // Onto the ground of the main scene at (x, z); for the player the land
    // controller stops and sends the position.
    void WarpTo(const D3DXVECTOR4& position, const D3DXVECTOR4& direction);
    // Starts a walk to the target over the walk mesh.
    void SetPosition(const D3DXVECTOR4& targetPosition, const D3DXVECTOR4& targetDirection, float speed,
                     BOOL keepDirection);
    // A move the server reports for a character other than the player.
    void SetServerMove(const D3DXVECTOR4& position, const D3DXVECTOR4& direction);
    // Reaches the target together with a point moving from reference at speed.
    void SetCatchUpSpeed(const D3DXVECTOR4& reference, float speed);
    void StartMove();
    void StopMove();
    // The player's land controller stops the walk and sends the stop position.
    void StopMovement();
    void ResumeWalk();
    void SetSpeedBonus(int bonus);
    BOOL IsWalking() const { return (m_stateFlags & kCharaWalking) != 0; }
    // The land controller (GetLandController) with its land operations.
    CCharaControllerLand* GetLandWalkController() const;
    BOOL FindSeat(SWalkSeat* seat, BOOL markUse);
    // TRUE when the character sits or keeps its posture.
    BOOL SitDown();
    void UpdateMovement(float dt);
    // Into or out of the seat while the chara state is a seat state.
    void UpdateSeatBlend(float dt);

private:
    void PlayerWalk(float dt);
    void ServerWalk(float dt);
    // Follows the path; TRUE when it is finished.
    BOOL FollowCurrentPath(float dt);
    int GetBestPartyBonus() const;
    void UpdateHeight();
    void TouchFieldObjects(const D3DXVECTOR4& before);
    BOOL IsSpeedBonusField() const;

public:

    // ---- States, actions and postures ----
    // Requests from input, the movement controllers, scripts and handlers.
    BOOL DoAction(int actionId);
    BOOL SetActionId(int actionId);
    BOOL StartAction(int actionId);
    BOOL StartAction5();
    BOOL SetPosture(int posture);
    BOOL CanAct() const;
    BOOL DoAction199(BOOL showMessage, BOOL send);
    void ResetAction();
    void ShowExpressionOrGesture(float holdTime);

    // Per frame and from the model.
    void UpdateMotionState(float dt);
    void OnMotionEnded(int motionId);
    void OnFaceEnded();

    void SetCharaState(int state);
    void RestartStateMotion(BOOL chain, BOOL play);
    void UpdateStateChain();
    void PlayAction(int actionId);
    void ApplyStateProps(int mode, int p1, int p2, int p3);
    void ResetState();
    BOOL RestartState91();
    void SetFace(int motion, BOOL blend);
    int ChooseStateBySkills() const;

    int GetCharaState() const { return m_charaState; }
    BOOL IsStateMotionDone() const { return (m_stateFlags & kCharaStateMotionDone) != 0; }
    int GetCurrentAction() const { return m_actionId; }
    int GetRequestedAction() const { return m_requestedAction; }
    int GetActionToStart() const { return m_actionToStart; }
    int GetPosture() const { return m_postureId; }
    float GetMotionTime() const { return m_motionTime; }
    BOOL IsSpecialActionPlaying() const;
    BOOL IsAction62Playing() const { return IsActionPlaying(62); }
    BOOL IsAction63Playing() const { return IsActionPlaying(63); }
    BOOL IsAction207Playing() const { return IsActionPlaying(207); }
    BOOL CanBeInterrupted() const;
    BOOL IsSittingPosture() const;
    BOOL IsLyingPosture() const { return m_postureId == 5; }
    int GetSitPosture() const;
    BOOL IsBody128() const;
    // The model plays a motion and has not finished it.
    BOOL IsModelBusy() const;

private:
    BOOL IsActionPlaying(int actionId) const;
    BOOL IsBody128InPosture5() const;
    BOOL IsKind6Template() const;
    int RemapStateForModel(int state, BOOL needTopByte) const;
    void PlayModelMotion(int motionId, BOOL blend, BOOL keepPhase);
    void EndCurrentAction();
    void EndActionOnMotionEnd();
    void PromoteRequestedAction();
    void PlayPendingAction();
    BOOL StartPendingIdleAction();
    void UpdateWalkingState();
    void UpdateNormalIdle();
    void UpdateSeatedIdle();
    void UpdateBlocked();
    void UpdateBattleMotion();
    void UpdateCombo(float dt);
    BOOL HasMarkPoseFlag() const;
    BOOL IsSittingState() const;
    int GetStateKind() const;

public:

    // ---- Facing, look-at and picking ----
    // The look-at modes.
    enum ELookAt {
        kLookNone = 0,
        kLookTransient = 1,    // ended by the NPC facing rule
        kLookPoint = 2,        // the point, an offset to the own head
        kLookCharacter = 3,
        kLookFieldObject = 4,
        kLookNoneAuto = 5,     // modes 5 and above return to 0 when a turn ends
        kLookEventPoint = 6,
        kLookEventPlayer = 7,
    };
    void LookAtPlayer();
    void EventLookAtPoint(const D3DXVECTOR4& point);
    void EventLookAtPlayer();
    void EventClearLook();
    BOOL GetLookTarget(D3DXVECTOR4* direction) const;
    BOOL GetLookAtPoint(D3DXVECTOR4* point) const;
    void ResetLookAt();
    void TurnLeft();
    void TurnRight();
    BOOL IsTurning() const;
    BOOL IsFollowingPlayer() const;
    // Figures of kind 3 or with a high body that never turn by themselves.
    BOOL IsTurnBlockedByMark() const;
    // The turn towards the look target while standing.
    void TurnTowardsLookTarget(float dt);
    void UpdateNpcFacing(float dt);

    void GetDisplayPose(D3DXVECTOR4* position, D3DXVECTOR4* direction) const;
    BOOL GetBodyScale(float* out) const;
    BOOL GetBodySize(float* out) const;
    BOOL GetBodyHeight(float* out) const;
    // The pick volume: from the base point along the unit axis for the
    // length, with the radius (the cylinder of the mouse hit test).
    struct SPickCapsule {
        D3DXVECTOR4 base;
        D3DXVECTOR4 axis;
        float length;
        float radius;
    };
    BOOL GetPickVolume(SPickCapsule* capsule) const;
    // ray: an origin followed by a direction.
    BOOL HitTest(const D3DXVECTOR4 ray[2]) const;
    BOOL GetViewDepth(C3DDevice* device, float* depth) const;

private:
    BOOL GetBonePosition(const CMvCharacter& character, int bone, D3DXVECTOR4* out) const;
    // The embedded pick shape of the special kinds.
    float GetPickShapeHeight() const;
    D3DXVECTOR4 GetPickShapePosition() const;
    BOOL PickShapeHitTest(const D3DXVECTOR4 ray[2]) const;

public:

    // ---- Model, motion and effects ----
    // (the model's motions, state effects and shot effects go here)
    // The kind byte as the model code tests it (0 a player character).
    int GetCharaKind() const { return m_kind; }
    void SetCharaKind(int kind) { m_kind = static_cast<BYTE>(kind); }
    // The target position the character heads for; aimed shots point there.
    const D3DXVECTOR4& GetAimPosition() const { return m_targetPosition; }
    // A one-shot effect on the character model (on the ship model without
    // one); defined with the object core, the effects themselves live with
    // the character model.
    void AddShotEffect(int effectId);
    void RemoveShotEffect(int effectId);

    // ---- Sea companions ----
    void RemoveSeaCompanions() {}
    void RemoveSeaMonster() {}

    // ---- Fields, in order ----
    // Identity and texts.
    int64_t m_creationTime;     // seconds since 1970, taken at reset
    WORD m_statusWord;
    DWORD m_companionFlags;     // 0x1000, 0x2000, 0x4000
    DWORD m_stateFlags;         // ECharaStateFlag
    DWORD m_resetFlag;          // 1 after reset
    CStringW m_carriedText;     // fetched on demand
    CStringW m_secondText;
    DWORD m_templateId;
    CStringW m_name;
    DWORD m_value;
    WORD m_modeWord;            // bit 0: the seated variants of idle behaviour
    BYTE m_battleState;         // 5 and 6: another character in the land battle
    BYTE m_textState;           // bit 0 carries a text, bit 7 it was requested
    BYTE m_kind;                // 0 a player character; other values figure kinds
    BYTE m_afterKind;           // matters for the player when it is 3
    // Bytes and values the server handlers fill.
    BYTE m_attribute;           // travels with the name into message texts
    BYTE m_defaultEmblem;       // the ship model's sail emblem
    BYTE m_serverBytes[6];
    DWORD m_partyValue;
    DWORD m_serverValues[4];

    // The player's clock, in milliseconds.
    DWORD m_dayTimeMs;
    DWORD m_cycleTimeMs;
    DWORD m_yearTimeMs;
    DWORD m_totalTimeMs;

    // Battle bookkeeping.
    DWORD m_battleValue;
    BYTE m_battleData[40];
    BYTE m_seaBattleByte;
    DWORD m_battleFlags;
    BYTE m_battleBytes[3];      // index 1 to 3 of GetBattleByte
    BYTE m_battleBlockRest[5];
    BYTE m_battleMasks[2];
    WORD m_fleetValues[4];
    int m_battleSlot;
    BYTE m_battleByteA;
    BYTE m_brokenMastMask;      // bits 0 to 6: masts 0 to 6
    BYTE m_wreck;

    // Mark and pose.
    BYTE m_mark;                // an index into the mark table
    BYTE m_level;
    DWORD m_carrierId;          // the character that carries this one
    DWORD m_selectionValue;
    BYTE m_subKind;
    BYTE m_variant;

    // Placement.
    D3DXVECTOR4 m_position;
    D3DXVECTOR4 m_direction;
    D3DXVECTOR4 m_targetPosition;
    D3DXVECTOR4 m_targetDirection;

    // Appearance.
    SCharaLook m_look;
    SCharaEquipLook m_equipLook;
    DWORD m_lookExtra;
    BYTE m_landLookRecord[kLookRecordBytes];
    BYTE m_seaLookRecord[kLookRecordBytes];

    // References (not owned).
    CMvCharacterModel* m_model;
    CMvShipModel* m_shipModel;

    // Motion state.
    int m_charaState;
    int m_actionId;             // -1 none
    int m_faceMotionId;         // -1 none
    float m_motionTime;
    float m_comboTimer;
    int m_comboCount;
    int m_postureId;
    int m_actionToStart;        // -1 none
    int m_requestedAction;      // -1 none

    CCannonInfoList m_cannons;
    SShipLook m_shipLook;

    // The embedded pick shape (shared with field objects): its position, kind
    // word and height are read by the special kinds' picking.
    SPickShape m_pickShape;

    DWORD m_fixModelValue;
    CMvFixModel* m_fixModel;

    // Movement, facing and course.
    float m_serverMoveTimer;
    float m_speed;
    float m_targetSpeed;
    float m_speedScale;         // 1.0 after reset
    DWORD m_moveValue;
    int m_shipHandlingA[3];     // the server's, a pending and a preview value
    int m_shipHandlingB[3];
    int m_shipHandlingC;
    int m_shipMoveMode;
    DWORD m_dataState;
    BYTE m_shipDisplay;
    BYTE m_npcLookDecision;
    BYTE m_lookAtMode;
    BYTE m_lookAtByte2;
    CArray<D3DXVECTOR4, const D3DXVECTOR4&> m_courseSpline;
    float m_splineTime;
    float m_splineValue;
    float m_turnTimer;          // -1 = not turning
    DWORD m_lookAtId;
    D3DXVECTOR4 m_lookAtPoint;
    CWalkPath m_path;           // corner points, z first
    D3DXVECTOR4 m_seatPosition;
    D3DXVECTOR4 m_seatDirection;
    float m_seatBlend;

    CCharaController* m_controller;  // owned

    // Further bytes and words.
    BYTE m_flagByte;            // bit 0 escort formation, bit 1 hidden from targeting
    WORD m_customPartIds[4];    // one per custom part slot of the ship model
    BYTE m_preSeaBattleBytes[3];
    DWORD m_seaBattleId;        // of a kind-49 figure
    float m_floatOne;           // 1.0 from construction
    BYTE m_seatFlags;           // bit 0: the seat direction comes from the seat object

    // What the character state channel pushes and the displays read: the
    // handlers store these, nothing here interprets them.
    static const int kStateValueCount = 13;   // values 1 to 12 by number
    enum { kDisplaySpecialMotion = 0x1 };
    enum { kAppealFlag = 0x1 };
    DWORD m_stateParameter = 0;    // parameter bit 0
    WORD m_stateValues[kStateValueCount] = {};
    WORD m_stateValue12Max = 0;
    DWORD m_conditionWord1 = 0;
    WORD m_conditionWord2 = 0;
    DWORD m_troubleWord = 0;
    BYTE m_sharedStateByte = 0;
    BYTE m_shipTroubleByte = 0;
    BYTE m_commandExecByte = 0;
    WORD m_userState = 0;
    BYTE m_displayFlags = 0;       // bit 0: the special motion
    BYTE m_appealFlags = 0;        // bit 0: the appeal mark
    DWORD m_displayValue = 0;
    DWORD m_actionStateValue = 0;
    BYTE m_skillStateBytes[2] = {};
    WORD m_otherNames[2] = {};
    DWORD m_classFlags = 0;
    BYTE m_reactionState = 0;
    DWORD m_reactionPartner = 0;
    BOOL m_hasMoveTarget = FALSE;  // a server movement target is pending
    BOOL m_rescueFlag = FALSE;
    DWORD m_piratesWarWord = 0;    // low 10 bits the action, bits 10 to 15 parameters
    BYTE m_monsterValues[3] = {};
    DWORD m_flagWord = 0;          // bit 4: a sea pet follows
    WORD m_shipLookValues[2] = {};
    WORD m_sailColours[4] = {};
    // The four skill slots a skill use shows (skill id, level, time left) and
    // the game clock of the player's last use.
    struct SSkillSlot {
        DWORD skillId;
        DWORD level;
        DWORD remaining;
    };
    static const int kSkillSlots = 4;
    SSkillSlot m_skillSlots[kSkillSlots] = {};
    DWORD m_lastSkillUse = 0;
    BYTE m_flagC = 0;              // set when a ship exchange could not be shown

private:
    CMvCharacter(const CMvCharacter&);
    CMvCharacter& operator=(const CMvCharacter&);

    // Sends sub 43 (land) or 44 (sea) with the cached record's version and stamp.
    BOOL SendLookRequest(int group);
    BOOL EnsureLook(int group);
};

// The kinds of figures with roles of their own.
enum ECharaKind {
    kKindPlayerCharacter = 0,
    kKindMarked = 3,
    kKindPosed = 10,
    kKindEscortFollower = 17,
    kKindEscortShip = 39,
    kKindSeaMonsterFigure = 48,
    kKindSeaBattleFigure = 49,
};
