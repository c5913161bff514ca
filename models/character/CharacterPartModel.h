// One of the nine part models of a character model: a child model object
// attached to a bone of the body (or of the costume, for the carried item)
// with a per-part transparency, used to fade a held item in and out. It
// follows its parent character model's alpha in every pass.
#pragma once

#include "engine/objects/ModelObject.h"

class CMvCharacterPartModel : public CChildModelObject
{
public:
    static UINT s_typeId;

    CMvCharacterPartModel() : m_transparency(0) {}

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId || CChildModelObject::IsTypeOf(id); }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return IsTypeOf(id) ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override { return IsTypeOf(id) ? dynamic_cast<const void*>(this) : NULL; }

    void Render(C3DDevice* device) override;
    void RenderTranslucent(C3DDevice* device) override;
    BOOL GetFadeColor(D3DXCOLOR* out) override;

    // 0 opaque, 255 invisible.
    BYTE GetTransparency() const { return m_transparency; }
    void SetTransparency(BYTE transparency) { m_transparency = transparency; }

    // The owning model's alpha (1.0 without an owner).
    float GetParentAlpha() const;

private:
    BYTE m_transparency;
};
