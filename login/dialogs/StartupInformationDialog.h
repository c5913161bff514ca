// The login server's notice pages, shown one at a time in a scrolling text
// panel with an OK button before the terms. OK moves to the next page; after
// the last one the dialog hides itself and reports closed. The character
// view beside the pages is not part of it yet: the panel shows the pages
// alone.
#pragma once

#include "login/dialogs/StartupWindow.h"
#include "login/dialogs/StatupInfoModelChild.h"
#include "ui/WideString.h"

class CMvTextBox;

// The text panel: one page in a text box and the OK button, which the panel
// hands on to the dialog as its own command.
class CStartupInformationChild : public CStartupWindow
{
    DECLARE_DYNAMIC(CStartupInformationChild)

public:
    enum
    {
        kPanelId = 10090,
        kTextBoxId = 17010,
        kOkButtonId = 12000,
    };

    CStartupInformationChild();
    ~CStartupInformationChild() override;

    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    // Shows the text from its top.
    void SetText(LPCWSTR text);
    const CStringW& GetText() const { return m_strText; }
    CMvTextBox& GetTextBox() { return *m_pTextBox; }

private:
    CStringW m_strText;
    CMvTextBox* m_pTextBox;
};

class CStartupInformationDialog : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CStartupInformationDialog)

public:
    enum
    {
        kWindowId = 10003,
        kWidth = 800,
        kHeight = 600,
        kModelViewId = 10091,
    };

    CStartupInformationDialog();

    // Copies the pages and creates the dialog centred on the screen with the
    // first one; FALSE when it could not be created.
    BOOL Show(const CUStringList& pages);
    void OnCreate() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    // The next page, or (after the last) hidden and closed.
    BOOL Close(int playSound) override;
    void CreateFrameBrush() override {}
    // FALSE when no page is left.
    BOOL ShowNextPage();

    BOOL IsOpen() const { return m_bOpen; }
    void SetOpen(BOOL open) { m_bOpen = open; }
    int GetPagesLeft() const { return m_pages.GetCount(); }
    CStartupInformationChild& GetPanel() { return m_panel; }
    CStatupInfoModelChild& GetModelView() { return m_modelView; }

private:
    BOOL m_bOpen;
    CUStringList m_pages;
    CStartupInformationChild m_panel;
    CStatupInfoModelChild m_modelView;
};
