#include "platform/pch.h"

#include "world/services/StandInLog.h"

#include <algorithm>

std::vector<std::string>& StandInLog() {
    static std::vector<std::string> lines;
    return lines;
}

namespace {
bool g_recording = true;
}

void StandInLogSetRecording(bool on) { g_recording = on; }

void StandInLogAdd(const char* format, ...) {
    if (!g_recording) return;
    char line[512];
    va_list args;
    va_start(args, format);
    _vsnprintf(line, sizeof(line) - 1, format, args);
    va_end(args);
    line[sizeof(line) - 1] = 0;
    StandInLog().push_back(line);
}

void StandInLogClear() { StandInLog().clear(); }

bool StandInLogHas(const std::string& line) {
    const std::vector<std::string>& lines = StandInLog();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}
