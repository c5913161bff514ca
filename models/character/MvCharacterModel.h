// The 3D model of one character: a body skeleton (the model's own data) that
// carries nine part models, cloth and ponytails and effects. The owning
// character tells it which body, parts, colours and items to show; parts,
// textures and cloth load asynchronously through the model's requesters, and
// nothing is drawn until every one of them is idle. The world scenes make
// models with inWorld set (ground shadow, hide option); windows without.
#pragma once

#include <float.h>

#include "engine/objects/ModelObject.h"
#include "models/character/CharacterClothManager.h"
#include "models/character/CharacterPartModel.h"
#include "models/character/CharaPartRequests.h"
#include "models/common/ModelScene.h"
#include "models/common/ResourceRequest.h"

class CMvCharacter;
class CMvCharacterModelController;
class CMvGroundAttachment;
struct CCharacterPartData;


class CMvCharacterModel : public CModelObject
{
public:
    static UINT s_typeId;

    enum
    {
        kSlotCount = 9,
        kSlotHead = 0,
        kSlotSecond = 1,
        kSlotCostume = 2,
        kSlotHeadGear = 3,
        kSlotEquip4 = 4,
        kSlotHands = 5,
        kSlotRightHand = 6,
        kSlotOtherHand = 7,
        kSlotCarried = 8,
        kColorSlotCount = 11,
        kHandVariantCount = 3,
    };

    enum EFadeMode
    {
        kFadeNone = 0,
        kFadeOut = 1,
        kFadeIn = 2,
    };

    // partEffectFlags bits.
    enum
    {
        kEffectCostume = 0x1,
        kEffectHeadGear = 0x2,
        kEffectRightHand = 0x4,
    };

    explicit CMvCharacterModel(BOOL inWorld);
    ~CMvCharacterModel() override;

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId || CModelObject::IsTypeOf(id); }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return IsTypeOf(id) ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override { return IsTypeOf(id) ? dynamic_cast<const void*>(this) : NULL; }

    // Drawable object.
    void Update(float dt) override;
    BOOL CheckVisible(C3DDevice* device, float* depth) override;
    void Render(C3DDevice* device) override;
    void RenderTranslucent(C3DDevice* device) override;
    void RenderShadow(C3DDevice* device) override;
    void RenderShadowTranslucent(C3DDevice* device) override;
    void GetBoundingBox(D3DXVECTOR4* min, D3DXVECTOR4* max) override;

    // Body and parts.
    void SetBody(int bodyId);
    void SetPart(UINT slot, int partId);
    void SetColoredPartA(UINT partId, UINT color);
    void SetColoredPartB(UINT partId, UINT color);
    void SetColorA(UINT color);
    void SetColorB(UINT color);
    void SetHandItem(int itemId, UINT hand);
    void SetCarriedItem(int itemId, BOOL force);
    // Loads a slot from its record (NULL empties it); FALSE when the record's
    // variant is missing for the body (the caller then clears the slot).
    BOOL LoadPart(UINT slot, const CCharacterPartData* record);
    // The record of a part id in the slot's table; NULL for a negative id.
    static const CCharacterPartData* GetPartRecord(UINT slot, int partId);

    // Colours.
    void ApplyColors();
    static void SetMaterialColorA(void* material, float r, float g, float b, float a);
    static void SetMaterialColorB(void* material, float r, float g, float b, float a);
    const D3DXCOLOR& GetColorSlot(UINT slot, UINT which) const { return m_colorSlots[slot][which]; }

    // Loading state and body queries.
    BOOL IsLoading();
    BOOL IsLargeBody() const;
    float GetBodyScale() const;
    float GetBodySize2() const;
    float GetBodySize3() const;
    // Hand variant 0 or 2 as the held item and the motion ask (Part of the
    // per-frame update and of every hand change).
    void SelectHandVariant();
    // Shows a loaded hand variant in slot 5; an unloaded one changes nothing.
    void ShowHandVariant(UINT variant);
    // Near or far face as the camera sees the head.
    void SelectFaceVariant();
    void ShowFace(BOOL nearFace);

    // Visibility and fading.
    void SetActive(BOOL on);
    void FadeOut(float seconds);
    void FadeInFrom(float seconds, float startAlpha);
    BOOL SetSilhouette(BOOL on);
    void RenderSilhouette(C3DDevice* device);
    void SetNoFade(BOOL on) { m_noFade = on; }
    // Far models wear low-detail textures; the player's own never does.
    void SetLowDetail(BOOL on) { m_lowDetail = on && !IsPlayerModel(); }
    BOOL IsLowDetail() const { return m_lowDetail; }

    // Ground under the model (the cache is refreshed when x or z changed).
    float GetGroundHeight();
    const D3DXVECTOR4* GetGroundNormal();
    UINT GetGroundKind();
    BOOL IsShadowGround();
    UINT GetGroundValue();

    // Held item of pose states 197 and 200 (run by the motion controller).
    void PoseHeldItem();
    void FadeHeldItem(float s);

    void ResetCloth();

    // Owner and parts.
    CMvCharacter* GetCharacter() const { return m_pCharacter; }
    void SetCharacter(CMvCharacter* character) { m_pCharacter = character; }
    CMvCharacterModelController* GetMotionController() const { return m_pMotionController; }
    CMvCharacterClothManager& GetClothManager() { return m_clothManager; }
    CMvGroundAttachment* GetGroundAttachment() const { return m_pGroundAttachment; }
    int GetBodyId() const { return m_bodyId; }
    int GetPartId(UINT slot) const { return slot < kSlotCount ? m_partIds[slot] : -1; }
    const CCharacterPartData* GetSlotRecord(UINT slot) const { return slot < kSlotCount ? m_partRecords[slot] : NULL; }
    CMvCharacterPartModel* GetPart(UINT slot) { return slot < kSlotCount ? &m_parts[slot] : NULL; }
    CDXModelDataBase* GetFaceModel(BOOL nearFace) const { return nearFace ? m_pFaceNear : m_pFaceFar; }
    CDXModelDataBase* GetHandModel(UINT variant) const { return variant < kHandVariantCount ? m_pHands[variant] : NULL; }
    CDXModelDataBase* GetSilhouetteModel() const { return m_pSilhouetteModel; }
    BOOL IsVisible() const { return m_visible; }
    BOOL IsInWorld() const { return m_inWorld; }
    BOOL IsSilhouette() const { return m_silhouette; }
    BOOL GetLoadingFlag() const { return m_loading; }
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    int GetFadeMode() const { return m_fadeMode; }
    float GetFadeSpeed() const { return m_fadeSpeed; }
    float GetShadowAlpha() const { return m_shadowAlpha; }
    BYTE GetPartEffectFlags() const { return m_partEffectFlags; }
    int GetHandConnector(UINT slot) const { return slot == kSlotRightHand ? 19 : m_otherHandConnector; }

    // ---- motion events and effects (defined with the motion controller and
    // ---- the effect code)
    void SetActionEvents(int actionId);
    void SetMotionEvents(int motionId);
    void ClearActionEvents();
    void AddShotEffect(int effectId);
    void AddShotEffectEx(int effectId, int placement, int buffIndex);
    void RemoveShotEffect(int effectId);
    void ClearEffects();
    void StopStateEffectSounds();
    static void PreloadMotions(int bodyId, UINT count, const int* motionIds);
    static void ReleaseMotions(int bodyId, UINT count, const int* motionIds);
    // ---- end of motion events and effects

private:
    CMvCharacterModel(const CMvCharacterModel&);
    CMvCharacterModel& operator=(const CMvCharacterModel&);

    // Appearance.
    void EmptySlot(UINT slot);
    void ClearSlot(UINT slot);
    void ReloadSlot(UINT slot);
    void WritePartColors(const CCharacterPartData* record);
    void LoadItem(UINT slot, const BYTE* variant);
    void SetEffectFlag(BYTE flag, BOOL on) { m_partEffectFlags = on ? (m_partEffectFlags | flag) : (m_partEffectFlags & ~flag); }

    // Drawing.
    void ComputeBounds();
    void RefreshGround();
    void DrawParts(C3DDevice* device, const UINT* order, UINT count, UINT pass);
    void DrawCostume(C3DDevice* device, UINT pass);
    void RenderFading(C3DDevice* device);
    BOOL IsCostumeLayered() const;

    // Links to the character, its controller, the main scene and the
    // application's tables (CharacterModelLinks.cpp); each answers as "none"
    // while its side is missing.
    void CreateLinks();
    void DestroyLinks();
    int GetConnectBone(int connector) const;
    BOOL IsPlayerModel() const;
    int GetCharacterKind() const;
    UINT GetCharacterStateFlags() const;
    BOOL IsCharacterTransparent() const;
    BOOL IsEquipmentHidden() const;
    BOOL HasPartEffect(UINT slot, int partId) const;
    int RedirectItemId(int itemId) const;
    BOOL GetCarryKind(int itemId, int* kind) const;
    BOOL HasHandsMotion() const;
    int GetPlayedMotionId() const;
    void ReplayMotion();
    void DropFaceMotion();
    void RestartCostumeLayer();
    // The main scene's ground under (x, z); FALSE without a main scene.
    BOOL QueryGround(float x, float z, SGroundInfo* out) const;
    void DrawGroundShadow(C3DDevice* device);
    // The head bone (connector 9) faces the camera.
    BOOL IsHeadFacing(const D3DXMATRIX& view);

    CMvCharacter* m_pCharacter;

    BOOL m_visible;
    BOOL m_carriedItemValid;
    BOOL m_inWorld;
    BOOL m_loading;
    BOOL m_noFade;
    BOOL m_silhouette;
    int m_bodyId;
    int m_partIds[kSlotCount];
    const CCharacterPartData* m_partRecords[kSlotCount];
    CMvCharacterPartModel m_parts[kSlotCount];
    D3DXVECTOR4 m_boundsMin;
    D3DXVECTOR4 m_boundsMax;
    D3DXCOLOR m_colorSlots[kColorSlotCount][2];
    CMvCharacterClothManager m_clothManager;
    CMvGroundAttachment* m_pGroundAttachment;
    CDXModelDataBase* m_pFaceFar;
    CDXModelDataBase* m_pFaceNear;
    CDXModelDataBase* m_pHands[kHandVariantCount];
    CDXModelDataBase* m_pSilhouetteModel;
    CMvCharacterModelController* m_pMotionController;
    CMvCharaPartModelRequest m_partModelRequests[kSlotCount];
    CMvCharaPartTextureRequest m_partTextureRequests[kSlotCount];
    CMvModelDataRequest m_faceRequests[2];
    CMvModelDataRequest m_handRequests[kHandVariantCount];
    CMvCharacterClothRequest m_clothRequests[kSlotCount];
    CMvModelDataRequest m_silhouetteRequest;
    float m_alpha;
    int m_fadeMode;
    float m_fadeSpeed;
    float m_shadowAlpha;
    SGroundInfo m_groundCache;
    BYTE m_partEffectFlags;
    int m_otherHandConnector;
    int m_carriedConnector;
    int m_shownHandVariant;
    BOOL m_showsNearFace;
    int m_loadingPartId;
    BOOL m_lowDetail = FALSE;
};
