// A model that does not animate by itself: furniture, props, staged objects
// and the models a character carries or stands in. One model and one texture
// chosen by a fixed-model number, an optional looping effect, a fade between
// 30 % and full opacity, and camera rules: it fades (or thins at once) while
// it stands between the camera and its target and is not drawn while the
// camera is inside it. Its controller can tie it to a character, which it
// then follows. The scene lists and the character own these models.
#pragma once

#include "engine/model/ModelData.h"
#include "engine/objects/ModelObject.h"

class CCamera;
class IModelEffect;
class CMvCharacter;
class CMvFixModel;

// A row of the fixed-model table.
struct SFixModelRow
{
    DWORD modelId;
    DWORD textureId;
    DWORD effectId;     // 1148: none
    DWORD effectPoint;  // the model's attachment point the effect follows
    DWORD soundWord;    // low 16 bits: a sound id, 0xFFFF none
};

const UINT kFixModelCount = 736;

// The row of a fixed-model number; FALSE (and an empty row: no model, no
// effect, no sound) for numbers past the table.
BOOL GetFixModelRow(UINT number, SFixModelRow* out);

// Ties a fixed model to the character it follows.
class CFixModelController : public IModelController
{
public:
    CFixModelController() : m_value(0), m_pCharacter(NULL) {}

    void OnAttach(CModelObject*) override {}
    // The followed character drops the model and the link is cleared.
    void OnDetach(CModelObject* object) override;
    // Places the model at the followed character's position and direction.
    void Update(CModelObject* object, float dt) override;

    DWORD m_value;
    CMvCharacter* m_pCharacter;
};

class CMvFixModel : public CModelObject
{
public:
    static UINT s_typeId;

    enum EFadeState
    {
        kFadeNone = 0,
        kFadeOut = 1,
        kFadeIn = 2,
    };

    enum EOcclusion
    {
        kOcclusionNone = 0,
        kOcclusionFade = 1,
        kOcclusionAtOnce = 2,
    };

    CMvFixModel();
    ~CMvFixModel() override;

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId || CModelObject::IsTypeOf(id); }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return IsTypeOf(id) ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override { return IsTypeOf(id) ? dynamic_cast<const void*>(this) : NULL; }

    // Takes the row's model and texture at once; only when both exist do
    // they replace what the model shows.
    void SetFixModel(UINT number);
    UINT GetFixModel() const { return m_number; }
    void SetCharacter(CMvCharacter* character);
    CMvCharacter* GetCharacter() const { return m_controller.m_pCharacter; }
    void SetCharacterValue(DWORD value) { m_controller.m_value = value; }
    DWORD GetCharacterValue() const { return m_controller.m_value; }
    void SetOcclusionRules(DWORD value);
    void ChangeEffect(UINT row);

    void FadeOut(float seconds);
    void FadeIn(float seconds);
    void FadeInFrom(float seconds, float alpha);
    // Any alpha; the effect shows only at exactly 1.
    void SetAlpha(float alpha);
    float GetAlpha() const { return m_alpha; }
    int GetFadeState() const { return m_fadeState; }
    int GetOcclusionMode() const { return m_occlusion; }
    BOOL IsSkippingInside() const { return m_skipInside; }
    BOOL IsDrawn() const { return m_draw; }
    UINT GetEffectRow() const { return m_effectRow; }
    float GetEffectDelay() const { return m_effectDelay; }
    IModelEffect* GetEffect() const { return m_pEffect; }

    void ReleaseEffect();
    void HideEffect();

    void Update(float dt) override;
    BOOL CheckVisible(C3DDevice* device, float* depth) override;
    void Render(C3DDevice* device) override;
    void RenderTranslucent(C3DDevice* device) override;
    BOOL GetFadeColor(D3DXCOLOR* out) override;

    // The camera rules of the visibility test (inside, occlusion), run by
    // CheckVisible when the model is in view.
    void ApplyCameraRules(const CCamera* camera);

private:
    void ShowEffect();
    void ApplySceneLighting(C3DDevice* device);
    BOOL IsOccluding(const CCamera* camera);

    UINT m_number;
    IModelEffect* m_pEffect;
    CFixModelController m_controller;
    BOOL m_draw;
    DWORD m_value;
    float m_alpha;
    int m_fadeState;
    int m_occlusion;
    float m_fadeSpeed;
    BOOL m_skipInside;
    UINT m_effectRow;
    float m_effectDelay;

    CMvFixModel(const CMvFixModel&);
    CMvFixModel& operator=(const CMvFixModel&);
};
