#include "platform/pch.h"

#include "ui/UrlOpener.h"

namespace
{
IUrlOpener* s_opener = NULL;
}

IUrlOpener* SetUrlOpener(IUrlOpener* opener)
{
    IUrlOpener* previous = s_opener;
    s_opener = opener;
    return previous;
}

IUrlOpener* GetUrlOpener() { return s_opener; }

BOOL OpenUrlInFrame(const char* address)
{
    if (s_opener == NULL)
        return FALSE;
    s_opener->OpenUrl(address);
    return TRUE;
}
