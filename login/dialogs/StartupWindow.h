// The base of the dialogs and panels of the login screens: a white frame,
// picture buttons from the button still set, and one confirmation pattern (a
// yes/no question box with a fixed id that disables the dialog while shown).
#pragma once

#include "ui/MvBaseWindow.h"

class CDxButton;
class CYesNoWindow;

class CStartupWindow : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CStartupWindow)

public:
    enum {
        kNoButtonId = 12000,
        kYesButtonId = 12001,
        kConfirmBoxId = 10066,
        kButtonStyle = 0x100020,
    };

    void CreateFrameBrush() override;

    // Picture p and its hover (p + 1) and pressed (p + 2) pictures; the button
    // takes picture p's size in the button still set (empty when missing).
    CDxButton* CreateButton(int pictureId, UINT id, int x, int y);
    CDxButton* CreateButton(int pictureId, UINT id, POINT pos);
    CDxButton* CreateButtonRightAligned(int pictureId, UINT id, int right, int y);
    CDxButton* CreateButtonRightAligned(int pictureId, UINT id, POINT pos);

    static BOOL IsConfirmBoxId(UINT id) { return id == kConfirmBoxId; }
    // Replaces an open box; the dialog stays disabled while it is shown.
    void ShowConfirmBox(CYesNoWindow* box, int messageId);
    // TRUE for Yes; a code other than 0 or 1 changes nothing.
    BOOL OnConfirmBoxClosed(CYesNoWindow* box, UINT code);

private:
    CDxButton* MakeButton(int pictureId, UINT id, int x, int y, BOOL rightAligned);
};
