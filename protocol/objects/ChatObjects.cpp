#include "protocol/objects/ChatObjects.h"

IMPLEMENT_DYNAMIC(CChatNotifyObj, CObject)
