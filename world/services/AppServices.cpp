#include "platform/pch.h"

#include "world/services/AppServices.h"

#include "world/services/ServiceCallObserver.h"

#include <map>
#include <string>

namespace {

std::map<std::string, int>& MemoryProfile() {
    static std::map<std::string, int> values;
    return values;
}

std::string ProfileKey(LPCSTR section, LPCSTR key) {
    return std::string(section ? section : "") + "\\" + (key ? key : "");
}
}  // namespace

// No event player runs a script until the event subsystem is built.
BOOL IsAppEventRunning() { return AnswerServiceQuery("IsAppEventRunning", FALSE); }

int ReadProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
    if (CWinApp* app = AfxGetApp()) return (int)app->GetProfileInt(section, key, defaultValue);
    std::map<std::string, int>& values = MemoryProfile();
    std::map<std::string, int>::const_iterator it = values.find(ProfileKey(section, key));
    return it == values.end() ? defaultValue : it->second;
}

void WriteProfileInt(LPCSTR section, LPCSTR key, int value) {
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(section, key, value);
        return;
    }
    MemoryProfile()[ProfileKey(section, key)] = value;
}

namespace {
BOOL g_appNoticeFlags[2] = {FALSE, FALSE};
}

BOOL GetAppNoticeFlag(int which) { return which == 0 || which == 1 ? g_appNoticeFlags[which] : FALSE; }

void SetAppNoticeFlag(int which, BOOL on)
{
    if (which == 0 || which == 1)
        g_appNoticeFlags[which] = on ? TRUE : FALSE;
}

namespace {
int g_appMaxCharacters = 3;
DWORD g_appCharaListValue = 0;
int g_appReplyValues[2] = {0, 0};
}

int GetAppMaxCharacters() { return g_appMaxCharacters; }
void SetAppMaxCharacters(int count) { g_appMaxCharacters = count; }
DWORD GetAppCharaListValue() { return g_appCharaListValue; }
void SetAppCharaListValue(DWORD value) { g_appCharaListValue = value; }
void SetAppReplyValuePair(int first, int second) {
    g_appReplyValues[0] = first;
    g_appReplyValues[1] = second;
}
int GetAppReplyValue(int which) { return which == 0 || which == 1 ? g_appReplyValues[which] : 0; }
