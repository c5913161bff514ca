#include "protocol/MessageConventions.h"
#include "protocol/MvSocket.h"

int CMvSocket::DecodeField(const char* data, int length)
{
    (void)data;
    (void)length;
    return kMsgShort;
}

int CMvSocket::DecodeFieldObject(const char* data, int length)
{
    (void)data;
    (void)length;
    return kMsgShort;
}
