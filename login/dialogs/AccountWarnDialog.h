// The notices the login scenes show when the server reports a condition of
// the player's game account. Each shows one message text over a row of two or
// three picture buttons; a button sets the notice's result, which the owning
// scene polls. Only a confirmed first button hides a notice: every other
// result leaves it shown until the scene removes it.
#pragma once

#include "login/dialogs/StartupWindow.h"
#include "ui/MessageWindow.h"

class CAccountInfo;

class CAccountWarnDialog : public CStartupWindow
{
    DECLARE_DYNAMIC(CAccountWarnDialog)

public:
    enum {
        kFirstButtonId = 12000,
        kSecondButtonId = 12001,
        kThirdButtonId = 12002,
        kMaxButtons = 3,
        kOpenSound = 1540,
        kConfirmText = 5015,
    };

    // The text's bounds grown by 32 x 48, at least as wide as the button row
    // plus 32, and taller by the tallest picture.
    static void CalcSize(RECT* out, LPCWSTR text, const int* pictureIds, int count);
    // 12000, 12001, ... from the right edge leftwards, on the bottom row.
    void CreateButtons(const int* pictureIds, int count);

protected:
    // The shared creation: sound, size, centre on the desktop, create.
    BOOL CreateNotice(UINT windowId, LPCWSTR text, const int* pictureIds, int count);
    // The shared layout: buttons, then the text.
    void LayOut(LPCWSTR text, const int* pictureIds, int count);
};

class CAccountLimitDialog : public CAccountWarnDialog
{
    DECLARE_DYNAMIC(CAccountLimitDialog)

public:
    enum { kWindowId = 10012, kText = 5028 };

    CAccountLimitDialog();
    BOOL Create(CAccountInfo* account);
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;

    CAccountInfo* m_pAccount;
    int m_nResult;
};

class CAccountNoneDialog : public CAccountWarnDialog
{
    DECLARE_DYNAMIC(CAccountNoneDialog)

public:
    enum { kWindowId = 10013, kText = 5021 };

    CAccountNoneDialog();
    BOOL Create();
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    CYesNoWindow& GetConfirmBox() { return m_confirm; }

    int m_nResult;

private:
    CYesNoWindow m_confirm;
};

class CAccountStopDialog : public CAccountWarnDialog
{
    DECLARE_DYNAMIC(CAccountStopDialog)

public:
    enum { kWindowId = 10014, kDefaultText = 5022 };

    CAccountStopDialog();
    BOOL Create() { return Create(kDefaultText); }
    BOOL Create(int messageId);
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    int GetMessageId() const { return m_nMessageId; }

    int m_nResult;

private:
    int m_nMessageId;
    // Never shown: the stop notice asks nothing.
    CYesNoWindow m_confirm;
};

class CAccountOverDialog : public CAccountWarnDialog
{
    DECLARE_DYNAMIC(CAccountOverDialog)

public:
    enum { kWindowId = 10015, kText = 5024 };

    CAccountOverDialog();
    BOOL Create(CAccountInfo* account);
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    CYesNoWindow& GetConfirmBox() { return m_confirm; }

    CAccountInfo* m_pAccount;
    int m_nResult;

private:
    CYesNoWindow m_confirm;
};

class CAccountNcfDialog : public CAccountWarnDialog
{
    DECLARE_DYNAMIC(CAccountNcfDialog)

public:
    enum { kWindowId = 10016, kText = 5031 };

    CAccountNcfDialog();
    BOOL Create();
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    CYesNoWindow& GetConfirmBox() { return m_confirm; }

    int m_nResult;

private:
    CYesNoWindow m_confirm;
};
