#include "platform/pch.h"

#include "tests/support/StandInLog.h"

#include <algorithm>
#include <map>

#include "world/services/ServiceCallObserver.h"

namespace {

class CStandInLogObserver : public IServiceCallObserver {
public:
    CStandInLogObserver() : m_refused(FALSE), m_sequence(0) {}

    void OnServiceCall(const char* call) override { m_lines.push_back(call); }
    int AnswerServiceQuery(const char* name, int answer) override {
        const std::map<std::string, int>::const_iterator it = m_answers.find(name);
        return it != m_answers.end() ? it->second : answer;
    }
    int OnServiceRequest(const char* request) override {
        if (m_refused) {
            m_lines.push_back(std::string(request) + " refused");
            return -1;
        }
        m_lines.push_back(request);
        return ++m_sequence;
    }

    std::vector<std::string> m_lines;
    std::map<std::string, int> m_answers;
    BOOL m_refused;
    int m_sequence;
};

CStandInLogObserver& Observer() {
    static CStandInLogObserver observer;
    return observer;
}

// In place for every test of the program that links this file.
const bool g_installed = (SetServiceCallObserver(&Observer()), true);

}  // namespace

std::vector<std::string>& StandInLog() { return Observer().m_lines; }

std::string FormatLogLine(const char* format, va_list args) {
    char line[512];
    _vsnprintf(line, sizeof(line) - 1, format, args);
    line[sizeof(line) - 1] = 0;
    return line;
}

void StandInLogAdd(const char* format, ...) {
    va_list args;
    va_start(args, format);
    Observer().m_lines.push_back(FormatLogLine(format, args));
    va_end(args);
}

void StandInLogClear() { Observer().m_lines.clear(); }

bool StandInLogHas(const std::string& line) {
    const std::vector<std::string>& lines = Observer().m_lines;
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void SetRequestsRefused(BOOL refused) { Observer().m_refused = refused; }

CNoServiceCallObserver::CNoServiceCallObserver() : m_previous(SetServiceCallObserver(NULL)) {}

CNoServiceCallObserver::~CNoServiceCallObserver() { SetServiceCallObserver(m_previous); }

CServiceAnswer::CServiceAnswer(const char* name, int answer) : m_name(name) { Observer().m_answers[m_name] = answer; }

CServiceAnswer::~CServiceAnswer() { Observer().m_answers.erase(m_name); }
