#include "handlers/MessageHandlerFrame.h"

int HandleFieldMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object)
{
    return HandleUnbuiltCategory(record, category, subCommand, result, object);
}

int HandleFieldObjectMessage(SGameMessageRecord* record, int category, int subCommand, int result, void* object)
{
    return HandleUnbuiltCategory(record, category, subCommand, result, object);
}
