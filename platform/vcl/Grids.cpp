/*
 * Implements a string grid whose column count is the size of colWidths_ and whose cell text sits
 * in cells_, a [row][col] store that grows only as far as the furthest written cell. NeedsVertical
 * and NeedsHorizontal decide which scroll bars show, CellArea removes them from the client area,
 * ColumnLeft and CellRect map cells to pixels, and CellAt maps pixels back. Mouse and key input
 * goes through Select, which clamps the target out of the fixed rows and columns and keeps
 * anchor_, current_ and selection_ in step; ShowCurrent then scrolls the current cell into view.
 * The two scroll bars read their layout through lambdas and write back through SetTopRow and
 * SetLeftCol. Paint sets canvas_ only while it runs, so Canvas() is usable inside OnDrawCell.
 */
#include "platform/vcl/Grids.h"

#include <algorithm>

namespace {
// Cells returns a reference, so cells that were never stored need a lasting empty string to refer
// to.
const std::string kEmpty;
// How many rows stand at the top when the rows are scrolled to their end: as far as a wheel
// handler that steps the top row takes them, so that the bar and such a wheel end together.
constexpr int kRowsAtTheEnd = 3;
} // namespace

// A bar position counts from the first scrolled row or column, so the callbacks add the fixed
// count back. For example, position 2 with one fixed row calls SetTopRow(3).
TStringGrid::TStringGrid(TComponent* AOwner)
    : TCustomControl(AOwner), verticalBar_(
                                  *this, true, [this] { return VerticalLayout(); },
                                  [this](int position) { SetTopRow(fixedRows_ + position); }),
      horizontalBar_(
          *this, false, [this] { return HorizontalLayout(); },
          [this](int position) { SetLeftCol(fixedCols_ + position); }) {
    SetBounds(0, 0, 320, 120);
    TabStop = true;
    SetColor(clWindow);
    // The vector's size is the column count, so the grid starts with five columns of the default
    // width.
    colWidths_.assign(5, defaultColWidth_);
}

// Scrolling returns to the first scrolled row, and Select moves the current cell out of the new
// fixed band.
void TStringGrid::SetFixedRows(int value) {
    fixedRows_ = std::max(value, 0);
    topRow_ = std::min(fixedRows_, MaxTopRow());
    Select(Col(), Row(), false);
}

void TStringGrid::SetFixedCols(int value) {
    fixedCols_ = std::max(value, 0);
    leftCol_ = std::min(fixedCols_, MaxLeftCol());
    Select(Col(), Row(), false);
}

// At least one column is kept. Added columns take defaultColWidth_, and shrinking drops widths
// from the end.
void TStringGrid::SetColCount(int value) {
    colWidths_.resize(static_cast<std::size_t>(std::max(value, 1)), defaultColWidth_);
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, ColCount() - 1));
    Invalidate();
}

// Rows beyond the new count are dropped from cells_, so their text is lost even if the count grows
// again. cells_ may stay shorter than rowCount_.
void TStringGrid::SetRowCount(int value) {
    rowCount_ = std::max(value, 1);
    if (static_cast<int>(cells_.size()) > rowCount_) {
        cells_.resize(static_cast<std::size_t>(rowCount_));
    }
    topRow_ = std::clamp(topRow_, fixedRows_, MaxTopRow());
    Invalidate();
}

void TStringGrid::SetDefaultColWidth(int value) {
    defaultColWidth_ = value;
    std::fill(colWidths_.begin(), colWidths_.end(), value);
    Invalidate();
}

void TStringGrid::SetColWidths(int col, int width) {
    // .at throws std::out_of_range for a column outside the count. A negative width is stored as
    // 0.
    colWidths_.at(static_cast<std::size_t>(col)) = std::max(width, 0);
    Invalidate();
}

// Reads bounds-check only against what is stored, so unstored rows and columns read as empty.
const std::string& TStringGrid::Cells(int col, int row) const {
    if (row < 0 || col < 0 || row >= static_cast<int>(cells_.size())) {
        return kEmpty;
    }
    const auto& line = cells_[static_cast<std::size_t>(row)];
    return col < static_cast<int>(line.size()) ? line[static_cast<std::size_t>(col)] : kEmpty;
}

// Writes outside RowCount or ColCount are ignored. Otherwise the row, then that row's vector,
// grows just enough to hold the cell.
void TStringGrid::SetCells(int col, int row, std::string value) {
    if (row < 0 || col < 0 || row >= rowCount_ || col >= ColCount()) {
        return;
    }
    if (static_cast<int>(cells_.size()) <= row) {
        cells_.resize(static_cast<std::size_t>(row) + 1);
    }
    auto& line = cells_[static_cast<std::size_t>(row)];
    if (static_cast<int>(line.size()) <= col) {
        line.resize(static_cast<std::size_t>(col) + 1);
    }
    line[static_cast<std::size_t>(col)] = std::move(value);
    Invalidate();
}

// With 20 rows, 1 fixed and 10 visible, atTheEnd is 3, so the top row can reach 17 and rows 17 to
// 19 stand at the top. With only 2 visible it can reach 18; with 0 visible, 19.
int TStringGrid::MaxTopRow() const {
    const int atTheEnd = std::clamp(VisibleRowCount(), 1, kRowsAtTheEnd);
    return std::max(fixedRows_, rowCount_ - atTheEnd);
}

int TStringGrid::MaxLeftCol() const {
    return std::max(fixedCols_, ColCount() - 1);
}

// Values are clamped, and a repaint happens only when the top row actually changes.
void TStringGrid::SetTopRow(int value) {
    const int next = std::clamp(value, fixedRows_, MaxTopRow());
    if (next != topRow_) {
        topRow_ = next;
        Invalidate();
    }
}

void TStringGrid::SetLeftCol(int value) {
    const int next = std::clamp(value, fixedCols_, MaxLeftCol());
    if (next != leftCol_) {
        leftCol_ = next;
        Invalidate();
    }
}

// Only whole rows count. With a cell area 120 high, one fixed row and a step of 25, this gives
// (120 - 25) / 25 = 3.
int TStringGrid::VisibleRowCount() const {
    const int step = DefaultRowHeight + GridLineWidth;
    const int room = CellArea().Height() - fixedRows_ * step;
    return std::max(0, room / step);
}

// This test uses the full Height and never asks about the horizontal bar. NeedsHorizontal depends
// on this test, so asking the reverse would recurse without end. With 5 rows, 1 fixed and a step
// of 25, 100 > 95 means a bar is needed.
bool TStringGrid::NeedsVertical() const {
    return (rowCount_ - fixedRows_) * (DefaultRowHeight + GridLineWidth) >
           Height() - fixedRows_ * (DefaultRowHeight + GridLineWidth);
}

// Sums every column, fixed ones included, plus one grid line each.
bool TStringGrid::NeedsHorizontal() const {
    int total = 0;
    for (int w : colWidths_) {
        total += w + GridLineWidth;
    }
    return total > Width() - (NeedsVertical() ? vcl_scroll::kScrollBarSize : 0);
}

TRect TStringGrid::CellArea() const {
    return Rect(0, 0, Width() - (NeedsVertical() ? vcl_scroll::kScrollBarSize : 0),
                Height() - (NeedsHorizontal() ? vcl_scroll::kScrollBarSize : 0));
}

// Positions and max count from the first scrolled row. The page is the number of whole visible
// rows, but at least 1.
vcl_scroll::Layout TStringGrid::VerticalLayout() const {
    const TRect area = CellArea();
    return {.rect = Rect(area.Right, 0, Width(), area.Bottom),
            .position = topRow_ - fixedRows_,
            .max = MaxTopRow() - fixedRows_,
            .page = std::max(1, VisibleRowCount())};
}

vcl_scroll::Layout TStringGrid::HorizontalLayout() const {
    const TRect area = CellArea();
    return {.rect = Rect(0, area.Bottom, area.Right, Height()),
            .position = leftCol_ - fixedCols_,
            .max = MaxLeftCol() - fixedCols_};
}

// Fixed columns are laid out from x = 0, then columns from leftCol_ on. With widths of 64, one
// fixed column, leftCol_ 3 and lines of 1, column 0 is at 0, column 3 is at 65, and column 1
// (scrolled off) gives -1.
int TStringGrid::ColumnLeft(int col) const {
    int x = 0;
    for (int c = 0; c < fixedCols_ && c < ColCount(); ++c) {
        if (c == col) {
            return x;
        }
        x += colWidths_[static_cast<std::size_t>(c)] + GridLineWidth;
    }
    for (int c = leftCol_; c < ColCount(); ++c) {
        if (c == col) {
            return x;
        }
        x += colWidths_[static_cast<std::size_t>(c)] + GridLineWidth;
    }
    return -1;
}

// A scrolled row above topRow_, or a scrolled-off column, gives an empty rect. Rows below the view
// still get a rect lying past the bottom. The rect leaves out the grid line to its right and
// below.
TRect TStringGrid::CellRect(int col, int row) const {
    const int left = ColumnLeft(col);
    int top = -1;
    if (row < fixedRows_) {
        top = row * (DefaultRowHeight + GridLineWidth);
    } else if (row >= topRow_) {
        top = (fixedRows_ + row - topRow_) * (DefaultRowHeight + GridLineWidth);
    }
    if (left < 0 || top < 0 || col >= ColCount() || row >= rowCount_) {
        return Rect(0, 0, 0, 0);
    }
    return Bounds(left, top, colWidths_[static_cast<std::size_t>(col)], DefaultRowHeight);
}

void TStringGrid::CellAt(int x, int y, int& col, int& row) const {
    col = -1;
    row = -1;
    const TRect area = CellArea();
    if (!area.Contains(Point(x, y))) {
        return;
    }
    // A column's hit zone includes the grid line after it. x to the right of the last column
    // leaves col at -1.
    for (int c = 0; c < ColCount(); ++c) {
        const int left = ColumnLeft(c);
        if (left >= 0 && x >= left &&
            x < left + colWidths_[static_cast<std::size_t>(c)] + GridLineWidth) {
            col = c;
            break;
        }
    }
    const int step = DefaultRowHeight + GridLineWidth;
    const int slot = y / step;
    const int r = slot < fixedRows_ ? slot : topRow_ + slot - fixedRows_;
    if (r < rowCount_) {
        row = r;
    }
}

int TStringGrid::SizingColumnAt(int x, int y) const {
    // Sizing only works with goColSizing and only in the band of fixed rows. The zone runs from 2
    // pixels left of a column's right edge to 3 pixels right of it, so an edge at 64 takes x from
    // 62 to 67. The leftmost match wins.
    if ((Options & goColSizing) == 0 || y >= fixedRows_ * (DefaultRowHeight + GridLineWidth)) {
        return -1;
    }
    for (int c = 0; c < ColCount(); ++c) {
        const int left = ColumnLeft(c);
        if (left < 0) {
            continue;
        }
        const int right = left + colWidths_[static_cast<std::size_t>(c)];
        if (x >= right - 2 && x <= right + 3) {
            return c;
        }
    }
    return -1;
}

void TStringGrid::Paint(TCanvas& canvas) {
    canvas_ = &canvas;
    const TRect area = CellArea();
    canvas.Brush()->Color = Color();
    canvas.FillRect(ClientRect());
    const auto saved = canvas.Save();
    // Cells are clipped to the cell area so they never draw over the scroll bars.
    canvas.Narrow(area, Point(0, 0));
    for (int row = 0; row < rowCount_; ++row) {
        if (row >= fixedRows_ && row < topRow_) {
            continue;
        }
        // The loop stops at the first row whose top, as CellRect gives it for column 0, lies at or
        // below the area's bottom.
        const TRect probe = CellRect(0, row);
        if (probe.Top >= area.Bottom) {
            break;
        }
        for (int col = 0; col < ColCount(); ++col) {
            const TRect cell = CellRect(col, row);
            // Skips columns that are zero-width or scrolled off (both give an empty rect), and
            // columns that start past the right edge.
            if (cell.Width() <= 0 || cell.Left >= area.Right) {
                continue;
            }
            const bool fixed = row < fixedRows_ || col < fixedCols_;
            // Lines: fixed cells by the fixed options, others by the plain ones.
            const bool vert = (Options & (fixed ? goFixedVertLine : goVertLine)) != 0;
            const bool horz = (Options & (fixed ? goFixedHorzLine : goHorzLine)) != 0;
            // Lines take the one-pixel band right of and below the cell, each extended by
            // GridLineWidth so the corner is filled. Fixed cells get black lines, others silver.
            canvas.Brush()->Color = fixed ? clBlack : clSilver;
            if (vert) {
                canvas.FillRect(Rect(cell.Right, cell.Top, cell.Right + GridLineWidth,
                                     cell.Bottom + GridLineWidth));
            }
            if (horz) {
                canvas.FillRect(Rect(cell.Left, cell.Bottom, cell.Right + GridLineWidth,
                                     cell.Bottom + GridLineWidth));
            }
            // Fixed cells are never marked gdSelected.
            TGridDrawState state = fixed ? TGridDrawState{gdFixed} : TGridDrawState{0};
            if (!fixed && col >= selection_.Left && col <= selection_.Right &&
                row >= selection_.Top && row <= selection_.Bottom) {
                state |= gdSelected;
            }
            const auto cellSaved = canvas.Save();
            // The clip is narrowed to this cell, so default text and OnDrawCell drawing cannot
            // spill into neighbouring cells.
            canvas.Narrow(Rect(cell.Left, cell.Top, cell.Right, cell.Bottom), Point(0, 0));
            if (DefaultDrawing) {
                canvas.Brush()->Color = fixed                  ? FixedColor
                                        : (state & gdSelected) ? clHighlight
                                                               : Color();
                canvas.FillRect(cell);
                canvas.Font()->Assign(*Font());
                if (state & gdSelected) {
                    canvas.Font()->Color = clHighlightText;
                }
                // bsClear keeps TextRect from refilling the already painted background. bsSolid is
                // restored afterwards because the next line fills use the brush.
                canvas.Brush()->Style = bsClear;
                canvas.TextRect(cell, cell.Left + 2, cell.Top + 2, Cells(col, row));
                canvas.Brush()->Style = bsSolid;
            }
            // The handler runs after default drawing, so it can draw over it.
            if (OnDrawCell) {
                OnDrawCell(this, col, row, cell, state);
            }
            canvas.Restore(cellSaved);
        }
    }
    canvas.Restore(saved);
    // The bars paint after the full clip is restored, and the corner square where both bars meet
    // gets clBtnFace.
    if (NeedsVertical()) {
        verticalBar_.Paint(canvas);
    }
    if (NeedsHorizontal()) {
        horizontalBar_.Paint(canvas);
    }
    if (NeedsVertical() && NeedsHorizontal()) {
        canvas.Brush()->Color = clBtnFace;
        canvas.FillRect(Rect(area.Right, area.Bottom, Width(), Height()));
    }
    canvas_ = nullptr;
}

void TStringGrid::Select(int col, int row, bool extend) {
    // When every column is fixed, col becomes fixedCols_, one past the last column.
    col = std::clamp(col, fixedCols_, std::max(fixedCols_, ColCount() - 1));
    row = std::clamp(row, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
    // The anchor stays put only for an extending move with goRangeSelect set. With anchor (2,3)
    // and a move to (4,1), the selection becomes columns 2 to 4 and rows 1 to 3.
    if (!extend || (Options & goRangeSelect) == 0) {
        anchor_ = TGridRect{col, row, col, row};
    }
    current_ = TGridRect{col, row, col, row};
    selection_ = TGridRect{std::min(anchor_.Left, col), std::min(anchor_.Top, row),
                           std::max(anchor_.Left, col), std::max(anchor_.Top, row)};
    Invalidate();
}

void TStringGrid::ShowCurrent() {
    const int rows = std::max(1, VisibleRowCount());
    // A row above the view becomes the top row. A row below the view becomes the last whole
    // visible row: with top 1, 3 visible rows and Row 6, the top becomes 4. SetTopRow still caps
    // at MaxTopRow.
    if (Row() < topRow_) {
        SetTopRow(Row());
    } else if (Row() >= topRow_ + rows) {
        SetTopRow(Row() - rows + 1);
    }
    if (Col() >= ColCount()) {
        return; // every column is fixed: none scrolls
    }
    if (Col() < leftCol_) {
        SetLeftCol(Col());
        return;
    }
    // room is the width left for scrolled columns after the fixed ones.
    int room = CellArea().Width();
    for (int c = 0; c < fixedCols_ && c < ColCount(); ++c) {
        room -= colWidths_[static_cast<std::size_t>(c)] + GridLineWidth;
    }
    // The first column from the left one on from which the current one fits whole.
    int left = Col();
    int width = colWidths_[static_cast<std::size_t>(left)];
    while (left > leftCol_ &&
           width + colWidths_[static_cast<std::size_t>(left) - 1] + GridLineWidth <= room) {
        --left;
        width += colWidths_[static_cast<std::size_t>(left)] + GridLineWidth;
    }
    SetLeftCol(left);
}

// The target is not clamped here; Select does that. Page keys move by the visible rows, at least
// 1. Home and End change rows only with Ctrl.
bool TStringGrid::NavigationTarget(WORD key, TShiftState shift, int& col, int& row) const {
    const int page = std::max(1, VisibleRowCount());
    const bool ctrl = shift.Contains(ssCtrl);
    col = Col();
    row = Row();
    switch (key) {
    case VK_UP:
        --row;
        break;
    case VK_DOWN:
        ++row;
        break;
    case VK_LEFT:
        --col;
        break;
    case VK_RIGHT:
        ++col;
        break;
    case VK_PRIOR:
        row -= page;
        break;
    case VK_NEXT:
        row += page;
        break;
    case VK_HOME:
        col = fixedCols_;
        row = ctrl ? fixedRows_ : row;
        break;
    case VK_END:
        col = ColCount() - 1;
        row = ctrl ? rowCount_ - 1 : row;
        break;
    default:
        return false;
    }
    return true;
}

void TStringGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        if (CanFocus()) {
            SetFocus();
        }
        const TPoint p = Point(X, Y);
        const bool tracking = (Options & goThumbTracking) != 0;
        // The bars get the press first, then the sizing zone, then the cells. Only scrolled cells
        // are selected; Shift extends the selection.
        if ((NeedsVertical() && verticalBar_.MouseDown(p, tracking)) ||
            (NeedsHorizontal() && horizontalBar_.MouseDown(p, tracking))) {
            // The bar has it.
        } else if (const int sizing = SizingColumnAt(X, Y); sizing >= 0) {
            sizingCol_ = sizing;
            sizingStartX_ = X;
            sizingStartWidth_ = ColWidths(sizing);
        } else {
            int col = -1, row = -1;
            CellAt(X, Y, col, row);
            if (col >= fixedCols_ && row >= fixedRows_) {
                Select(col, row, Shift.Contains(ssShift));
                selecting_ = true;
            }
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TStringGrid::MouseMove(TShiftState Shift, int X, int Y) {
    const TPoint p = Point(X, Y);
    // Precedence: a held bar, then a column drag, then range dragging. A drag sets the width to
    // the start width plus the x movement, so a start of 64 at x 100 moved to x 80 gives 44.
    if (verticalBar_.MouseMove(p) || horizontalBar_.MouseMove(p)) {
        // A held bar takes the moves.
    } else if (sizingCol_ >= 0) {
        SetColWidths(sizingCol_, sizingStartWidth_ + X - sizingStartX_);
    } else if (selecting_) {
        int col = -1, row = -1;
        CellAt(X, Y, col, row);
        if (col >= fixedCols_ && row >= fixedRows_) {
            Select(col, row, true);
        }
    }
    // The split cursor shows while a column is being dragged or while the pointer is over a sizing
    // zone.
    SetCursor(sizingCol_ >= 0 || SizingColumnAt(X, Y) >= 0 ? crHSplit : crDefault);
    TCustomControl::MouseMove(Shift, X, Y);
}

void TStringGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Releasing any button ends every drag state.
    sizingCol_ = -1;
    selecting_ = false;
    verticalBar_.MouseUp();
    horizontalBar_.MouseUp();
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TStringGrid::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) {
        return true;
    }
    // Only when the inherited handler does not take the wheel: a negative delta moves the current
    // row down one, any other delta moves it up one, and any range selection is dropped.
    Select(Col(), Row() + (WheelDelta < 0 ? 1 : -1), false);
    ShowCurrent();
    return true;
}

void TStringGrid::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    int col = 0, row = 0;
    // Navigation keys move the selection, Shift extends it, and Key is cleared once the grid has
    // used it.
    if (NavigationTarget(Key, Shift, col, row)) {
        Select(col, row, Shift.Contains(ssShift));
        ShowCurrent();
        Key = 0;
    }
}
