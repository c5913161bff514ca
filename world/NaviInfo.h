// The navigation record of the game core: the town-map mark, the
// auto-navigation route and destination, the wanted-person entries and two
// small values of events and music.
#pragma once

// The auto-navigation route, as the sea-route search fills it.
class CSeaRouteList : public CList<CPoint, const CPoint&> {
public:
    CSeaRouteList() : CList<CPoint, const CPoint&>(10) {}
};

struct SWantedPerson {
    DWORD id;
    CString name;
    BYTE flag;
};

class CNaviInfo {
public:
    static const int kMarkNameUnits = 64;
    static const int kWantedPersons = 5;
    static const DWORD kNaviCommandWaitMs = 3000;

    CNaviInfo();

    // Town-map mark.
    void SetTownMapMark(DWORD kind, DWORD x, DWORD y, LPCWSTR name, DWORD value, DWORD flag);
    void ClearTownMapMark();
    BOOL GetTownMapMark(DWORD& kind, DWORD& x, DWORD& y, DWORD& value, DWORD& flag) const;
    LPCWSTR GetTownMapMarkName() const { return m_markName; }
    // Returns the phase before the step.
    float StepMarkBlink(float seconds);
    void ResetMarkBlink() { m_markBlink = kMarkBlinkStart; }
    float GetMarkBlink() const { return m_markBlink; }

    // Route and destination.
    CSeaRouteList& GetRoute() { return m_route; }
    void SetDestination(DWORD id) { m_destination = id; }
    DWORD GetDestination() const { return m_destination; }
    void SetDestinationPoint(const CPoint& point) { m_destinationPoint = point; }
    const CPoint& GetDestinationPoint() const { return m_destinationPoint; }
    void ClearRoute();
    void SetRouteVariant(BYTE variant) { m_routeVariant = variant; }
    BYTE GetRouteVariant() const { return m_routeVariant; }
    void ClearRouteVariant() { m_routeVariant = 0; }
    // The automatic navigation reached the end of its route.
    void SetArrived(BOOL arrived) { m_arrived = arrived; }
    BOOL IsArrived() const { return m_arrived; }

    DWORD SetEngagement(DWORD value) { return m_engagement = value; }
    DWORD GetEngagement() const { return m_engagement; }

    // Auto-navigation command time.
    void MarkNaviCommand(BOOL on);
    BOOL IsNaviCommandPending();

    void SetEventValue(DWORD value) { m_eventValue = value; }
    DWORD GetEventValue() const { return m_eventValue; }
    void ClearEventValue() { m_eventValue = 0; }
    void SetPhonographTrack(DWORD track) { m_phonographTrack = track; }
    DWORD GetPhonographTrack() const { return m_phonographTrack; }
    void ClearPhonographTrack() { m_phonographTrack = 0; }

    SWantedPerson& GetWantedPerson(int index) { return m_wanted[index]; }
    int CountWantedPersons() const;

    void Reset();

private:
    static constexpr float kMarkBlinkStart = 8.0f;
    static constexpr float kMarkBlinkPerSecond = 6.0f;

    DWORD m_mark[5];  // kind, x, y, value, flag
    float m_markBlink;
    WCHAR m_markName[kMarkNameUnits];
    CSeaRouteList m_route;
    DWORD m_destination;
    CPoint m_destinationPoint;
    BYTE m_routeVariant;
    BOOL m_arrived = FALSE;
    DWORD m_engagement;
    DWORD m_commandTime;
    SWantedPerson m_wanted[kWantedPersons];
    DWORD m_eventValue;
    DWORD m_phonographTrack;
};
