#include "platform/pch.h"

#include "login/create/NewCharaDialog.h"

#include "data/MessageText.h"
#include "data/SoundEffects.h"
#include "login/create/NewCharaAppearChild.h"
#include "login/create/NewCharaEndChild.h"
#include "login/create/NewCharaEquipChild.h"
#include "login/create/NewCharaJobChild.h"
#include "login/create/NewCharaNameChild.h"
#include "login/create/NewCharaNationChild.h"
#include "login/dialogs/CharaMakeModelChild.h"
#include "login/select/CharaMakeParam.h"
#include "ui/DrawPrimitive.h"
#include "ui/MessageWindow.h"
#include "ui/TitleWindow.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CNewCharaDialog, CMvBaseWindow)

namespace {

const WORD kCloseSound = 1537;
const int kTitleImage = 1;
const POINT kPreviewPos = {480, 80};

// Pages in the wizard's order: their window ids and title texts.
const UINT kPageIds[CNewCharaDialog::kPageCount] = {10101, 10103, 10102, 10104, 10100, 10106};
const UINT kPageTitles[CNewCharaDialog::kPageCount] = {5103, 5107, 5106, 5104, 5105, 5101};

// The background: twelve 256-px tiles of still set 10, four to a row.
const int kBackgroundStillSet = 10;
const int kBackgroundTiles = 12;
const int kBackgroundTilesPerRow = 4;
const int kBackgroundTileSize = 256;
const UINT kBackgroundLayer = 2;
const float kFadePerSecond = 2.0f;
const float kNoFade = 2.0f;

}  // namespace

CNewCharaDialog::CNewCharaDialog()
    : m_nPage(kPageCount),
      m_nResult(kResultRunning),
      m_fFade(kNoFade),
      m_nNation(0),
      m_nPreviousNation(0),
      m_pRecord(NULL),
      m_pShownPage(NULL),
      m_pEnlargeFace(new CCharaEnlargeFace),
      m_pPreview(new CCharaMakeModelChild),
      m_pCancelQuestion(new CYesNoWindow)
{
    m_pPages[kPageNation] = new CNewCharaNationChild(NULL);
    m_pPages[kPageAppear] = new CNewCharaAppearChild(NULL);
    m_pPages[kPageJob] = new CNewCharaJobChild(NULL);
    m_pPages[kPageEquip] = new CNewCharaEquipChild(NULL);
    m_pPages[kPageName] = new CNewCharaNameChild(NULL);
    m_pPages[kPageEnd] = new CNewCharaEndChild(NULL);
}

CNewCharaDialog::~CNewCharaDialog()
{
    delete m_pCancelQuestion;
    for (int i = 0; i < kPageCount; ++i)
        delete m_pPages[i];
    delete m_pPreview;
    delete m_pEnlargeFace;
}

BOOL CNewCharaDialog::Open(CCharaMakeParam* record)
{
    m_pRecord = record;
    for (int i = 0; i < kPageCount; ++i)
        m_pPages[i]->SetRecord(record);
    m_nResult = kResultRunning;
    m_nPage = kPageNation;
    m_pShownPage = NULL;
    m_fFade = kNoFade;
    RECT rect = {0, 0, kWidth, kHeight};
    CDxWindow* root = CDxWindowManager::GetDesktopRoot();
    CenterRectIn(&rect, FALSE, root);
    return Create(&rect, kTopLevel, kDialogStyle, kWindowId, root);
}

void CNewCharaDialog::OpenAtPage(int page)
{
    m_nPage = page;
    ShowPage();
}

CNewCharaChild* CNewCharaDialog::GetPageWindow(int page) const
{
    return page >= 0 && page < kPageCount ? m_pPages[page] : NULL;
}

int CNewCharaDialog::GetBackgroundFirst(int nation)
{
    return nation >= 1 && nation <= 11 ? 20 * nation + 20 : 40;
}

void CNewCharaDialog::OnCreate()
{
    CMvBaseWindow::OnCreate();
    if (m_pPreview->Create(kPreviewPos, kPreviewId, this))
        m_pPreview->ShowWindow(2);
    m_pEnlargeFace->Create(kPreviewPos, this);
    ShowPage();
    m_nNation = m_nPreviousNation = m_pRecord != NULL ? m_pRecord->GetNation() : 0;
    RefreshPreview();
}

void CNewCharaDialog::OnDestroy()
{
    CMvBaseWindow::OnDestroy();
    if (m_pPreview->IsCreated())
        m_pPreview->DestroyWindow();
    if (m_pEnlargeFace->IsCreated())
        m_pEnlargeFace->DestroyWindow();
    if (m_pShownPage != NULL && m_pShownPage->IsCreated())
        m_pShownPage->DestroyWindow();
    m_pShownPage = NULL;
    HideTitleWindow();
}

void CNewCharaDialog::Update(DWORD elapsedMs)
{
    StepBackground(static_cast<float>(elapsedMs) * 0.001f);
    CMvBaseWindow::Update(elapsedMs);
}

BOOL CNewCharaDialog::Close(int byUser)
{
    // A page still being built or hidden (the summary after its create
    // button) cannot be cancelled.
    if (byUser && m_pShownPage != NULL && !(m_pShownPage->IsCreated() && m_pShownPage->IsWindowVisible()))
        return TRUE;
    if (byUser)
        PlaySoundEffect(kCloseSound);
    if (m_pCancelQuestion->IsCreated())
        m_pCancelQuestion->DestroyWindow();
    if (!m_pCancelQuestion->Create(kCancelQuestionId, this, GetMessageText(kCancelQuestionText), 0))
        return TRUE;
    m_pCancelQuestion->ShowWindow(0);
    EnableWindow(FALSE);
    RECT screen;
    CDxWindowManager::GetScreenRect(&screen);
    const RECT& r = m_pCancelQuestion->GetWindowRect();
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    m_pCancelQuestion->MoveWindowTo((screen.right - screen.left - w) / 2, (screen.bottom - screen.top - h) / 2, w,
                                    h);
    return TRUE;
}

void CNewCharaDialog::OnCommand(UINT id, UINT code, UINT param)
{
    if (id == kCancelQuestionId) {
        if (code != 0 && code != 1)
            return;
        if (m_pCancelQuestion->IsCreated())
            m_pCancelQuestion->DestroyWindow();
        EnableWindow(TRUE);
        Activate();
        if (code == 0)
            Cancel();
        return;
    }
    BOOL fromPage = id == kEnlargeFaceId;
    for (int i = 0; i < kPageCount; ++i)
        fromPage = fromPage || id == kPageIds[i];
    if (!fromPage)
        return;
    switch (code) {
    case CNewCharaChild::kNotifyCancel:
        Close(TRUE);
        break;
    case CNewCharaChild::kNotifyNext:
        Next();
        break;
    case CNewCharaChild::kNotifyBack:
        Back();
        break;
    case CNewCharaChild::kNotifyNationChanged:
        NationChanged();
        break;
    case CNewCharaChild::kNotifyRefreshPreview:
        RefreshPreview();
        break;
    case CNewCharaChild::kNotifyMotion:
        if (m_pEnlargeFace->IsCreated())
            m_pEnlargeFace->ShowWindow(1);
        m_pPreview->ResetDirection();
        m_pPreview->SetMotion(static_cast<int>(param));
        break;
    case CNewCharaChild::kNotifyFaceView:
        m_pPreview->ShowFaceView(param != 0);
        break;
    case CNewCharaChild::kNotifyAutoRotate:
        m_pPreview->SetAutoRotate(static_cast<int>(param));
        break;
    default:
        break;
    }
}

void CNewCharaDialog::Next()
{
    if (++m_nPage >= kPageCount) {
        m_nResult = kResultFinished;
        m_nPage = kPageCount;
    }
    ShowPage();
}

void CNewCharaDialog::Back()
{
    if (--m_nPage < 0) {
        m_nResult = kResultCancelled;
        m_nPage = kPageCount;
    }
    ShowPage();
}

void CNewCharaDialog::Cancel()
{
    m_nResult = kResultCancelled;
    m_nPage = kPageCount;
    ShowPage();
}

void CNewCharaDialog::NationChanged()
{
    m_nPreviousNation = m_nNation;
    m_nNation = m_pRecord != NULL ? m_pRecord->GetNation() : 0;
    if (m_nNation != m_nPreviousNation)
        m_fFade = 0.0f;
}

void CNewCharaDialog::ShowFaceView(BOOL show) { m_pPreview->ShowFaceView(show); }

void CNewCharaDialog::RefreshPreview()
{
    if (m_nPage == kPageNation || m_pRecord == NULL) {
        m_pPreview->SetLook(NULL, NULL);
        return;
    }
    SCharaLook look;
    SCharaEquipLook equipLook;
    m_pRecord->GetLook(look);
    m_pRecord->GetEquipLook(equipLook);
    m_pPreview->SetLook(&look, &equipLook);
}

void CNewCharaDialog::ShowPage()
{
    if (m_pShownPage != NULL && m_pShownPage->IsCreated())
        m_pShownPage->DestroyWindow();
    m_pShownPage = NULL;
    if (m_nPage < 0 || m_nPage >= kPageCount)
        return;

    CNewCharaChild* page = m_pPages[m_nPage];
    if (m_pEnlargeFace->IsCreated())
        m_pEnlargeFace->ShowWindow(m_nPage == kPageNation ? 1 : 2);
    if (page->Create(this))
        page->ShowWindow(0);
    if (m_nPage != kPageEnd && m_pPreview->IsCreated())
        m_pPreview->ShowWindow(2);
    m_pShownPage = page;
    RefreshPreview();
    ShowTitleWindow(kTitleImage, kPageTitles[m_nPage], TRUE);
}

void CNewCharaDialog::StepBackground(float seconds)
{
    const float before = m_fFade;
    m_fFade = m_fFade + seconds * kFadePerSecond;
    if (m_fFade > 1.0f)
        m_fFade = 1.0f;
    if (m_fFade == before || m_pClientLink == NULL)
        return;
    m_pClientLink->RemoveAll(TRUE);
    const int first = GetBackgroundFirst(m_nNation);
    const int previousFirst = GetBackgroundFirst(m_nPreviousNation);
    const DWORD inAlpha = static_cast<DWORD>(m_fFade * 255.0f);
    const DWORD outAlpha = static_cast<DWORD>((1.0f - m_fFade) * 255.0f);
    for (int i = 0; i < kBackgroundTiles; ++i) {
        const int x = kBackgroundTileSize * (i % kBackgroundTilesPerRow);
        const int y = kBackgroundTileSize * (i / kBackgroundTilesPerRow);
        if (m_nNation != m_nPreviousNation)
            m_pClientLink->AddStillSprite(kBackgroundStillSet, 0, previousFirst + i, x, y, kBackgroundLayer,
                                          0x00FFFFFF | (outAlpha << 24), 0.0f, 0, 0);
        m_pClientLink->AddStillSprite(kBackgroundStillSet, 0, first + i, x, y, kBackgroundLayer,
                                      0x00FFFFFF | (inAlpha << 24), 0.0f, 0, 0);
    }
}
