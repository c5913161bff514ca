#include "platform/pch.h"

#include "world/services/ServiceCallObserver.h"

namespace {
IServiceCallObserver* g_observer = NULL;
const size_t kLineSize = 512;

void FormatLine(char (&line)[kLineSize], const char* format, va_list args) {
    _vsnprintf(line, kLineSize - 1, format, args);
    line[kLineSize - 1] = 0;
}
}  // namespace

IServiceCallObserver* SetServiceCallObserver(IServiceCallObserver* observer) {
    IServiceCallObserver* previous = g_observer;
    g_observer = observer;
    return previous;
}

void NotifyServiceCall(const char* format, ...) {
    if (g_observer == NULL) return;
    char line[kLineSize];
    va_list args;
    va_start(args, format);
    FormatLine(line, format, args);
    va_end(args);
    g_observer->OnServiceCall(line);
}

int AnswerServiceQuery(const char* name, int answer) {
    return g_observer != NULL ? g_observer->AnswerServiceQuery(name, answer) : answer;
}

int OfferServiceRequest(const char* format, ...) {
    if (g_observer == NULL) return -1;
    char line[kLineSize];
    va_list args;
    va_start(args, format);
    FormatLine(line, format, args);
    va_end(args);
    return g_observer->OnServiceRequest(line);
}
