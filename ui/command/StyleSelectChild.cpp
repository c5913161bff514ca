#include "platform/pch.h"

#include "ui/command/StyleSelectChild.h"

#include "data/SoundEffects.h"
#include "ui/DrawPrimitive.h"
#include "ui/FlatTile.h"

IMPLEMENT_DYNAMIC(CStyleSelectChild, CMvBaseWindow)
IMPLEMENT_DYNAMIC(CColorSelectChild, CStyleSelectChild)

namespace {

const DWORD kClipStyle = 0x20;
const int kWidthExtra = 8;
const int kRowHeight = 32;
const UINT kCellLayer = 3;
const UINT kMarkLayer = 2;
const DWORD kWhite = 0xFFFFFFFF;
const DWORD kDisabledGrey = 0xFF909090;
const DWORD kMarkColor = 0xFF0BD2AA;
const DWORD kMarkDisabledColor = 0xFF067660;

DWORD CellWord(int col, int row) { return (static_cast<DWORD>(row) << 16) | (static_cast<DWORD>(col) & 0xFFFF); }

}  // namespace

CStyleSelectChild::CStyleSelectChild()
    : m_nSelCol(-1), m_nSelRow(-1), m_nPressCol(-1), m_nPressRow(-1), m_pSelectionMark(NULL)
{
}

POINT CStyleSelectChild::GetCellImagePos(int col, int row)
{
    POINT p = {kCellInset + kCellSize * col, kCellInset + kCellSize * row};
    return p;
}

BOOL CStyleSelectChild::Create(const POINT* pos, const CStyleParamLink* params, UINT id, CDxWindow* parent)
{
    m_params = params != NULL ? *params : CStyleParamLink();
    m_nSelCol = m_nSelRow = m_nPressCol = m_nPressRow = -1;
    m_pSelectionMark = NULL;
    size_t columns = 0;
    for (const CStyleParamArray& row : m_params)
        columns = row.size() > columns ? row.size() : columns;
    const RECT rect = {pos->x, pos->y, pos->x + kCellSize * static_cast<int>(columns) + kWidthExtra,
                       pos->y + kRowHeight * static_cast<int>(m_params.size())};
    return CDxWindow::Create(&rect, kChild, kClipStyle, id, parent);
}

BOOL CStyleSelectChild::SetSelection(int value)
{
    for (size_t r = 0; r < m_params.size(); ++r)
        for (size_t c = 0; c < m_params[r].size(); ++c)
            if (m_params[r][c] == value) {
                SetSelectionCell(static_cast<int>(c), static_cast<int>(r));
                return TRUE;
            }
    return FALSE;
}

void CStyleSelectChild::SetSelectionCell(int col, int row)
{
    m_nSelCol = col;
    m_nSelRow = row;
    PlaceSelectionMark();
}

int CStyleSelectChild::GetValueAt(int col, int row) const
{
    if (row < 0 || col < 0 || static_cast<size_t>(row) >= m_params.size() ||
        static_cast<size_t>(col) >= m_params[static_cast<size_t>(row)].size())
        return 0;
    return m_params[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void CStyleSelectChild::CellFromPoint(const POINT* clientPt, int* col, int* row) const
{
    *col = *row = -1;
    if (m_pClientLink == NULL)
        return;
    CDrawPrimitive* p = m_pClientLink->HitTest(clientPt);
    if (p == NULL || (p->GetId() & kCellMark) == 0)
        return;
    *col = static_cast<int>(p->GetUserValue() & 0xFFFF);
    *row = static_cast<int>(p->GetUserValue() >> 16);
}

void CStyleSelectChild::OnCreate()
{
    CMvBaseWindow::OnCreate();
    BuildCells();
    PlaceSelectionMark();
}

void CStyleSelectChild::OnEnable(BOOL enabled)
{
    m_nPressCol = m_nPressRow = -1;
    CMvBaseWindow::OnEnable(enabled);
    BuildCells();
    if (m_pSelectionMark != NULL)
        m_pSelectionMark->SetColor(enabled ? kMarkColor : kMarkDisabledColor);
}

void CStyleSelectChild::BuildCells()
{
    if (m_pClientLink == NULL)
        return;
    m_pClientLink->RemoveById(kCellMark, TRUE);
    int n = 0;
    for (size_t r = 0; r < m_params.size(); ++r)
        for (size_t c = 0; c < m_params[r].size(); ++c, ++n) {
            const POINT pos = GetCellImagePos(static_cast<int>(c), static_cast<int>(r));
            const int image = kFirstStyleImage + (n < kLastStyleCell ? n : kLastStyleCell);
            CSprite* cell = m_pClientLink->AddSpriteRect(image, &pos, kCellLayer, IsEnabled() ? kWhite : kDisabledGrey);
            if (cell == NULL)
                continue;
            cell->SetId(kCellMark);
            cell->SetUserValue(CellWord(static_cast<int>(c), static_cast<int>(r)));
            cell->SetHitTestable(TRUE);
        }
}

void CStyleSelectChild::PlaceSelectionMark()
{
    if (m_pClientLink == NULL || m_nSelCol < 0 || m_nSelRow < 0)
        return;
    if (m_pSelectionMark == NULL)
        m_pSelectionMark = m_pClientLink->AddSprite(kMarkImage, kCellSize * m_nSelCol, kCellSize * m_nSelRow,
                                                    kMarkLayer, IsEnabled() ? kMarkColor : kMarkDisabledColor);
    else
        m_pSelectionMark->MoveTo(kCellSize * m_nSelCol, kCellSize * m_nSelRow);
}

BOOL CStyleSelectChild::OnLButtonDown(UINT, const POINT* pt)
{
    int col, row;
    CellFromPoint(pt, &col, &row);
    m_nPressCol = m_nPressRow = -1;
    if (col < 0 || (col == m_nSelCol && row == m_nSelRow))
        return TRUE;
    m_nPressCol = col;
    m_nPressRow = row;
    SetCapture();
    PlaySoundEffect(kClickSound);
    return TRUE;
}

BOOL CStyleSelectChild::OnLButtonUp(UINT, const POINT* pt)
{
    if (m_nPressCol < 0)
        return TRUE;
    ReleaseCapture();
    int col, row;
    CellFromPoint(pt, &col, &row);
    if (col == m_nPressCol && row == m_nPressRow) {
        SetSelectionCell(col, row);
        if (GetParent() != NULL)
            GetParent()->PostCommand(GetId(), 0, CellWord(col, row));
    }
    m_nPressCol = m_nPressRow = -1;
    return TRUE;
}

DWORD CColorSelectChild::DimColor(DWORD argb)
{
    const DWORD r = ((argb >> 16) & 0xFF) * 144 / 255;
    const DWORD g = ((argb >> 8) & 0xFF) * 144 / 255;
    const DWORD b = (argb & 0xFF) * 144 / 255;
    return (argb & 0xFF000000) | (r << 16) | (g << 8) | b;
}

void CColorSelectChild::BuildCells()
{
    if (m_pClientLink == NULL)
        return;
    m_pClientLink->RemoveById(kCellMark, TRUE);
    const BOOL enabled = IsEnabled();
    for (size_t r = 0; r < m_params.size(); ++r)
        for (size_t c = 0; c < m_params[r].size(); ++c) {
            const POINT pos = GetCellImagePos(static_cast<int>(c), static_cast<int>(r));
            const DWORD value = static_cast<DWORD>(m_params[r][c]);
            CSprite* cell = value != 0
                                ? m_pClientLink->AddSpriteRect(kSwatchImage, &pos, kCellLayer,
                                                               enabled ? value : DimColor(value))
                                : m_pClientLink->AddSpriteRect(kNoColorImage, &pos, kCellLayer,
                                                               enabled ? kWhite : kDisabledGrey);
            if (cell == NULL)
                continue;
            cell->SetId(kCellMark);
            cell->SetUserValue(CellWord(static_cast<int>(c), static_cast<int>(r)));
            cell->SetHitTestable(TRUE);
        }
}
