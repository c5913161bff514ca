#include "terrain/ground/GroundObject.h"

UINT CMvGroundObject::s_typeId = NextTypeId();
