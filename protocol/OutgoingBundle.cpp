// The outgoing bundle of the game socket: messages sent in game mode gather
// in one category-99 record of at most 1024 bytes ([99] then {u16 length,
// message} entries), which the base socket sends when the next message would
// not fit, on the network service's turn, or at once when asked to.
#include "protocol/MvSocket.h"

#include "protocol/GameCategories.h"

namespace {
const int kEntryHeaderBytes = 2;
}

int CMvSocket::BeginBundle()
{
    if (GetBundleSize() < 1 || !BundleBuffer())
        return -1;
    BundleBuffer()[0] = static_cast<char>(CAT_BUNDLE);
    SetBundleFill(1);
    return 1;
}

// A message that does not fit leaves the used count as it was.
int CMvSocket::AppendToBundle(const void* data, int length)
{
    char* bundle = BundleBuffer();
    const int used = GetBundleFill();
    const int room = GetBundleSize() - used;
    if (!bundle || room < kEntryHeaderBytes || length < 0 || length > room - kEntryHeaderBytes)
        return -1;
    if (length > 0 && !data)
        return -1;
    bundle[used] = static_cast<char>(length >> 8);
    bundle[used + 1] = static_cast<char>(length);
    if (length > 0)
        memcpy(bundle + used + kEntryHeaderBytes, data, static_cast<size_t>(length));
    SetBundleFill(used + kEntryHeaderBytes + length);
    return 1;
}
