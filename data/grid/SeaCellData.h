// The per-cell data blocks of a field's cell grid: one 1,060-byte block for
// every cell that has data, read from the cell data file of the field's kind,
// and the blocking test over them.
//
// The grid itself belongs to the world state and is read here as the bytes
// the field file gave it: six header words (column offset, row offset, origin
// x and z in map units, width, height), then five words per cell, row by row,
// word 0 being the cell's flag word (bit 31: the cell has no data).
#pragma once

#include <windows.h>

class CSeaCellBlocks
{
public:
    static const DWORD kBlockBytes = 1060;
    static const DWORD kGridHeaderBytes = 24;
    static const DWORD kCellBytes = 20;

    CSeaCellBlocks();
    ~CSeaCellBlocks();

    // Deletes every block and forgets the grid.
    void Clear();

    // Binds to a grid's bytes without reading blocks; FALSE (and cleared)
    // when the header or the cells do not fit in them.
    BOOL BindGrid(const BYTE* grid, DWORD size);

    DWORD GetWidth() const { return m_width; }
    DWORD GetHeight() const { return m_height; }
    // The cell's flag word; 0xFFFFFFFF (no data) outside the grid.
    DWORD GetCellFlags(DWORD column, DWORD row) const;
    // The cell's block, NULL when it has none.
    const BYTE* GetBlock(DWORD column, DWORD row) const;
    INT_PTR GetBlockCount() const { return m_blocks.GetSize(); }

    // Gives the cell a new zeroed block, which this object owns; NULL when
    // the cell lies outside the grid.
    BYTE* AllocateBlock(DWORD column, DWORD row);

private:
    CSeaCellBlocks(const CSeaCellBlocks&);
    CSeaCellBlocks& operator=(const CSeaCellBlocks&);

    DWORD m_width;
    DWORD m_height;
    CDWordArray m_flags;       // per cell, row by row
    CPtrArray m_cellBlocks;    // per cell: BYTE* or NULL
    CPtrList m_blocks;         // every block allocated, owned
};

// Reads the blocks of every cell with data of a grid from the field's cell
// data file (index 19; 21 for a field of kind 13; 34 for kinds 21 and 24).
// A cell's block is record ((column offset + column) mod 64) + (row offset +
// row) x 64 for kinds 0, 21 and 24; for kind 13 the field's own record when
// the flag word is 0, else record 0; record 0 for any other kind. FALSE when
// the file cannot be read, when the grid does not fit its bytes, or when a
// record lies past the end of the file (the blocks read so far are kept).
BOOL LoadFieldCellData(CSeaCellBlocks& blocks, const BYTE* grid, DWORD gridSize, DWORD fieldKind,
                       DWORD fieldRecordIndex);
// The same from a cell data image already in memory (a 4-byte header, then the
// records).
BOOL LoadFieldCellDataFromImage(CSeaCellBlocks& blocks, const BYTE* grid, DWORD gridSize, DWORD fieldKind,
                                DWORD fieldRecordIndex, const BYTE* image, size_t imageSize);

// The data-file index of the cell data of a field kind.
UINT GetFieldCellDataFileIndex(DWORD fieldKind);

// Whether a map-unit point of the grid is blocked: outside the grid, in a cell
// without data or without a block, in a block of type 1, or on a set bit of
// the block's 64 x 64 bitmap (type 2 is open everywhere).
BOOL IsCellBlocked(const CSeaCellBlocks& blocks, int x, int z);
