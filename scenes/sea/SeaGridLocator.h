// Turns world positions into cells of a field's cell grid and tells open water
// from land. The grid belongs to the field in the world state; the locator
// owns the cell data blocks read for it.
//
// World units: a world coordinate / 100 is a map unit; a cell is 25,600 map
// units; wrapping fields are 64 cells wide. A locator bound to no grid answers
// as an empty grid: every point blocked, every cell (0, 0), origin 0.
#pragma once

#include <d3dx9math.h>

#include "data/grid/SeaCellData.h"

class CMvField;
class CSeaGridBlock;

// A cell in global cell numbers.
struct SGlobalCell {
    int column;
    int row;
};

class CSeaGridLocator
{
public:
    static const int kWorldColumns = 64;

    CSeaGridLocator();
    ~CSeaGridLocator();

    // Binds to the current field; wraps on fields of kind 0, 21 and 24. FALSE
    // when the field has no grid or its cell data cannot be read.
    BOOL Init();
    // Binds to a field by id; the wrap flag keeps its value. FALSE when the
    // world map does not know the field, it has no grid, or its cell data
    // cannot be read (the locator is then bound to no grid).
    BOOL InitForField(DWORD fieldId);
    // Binds to a field object (NULL: none); what both of the above end in.
    BOOL BindField(const CMvField* field);

    // Init chooses the wrap from the current field's kind; a caller that binds
    // a field itself chooses it here.
    void SetWrapping(BOOL wraps) { m_wraps = wraps; }
    BOOL HasGrid() const { return m_grid != NULL; }
    BOOL IsWrapping() const { return m_wraps; }
    BOOL IsNamedField() const { return m_namedField; }
    const CSeaCellBlocks& GetBlocks() const { return m_blocks; }

    void GetGridOffset(int& column, int& row) const;
    // (origin x * 100, 0, origin z * 100, 1).
    void GetOriginPosition(D3DXVECTOR4& out) const;
    // The local cell: truncated map units / 25,600, no offset, no wrap.
    void CellOfPosition(SGlobalCell& out, const D3DXVECTOR4& position) const;
    void GlobalCellOfPosition(SGlobalCell& out, const D3DXVECTOR4& position) const;
    // n x n cells around the position (n odd), row by row.
    void NeighbourCells(SGlobalCell* out, const D3DXVECTOR4& position, int n) const;
    // The same, wrapped also when the locator was bound to a named field.
    void NeighbourCellsAny(SGlobalCell* out, const D3DXVECTOR4& position, int n) const;
    BOOL IsOpenWater(const D3DXVECTOR4& position) const;

private:
    CSeaGridLocator(const CSeaGridLocator&);
    CSeaGridLocator& operator=(const CSeaGridLocator&);

    void Unbind();
    int HeaderWord(int index) const;
    void FillNeighbours(SGlobalCell* out, const D3DXVECTOR4& position, int n, BOOL wrapped) const;

    const CSeaGridBlock* m_grid;
    CSeaCellBlocks m_blocks;
    BOOL m_wraps;
    BOOL m_namedField;
};
