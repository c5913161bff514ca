// The terms of use in a scrolling list with agree and decline. The dialog
// sends nothing: the terms scene polls its result (2 undecided, 0 agreed,
// 1 declined) and acts on it.
#pragma once

#include "login/dialogs/StartupWindow.h"
#include "ui/ListBox.h"
#include "ui/MessageWindow.h"

class ITermsAgreement;

class CLicenseDialog : public CStartupWindow
{
    DECLARE_DYNAMIC(CLicenseDialog)

public:
    enum EResult { kAgreed = 0, kDeclined = 1, kUndecided = 2 };
    enum {
        kWindowId = 10010,
        kStyle = 0x10,
        kListId = 14000,
        kNoticeId = 10072,
        kAgreeId = 12000,
        kDeclineId = 12001,
        kAgreePicture = 3067,
        kDeclinePicture = 3070,
        kListStyle = 0x20068,
    };

    CLicenseDialog();

    // The lines come from the terms record the scene loaded; NULL leaves the
    // list empty.
    BOOL Create(const RECT* rect, ITermsAgreement* terms);
    using CStartupWindow::Create;

    void OnCreate() override;
    // A code other than 0 plays the close sound before the question.
    BOOL Close(int code) override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    void ShowNotice(int messageId);

    int m_nResult;
    // Terms kind 3 asks and then shows a notice; every other kind only asks.
    int m_nTermsKind;

    CMvListBox& GetList() { return m_list; }
    CYesNoWindow& GetConfirmBox() { return m_confirm; }
    CConfirmWindow& GetNoticeBox() { return m_notice; }

private:
    void DestroyNotice();

    CMvListBox m_list;
    CYesNoWindow m_confirm;
    CConfirmWindow m_notice;
    BOOL m_bDeclineConfirmed;
    ITermsAgreement* m_pTerms;
};
