#include "platform/pch.h"

#include "login/select/CharaSelectHost.h"

namespace {

CCharaSelectHost& DefaultHost()
{
    static CCharaSelectHost host;
    return host;
}

ICharaSelectHost* g_pHost = NULL;

}  // namespace

ICharaSelectHost* GetCharaSelectHost()
{
    return g_pHost != NULL ? g_pHost : &DefaultHost();
}

ICharaSelectHost* SetCharaSelectHost(ICharaSelectHost* host)
{
    ICharaSelectHost* previous = GetCharaSelectHost();
    g_pHost = host;
    return previous;
}
