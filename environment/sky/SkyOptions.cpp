#include "platform/pch.h"

#include "environment/sky/SkyOptions.h"

SSkyOptions& GetSkyOptions()
{
    static SSkyOptions options = {FALSE, FALSE, FALSE, FALSE};
    return options;
}
