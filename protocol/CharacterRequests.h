// The category-10 requests of the world: a character's movement, posture and
// sailing, the information pieces of a character in view, and the skill, item,
// quick-slot and action requests of the command controller and the panels.
//
// Every sender stores the last-send time before it hands the request to the
// socket. Return values, as each declaration says:
//   Send   the socket's Send result: non-zero accepted, 0 refused;
//   seq    the request's sequence number, -1 when refused.
// "bundled" senders switch the socket's bundling on after an accepted send, so
// that the request leaves in the next bundle with the others.
#pragma once

#include <cstdint>

#include <d3dx9math.h>

class CMvSocket;

// What the posture requests ask of the character that sends them (the
// player's). The character lives above the protocol; it answers through this.
class IPostureCharacter {
public:
    virtual ~IPostureCharacter() {}
    // One of the two body modes that allow lying down in place.
    virtual bool HasBodyMode() const = 0;
    virtual bool IsBodyMode5() const = 0;
    // Non-zero when the place where the character stands holds an object the
    // posture uses; with take set the character is then marked placed.
    virtual bool CheckPlace(bool take) = 0;
    // Bit 0 of the character's state byte.
    virtual bool IsStateBit0Set() const = 0;
    // The ground attribute under the character's model.
    virtual int GetGroundAttribute() const = 0;
    // False when the character refuses the posture.
    virtual bool SetPosture(int posture) = 0;
    // No blocking state holds.
    virtual bool CanChangePosture() const = 0;
    // The placed bit (bit 0 of the placement byte).
    virtual bool IsPlaced() const = 0;
    virtual void ClearPlaced() = 0;
};

// A world position on the wire: map coordinates (x / 10, z / 10 truncated
// toward zero), each as 3 bytes; one below 0 or above 0xFFFFFF is 0xFFFFFF.
uint32_t MapCoordinateForWire(float world);
// A movement value: v / 10 truncated toward zero; 1 when that is not above 0
// for a v that is not negative; a negative v as its truncated 16-bit form.
uint16_t MovementValueForWire(float v);

// ---- Movement and posture (no sequence number, 2-byte header) ----
// Sub 11, [u8 posture][u8 place flag]; Send, bundled.
int SendPosture(CMvSocket& socket, uint8_t posture, uint8_t placeFlag);
// Sub 11 for a character: the posture it takes (3 may become 5) and its place
// flag. 0 without sending when the character refuses the posture.
int SendPosture(CMvSocket& socket, IPostureCharacter& character, int posture, bool apply);
// Sub 12, walk start: [1][x][y][direction][u16 movement]; Send, bundled. Sets
// the socket's position-pending word to -1.
int SendCharacter12(CMvSocket& socket, const D3DXVECTOR4& position, const D3DXVECTOR4& direction, float value);
// Sub 12, stop: [2][x][y][direction], 10 bytes; Send, bundled. Sets the
// position-pending word to 0.
int SendCharacter12B(CMvSocket& socket, const D3DXVECTOR4& position, const D3DXVECTOR4& direction);
// Sub 13, [u8 posture][u8 body flag]; Send, bundled.
int SendSeatPosture(CMvSocket& socket, uint8_t posture, uint8_t bodyModeFlag);
// Sub 13 for a character: sends only the postures its state allows (else 0).
int SendCharacter13(CMvSocket& socket, IPostureCharacter& character, int posture);
// Sub 21, [x][y]; Send.
int SendCharacter21(CMvSocket& socket, const D3DXVECTOR4& position);
// Sub 22, [direction]; Send.
int SendCharacter22(CMvSocket& socket, const D3DXVECTOR4& direction);
// Sub 31, [x][y][u16 movement]; the second vector is not sent; Send.
int SendCharacter31(CMvSocket& socket, const D3DXVECTOR4& position, const D3DXVECTOR4& second, float value);
// Sub 32, [u8 value]; Send, bundled.
int SendCharacter32(CMvSocket& socket, uint8_t value);
int SendAction(CMvSocket& socket, uint8_t action);  // the same as SendCharacter32

// ---- Sailing (sequence number) ----
// Subs 23 and 24: the level limited to 0..4 and 0..7; seq.
int SendCharacter23(CMvSocket& socket, int level);
int SendCharacter24(CMvSocket& socket, int level);
// Sub 25, [u16 value][u8 byte]; seq.
int SendCharacter25(CMvSocket& socket, uint16_t value, uint8_t byte);
// Sub 106, [u32][u32][x][y][direction]; Send.
int SendCharacter106(CMvSocket& socket, uint32_t value1, uint32_t value2, const D3DXVECTOR4& position,
                     const D3DXVECTOR4& direction);
// Sub 107, [x][y][direction][u8]; Send.
int SendCharacter107(CMvSocket& socket, const D3DXVECTOR4& position, const D3DXVECTOR4& direction, uint8_t byte);

// ---- Information pieces of a character in view ----
// Subs 41 and 42, [u32 id]; Send.
int SendCharacter41(CMvSocket& socket, uint32_t id);
int SendCharacter42(CMvSocket& socket, uint32_t id);
// Subs 43 and 44, [u32 id] and, unless the cached kind is 0xFF (nothing
// cached), [u8 kind][u16 check value]; Send.
const uint8_t kNoCachedOutlineKind = 0xFF;
int SendCharacter43(CMvSocket& socket, uint32_t id, uint8_t cachedKind, uint16_t checkValue);
int SendCharacter44(CMvSocket& socket, uint32_t id, uint8_t cachedKind, uint16_t checkValue);
// Subs 45 and 46, header only (4 bytes); Send.
int SendCharacter45(CMvSocket& socket);
int SendCharacter46(CMvSocket& socket);

// ---- Skills, items, quick slots and actions ----
// One quick slot of a command being made.
struct SQuickSlotRequestEntry {
    uint32_t id;
    uint8_t kind;
};
const int kQuickSlotCount = 24;

int SendCharacter47(CMvSocket& socket);  // seq
int SendCharacter48(CMvSocket& socket);  // seq
int SendCharacter49(CMvSocket& socket);  // seq
// Sub 50: 24 entries [u32 id][u8 kind]; slots at or past count go as 0, 0; seq.
int SendCharacter50(CMvSocket& socket, const SQuickSlotRequestEntry* slots, int count);
int SendCharacter51(CMvSocket& socket);                     // seq
int SendCharacter52(CMvSocket& socket, uint32_t id);        // [u32 id]; Send
int SendCharacter53(CMvSocket& socket);                     // seq
int SendCharacter62(CMvSocket& socket, uint32_t id);        // [u32 id]; seq
int SendCharacter63(CMvSocket& socket);                     // seq
int SendCharacter64(CMvSocket& socket, uint16_t skillId);   // [u16]; seq, bundled
int SendCharacter65(CMvSocket& socket, uint16_t value);     // [u16]; seq
int SendCharacter66(CMvSocket& socket, uint32_t item1, uint32_t item2, uint8_t byte);  // seq
int SendCharacter67(CMvSocket& socket, uint8_t byte1, uint8_t byte2);               // seq, bundled
int SendCharacter71(CMvSocket& socket);  // Send
int SendCharacter72(CMvSocket& socket);  // Send
int SendCharacter73(CMvSocket& socket);  // seq
int SendCharacter74(CMvSocket& socket);  // seq
// Subs 91, 92 and 104: [u32 person id][u32 location value]; seq.
int SendCharacter91(CMvSocket& socket, uint32_t personId, uint32_t location);
int SendCharacter92(CMvSocket& socket, uint32_t personId, uint32_t location);
int SendCharacter104(CMvSocket& socket, uint32_t personId, uint32_t location);
int SendCharacter102(CMvSocket& socket);  // seq
int SendCharacter103(CMvSocket& socket);  // Send
int SendCharacter112(CMvSocket& socket);  // Send
int SendCharacter113(CMvSocket& socket);  // seq
int SendCharacter114(CMvSocket& socket);  // Send
