// A model object that carries its own motion player, attached to itself as
// its model controller. Objects that just play motions on one model (staging
// weapons, gulls, sea creatures, deck ships) derive from it.
#pragma once

#include "engine/motion/MotionController.h"
#include "engine/objects/ModelObject.h"

class CMotionModelObject : public CModelObject, public CMotionModelController
{
public:
    static UINT s_typeId;

    CMotionModelObject();
    ~CMotionModelObject() override;

    UINT GetTypeID() const override { return s_typeId; }
    BOOL IsTypeOf(UINT id) const override { return id == s_typeId || CModelObject::IsTypeOf(id); }
    BOOL IsExactType(UINT id) const override { return id == s_typeId; }
    void* CastTo(UINT id) override { return IsTypeOf(id) ? dynamic_cast<void*>(this) : NULL; }
    const void* CastTo(UINT id) const override { return IsTypeOf(id) ? dynamic_cast<const void*>(this) : NULL; }

    // Both bases have an Update: the drawable's per-frame update runs the
    // controller through the object's controller pointer.
    using CModelObject::Update;
    using CMotionModelController::Update;
};
