// Requests of the game protocol that the world state sends, and the state of
// the network layer that it resets. The request senders are built with the
// game socket; until then nothing goes out: each answers -1 (FALSE) unless a
// service-call observer took the request.
#pragma once

class CPingTracker;

// Category 10: the options (81 to 83). The character's own requests are the
// protocol's (protocol/CharacterRequests.h).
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
