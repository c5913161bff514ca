#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"

int CMvSocket::DecodeCharaStateList(const char* data, int length, int sub)
{
    (void)data;
    (void)length;
    (void)sub;
    return kMsgShort;
}
