#include "platform/pch.h"

#include "world/NaviInfo.h"

#include "platform/seams/GameClock.h"

CNaviInfo::CNaviInfo()
    : m_markBlink(0.0f),
      m_destination(0),
      m_destinationPoint(0, 0),
      m_routeVariant(0),
      m_engagement(0),
      m_commandTime(0),
      m_eventValue(0),
      m_phonographTrack(0) {
    memset(m_mark, 0, sizeof(m_mark));
    memset(m_markName, 0, sizeof(m_markName));
    for (SWantedPerson& person : m_wanted) {
        person.id = 0;
        person.flag = 0;
    }
    Reset();
}

void CNaviInfo::SetTownMapMark(DWORD kind, DWORD x, DWORD y, LPCWSTR name, DWORD value, DWORD flag) {
    m_mark[0] = kind;
    m_mark[1] = x;
    m_mark[2] = y;
    m_mark[3] = value;
    m_mark[4] = flag;
    m_markBlink = kMarkBlinkStart;
    memset(m_markName, 0, sizeof(m_markName));
    if (name != NULL) {
        // At most 62 units, so that the terminator always fits.
        for (int i = 0; i < kMarkNameUnits - 2 && name[i] != 0; ++i) m_markName[i] = name[i];
    }
}

void CNaviInfo::ClearTownMapMark() {
    memset(m_mark, 0, sizeof(m_mark));
    m_markBlink = 0.0f;
    memset(m_markName, 0, sizeof(m_markName));
}

BOOL CNaviInfo::GetTownMapMark(DWORD& kind, DWORD& x, DWORD& y, DWORD& value, DWORD& flag) const {
    kind = m_mark[0];
    x = m_mark[1];
    y = m_mark[2];
    value = m_mark[3];
    flag = m_mark[4];
    return kind != 0;
}

float CNaviInfo::StepMarkBlink(float seconds) {
    const float before = m_markBlink;
    if (m_markBlink <= 0.0f) m_markBlink = kMarkBlinkStart;
    if (m_markBlink > 0.0f) {
        m_markBlink -= kMarkBlinkPerSecond * seconds;
        if (m_markBlink < 0.0f) m_markBlink = 0.0f;
    }
    return before;
}

void CNaviInfo::ClearRoute() {
    m_route.RemoveAll();
    m_destination = 0;
    m_destinationPoint = CPoint(0, 0);
}

void CNaviInfo::MarkNaviCommand(BOOL on) { m_commandTime = on ? GameTimeMs() : 0; }

BOOL CNaviInfo::IsNaviCommandPending() {
    if (m_commandTime != 0 && (DWORD)(m_commandTime + kNaviCommandWaitMs) < GameTimeMs()) m_commandTime = 0;
    return m_commandTime != 0;
}

int CNaviInfo::CountWantedPersons() const {
    int count = 0;
    for (const SWantedPerson& person : m_wanted)
        if (person.id != 0) ++count;
    return count;
}

void CNaviInfo::Reset() {
    // The fourth and fifth mark values are read only with a mark kind, so
    // they are left as they are.
    m_mark[0] = m_mark[1] = m_mark[2] = 0;
    m_markBlink = 0.0f;
    memset(m_markName, 0, sizeof(m_markName));
    m_route.RemoveAll();
    m_destination = 0;
    m_engagement = 0;
    m_commandTime = 0;
    m_eventValue = 0;
    m_phonographTrack = 0;
    for (SWantedPerson& person : m_wanted) {
        person.id = 0;
        person.flag = 0;
    }
}
