// The terms step of the login (scene 9). It asks the authentication server
// whether the account still has to agree to the terms; when it has, it shows
// them, sends the agreement on a second connection and records it in the
// profile, then goes on to world select (11). Declining, terms that cannot
// be loaded and a dialog that cannot be made lead back to start select (5).
// A failed exchange is reported but does not stop the login.
#pragma once

#include "login/dialogs/LicenseDialog.h"
#include "login/scenes/PrepareScene.h"

class CLicenseScene : public CPrepareScene
{
    DECLARE_DYNCREATE(CLicenseScene)

public:
    enum EState {
        kStateConnect = 6,
        kStateQuery = 7,
        kStateWaitTerms = 8,
        kStateCloseForTerms = 9,
        kStateWaitClosedForTerms = 10,
        kStateShowTerms = 11,
        kStateWaitPlayer = 12,
        kStateReconnect = 13,
        kStateWaitReconnect = 14,
        kStateSendAgreement = 15,
        kStateWaitAgreement = 16,
        kStateRecord = 17,
        kStateClose = 18,
        kStateWaitClosed = 19,
        kStateIdle = 21,
    };
    // Terms kind 4 goes to the server as 3.
    enum { kTermsKind = 4, kTermsKindCode = 3, kQueryRecord = 12, kAgreementRecord = 13 };

    CLicenseScene();

    BOOL Destroy() override;
    void Enter(int param) override;
    void Leave() override;
    BOOL Update(float seconds) override;

    CLicenseDialog& GetDialog() { return m_dialog; }
    BOOL IsKeptUnrecorded() const { return m_bKeepUnrecorded; }

private:
    BOOL ConnectAuthServer(CStringW& error);
    int CheckConnect(CStringW& error);
    BOOL SendTermsRecord(int record, CStringW& error);
    int CheckReply(int awaited, int waiting, CStringW& error);
    void ShowError(const CStringW& text, PFN_SCENE_BOX_CLOSED onClosed);
    void ShowTerms();
    void DestroyDialog();

    static void OnToTerms(void* scene);
    static void OnToWorldSelect(void* scene);

    BOOL m_bKeepUnrecorded;
    int m_nNextScene;
    CLicenseDialog m_dialog;
    int m_nTermsKind;
};
