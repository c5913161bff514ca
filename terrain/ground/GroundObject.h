// The ground objects of a field: the pieces of ground, walls and the
// see-through pieces that fade while they stand between the camera and the
// player. The renderers tell them apart from other objects by their exact
// type, which every member of the family shares.
#pragma once

#include "engine/objects/3DObject.h"

class CMvGroundObject : public C3DObject
{
public:
    static UINT s_typeId;

    CMvGroundObject() : m_lightLevel(1.0f) {}

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId || C3DObject::IsTypeOf(id); }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return IsTypeOf(id) ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override { return IsTypeOf(id) ? dynamic_cast<const void*>(this) : NULL; }

    // The light level of the piece (the real-time scenes dim it with the sun).
    void SetFade(float value) override { m_lightLevel = value; }
    float GetLightLevel() const { return m_lightLevel; }

    // TRUE for a see-through piece while it is faded (drawn after the
    // scenery); FALSE for every plain or wall piece.
    virtual BOOL IsSeeThrough() const { return FALSE; }

protected:
    float m_lightLevel;
};
