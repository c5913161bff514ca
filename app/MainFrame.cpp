#include "platform/pch.h"

#include "app/MainFrame.h"

#include "app/scenes/BaseScene.h"
#include "world/services/SceneServices.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMMORPGBaseMainFrame)

BEGIN_MESSAGE_MAP(CMainFrame, CMMORPGBaseMainFrame)
END_MESSAGE_MAP()

CMainFrame* CMainFrame::s_pInstance = NULL;

const SActionInfo* GetActionInfo(DWORD) { return NULL; }

CMainFrame::CMainFrame() : m_pChatWindow(NULL), m_nCaptureFlags(0), m_bRestoreDisplay(FALSE), m_bSceneFailed(FALSE)
{
    s_pInstance = this;
}

CMainFrame::~CMainFrame()
{
    if (s_pInstance == this)
        s_pInstance = NULL;
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) { return CMMORPGBaseMainFrame::PreCreateWindow(cs); }
BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) { return CMMORPGBaseMainFrame::PreTranslateMessage(pMsg); }
LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CMMORPGBaseMainFrame::WindowProc(message, wParam, lParam);
}
BOOL CMainFrame::LoadFrame(UINT id, DWORD style, CWnd* parent, CCreateContext* ctx)
{
    return CMMORPGBaseMainFrame::LoadFrame(id, style, parent, ctx);
}
BOOL CMainFrame::InitEngine(int* error) { return CMMORPGBaseMainFrame::InitEngine(error); }
BOOL CMainFrame::ChangeScene(CRuntimeClass* sceneClass, int param, BOOL force)
{
    return CMMORPGBaseMainFrame::ChangeScene(sceneClass, param, force);
}
BOOL CMainFrame::RequestScene(CGameScene* requester, BOOL flag, int sceneId, int param)
{
    CGameMainFrame::RequestScene(requester, flag, sceneId, param);
    return TRUE;
}
BOOL CMainFrame::Update(float seconds) { return CMMORPGBaseMainFrame::Update(seconds); }
BOOL CMainFrame::Render() { return CMMORPGBaseMainFrame::Render(); }
BOOL CMainFrame::UpdateCursor() { return CMMORPGBaseMainFrame::UpdateCursor(); }
void CMainFrame::On3DInitError(int code) { CMMORPGBaseMainFrame::On3DInitError(code); }

CMainScene* CMainFrame::GetMainScene()
{
    return m_pScene != NULL && m_pScene->IsKindOf(RUNTIME_CLASS(CMainScene)) ? static_cast<CMainScene*>(m_pScene) : NULL;
}
CBaseScene* CMainFrame::GetBaseScene()
{
    return m_pScene != NULL && m_pScene->IsKindOf(RUNTIME_CLASS(CBaseScene)) ? static_cast<CBaseScene*>(m_pScene) : NULL;
}
CPrepareScene* CMainFrame::GetPrepareScene()
{
    return m_pScene != NULL && m_pScene->IsKindOf(RUNTIME_CLASS(CPrepareScene)) ? static_cast<CPrepareScene*>(m_pScene)
                                                                                   : NULL;
}
const SSceneParamRecord* CMainFrame::GetSceneParamRecord()
{
    CMainScene* scene = s_pInstance != NULL ? s_pInstance->GetMainScene() : NULL;
    return scene != NULL ? scene->GetSceneParamRecord() : NULL;
}

BOOL CMainFrame::CreateChatWindow() { return FALSE; }
BOOL CMainFrame::StartChatInput(LPCWSTR) { return FALSE; }
BOOL CMainFrame::FocusChatInput() { return FALSE; }
BOOL CMainFrame::IsChatInputFocused() { return FALSE; }
BOOL CMainFrame::IsChatEditFocused() { return FALSE; }
BOOL CMainFrame::IsChatWindowActive() { return FALSE; }
BOOL CMainFrame::FoldChatWindow() { return FALSE; }
BOOL CMainFrame::UnfoldChatWindow() { return FALSE; }
BOOL CMainFrame::SetChatFoldMode(int) { return FALSE; }
BOOL CMainFrame::CycleChatChannel(BOOL) { return FALSE; }
BOOL CMainFrame::SelectChatRoomChannel(int) { return FALSE; }
void CMainFrame::SetCaptureFlag(DWORD bits) { m_nCaptureFlags |= bits; }
void CMainFrame::ClearCaptureFlag(DWORD bits) { m_nCaptureFlags &= ~bits; }
BOOL CMainFrame::CanTakeScreenshot() { return FALSE; }
void CMainFrame::CaptureScreenshot() {}
void CMainFrame::GetRememberedWindowRect(RECT* out) const { SetRectEmpty(out); }
void CMainFrame::OnScreenSizeChanged() {}
void CMainFrame::PlayUiSound(int) {}
void CMainFrame::RefreshGMCallWindow() {}
void CMainFrame::SetGMCallState(int, LPCWSTR) {}
void CMainFrame::PostGMChatLine(BOOL, LPCWSTR) {}
void CMainFrame::ResetGMCallRecord() {}
void CMainFrame::ResetGMCallRecordAll() {}
void CMainFrame::RefreshGMEnvironmentWindow(BOOL) {}
int CMainFrame::PlaceOnAxis(BOOL, int remembered, int, int, int) { return remembered; }
BOOL CMainFrame::DispatchAction(DWORD, BOOL) { return FALSE; }

int CMainFrame::OnCreate(LPCREATESTRUCT cs) { return CMMORPGBaseMainFrame::OnCreate(cs); }
void CMainFrame::OnDestroy() { CMMORPGBaseMainFrame::OnDestroy(); }
void CMainFrame::OnSysCommand(UINT nID, LPARAM lParam) { CGameMainFrame::OnSysCommand(nID, lParam); }
void CMainFrame::OnSetFocus(CWnd* pOldWnd) { CMMORPGBaseMainFrame::OnSetFocus(pOldWnd); }
void CMainFrame::OnActivateApp(BOOL bActive, DWORD id) { CMMORPGBaseMainFrame::OnActivateApp(bActive, id); }
void CMainFrame::OnCancelMode() { Default(); }
void CMainFrame::OnSize(UINT nType, int cx, int cy) { CMMORPGBaseMainFrame::OnSize(nType, cx, cy); }
void CMainFrame::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CMainFrame::OnKeyDown(UINT c, UINT r, UINT f) { CMMORPGBaseMainFrame::OnKeyDown(c, r, f); }
void CMainFrame::OnKeyUp(UINT c, UINT r, UINT f) { CMMORPGBaseMainFrame::OnKeyUp(c, r, f); }
void CMainFrame::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CMainFrame::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CMainFrame::OnChar(UINT, UINT, UINT) { Default(); }
void CMainFrame::OnLButtonDown(UINT f, CPoint p) { CMMORPGBaseMainFrame::OnLButtonDown(f, p); }
void CMainFrame::OnLButtonUp(UINT f, CPoint p) { CMMORPGBaseMainFrame::OnLButtonUp(f, p); }
void CMainFrame::OnLButtonDblClk(UINT f, CPoint p) { CMMORPGBaseMainFrame::OnLButtonDblClk(f, p); }
void CMainFrame::OnRButtonDown(UINT f, CPoint p) { CMMORPGBaseMainFrame::OnRButtonDown(f, p); }
void CMainFrame::OnRButtonUp(UINT f, CPoint p) { CMMORPGBaseMainFrame::OnRButtonUp(f, p); }
void CMainFrame::OnRButtonDblClk(UINT f, CPoint p) { CMMORPGBaseMainFrame::OnRButtonDblClk(f, p); }
void CMainFrame::OnMButtonDown(UINT f, CPoint p) { CMMORPGBaseMainFrame::OnMButtonDown(f, p); }
void CMainFrame::OnMButtonUp(UINT f, CPoint p) { CMMORPGBaseMainFrame::OnMButtonUp(f, p); }
void CMainFrame::OnMouseMove(UINT f, CPoint p) { CMMORPGBaseMainFrame::OnMouseMove(f, p); }
BOOL CMainFrame::OnMouseWheel(UINT f, short d, CPoint p) { return CMMORPGBaseMainFrame::OnMouseWheel(f, d, p); }
LRESULT CMainFrame::OnSettingChange(WPARAM, LPARAM) { return Default(); }
void CMainFrame::OnActivate(UINT s, CWnd* w, BOOL m) { CMMORPGBaseMainFrame::OnActivate(s, w, m); }
void CMainFrame::OnAppExit() {}
void CMainFrame::OnUpdateAppExit(CCmdUI* pCmdUI) { pCmdUI->Enable(GetMainScene() != NULL); }
