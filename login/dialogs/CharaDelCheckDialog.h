// The first step of deleting a character: the player types the character's
// name, and only the exact name (letter case included) lets the deletion go
// on. Reports to the selection dialog by posted codes: 0 the name matches,
// 1 it differs, 2 cancelled.
#pragma once

#include "ui/ButtonSubclasses.h"
#include "ui/FrameEdit.h"
#include "ui/MvBaseWindow.h"

// The pictures p, p + 1 and p + 2 of the button still set, sized from p,
// with the bottom edge at bottom and the right edge at right (or, for a
// negative right, the left edge at left); created shown.
BOOL CreateCharaDialogButton(CTextureCacheButton& button, int picture, UINT id, CDxWindow* parent, int left,
                             int right, int bottom);

// The layout the two name dialogs share: a window as wide as its text (at
// least 176 px) plus margins, centred on the desktop; a heading band, the
// text, the name box under it (id 15000, focused) and the cancel (12001) and
// accept (12000) buttons in the bottom right corner.
void GetNameDialogRect(UINT textId, RECT* out);
void LayOutNameDialog(CMvBaseWindow& dialog, UINT headingText, UINT textId, CMvFrameEdit& edit,
                      CTextureCacheButton& cancel, CTextureCacheButton& accept);
// The margin round the name dialogs' content.
const int kNameDialogMargin = 16;

class CCharaDelCheckDialog : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CCharaDelCheckDialog)

public:
    enum ECode { kCodeMatch = 0, kCodeMismatch = 1, kCodeCancel = 2 };
    enum {
        kStyle = 0x90,
        kEditId = 15000,
        kAcceptId = 12000,
        kCancelId = 12001,
        kMaxNameLength = 128,
        kHeadingText = 5059,
        kText = 5039,
    };

    CCharaDelCheckDialog();
    BOOL Create(UINT id, CDxWindow* parent);

    BOOL Close(int code) override;
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    void CreateFrameBrush() override;

    CMvFrameEdit& GetEdit() { return m_edit; }

private:
    void UpdateButtons();
    void Accept();

    CMvFrameEdit m_edit;
    CTextureCacheButton m_cancel;
    CTextureCacheButton m_accept;
};
