#include "net/NetDigests.h"

#include <iphlpapi.h>

#include "platform/crypto/Crypto.h"

namespace {

const uint32_t kErrorInvalidParameter = 87;
const uint32_t kErrorNotSupported = 50;
const uint32_t kErrorBadPipe = 232;
const uint32_t kErrorNotEnoughMemory = 8;

} // namespace

void Sha1Hex(const void* bytes, size_t length, char* out, size_t outCapacity)
{
    uint8_t digest[kSha1DigestBytes];
    if (!out || outCapacity < 41 || !CryptoSha1(bytes, length, digest))
        return;
    std::string hex = CryptoToHexLower(digest, sizeof digest);
    memcpy(out, hex.c_str(), hex.size() + 1);
}

int Md5Hex(const void* bytes, size_t length, char* out)
{
    uint8_t digest[kMd5DigestBytes];
    if (!bytes || !out || !CryptoMd5(bytes, length, digest))
        return 0;
    std::string hex = CryptoToHexLower(digest, sizeof digest);
    memcpy(out, hex.c_str(), hex.size() + 1);
    return 1;
}

uint32_t GetMachineId(uint32_t serverAddressNetOrder, char* out)
{
    if (!out)
        return kErrorInvalidParameter;
    DWORD bestIndex = 0;
    if (GetBestInterface(serverAddressNetOrder, &bestIndex) != NO_ERROR)
        return kErrorNotSupported;
    ULONG size = 0;
    if (GetAdaptersInfo(nullptr, &size) != ERROR_BUFFER_OVERFLOW)
        return kErrorBadPipe;
    std::vector<uint8_t> storage;
    try {
        storage.resize(size);
    } catch (...) {
        return kErrorNotEnoughMemory;
    }
    IP_ADAPTER_INFO* list = reinterpret_cast<IP_ADAPTER_INFO*>(storage.data());
    if (GetAdaptersInfo(list, &size) != NO_ERROR)
        return kErrorBadPipe;
    for (IP_ADAPTER_INFO* a = list; a; a = a->Next) {
        if (a->Index != bestIndex)
            continue;
        uint8_t id[10] = {0};
        memcpy(id, a->Address, std::min<size_t>(a->AddressLength, 6));
        unsigned long ip = inet_addr(a->IpAddressList.IpAddress.String);
        memcpy(id + 6, &ip, 4);
        return Md5Hex(id, sizeof id, out) ? 0 : kErrorBadPipe;
    }
    return kErrorBadPipe;
}
