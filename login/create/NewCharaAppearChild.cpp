#include "platform/pch.h"

#include "login/create/NewCharaAppearChild.h"

#include "login/select/CharaSelectData.h"
#include "ui/DrawPrimitive.h"
#include "ui/WindowManager.h"

IMPLEMENT_DYNAMIC(CAppearSelect, CNewCharaChild)
IMPLEMENT_DYNAMIC(CNewCharaAppearChild, CNewCharaChild)

namespace {

const UINT kCaptionTexts[CAppearSelect::kPickerCount] = {405, 408, 406, 407, 409};
const int kCaptionX = 16, kCaptionTop = 16, kRowStep = 30;
const int kPickerDx = 19, kPickerTop = 10;
const int kCaptionPadding = 16;
const int kPanelMargin = 32;
const UINT kCaptionLayer = 2;
const DWORD kClipStyle = 0x20;
const int kPageWidth = 800, kPageHeight = 600, kPageCut = 300;
const RECT kBodyViewRect = {4, 40, 516, 323};
const RECT kPanelRect = {40, 320, 374, 532};

// The filtered lists may hold fewer entries than a picker has cells.
CStyleParamArray Counted(int count)
{
    CStyleParamArray row;
    for (int i = 0; i < count; ++i)
        row.push_back(i);
    return row;
}

CStyleParamArray Colors(const CList<CCharaMakeColor>& colors)
{
    CStyleParamArray row;
    for (POSITION pos = colors.GetHeadPosition(); pos != NULL;)
        row.push_back(CAppearSelect::ColorCell(colors.GetNext(pos).color1));
    return row;
}

void ClearEquipment(CCharaMakeParam& record)
{
    for (int i = 0; i < CCharaMakeParam::kEquipFields; ++i)
        record.SetEquipItem(i, 0);
}

}  // namespace

CAppearSelect::CAppearSelect(CCharaMakeParam* record) : CNewCharaChild(record) {}

CStyleSelectChild& CAppearSelect::GetPicker(int picker)
{
    switch (picker) {
    case kPickerPartB:
        return m_partB;
    case kPickerColorA:
        return m_colorA;
    case kPickerColorB:
        return m_colorB;
    case kPickerPartAVariant:
        return m_partAVariant;
    default:
        return m_partAType;
    }
}

CStyleParamLink CAppearSelect::BuildPickerCells(int picker)
{
    const CCharaSelectData& data = GetCharaSelectData();
    CStyleParamLink cells(1);
    CList<CCharaMakeColor> colors(10);
    switch (picker) {
    case kPickerPartAType:
        cells[0] = Counted(data.GetPartATypeCount());
        break;
    case kPickerPartB:
        cells[0] = Counted(data.GetPartBMaxCount());
        break;
    case kPickerColorA:
        data.GetColorListA(colors);
        cells[0] = Colors(colors);
        break;
    case kPickerColorB:
        data.GetColorListB(colors);
        cells[0] = Colors(colors);
        break;
    case kPickerPartAVariant:
        cells[0] = Counted(data.GetPartAVariantMaxCount());
        break;
    default:
        break;
    }
    return cells;
}

void CAppearSelect::OnCreate()
{
    CNewCharaChild::OnCreate();
    SIndexLabelItem captions[kPickerCount];
    for (int i = 0; i < kPickerCount; ++i)
        captions[i] = SIndexLabelItem{kCaptionX, kCaptionTop + kRowStep * i, static_cast<int>(kCaptionTexts[i]), 0};
    const int w = CMvDrawLink::MeasureIndexLabels(captions, kPickerCount, 0, kCaptionPadding);

    RECT rect = GetWindowRect();
    rect.right = rect.left + kBaseWidth + w;
    MoveWindow(&rect);
    if (m_pClientLink != NULL)
        m_pClientLink->AddIndexLabels(captions, kPickerCount, 0, kCaptionLayer, kCaptionPadding, 0);

    const CCharaSelectData& data = GetCharaSelectData();
    int widest = 0;
    for (int i = 0; i < kPickerCount; ++i) {
        CStyleSelectChild& picker = GetPicker(i);
        const CStyleParamLink cells = BuildPickerCells(i);
        const POINT pos = {w + kPickerDx, kPickerTop + kRowStep * i};
        if (!picker.Create(&pos, &cells, kFirstPickerId + i, this))
            continue;
        picker.ShowWindow(2);
        const RECT& r = picker.GetWindowRect();
        if (r.right - r.left > widest)
            widest = r.right - r.left;
        if (m_pRecord == NULL)
            continue;
        switch (i) {
        case kPickerPartAType:
            picker.SetSelection(m_pRecord->GetPartATypeIndex());
            break;
        case kPickerPartB:
            picker.SetSelection(m_pRecord->GetPartBIndex());
            break;
        case kPickerColorA:
            picker.SetSelection(ColorCell(data.GetColorA(*m_pRecord).color1));
            break;
        case kPickerColorB:
            picker.SetSelection(ColorCell(data.GetColorB(*m_pRecord).color1));
            break;
        default:
            picker.SetSelection(m_pRecord->GetPartAVariantIndex());
            break;
        }
    }
    const RECT& now = GetWindowRect();
    if (now.right - now.left < w + kPanelMargin + widest) {
        rect = now;
        rect.right = rect.left + w + kPanelMargin + widest;
        MoveWindow(&rect);
    }
    CreateBottomButtons();
}

void CAppearSelect::OnCommand(UINT id, UINT code, UINT param)
{
    if (code == 0 && id >= kCancelButtonId && id <= kBackButtonId) {
        if (GetParent() != NULL)
            GetParent()->SendCommand(kPanelId, id - kCancelButtonId, 0);
        return;
    }
    if (code == 0 && id >= static_cast<UINT>(kFirstPickerId) && id < static_cast<UINT>(kFirstPickerId + kPickerCount)) {
        const BYTE index = static_cast<BYTE>(param & 0xFFFF);
        if (m_pRecord != NULL) {
            switch (id - kFirstPickerId) {
            case kPickerPartAType:
                m_pRecord->SetPartATypeIndex(index);
                break;
            case kPickerPartB:
                m_pRecord->SetPartBIndex(index);
                break;
            case kPickerColorA:
                m_pRecord->SetColorAIndex(index);
                break;
            case kPickerColorB:
                m_pRecord->SetColorBIndex(index);
                break;
            default:
                m_pRecord->SetPartAVariantIndex(index);
                break;
            }
        }
        if (GetParent() != NULL)
            GetParent()->SendCommand(kPanelId, kChangedCode, 0);
        return;
    }
    CNewCharaChild::OnCommand(id, code, param);
}

void CAppearSelect::OnDestroy() { CNewCharaChild::OnDestroy(); }

CNewCharaAppearChild::CNewCharaAppearChild(CCharaMakeParam* record)
    : CNewCharaChild(record), m_panel(record), m_bodyRecords(10)
{
}

void CNewCharaAppearChild::ShareChoices()
{
    if (m_pRecord == NULL)
        return;
    for (POSITION pos = m_bodyRecords.GetHeadPosition(); pos != NULL;) {
        CCharaMakeParam& body = m_bodyRecords.GetNext(pos);
        body.SetPartBIndex(m_pRecord->GetPartBIndex());
        body.SetPartATypeIndex(m_pRecord->GetPartATypeIndex());
        body.SetPartAVariantIndex(m_pRecord->GetPartAVariantIndex());
        body.SetColorAIndex(m_pRecord->GetColorAIndex());
        body.SetColorBIndex(m_pRecord->GetColorBIndex());
    }
}

BOOL CNewCharaAppearChild::Create(CDxWindow* parent)
{
    m_panel.SetRecord(m_pRecord);
    const CCharaSelectData& data = GetCharaSelectData();
    CList<CCharaMakeStyle> styles(10);
    data.GetStyleList(styles);
    m_bodyRecords.RemoveAll();
    for (int i = 0; i < static_cast<int>(styles.GetCount()); ++i) {
        CCharaMakeParam body;
        data.InitMakeParam(body);
        body.SetStyleIndex(static_cast<BYTE>(i));
        m_bodyRecords.AddTail(body);
    }
    if (CDxWindowManager::GetFocus() != &m_bodyView)
        ShareChoices();
    for (POSITION pos = m_bodyRecords.GetHeadPosition(); pos != NULL;)
        ClearEquipment(m_bodyRecords.GetNext(pos));

    // The body type decides which equipment fits: a change of style keeps
    // what was chosen only within the same body type.
    m_saved = CCharaMakeParam();
    if (m_pRecord != NULL) {
        m_saved.SetStyleIndex(m_pRecord->GetStyleIndex());
        for (int i = 0; i < CCharaMakeParam::kEquipFields; ++i)
            m_saved.SetEquipItem(i, m_pRecord->GetEquipItem(i));
    }

    RECT rect = {0, 0, kPageWidth, kPageHeight};
    CenterRectIn(&rect, TRUE, parent);
    rect.right -= kPageCut;
    return CDxWindow::Create(&rect, kChild, 0, kWindowId, parent);
}

void CNewCharaAppearChild::OnCreate()
{
    CNewCharaChild::OnCreate();
    m_bodyView.SetDirty(TRUE);
    m_bodyView.CreateBodies(m_bodyRecords);
    if (m_bodyView.Create(&kBodyViewRect, kChild, kClipStyle, kBodyViewId, this))
        m_bodyView.ShowWindow(2);
    int selection = m_pRecord != NULL ? m_pRecord->GetStyleIndex() : 0;
    if (selection > m_bodyView.GetBodyCount() - 1)
        selection = m_bodyView.GetBodyCount() - 1;
    m_bodyView.SetSelection(selection);
    if (m_panel.Create(&kPanelRect, kChild, kClipStyle, CAppearSelect::kPanelId, this))
        m_panel.ShowWindow(2);
}

void CNewCharaAppearChild::OnCommand(UINT id, UINT code, UINT param)
{
    if (id == kBodyViewId) {
        if (code != CCharaBody::kChosenCode || m_pRecord == NULL)
            return;
        const CCharaSelectData& data = GetCharaSelectData();
        m_pRecord->SetStyleIndex(static_cast<BYTE>(m_bodyView.GetSelection()));
        const BOOL sameBody = data.GetBodyType(*m_pRecord) == data.GetBodyType(m_saved);
        for (int i = 0; i < CCharaMakeParam::kEquipFields; ++i)
            m_pRecord->SetEquipItem(i, sameBody ? m_saved.GetEquipItem(i) : 0);
        Notify(kNotifyRefreshPreview);
        return;
    }
    if (id == CAppearSelect::kPanelId) {
        if (code <= kNotifyBack) {
            Notify(code);
        } else if (code == CAppearSelect::kChangedCode) {
            Notify(kNotifyRefreshPreview);
            ShareChoices();
            m_bodyView.ReleaseBodies();
            m_bodyView.CreateBodies(m_bodyRecords);
            m_bodyView.SetDirty(TRUE);
        }
        return;
    }
    CNewCharaChild::OnCommand(id, code, param);
}
