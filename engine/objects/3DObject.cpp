#include "engine/objects/3DObject.h"

namespace
{
// Constant-initialised, so it is ready before any dynamic initialiser runs.
UINT g_nextTypeId = 0;
}

UINT NextTypeId()
{
    return g_nextTypeId++;
}

UINT AssignTypeId(UINT* identifier)
{
    *identifier = NextTypeId();
    return *identifier;
}

UINT C3DObject::s_typeId = NextTypeId();
