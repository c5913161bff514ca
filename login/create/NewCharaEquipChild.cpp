#include "platform/pch.h"

#include "login/create/NewCharaEquipChild.h"

#include "data/MessageText.h"
#include "data/tables/DataRecords.h"
#include "detailinfo/DetailInfo.h"
#include "detailinfo/DetailPanel.h"
#include "login/select/CharaMakeParam.h"
#include "login/select/CharaSelectData.h"
#include "ui/ButtonSubclasses.h"
#include "ui/DrawPrimitive.h"
#include "ui/DxButton.h"
#include "ui/FlatTile.h"
#include "ui/StillSprite.h"
#include "ui/StillKey.h"
#include "ui/WindowManager.h"
#include "ui/command/TipText.h"
#include "world/GameCore.h"

IMPLEMENT_DYNAMIC(CNewCharaEquipGridChild, CSelectGridChild)
IMPLEMENT_DYNAMIC(CNewCharaEquipSetChild, CMvBaseWindow)
IMPLEMENT_DYNAMIC(CNewCharaEquipChild, CNewCharaChild)

namespace {

const DWORD kWhite = 0xFFFFFFFF;

// The page.
const RECT kPageRect = {66, 148, 520, 532};
const int kPageStyle = 0;
const UINT kPageLayer = 2;
const UINT kHeadingText = 386;
const int kHeadingX = 16, kHeadingY = 16, kHeadingWidth = 304, kHeadingHeight = 20, kHeadingPadding = 16;
const DWORD kHeadingColor = 0xFF000000;
const int kLineX = 344, kLineY = 16, kLineWidth = 4, kLineHeight = 312;
const int kArrowPictureA = 1004, kArrowAX = 328, kArrowAY = 145;
const int kArrowPictureB = 1003, kArrowBX = 328, kArrowBY = 165;
const RECT kGridRect = {16, 40, 320, 328};
const DWORD kGridStyle = 0x200020;
const int kCellWidth = 50, kCellHeight = 50, kCellFrameWidth = 48, kCellFrameHeight = 48;
const RECT kSetRect = {372, 48, 438, 328};
const DWORD kSetStyle = 0x20;

// The slot column.
const int kSlotClasses[CNewCharaEquipSetChild::kSlotCount] = {1, 0, 3, 2};
const int kClassPictureBase = 988;
const UINT kSlotTipBase = 387;
const UINT kFixedTip = 391;
const UINT kFixedTipCategory5 = 392;
const int kFixedIconY = 224;
const UINT kIconLayer = 1;
const int kButtonX = 12, kButtonRise = 4;
const DWORD kSlotButtonStyle = 0x2200000;
const int kSlotFramePicture = 1076;
const int kNoFrame = -1;

// The equipment field that holds items of a class; -1 for classes above 3.
int FieldOfItem(DWORD itemId)
{
    return CCharaMakeParam::GetEquipFieldOfClass(CCharaMakeParam::GetItemClass(itemId));
}

// The 16-bit category of the item's record in the item tables (0 when no
// table knows the item).
int ItemCategory(DWORD itemId)
{
    CGameCore* core = GetGameCore();
    if (core == NULL || itemId == 0)
        return 0;
    CDataBaseObject* record = core->GetTables().m_combinedItemTable.FindRecord(itemId);
    const CDataEquipment* equipment = dynamic_cast<const CDataEquipment*>(record);
    return equipment != NULL ? equipment->m_field1 : 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Grid cells

CNewCharaEquipGridChildItem::CNewCharaEquipGridChildItem(const SNewEquip* equip, DWORD index) : m_pEquip(equip)
{
    static const SPrimDef kPrims[] = {
        {2, 2, 0},
        {0, 0, kPrimMovesPressed | kPrimHitTest},
        {2, 2, 0},
    };
    SetPrims(kPrims, 3);
    SetItemId(index);
}

void CNewCharaEquipGridChildItem::Render(const RECT* cellRect, CDrawPrimitiveLink* link)
{
    if (Place(cellRect, link))
        return;
    CMvDrawLink* draw = dynamic_cast<CMvDrawLink*>(link);
    if (draw == NULL || m_pEquip == NULL)
        return;
    ClearPrims();
    POINT pos;
    GetPrimPos(&pos, 0);
    GetPrim(0).prim = draw->AddSprite(kFramePicture, pos.x, pos.y, kLayer, kWhite);
    SStillKey key;
    GetPrimPos(&pos, 1);
    if (GetItemStillKey(&key, static_cast<int>(m_pEquip->itemId)))
        GetPrim(1).prim = draw->AddStillSpritePtAt(&key, &pos, kLayer, kWhite, 0.0f, 0, 0);
    if (m_pEquip->bEquipped) {
        GetPrimPos(&pos, 2);
        GetPrim(2).prim = draw->AddSprite(kEquippedPicture, pos.x, pos.y, kLayer, kWhite);
    }
}

// ---------------------------------------------------------------------------
// The grid

CNewCharaEquipGridChild::CNewCharaEquipGridChild()
    : CSelectGridChild(kCellWidth, kCellHeight, kCellFrameWidth, kCellFrameHeight)
{
}

void CNewCharaEquipGridChild::Refill(const CNewCharaEquipList& list)
{
    RemoveAllItems();
    m_list = list;
    for (size_t i = 0; i < m_list.size(); ++i)
        AddItem(new CNewCharaEquipGridChildItem(m_list[i], static_cast<DWORD>(i)));
}

void CNewCharaEquipGridChild::OnItemHover(CSelectGridItem* cell)
{
    CDetailPanel* holder = GetDetailInfoHolder();
    const CNewCharaEquipGridChildItem* item = static_cast<CNewCharaEquipGridChildItem*>(cell);
    RECT anchor;
    if (item == NULL || item->GetEquip() == NULL || !item->GetScreenRect(&anchor)) {
        ReleaseDetailInfoIfOwner(holder, &m_detailOwnerKey);
        return;
    }
    const CDetailInfoEquipName::CData data(item->GetEquip()->itemId);
    CreateDetailInfo(holder, CDetailInfoEquipName::kKind, &anchor, &data, &m_detailOwnerKey);
}

// ---------------------------------------------------------------------------
// The slot column

CNewCharaEquipSetChild::CNewCharaEquipSetChild() : m_slotItems(), m_pSlotButtons(), m_pFixedButton(NULL), m_nStep(0)
{
}

CNewCharaEquipSetChild::~CNewCharaEquipSetChild() { DestroyButtons(); }

int CNewCharaEquipSetChild::SlotClass(int slot) { return slot >= 0 && slot < kSlotCount ? kSlotClasses[slot] : -1; }

void CNewCharaEquipSetChild::SetSlotItem(int slot, DWORD itemId)
{
    if (slot >= 0 && slot < kSlotCount)
        m_slotItems[slot] = itemId;
}

DWORD CNewCharaEquipSetChild::GetSlotItem(int slot) const
{
    return slot >= 0 && slot < kSlotCount ? m_slotItems[slot] : 0;
}

CStillShadowLampButton* CNewCharaEquipSetChild::GetSlotButton(int slot) const
{
    return slot >= 0 && slot < kSlotCount ? m_pSlotButtons[slot] : NULL;
}

void CNewCharaEquipSetChild::OnCreate()
{
    CMvBaseWindow::OnCreate();
    const DWORD fixedItem = GetCharaSelectData().GetFixedItem();
    m_nStep = fixedItem != 0 ? kStepWithFixed : kStepWithoutFixed;
    CMvDrawLink* link = GetClientLink();
    if (link == NULL)
        return;
    auto addIcon = [&](int picture, int y, UINT tip) {
        if (CSprite* icon = link->AddSprite(picture, 0, y, kIconLayer, kWhite)) {
            icon->SetId(kIconMark);
            icon->SetUserValue(tip);
            icon->SetHitTestable(TRUE);
        }
    };
    const int category = ItemCategory(fixedItem);
    addIcon(kClassPictureBase + category, kFixedIconY, category == 5 ? kFixedTipCategory5 : kFixedTip);
    for (int i = 0; i < kSlotCount; ++i) {
        const int itemClass = kSlotClasses[i];
        addIcon(kClassPictureBase + (itemClass >= 1 && itemClass <= 3 ? itemClass : 0), m_nStep * i,
                kSlotTipBase + itemClass);
    }
}

void CNewCharaEquipSetChild::OnDestroy()
{
    DestroyButtons();
    CMvBaseWindow::OnDestroy();
}

void CNewCharaEquipSetChild::DestroyButtons()
{
    for (CStillShadowLampButton*& button : m_pSlotButtons) {
        if (button != NULL) {
            button->DestroyWindow();
            delete button;
            button = NULL;
        }
    }
    if (m_pFixedButton != NULL) {
        m_pFixedButton->DestroyWindow();
        delete m_pFixedButton;
        m_pFixedButton = NULL;
    }
}

void CNewCharaEquipSetChild::RebuildButtons()
{
    DestroyButtons();
    if (!IsCreated())
        return;
    for (int i = 0; i < kSlotCount; ++i) {
        SStillKey key;
        const DWORD item = m_slotItems[i];
        int frame = kSlotFramePicture;
        if (item == 0 || !GetItemStillKey(&key, static_cast<int>(item))) {
            GetStillKey900(&key);
            frame = kNoFrame;
        }
        CStillShadowLampButton* button = new CStillShadowLampButton;
        if (!button->CreateAt(kButtonX, m_nStep * i - kButtonRise, kSlotButtonStyle, kSlotButtonId + i, this, &key,
                              frame)) {
            delete button;
            continue;
        }
        button->EnableWindow(item != 0);
        button->ShowWindow(0);
        m_pSlotButtons[i] = button;
    }
    const DWORD fixedItem = GetCharaSelectData().GetFixedItem();
    if (fixedItem == 0)
        return;
    SStillKey key;
    if (!GetItemStillKey(&key, static_cast<int>(fixedItem)))
        GetStillKey900(&key);
    CStillShadowLampButton* button = new CStillShadowLampButton;
    if (!button->CreateAt(kButtonX, kSlotCount * m_nStep - kButtonRise, kSlotButtonStyle, kFixedButtonId, this, &key,
                          kSlotFramePicture)) {
        delete button;
        return;
    }
    button->EnableWindow(FALSE);
    button->ShowWindow(0);
    m_pFixedButton = button;
}

void CNewCharaEquipSetChild::ShowItemDetail(DWORD itemId, const CDxWindow* button)
{
    if (button == NULL)
        return;
    RECT anchor;
    button->GetWindowScreenRect(&anchor);
    const CDetailInfoEquipName::CData data(itemId);
    CreateDetailInfo(GetDetailInfoHolder(), CDetailInfoEquipName::kKind, &anchor, &data, &m_detailOwnerKey);
}

void CNewCharaEquipSetChild::OnCommand(UINT id, UINT code, UINT param)
{
    (void)param;
    CDxWindow* page = GetParent();
    if (page == NULL)
        return;
    if (code == CDxButton::kNoticeLeave) {
        ReleaseDetailInfoIfOwner(GetDetailInfoHolder(), &m_detailOwnerKey);
        return;
    }
    if (id >= kSlotButtonId && id < kSlotButtonId + kSlotCount) {
        const int slot = static_cast<int>(id - kSlotButtonId);
        if (code == CDxButton::kNoticeClick)
            page->PostCommand(GetId(), 0, m_slotItems[slot]);
        else if (code == CDxButton::kNoticeEnter)
            ShowItemDetail(m_slotItems[slot], m_pSlotButtons[slot]);
    } else if (id == kFixedButtonId && code == CDxButton::kNoticeEnter) {
        ShowItemDetail(GetCharaSelectData().GetFixedItem(), m_pFixedButton);
    }
}

void CNewCharaEquipSetChild::Update(DWORD elapsedMs)
{
    CMvBaseWindow::Update(elapsedMs);
    CMvDrawLink* link = GetClientLink();
    if (link == NULL || !IsActive())
        return;
    POINT cursor = CDxWindowManager::GetCursorPoint();
    CDrawPrimitive* hit = link->HitTestScreen(&cursor);
    if (hit == NULL || (hit->GetId() & kIconMark) == 0)
        return;
    RECT anchor;
    hit->GetRect(&anchor);
    ShowTipText(&anchor, GetMessageText(hit->GetUserValue()));
}

// ---------------------------------------------------------------------------
// The page

CNewCharaEquipChild::CNewCharaEquipChild(CCharaMakeParam* record) : CNewCharaChild(record) {}

CNewCharaEquipChild::~CNewCharaEquipChild() { ClearCandidates(); }

BOOL CNewCharaEquipChild::Create(CDxWindow* parent)
{
    return CDxWindow::Create(&kPageRect, kChild, kPageStyle, kWindowId, parent);
}

void CNewCharaEquipChild::ClearCandidates()
{
    for (SNewEquip* e : m_candidates)
        delete e;
    m_candidates.clear();
}

void CNewCharaEquipChild::BuildCandidates()
{
    ClearCandidates();
    if (m_pRecord == NULL)
        return;
    const CCharaSelectData& data = GetCharaSelectData();
    CList<int> ids[4];
    data.GetEquipCandidates2(ids[0], *m_pRecord);
    data.GetEquipCandidates1(ids[1], *m_pRecord);
    data.GetEquipCandidates3(ids[2], *m_pRecord);
    data.GetEquipCandidates4(ids[3], *m_pRecord);
    for (const CList<int>& list : ids) {
        for (POSITION pos = list.GetHeadPosition(); pos != NULL;) {
            const DWORD itemId = static_cast<DWORD>(list.GetNext(pos));
            WORD lookId = 0;
            // An item the look table does not know could not be shown on the
            // preview: it is not offered.
            if (itemId == 0 || !FindItemLookId(itemId, lookId))
                continue;
            m_candidates.push_back(new SNewEquip{FALSE, itemId, lookId});
        }
    }
}

void CNewCharaEquipChild::OnCreate()
{
    if (m_pRecord != NULL)
        m_pRecord->SetEquipItem(CCharaMakeParam::EQUIP_FIXED, GetCharaSelectData().GetFixedItem());
    CNewCharaChild::OnCreate();
    CreateBottomButtons();
    BuildCandidates();
    if (CMvDrawLink* link = GetClientLink()) {
        link->AddIndexLabel(kHeadingX, kHeadingY, kHeadingWidth, kHeadingHeight, kPageLayer, kHeadingText,
                            kHeadingPadding, 0, kHeadingColor, 0);
        link->AddVerticalLine(kLineX, kLineY, kLineWidth, kLineHeight, kPageLayer, kWhite);
        link->AddSprite(kArrowPictureA, kArrowAX, kArrowAY, kPageLayer, kWhite);
        link->AddSprite(kArrowPictureB, kArrowBX, kArrowBY, kPageLayer, kWhite);
    }
    if (m_grid.Create(&kGridRect, kGridStyle, kGridId, this))
        m_grid.ShowWindow(0);
    if (m_set.Create(&kSetRect, kChild, kSetStyle, kSetId, this))
        m_set.ShowWindow(0);
    RefreshSet();
    RefreshGrid();
    Notify(kNotifyRefreshPreview);
}

void CNewCharaEquipChild::OnDestroy()
{
    CNewCharaChild::OnDestroy();
    m_grid.DestroyWindow();
    m_set.DestroyWindow();
}

void CNewCharaEquipChild::RefreshSet()
{
    for (int slot = 0; slot < CNewCharaEquipSetChild::kSlotCount; ++slot) {
        const int field = CCharaMakeParam::GetEquipFieldOfClass(CNewCharaEquipSetChild::SlotClass(slot));
        m_set.SetSlotItem(slot, m_pRecord != NULL ? m_pRecord->GetEquipItem(field) : 0);
    }
    m_set.RebuildButtons();
    ReleaseDetailInfoIfOwner(GetDetailInfoHolder(), &m_detailOwnerKey);
}

void CNewCharaEquipChild::RefreshGrid()
{
    for (SNewEquip* e : m_candidates) {
        e->bEquipped = FALSE;
        for (int field = CCharaMakeParam::EQUIP_CLASS0; field <= CCharaMakeParam::EQUIP_CLASS2; ++field) {
            if (m_pRecord != NULL && m_pRecord->GetEquipItem(field) == e->itemId)
                e->bEquipped = TRUE;
        }
    }
    m_grid.Refill(m_candidates);
}

void CNewCharaEquipChild::ToggleCandidate(DWORD index)
{
    if (index >= m_candidates.size() || m_pRecord == NULL)
        return;
    const SNewEquip* e = m_candidates[index];
    const int field = FieldOfItem(e->itemId);
    if (field >= 0)
        m_pRecord->SetEquipItem(field, e->bEquipped ? 0 : e->itemId);
    RefreshSet();
    RefreshGrid();
    Notify(kNotifyRefreshPreview);
}

void CNewCharaEquipChild::TakeOff(DWORD itemId)
{
    if (itemId == 0 || m_pRecord == NULL)
        return;
    const int field = FieldOfItem(itemId);
    if (field >= 0)
        m_pRecord->SetEquipItem(field, 0);
    RefreshSet();
    RefreshGrid();
    Notify(kNotifyRefreshPreview);
}

void CNewCharaEquipChild::OnCommand(UINT id, UINT code, UINT param)
{
    if (id == kGridId) {
        if (code == CSelectGridChild::kClick)
            ToggleCandidate(param);
        return;
    }
    if (id == kSetId) {
        if (code == 0)
            TakeOff(param);
        return;
    }
    CNewCharaChild::OnCommand(id, code, param);
}
