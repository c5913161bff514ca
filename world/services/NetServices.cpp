#include "platform/pch.h"

#include "world/services/NetServices.h"

#include "net/PingTracker.h"
#include "protocol/FieldMessages.h"
#include "protocol/MvSocket.h"
#include "protocol/objects/LoginObjects.h"
#include "world/GameCore.h"
#include "world/services/ServiceCallObserver.h"

namespace {
// Places in the options record (little-endian in memory; colours most
// significant byte first).
const int kRecordSupplyAt = 4;
const int kRecordByteGAt = 12;
const int kRecordColorsAt = 13;
const int kRecordByteBAt = 85;
const int kRecordCameraAt = 88;

DWORD ReadLe32(const BYTE* p) { return (DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24); }
DWORD ReadBe32(const BYTE* p) { return ((DWORD)p[0] << 24) | ((DWORD)p[1] << 16) | ((DWORD)p[2] << 8) | (DWORD)p[3]; }

SClientSettings SettingsFromRecord(const BYTE* record) {
    SClientSettings settings;
    settings.valueA = ReadLe32(record);
    uint32_t* words[4] = {&settings.valueC, &settings.valueD, &settings.valueE, &settings.valueF};
    for (int i = 0; i < 4; ++i)
        *words[i] = (uint32_t)record[kRecordSupplyAt + 2 * i] | ((uint32_t)record[kRecordSupplyAt + 2 * i + 1] << 8);
    settings.byteG = record[kRecordByteGAt];
    for (int i = 0; i < SClientSettings::kColourCount; ++i) settings.colours[i] = ReadBe32(record + kRecordColorsAt + 4 * i);
    settings.byteB = record[kRecordByteBAt];
    for (int i = 0; i < SClientSettings::kFloatCount; ++i) {
        const DWORD bits = ReadLe32(record + kRecordCameraAt + 4 * i);
        memcpy(&settings.floats[i], &bits, sizeof(bits));
    }
    return settings;
}
}  // namespace

CMvSocket* GetConnectedGameSocket() {
    CGameCore* core = GetGameCore();
    CMvSocket* socket = core != NULL ? core->GetCharacterWorld().GetGameSocket() : NULL;
    return socket != NULL && socket->GetState() == CVceSocket::kStateConnected ? socket : NULL;
}

int SendCharacter81(const BYTE* record) {
    if (CMvSocket* socket = GetConnectedGameSocket()) return socket->SendCharacter81(SettingsFromRecord(record));
    return OfferServiceRequest("SendCharacter81(%02x%02x%02x%02x)", record[0], record[1], record[2], record[3]);
}

int SendCharacter82(DWORD flags) {
    if (CMvSocket* socket = GetConnectedGameSocket()) return socket->SendCharacter82(flags);
    return OfferServiceRequest("SendCharacter82(%08lx)", (unsigned long)flags);
}

int SendCharacter83(const BYTE* record) {
    if (CMvSocket* socket = GetConnectedGameSocket()) return socket->SendCharacter83(SettingsFromRecord(record));
    return OfferServiceRequest("SendCharacter83(%02x%02x%02x%02x)", record[13], record[14], record[15], record[16]);
}

BOOL SendField2(DWORD id) {
    if (CMvSocket* socket = GetConnectedGameSocket()) return SendField2(*socket, (uint32_t)id) != 0;
    return OfferServiceRequest("SendField2(%lu)", (unsigned long)id) != -1;
}

void ReplayFieldObjectMessage(DWORD id) { NotifyServiceCall("ReplayFieldObjectMessage(%lu)", (unsigned long)id); }

void CChatServerState::Reset() { NotifyServiceCall("ChatServer::Reset"); }

CPingTracker& GetAppPingTracker() {
    static CPingTracker tracker;
    return tracker;
}
