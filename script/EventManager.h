// The event-script player and the server-event state, as far as the
// application and the frame ask them: whether a script plays (and whether a
// second event waits behind it) and whether a server event is active.
#pragma once

class CEventManager
{
public:
    CEventManager() : m_bPlaying(FALSE), m_bSecondEvent(FALSE) {}
    virtual ~CEventManager() {}

    BOOL IsPlaying() const { return m_bPlaying; }
    BOOL HasSecondEvent() const { return m_bSecondEvent; }
    void SetPlaying(BOOL playing) { m_bPlaying = playing; }
    void SetSecondEvent(BOOL set) { m_bSecondEvent = set; }

private:
    BOOL m_bPlaying;
    BOOL m_bSecondEvent;
};

class CServerEventManager
{
public:
    CServerEventManager() : m_nState(0) {}
    virtual ~CServerEventManager() {}

    // A server event is active while the state is set.
    BOOL IsActive() const { return m_nState != 0; }
    int GetState() const { return m_nState; }
    void SetState(int state) { m_nState = state; }

private:
    int m_nState;
};
