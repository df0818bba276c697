// A grid of text cells with fixed header rows, scroll bars, column sizing with the mouse and
// owner-drawn cells.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/vcl/ScrollBar.h"

#include <functional>
#include <string>
#include <vector>

enum TGridOption : unsigned {
    goFixedVertLine = 1,
    goFixedHorzLine = 2,
    goVertLine = 4,
    goHorzLine = 8,
    goRangeSelect = 16,
    goColSizing = 32,
    goThumbTracking = 64
};
using TGridOptions = unsigned;

enum TGridDrawStateFlag : unsigned { gdSelected = 1, gdFocused = 2, gdFixed = 4 };
using TGridDrawState = unsigned;

struct TGridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0; // columns and rows, inclusive
};

class TStringGrid;
using TDrawCellEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;

class TStringGrid : public TCustomControl {
public:
    explicit TStringGrid(TComponent* AOwner);
    const char* ClassName() const override { return "TStringGrid"; }

    int ColCount() const { return static_cast<int>(colWidths_.size()); }
    void SetColCount(int value);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int value);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int value);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int value);
    int DefaultColWidth() const { return defaultColWidth_; }
    // Sets every column to the width.
    void SetDefaultColWidth(int value);
    int DefaultRowHeight = 24;
    int ColWidths(int col) const { return colWidths_.at(static_cast<std::size_t>(col)); }
    void SetColWidths(int col, int width);
    // Rows are all DefaultRowHeight high.
    int RowHeights(int) const { return DefaultRowHeight; }

    const std::string& Cells(int col, int row) const;
    void SetCells(int col, int row, std::string value);

    // The first scrolled (non-fixed) row and column in view. The rows scroll on until the last
    // three stand at the top (the last page when fewer rows fit), the columns until the last
    // one stands at the left.
    int TopRow() const { return topRow_; }
    void SetTopRow(int value);
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int value);
    int VisibleRowCount() const;

    // Cells are painted by OnDrawCell alone when DefaultDrawing is off.
    bool DefaultDrawing = true;
    TColor FixedColor = clBtnFace;
    TGridOptions Options = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine;
    int GridLineWidth = 1;
    // Test seam: the whole selection (the grid itself reads Row and Col).
    TGridRect Selection() const { return selection_; }
    // The current cell: the end of the selection that the keys and a drag move.
    int Row() const { return current_.Top; }
    int Col() const { return current_.Left; }

    // The canvas the cells are drawn on: valid inside OnDrawCell.
    TCanvas* Canvas() { return canvas_; }
    TRect CellRect(int col, int row) const;
    TDrawCellEvent OnDrawCell;

    void Paint(TCanvas& canvas) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    // Unhandled wheel steps move the selected row.
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    TRect CellArea() const; // client area without the scroll bars
    bool NeedsVertical() const;
    bool NeedsHorizontal() const;
    vcl_scroll::Layout VerticalLayout() const;
    vcl_scroll::Layout HorizontalLayout() const;
    // Column and row at a point; -1 when outside the cells.
    void CellAt(int x, int y, int& col, int& row) const;
    // The column whose right edge lies within 3 pixels of x in the fixed rows, or -1.
    int SizingColumnAt(int x, int y) const;
    int ColumnLeft(int col) const;
    int MaxTopRow() const;
    int MaxLeftCol() const;
    void Select(int col, int row, bool extend);
    // Scrolls as little as shows the current cell whole (its left part when it is wider than the
    // view).
    void ShowCurrent();
    // The cell a navigation key leads to from the current one; false for other keys.
    bool NavigationTarget(WORD key, TShiftState shift, int& col, int& row) const;

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    std::vector<int> colWidths_;
    int rowCount_ = 5;
    int defaultColWidth_ = 64;
    std::vector<std::vector<std::string>> cells_; // [row][col]
    int topRow_ = 1;
    int leftCol_ = 1;
    TGridRect selection_{1, 1, 1, 1};
    TGridRect anchor_{1, 1, 1, 1};
    TGridRect current_{1, 1, 1, 1};
    bool selecting_ = false;
    int sizingCol_ = -1;
    vcl_scroll::ScrollBar verticalBar_;
    vcl_scroll::ScrollBar horizontalBar_;
    int sizingStartX_ = 0;
    int sizingStartWidth_ = 0;
    TCanvas* canvas_ = nullptr;
};
