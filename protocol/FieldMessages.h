// Category 14 requests: the information on the field the player is in, and
// the data of one field object. Both answer the socket's Send result:
// non-zero when the socket took the message, 0 when it refused it.
#pragma once

#include <cstdint>

class CMvSocket;

enum EFieldSub {
    FIELD_INFO = 1,      // category 14: the field's information
    FIELD_OBJECT = 2,    // category 14: one field object's data
};
enum EFieldObjectSub {
    FIELD_OBJECT_CHANGED = 1,   // category 103: a field object changed
};

// [14][1][u16 sequence], 4 bytes.
int SendField1(CMvSocket& socket);
// [14][2][u16 sequence][u32 field-object id], 8 bytes; an accepted request
// switches bundling on, so that the network service flushes every frame.
int SendField2(CMvSocket& socket, uint32_t fieldObjectId);
