// The shared base of every world scene. A world scene builds its field when
// the frame makes it current, waits for the server's field data and the
// player's entry, then runs and draws the world every frame; the server's
// requests (sceneFlags) end it in fades towards the next scene. Subclasses
// fill in the field itself through the virtual operations below.
#pragma once

#include <d3dx9math.h>

#include "scenes/base/WarningMessageStore.h"
#include "ui/MessageWindow.h"
#include "world/scene/BaseScene.h"
#include "world/scene/WorldSceneLink.h"

class CChatWindow;
class CMainRenderer;
class CModelObject;
class CMvCharacter;
class CMvCharacterModel;
class CMvFixModel;
class CMvFixModelTable;
class CMvLifeSoundList;
class CMvSeObjSet;
class CMvSeagull;
class CFieldEffectSlots;
class CProductionStage;
class CPursuitProductionModels;
class CSceneCamera;
class CSceneEffectSystem;
struct SGroundInfo;
struct SSceneParamRecord;

class CMainScene : public CBaseScene, public IWorldSceneLink
{
    DECLARE_DYNCREATE(CMainScene)

public:
    // States of sceneState above the base scene's fatal-warning flow.
    enum
    {
        kStateEntering = 4,
        kStateRunning = 5,
        kStateLoading = 6,
        kStateDownloading = 7,
        kStateFieldBuilt = 8,
        kStateWaitingEntry = 9,
        kStateFadeToWorld = 10,
        kStateToWorld = 11,
        kStateFadeToEnd = 12,
        kStateToEnd = 13,
        kStateFadeToSelection = 14,
        kStateToSelection = 15,
    };
    // Requests of the server message handlers, read by Update.
    enum
    {
        kFieldReady = 1,
        kWorldEntered = 2,
        kWorldChange = 4,
        kLeaveToEnd = 8,
        kLeaveToSelection = 0x10
    };
    // Bits of m_dragBits (the right-button drag).
    enum { kRightDragStarted = 1, kRightDragMoved = 2 };
    // Milliseconds between position reports while the world runs.
    static const DWORD kPositionReportMs = 250;

    CMainScene();
    virtual ~CMainScene();

    BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param) override;
    BOOL Destroy() override;
    void Enter(int param) override;
    void Leave() override;
    BOOL Update(float seconds) override;
    BOOL Render(C3DDevice* device) override;
    BOOL PreRender(C3DDevice* device) override;
    BOOL PostRender(C3DDevice* device) override;
    BOOL BeginRender(C3DDevice* device) override;
    void ClearScreen(C3DDevice* device) override;
    void ResetCursor() override;
    BOOL OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    BOOL OnKeyUp(UINT key, UINT repeat, UINT flags) override;
    BOOL OnLButtonDown(UINT flags, POINT point) override;
    BOOL OnLButtonUp(UINT flags, POINT point) override;
    BOOL OnRButtonDown(UINT flags, POINT point) override;
    BOOL OnRButtonUp(UINT flags, POINT point) override;
    BOOL OnMouseMove(UINT flags, POINT point) override;
    BOOL OnMouseWheel(UINT flags, short delta, POINT point) override;
    void OnReleaseCapture() override;
    // A right click without a drag, and a drag step, for the camera; the
    // click is handled when this answers TRUE.
    virtual BOOL OnRightClick(POINT point);
    virtual void OnDragTurn(POINT point);

    // The interface to the world scenes (their own field).
    virtual BOOL AddFixModel(CMvFixModel* model);
    virtual void RemoveFixModel(int id);
    virtual BOOL IsSeaScene() const { return FALSE; }
    BOOL AddCharacterModel(CMvCharacter* character) override;
    BOOL RemoveCharacterModel(int id) override;
    virtual void ReleaseCharacterModels() {}
    // Attaches the scene to the services that keep a scene as their owner;
    // a subclass makes its camera, renderer and field first, then calls it.
    virtual BOOL CreateWorld();
    virtual void UpdateWorld(float seconds);
    virtual void SetSceneLights() {}
    virtual void ReservedHook() {}
    virtual void SetLightRecord() {}
    virtual void SetModelLightsScaled() {}
    virtual void SetModelLights() {}
    virtual void ResetModelLights() {}
    virtual BOOL IntersectGround(const D3DXVECTOR3& from, const D3DXVECTOR3& to, D3DXVECTOR3* hit);
    virtual float GetGroundHeight(float x, float z);
    virtual BOOL IsWalkable(float x, float z);
    // The ground point under a screen point; FALSE when the ray misses.
    virtual BOOL PickGround(POINT point, D3DXVECTOR3* hit);
    // The world ray through a screen point; FALSE without a camera.
    virtual BOOL GetScreenRay(POINT point, D3DXVECTOR3* origin, D3DXVECTOR3* direction);
    // The nearest visible object under the cursor / a screen point (NULL).
    virtual CModelObject* PickObjectAtCursor();
    virtual CModelObject* PickObjectAt(POINT point);
    virtual const SGroundInfo* GetGroundInfo(float x, float z) { return NULL; }
    virtual void QueryGround() {}
    // While TRUE a confirmed entry waits in state 9.
    virtual BOOL IsReentryBlocked() { return FALSE; }
    virtual void ReleaseSceneData() {}
    virtual void SetSkyParameter() {}
    virtual BOOL IsNight() { return FALSE; }
    virtual CMvCharacterModel* GetPlayerModel() { return NULL; }
    virtual CModelObject* GetPlayerShipModel() { return NULL; }
    // The settings dialog calls it, then CreateOcean, after new settings.
    virtual BOOL ApplyGraphicOptions() { return TRUE; }
    virtual BOOL CreateOcean() { return TRUE; }
    virtual void* GetOcean() { return NULL; }
    virtual void ClampToGround(D3DXVECTOR3* position) {}
    // The server confirmed the entry: camera, sounds, panels, chat window.
    virtual void OnWorldReady();

    // The game core's way in (IWorldSceneLink).
    BOOL IsSceneBusy() const override { return m_busy != 0; }
    void AttachCharacterObject(CMvCharacter* character) override {}
    void DetachCharacterObject(int id) override {}
    void RemoveShownName(int id) override {}

    // Request entry points of the server message handlers.
    void SetFieldReady() { m_sceneFlags |= kFieldReady; }
    // The flag, then OnWorldReady at once.
    void SetWorldEntered();
    // The player's state came from the server: the entry is confirmed.
    void RefreshPlayerState() { SetWorldEntered(); }
    void RequestWorldChange() { m_sceneFlags |= kWorldChange; }
    void RequestConnectionEnd() { m_sceneFlags |= kLeaveToEnd; }
    void RequestCharacterSelect() { m_sceneFlags |= kLeaveToSelection; }
    DWORD GetSceneFlags() const { return m_sceneFlags; }

    // The flow notice on screen holds the keyboard and the mouse.
    BOOL IsFlowLocked() const { return m_bFlowLocked; }
    // Clears both right-drag bits (the windows took the button release).
    void EndRightDrag() { m_dragBits &= ~(kRightDragStarted | kRightDragMoved); }
    // The camera takes the scene's aspect after a change of screen size.
    virtual BOOL HasCamera() const { return m_pCamera != NULL; }
    virtual void UpdateCameraAspect();
    // The chosen look of the scene (override index first, else default).
    const SSceneParamRecord* GetSceneParamRecord() const;
    // The view is held by an event (no marks go to the map panels).
    virtual BOOL IsViewLocked() const { return m_eventCameraLock; }
    // Positive at sea.
    virtual int IsAtSea() const { return IsSeaScene() ? 1 : 0; }
    // Scene presentations the server starts.
    virtual void SetPhenomenon(BOOL on, DWORD id, const D3DXVECTOR4& position, DWORD value, BYTE kind);
    virtual void StartLoreScenePath(int record, WORD id, DWORD value, const D3DXVECTOR4& position, BYTE kind);
    virtual void StartPursuitProduction(DWORD id, const D3DXVECTOR4& direction);
    // The overlay tile covers the screen while the scene leaves.
    void ShowOverlayTile() { m_bOverlayTile = TRUE; }
    BOOL IsOverlayTileShown() const { return m_bOverlayTile; }

    CSceneCamera* GetCamera() const { return m_pCamera; }
    CMainRenderer* GetRenderer() const { return m_pRenderer; }

    // Held by the scene while it takes the world's input for itself.
    int m_busy;
    BOOL m_bFlowLocked;
    BOOL m_bOverlayTile;
    // Environment preset override and default (-1 = none).
    int m_nParamOverride;
    int m_nParamDefault;

    DWORD m_sceneFlags;
    DWORD m_lastPositionReport;
    DWORD m_positionReportInterval;
    DWORD m_dragBits;
    int m_lastMouseX;
    int m_lastMouseY;
    // Made by the subclass's CreateWorld, deleted by Destroy.
    CSceneCamera* m_pCamera;
    CMainRenderer* m_pRenderer;
    // The frame's chat window, held from Enter to Leave.
    CChatWindow* m_pChatWindow;
    // The world's two effect systems, the two sound arrays (the field's and
    // the phenomenon's), seagulls, life sounds, fix models, field effect
    // slots and the production models; owned.
    CSceneEffectSystem* m_pEffManager;
    CSceneEffectSystem* m_pEffFoamManager;
    CMvSeObjSet* m_pSeObjectsA;
    CMvSeObjSet* m_pSeObjectsB;
    CMvSeagull* m_pSeagulls;
    CMvLifeSoundList* m_pLifeSounds;
    CMvFixModelTable* m_pFixModelTable;
    CFieldEffectSlots* m_pFieldEffectSlots;
    CProductionStage* m_pProductionWeapons;
    CPursuitProductionModels* m_pPursuitFixModels;
    // The queued warning being shown, in its window.
    CErrorSceneWindow m_warningWindow;
    CWarningMessageElement m_warningShown;
    // Event locks of the phenomena and scene paths.
    BOOL m_eventCameraLock;
    BOOL m_eventInputLock;

protected:
    // The text goes into the warning store's fatal slot.
    void PutFatalWarning(UINT textId);
    // The common block of the running and leaving states.
    void UpdateCommon(float seconds);
    // The head of the warning queue in warningWindow.
    void UpdateQueuedWarning();
    static void OnQueuedWarningClosed(void* context);
    // The position report when positionReportInterval has passed.
    void SendPositionIfDue();
    // TRUE when downloads may start; else the downloader's text becomes the
    // fatal warning and the state 0.
    BOOL MayDownloadData();
    void UpdateLoading();
    void UpdateDownloading();
    // Flags 4 and 8 in the states that wait for the server.
    BOOL TakeLeaveRequest();
    // TRUE when the field data was taken and state 9 runs on this frame.
    BOOL UpdateFieldBuilt();
    // TRUE when the entry was taken and the common block runs this frame.
    BOOL UpdateWaitingEntry(float seconds);
    BOOL CreateParts(C3DDevice* device);
    void ReleaseParts();
    void DetachServices();
};

// The current world scene, or NULL outside the world scenes. The frame sets
// it whenever its scene changes (which also makes it the game core's link).
CMainScene* GetMainScene();
void SetMainScene(CMainScene* scene);
