// Character select (scene 13), on the game connection the login world scene
// opened. It fetches the account's characters, shows them in the selection
// dialog and carries out the player's choice: create one in the creation
// wizard, delete, rename, the dialog's own name check, back to world or
// start select, or enter the game in the world scene the server's position
// names. Every request is a category-10 message whose outcome the handler
// writes into the character select store; the scene polls it every frame.
#pragma once

#include "login/create/NewCharaDialog.h"
#include "login/create/NewCharaLoginDialog.h"
#include "login/dialogs/CharaSelectDialog.h"
#include "login/scenes/PrepareScene.h"
#include "login/select/CharaMakeParam.h"

class CCharaSelectScene : public CPrepareScene
{
    DECLARE_DYNCREATE(CCharaSelectScene)

public:
    enum EState {
        kStateStart = 0,
        kStateRequestList = 5,
        kStateWaitList = 6,
        kStateShowDialog = 7,
        kStateRequestMakeData = 8,
        kStateWaitMakeData = 9,
        kStateOpenWizard = 10,
        kStateReopenNamePage = 11,
        kStateDialog = 12,
        kStateWizard = 13,
        kStateCreate = 14,
        kStateWaitCreate = 15,
        kStatePrompt = 16,
        kStateDelete = 17,
        kStateWaitDelete = 18,
        kStateEnter = 19,
        kStateWaitEnter = 20,
        kStateFadeOut = 21,
        kStateEnterWorld = 22,
        kStateClose = 23,
        kStateWaitClosed = 24,
        kStateRename = 25,
        kStateWaitRename = 26,
        kStateCheck = 28,
        kStateWaitCheck = 29,
        kStateIdle = 30,
    };

    CCharaSelectScene();

    BOOL Create(C3DDevice* device, CGameMainFrame* frame, int param) override;
    BOOL Destroy() override;
    void Enter(int param) override;
    void Leave() override;
    BOOL Update(float seconds) override;

    CCharaSelectDialog& GetDialog() { return m_dialog; }
    CNewCharaDialog& GetWizard() { return m_wizard; }
    CNewCharaLoginDialog& GetPrompt() { return m_prompt; }
    CYesNoSceneWindow& GetRetryBox() { return m_retryBox; }
    CConfirmSceneWindow& GetConfirmBox() { return m_confirmBox; }
    CCharaMakeParam& GetNewCharacter() { return m_newCharacter; }
    DWORD GetCharacterId() const { return m_dwCharacterId; }
    DWORD GetCharacterWorld() const { return m_dwCharacterWorld; }

private:
    void DestroyDialogs();
    void ShowResult(LPCWSTR text, PFN_SCENE_BOX_CLOSED onClosed);
    void ShowErrorKind(int kind, int number, PFN_SCENE_BOX_CLOSED onClosed);
    void ShowText(UINT textId, PFN_SCENE_BOX_CLOSED onClosed);
    void ShowTextWithNumber(UINT textId, int number, PFN_SCENE_BOX_CLOSED onClosed);
    // TRUE after a time-out question was opened.
    BOOL AskRetry(int kind);
    void PrepareEnter(DWORD id);
    BOOL CanCreate();
    void OpenWizard(BOOL namePage);
    BOOL IsListed(DWORD id) const;
    void UpdateDialog();
    void UpdateWizard();
    void UpdatePrompt();

    static void ToStartSelect(void* scene);
    static void ToList(void* scene);
    static void ToDialog(void* scene);
    static void ToNamePage(void* scene);
    static void ToStart(void* scene);
    static void OnRetryAnswered(BOOL yes, void* scene);

    int m_nResumeState;
    int m_nNextScene;
    DWORD m_dwCharacterId;
    DWORD m_dwCharacterWorld;
    CCharaMakeParam m_newCharacter;
    CCharaSelectDialog m_dialog;
    CNewCharaDialog m_wizard;
    CNewCharaLoginDialog m_prompt;
    CYesNoSceneWindow m_retryBox;
    CConfirmSceneWindow m_confirmBox;
};
