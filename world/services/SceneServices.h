// Services of the scenes that the world state relies on. The scenes are built
// above the world state; until they land the world state carries minimal
// versions here, which keep what it reads or writes and record what they are
// asked.
#pragma once

#include <d3dx9math.h>

#include "world/scene/BaseScene.h"
#include "world/services/ServiceCallObserver.h"

class CMvCharacter;
struct SSceneParamRecord;

// The instance-dungeon state of the game core.
class CInstanceDungeonInfo {
public:
    CInstanceDungeonInfo() { Clear(); }
    void Reset();
    void SetFieldId(DWORD fieldId) { m_fieldId = fieldId; }
    DWORD GetMode() const { return m_mode; }
    DWORD GetSecondFlag() const { return m_secondFlag; }
    void SetFlagA(DWORD value) { m_flagA = value; }
    void SetFlagB(DWORD value) { m_flagB = value; }

    DWORD m_mode;
    DWORD m_secondFlag;
    DWORD m_level;
    DWORD m_fieldId;
    DWORD m_flagA;
    DWORD m_flagB;
    BYTE m_areas[5][12];
    BYTE m_marks[6][8];
    float m_timer;

private:
    void Clear();
};

// The in-world scene, as far as the world state and the frame use it.
class CMainScene : public CBaseScene {
    DECLARE_DYNCREATE(CMainScene)
public:
    // Right-drag bits of m_dragBits.
    enum { kRightDragStarted = 1, kRightDragMoved = 2 };

    CMainScene();
    virtual ~CMainScene();
    virtual BOOL IsSeaScene() const { return FALSE; }
    void AddCharacterModel(CMvCharacter* character);
    void RemoveCharacterModel(int id);
    void AttachCharacterObject(CMvCharacter* character);
    void DetachCharacterObject(int id);
    void RemoveShownName(int id);
    // The player's state came from the server: the entry is confirmed.
    void RefreshPlayerState() { SetWorldEntered(); }

    // The flow notice on screen holds the keyboard and the mouse.
    BOOL IsFlowLocked() const { return m_bFlowLocked; }
    // Clears both right-drag bits (the windows took the button release).
    void EndRightDrag() { m_dragBits &= ~(kRightDragStarted | kRightDragMoved); }
    // The camera takes the scene's aspect after a change of screen size;
    // FALSE when the scene has no camera.
    virtual BOOL HasCamera() const { return m_bHasCamera; }
    virtual void UpdateCameraAspect();
    // The chosen look of the scene (override index first, else default).
    const SSceneParamRecord* GetSceneParamRecord() const;

    // Requests of the server message handlers, read by the scene's update:
    // 1 field data ready, 2 world entered, 4 change of world scene, 8 the
    // connection ends, 0x10 back to the character selection.
    enum {
        kFieldReady = 1,
        kWorldEntered = 2,
        kWorldChange = 4,
        kLeaveToEnd = 8,
        kLeaveToSelection = 0x10
    };
    void SetFieldReady() { m_sceneFlags |= kFieldReady; }
    // The server confirmed the entry: the flag, then the scene's own
    // readiness at once.
    void SetWorldEntered();
    void RequestWorldChange() { m_sceneFlags |= kWorldChange; }
    void RequestConnectionEnd() { m_sceneFlags |= kLeaveToEnd; }
    void RequestCharacterSelect() { m_sceneFlags |= kLeaveToSelection; }
    virtual void OnWorldReady();
    DWORD GetSceneFlags() const { return m_sceneFlags; }
    // The view is held (a cut scene or a window takes it): no marks go to
    // the map panels. The sea test is positive at sea.
    virtual BOOL IsViewLocked() const { return AnswerServiceQuery("MainScene::IsViewLocked", FALSE); }
    virtual int IsAtSea() const { return IsSeaScene() ? 1 : 0; }
    // Scene presentations the server starts: a sea phenomenon shown or ended,
    // a lore scene path and a pursuit production. They record what they are
    // given until the world scenes are built.
    void SetPhenomenon(BOOL on, DWORD id, const D3DXVECTOR4& position, DWORD value, BYTE kind);
    void StartLoreScenePath(int record, WORD id, DWORD value, const D3DXVECTOR4& position, BYTE kind);
    void StartPursuitProduction(DWORD id, const D3DXVECTOR4& direction);
    // The overlay tile covers the screen while the scene leaves.
    void ShowOverlayTile() { m_bOverlayTile = TRUE; }
    BOOL IsOverlayTileShown() const { return m_bOverlayTile; }

    int m_busy;
    BOOL m_bFlowLocked;
    DWORD m_dragBits;
    BOOL m_bHasCamera;
    int m_nParamOverride;
    int m_nParamDefault;
    DWORD m_sceneFlags;
    BOOL m_bOverlayTile;
};

// The current in-world scene, or NULL outside the world scenes. The main
// frame sets it whenever its scene changes; tests of the world state set
// their own.
CMainScene* GetMainScene();
void SetMainScene(CMainScene* scene);

// Scene states that stop world input.
BOOL IsBlackoutShown();
BOOL IsWarpInFieldUnderway();

// The shortcut table of the scenes, zeroed for a new login.
void ClearShortcutTable();
