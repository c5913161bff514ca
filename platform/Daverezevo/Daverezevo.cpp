// The hook library. The client installs its hook at start-up and on every
// activation and removes it on deactivation and at exit; this hook watches
// nothing, so installing and removing only hand a token back and forth.
#include <windows.h>

namespace {
int g_hookToken;
}

extern "C" {

HANDLE __cdecl HookFunc0101()
{
    return &g_hookToken;
}

BOOL __cdecl HookFunc0102(HANDLE hook)
{
    return hook == &g_hookToken;
}

} // extern "C"
