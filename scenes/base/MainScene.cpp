#include "platform/pch.h"

#include "scenes/base/MainScene.h"

#include "data/Checksum.h"
#include "data/records/SceneParamTable.h"
#include "platform/seams/GameClock.h"
#include "engine/device/DX3DDevice.h"
#include "scenes/base/MainSceneHost.h"
#include "scenes/base/SceneSounds.h"
#include "scenes/cameras/SceneCamera.h"
#include "ui/GraphicManager.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNCREATE(CMainScene, CBaseScene)

namespace {
CMainScene* g_mainScene = NULL;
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
      m_eventCameraLock(FALSE), m_eventInputLock(FALSE)
{
    m_pSeObjectsA = new CMvSeObjSet;
    m_pSeObjectsB = new CMvSeObjSet;
}

CMainScene::~CMainScene()
{
    if (g_mainScene == this)
        SetMainScene(NULL);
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
    if (!CBaseScene::Create(device, frame, param))
        return FALSE;
    // Only the window layer is drawn until the world is entered.
    m_bRenderFull = FALSE;
    if (device != NULL) {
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
    m_pChatWindow = NULL;
    m_dragBits = 0;
    m_sceneFlags = 0;
    m_nSceneState = kStateLoading;
}

void CMainScene::Leave()
{
    m_pChatWindow = NULL;
    if (m_warningWindow.IsCreated())
        m_warningWindow.DestroyWindow();
    DetachServices();
    CBaseScene::Leave();
}

BOOL CMainScene::CreateWorld() { return TRUE; }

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
    if (host != NULL && MainSceneFieldHasAmbience(host->GetFieldKind()))
        m_pSeObjectsA->StartBaseAmbience();
}

void CMainScene::UpdateCameraAspect() {}

BOOL CMainScene::AddFixModel(CMvFixModel* model) { return FALSE; }
void CMainScene::RemoveFixModel(int) {}
BOOL CMainScene::AddCharacterModel(CMvCharacter*) { return FALSE; }
BOOL CMainScene::RemoveCharacterModel(int) { return FALSE; }
BOOL CMainScene::IntersectGround(const D3DXVECTOR3&, const D3DXVECTOR3&, D3DXVECTOR3*) { return FALSE; }
float CMainScene::GetGroundHeight(float, float) { return 0.0f; }
BOOL CMainScene::IsWalkable(float, float) { return TRUE; }
void CMainScene::SetPhenomenon(BOOL, DWORD, const D3DXVECTOR4&, DWORD, BYTE) {}
void CMainScene::StartLoreScenePath(int, WORD, DWORD, const D3DXVECTOR4&, BYTE) {}
void CMainScene::StartPursuitProduction(DWORD, const D3DXVECTOR4&) {}

BOOL CMainScene::CreateParts(C3DDevice*) { return TRUE; }
void CMainScene::ReleaseParts() {}
void CMainScene::DetachServices() {}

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

void CMainScene::UpdateWorld(float) {}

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
void CMainScene::ResetCursor() { CBaseScene::ResetCursor(); }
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
    const float delta[4] = {(m_lastMouseY - point.y) * pi / height, (m_lastMouseX - point.x) * pi / width, 0.0f, 0.0f};
    m_pCamera->RotateBy(delta, 0);
}
BOOL CMainScene::PickGround(POINT, D3DXVECTOR3*) { return FALSE; }
BOOL CMainScene::GetScreenRay(POINT, D3DXVECTOR3*, D3DXVECTOR3*) { return FALSE; }
CModelObject* CMainScene::PickObjectAtCursor() { return NULL; }
CModelObject* CMainScene::PickObjectAt(POINT) { return NULL; }
