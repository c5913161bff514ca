#include "platform/pch.h"

#include "scenes/sea/SeaGridLocator.h"

#include "world/GameCore.h"
#include "world/map/MvMap.h"

namespace SeaGridLocator {
const float kMapUnitsPerWorldUnit = 0.01f;
const int kMapUnitsPerCell = 25600;
const float kWorldUnitsPerMapUnit = 100.0f;

int MapUnit(float world)
{
    return (int)(world * kMapUnitsPerWorldUnit);
}

// Wraps a column into 0..63 as the file format numbers them: one turn added
// when negative, then the remainder with the sign of the dividend.
int WrapColumn(int column)
{
    if (column < 0) column += CSeaGridLocator::kWorldColumns;
    return column % CSeaGridLocator::kWorldColumns;
}

const CMvMap* WorldMap()
{
    CGameCore* core = GetGameCore();
    return core != NULL ? &core->GetMap() : NULL;
}
}  // namespace SeaGridLocator

CSeaGridLocator::CSeaGridLocator() : m_grid(NULL), m_wraps(TRUE), m_namedField(TRUE) {}

CSeaGridLocator::~CSeaGridLocator() {}

void CSeaGridLocator::Unbind()
{
    m_blocks.Clear();
    m_grid = NULL;
}

BOOL CSeaGridLocator::Init()
{
    const CMvMap* map = SeaGridLocator::WorldMap();
    const CMvField* field = map != NULL ? map->GetCurrentField() : NULL;
    const DWORD kind = field != NULL ? field->GetKind() : 0xFFFFFFFFu;
    m_wraps = (kind == 0 || kind == 21 || kind == 24);
    return BindField(field);
}

BOOL CSeaGridLocator::InitForField(DWORD fieldId)
{
    m_namedField = (fieldId != 0);
    const CMvMap* map = SeaGridLocator::WorldMap();
    return BindField(map != NULL ? map->GetField(fieldId) : NULL);
}

BOOL CSeaGridLocator::BindField(const CMvField* field)
{
    Unbind();
    if (field == NULL || field->m_seaGrid.IsEmpty()) return FALSE;
    const CSeaGridBlock& grid = field->m_seaGrid;
    if (!LoadFieldCellData(m_blocks, grid.GetData(), (DWORD)grid.GetSize(), field->GetKind(), field->m_word3)) {
        // A grid whose cells could not be read is no grid: the queries answer
        // as for an empty one instead of testing cells without their blocks.
        Unbind();
        return FALSE;
    }
    m_grid = &grid;
    return TRUE;
}

int CSeaGridLocator::HeaderWord(int index) const
{
    if (m_grid == NULL || m_grid->GetSize() < (INT_PTR)CSeaGridBlock::kHeaderBytes) return 0;
    const BYTE* p = m_grid->GetData() + 4 * index;
    return (int)((DWORD)p[0] | ((DWORD)p[1] << 8) | ((DWORD)p[2] << 16) | ((DWORD)p[3] << 24));
}

void CSeaGridLocator::GetGridOffset(int& column, int& row) const
{
    column = HeaderWord(0);
    row = HeaderWord(1);
}

void CSeaGridLocator::GetOriginPosition(D3DXVECTOR4& out) const
{
    out = D3DXVECTOR4(HeaderWord(2) * SeaGridLocator::kWorldUnitsPerMapUnit, 0.0f,
                      HeaderWord(3) * SeaGridLocator::kWorldUnitsPerMapUnit, 1.0f);
}

void CSeaGridLocator::CellOfPosition(SGlobalCell& out, const D3DXVECTOR4& position) const
{
    if (m_grid == NULL) {
        out.column = out.row = 0;
        return;
    }
    out.column = SeaGridLocator::MapUnit(position.x) / SeaGridLocator::kMapUnitsPerCell;
    out.row = SeaGridLocator::MapUnit(position.z) / SeaGridLocator::kMapUnitsPerCell;
}

void CSeaGridLocator::GlobalCellOfPosition(SGlobalCell& out, const D3DXVECTOR4& position) const
{
    CellOfPosition(out, position);
    if (m_grid == NULL || !m_wraps) return;
    out.column = SeaGridLocator::WrapColumn(out.column + HeaderWord(0));
    out.row += HeaderWord(1);
}

void CSeaGridLocator::FillNeighbours(SGlobalCell* out, const D3DXVECTOR4& position, int n, BOOL wrapped) const
{
    if (out == NULL || n <= 0) return;
    const int half = n / 2;
    SGlobalCell local;
    CellOfPosition(local, position);
    if (m_grid == NULL || !wrapped) {
        for (int i = 0; i < n * n; ++i) out[i].column = out[i].row = 0;
        if (m_grid != NULL) out[(n + 1) * half] = local;
        return;
    }
    const int column = SeaGridLocator::WrapColumn(local.column + HeaderWord(0));
    const int row = local.row + HeaderWord(1);
    const int start = SeaGridLocator::WrapColumn(column - half);
    int k = 0;
    for (int r = -half; r <= half; ++r)
        for (int i = 0; i <= 2 * half; ++i, ++k) {
            out[k].column = (start + i) % kWorldColumns;
            out[k].row = row + r;
        }
}

void CSeaGridLocator::NeighbourCells(SGlobalCell* out, const D3DXVECTOR4& position, int n) const
{
    FillNeighbours(out, position, n, m_wraps);
}

void CSeaGridLocator::NeighbourCellsAny(SGlobalCell* out, const D3DXVECTOR4& position, int n) const
{
    FillNeighbours(out, position, n, m_wraps || m_namedField);
}

BOOL CSeaGridLocator::IsOpenWater(const D3DXVECTOR4& position) const
{
    if (m_grid == NULL) return FALSE;
    return !IsCellBlocked(m_blocks, SeaGridLocator::MapUnit(position.x), SeaGridLocator::MapUnit(position.z));
}
