// The character creation wizard: six pages in a fixed order (nation,
// appearance, job, equipment, name, summary) beside a 3D preview of the
// character, over the chosen nation's background picture, which cross-fades
// when the nation changes. The dialog never sends anything: the character
// select scene reads the result (0 create the character, 1 cancelled) and
// destroys the dialog.
#pragma once

#include "ui/MvBaseWindow.h"

class CCharaEnlargeFace;
class CCharaMakeModelChild;
class CCharaMakeParam;
class CNewCharaChild;
class CYesNoWindow;

class CNewCharaDialog : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CNewCharaDialog)

public:
    enum
    {
        kWindowId = 10019,
        kWidth = 864,
        kHeight = 664,
        kDialogStyle = 0x10,
        kPreviewId = 10090,
        kEnlargeFaceId = 10107,
        kCancelQuestionId = 10066,
        kCancelQuestionText = 5113,
    };

    enum EPage
    {
        kPageNation = 0,
        kPageAppear = 1,
        kPageJob = 2,
        kPageEquip = 3,
        kPageName = 4,
        kPageEnd = 5,
        kPageCount = 6,  // the wizard has ended
    };

    enum EResult
    {
        kResultFinished = 0,
        kResultCancelled = 1,
        kResultRunning = 2,
    };

    CNewCharaDialog();
    ~CNewCharaDialog() override;

    // Opens the wizard on its first page for record, which the caller keeps
    // alive until the dialog is destroyed; FALSE when it could not be made.
    BOOL Open(CCharaMakeParam* record);
    // On an open dialog: shows the given page with the record unchanged.
    void OpenAtPage(int page);

    int GetResult() const { return m_nResult; }
    // The scene puts its undecided value back after acting.
    void SetResult(int result) { m_nResult = result; }
    int GetPage() const { return m_nPage; }
    CCharaMakeParam* GetRecord() const { return m_pRecord; }

    void ShowFaceView(BOOL show);

    void Next();
    void Back();
    void Cancel();
    void NationChanged();
    void RefreshPreview();

    BOOL Close(int byUser) override;
    void CreateFrameBrush() override {}
    void OnCreate() override;
    void OnDestroy() override;
    void OnCommand(UINT id, UINT code, UINT param) override;
    void Update(DWORD elapsedMs) override;

    CNewCharaChild* GetShownPage() const { return m_pShownPage; }
    CNewCharaChild* GetPageWindow(int page) const;
    CCharaMakeModelChild* GetPreview() const { return m_pPreview; }
    CCharaEnlargeFace* GetEnlargeFace() const { return m_pEnlargeFace; }
    CYesNoWindow* GetCancelQuestion() const { return m_pCancelQuestion; }
    float GetFade() const { return m_fFade; }
    int GetNation() const { return m_nNation; }
    int GetPreviousNation() const { return m_nPreviousNation; }

    // The first still number of nation n's twelve background tiles.
    static int GetBackgroundFirst(int nation);

private:
    CNewCharaDialog(const CNewCharaDialog&);
    CNewCharaDialog& operator=(const CNewCharaDialog&);

    void ShowPage();
    void StepBackground(float seconds);

    int m_nPage;
    int m_nResult;
    float m_fFade;
    int m_nNation;
    int m_nPreviousNation;
    CCharaMakeParam* m_pRecord;
    CNewCharaChild* m_pShownPage;
    CNewCharaChild* m_pPages[kPageCount];
    CCharaEnlargeFace* m_pEnlargeFace;
    CCharaMakeModelChild* m_pPreview;
    CYesNoWindow* m_pCancelQuestion;
};
