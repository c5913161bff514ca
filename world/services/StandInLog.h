// What the stand-in services of other subsystems were asked, in order, one
// line per call ("PlayBgm(87,0.50)"). Tests read and clear it; the real
// services, once they land, keep nothing of the kind.
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& StandInLog();
void StandInLogAdd(const char* format, ...);
void StandInLogClear();
// TRUE when a line equal to the text was logged.
bool StandInLogHas(const std::string& line);
// Recording is on for the tests; the program and the benchmarks switch it
// off, so that calls made every frame cost nothing and keep nothing.
void StandInLogSetRecording(bool on);
