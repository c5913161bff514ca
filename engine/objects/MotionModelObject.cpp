#include "engine/objects/MotionModelObject.h"

UINT CMotionModelObject::s_typeId = NextTypeId();

CMotionModelObject::CMotionModelObject()
{
    SetController(this);
}

CMotionModelObject::~CMotionModelObject()
{
    // The controller part lets its motions go, then the object forgets it
    // while both parts are still whole.
    m_previous.Clear();
    m_current.Clear();
    SetController(NULL);
}
