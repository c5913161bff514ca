#include "app/resources/ResourceCreators.h"

#include "engine/objects/3DResource.h"

void CGameResourceCreator::Destroy(C3DResource* resource) { delete resource; }
