#include "platform/pch.h"

#include "login/dialogs/CharaSelectChild.h"

#include <algorithm>

#include "data/LoginSettings.h"
#include "data/MessageText.h"
#include "data/tables/DataTables.h"
#include "login/select/CharaSelectData.h"
#include "login/select/CharaSelectHost.h"
#include "ui/ButtonBrush.h"
#include "ui/DrawPrimitive.h"
#include "ui/DxButton.h"
#include "ui/ImageFont.h"
#include "ui/StillSprite.h"
#include "ui/TextRenderer.h"
#include "ui/WindowManager.h"
#include "ui/command/TipText.h"
#include "world/GameCore.h"
#include "world/map/MvMap.h"

IMPLEMENT_DYNAMIC(CCharaSelectListChild, CListBaseChild)
IMPLEMENT_DYNAMIC(CCharaSelectParamDialog, CMvBaseWindow)
IMPLEMENT_DYNAMIC(CCharaSelectChild, CStartupWindow)

namespace {

typedef SCharaListFields F;

CStringW TextWithNumber(UINT textId, int value)
{
    CParamDigit digit(value);
    return GetMessageText(textId, &digit);
}

CStringW TextWithName(UINT textId, LPCWSTR name)
{
    CParamString text(name);
    return GetMessageText(textId, &text);
}

const DWORD kWhite = 0xFFFFFFFF;
const DWORD kBlack = 0xFF000000;

// Rows.
const CSelectListItem::SPrimDef kRowLayout[5] = {{0, 0, 0}, {53, 7, 0}, {317, 43, 1}, {28, 28, 0}, {53, 27, 0}};
const UINT kRowTextLayer = 10;
const UINT kRowPictureLayer = 12;
const int kNationStillSet = 2;
const int kNationGroup = 99;
const int kNationPictureBase = 501;
const int kExtraMarkPicture = 633;
const DWORD kExtraMarkSubTag = 0x10000001;

// Panel.
const RECT kPanelRect = {68, 196, 472, 524};
const int kPanelButtonPictures[] = {13, 4, 1, 28, 31};
const int kQuitPicture = 13, kWorldSelectPicture = 4, kEnterPicture = 1, kCreatePicture = 28, kDeletePicture = 31;
const int kMargin = 16;
const int kButtonBottom = 40;
const RECT kListRect = {16, 40, 388, 272};
const DWORD kListStyle = 0x10060;
const int kIconRight = 372;
const int kIconStep = 20;
const int kIconY = 18;
const UINT kIconLayer = 3;
const UINT kHeadingLayer = 2;
const UINT kHeadingText = 301;
const int kHeadingY = 16;
const int kHeadingHeight = 20;
const int kHeadingPadding = 16;
const UINT kTipText = 1034;

// The list values in icon order: value 3, 4, 6, 5.
struct SIcon
{
    int valueIndex;  // 0..3 for values 3..6
    int picture;
};
const SIcon kIcons[] = {{0, 632}, {1, 633}, {3, 635}, {2, 634}};

// Particulars.
const UINT kStatusTextA = 5061;
const UINT kStatusTextB = 5057;
const UINT kCountText = 5057;
const UINT kPlaceText = 5058;
const UINT kJobText = 334;
const UINT kLocationText = 1270;
const DWORD kPlainFieldKind = 11;
const int kLineStep = 20;
const int kParamInset = 4;

int ListValue(int index)
{
    const CCharaSelectData& store = GetCharaSelectData();
    switch (index) {
    case 0: return store.GetReplyField3();
    case 1: return store.GetReplyField4();
    case 2: return store.GetReplyField5();
    default: return store.GetReplyField6();
    }
}

BOOL IsGreyed(const CGameCharacterInfo& c)
{
    return F::IsExtraClass(F::ClassValue(c)) && GetCharaSelectData().GetReplyField4() < 0;
}

SIZE PictureSize(int pictureId)
{
    SButtonImages images;
    images.Set(pictureId);
    SIZE size = {0, 0};
    images.GetSize(&size);
    return size;
}

int TextWidth(const CStringW& text)
{
    if (text.IsEmpty())
        return 0;
    RECT r = {0, 0, 0, 0};
    CalcTextRect(text, &r, -1, 0, 0);
    return r.right - r.left;
}

CStringW NationName(BYTE nation)
{
    CGameCore* core = GetGameCore();
    CDataNation* record = core != NULL ? core->GetTables().m_nationTable.Find(nation) : NULL;
    return record != NULL ? record->GetName() : CStringW();
}

CStringW JobName(BYTE job)
{
    CGameCore* core = GetGameCore();
    CDataJob* record = core != NULL ? core->GetTables().m_jobTable.Find(job) : NULL;
    return record != NULL ? record->GetName() : CStringW();
}

}  // namespace

CMvField* SCharaListFields::FindField(DWORD fieldId)
{
    CGameCore* core = GetGameCore();
    return core != NULL ? core->GetMap().GetField(fieldId) : NULL;
}

// --- rows

CCharaSelectListChildItem::CCharaSelectListChildItem(const CGameCharacterInfo* chara) : m_pChara(chara)
{
    SetPrims(kRowLayout, 5);
    SetItemId(chara != NULL ? chara->GetId() : 0);
}

DWORD CCharaSelectListChildItem::GetRowColor(const CGameCharacterInfo* chara)
{
    return chara != NULL && IsGreyed(*chara) ? kGrey : kWhite;
}

void CCharaSelectListChildItem::Render(const RECT* rowRect, CDrawPrimitiveLink* link)
{
    if (Place(rowRect, link))
        return;
    CMvDrawLink* draw = dynamic_cast<CMvDrawLink*>(link);
    if (draw == NULL || m_pChara == NULL)
        return;
    ClearPrims();
    const CGameCharacterInfo& c = *m_pChara;
    const DWORD color = GetRowColor(m_pChara);
    POINT pos;

    GetPrimPos(&pos, kPrimNation);
    GetPrim(kPrimNation).prim = draw->AddStillSpritePt(kNationStillSet, kNationGroup,
                                                       kNationPictureBase + F::Nation(c), &pos, kRowPictureLayer,
                                                       color, 0.0f, 0, 0);
    GetPrimPos(&pos, kPrimName);
    GetPrim(kPrimName).prim = draw->AddTextAt(c.GetName(), pos, kRowTextLayer, color, 0);
    if (F::World(c) != GetCharaSelectData().GetCurrentWorld()) {
        GetPrimPos(&pos, kPrimWorld);
        GetPrim(kPrimWorld).prim = draw->AddTextAt(F::WorldName(c), pos, kRowTextLayer, color, 0);
    }
    GetPrimPos(&pos, kPrimNationName);
    GetPrim(kPrimNationName).prim = draw->AddTextAt(NationName(F::Nation(c)), pos, kRowTextLayer, color, 0);
    m_state &= ~static_cast<DWORD>(kDisabled);
    if (F::IsExtraClass(F::ClassValue(c))) {
        GetPrimPos(&pos, kPrimExtraMark);
        CDrawPrimitive* mark = draw->AddSpriteRect(kExtraMarkPicture, &pos, kRowPictureLayer, color);
        if (mark != NULL) {
            mark->SetId(CCharaSelectChild::kIconTag);
            mark->SetUserValue(kExtraMarkSubTag);
        }
        GetPrim(kPrimExtraMark).prim = mark;
    }
    // The nation name ends at its anchor.
    Place(rowRect, link);
}

// --- list

CCharaSelectListChild::CCharaSelectListChild() : CListBaseChild(kRowHeight) {}

void CCharaSelectListChild::SetCharacters(const CGameCharacterInfoArray& characters)
{
    int scroll[3] = {0, 0, 0};
    GetScrollState(scroll);
    RemoveAllItems();
    m_characters.SetSize(characters.GetSize());
    for (INT_PTR i = 0; i < characters.GetSize(); ++i)
        m_characters[i] = characters[i];
    for (INT_PTR i = 0; i < m_characters.GetSize(); ++i)
        AddItem(new CCharaSelectListChildItem(&m_characters[i]), kRowWidth);
    SetScrollState(scroll);
    UpdateLayout();
}

const CGameCharacterInfo* CCharaSelectListChild::GetCharacter(int row) const
{
    const CCharaSelectListChildItem* item = static_cast<const CCharaSelectListChildItem*>(GetItem(row));
    return item != NULL ? item->GetCharacter() : NULL;
}

// --- particulars

CCharaSelectParamDialog::CCharaSelectParamDialog() : m_nAnchorX(0), m_nAnchorY(0) {}

BOOL CCharaSelectParamDialog::Create(int anchorX, int anchorY, UINT id, CDxWindow* parent)
{
    m_nAnchorX = anchorX;
    m_nAnchorY = anchorY;
    const RECT rect = {anchorX - 4, anchorY - 4, anchorX, anchorY};
    return CDxWindow::Create(&rect, kChild, 0, id, parent);
}

void CCharaSelectParamDialog::SetCharacter(const CGameCharacterInfo* chara)
{
    CMvDrawLink* link = GetClientLink();
    if (link != NULL)
        link->RemoveAll(TRUE);
    if (chara == NULL || link == NULL)
        return;
    const CGameCharacterInfo& c = *chara;

    CStringW s, n, p, j, l;
    switch (F::StatusKind(c)) {
    case 1:
    case 3: s = TextWithNumber(kStatusTextA, F::SecondNumber(c)); break;
    case 2: s = TextWithNumber(kStatusTextB, F::FirstNumber(c)); break;
    default: break;
    }
    if (CMvField* field = F::FindField(F::SecondField(c))) {
        n = TextWithNumber(kCountText, F::FirstNumber(c));
        p = TextWithName(kPlaceText, field->GetDecodedName());
    }
    j = TextWithName(kJobText, JobName(F::Job(c)));
    CMvField* location = F::FindField(F::LocationField(c));
    if (location != NULL && location->GetKind() != kPlainFieldKind)
        l = TextWithName(kLocationText, location->GetDecodedName());

    const int wS = TextWidth(s), wN = TextWidth(n), wP = TextWidth(p), wJ = TextWidth(j), wL = TextWidth(l);
    const int w = std::max(wS, std::max(std::max(wN, std::max(wJ, wL) + 8) + 8, wP) + 8) + 8;
    int y = 0;
    for (const CStringW* line : {&s, &n, &p, &j, &l}) {
        if (line->IsEmpty())
            continue;
        y += kLineStep;
        link->AddTextShadowBottomRight(*line, w - kParamInset, y, 0, kWhite, kBlack, 0);
    }
    const int h = y + kParamInset;
    MoveWindowTo(m_nAnchorX - w, m_nAnchorY - h, w, h);
}

// --- panel

CCharaSelectChild::CCharaSelectChild() : m_nIcons(0) {}

BOOL CCharaSelectChild::Create(UINT id, CDxWindow* parent)
{
    RECT rect = kPanelRect;
    int buttons = 0;
    for (int picture : kPanelButtonPictures)
        buttons += PictureSize(picture).cx;
    const int width = 2 * kMargin + buttons;
    if (width > rect.right - rect.left)
        rect.right = rect.left + width;
    return CDxWindow::Create(&rect, kChild, 0, id, parent);
}

void CCharaSelectChild::OnCreate()
{
    CMvBaseWindow::OnCreate();
    const RECT& r = GetWindowRect();
    const int w = r.right - r.left, h = r.bottom - r.top;

    int right = w - kMargin;
    const struct { int picture; UINT id; } rightRow[] = {
        {kQuitPicture, kQuitId}, {kWorldSelectPicture, kWorldSelectId}, {kEnterPicture, kEnterId}};
    for (const auto& b : rightRow) {
        CreateButtonRightAligned(b.picture, b.id, right, h - kButtonBottom);
        right -= PictureSize(b.picture).cx;
    }
    int left = kMargin;
    const struct { int picture; UINT id; } leftRow[] = {{kCreatePicture, kCreateId}, {kDeletePicture, kDeleteId}};
    for (const auto& b : leftRow) {
        CreateButton(b.picture, b.id, left, h - kButtonBottom);
        left += PictureSize(b.picture).cx;
    }

    m_list.Create(&kListRect, kListStyle, kListId, this);
    m_list.ShowWindow(0);
    m_list.SetCharacters(GetCharaSelectData().GetCharacterList());

    CLoginSettings& settings = GetLoginSettings();
    int row = -1;
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        if (m_list.GetCharacter(i)->GetId() == static_cast<DWORD>(settings.m_lastCharacter)) {
            row = i;
            break;
        }
    }
    if (row < 0 && m_list.GetItemCount() > 0) {
        row = 0;
        settings.m_lastCharacter = static_cast<int>(m_list.GetCharacter(0)->GetId());
    }
    if (row >= 0)
        m_list.SetCurSel(row);
    m_list.EnsureSelVisible();
    UpdateButtons();

    m_nIcons = 0;
    CMvDrawLink* link = GetClientLink();
    for (const SIcon& icon : kIcons) {
        if (ListValue(icon.valueIndex) < 0 || link == NULL)
            continue;
        const POINT pos = {kIconRight - kIconStep * m_nIcons, kIconY};
        CDrawPrimitive* sprite = link->AddSpriteRect(icon.picture, &pos, kIconLayer, kWhite);
        if (sprite != NULL) {
            sprite->SetId(kIconTag);
            sprite->SetUserValue(static_cast<DWORD>(icon.valueIndex));
        }
        ++m_nIcons;
    }
    if (link != NULL)
        link->AddIndexLabel(kMargin, kHeadingY, kIconRight - kIconStep * m_nIcons, kHeadingHeight, kHeadingLayer,
                            kHeadingText, kHeadingPadding, 0, kBlack, 0);
    m_list.SetFocus();
}

void CCharaSelectChild::UpdateButtons()
{
    CLoginSettings& settings = GetLoginSettings();
    settings.m_lastCharacter = 0;
    const CGameCharacterInfo* selected = m_list.GetCharacter(m_list.GetCurSel());
    if (selected != NULL) {
        settings.m_lastCharacter = static_cast<int>(selected->GetId());
        GetCharaSelectHost()->SetSelectedCharaName(selected->GetName());
    }
    const CCharaSelectData& store = GetCharaSelectData();
    if (CDxWindow* b = FindChild(kCreateId))
        b->EnableWindow(store.CanCreateCharacter());
    if (CDxWindow* b = FindChild(kEnterId))
        b->EnableWindow(IsSelectionPlayable() && settings.m_lastCharacter != 0);
    if (CDxWindow* b = FindChild(kDeleteId))
        b->EnableWindow(selected == NULL || F::World(*selected) == store.GetCurrentWorld());
    if (CDxWindow* b = FindChild(kQuitId))
        b->EnableWindow(TRUE);
}

BOOL CCharaSelectChild::IsSelectionPlayable() const
{
    const CSelectListItem* row = m_list.GetSelectedItem();
    if (row == NULL || row->IsDisabled())
        return FALSE;
    const CGameCharacterInfo* c = m_list.GetCharacter(m_list.GetCurSel());
    return c != NULL && !IsGreyed(*c);
}

BOOL CCharaSelectChild::RequestRenameIfNeeded()
{
    const DWORD remembered = static_cast<DWORD>(GetLoginSettings().m_lastCharacter);
    const CGameCharacterInfoArray& list = GetCharaSelectData().GetCharacterList();
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const CGameCharacterInfo& c = list[i];
        if (c.GetId() != 0 && c.GetId() == remembered && (F::Flags(c) & F::kRenameFlag) != 0) {
            SendToParent(kCmdRenameFirst);
            return TRUE;
        }
    }
    return FALSE;
}

void CCharaSelectChild::SendToParent(UINT command)
{
    if (CDxWindow* parent = GetParent())
        parent->SendCommand(GetId(), command, 0);
}

void CCharaSelectChild::TryEnter(BOOL needEnterButton)
{
    if (RequestRenameIfNeeded())
        return;
    if (!IsSelectionPlayable() || GetLoginSettings().m_lastCharacter == 0)
        return;
    if (needEnterButton) {
        CDxWindow* enter = FindChild(kEnterId);
        if (enter == NULL || !enter->IsEnabled())
            return;
    }
    SendToParent(kCmdEnter);
}

void CCharaSelectChild::OnCommand(UINT id, UINT code, UINT param)
{
    (void)param;
    switch (id) {
    case kQuitId:
        if (code == 0)
            SendToParent(kCmdQuit);
        break;
    case kWorldSelectId:
        if (code == 0)
            SendToParent(kCmdWorldSelect);
        break;
    case kCreateId:
        if (code == 0)
            SendToParent(kCmdCreate);
        break;
    case kEnterId:
        // Any press of the enter button asks for the rename first.
        if (RequestRenameIfNeeded() || code != 0)
            break;
        if (IsSelectionPlayable() && GetLoginSettings().m_lastCharacter != 0)
            SendToParent(kCmdEnter);
        break;
    case kDeleteId:
        if (code == 0 && GetLoginSettings().m_lastCharacter != 0 && IsSelectionPlayable())
            SendToParent(kCmdDelete);
        break;
    case kListId:
        if (code == CListBaseChild::kDoubleClick || code == CListBaseChild::kEnter) {
            TryEnter(TRUE);
        } else if (code == CListBaseChild::kSelChange) {
            UpdateButtons();
            SendToParent(kCmdSelChange);
        }
        break;
    default:
        break;
    }
}

void CCharaSelectChild::Update(DWORD elapsedMs)
{
    CMvDrawLink* link = GetClientLink();
    if (IsActive() && link != NULL) {
        POINT pt = CDxWindowManager::GetCursorPoint();
        ScreenToClient(&pt);
        CDrawPrimitive* hit = link->HitTest(&pt);
        if (hit != NULL && (hit->GetId() & kIconTag) != 0 && hit->GetUserValue() <= 3) {
            RECT anchor;
            hit->GetRect(&anchor);
            const int value = ListValue(static_cast<int>(hit->GetUserValue()));
            ShowTipText(&anchor, TextWithNumber(kTipText, value));
        }
    }
    CStartupWindow::Update(elapsedMs);
}
