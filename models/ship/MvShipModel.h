// The 3D model of a ship. Its hull, sails and crew come with the ship models
// of their own issue; until then the model keeps what the scenes decide for
// it (shown, texture detail, its character, how far it has sunk) and draws
// nothing but the inside of its hull, when it has one, for the sea's mask.
#pragma once

#include "engine/objects/ModelObject.h"

class CMvCharacter;

class CMvShipModel : public CModelObject
{
public:
    static UINT s_typeId;

    CMvShipModel();
    ~CMvShipModel() override;

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId || CModelObject::IsTypeOf(id); }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return IsTypeOf(id) ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override { return IsTypeOf(id) ? dynamic_cast<const void*>(this) : NULL; }

    CMvCharacter* GetCharacter() const { return m_pCharacter; }
    void SetCharacter(CMvCharacter* character) { m_pCharacter = character; }

    // The renderers' decisions for the frame.
    void SetVisible(BOOL on);
    BOOL IsShown() const { return m_shown; }
    void SetLowDetail(BOOL on) { m_lowDetail = on; }
    BOOL IsLowDetail() const { return m_lowDetail; }

    // 0 afloat; from 0.05 on the hull is under water and keeps no mask.
    float GetSinking() const { return m_sinking; }
    void SetSinking(float value) { m_sinking = value; }

    // The inside of the hull, drawn with the states in force: nothing for a
    // ship of a kind-48 character, without a mask mesh or while sinking.
    void RenderWaterMask(C3DDevice* device);
    // The mask mesh (not owned; NULL: none).
    void SetWaterMask(I3DObject* mask) { m_pWaterMask = mask; }

private:
    CMvCharacter* m_pCharacter;
    BOOL m_shown;
    BOOL m_lowDetail;
    float m_sinking;
    I3DObject* m_pWaterMask;
};
