#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"

int CMvSocket::DecodeCharaState(const char* data, int length)
{
    (void)data;
    (void)length;
    return kMsgShort;
}
