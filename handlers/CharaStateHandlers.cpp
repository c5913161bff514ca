#include "handlers/MessageHandlerFrame.h"

int HandleCharaStateMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object)
{
    return HandleUnbuiltCategory(record, category, subCommand, result, object);
}
