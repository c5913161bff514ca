// Services of the world scenes, panels, battle accessories, command
// controller, event presentation and the character's ship that the character
// state handlers use. All are built above the world state; until they land
// the world state carries minimal versions here, which keep what the handlers
// write and record what they are asked.
#pragma once

#include <d3dx9math.h>

#include "world/services/SceneServices.h"
#include "world/services/ServiceCallObserver.h"

class CMvCharacter;
class CMvCharacterModel;

// The panels: the skill panel takes message 7 (notify) or 3 (refresh).
void RefreshSkillPanel();
void NotifySkillPanel(int value);
// The observation panel, the map marker panel and the login notice panel.
void SetObservationPosition(const D3DXVECTOR4& position);
void AddMapMarker(const D3DXVECTOR4& position, DWORD value);
void ShowLoginNotice(BYTE kind, LPCWSTR first, LPCWSTR second);
// A field object takes the values the server last gave it.
void RefreshFieldObject(DWORD objectId);

// The range accessories of the sea events, by owner and range id. They keep
// what they are set to; nothing draws them until the battle accessories land.
class CRangeAccessory {
public:
    CRangeAccessory() : m_kind(-1), m_secondKind(-1), m_inner(0.0f), m_outer(0.0f), m_height(-1.0f) {
        m_size[0] = m_size[1] = 0.0f;
        m_size[2] = 1000.0f;
    }
    void SetSize(float x, float z, float y) { m_size[0] = x; m_size[1] = z; m_size[2] = y; }
    void SetInner(float value) { m_inner = value; }
    void SetOuter(float value) { m_outer = value; }
    void SetKind(int kind) { m_kind = kind; }
    void SetSecondKind(int kind) { m_secondKind = kind; }
    void SetHeight(float height) { m_height = height; }

    float m_size[3];
    int m_kind;
    int m_secondKind;
    float m_inner;
    float m_outer;
    float m_height;
};
// Made on first use; ForgetRangeAccessories drops them all.
CRangeAccessory& GetRangeAccessory(DWORD ownerId, DWORD rangeId);
CRangeAccessory* FindRangeAccessory(DWORD ownerId, DWORD rangeId);
void ForgetRangeAccessories();

// The event presentation: the cut-in list and the flow notices.
void AddCutIn(LPCWSTR name, DWORD value, LPCWSTR text, DWORD textValue);
void CloseFirstFlow();

// The blackout window.
void ShowBlackoutText(LPCWSTR text);
void ClearBlackoutWindow();

// The magic manager plays skill effects and their targets.
void ApplyMagicEffect(DWORD casterId, DWORD skillId, const DWORD* targets, int targetCount);
// The season display is told of a changed season record.
void ShowSeason(DWORD id, DWORD value);

// The character's ship: its movement mode, sail rate and steering.
void SetShipMovementMode(CMvCharacter& character, int mode);
void SetShipSailRate(CMvCharacter& character, int rate);
void SetShipSteering(CMvCharacter& character, int steering);

// The ship model takes new look values, or one sail colour at once.
void RebuildShipModel(CMvCharacter& character);
void ChangeShipSailColour(CMvCharacter& character, int slot, WORD colour);

// A message text with its parameters as a system line of the chat log.
class CAffairText;
void QueueMessageText(const CAffairText& text, int kind, int argument);
// The application's alternative text flag (the second text of a pair).
BOOL GetAppAlternativeFlag();

// The model test of the kind-27 action rule; FALSE until the motion states
// of the model are built.
BOOL TestMotionState(const CMvCharacterModel* model);

// The windows' state after a field change: every window with the class flag
// closes.
void ResetWindowState(DWORD classFlags);
// The chat connection's check of the player's user state.
void CheckChatUserState();
