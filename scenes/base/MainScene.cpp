#include "platform/pch.h"

#include "scenes/base/MainScene.h"

#include "data/Checksum.h"
#include "data/records/SceneParamTable.h"
#include "platform/seams/GameClock.h"
#include "engine/device/DX3DDevice.h"
#include "scenes/base/MainSceneHost.h"
#include "scenes/base/SceneSounds.h"
#include <algorithm>

#include "chat/ChatWindow.h"
#include "data/mempack/MemPack.h"
#include "data/objects/ModelObjectTable.h"
#include "data/tables/PlacementEffects.h"
#include "models/common/MvFixModel.h"
#include "scenes/KeyBindings.h"
#include "scenes/effects/LifeSounds.h"
#include "scenes/effects/SceneEffectSystem.h"
#include "scenes/renderers/MainRenderer.h"
#include "world/services/FeatureServices.h"
#include "scenes/cameras/SceneCamera.h"
#include "models/character/CharacterWorld.h"
#include "models/character/MvCharacter.h"
#include "models/character/MvCharacterModel.h"
#include "ui/GraphicManager.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNCREATE(CMainScene, CBaseScene)

namespace {
CMainScene* g_mainScene = NULL;
// The scene that made the world's panels (the panels keep no owner).
CMainScene* g_panelOwner = NULL;
IMainSceneHost* g_mainSceneHost = NULL;
}  // namespace

void SetMainSceneHost(IMainSceneHost* host) { g_mainSceneHost = host; }
IMainSceneHost* GetMainSceneHost() { return g_mainSceneHost; }

CMainScene* GetMainScene() { return g_mainScene; }

void SetMainScene(CMainScene* scene)
{
    g_mainScene = scene;
    SetWorldSceneLink(scene);
}

CMainScene::CMainScene()
    : m_busy(0), m_bFlowLocked(FALSE), m_bOverlayTile(FALSE), m_nParamOverride(-1), m_nParamDefault(-1),
      m_sceneFlags(0), m_lastPositionReport(0), m_positionReportInterval(0), m_dragBits(0), m_lastMouseX(0),
      m_lastMouseY(0), m_pCamera(NULL), m_pRenderer(NULL), m_pChatWindow(NULL), m_pEffManager(NULL),
      m_pEffFoamManager(NULL), m_pSeObjectsA(NULL), m_pSeObjectsB(NULL), m_pSeagulls(NULL), m_pLifeSounds(NULL),
      m_pFixModelTable(NULL), m_pFieldEffectSlots(NULL), m_pProductionWeapons(NULL), m_pPursuitFixModels(NULL),
      m_eventCameraLock(FALSE), m_eventInputLock(FALSE), m_escHoldFrames(0)
{
    m_pSeObjectsA = new CMvSeObjSet;
    m_pSeObjectsB = new CMvSeObjSet;
}

CMainScene::~CMainScene()
{
    if (g_mainScene == this)
        SetMainScene(NULL);
    DetachServices();
    ReleaseParts();
    delete m_pSeObjectsA;
    delete m_pSeObjectsB;
}

const SSceneParamRecord* CMainScene::GetSceneParamRecord() const
{
    return SelectSceneParamRecord(m_nParamOverride, m_nParamDefault);
}

namespace {

// Text of the fatal warning when the field request finds no connection, and
// when the world cannot be built.
const UINT kMainSceneNoConnectionText = 2553;
const UINT kMainSceneCreateWorldFailedText = 20969;
const int kMainSceneEndConnectId = 27;
const int kMainSceneCharaSelectId = 13;

BOOL MainSceneFieldSkipsFiles(int kind, int subKind)
{
    return kind == 0 || kind == 13 || kind == 21 || kind == 24 || (kind == 11 && subKind < 2);
}

}  // namespace

void CMainScene::PutFatalWarning(UINT textId)
{
    if (IMainSceneHost* host = GetMainSceneHost())
        host->SetFatalWarningText(textId);
}

BOOL CMainScene::Create(C3DDevice* device, CGameMainFrame* frame, int param)
{
    IMainSceneHost* host = GetMainSceneHost();
    if (host != NULL)
        host->ClearActionHold();
    m_escHoldFrames = 0;
    if (!CBaseScene::Create(device, frame, param))
        return FALSE;
    // Only the window layer is drawn until the world is entered.
    m_bRenderFull = FALSE;
    if (device != NULL) {
        // The subclass made its camera before this (or has none yet).
        device->SetCamera(m_pCamera);
        for (DWORD i = 0; i < 8; ++i)
            device->LightEnable(i, FALSE);
    }
    if (!CreateParts(device))
        return FALSE;
    // The world's graphic set; without it no world scene can be drawn.
    CMvGraphicManager* graphics = dynamic_cast<CMvGraphicManager*>(GetCurrentGraphicManager());
    if (graphics == NULL || !graphics->SelectSceneSet(CMvGraphicManager::kSetMain)) {
        TraceError("GraphicSet.Select Error");
        return FALSE;
    }
    return TRUE;
}

BOOL CMainScene::Destroy()
{
    ReleaseParts();
    delete m_pRenderer;
    m_pRenderer = NULL;
    delete m_pCamera;
    m_pCamera = NULL;
    DetachServices();
    return CBaseScene::Destroy();
}

void CMainScene::Enter(int param)
{
    CBaseScene::Enter(param);
    IMainSceneHost* host = GetMainSceneHost();
    m_pChatWindow = host != NULL ? host->GetChatWindow() : NULL;
    if (m_pChatWindow != NULL) {
        RECT screen = {0, 0, 0, 0};
        GetScreenRect(&screen);
        m_pChatWindow->AlignBottomLeft(screen, 4);
    }
    m_dragBits = 0;
    m_sceneFlags = 0;
    m_nSceneState = kStateLoading;
}

void CMainScene::Leave()
{
    if (m_pChatWindow != NULL)
        m_pChatWindow->ShowWindow(SW_HIDE);
    m_pChatWindow = NULL;
    if (m_warningWindow.IsCreated())
        m_warningWindow.DestroyWindow();
    if (m_pFixModelTable != NULL)
        m_pFixModelTable->RemoveAll();
    DetachServices();
    if (m_pLifeSounds != NULL)
        m_pLifeSounds->Clear();
    CBaseScene::Leave();
}

BOOL CMainScene::CreateWorld()
{
    GetCommandController().Attach(this);
    return TRUE;
}

void CMainScene::SetWorldEntered()
{
    m_sceneFlags |= kWorldEntered;
    OnWorldReady();
}

// The fields on land have the base ambience under their own sounds.
BOOL MainSceneFieldHasAmbience(int kind)
{
    return kind == 1 || kind == 3 || kind == 4 || kind == 5 || kind == 16 || kind == 22;
}

void CMainScene::OnWorldReady()
{
    if (m_pCamera != NULL)
        m_pCamera->ResetView();
    m_pSeObjectsA->StartLoops();
    m_pSeObjectsB->StartLoops();
    IMainSceneHost* host = GetMainSceneHost();
    if (host != NULL && MainSceneFieldHasAmbience(host->GetFieldKind()) && m_pSeObjectsA->GetBaseAmbience() == NULL)
        m_pSeObjectsA->StartBaseAmbience();
    if (m_pLifeSounds != NULL)
        m_pLifeSounds->Build();
    // The panels of the world (fleet, clock, skills, skill use) belong to
    // this scene; the fleet panel takes message 2.
    COperationManager& panels = GetOperationManager();
    panels.CreateParts(0xF);
    g_panelOwner = this;
    panels.SendToParts(0, 2, 0);
    if (m_pChatWindow != NULL)
        m_pChatWindow->ShowWindow(SW_SHOW);
}

void CMainScene::UpdateCameraAspect() {}

BOOL CMainScene::AddCharacterModel(CMvCharacter*) { return FALSE; }
BOOL CMainScene::RemoveCharacterModel(int) { return FALSE; }
BOOL CMainScene::IntersectGround(const D3DXVECTOR3&, const D3DXVECTOR3&, D3DXVECTOR3*) { return FALSE; }

BOOL CMainScene::IntersectGround(const SGroundRay& ray, SGroundHit* hit)
{
    return hit != NULL && IntersectGround(ray, *hit);
}

// The player's character as the land cameras follow it: its position, its
// facing and whether a movement controller walks it.
BOOL CMainScene::GetCameraSubject(SCameraSubject* out)
{
    CMvCharacter* player = GetCharacterWorld().GetPlayerCharacter();
    if (player == NULL || out == NULL)
        return FALSE;
    ZeroMemory(out, sizeof(*out));
    out->hasController = player->GetController() != NULL;
    out->position = player->m_position;
    out->displayedPosition = player->m_position;
    out->displayedFacing = player->m_direction;
    return TRUE;
}

void CMainScene::GetBackBufferSize(UINT* width, UINT* height)
{
    RECT screen = {0, 0, 1, 1};
    GetScreenRect(&screen);
    *width = screen.right > screen.left ? (UINT)(screen.right - screen.left) : 1;
    *height = screen.bottom > screen.top ? (UINT)(screen.bottom - screen.top) : 1;
}

// Game option bit 0x4000.
BOOL CMainScene::IsTrailingView() { return GetCharacterWorld().TestGameOptionFlag(0x4000); }

BOOL CMainScene::IsKeyActionDown(int action)
{
    return action >= 0 && action < KEY_KIND_COUNT && IsKeyHeld(static_cast<EKeyKind>(action));
}

int CMainScene::GetFieldKind()
{
    IMainSceneHost* host = GetMainSceneHost();
    return host != NULL ? host->GetFieldKind() : -1;
}
float CMainScene::GetGroundHeight(float, float) { return 0.0f; }
BOOL CMainScene::IsWalkable(float, float) { return TRUE; }
void CMainScene::SetPhenomenon(BOOL, DWORD, const D3DXVECTOR4&, DWORD, BYTE) {}
void CMainScene::StartLoreScenePath(int, WORD, DWORD, const D3DXVECTOR4&, BYTE) {}
void CMainScene::StartPursuitProduction(DWORD, const D3DXVECTOR4&) {}

// The two effect managers (the second holds the foam of the water's
// surface), the life sounds and the fix-model table. The seagulls, the field
// effect slots and the production models come with their subsystems.
BOOL CMainScene::CreateParts(C3DDevice* device)
{
    ReleaseParts();
    m_pEffManager = new CSceneEffectSystem;
    if (!m_pEffManager->Init(device)) {
        TraceError("effManager.Init Error");
        return FALSE;
    }
    m_pEffFoamManager = new CSceneEffectSystem;
    if (!m_pEffFoamManager->Init(device)) {
        TraceError("effFoamManager.Init Error");
        return FALSE;
    }
    m_pLifeSounds = new CMvLifeSoundList;
    m_pFixModelTable = new CModelObjectTableBase;
    m_pFixModelTable->SetOwningModels(FALSE);
    return TRUE;
}

void CMainScene::ReleaseParts()
{
    if (m_pFixModelTable != NULL)
        m_pFixModelTable->RemoveAll();
    delete m_pFixModelTable;
    m_pFixModelTable = NULL;
    if (m_pLifeSounds != NULL)
        m_pLifeSounds->Clear();
    delete m_pLifeSounds;
    m_pLifeSounds = NULL;
    m_pSeObjectsA->Clear();
    m_pSeObjectsB->Clear();
    delete m_pEffFoamManager;
    m_pEffFoamManager = NULL;
    delete m_pEffManager;
    m_pEffManager = NULL;
}

// Each service lets go only of the scene it holds, so that a late Leave of
// an old scene cannot undo what the new one attached.
void CMainScene::DetachServices()
{
    CCommandController& commands = GetCommandController();
    if (commands.GetCurrentScene() == static_cast<IWorldSceneLink*>(this))
        commands.Detach(this);
    if (g_panelOwner == this) {
        GetOperationManager().RemoveParts(0xFFFFFFFFu);
        g_panelOwner = NULL;
    }
}

BOOL CMainScene::AddFixModel(int id, CMvFixModel* model)
{
    if (model == NULL || model->GetModelData() == NULL || m_pFixModelTable == NULL)
        return FALSE;
    if (m_pFixModelTable->Find(id) == NULL)
        m_pFixModelTable->Set(id, model);
    return TRUE;
}

void CMainScene::RemoveFixModel(int id)
{
    if (m_pFixModelTable == NULL)
        return;
    CModelObject* model = m_pFixModelTable->Find(id);
    if (model != NULL && m_pRenderer != NULL)
        m_pRenderer->RemoveVisibleModel(model);
    m_pFixModelTable->Remove(id);
}

int CMainScene::GetFixModelCount() const { return m_pFixModelTable != NULL ? (int)m_pFixModelTable->GetCount() : 0; }

void CMainScene::AddFixModelsToRenderer()
{
    if (m_pRenderer == NULL || m_pFixModelTable == NULL)
        return;
    POSITION at = m_pFixModelTable->GetStartPosition();
    while (at != NULL) {
        int id = 0;
        CModelObject* model = NULL;
        m_pFixModelTable->GetNextAssoc(at, id, model);
        CMvFixModel* fix = static_cast<CMvFixModel*>(model);
        CMvCharacter* owner = fix != NULL ? fix->GetCharacter() : NULL;
        if (fix == NULL || (owner != NULL && !owner->IsTargetable()))
            continue;
        m_pRenderer->Add(fix);
    }
}

// ---- environment file sections ----

BOOL CMainScene::ReadSoundObjects(const SSceneEnvironmentHeader& header, CMemPack& file)
{
    const DWORD offset = header.Word(0x68);
    const DWORD count = header.Word(0x6C);
    if (offset == 0xFFFFFFFFu)
        return TRUE;
    if (!file.Seek(0))
        return FALSE;
    return ReadSoundObjectSection(file.Peek(), file.GetLength(), (int)offset, count, *m_pSeObjectsA);
}

BOOL CMainScene::ReadEffectPlacements(const SSceneEnvironmentHeader& header, CMemPack& file)
{
    const DWORD offset = header.Word(0x70);
    const DWORD count = header.Word(0x74);
    if (offset == 0xFFFFFFFFu)
        return TRUE;
    if (!file.Seek(0))
        return FALSE;
    std::vector<SEffectPlacement> placements;
    if (!ReadEffectPlacementSection(file.Peek(), file.GetLength(), (int)offset, count, placements))
        return FALSE;
    const BOOL waves = IsWaveEnabled();
    for (const SEffectPlacement& placement : placements) {
        const int effectId = GetPlacementEffectId((int)placement.objectNumber);
        CSceneEffectSystem* effects = IsFoamPlacementEffect(effectId, waves) ? m_pEffFoamManager : m_pEffManager;
        if (effects != NULL)
            effects->PlayEffectById(effectId, placement.matrix, 1);
    }
    return TRUE;
}

// ---- fog ----

// The environment preset's fog range, when there is one, wins over the
// camera's; the colour is the caller's.
void CMainScene::ApplyFogOfScene(C3DDevice* device, SSceneFog& fog, const D3DXCOLOR& colour)
{
    if (const SEnvironmentPreset* preset = GetEnvironmentPreset()) {
        fog.start = preset->values[4];
        fog.end = preset->values[5];
    }
    fog.color[0] = colour.r;
    fog.color[1] = colour.g;
    fog.color[2] = colour.b;
    fog.color[3] = colour.a;
    ApplySceneFog(device, &fog);
}

void CMainScene::SetSceneFog(C3DDevice* device, const D3DXCOLOR& colour, float ratio, float scale)
{
    if (device == NULL || m_pCamera == NULL)
        return;
    float farDistance = m_pCamera->GetFar();
    if (scale != -1.0f)
        farDistance *= scale;
    SSceneFog fog;
    fog.mode = 3;
    fog.start = farDistance * 0.7f * (1.0f - ratio);
    fog.end = farDistance * 0.9f * (1.0f - ratio) + farDistance * 0.7f * ratio;
    ApplyFogOfScene(device, fog, colour);
}

void CMainScene::SetSceneFogSimple(C3DDevice* device, const D3DXCOLOR& colour)
{
    if (device == NULL || m_pCamera == NULL)
        return;
    SSceneFog fog;
    fog.mode = 1;
    fog.start = m_pCamera->GetFar() * 0.7f;
    fog.end = m_pCamera->GetFar();
    ApplyFogOfScene(device, fog, colour);
}

// The foam of the water's surface into the ocean's surface pass.
void CMainScene::RenderSurfaceEffects(CDX3DDevice* target)
{
    // The ocean passes the scene's own device.
    C3DDevice* device = static_cast<C3DDevice*>(target);
    if (device == NULL || m_pEffFoamManager == NULL)
        return;
    device->Clear(D3DCLEAR_TARGET, 0, 1.0f, 0);
    m_pEffFoamManager->Render(device);
}

// ---- per-frame update ----

BOOL CMainScene::MayDownloadData()
{
    IMainSceneHost* host = GetMainSceneHost();
    if (host == NULL)
        return FALSE;
    if (!host->IsRepairToolRunning())
        return TRUE;
    host->SetDownloaderFatalWarning();
    m_nSceneState = 0;
    return FALSE;
}

void CMainScene::UpdateLoading()
{
    IMainSceneHost* host = GetMainSceneHost();
    if (host == NULL)
        return;
    if (!MainSceneFieldSkipsFiles(host->GetFieldKind(), host->GetFieldSubKind())) {
        if (!host->FieldFilesPresent()) {
            if (!MayDownloadData())
                return;
            host->StartDataDownload(1, 0);
            m_nSceneState = kStateDownloading;
            return;
        }
        const DWORD bank = host->GetFieldSoundBank();
        if (bank != 0 && !host->HasSoundBank(bank)) {
            if (MayDownloadData()) {
                host->StartDataDownload(2, bank);
                m_nSceneState = kStateDownloading;
            }
            return;
        }
    }
    if (!host->SendFieldRequest())
        PutFatalWarning(kMainSceneNoConnectionText);
    if (CreateWorld()) {
        m_nSceneState = kStateFieldBuilt;
    } else {
        PutFatalWarning(kMainSceneCreateWorldFailedText);
        m_nSceneState = 0;
    }
}

void CMainScene::UpdateDownloading()
{
    IMainSceneHost* host = GetMainSceneHost();
    if (host != NULL && host->IsDownloaderBusy())
        return;
    m_nSceneState = (m_sceneFlags & kFieldReady) != 0 ? kStateFieldBuilt : kStateLoading;
}

// Flag 4 and then flag 8 leave a state that waits for the server: the later
// test wins.
BOOL CMainScene::TakeLeaveRequest()
{
    BOOL leaving = FALSE;
    if ((m_sceneFlags & kWorldChange) != 0) {
        m_nSceneState = kStateToWorld;
        m_positionReportInterval = 0;
        leaving = TRUE;
    }
    if ((m_sceneFlags & kLeaveToEnd) != 0) {
        m_nSceneState = kStateToEnd;
        m_positionReportInterval = 0;
        leaving = TRUE;
    }
    return leaving;
}

BOOL CMainScene::UpdateFieldBuilt()
{
    if (TakeLeaveRequest() || (m_sceneFlags & kFieldReady) == 0)
        return FALSE;
    IMainSceneHost* host = GetMainSceneHost();
    const DWORD bank = host != NULL ? host->GetFieldMusicBank() : 0;
    if (bank != 0 && !host->HasSoundBank(bank)) {
        if (MayDownloadData()) {
            host->StartDataDownload(2, bank);
            m_nSceneState = kStateDownloading;
        }
        return FALSE;
    }
    m_sceneFlags &= ~kFieldReady;
    m_nSceneState = kStateWaitingEntry;
    m_positionReportInterval = kPositionReportMs;
    return TRUE;
}

// TRUE when the entry was taken (the common block runs this frame).
BOOL CMainScene::UpdateWaitingEntry(float seconds)
{
    TakeLeaveRequest();
    IMainSceneHost* host = GetMainSceneHost();
    if (host != NULL)
        host->RunWorldTick();
    if (m_positionReportInterval > 0)
        SendPositionIfDue();
    if (host != NULL)
        host->UpdateCharacters(seconds);
    if (m_nSceneState != kStateWaitingEntry || IsReentryBlocked() || (m_sceneFlags & kWorldEntered) == 0)
        return FALSE;
    m_sceneFlags &= ~kWorldEntered;
    m_bRenderFull = TRUE;
    m_nSceneState = kStateRunning;
    m_bRenderPlain = FALSE;
    return TRUE;
}

void CMainScene::SendPositionIfDue()
{
    const DWORD now = GameTimeMs();
    if (TickDiff(m_lastPositionReport, now) < m_positionReportInterval)
        return;
    m_lastPositionReport = now;
    if (IMainSceneHost* host = GetMainSceneHost())
        host->SendPositionReport();
}

BOOL CMainScene::Update(float seconds)
{
    IMainSceneHost* host = GetMainSceneHost();
    switch (m_nSceneState) {
    case kStateLoading:
        UpdateLoading();
        break;
    case kStateDownloading:
        UpdateDownloading();
        break;
    case kStateFieldBuilt:
        if (UpdateFieldBuilt() && UpdateWaitingEntry(seconds))
            UpdateCommon(seconds);
        break;
    case kStateWaitingEntry:
        if (UpdateWaitingEntry(seconds))
            UpdateCommon(seconds);
        break;
    case kStateEntering:
        m_nSceneState = kStateRunning;
        m_bRenderPlain = FALSE;
        UpdateCommon(seconds);
        break;
    case kStateRunning:
        if ((m_sceneFlags & kWorldChange) != 0) {
            m_sceneFlags &= ~kWorldChange;
            m_nSceneState = kStateFadeToWorld;
            m_positionReportInterval = 0;
        }
        if ((m_sceneFlags & kLeaveToEnd) != 0) {
            m_sceneFlags &= ~kLeaveToEnd;
            m_nSceneState = kStateFadeToEnd;
            m_positionReportInterval = 0;
        }
        if ((m_sceneFlags & kLeaveToSelection) != 0) {
            m_sceneFlags &= ~kLeaveToSelection;
            m_nSceneState = kStateFadeToSelection;
            m_positionReportInterval = 0;
        }
        if (m_nSceneState == kStateRunning && host != NULL) {
            host->RunWorldTick();
            host->FadeIn();
            m_positionReportInterval = kPositionReportMs;
        }
        UpdateCommon(seconds);
        break;
    case kStateFadeToWorld:
    case kStateFadeToEnd:
    case kStateFadeToSelection:
        UpdateCommon(seconds);
        break;
    case kStateToWorld:
        if (host != NULL) {
            host->ApplyFieldChange();
            RequestSceneChange(host->GetFieldSceneId(), 0);
        }
        break;
    case kStateToEnd:
        RequestSceneChange(kMainSceneEndConnectId, 0);
        break;
    case kStateToSelection:
        RequestSceneChange(kMainSceneCharaSelectId, 0);
        break;
    default:
        break;
    }
    return CBaseScene::Update(seconds);
}

void CMainScene::UpdateCommon(float seconds)
{
    IMainSceneHost* host = GetMainSceneHost();
    UpdateQueuedWarning();
    // Key action 4 (Esc) counts the frames it is held while the world takes
    // input; any other frame starts it again.
    if (host != NULL && host->CanTakeWorldInput() && IsKeyHeld(KEY_KIND_ESC))
        ++m_escHoldFrames;
    else
        m_escHoldFrames = 0;
    const BOOL leaving =
        m_nSceneState == kStateFadeToWorld || m_nSceneState == kStateFadeToEnd || m_nSceneState == kStateFadeToSelection;
    if (m_positionReportInterval > 0 && m_nSceneState != kStateFadeToWorld)
        SendPositionIfDue();
    if (host != NULL)
        host->UpdateCharacters(seconds);
    if (m_pCamera != NULL)
        m_pCamera->Update(seconds);
    if (!leaving && host != NULL && (host->IsFadeClear() || host->IsFadingOut()))
        host->PumpAffairs();
    UpdateWorld(seconds);
    if (host != NULL && host->IsFadeBlack()) {
        if (m_nSceneState == kStateFadeToWorld)
            m_nSceneState = kStateToWorld;
        else if (m_nSceneState == kStateFadeToEnd)
            m_nSceneState = kStateToEnd;
        else if (m_nSceneState == kStateFadeToSelection)
            m_nSceneState = kStateToSelection;
    }
    if (host != NULL)
        host->StepGameCore(seconds);
}

void CMainScene::UpdateQueuedWarning()
{
    if (m_warningShown.id != 0 || !GetWarningMessageStore().PeekWarning(m_warningShown))
        return;
    if (m_warningWindow.IsCreated())
        m_warningWindow.DestroyWindow();
    if (!m_warningWindow.Create(CDxWindowManager::GetDesktopRoot(), m_warningShown.text,
                                &CMainScene::OnQueuedWarningClosed, this)) {
        m_warningShown = CWarningMessageElement();
        return;
    }
    m_warningWindow.ShowWindow(0);
}

// Every queued copy of the warning goes with it; the next one shows on the
// next frame.
void CMainScene::OnQueuedWarningClosed(void* context)
{
    CMainScene* scene = static_cast<CMainScene*>(context);
    if (scene->m_warningWindow.IsCreated())
        scene->m_warningWindow.DestroyWindow();
    GetWarningMessageStore().RemoveWarning(scene->m_warningShown.id);
    scene->m_warningShown = CWarningMessageElement();
}

void CMainScene::UpdateWorld(float seconds)
{
    if (m_pLifeSounds != NULL)
        m_pLifeSounds->UpdateAll(seconds);
    if (m_pEffManager != NULL)
        m_pEffManager->Update(seconds);
    if (m_pEffFoamManager != NULL)
        m_pEffFoamManager->Update(seconds);
    // The looped sounds follow the camera: the listener's axes are the rows
    // of the inverse view.
    if (m_pCamera != NULL) {
        D3DXMATRIX listener;
        if (D3DXMatrixInverse(&listener, NULL, &m_pCamera->GetViewMatrix()) != NULL) {
            m_pSeObjectsA->UpdateLoops(listener);
            m_pSeObjectsB->UpdateLoops(listener);
        }
    }
}

// ---- drawing and input ----

BOOL CMainScene::Render(C3DDevice* device) { return CBaseScene::Render(device); }

// While the screen is black nothing of the world shows: all three buffers.
BOOL CMainScene::PreRender(C3DDevice* device)
{
    IMainSceneHost* host = GetMainSceneHost();
    if (host != NULL && host->IsFadeBlack()) {
        if (device != NULL)
            device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
        return TRUE;
    }
    ClearScreen(device);
    return TRUE;
}

// The world covers the whole screen, so only depth and stencil need
// clearing, unless the fatal warning's window is shown over no world.
void CMainScene::ClearScreen(C3DDevice* device)
{
    if (device == NULL)
        return;
    DWORD flags = D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL;
    if (m_nSceneState >= 1 && m_nSceneState <= 3)
        flags |= D3DCLEAR_TARGET;
    device->Clear(flags, 0, 1.0f, 0);
}

BOOL CMainScene::BeginRender(C3DDevice* device)
{
    if (device == NULL)
        return TRUE;
    device->SetZEnable(TRUE);
    device->SetZWriteEnable(TRUE);
    device->SetFogEnable(TRUE);
    device->Clear(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0, 1.0f, 0);
    const float bias = -1.0f;
    DWORD biasBits = 0;
    memcpy(&biasBits, &bias, sizeof(biasBits));
    const DWORD stages = device->GetCaps().MaxTextureBlendStages;
    for (DWORD stage = 0; stage < stages && stage < 8; ++stage)
        device->SetSamplerState(stage, D3DSAMP_MIPMAPLODBIAS, biasBits);
    return TRUE;
}

BOOL CMainScene::PostRender(C3DDevice* device) { return CBaseScene::PostRender(device); }
// The world's cursor once a frame: the checks before the pick, then the
// object under the cursor.
void CMainScene::ResetCursor()
{
    IMainSceneHost* host = GetMainSceneHost();
    SWorldCursorInput input;
    if (host == NULL || !host->GetCursorInput(&input)) {
        CBaseScene::ResetCursor();
        return;
    }
    input.commandAttachedHere = GetCommandController().GetCurrentScene() == static_cast<IWorldSceneLink*>(this);
    int cursor = ChooseWorldCursorBeforePick(input, m_nSceneState);
    if (cursor < 0) {
        CHitListParam hit;
        const BOOL found = PickObjectAtCursor(&hit);
        IMvCharacterWorld& world = GetCharacterWorld();
        const BOOL battle = world.IsLandBattleRunning();
        const BOOL member = found && hit.character != NULL && world.IsLandBattleMember((DWORD)hit.character->GetID());
        cursor = ChooseWorldCursorForHit(found ? &hit : NULL, FALSE, battle, member);
    }
    host->SetCursor(cursor);
}

int ChooseWorldCursorBeforePick(const SWorldCursorInput& in, int sceneState)
{
    if (!in.appActive || !in.fadeClear)
        return 5;
    if (in.mouseTrackerWindowId == 10000)
        return 1;
    if (in.windowUnderCursorId >= 0)
        return in.windowUnderCursorId == 10002 ? 1 : 0;
    if (!in.hasTargetFilter || !in.commandAttachedHere || in.commandRunning)
        return 5;
    if (in.panelCursor < 12)
        return in.panelCursor;
    return sceneState == CMainScene::kStateRunning || sceneState == CMainScene::kStateWaitingEntry ? -1 : 5;
}

int ChooseWorldCursorForHit(const CHitListParam* hit, BOOL isTarget, BOOL landBattle, BOOL battleMember)
{
    if (hit == NULL)
        return 0;
    if (landBattle && hit->character != NULL)
        return battleMember ? 8 : 0;
    if (hit->priority == 1)
        return isTarget ? (hit->character != NULL ? 8 : 9) : 7;
    if (hit->priority == 2)
        return 7;
    return 0;
}

void SortHitList(std::vector<CHitListParam>& hits)
{
    std::stable_sort(hits.begin(), hits.end(), [](const CHitListParam& a, const CHitListParam& b) {
        if (a.priority != b.priority)
            return a.priority < b.priority;
        return a.depth > b.depth;
    });
}
// Home puts the camera back behind the player, once per press.
BOOL CMainScene::OnKeyDown(UINT key, UINT, UINT flags)
{
    if ((flags & 0x4000) == 0 && key == VK_HOME && m_pCamera != NULL && !m_eventCameraLock && !m_eventInputLock)
        m_pCamera->ResetView();
    return TRUE;
}
BOOL CMainScene::OnKeyUp(UINT, UINT, UINT) { return FALSE; }
BOOL CMainScene::OnLButtonDown(UINT, POINT) { return FALSE; }
BOOL CMainScene::OnLButtonUp(UINT, POINT) { return FALSE; }
BOOL CMainScene::OnRButtonDown(UINT flags, POINT point)
{
    m_dragBits |= kRightDragStarted;
    m_lastMouseX = point.x;
    m_lastMouseY = point.y;
    return CBaseScene::OnRButtonDown(flags, point);
}

BOOL CMainScene::OnRButtonUp(UINT flags, POINT point)
{
    const BOOL click = (m_dragBits & (kRightDragStarted | kRightDragMoved)) == kRightDragStarted;
    m_dragBits &= ~(kRightDragStarted | kRightDragMoved);
    if (click && OnRightClick(point))
        return TRUE;
    return CBaseScene::OnRButtonUp(flags, point);
}

BOOL CMainScene::OnMouseMove(UINT flags, POINT point)
{
    // The drag starts beyond the system's drag rectangle, width first.
    if ((m_dragBits & kRightDragStarted) != 0 && (m_dragBits & kRightDragMoved) == 0) {
        if (abs(point.x - m_lastMouseX) > ::GetSystemMetrics(SM_CXDRAG) ||
            abs(point.y - m_lastMouseY) > ::GetSystemMetrics(SM_CYDRAG))
            m_dragBits |= kRightDragMoved;
    }
    if ((m_dragBits & kRightDragMoved) != 0) {
        OnDragTurn(point);
        m_lastMouseX = point.x;
        m_lastMouseY = point.y;
    }
    return CBaseScene::OnMouseMove(flags, point);
}

void CMainScene::OnReleaseCapture()
{
    m_dragBits &= ~(kRightDragStarted | kRightDragMoved);
    CBaseScene::OnReleaseCapture();
}
BOOL CMainScene::OnMouseWheel(UINT flags, short delta, POINT point)
{
    if (m_pCamera != NULL && m_pCamera->OnMouseWheel(flags, delta, point.x, point.y))
        return TRUE;
    return CBaseScene::OnMouseWheel(flags, delta, point);
}

BOOL CMainScene::OnRightClick(POINT) { return m_pCamera != NULL && m_pCamera->TurnBehind(); }

// A drag across the whole client turns the camera by pi.
void CMainScene::OnDragTurn(POINT point)
{
    if (m_pCamera == NULL)
        return;
    RECT client = {0, 0, 0, 0};
    GetScreenRect(&client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;
    const float pi = 3.1415927f;
    float delta[4] = {(m_lastMouseY - point.y) * pi / height, (m_lastMouseX - point.x) * pi / width, 0.0f, 0.0f};
    // Game options 0x2000 and 0x1000 turn the vertical and the horizontal
    // drag round.
    if (GetCharacterWorld().TestGameOptionFlag(0x2000))
        delta[0] = -delta[0];
    if (GetCharacterWorld().TestGameOptionFlag(0x1000))
        delta[1] = -delta[1];
    m_pCamera->RotateBy(delta, 0);
}
// ---- picking ----

namespace {
void MainSceneClientSize(UINT* width, UINT* height)
{
    RECT client = {0, 0, 0, 0};
    GetScreenRect(&client);
    *width = client.right > client.left ? (UINT)(client.right - client.left) : 1;
    *height = client.bottom > client.top ? (UINT)(client.bottom - client.top) : 1;
}
}  // namespace

BOOL CMainScene::GetScreenRay(POINT point, D3DXVECTOR4* nearPoint, D3DXVECTOR4* farPoint)
{
    if (m_pCamera == NULL)
        return FALSE;
    UINT width = 1, height = 1;
    MainSceneClientSize(&width, &height);
    D3DXVECTOR4 direction;
    m_pCamera->GetScreenRay(&direction, point.x, point.y, width, height);
    const D3DXVECTOR4& eye = m_pCamera->GetEye();
    *nearPoint = eye + direction * m_pCamera->GetNear();
    *farPoint = eye + direction * m_pCamera->GetFar();
    nearPoint->w = eye.w;
    farPoint->w = eye.w;
    return TRUE;
}

BOOL CMainScene::PickGround(POINT point, D3DXVECTOR3* hit)
{
    if (m_pCamera == NULL)
        return FALSE;
    UINT width = 1, height = 1;
    MainSceneClientSize(&width, &height);
    const D3DXPLANE water(0.0f, 1.0f, 0.0f, 0.0f);
    D3DXVECTOR4 at;
    if (!m_pCamera->PickPlanePoint(&at, point.x, point.y, width, height, &water))
        return FALSE;
    if (hit != NULL)
        *hit = D3DXVECTOR3(at.x, at.y, at.z);
    return TRUE;
}

BOOL CMainScene::PickObjectAtCursor(CHitListParam* hit)
{
    return PickObjectAt(hit, CDxWindowManager::GetCursorPoint());
}

// The characters the renderer holds (not the player's own) under the ray,
// ordered by the target filter's priority and then by nearness. Field
// objects join the pick with the field-object subsystem.
BOOL CMainScene::PickObjectAt(CHitListParam* hit, POINT point)
{
    if (m_pRenderer == NULL || m_pCamera == NULL)
        return FALSE;
    std::vector<CMvCharacterModel*> candidates;
    for (CModelObject* model : m_pRenderer->GetVisibleModels()) {
        CMvCharacterModel* characterModel = dynamic_cast<CMvCharacterModel*>(model);
        if (characterModel == NULL || characterModel->GetCharacter() == NULL ||
            characterModel->GetCharacter()->IsPlayer())
            continue;
        candidates.push_back(characterModel);
    }
    if (candidates.empty())
        return FALSE;
    D3DXVECTOR4 nearPoint, farPoint;
    if (!GetScreenRay(point, &nearPoint, &farPoint))
        return FALSE;
    D3DXVECTOR3 ground;
    if (PickGround(point, &ground))
        farPoint = D3DXVECTOR4(ground.x, ground.y, ground.z, farPoint.w);
    const D3DXVECTOR3 from(nearPoint.x, nearPoint.y, nearPoint.z);
    D3DXVECTOR3 direction(farPoint.x - from.x, farPoint.y - from.y, farPoint.z - from.z);
    if (D3DXVec3LengthSq(&direction) < 1.0f)
        return FALSE;
    IMainSceneHost* host = GetMainSceneHost();
    std::vector<CHitListParam> hits;
    for (CMvCharacterModel* model : candidates) {
        CMvCharacter* character = model->GetCharacter();
        if (!model->IsVisible())
            continue;
        D3DXVECTOR4 boxMin, boxMax;
        model->GetBoundingBox(&boxMin, &boxMax);
        const D3DXVECTOR3 lo(boxMin.x, boxMin.y, boxMin.z), hi(boxMax.x, boxMax.y, boxMax.z);
        if (!D3DXBoxBoundProbe(&lo, &hi, &from, &direction))
            continue;
        const int priority = host != NULL ? host->GetTargetPriority(character) : 0;
        if (priority == 0)
            continue;
        const D3DXVECTOR4& p = character->m_position;
        const D3DXMATRIX& view = m_pCamera->GetViewMatrix();
        const float depth = p.x * view._13 + p.y * view._23 + p.z * view._33 + view._43;
        if (!(depth < 0.0f && depth > -m_pCamera->GetFar()))
            continue;
        const CHitListParam record = {depth, priority, character, NULL};
        hits.push_back(record);
    }
    if (hits.empty())
        return FALSE;
    SortHitList(hits);
    if (hit != NULL)
        *hit = hits.front();
    return TRUE;
}
