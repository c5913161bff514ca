// Requests of the game protocol that the world state sends, and the state of
// the network layer that it resets. The options go out through the game
// socket the game core holds while it is connected; otherwise nothing goes
// out: each answers -1 unless a service-call observer took the request.
#pragma once

class CPingTracker;
class CMvSocket;

// The game core's game socket while it is connected, else NULL.
CMvSocket* GetConnectedGameSocket();

// Category 10: the options (81 to 83), from the 108-byte options record. The
// character's own requests are the protocol's (protocol/CharacterRequests.h).
int SendCharacter81(const BYTE* optionRecord);
int SendCharacter82(DWORD optionFlags);
int SendCharacter83(const BYTE* optionRecord);
// Category 14: the information of a field object.
BOOL SendField2(DWORD fieldObjectId);

// Hands a cached field-object message to the application's message dispatch
// as a received category 14, sub-command 2 message.
void ReplayFieldObjectMessage(DWORD fieldObjectId);

// The application's ping tracker.
CPingTracker& GetAppPingTracker();

// The chat-server client state.
class CChatServerState {
public:
    void Reset();
};
