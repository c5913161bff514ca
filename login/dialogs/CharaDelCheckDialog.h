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
