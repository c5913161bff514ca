// The shared base of every world scene. A world scene builds its field when
// the frame makes it current, waits for the server's field data and the
// player's entry, then runs and draws the world every frame; the server's
// requests (sceneFlags) end it in fades towards the next scene. Subclasses
// fill in the field itself through the virtual operations below.
#pragma once

#include <d3dx9math.h>

#include <vector>

#include "scenes/base/OceanEnvironment.h"
#include "scenes/base/ScenePresentation.h"
#include "scenes/base/WarningMessageStore.h"
#include "scenes/cameras/SceneCamera.h"
#include "ui/MessageWindow.h"
#include "world/scene/BaseScene.h"
#include "world/scene/WorldSceneLink.h"

class CChatWindow;
class CMainRenderer;
class CModelObject;
class CMvCharacter;
class CMvCharacterModel;
class CMvFixModel;
class CModelObjectTableBase;
class CMemPack;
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

// One candidate of the pick: its view-space depth (negative in front of the
// camera, nearer is larger), the target filter's priority (0 = not
// pickable) and the character it is.
struct CHitListParam
{
    float depth;
    int priority;
    CMvCharacter* character;
    void* fieldObject;
};
// Lower priority first, then the nearer (larger depth).
void SortHitList(std::vector<CHitListParam>& hits);

// What the world's cursor is chosen from, besides the pick.
struct SWorldCursorInput
{
    BOOL appActive;
    BOOL fadeClear;
    int mouseTrackerWindowId;   // 0 when no window tracks the mouse
    int windowUnderCursorId;    // -1 when no window lies under the cursor
    BOOL hasTargetFilter;
    BOOL commandAttachedHere;
    BOOL commandRunning;
    int panelCursor;            // 12 or above: the panels ask for none
};
// The cursor of the checks before the pick; -1 when the pick decides.
int ChooseWorldCursorBeforePick(const SWorldCursorInput& in, int sceneState);
// The cursor of a pick: no hit 0; priority 1 and 2 give 7 (8 on the command
// target), any other 0; in a land battle a character gives 8 for a member.
int ChooseWorldCursorForHit(const CHitListParam* hit, BOOL isTarget, BOOL landBattle, BOOL battleMember);

// The scene is its own ocean environment (the ocean renderers read their
// parameters through it) and the host its camera asks about the world.
class CMainScene : public CBaseScene, public CMvOceanEnvironment, public IWorldSceneLink, public ISceneCameraHost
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
    // A loaded model under an id not yet in the table; TRUE when added or
    // already there.
    virtual BOOL AddFixModel(int id, CMvFixModel* model);
    virtual void RemoveFixModel(int id);
    // The fix models go to the renderer, except those of a character that
    // cannot be targeted now.
    void AddFixModelsToRenderer();
    int GetFixModelCount() const;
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
    // The ground's own ray test; the camera's collision asks it.
    virtual BOOL IntersectGround(const SGroundRay& ray, SGroundHit& hit) { return FALSE; }
    float GetGroundHeight(float x, float z) override;
    virtual BOOL IsWalkable(float x, float z);
    // The point of the water plane (y = 0) under a screen point; FALSE
    // without a camera or when the ray runs parallel to it.
    virtual BOOL PickGround(POINT point, D3DXVECTOR3* hit);
    // The points of the near and far planes under a screen point; FALSE
    // without a camera.
    virtual BOOL GetScreenRay(POINT point, D3DXVECTOR4* nearPoint, D3DXVECTOR4* farPoint);
    // The first record of the pick under the cursor / a screen point.
    virtual BOOL PickObjectAtCursor(CHitListParam* hit);
    virtual BOOL PickObjectAt(CHitListParam* hit, POINT point);
    virtual const SGroundInfo* GetGroundInfo(float x, float z) { return NULL; }
    virtual void QueryGround() {}
    // While TRUE a confirmed entry waits in state 9.
    virtual BOOL IsReentryBlocked() { return FALSE; }
    virtual void ReleaseSceneData() {}
    virtual void SetSkyParameter() {}
    virtual BOOL IsNight() { return FALSE; }
    // The environment file's sound objects into seObjectsA and its placed
    // effects into the effect managers; FALSE when a section does not lie
    // inside the file.
    BOOL ReadSoundObjects(const SSceneEnvironmentHeader& header, CMemPack& file);
    BOOL ReadEffectPlacements(const SSceneEnvironmentHeader& header, CMemPack& file);
    // The scene fog from the camera's far distance (times scale unless it is
    // -1) and the fog ratio, or the environment preset's start and end.
    void SetSceneFog(C3DDevice* device, const D3DXCOLOR& colour, float ratio, float scale);
    void SetSceneFogSimple(C3DDevice* device, const D3DXCOLOR& colour);
    const SEnvironmentPreset* GetEnvironmentPreset() const { return m_environment.GetEnvironmentPreset(); }
    CSceneEnvironmentValues& GetEnvironmentValues() { return m_environment; }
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
    // The ocean's camera is the scene's; the foam effects are its surface.
    CSceneCamera* GetCamera() override { return m_pCamera; }
    void RenderSurfaceEffects(CDX3DDevice* device) override;
    CSceneEffectSystem* GetEffManager() const { return m_pEffManager; }
    CSceneEffectSystem* GetEffFoamManager() const { return m_pEffFoamManager; }
    CMvLifeSoundList* GetLifeSounds() const { return m_pLifeSounds; }

    // What the scene's camera asks of the world (ISceneCameraHost).
    BOOL IntersectGround(const SGroundRay& ray, SGroundHit* hit) override;
    BOOL GetCameraSubject(SCameraSubject* out) override;
    void GetBackBufferSize(UINT* width, UINT* height) override;
    BOOL IsTrailingView() override;
    BOOL IsKeyActionDown(int action) override;
    int GetFieldKind() override;

    // Frames key action 4 (Esc) has been held while input was allowed; the
    // renderers fade the name plates with it.
    int GetEscHoldFrames() const { return m_escHoldFrames; }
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
    CModelObjectTableBase* m_pFixModelTable;
    CFieldEffectSlots* m_pFieldEffectSlots;
    CProductionStage* m_pProductionWeapons;
    CPursuitProductionModels* m_pPursuitFixModels;
    // The queued warning being shown, in its window.
    CErrorSceneWindow m_warningWindow;
    CWarningMessageElement m_warningShown;
    // Event locks of the phenomena and scene paths.
    BOOL m_eventCameraLock;
    BOOL m_eventInputLock;
    int m_escHoldFrames;
    CSceneEnvironmentValues m_environment;

protected:
    // Fills in the preset's fog range and the colour, then sets the fog.
    void ApplyFogOfScene(C3DDevice* device, struct SSceneFog& fog, const D3DXCOLOR& colour);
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
