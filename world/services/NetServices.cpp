#include "platform/pch.h"

#include "world/services/NetServices.h"

#include "net/PingTracker.h"
#include "world/services/ServiceCallObserver.h"

int SendCharacter81(const BYTE* record) {
    return OfferServiceRequest("SendCharacter81(%02x%02x%02x%02x)", record[0], record[1], record[2], record[3]);
}

int SendCharacter82(DWORD flags) {
    return OfferServiceRequest("SendCharacter82(%08lx)", (unsigned long)flags);
}

int SendCharacter83(const BYTE* record) {
    return OfferServiceRequest("SendCharacter83(%02x%02x%02x%02x)", record[13], record[14], record[15], record[16]);
}

BOOL SendField2(DWORD id) {
    return OfferServiceRequest("SendField2(%lu)", (unsigned long)id) != -1;
}

void ReplayFieldObjectMessage(DWORD id) { NotifyServiceCall("ReplayFieldObjectMessage(%lu)", (unsigned long)id); }

void CChatServerState::Reset() { NotifyServiceCall("ChatServer::Reset"); }

CPingTracker& GetAppPingTracker() {
    static CPingTracker tracker;
    return tracker;
}
