// The category-10 requests a character sends of its own: its posture, its
// seat posture and its action (no sequence number; the socket bundles after
// them), and the data requests for a character's blocks and text.
// Each answers non-zero when the socket took the message, 0 when it refused.
#pragma once

#include <cstdint>

class CMvSocket;

// Sub 11: [u8 posture][u8 seat-object flag]; notes the send time.
int SendPosture(CMvSocket& socket, uint8_t posture, uint8_t seatObjectFlag);
// Sub 13: [u8 posture][u8 body-mode flag].
int SendSeatPosture(CMvSocket& socket, uint8_t posture, uint8_t bodyModeFlag);
// Sub 32: [u8 action]; notes the send time.
int SendAction(CMvSocket& socket, uint8_t action);
// Subs 41 and 42: the sequence number and the character id.
int SendCharacter41(CMvSocket& socket, uint32_t id);
int SendCharacter42(CMvSocket& socket, uint32_t id);
// Subs 43 and 44: the sequence number, the id and, for a version below 255,
// the version and the 16-bit stamp; version 255 (nothing cached) ends the
// message after the id.
int SendCharacter43(CMvSocket& socket, uint32_t id, uint8_t version, uint16_t stamp);
int SendCharacter44(CMvSocket& socket, uint32_t id, uint8_t version, uint16_t stamp);
// Subs 45 and 46: the sequence number only.
int SendCharacter45(CMvSocket& socket);
int SendCharacter46(CMvSocket& socket);
// Sub 52: the sequence number and the id (the character's text).
int SendCharacter52(CMvSocket& socket, uint32_t id);
