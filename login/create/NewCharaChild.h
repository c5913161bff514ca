// The base of the creation wizard's pages: the record being edited (owned by
// the character select scene), an error box, the three bottom buttons and the
// notifications a page posts to the wizard with its own id.
#pragma once

#include "login/dialogs/StartupWindow.h"
#include "ui/command/SelectionList.h"

class CCharaMakeParam;
class CConfirmWindow;

class CNewCharaChild : public CStartupWindow
{
    DECLARE_DYNAMIC(CNewCharaChild)

public:
    enum
    {
        kErrorBoxId = 10078,
        kCancelButtonId = 12000,
        kNextButtonId = 12001,
        kBackButtonId = 12002,
        kCancelPicture = 13,
        kNextPicture = 10,
        kEndPicture = 34,
        kBackPicture = 7,
    };

    // What a page asks of the wizard: PostCommand(page id, code, param).
    enum ENotify
    {
        kNotifyCancel = 0,
        kNotifyNext = 1,
        kNotifyBack = 2,
        kNotifyNothing = 3,
        kNotifyNationChanged = 4,
        kNotifyRefreshPreview = 5,
        kNotifyMotion = 6,
        kNotifyFaceView = 7,
        kNotifyAutoRotate = 8,
    };

    explicit CNewCharaChild(CCharaMakeParam* record);
    ~CNewCharaChild() override;

    // The page's own creation inside the wizard; FALSE when it could not be
    // made. Every page gives its place, size and id.
    virtual BOOL Create(CDxWindow* parent);
    using CStartupWindow::Create;

    CCharaMakeParam* GetRecord() const { return m_pRecord; }
    void SetRecord(CCharaMakeParam* record) { m_pRecord = record; }

    // Cancel, next and back, right-aligned along the bottom edge; the summary
    // page gives its own next picture.
    void CreateBottomButtons(int nextPicture = kNextPicture);
    // The narrowest page that holds the three buttons.
    static int GetMinimumWidth(int nextPicture = kNextPicture);

    // The error box over the page, which stays disabled while it is shown.
    void ShowError(int textId);
    CConfirmWindow* GetErrorBox() const { return m_pErrorBox; }
    BOOL IsErrorShown() const;

    // Posts code and param to the wizard under the page's id.
    void Notify(UINT code, UINT param = 0);

    // The bottom buttons become notifications 0 to 2 and the error box
    // closes; pages with other buttons catch them first.
    void OnCommand(UINT id, UINT code, UINT param) override;
    void OnDestroy() override;

protected:
    // Selects and shows the list row whose item id is `id` (a page's record
    // value); when no row has it, or without a record (`hasRecord` FALSE),
    // the first row. Returns the selected row (-1 for an empty list) and
    // whether the record's value was offered.
    static int SelectOfferedRow(CListBaseChild& list, BOOL hasRecord, DWORD id, BOOL* offered);

    // TRUE when id and code were a bottom button's press, now posted.
    BOOL NotifyBottomButton(UINT id, UINT code);

    CCharaMakeParam* m_pRecord;
    CConfirmWindow* m_pErrorBox;
};
