// The character selection window of the character select scene: the
// account's characters in a selection panel, the remembered character as a
// figure with a box of its particulars, and the small dialogs of deletion and
// renaming. It sends nothing itself: every request becomes a result value
// that the scene polls and carries out. Every command is about the
// remembered character of the login settings, which the panel keeps in step
// with the selection.
#pragma once

#include "login/dialogs/CharaSelectChild.h"
#include "login/dialogs/CharaDelCheckDialog.h"
#include "login/dialogs/CharaDeleteDialog.h"
#include "login/dialogs/CharaMakeModelChild.h"
#include "login/dialogs/CharaRenameDialog.h"
#include "ui/MessageWindow.h"
#include "ui/MvBaseWindow.h"

class CGameCharacterInfo;

class CCharaSelectDialog : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CCharaSelectDialog)

public:
    enum EResult {
        kResultQuit = 0,
        kResultEnter = 1,
        kResultCreate = 2,
        kResultDelete = 3,
        kResultRename = 4,
        kResultWorldSelect = 5,
        kResultCheckName = 6,
        kResultNone = 7,
    };
    enum {
        kWindowId = 10018,
        kStyle = 0x10,
        kWidth = 864,
        kHeight = 664,
        kPanelId = 10090,
        kDelCheckId = 10091,
        kDeleteId = 10092,
        kPreviewId = 10093,
        kParamId = 10094,
        kRenameId = 10095,
        kErrorId = 10096,
        kQuestionId = 10084,
        kNoticeId = 10086,
    };

    CCharaSelectDialog();
    ~CCharaSelectDialog() override;

    // Result 7, the dialog centred on the desktop.
    BOOL Create();
    // The end of the name check the scene sent for result 6 (1 success,
    // else the server's code); for the rename dialog when it exists.
    void ShowRequestResult(int outcome);

    void OnDestroy() override;
    BOOL Close(int code) override;
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    // No frame.
    void CreateFrameBrush() override {}

    // The figure and particulars of the remembered character, and the title
    // band (5005 empty list, 5003 extra class, else 5002).
    void ShowSelectedCharacter();
    void UpdateTitle();
    // The remembered character in the store's list, or NULL.
    static const CGameCharacterInfo* FindRememberedCharacter();

    int m_nResult;

    CCharaSelectChild& GetPanel() { return m_panel; }
    CCharaMakeModelChild& GetPreview() { return m_preview; }
    CCharaSelectParamDialog& GetParamBox() { return m_param; }
    CYesNoSceneWindow& GetQuestionBox() { return m_question; }
    CConfirmSceneWindow& GetNoticeBox() { return m_notice; }
    CCharaDelCheckDialog& GetDelCheckDialog() { return m_delCheck; }
    CCharaDeleteDialog& GetDeleteDialog() { return m_delete; }
    CCharaRenameDialog& GetRenameDialog() { return m_rename; }
    CConfirmWindow& GetErrorBox() { return m_error; }
    // The text of the title band this dialog last showed.
    UINT GetTitleText() const { return m_nTitleText; }
    // The look records of a list entry.
    static void GetLooks(const CGameCharacterInfo& chara, SCharaLook* look, SCharaEquipLook* equipLook);

private:
    BOOL Ask(UINT textId, PFN_SCENE_BOX_ANSWER callback);
    BOOL ShowNotice(LPCWSTR text, PFN_SCENE_BOX_CLOSED callback);
    void ShowError(UINT textId);
    void CloseError();
    void CloseQuestion(BOOL activate);
    void CloseNotice(BOOL activate);
    // Destroys an open sub-dialog of the same kind, then opens it anew.
    BOOL OpenSubDialog(CMvBaseWindow* dialog, UINT id);
    void CloseSubDialog(CMvBaseWindow* dialog);
    void CheckEntry();
    void OnRenameFirst();
    void OnDelCheckCommand(UINT code);
    void OnDeleteCommand(UINT code);
    void OnRenameCommand(UINT code);

    static void OnQuitAnswer(BOOL yes, void* context);
    static void OnDeleteAnswer(BOOL yes, void* context);
    static void OnEnterAnswer(BOOL yes, void* context);
    static void OnNoticeClosed(void* context);
    static void OnRenameNoticeClosed(void* context);

    CCharaSelectChild m_panel;
    CCharaMakeModelChild m_preview;
    CCharaSelectParamDialog m_param;
    CYesNoSceneWindow m_question;
    CConfirmSceneWindow m_notice;
    CCharaDelCheckDialog m_delCheck;
    CCharaDeleteDialog m_delete;
    CCharaRenameDialog m_rename;
    CConfirmWindow m_error;
    UINT m_nTitleText;
};
