#include "platform/pch.h"

#include "login/dialogs/StartupWindow.h"

#include "data/MessageText.h"
#include "login/dialogs/SceneBoxes.h"
#include "ui/ButtonBrush.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CStartupWindow, CMvBaseWindow)

namespace {

const int kFrameStyle = 9;
const DWORD kFrameColor = 0xFFFFFFFF;

// Picture p on every face, then its hover and pressed pictures.
SButtonImages ButtonPictures(int pictureId)
{
    SButtonImages images;
    images.Set(pictureId);
    images.ids[1] = pictureId + 1;
    images.ids[2] = pictureId + 2;
    return images;
}

}  // namespace

void CStartupWindow::CreateFrameBrush() { CreateFrameBrushStyle(kFrameStyle, kFrameColor); }

CDxButton* CStartupWindow::MakeButton(int pictureId, UINT id, int x, int y, BOOL rightAligned)
{
    const SButtonImages images = ButtonPictures(pictureId);
    POINT pos = {x, y};
    if (rightAligned) {
        SIZE size = {0, 0};
        images.GetSize(&size);
        pos.x = x - size.cx;
    }
    return AddTextureCacheButton(&pos, kButtonStyle, id, this, &images, 0);
}

CDxButton* CStartupWindow::CreateButton(int pictureId, UINT id, int x, int y)
{
    return MakeButton(pictureId, id, x, y, FALSE);
}

CDxButton* CStartupWindow::CreateButton(int pictureId, UINT id, POINT pos)
{
    return MakeButton(pictureId, id, pos.x, pos.y, FALSE);
}

CDxButton* CStartupWindow::CreateButtonRightAligned(int pictureId, UINT id, int right, int y)
{
    return MakeButton(pictureId, id, right, y, TRUE);
}

CDxButton* CStartupWindow::CreateButtonRightAligned(int pictureId, UINT id, POINT pos)
{
    return MakeButton(pictureId, id, pos.x, pos.y, TRUE);
}

void CStartupWindow::ShowConfirmBox(CYesNoWindow* box, int messageId)
{
    if (box == NULL)
        return;
    if (box->IsCreated())
        box->DestroyWindow();
    if (!box->Create(kConfirmBoxId, this, GetMessageText(static_cast<UINT>(messageId)), 0))
        return;
    box->ShowWindow(0);
    EnableWindow(FALSE);
    RECT screen;
    CDxWindowManager::GetScreenRect(&screen);
    const RECT& r = box->GetWindowRect();
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    box->MoveWindowTo((screen.right - screen.left - w) / 2, (screen.bottom - screen.top - h) / 2, w, h);
}

BOOL CStartupWindow::OnConfirmBoxClosed(CYesNoWindow* box, UINT code)
{
    if (code != 0 && code != 1)
        return FALSE;
    if (box != NULL && box->IsCreated()) {
        box->DestroyWindow();
        EnableWindow(TRUE);
        Activate();
    }
    return code == 0;
}
