#include "platform/pch.h"

#include "login/create/NewCharaNationChild.h"

#include "data/tables/DataTables.h"
#include "login/create/NewCharaDialog.h"
#include "login/select/CharaMakeParam.h"
#include "login/select/CharaSelectData.h"
#include "ui/DrawPrimitive.h"
#include "ui/ImageFont.h"
#include "ui/StillSprite.h"
#include "ui/TextBox.h"
#include "world/GameCore.h"

IMPLEMENT_DYNAMIC(CListCharaMekeNation, CListBaseChild)
IMPLEMENT_DYNAMIC(CNewCharaNationChild, CNewCharaChild)

namespace {

const RECT kPageRect = {48, 124, 472, 464};
const RECT kListRect = {16, 40, 258, 192};
const DWORD kListStyle = 0x10060;
const int kTextLeft = 16, kTextTop = 200, kTextRightInset = 16, kTextBottom = 284;
const DWORD kTextBoxStyle = 0x20;
const int kHeadingX = 16, kHeadingY = 16, kHeadingHeight = 20, kHeadingPadding = 16;
const UINT kLayer = 2;
const DWORD kHeadingColor = 0xFF000000;
const DWORD kWhite = 0xFFFFFFFF;
const int kPictureX = 266, kPictureY = 52;
const int kLastPicturedNation = 11;

enum { kPrimIcon, kPrimName, kPrimCount };
const CSelectListItem::SPrimDef kNationPrims[kPrimCount] = {{0, 0, 0}, {30, 0, 0}};

CDataNation* FindNation(int nation)
{
    return GetGameCore()->GetTables().m_nationTable.Find(static_cast<UINT>(nation));
}

}  // namespace

CListCharaMekeNationItem::CListCharaMekeNationItem(BYTE nation)
{
    SetItemId(nation);
    SetPrims(kNationPrims, kPrimCount);
}

void CListCharaMekeNationItem::Render(const RECT* rowRect, CDrawPrimitiveLink* link)
{
    if (Place(rowRect, link))
        return;
    CMvDrawLink* draw = dynamic_cast<CMvDrawLink*>(link);
    if (draw == NULL)
        return;
    ClearPrims();
    const int nation = GetNation();
    const int icon = nation < kIconNations ? kIconImage + nation : kIconImage;
    POINT pos;
    GetPrimPos(&pos, kPrimIcon);
    GetPrim(kPrimIcon).prim = draw->AddSprite(icon, pos.x, pos.y, kLayer, kWhite);
    GetPrimPos(&pos, kPrimName);
    GetPrim(kPrimName).prim = draw->AddTextAt(CNewCharaNationChild::GetNationName(nation), pos, kLayer, kWhite, 0);
}

CListCharaMekeNation::CListCharaMekeNation() : CListBaseChild(kRowHeight), m_nations(10) {}

void CListCharaMekeNation::SetNations(const CList<BYTE>& nations)
{
    RemoveAllItems();
    m_nations.RemoveAll();
    for (POSITION pos = nations.GetHeadPosition(); pos != NULL;) {
        const BYTE nation = nations.GetNext(pos);
        m_nations.AddTail(nation);
        AddItem(new CListCharaMekeNationItem(nation), CListCharaMekeNationItem::kRowWidth);
    }
}

CNewCharaNationChild::CNewCharaNationChild(CCharaMakeParam* record)
    : CNewCharaChild(record), m_nations(10), m_pTextBox(new CMvTextBox)
{
}

CNewCharaNationChild::~CNewCharaNationChild() { delete m_pTextBox; }

CStringW CNewCharaNationChild::GetNationName(int nation)
{
    CDataNation* record = FindNation(nation);
    return record != NULL ? record->GetName() : CStringW();
}

CStringW CNewCharaNationChild::GetNationDescription(int nation)
{
    CDataNation* record = FindNation(nation);
    return record != NULL ? record->GetDescription() : CStringW();
}

int CNewCharaNationChild::GetPictureNumber(int nation)
{
    return nation >= 1 && nation <= kLastPicturedNation ? nation - 1 : 0;
}

BOOL CNewCharaNationChild::Create(CDxWindow* parent)
{
    return CDxWindow::Create(&kPageRect, kChild, 0, kWindowId, parent);
}

void CNewCharaNationChild::OnCreate()
{
    CNewCharaChild::OnCreate();
    CreateBottomButtons();
    const RECT& client = GetClientRect();
    const int w = client.right - client.left;

    const RECT textRect = {kTextLeft, kTextTop, w - kTextRightInset, kTextBottom};
    if (m_pTextBox->Create(&textRect, kTextBoxStyle, kTextBoxId, this))
        m_pTextBox->ShowWindow(2);
    if (m_list.Create(&kListRect, kListStyle, kListId, this))
        m_list.ShowWindow(2);

    GetCharaSelectData().GetNationList(m_nations);
    m_list.SetNations(m_nations);

    BOOL offered = FALSE;
    const int selected =
        SelectOfferedRow(m_list, m_pRecord != NULL, m_pRecord != NULL ? m_pRecord->GetNation() : 0, &offered);
    if (!offered && selected == 0 && m_pRecord != NULL)
        // The record's nation is not offered: the first one is, without its
        // starting skills (the record keeps the earlier nation's).
        m_pRecord->SetNation(static_cast<WORD>(m_list.GetItem(0)->GetItemId()));
    SelectionChanged();

    if (CNewCharaDialog* wizard = dynamic_cast<CNewCharaDialog*>(GetParent()))
        wizard->ShowFaceView(FALSE);
    if (m_pClientLink != NULL)
        m_pClientLink->AddIndexLabel(kHeadingX, kHeadingY, w - 2 * kHeadingX, kHeadingHeight, kLayer, kHeadingText,
                                     kHeadingPadding, 0, kHeadingColor, 0);
}

void CNewCharaNationChild::SelectionChanged()
{
    if (m_pClientLink != NULL)
        m_pClientLink->RemoveByMask(kPictureMark, TRUE);
    CSelectListItem* row = m_list.GetSelectedItem();
    if (row != NULL) {
        const int nation = static_cast<int>(row->GetItemId());
        if (m_pRecord != NULL && nation != m_pRecord->GetNation()) {
            m_pRecord->SetNation(static_cast<WORD>(nation));
            GetCharaSelectData().ApplyNationSkills(*m_pRecord);
        }
        m_pTextBox->SetText(GetNationDescription(nation));
        if (m_pClientLink != NULL) {
            CDrawPrimitive* picture = m_pClientLink->AddStillSprite(kPictureStillSet, 0, GetPictureNumber(nation),
                                                                    kPictureX, kPictureY, kLayer, kWhite, 0.0f, 0, 0);
            if (picture != NULL)
                picture->SetId(kPictureMark);
        }
    } else {
        m_pTextBox->SetText(L"");
    }
    Notify(kNotifyNationChanged);
}

void CNewCharaNationChild::OnCommand(UINT id, UINT code, UINT param)
{
    if (id == kListId) {
        if (code == CListBaseChild::kDoubleClick || code == CListBaseChild::kEnter)
            Notify(kNotifyNext);
        else if (code == CListBaseChild::kSelChange)
            SelectionChanged();
        return;
    }
    CNewCharaChild::OnCommand(id, code, param);
}
