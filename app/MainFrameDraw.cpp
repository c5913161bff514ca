// The main frame's drawing: the layers of one frame in their order, and the
// choice between the system cursor and the device's own.
#include "platform/pch.h"

#include "app/MainFrame.h"

#include "app/settings/CursorManager.h"
#include "app/settings/ScreenFade.h"
#include "battle/SeaBattleOverlay.h"
#include "detailinfo/DetailPanel.h"
#include "engine/device/DX3DDevice.h"
#include "scenes/CoverPicture.h"
#include "script/FlowList.h"
#include "ui/OptionOverlay.h"
#include "ui/command/ImeCandidatePanel.h"
#include "ui/CutInList.h"
#include "ui/SideMenuCursor.h"
#include "ui/StillSprite.h"
#include "ui/command/TipText.h"
#include "ui/WindowManager.h"
#include "world/scene/BaseScene.h"
#include "world/services/BattleServices.h"
#include "world/services/FeatureServices.h"

// The drawing pass of a frame: the application has begun the device frame
// and presents it afterwards, so nothing here clears or presents again.
BOOL CMainFrame::Render()
{
    C3DDevice* device = GetDevice();
    if (device == NULL)
        return TRUE;
    return RenderFrame(device);
}

BOOL CMainFrame::RenderFrame(C3DDevice* device)
{
    if (m_bSceneFailed)
        return TRUE;
    const BOOL hideInterface = IsInterfaceHiddenForScreenshot();
    CDxCursorManager& cursors = GetCursorManager();
    if (m_pScene == NULL) {
        RenderNoScene1(device);
        RenderNoScene2(device);
        RenderNoScene3(device);
        if (!hideInterface)
            RenderNoScene4(device);
    } else {
        if (CBaseScene* scene = GetBaseScene()) {
            cursors.SetCursor(0);
            scene->PreRender(device);
            if (scene->m_bRenderFull && !GetScreenFade().IsBlack() && !GetCoverPicture().IsUp()) {
                scene->BeginRender(device);
                scene->Render(device);
                if (!hideInterface) {
                    DrawBattleOverlay();
                    GetWindowManager()->DrawWindows();
                    GetDetailPanel()->DrawDetailInfo();
                    GetSideMenuCursor()->Render();
                    GetFlowList().DrawCurrentFlow();
                    GetCutInList().DrawCurrent();
                    DrawOptionOverlay();
                    DrawTipText();
                    DrawStillSprite();
                    DrawImeCandidatePanel();
                }
            } else if (scene->m_bRenderPlain) {
                scene->BeginRender(device);
                scene->Render(device);
            } else {
                GetWindowManager()->DrawWindows();
            }
        }
        GetCoverPicture().Render(device);
        std::vector<SOverlayItem> overlay;
        GetScreenFade().Render(&overlay);
        cursors.RenderSoftwareCursor(device);
        if (device != NULL) {
            device->SetDefaultState();
            device->SetDefaultTextureState();
        }
    }
    cursors.UpdateHardwareCursor(device);
    RunScreenshotCapture();
    cursors.SetCursor(5);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Cursor.

BOOL CMainFrame::UpdateCursor()
{
    CDxCursorManager& cursors = GetCursorManager();
    if (cursors.GetCount() == 0 || GetBaseScene() == NULL) {
        ::SetCursor(NULL);
        return TRUE;
    }
    const POINT point = cursors.GetCursorPos(m_hWnd);
    RECT client;
    GetClientRect(&client);
    const BOOL windowed = !GetFrameLayout().bFullScreen;
    C3DDevice* device = GetDevice();
    if (::PtInRect(&client, point)) {
        if (GetMovieWindow() == NULL) {
            ::SetCursor(NULL);
            cursors.ShowCursor(device, TRUE);
        } else {
            cursors.ShowCursor(device, FALSE);
            ::SetCursor(windowed ? GetArrowCursor() : NULL);
        }
    } else {
        cursors.ShowCursor(device, FALSE);
        ::SetCursor(windowed ? ::LoadCursor(NULL, IDC_ARROW) : NULL);
    }
    return TRUE;
}
