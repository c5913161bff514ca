#include "platform/pch.h"

#include "world/services/NetServices.h"

#include "net/PingTracker.h"
#include "world/services/StandInLog.h"

namespace {
BOOL g_refused = FALSE;
int g_sequence = 0;

BOOL Sent() { return !g_refused; }
int NextSequence() { return g_refused ? -1 : ++g_sequence; }
}  // namespace

void SetRequestsRefused(BOOL refused) { g_refused = refused; }

int SendCharacter32(BYTE action) {
    StandInLogAdd("SendCharacter32(%u)", action);
    return NextSequence();
}

BOOL SendCharacter41(DWORD id) {
    StandInLogAdd("SendCharacter41(%lu)", (unsigned long)id);
    return Sent();
}

BOOL SendCharacter42(DWORD id) {
    StandInLogAdd("SendCharacter42(%lu)", (unsigned long)id);
    return Sent();
}

BOOL SendCharacter43(DWORD id, BYTE appearance, BYTE version) {
    StandInLogAdd("SendCharacter43(%lu,%u,%u)", (unsigned long)id, appearance, version);
    return Sent();
}

BOOL SendCharacter44(DWORD id, BYTE appearance, BYTE version) {
    StandInLogAdd("SendCharacter44(%lu,%u,%u)", (unsigned long)id, appearance, version);
    return Sent();
}

BOOL SendCharacter45(DWORD id) {
    StandInLogAdd("SendCharacter45(%lu)", (unsigned long)id);
    return Sent();
}

BOOL SendCharacter46(DWORD id) {
    StandInLogAdd("SendCharacter46(%lu)", (unsigned long)id);
    return Sent();
}

int SendCharacter81(const BYTE* record) {
    StandInLogAdd("SendCharacter81(%02x%02x%02x%02x)", record[0], record[1], record[2], record[3]);
    return NextSequence();
}

int SendCharacter82(DWORD flags) {
    StandInLogAdd("SendCharacter82(%08lx)", (unsigned long)flags);
    return NextSequence();
}

int SendCharacter83(const BYTE* record) {
    StandInLogAdd("SendCharacter83(%02x%02x%02x%02x)", record[13], record[14], record[15], record[16]);
    return NextSequence();
}

BOOL SendField2(DWORD id) {
    StandInLogAdd("SendField2(%lu)", (unsigned long)id);
    return Sent();
}

void ReplayFieldObjectMessage(DWORD id) { StandInLogAdd("ReplayFieldObjectMessage(%lu)", (unsigned long)id); }

CPingTracker& GetAppPingTracker() {
    static CPingTracker tracker;
    return tracker;
}
