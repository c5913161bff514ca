#include "platform/pch.h"

#include "login/dialogs/CharaSelectDialog.h"

#include "data/LoginSettings.h"
#include "data/MessageText.h"
#include "data/SoundEffects.h"
#include "login/select/CharaSelectData.h"
#include "login/select/CharaSelectHost.h"
#include "ui/TitleWindow.h"
#include "ui/WindowManager.h"
#include "world/map/MvField.h"

IMPLEMENT_DYNAMIC(CCharaSelectDialog, CMvBaseWindow)

namespace {

typedef SCharaListFields F;

const POINT kPreviewPos = {482, 72};
const int kParamInsetX = 32;
const int kParamInsetY = 24;
const UINT kTitleEmpty = 5005;
const UINT kTitleExtra = 5003;
const UINT kTitlePlain = 5002;
const UINT kQuitText = 5015;
const UINT kDeleteText = 5010;
const UINT kEnterText = 21601;
const UINT kOtherWorldBusyText = 21607;
const UINT kOtherWorldFieldText = 21725;
const UINT kRenameElsewhereText = 42217;
const UINT kWrongNameText = 5040;
const UINT kCancelledText = 5038;
const UINT kNameRefusedText = 5108;
const UINT kNameTooLongText = 5109;
const DWORD kBlockedFieldKind = 12;
const WORD kCloseSound = 1537;
const int kNoticeMode = 1;
const int kErrorMode = 1;

CCharaSelectDialog* Self(void* context) { return static_cast<CCharaSelectDialog*>(context); }

}  // namespace

CCharaSelectDialog::CCharaSelectDialog() : m_nResult(kResultNone), m_nTitleText(0) {}

CCharaSelectDialog::~CCharaSelectDialog() {}

BOOL CCharaSelectDialog::Create()
{
    m_nResult = kResultNone;
    RECT rect = {0, 0, kWidth, kHeight};
    CMvBaseWindow::CenterRectIn(&rect, FALSE, CDxWindowManager::GetDesktopRoot());
    return CDxWindow::Create(&rect, kTopLevel, kStyle, kWindowId, CDxWindowManager::GetDesktopRoot());
}

void CCharaSelectDialog::OnCreate()
{
    CMvBaseWindow::OnCreate();
    if (m_preview.Create(kPreviewPos, kPreviewId, this))
        m_preview.ShowWindow(0);
    const RECT& preview = m_preview.GetWindowRect();
    const BOOL hasPreview = m_preview.IsCreated();
    const int anchorX = (hasPreview ? preview.right : kPreviewPos.x + CCharaMakeModelChild::kWidth) - kParamInsetX;
    const int anchorY = (hasPreview ? preview.bottom : kPreviewPos.y + CCharaMakeModelChild::kHeight) - kParamInsetY;
    if (m_param.Create(anchorX, anchorY, kParamId, this))
        m_param.ShowWindow(0);
    if (m_panel.Create(kPanelId, this)) {
        m_panel.ShowWindow(0);
        m_panel.SetFocus();
    }
    ShowSelectedCharacter();
    UpdateTitle();
}

void CCharaSelectDialog::OnDestroy()
{
    CMvBaseWindow::OnDestroy();
    HideTitleWindow();
}

const CGameCharacterInfo* CCharaSelectDialog::FindRememberedCharacter()
{
    const DWORD remembered = static_cast<DWORD>(GetLoginSettings().m_lastCharacter);
    const CGameCharacterInfoArray& list = GetCharaSelectData().GetCharacterList();
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].GetId() == remembered)
            return &list[i];
    return NULL;
}

void CCharaSelectDialog::GetLooks(const CGameCharacterInfo& chara, SCharaLook* look, SCharaEquipLook* equipLook)
{
    look->SetFromPacked(chara.GetBodyLook());
    equipLook->Clear();
    for (int i = 0; i < chara.GetEquipmentCount() && i < SCharaEquipLook::kEntries; ++i)
        if (chara.GetEquipmentId(i) != 0)
            equipLook->entries[i].index = chara.GetEquipmentId(i);
}

void CCharaSelectDialog::ShowSelectedCharacter()
{
    const CGameCharacterInfo* chara = FindRememberedCharacter();
    if (chara == NULL) {
        m_preview.SetLook(NULL, NULL);
        m_param.SetCharacter(NULL);
        return;
    }
    SCharaLook look;
    SCharaEquipLook equipLook;
    GetLooks(*chara, &look, &equipLook);
    m_preview.SetLook(&look, &equipLook);
    m_param.SetCharacter(chara);
}

void CCharaSelectDialog::UpdateTitle()
{
    UINT text = kTitlePlain;
    const CGameCharacterInfo* chara = FindRememberedCharacter();
    if (GetCharaSelectData().GetCharacterList().GetSize() == 0)
        text = kTitleEmpty;
    else if (chara != NULL && F::IsExtraClass(F::ClassValue(*chara)))
        text = kTitleExtra;
    m_nTitleText = text;
    ShowTitleWindow(0, text, FALSE);
}

void CCharaSelectDialog::ShowRequestResult(int outcome)
{
    if (!m_rename.IsCreated())
        return;
    m_nResult = kResultNone;
    m_rename.OnCheckResult(outcome);
}

// --- boxes

BOOL CCharaSelectDialog::Ask(UINT textId, PFN_SCENE_BOX_ANSWER callback)
{
    if (m_question.IsCreated())
        m_question.DestroyWindow();
    EnableWindow(TRUE);
    if (!m_question.Create(this, GetMessageText(textId), callback, this, 0))
        return FALSE;
    m_question.ShowWindow(0);
    EnableWindow(FALSE);
    return TRUE;
}

BOOL CCharaSelectDialog::ShowNotice(LPCWSTR text, PFN_SCENE_BOX_CLOSED callback)
{
    if (m_notice.IsCreated())
        m_notice.DestroyWindow();
    EnableWindow(TRUE);
    if (!m_notice.Create(this, text, kNoticeMode, callback, this))
        return FALSE;
    m_notice.ShowWindow(0);
    EnableWindow(FALSE);
    return TRUE;
}

void CCharaSelectDialog::ShowError(UINT textId)
{
    CloseError();
    if (!m_error.Create(kErrorId, this, GetMessageText(textId), kErrorMode))
        return;
    EnableWindow(FALSE);
    m_error.ShowWindow(0);
}

void CCharaSelectDialog::CloseError()
{
    if (!m_error.IsCreated())
        return;
    m_error.DestroyWindow();
    EnableWindow(TRUE);
    Activate();
}

void CCharaSelectDialog::CloseQuestion(BOOL activate)
{
    if (m_question.IsCreated())
        m_question.DestroyWindow();
    EnableWindow(TRUE);
    if (activate)
        Activate();
}

void CCharaSelectDialog::CloseNotice(BOOL activate)
{
    if (m_notice.IsCreated())
        m_notice.DestroyWindow();
    EnableWindow(TRUE);
    if (activate)
        Activate();
}

BOOL CCharaSelectDialog::OpenSubDialog(CMvBaseWindow* dialog, UINT id)
{
    CloseSubDialog(dialog);
    BOOL created = FALSE;
    if (dialog == &m_delCheck)
        created = m_delCheck.Create(id, this);
    else if (dialog == &m_delete)
        created = m_delete.Create(id, this);
    else if (dialog == &m_rename)
        created = m_rename.Create(id, this);
    if (!created)
        return FALSE;
    dialog->ShowWindow(0);
    EnableWindow(FALSE);
    return TRUE;
}

void CCharaSelectDialog::CloseSubDialog(CMvBaseWindow* dialog)
{
    if (dialog->IsCreated())
        dialog->DestroyWindow();
    EnableWindow(TRUE);
    Activate();
}

// --- callbacks

void CCharaSelectDialog::OnQuitAnswer(BOOL yes, void* context)
{
    CCharaSelectDialog* self = Self(context);
    if (yes)
        self->m_nResult = kResultQuit;
    self->CloseQuestion(TRUE);
}

void CCharaSelectDialog::OnDeleteAnswer(BOOL yes, void* context)
{
    CCharaSelectDialog* self = Self(context);
    self->CloseQuestion(FALSE);
    BOOL opened = FALSE;
    if (yes)
        opened = self->OpenSubDialog(&self->m_delCheck, kDelCheckId);
    if (!opened)
        self->Activate();
}

void CCharaSelectDialog::OnEnterAnswer(BOOL yes, void* context)
{
    CCharaSelectDialog* self = Self(context);
    if (yes)
        self->m_nResult = kResultEnter;
    self->CloseQuestion(TRUE);
}

void CCharaSelectDialog::OnNoticeClosed(void* context) { Self(context)->CloseNotice(TRUE); }

void CCharaSelectDialog::OnRenameNoticeClosed(void* context)
{
    CCharaSelectDialog* self = Self(context);
    self->CloseNotice(FALSE);
    // Opened anew: the typed text is gone.
    self->OpenSubDialog(&self->m_rename, kRenameId);
}

// --- commands

BOOL CCharaSelectDialog::Close(int code)
{
    if (code != 0)
        PlaySoundEffect(kCloseSound);
    // Without the question the dialog goes; the scene makes it again.
    if (!Ask(kQuitText, &CCharaSelectDialog::OnQuitAnswer))
        DestroyWindow();
    return TRUE;
}

void CCharaSelectDialog::CheckEntry()
{
    const int previous = m_nResult;
    m_nResult = kResultEnter;
    const CGameCharacterInfo* chara = FindRememberedCharacter();
    if (chara == NULL)
        return;
    const BOOL busy = F::SecondField(*chara) != 0 || F::StatusKind(*chara) != 0;
    if (F::World(*chara) != GetCharaSelectData().GetCurrentWorld()) {
        if (busy) {
            ShowError(kOtherWorldBusyText);
            m_nResult = kResultNone;
            return;
        }
        CMvField* field = F::FindField(F::LocationField(*chara));
        if (field != NULL && field->GetKind() == kBlockedFieldKind) {
            ShowError(kOtherWorldFieldText);
            m_nResult = kResultNone;
        }
        return;
    }
    // The scene keeps waiting until the answer; without the question the
    // entry goes ahead.
    if (busy && Ask(kEnterText, &CCharaSelectDialog::OnEnterAnswer))
        m_nResult = previous;
}

void CCharaSelectDialog::OnRenameFirst()
{
    const CGameCharacterInfo* chara = FindRememberedCharacter();
    if (chara != NULL && F::World(*chara) == GetCharaSelectData().GetCurrentWorld())
        OpenSubDialog(&m_rename, kRenameId);
    else
        ShowError(kRenameElsewhereText);
}

void CCharaSelectDialog::OnDelCheckCommand(UINT code)
{
    switch (code) {
    case CCharaDelCheckDialog::kCodeMatch:
        CloseSubDialog(&m_delCheck);
        OpenSubDialog(&m_delete, kDeleteId);
        break;
    case CCharaDelCheckDialog::kCodeMismatch:
        CloseSubDialog(&m_delCheck);
        ShowNotice(GetMessageText(kWrongNameText), &CCharaSelectDialog::OnNoticeClosed);
        break;
    case CCharaDelCheckDialog::kCodeCancel:
        CloseSubDialog(&m_delCheck);
        break;
    default:
        break;
    }
}

void CCharaSelectDialog::OnDeleteCommand(UINT code)
{
    if (code == CCharaDeleteDialog::kCodeCancel) {
        CloseSubDialog(&m_delete);
        CParamString name(GetCharaSelectHost()->GetSelectedCharaName());
        ShowNotice(GetMessageText(kCancelledText, &name), &CCharaSelectDialog::OnNoticeClosed);
    } else if (code == CCharaDeleteDialog::kCodeTimeUp) {
        CloseSubDialog(&m_delete);
        m_nResult = kResultDelete;
    }
}

void CCharaSelectDialog::OnRenameCommand(UINT code)
{
    switch (code) {
    case CCharaRenameDialog::kCodeConfirmed:
        CloseSubDialog(&m_rename);
        m_nResult = kResultRename;
        break;
    case CCharaRenameDialog::kCodeRefused:
        ShowNotice(GetMessageText(kNameRefusedText), &CCharaSelectDialog::OnRenameNoticeClosed);
        break;
    case CCharaRenameDialog::kCodeCancel:
        CloseSubDialog(&m_rename);
        break;
    case CCharaRenameDialog::kCodeTooLong:
        ShowNotice(GetMessageText(kNameTooLongText), &CCharaSelectDialog::OnRenameNoticeClosed);
        break;
    case CCharaRenameDialog::kCodeCheck:
        m_nResult = kResultCheckName;
        break;
    default:
        break;
    }
}

void CCharaSelectDialog::OnCommand(UINT id, UINT code, UINT param)
{
    switch (id) {
    case kPanelId:
        switch (code) {
        case CCharaSelectChild::kCmdQuit: Close(0); break;
        case CCharaSelectChild::kCmdWorldSelect: m_nResult = kResultWorldSelect; break;
        case CCharaSelectChild::kCmdEnter: CheckEntry(); break;
        case CCharaSelectChild::kCmdCreate: m_nResult = kResultCreate; break;
        case CCharaSelectChild::kCmdDelete: Ask(kDeleteText, &CCharaSelectDialog::OnDeleteAnswer); break;
        case CCharaSelectChild::kCmdSelChange:
            ShowSelectedCharacter();
            UpdateTitle();
            break;
        case CCharaSelectChild::kCmdRenameFirst: OnRenameFirst(); break;
        default: break;
        }
        break;
    case kDelCheckId: OnDelCheckCommand(code); break;
    case kDeleteId: OnDeleteCommand(code); break;
    case kRenameId: OnRenameCommand(code); break;
    case kErrorId:
        if (code == 0)
            CloseError();
        break;
    default:
        CMvBaseWindow::OnCommand(id, code, param);
        break;
    }
}
