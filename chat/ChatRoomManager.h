// The chat rooms the player has joined (up to three shown as channels 2 to
// 4) and the three lists of recent names the chat shortcuts offer. A minimal
// version whose contents tests set until the chat subsystem is built.
#pragma once

class CChatRoom
{
public:
    CChatRoom() : m_dwId(0) {}
    const CStringW& GetName() const { return m_strName; }

    DWORD m_dwId;
    CStringW m_strName;
};

class CRecentNameList
{
public:
    // The most recent name, empty when there is none.
    CStringW GetLatest() const { return m_names.empty() ? CStringW() : m_names.back(); }
    void Add(LPCWSTR name) { m_names.push_back(CStringW(name)); }
    void Clear() { m_names.clear(); }

    std::vector<CStringW> m_names;
};

class CChatRoomManager
{
public:
    enum { kRoomSlotCount = 3 };

    CChatRoomManager();
    // The id of the room at an index (0 to 2); 0 when there is none.
    DWORD GetRoomId(int index) const;
    CChatRoom* FindRoom(DWORD id);
    CRecentNameList& GetRecentNames() { return m_recent[0]; }
    CRecentNameList& GetRecentNames2() { return m_recent[1]; }
    CRecentNameList& GetRecentNames3() { return m_recent[2]; }
    void SetRoom(int index, DWORD id, LPCWSTR name);
    void Reset();

private:
    CChatRoom m_rooms[kRoomSlotCount];
    CRecentNameList m_recent[3];
};

CChatRoomManager& GetChatRoomManager();
