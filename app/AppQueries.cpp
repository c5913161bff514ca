#include "app/AppQueries.h"

namespace {

struct SCodePageService {
    int codePage;
    DWORD serviceCode;
    const char* loginHost;
};

// Hosts are the shipped defaults; the login section of the profile may name
// another server.
const SCodePageService kCodePageServices[] = {
    { 932, 501301, "127.0.0.1" },
    { 936, 506431, "127.0.0.1" },
    { 949, 503861, "127.0.0.1" },
    { 950, 502581, "127.0.0.1" },
    { 1252, 505141, "127.0.0.1" },
};
const DWORD kOtherServiceCode = 1000504;
const char kOtherLoginHost[] = "127.0.0.1";
const int kSimplifiedChineseCodePage = 936;

const SCodePageService* FindCodePage(int codePage)
{
    for (const SCodePageService& entry : kCodePageServices) {
        if (entry.codePage == codePage)
            return &entry;
    }
    return NULL;
}

} // namespace

DWORD GetServiceCodeForCodePage(int codePage)
{
    const SCodePageService* entry = FindCodePage(codePage);
    return entry ? entry->serviceCode : kOtherServiceCode;
}

BOOL IsSupportedGameCodePage(int codePage)
{
    return FindCodePage(codePage) != NULL;
}

BOOL IsFirstCodePageSwitch(int codePage)
{
    return codePage != kSimplifiedChineseCodePage;
}

BOOL IsSecondCodePageSwitch(int codePage)
{
    return codePage == kSimplifiedChineseCodePage;
}

const char* GetLoginServerHostForCodePage(int codePage)
{
    const SCodePageService* entry = FindCodePage(codePage);
    return entry ? entry->loginHost : kOtherLoginHost;
}
