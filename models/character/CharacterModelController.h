// The motion player of a character model: it picks the body's motion file for
// a motion id and plays it with four companion layers (hands, costume, held
// item, face), blends in an overlay motion, keeps the face expression and its
// blinking, turns the head to a look target, finds foot contacts for the
// footstep voices, fires the timed motion events and runs the model's state
// and shot effects.
#pragma once

#include <vector>

#include "engine/motion/MotionController.h"
#include "models/character/CharacterEffects.h"
#include "models/common/ModelTables.h"

class CMvCharacter;
class CMvCharacterModel;
class CChildModelObject;

// Which action or chara state plays a motion (source 1 action, 0 state,
// 0xFFFF none).
struct SMotionOwner
{
    WORD index;
    WORD source;
};

// The timed events of a motion, pointing into the static tables.
typedef std::vector<const SMotionEvent*> CMotionEventArray;

class CMvCharacterModelController : public CMotionModelController
{
public:
    // Seconds of the blend into a new motion and of an overlay's rise and fall.
    static const float kMotionBlendSeconds;
    static const float kOverlayBlendSeconds;
    // The face motion's blend to a new expression frame.
    static const float kFaceBlendSeconds;

    // The model whose state and shot effects the controller runs (NULL:
    // none until the model sets itself).
    explicit CMvCharacterModelController(CMvCharacterModel* model = NULL);
    ~CMvCharacterModelController() override;
    void SetModel(CMvCharacterModel* model);

    void SetCharacter(CMvCharacter* character) { m_character = character; }
    CMvCharacter* GetCharacter() const { return m_character; }

    void PlayMotion(CMvCharacterModel* model, int motionId, BOOL blend, BOOL keepPhase);
    void SetOverlayMotion(CMvCharacterModel* model, int motionId, BOOL blend);
    void RestartCostumeLayer(CMvCharacterModel* model);
    // Plays the current motion again from its start (after a body change).
    void ReplayMotion(CMvCharacterModel* model);
    // Lets the face motion go; the next expression loads the new head's.
    void DropFaceMotion();
    void SetExpression(CMvCharacterModel* model, int expressionId, float holdTime);
    // Motion -1, expression 0, no overlay, no face motion, head at rest; the
    // engine's default motion rate back at 60.
    void Reset();

    static SMotionOwner GetMotionOwner(int motionId);

    // The two event arrays (action events, motion events).
    void SetActionEvents(int actionId);
    void SetMotionEvents(int motionId);
    void ClearActionEvents() { m_actionEvents.clear(); }
    const CMotionEventArray& GetActionEvents() const { return m_actionEvents; }
    const CMotionEventArray& GetMotionEvents() const { return m_motionEvents; }

    // Model controller.
    void OnAttach(CModelObject*) override {}
    void OnDetach(CModelObject* object) override;
    void Update(CModelObject* object, float dt) override;
    // Hands the current motion id to the character.
    virtual void ReportMotionId();
    // A one-shot main motion reached its end.
    void OnMotionEnd() override;

    int GetMotionId() const { return m_motionId; }
    int GetOverlayMotionId() const { return m_overlayMotionId; }
    int GetExpressionId() const { return m_expressionId; }
    UINT GetFaceFrame() const { return m_faceFrame; }
    UINT GetFacePreviousFrame() const { return m_facePreviousFrame; }
    BOOL IsFaceBlending() const { return m_faceBlendTime > 0.0f && m_faceBlendElapsed < m_faceBlendTime; }
    float GetOverlayBlendTime() const { return m_overlayBlendTime; }
    // How far the main motion is through its length, 0 to 1 (0 without one).
    float GetMotionFraction() const;
    // A motion that does not loop has not reached its end.
    BOOL IsBusy() const;
    CCharaStateEffectPackageMap& GetStateEffects() { return m_stateEffects; }
    CMvCharaShotEffectMap& GetShotEffects() { return m_shotEffects; }
    const SMotionSlot& GetHandsLayer() const { return m_handsLayer; }
    const SMotionSlot& GetCostumeLayer() const { return m_costumeLayer; }
    const SMotionSlot& GetCostumePrevious() const { return m_costumePrevious; }
    const SMotionSlot& GetItemLayer() const { return m_itemLayer; }
    const SMotionSlot& GetItemPrevious() const { return m_itemPrevious; }
    const SMotionSlot& GetOverlayLayer() const { return m_overlayLayer; }
    const SMotionSlot& GetOverlayCostumeLayer() const { return m_overlayCostumeLayer; }
    CMotionData* GetFaceMotion() const { return m_faceMotion; }
    CChildModelObject* GetItemTarget() const { return m_itemTarget; }
    const D3DXQUATERNION& GetHeadRotation() const { return m_headRotation; }

    // The rules of the update, on their own.
    // Voice of a footstep on ground kind g in motion m; -1 none.
    static int GetFootstepVoice(UINT groundKind, int motionId);
    // The overlay's weight at time t of a motion of the given length: -1
    // for full weight, else the blend-in or blend-out fraction.
    static float GetOverlayWeight(float time, float length, float blendTime);
    // A blink happens when rand() is at most this.
    static int GetBlinkThreshold(float dt, float period);
    // Events of the array whose time t satisfies start < t <= start + dt.
    static void CollectDueEvents(const CMotionEventArray& events, float start, float dt,
                                 std::vector<const SMotionEvent*>* out);

private:
    CMvCharacterModelController(const CMvCharacterModelController&);
    CMvCharacterModelController& operator=(const CMvCharacterModelController&);

    CMotionData* AcquireBodyMotion(int bodyId, int motionId, int variant) const;
    int GetModelBody(CMvCharacterModel* model) const;
    void SelectHands(CMvCharacterModel* model);
    void UpdateFace(CMvCharacterModel* model, float dt, BOOL pose);
    void UpdateOverlay(CMvCharacterModel* model, float dt, BOOL pose);
    void FireEvents(CMvCharacterModel* model, float dt);
    void PlayEventSound(CMvCharacterModel* model, const SMotionEvent& e);
    void DetectFootContacts(CMvCharacterModel* model, BOOL before);

    CMvCharacter* m_character;
    int m_motionId;
    SMotionSlot m_handsLayer;
    SMotionSlot m_costumeLayer;
    SMotionSlot m_costumePrevious;
    int m_expressionId;
    CMotionData* m_faceMotion;
    UINT m_faceFrame;
    UINT m_facePreviousFrame;
    float m_faceBlendElapsed;
    float m_faceBlendTime;
    float m_expressionHold;
    D3DXQUATERNION m_headRotation;
    int m_overlayMotionId;
    float m_overlayBlendTime;
    SMotionSlot m_overlayLayer;
    SMotionSlot m_overlayCostumeLayer;
    CChildModelObject* m_itemTarget;
    SMotionSlot m_itemLayer;
    SMotionSlot m_itemPrevious;
    CMotionEventArray m_actionEvents;
    CMotionEventArray m_motionEvents;
    // Foot positions in model space before the pose of this frame.
    D3DXVECTOR3 m_footBefore[2];
    float m_footThreshold;
    BOOL m_footValid;
    CCharaStateEffectPackageMap m_stateEffects;
    CMvCharaShotEffectMap m_shotEffects;
};
