#include "platform/pch.h"

#include "data/grid/SeaCellData.h"

#include "data/DataFileNames.h"
#include "data/mempack/MemPack.h"
#include "engine/ByteOrder.h"

namespace SeaCellData {
const DWORD kNoDataBit = 0x80000000u;
const DWORD kRecordHeaderBytes = 4;
const int kWorldColumns = 64;
const int kMapUnitsPerCell = 25600;
const int kMapUnitsPerSquare = 400;
const DWORD kBitmapOffset = 4;
const DWORD kBlockTypeBlocked = 1;
const DWORD kBlockTypeOpen = 2;

// The record index of a cell; -1 when it cannot be expressed.
LONGLONG RecordIndex(DWORD kind, int columnOffset, int rowOffset, DWORD column, DWORD row, DWORD flags,
                     DWORD fieldRecordIndex)
{
    if (kind == 0 || kind == 21 || kind == 24) {
        const LONGLONG c = ((LONGLONG)columnOffset + column) % kWorldColumns;  // sign of the dividend
        return c + ((LONGLONG)rowOffset + row) * kWorldColumns;
    }
    if (kind == 13) return flags == 0 ? (LONGLONG)fieldRecordIndex : 0;
    return 0;
}
}  // namespace SeaCellData

CSeaCellBlocks::CSeaCellBlocks() : m_width(0), m_height(0) {}

CSeaCellBlocks::~CSeaCellBlocks()
{
    Clear();
}

void CSeaCellBlocks::Clear()
{
    POSITION pos = m_blocks.GetHeadPosition();
    while (pos != NULL) delete[] static_cast<BYTE*>(m_blocks.GetNext(pos));
    m_blocks.RemoveAll();
    m_cellBlocks.RemoveAll();
    m_flags.RemoveAll();
    m_width = 0;
    m_height = 0;
}

BOOL CSeaCellBlocks::BindGrid(const BYTE* grid, DWORD size)
{
    Clear();
    if (grid == NULL || size < kGridHeaderBytes) return FALSE;
    const DWORD width = ReadLe32(grid + 16);
    const DWORD height = ReadLe32(grid + 20);
    // Each bound divides what is left, so no product of file values can wrap.
    const DWORD cellRoom = (size - kGridHeaderBytes) / kCellBytes;
    if (width != 0 && height != 0 && (width > cellRoom || height > cellRoom / width)) return FALSE;
    const INT_PTR cells = (INT_PTR)width * height;
    m_flags.SetSize(cells);
    m_cellBlocks.SetSize(cells);
    for (INT_PTR i = 0; i < cells; ++i) {
        m_flags[i] = ReadLe32(grid + kGridHeaderBytes + i * kCellBytes);
        m_cellBlocks[i] = NULL;
    }
    m_width = width;
    m_height = height;
    return TRUE;
}

DWORD CSeaCellBlocks::GetCellFlags(DWORD column, DWORD row) const
{
    if (column >= m_width || row >= m_height) return 0xFFFFFFFFu;
    return m_flags[(INT_PTR)row * m_width + column];
}

const BYTE* CSeaCellBlocks::GetBlock(DWORD column, DWORD row) const
{
    if (column >= m_width || row >= m_height) return NULL;
    return static_cast<const BYTE*>(m_cellBlocks[(INT_PTR)row * m_width + column]);
}

BYTE* CSeaCellBlocks::AllocateBlock(DWORD column, DWORD row)
{
    if (column >= m_width || row >= m_height) return NULL;
    BYTE* block = new BYTE[kBlockBytes];
    memset(block, 0, kBlockBytes);
    m_blocks.AddTail(block);
    m_cellBlocks[(INT_PTR)row * m_width + column] = block;
    return block;
}

UINT GetFieldCellDataFileIndex(DWORD fieldKind)
{
    if (fieldKind == 13) return 21;
    if (fieldKind == 21 || fieldKind == 24) return 34;
    return 19;
}

BOOL LoadFieldCellDataFromImage(CSeaCellBlocks& blocks, const BYTE* grid, DWORD gridSize, DWORD fieldKind,
                                DWORD fieldRecordIndex, const BYTE* image, size_t imageSize)
{
    if (!blocks.BindGrid(grid, gridSize)) return FALSE;
    const int columnOffset = (int)ReadLe32(grid);
    const int rowOffset = (int)ReadLe32(grid + 4);
    const ULONGLONG records =
        imageSize < SeaCellData::kRecordHeaderBytes
            ? 0
            : (ULONGLONG)(imageSize - SeaCellData::kRecordHeaderBytes) / CSeaCellBlocks::kBlockBytes;
    for (DWORD row = 0; row < blocks.GetHeight(); ++row) {
        for (DWORD column = 0; column < blocks.GetWidth(); ++column) {
            const DWORD flags = blocks.GetCellFlags(column, row);
            if (flags & SeaCellData::kNoDataBit) continue;
            BYTE* block = blocks.AllocateBlock(column, row);
            const LONGLONG index = SeaCellData::RecordIndex(fieldKind, columnOffset, rowOffset, column, row, flags,
                                                            fieldRecordIndex);
            // A record past the end of the file fails the load rather than
            // leaving the cell with a block nobody read.
            if (index < 0 || (ULONGLONG)index >= records) return FALSE;
            memcpy(block, image + SeaCellData::kRecordHeaderBytes + (size_t)index * CSeaCellBlocks::kBlockBytes,
                   CSeaCellBlocks::kBlockBytes);
        }
    }
    return TRUE;
}

BOOL LoadFieldCellData(CSeaCellBlocks& blocks, const BYTE* grid, DWORD gridSize, DWORD fieldKind,
                       DWORD fieldRecordIndex)
{
    blocks.Clear();
    CString path;
    if (!GetDataFileName(GetFieldCellDataFileIndex(fieldKind), path)) return FALSE;
    CMemPackDecodeFile pack;
    if (!pack.Open(path)) return FALSE;
    const BOOL ok = LoadFieldCellDataFromImage(blocks, grid, gridSize, fieldKind, fieldRecordIndex, pack.GetImage(),
                                               pack.GetLength());
    pack.Close();
    return ok;
}

BOOL IsCellBlocked(const CSeaCellBlocks& blocks, int x, int z)
{
    if (x < 0 || z < 0) return TRUE;
    const DWORD column = (DWORD)(x / SeaCellData::kMapUnitsPerCell);
    const DWORD row = (DWORD)(z / SeaCellData::kMapUnitsPerCell);
    if (column >= blocks.GetWidth() || row >= blocks.GetHeight()) return TRUE;
    if (blocks.GetCellFlags(column, row) & SeaCellData::kNoDataBit) return TRUE;
    const BYTE* block = blocks.GetBlock(column, row);
    if (block == NULL) return TRUE;
    const DWORD type = ReadLe32(block);
    if (type == SeaCellData::kBlockTypeBlocked) return TRUE;
    if (type == SeaCellData::kBlockTypeOpen) return FALSE;
    const int sx = (x % SeaCellData::kMapUnitsPerCell) / SeaCellData::kMapUnitsPerSquare;
    const int sz = (z % SeaCellData::kMapUnitsPerCell) / SeaCellData::kMapUnitsPerSquare;
    return (block[SeaCellData::kBitmapOffset + sz * 8 + sx / 8] >> (sx % 8)) & 1;
}
