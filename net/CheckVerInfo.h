// One product of a version check: its identifier and the installed version.
#pragma once

#include <stdint.h>

struct CCheckVerInfo {
    uint32_t first;
    uint32_t second;
};
