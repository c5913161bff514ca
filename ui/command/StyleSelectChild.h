// The style chooser: a grid of 24-px cells, one per choice, given as rows of
// values; the selected cell is framed. A click released on the pressed cell
// selects it and posts (id, 0, row << 16 | column) to the parent, which reads
// the value back. The colour chooser draws each cell as a swatch of its
// ARGB value.
#pragma once

#include <vector>

#include "ui/MvBaseWindow.h"

class CSprite;

typedef int CStyleParam;
typedef std::vector<CStyleParam> CStyleParamArray;
// The rows of the grid, each its own length.
typedef std::vector<CStyleParamArray> CStyleParamLink;

class CStyleSelectChild : public CMvBaseWindow
{
    DECLARE_DYNAMIC(CStyleSelectChild)

public:
    enum
    {
        kCellSize = 24,
        kCellInset = 5,
        kFirstStyleImage = 954,
        kLastStyleCell = 22,
        kMarkImage = 795,
        kClickSound = 1536,
    };
    static constexpr DWORD kCellMark = 0x80000000;

    CStyleSelectChild();

    BOOL Create(const POINT* pos, const CStyleParamLink* params, UINT id, CDxWindow* parent);
    using CMvBaseWindow::Create;
    // Selects the first cell holding value in row order; FALSE (selection
    // unchanged) when none does.
    BOOL SetSelection(int value);
    void SetSelectionCell(int col, int row);
    // 0 outside the grid.
    int GetValueAt(int col, int row) const;
    int GetSelCol() const { return m_nSelCol; }
    int GetSelRow() const { return m_nSelRow; }
    const CStyleParamLink& GetParams() const { return m_params; }
    // The cell of a client point, (-1, -1) for none.
    void CellFromPoint(const POINT* clientPt, int* col, int* row) const;
    static POINT GetCellImagePos(int col, int row);

    void OnCreate() override;
    void CreateFrameBrush() override {}
    void OnEnable(BOOL enabled) override;
    BOOL OnLButtonDown(UINT flags, const POINT* pt) override;
    BOOL OnLButtonUp(UINT flags, const POINT* pt) override;

protected:
    virtual void BuildCells();
    void PlaceSelectionMark();

    int m_nSelCol;
    int m_nSelRow;
    int m_nPressCol;
    int m_nPressRow;
    CSprite* m_pSelectionMark;
    CStyleParamLink m_params;
};

class CColorSelectChild : public CStyleSelectChild
{
    DECLARE_DYNAMIC(CColorSelectChild)

public:
    enum { kSwatchImage = 977, kNoColorImage = 978 };

    // A disabled swatch keeps its alpha, each colour channel x 144 / 255.
    static DWORD DimColor(DWORD argb);

protected:
    void BuildCells() override;
};
