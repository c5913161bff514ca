// Services of the character's ship, the scene's effects, the battle log and
// the player's record that the character state handlers use. Their owners
// are built above the world state or later; until they land the world state
// carries minimal versions here, which keep what the handlers write and
// record what they are asked.
#pragma once

#include <d3dx9math.h>

#include "protocol/objects/CharaReplyObjects.h"
#include "world/services/ServiceCallObserver.h"

class CMvCharacter;

// The character's ship: its course move, its placing anew and the values
// of its handling.
void SetShipMove(CMvCharacter& character, float speed, const D3DXVECTOR4& position, const D3DXVECTOR4& direction);
void PlaceShip(CMvCharacter& character, const D3DXVECTOR4& position, const D3DXVECTOR4& direction);
void ResetShipMovement(CMvCharacter& character);
void TurnShip(CMvCharacter& character, float angle);
void SetShipOar(CMvCharacter& character, int oar);
void SetShipAnchor(CMvCharacter& character, int anchor);
void SetShipStateByte(CMvCharacter& character, BYTE state);

// The player's land controller walks the player to a position.
void WalkPlayerLandController(const D3DXVECTOR4& position);

// A ray straight down through the scene's ground; FALSE (no hit) until the
// scenes hold their terrain.
BOOL CastGroundRay(const D3DXVECTOR4& from, const D3DXVECTOR4& to, D3DXVECTOR4& hit);
void PlayEffectAt(int effectId, const D3DXVECTOR4& position);
void PlayGameSound(int soundId);
void ShowPopup(DWORD value, float seconds);
// The large town map: closed and opened again when it is open.
void ReopenLargeTownMap();
// The sea scene is told of an effect at sea.
void NotifySeaEffect(DWORD kind, const D3DXVECTOR4& position);
// A scene part restarted for the player.
void RestartSceneHelper();
// The battle log takes the battle of others.
class CNotifyOtherBattle;
void AddOtherBattle(const CNotifyOtherBattle& battle);
// The command controller's two waiting lists.
void AddWaitingUser(DWORD value);
void RemoveWaitingUser(DWORD value);
// A found character does an emotion; FALSE when it cannot.
BOOL DoEmotion(CMvCharacter& character, DWORD emotion);
// A shown creature takes its new value.
void RefreshCreature(CMvCharacter& character, DWORD value);
// The player's skill records take a skill effect.
void AddSkillEffect(CMvCharacter& character, WORD skillId);

// What the channel stores for the player and the game core that neither
// holds a field for yet. The displays read these; the handlers only store
// them.
struct SCharaStateRecord {
    static const int kNoticeSubs = 172;
    DWORD traceTargetId = 0;
    DWORD statusValue = 0;
    DWORD season[5] = {};
    BOOL seasonKnown = FALSE;
    int fortune[2] = {};
    DWORD fourValues[4] = {};
    DWORD extraValues[4] = {};          // byte A, value, byte B, byte C
    DWORD mapPosition[5] = {};          // pose value, two bytes, byte, value
    D3DXVECTOR4 mapDirection = D3DXVECTOR4(0, 0, 0, 0);
    DWORD fieldEntry[6] = {};           // field id, code and the four flags
    // The skill records: the quick slots and the skill list as last pushed.
    CQuickSlotUseNotifyObj quickSlots;
    CCharaSkillNotifyObj skillList;
    // The plain values of the channel, by sub-command.
    DWORD notice[kNoticeSubs] = {};
};
SCharaStateRecord& GetCharaStateRecord();
void ResetCharaStateRecord();
