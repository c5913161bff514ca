// What the minimal services of other subsystems were asked, in order, one
// line per call ("PlayBgm(87,0.50)"): the tests' service-call observer, put
// in place before the first test runs. Queries get the program's answers
// unless a CServiceAnswer changes one. Requests it takes go out with a running
// sequence number, or are refused ("SendLogin2(1) refused", -1) while
// SetRequestsRefused is on.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

class IServiceCallObserver;

std::vector<std::string>& StandInLog();
// A line of the tests' own doubles, in the same log.
void StandInLogAdd(const char* format, ...);
void StandInLogClear();
// One printf-style line of a test log, cut at 511 characters.
std::string FormatLogLine(const char* format, va_list args);
// TRUE when a line equal to the text was logged.
bool StandInLogHas(const std::string& line);
void SetRequestsRefused(BOOL refused);

// Gives a stand-in query ("TextRenderer::Init", "WindowManager.TakesKeys")
// another answer than the program's for as long as it lives.
class CServiceAnswer {
public:
    CServiceAnswer(const char* name, int answer);
    ~CServiceAnswer();

private:
    std::string m_name;
};

// Takes the observer away for a scope: the services then run as in the
// program, where nothing is recorded and no request goes out.
class CNoServiceCallObserver {
public:
    CNoServiceCallObserver();
    ~CNoServiceCallObserver();

private:
    IServiceCallObserver* m_previous;
};
