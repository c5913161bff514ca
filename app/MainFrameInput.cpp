// The main frame's input: the key lookup's view of the moment, the shortcut
// dispatch by action code, the keyboard and mouse messages with the flow
// notice and cut-ins, and the mouse capture.
#include "platform/pch.h"

#include "app/MainFrame.h"

#include "app/ActionTable.h"
#include "app/MainFrameShared.h"
#include "app/MarivelBaseApp.h"
#include "chat/ChatRoomManager.h"
#include "chat/ChatWindow.h"
#include "data/SoundEffects.h"
#include "scenes/KeyBindings.h"
#include "script/FlowList.h"
#include "ui/CutInList.h"
#include "ui/WindowManager.h"
#include "world/GameCore.h"
#include "world/NaviInfo.h"
#include "world/services/BattleServices.h"
#include "world/services/ChatServices.h"
#include "world/services/FeatureServices.h"
#include "scenes/base/MainScene.h"
#include "world/services/SceneServices.h"
#include "scenes/base/WorldNames.h"

using namespace mainframe;

namespace
{
const WORD kScreenshotSound = 1549;
const WORD kShipHornSound = 877;
const UINT kPostureSit = 3;
const WORD kFlagCommandAnchor = 233;

BOOL FrameIsSeaField()
{
    CMarivelBaseApp* app = BaseApp();
    return app != NULL && app->IsSeaField();
}

BOOL IsPortField()
{
    CMarivelBaseApp* app = BaseApp();
    return app != NULL && app->IsPortField();
}

BOOL IsEventRunning()
{
    CMarivelBaseApp* app = BaseApp();
    return app != NULL && app->IsEventRunning();
}

BOOL FrameIsInSeaBattle()
{
    CGameCore* core = GetGameCore();
    return core != NULL && core->GetSeaBattle().IsInBattle();
}

BOOL IsInLandBattle()
{
    CGameCore* core = GetGameCore();
    return core != NULL && core->GetLandBattle().IsActive();
}

BOOL IsSkillPanelInState2() { return GetOperationManager().GetPartState(COperationManager::kSkillPanel) == 2; }

DWORD PlayerObjectId()
{
    CGameCore* core = GetGameCore();
    if (core != NULL && core->GetPlayer().GetID() != 0)
        return static_cast<DWORD>(core->GetPlayer().GetID());
    return GetPlayerShortcutState().objectId;
}
}  // namespace

// ---------------------------------------------------------------------------
// Keyboard shortcuts.

SKeyLookupState CMainFrame::BuildKeyLookupState()
{
    SKeyLookupState state;
    ZeroMemory(&state, sizeof(state));
    GetModifierKeys(&state.ctrl, &state.shift, &state.alt);
    CMainScene* mainScene = GetMainScene();
    const BOOL otherWindowActive = GetWindowManager()->GetActiveWindow() != NULL && !IsChatWindowActive();
    state.restricted = GetWindowManager()->GetModalWindow() != NULL || mainScene == NULL ||
                       GetCommandController().IsCommandRunning() || IsChatInputFocused() || otherWindowActive;
    state.skillPanelState2 = IsSkillPanelInState2();
    state.seaBattle = FrameIsInSeaBattle();
    state.landBattle = IsInLandBattle();
    state.flowLocked = mainScene != NULL && mainScene->IsFlowLocked();
    return state;
}

void CMainFrame::GetModifierKeys(BOOL* ctrl, BOOL* shift, BOOL* alt)
{
    *ctrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    *shift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    *alt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg)
{
    const UINT message = pMsg->message;
    const BOOL press = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
    const BOOL release = message == WM_KEYUP || message == WM_SYSKEYUP;
    if ((press || release) && (pMsg->lParam & 0xFF) == 1 && GetBaseScene() != NULL && GetMovieWindow() == NULL) {
        const SKeyLookupState state = BuildKeyLookupState();
        const UINT key = static_cast<UINT>(pMsg->wParam);
        const DWORD action = release ? GetKeyUpAction(key, state) : GetKeyDownAction(key, state);
        if (action >= static_cast<DWORD>(kFirstActionCode) && action < static_cast<DWORD>(kActionTableSize)) {
            const BOOL modal = GetWindowManager()->GetModalWindow() != NULL;
            if (DispatchAction(action, modal))
                return TRUE;
        }
    }
    return CMMORPGBaseMainFrame::PreTranslateMessage(pMsg);
}

BOOL CMainFrame::DispatchAction(DWORD action, BOOL modal)
{
    if (const int command = MenuCommandOf(action)) {
        GetCommandController().ExecuteMenuCommand(command, TRUE);
        return TRUE;
    }
    switch (action) {
    case SHORTCUT_SCREENSHOT:
    case SHORTCUT_SCREENSHOT_NO_INTERFACE:
    case SHORTCUT_SCREENSHOT_PRINT:
        if (CanTakeScreenshot()) {
            PlaySoundEffect(kScreenshotSound);
            RequestScreenshot(action == SHORTCUT_SCREENSHOT, action == SHORTCUT_SCREENSHOT_NO_INTERFACE);
        }
        return TRUE;
    case SHORTCUT_SKILL_PANEL_MESSAGE_1:
    case SHORTCUT_SKILL_PANEL_MESSAGE_2:
    case SHORTCUT_SKILL_PANEL_MESSAGE_0:
        if (!modal && !IsEventRunning()) {
            static const int kMessages[] = {1, 2, 0};
            GetOperationManager().SendToParts(COperationManager::kSkillPanel,
                                              kMessages[action - SHORTCUT_SKILL_PANEL_MESSAGE_1], 0);
        }
        return TRUE;
    case SHORTCUT_CHAT_ENTER:
        if (!modal && ChatWindowUsable() && m_pChatWindow->IsEnabled() && m_pChatWindow->CanTakeInput())
            m_pChatWindow->SendCommand(kChatEnterCommand, 0, 1);
        return TRUE;
    case SHORTCUT_SEA_BATTLE_COMMAND_1: case SHORTCUT_SEA_BATTLE_COMMAND_2: case SHORTCUT_SEA_BATTLE_COMMAND_3:
    case SHORTCUT_SEA_BATTLE_COMMAND_4: case SHORTCUT_SEA_BATTLE_COMMAND_5: case SHORTCUT_SEA_BATTLE_COMMAND_6:
    case SHORTCUT_SEA_BATTLE_COMMAND_7:
        if (!FrameIsInSeaBattle())
            return FALSE;
        UseSeaBattleCommand(static_cast<int>(action) - SHORTCUT_SEA_BATTLE_COMMAND_1);
        return TRUE;
    case SHORTCUT_SKILL_SLOT_1: case SHORTCUT_SKILL_SLOT_2: case SHORTCUT_SKILL_SLOT_3: case SHORTCUT_SKILL_SLOT_4:
    case SHORTCUT_SKILL_SLOT_5: case SHORTCUT_SKILL_SLOT_6: case SHORTCUT_SKILL_SLOT_7: case SHORTCUT_SKILL_SLOT_8:
        if (!IsSkillPanelInState2())
            return FALSE;
        GetOperationManager().SendToParts(COperationManager::kSkillPanel, 4,
                                          static_cast<LPARAM>(action - SHORTCUT_SKILL_SLOT_1));
        return TRUE;
    case SHORTCUT_CHAT_CHANNEL_NEXT:
    case SHORTCUT_CHAT_CHANNEL_PREVIOUS:
        if (!modal)
            CycleChatChannel(action == SHORTCUT_CHAT_CHANNEL_NEXT);
        return TRUE;
    case SHORTCUT_CHAT_CHANNEL_0:
    case SHORTCUT_CHAT_CHANNEL_1:
        if (!modal && ChatWindowUsable())
            m_pChatWindow->SetChannel(action == SHORTCUT_CHAT_CHANNEL_0 ? 0 : 1, L"");
        return TRUE;
    case SHORTCUT_CHAT_SHOUT:
    case SHORTCUT_CHAT_NSHOUT:
        if (!modal && ChatWindowUsable()) {
            m_pChatWindow->SetChannel(0, L"");
            m_pChatWindow->SetInputText(action == SHORTCUT_CHAT_SHOUT ? L"/shout " : L"/nshout ");
        }
        return TRUE;
    case SHORTCUT_CHAT_ROOM_1:
    case SHORTCUT_CHAT_ROOM_2:
    case SHORTCUT_CHAT_ROOM_3:
        if (!modal)
            SelectChatRoomChannel(static_cast<int>(action) - SHORTCUT_CHAT_ROOM_1);
        return TRUE;
    case SHORTCUT_CHAT_COMPANY:
        if (!modal && PlayerHasCompany() && ChatWindowUsable())
            m_pChatWindow->SetChannel(5, L"");
        return TRUE;
    case SHORTCUT_CHAT_TARGET_NAME:
        if (!modal) {
            CCommandController& controller = GetCommandController();
            CStringW name = controller.FindTargetCharacter();
            if (!name.IsEmpty()) {
                const DWORD world = controller.GetTargetWorldId();
                if (world != 0 && world != GetWorldNameTable().GetOwnWorldId())
                    name += GetWorldNameTable().GetName2(world);
                StartChatInput(name);
            }
        }
        return TRUE;
    case SHORTCUT_CHAT_RECENT_NAME_1:
    case SHORTCUT_CHAT_RECENT_NAME_2:
    case SHORTCUT_CHAT_RECENT_NAME_3:
        if (!modal) {
            CChatRoomManager& rooms = GetChatRoomManager();
            CRecentNameList& list = action == SHORTCUT_CHAT_RECENT_NAME_1   ? rooms.GetRecentNames()
                                    : action == SHORTCUT_CHAT_RECENT_NAME_2 ? rooms.GetRecentNames2()
                                                                            : rooms.GetRecentNames3();
            const CStringW name = list.GetLatest();
            if (!name.IsEmpty())
                StartChatInput(name);
        }
        return TRUE;
    case SHORTCUT_CHAT_FOCUS:
        if (!modal)
            FocusChatInput();
        return TRUE;
    case SHORTCUT_SIT:
        if (!modal && GetMainScene() != NULL && ChatWindowUsable() && !IsSpecialFieldMode())
            SendPosture(kPostureSit, 1);
        return TRUE;
    case SHORTCUT_CHAT_SCHOOL:
        if (!modal && HasSchool() && ChatWindowUsable())
            m_pChatWindow->SetChannel(6, L"");
        return TRUE;
    case SHORTCUT_USE_ITEM:
        if (!modal && !IsEventRunning()) {
            GetCommandController().ClearPending(TRUE);
            GetCommandController().RequestUseItemFromFrame();
        }
        return TRUE;
    case SHORTCUT_LAND_BATTLE_ESCAPE:
        if (IsInLandBattle())
            GetOperationManager().SendToParts(COperationManager::kLandBattlePanel, 10, 0);
        // Esc still closes the topmost window and reaches the scene.
        return FALSE;
    case SHORTCUT_LAND_BATTLE_KEY_1: case SHORTCUT_LAND_BATTLE_KEY_2:
    case SHORTCUT_LAND_BATTLE_KEY_3: case SHORTCUT_LAND_BATTLE_KEY_4:
        if (!IsInLandBattle())
            return FALSE;
        GetOperationManager().SendToParts(COperationManager::kLandBattlePanel, 8,
                                          static_cast<LPARAM>(action - SHORTCUT_LAND_BATTLE_KEY_1));
        return TRUE;
    case SHORTCUT_LAND_BATTLE_KEY_5: case SHORTCUT_LAND_BATTLE_KEY_6:
    case SHORTCUT_LAND_BATTLE_KEY_7: case SHORTCUT_LAND_BATTLE_KEY_8:
        if (!IsInLandBattle())
            return FALSE;
        GetOperationManager().SendToParts(COperationManager::kLandBattlePanel, 9,
                                          static_cast<LPARAM>(action - SHORTCUT_LAND_BATTLE_KEY_5));
        return TRUE;
    case SHORTCUT_SKILL_PANEL_CTRL_COMMA:
    case SHORTCUT_SKILL_PANEL_CTRL_PERIOD:
        if (!IsSkillPanelInState2())
            return FALSE;
        GetOperationManager().SendToParts(COperationManager::kSkillPanel, 5,
                                          static_cast<LPARAM>(action - SHORTCUT_SKILL_PANEL_CTRL_COMMA));
        return TRUE;
    case SHORTCUT_REQUEST_CHARACTER71:
        if (FrameIsSeaField() && CanRequestCharacter71())
            SendCharacter71();
        return TRUE;
    case SHORTCUT_REQUEST_CHARACTER74:
        if (!FrameIsSeaField() && !IsPortField() && CanRequestCharacter74())
            SendCharacter74();
        return TRUE;
    case SHORTCUT_PENDING_ENTRY_1: case SHORTCUT_PENDING_ENTRY_2:
    case SHORTCUT_PENDING_ENTRY_3: case SHORTCUT_PENDING_ENTRY_4: {
        SPlayerShortcutState& player = GetPlayerShortcutState();
        const DWORD id = player.pendingEntries[action - SHORTCUT_PENDING_ENTRY_1];
        if (id != 0 && SendCharacter65(id) != -1) {
            GetCommandController().CountEntryRequest();
            for (DWORD& entry : player.pendingEntries) {
                if (entry == id)
                    entry = 0;
            }
        }
        return TRUE;
    }
    case SHORTCUT_SHIP_HORN:
        if (FrameIsSeaField() && GetPlayerShortcutState().shipOfKind4) {
            PlayPlayerShipSoundAbove(kShipHornSound);
            SendCharacter112();
        }
        return TRUE;
    case SHORTCUT_STOP_PHONOGRAPH: {
        CGameCore* core = GetGameCore();
        if (core != NULL && core->GetNaviInfo().GetPhonographTrack() != 0) {
            core->GetNaviInfo().ClearPhonographTrack();
            QueueMessageAffair(34011, 3, 0);
        } else {
            QueueMessageAffair(34010, 2, 0);
        }
        return TRUE;
    }
    case SHORTCUT_PLAYER_ACTION199:
        StartPlayerAction199(TRUE);
        return TRUE;
    case SHORTCUT_ANCHOR:
        if (FrameIsSeaField() && !FrameIsInSeaBattle())
            SendFlagCommand(kFlagCommandAnchor, 0, PlayerObjectId());
        return TRUE;
    case SHORTCUT_COMMAND450:
        SendCommand450();
        return TRUE;
    case SHORTCUT_LAND_BATTLE_COMMAND9:
        SendLandBattleCommand9();
        return TRUE;
    default:
        // The hidden SHORTCUT_MENU_45, SHORTCUT_MENU_46 and SHORTCUT_MENU_269 open
        // nothing here; they and the unnamed codes go on to the windows and the scene.
        return FALSE;
    }
}

// ---------------------------------------------------------------------------
// Mouse capture.

void CMainFrame::SetCaptureFlag(DWORD bits)
{
    if ((m_nCaptureFlags & (kCaptureLeft | kCaptureRight)) == 0)
        SetCapture();
    m_nCaptureFlags |= bits;
}

void CMainFrame::ClearCaptureFlag(DWORD bits)
{
    m_nCaptureFlags &= ~bits;
    if ((m_nCaptureFlags & (kCaptureLeft | kCaptureRight)) == 0)
        ::ReleaseCapture();
}

BOOL CMainFrame::IsFlowLocked()
{
    CMainScene* scene = GetMainScene();
    return scene != NULL && scene->IsFlowLocked();
}

void CMainFrame::OnCancelMode()
{
    ClearHeldKeys();
    m_nCaptureFlags = 0;
    ::ReleaseCapture();
    if (m_pScene != NULL)
        m_pScene->OnReleaseCapture();
    Default();
}

// ---------------------------------------------------------------------------
// Keyboard and mouse messages.

void CMainFrame::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const BOOL flowLocked = IsFlowLocked();
    if ((nChar == VK_SPACE || nChar == VK_UP || nChar == VK_DOWN) && flowLocked)
        return;
    if (nChar == VK_ESCAPE) {
        if (flowLocked || GetFlowList().CloseFirstFlow() || GetCutInList().Skip())
            return;
    }
    if (nChar == VK_TAB) {
        if (GetPlayerShortcutState().controlMode == 3)
            return;
        const BOOL firstPress = nRepCnt == 1 && (nFlags & 0x4000) == 0;
        if (firstPress) {
            const BOOL backward = IsShiftTabBackward(::GetFocus() == m_hWnd);
            if (GetWindowManager()->OnTabKey(!backward))
                return;
        }
    }
    if (GetWindowManager()->OnKeyDown(nChar, nRepCnt, nFlags))
        return;
    PressKey(nChar);
    CMMORPGBaseMainFrame::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CMainFrame::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    ReleaseKey(nChar);
    if (GetWindowManager()->OnKeyUp(nChar, nRepCnt, nFlags))
        return;
    CMMORPGBaseMainFrame::OnKeyUp(nChar, nRepCnt, nFlags);
}

void CMainFrame::OnSysKeyDown(UINT nChar, UINT, UINT)
{
    PressKey(nChar);
    Default();
}

void CMainFrame::OnSysKeyUp(UINT nChar, UINT, UINT)
{
    ReleaseKey(nChar);
    Default();
}

void CMainFrame::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!GetWindowManager()->OnChar(nChar, nRepCnt, nFlags))
        Default();
}

void CMainFrame::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetCaptureFlag(kCaptureLeft);
    if (IsFlowLocked())
        return;
    GetFlowList().CloseFirstFlow();
    GetCutInList().OnClick(point.x, point.y);
    if (!GetWindowManager()->OnLButtonDown(nFlags, &point))
        CMMORPGBaseMainFrame::OnLButtonDown(nFlags, point);
}

void CMainFrame::OnLButtonUp(UINT nFlags, CPoint point)
{
    ClearCaptureFlag(kCaptureLeft);
    if (!GetWindowManager()->OnLButtonUp(nFlags, &point))
        CMMORPGBaseMainFrame::OnLButtonUp(nFlags, point);
}

void CMainFrame::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (IsFlowLocked())
        return;
    if (!GetWindowManager()->OnLButtonDblClk(nFlags, &point))
        CMMORPGBaseMainFrame::OnLButtonDblClk(nFlags, point);
}

void CMainFrame::OnRButtonDown(UINT nFlags, CPoint point)
{
    SetCaptureFlag(kCaptureRight);
    if (IsFlowLocked())
        return;
    if (GetFlowList().CloseFirstFlow())
        return;
    if (GetCutInList().OnClick(point.x, point.y))
        return;
    if (!GetWindowManager()->OnRButtonDown(nFlags, &point))
        CMMORPGBaseMainFrame::OnRButtonDown(nFlags, point);
}

void CMainFrame::OnRButtonUp(UINT nFlags, CPoint point)
{
    ClearCaptureFlag(kCaptureRight);
    if (GetWindowManager()->OnRButtonUp(nFlags, &point)) {
        if (CMainScene* scene = GetMainScene())
            scene->EndRightDrag();
        return;
    }
    CMMORPGBaseMainFrame::OnRButtonUp(nFlags, point);
}

void CMainFrame::OnRButtonDblClk(UINT nFlags, CPoint point)
{
    if (IsFlowLocked())
        return;
    if (!GetWindowManager()->OnRButtonDblClk(nFlags, &point))
        CMMORPGBaseMainFrame::OnRButtonDblClk(nFlags, point);
}

void CMainFrame::OnMButtonDown(UINT nFlags, CPoint point)
{
    if (!GetWindowManager()->OnMButtonDown(nFlags, &point))
        CMMORPGBaseMainFrame::OnMButtonDown(nFlags, point);
}

void CMainFrame::OnMButtonUp(UINT nFlags, CPoint point)
{
    if (!GetWindowManager()->OnMButtonUp(nFlags, &point))
        CMMORPGBaseMainFrame::OnMButtonUp(nFlags, point);
}

void CMainFrame::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!GetWindowManager()->OnMouseMove(nFlags, &point))
        CMMORPGBaseMainFrame::OnMouseMove(nFlags, point);
}

BOOL CMainFrame::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt)
{
    if (GetWindowManager()->OnMouseWheel(nFlags, zDelta, &pt))
        return TRUE;
    return CMMORPGBaseMainFrame::OnMouseWheel(nFlags, zDelta, pt);
}
