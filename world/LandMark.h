// Land marks of the world, grouped by the map cell they lie in.
#pragma once

struct CLandMarkMapPoint {
    int a;
    int b;
    int c;
    int x;
    int z;
    int cellX;  // x within its cell
    int cellZ;  // z within its cell
};

class CLandMarkList : public CList<CLandMarkMapPoint, const CLandMarkMapPoint&> {
public:
    CLandMarkList() : CList<CLandMarkMapPoint, const CLandMarkMapPoint&>(10) {}
};

class CLandMarkMap : public CMap<DWORD, DWORD, CLandMarkList, const CLandMarkList&> {
public:
    static const int kCellSize = 2560000;

    CLandMarkMap() : CMap<DWORD, DWORD, CLandMarkList, const CLandMarkList&>(10) {}

    // The key of the cell holding (x, z): low 16 bits of the cell z index,
    // then of the cell x index.
    static DWORD CellKey(int x, int z);
    void AddPoint(int a, int b, int c, int x, int z);
    const CLandMarkList* FindCell(DWORD key) const;
};
