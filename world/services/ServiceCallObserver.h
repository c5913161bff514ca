// The minimal services of subsystems that are not built yet tell an observer
// what they were asked, one line per call ("PlayBgm(87,0.50)"), let it change
// the answers of their queries (a font cache that cannot be made, a window
// that takes the keys), and offer it the requests they would send to the
// server. Only tests install one. Without it nothing is formatted or kept,
// every query gives the program's own answer, and no request goes out: a
// sender then answers -1 (or FALSE), as the game socket does when it cannot send.
#pragma once

class IServiceCallObserver {
public:
    virtual void OnServiceCall(const char* call) = 0;
    // The answer a stand-in gives to the query of that name; answer is the
    // program's own.
    virtual int AnswerServiceQuery(const char* name, int answer) = 0;
    // The sequence number the request went out with, or -1.
    virtual int OnServiceRequest(const char* request) = 0;

protected:
    ~IServiceCallObserver() {}
};

// Installs the observer (NULL: none); returns the one it replaces.
IServiceCallObserver* SetServiceCallObserver(IServiceCallObserver* observer);

void NotifyServiceCall(const char* format, ...);
// The program's answer, unless an observer gives another.
int AnswerServiceQuery(const char* name, int answer);
// A request a stand-in sender was asked to send: the observer's sequence
// number, or -1 when none took it.
int OfferServiceRequest(const char* format, ...);
