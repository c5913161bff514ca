#include "platform/pch.h"

#include "world/LandMark.h"

#include "data/DataFileNames.h"
#include "data/mempack/MemPack.h"
#include "world/GameCore.h"

namespace {
const int kLandMarkFile = 29;
const DWORD kLandMarkRecordBytes = 20;
}  // namespace

DWORD CLandMarkMap::CellKey(int x, int z) {
    // Integer division truncates toward zero, so negative coordinates give
    // negative cell indices.
    const int cx = x / kCellSize;
    const int cz = z / kCellSize;
    return (((DWORD)cz & 0xFFFF) << 16) | ((DWORD)cx & 0xFFFF);
}

void CLandMarkMap::AddPoint(int a, int b, int c, int x, int z) {
    const int cx = x / kCellSize;
    const int cz = z / kCellSize;
    CLandMarkMapPoint point = {a, b, c, x, z, x - cx * kCellSize, z - cz * kCellSize};
    (*this)[CellKey(x, z)].AddTail(point);
}

const CLandMarkList* CLandMarkMap::FindCell(DWORD key) const {
    const CPair* pair = PLookup(key);
    return pair ? &pair->value : NULL;
}

BOOL CGameCore::LoadLandMarks() {
    CString path;
    if (!GetDataFileName(kLandMarkFile, path)) return FailLoad(kLandMarkFile, TRUE);
    CMemPackDecodeFile pack;
    if (!pack.Open(path)) return FailLoad(kLandMarkFile, !DataFileExists(path));
    const DWORD count = pack.ReadDword();
    // A count that the file cannot hold is a damaged file, not a run of
    // empty marks.
    if (pack.IsFailed() || (ULONGLONG)count * kLandMarkRecordBytes > pack.GetRemaining()) {
        pack.Close();
        return FailLoad(kLandMarkFile, FALSE);
    }
    for (DWORD i = 0; i < count; ++i) {
        const int a = pack.ReadInt();
        const int b = pack.ReadInt();
        const int c = pack.ReadInt();
        const int x = pack.ReadInt();
        const int z = pack.ReadInt();
        m_landMarks.AddPoint(a, b, c, x, z);
    }
    pack.Close();
    return TRUE;
}
