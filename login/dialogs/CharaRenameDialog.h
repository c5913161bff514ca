// Renaming a character: the new name is checked here (length, width, the
// bad-word and bad-name checkers), then by the server through the selection
// dialog and the scene (code 6), then confirmed by the player (code 0). The
// name travels in the host's new-name string. Codes to the selection dialog,
// all posted: 0 confirmed, 1 refused here, 4 cancelled, 5 too long or too
// wide, 6 please have the server check it.
#pragma once

#include "ui/ButtonSubclasses.h"
#include "ui/FrameEdit.h"
#include "ui/MessageWindow.h"
#include "ui/MvBaseWindow.h"

class CCharaRenameDialog : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CCharaRenameDialog)

public:
    enum ECode { kCodeConfirmed = 0, kCodeRefused = 1, kCodeCancel = 4, kCodeTooLong = 5, kCodeCheck = 6 };
    enum EValid { kValid = 0, kInvalid = 1, kTooLong = 5 };
    enum {
        kStyle = 0x90,
        kEditId = 15000,
        kAcceptId = 12000,
        kCancelId = 12001,
        kCheckId = 12002,
        kConfirmId = 10066,
        kErrorId = 10078,
        kMaxNameLength = 128,
        kMaxNameBytes = 60,
        kMaxNameWidth = 160,
        kHeadingText = 5116,
        kText = 5117,
    };

    CCharaRenameDialog();
    BOOL Create(UINT id, CDxWindow* parent);
    // The server's answer to the name check: -1027 and -1017 refuse it,
    // anything else passes it.
    void OnCheckResult(int outcome);
    // 0 valid, 1 refused by the checkers, 5 too long or too wide.
    static int ValidateName(LPCWSTR name);
    // The bytes of the text in UTF-8; a lone surrogate counts as the three
    // bytes of its replacement character.
    static int GetUtf8Length(LPCWSTR text);

    BOOL Close(int code) override;
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    void CreateFrameBrush() override;

    BOOL IsApproved() const { return m_bApproved; }
    CMvFrameEdit& GetEdit() { return m_edit; }
    CYesNoWindow& GetConfirmBox() { return m_confirm; }
    CConfirmWindow& GetErrorBox() { return m_error; }

private:
    void UpdateButtons();
    void Check();
    void Accept();
    void ShowError(UINT textId);
    void OnErrorClosed();
    void CloseConfirm();
    CStringW GetName() const;

    BOOL m_bApproved;
    CMvFrameEdit m_edit;
    CTextureCacheButton m_cancel;
    CTextureCacheButton m_accept;
    CTextureCacheButton m_check;
    CConfirmWindow m_error;
    CYesNoWindow m_confirm;
};
