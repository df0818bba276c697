// The grids and the rich edit as a person scrolls them: keys, thumbs, held arrows, the wheel; all
// through the backend's event queue.
#include "VclFixture.h"

#include "platform/vcl/Classes.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Grids.h"

#include <SDL_scancode.h>

#include <string>
#include <vector>

using Kind = platform::InputEvent::Kind;

namespace {

// The grid: 45 data rows under a header, 10 of them in view; seven columns of 807 pixels in a
// view of 604, as on the report's modules page.
constexpr int kGridLeft = 0, kGridTop = 22, kGridWidth = 620, kGridHeight = 203;
constexpr int kRows = 46, kInView = 10, kWheelEnd = kRows - 3;
constexpr int kColumnWidths[] = {100, 120, 85, 85, 85, 85, 247};
constexpr int kBar = 16;
// Where the grid's bars are, in form coordinates.
constexpr int kVBarX = kGridLeft + kGridWidth - kBar / 2;
constexpr int kVTrackTop = kGridTop + kBar, kVTrackBottom = kGridTop + kGridHeight - 2 * kBar;
constexpr int kHBarY = kGridTop + kGridHeight - kBar / 2;
constexpr int kHTrackLeft = kGridLeft + kBar;

constexpr int kEditLeft = 640, kEditTop = 22, kEditWidth = 300, kEditHeight = 150;
constexpr int kEditLines = 60, kEditLinesInView = 6; // lines of 20 pixels in 129

} // namespace

class ScrollTest : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new TForm(nullptr);
        form->SetClientWidth(960);
        form->SetClientHeight(240);
        tabs = new TTabControl(form);
        tabs->SetParent(form);
        tabs->SetBounds(0, 0, 960, 22);
        tabs->Tabs = {"One", "Two"};
        tabs->SetTabIndex(0);
        grid = MakeGrid();
        edit = MakeEdit();
        form->Show();
        Application->ProcessMessages();
    }
    void TearDown() override {
        form->Free();
        VclTest::TearDown();
    }

    TStringGrid* MakeGrid() {
        auto* g = new TStringGrid(form);
        g->SetParent(form);
        g->SetBounds(kGridLeft, kGridTop, kGridWidth, kGridHeight);
        g->SetColCount(7);
        g->SetRowCount(kRows);
        g->SetFixedRows(1);
        g->SetFixedCols(0);
        g->DefaultRowHeight = 16;
        for (int c = 0; c < 7; ++c) {
            g->SetColWidths(c, kColumnWidths[c]);
        }
        g->Options = goFixedVertLine | goFixedHorzLine | goHorzLine | goRangeSelect | goColSizing |
                     goThumbTracking;
        return g;
    }
    TRichEdit* MakeEdit() {
        auto* e = new TRichEdit(form);
        e->SetParent(form);
        e->SetBounds(kEditLeft, kEditTop, kEditWidth, kEditHeight);
        e->ReadOnly = true;
        e->ScrollBars = ssBoth;
        e->WordWrap = false;
        std::string text;
        for (int i = 0; i < kEditLines; ++i) {
            text += "line " + std::to_string(i) + " " + std::string(80, 'x') + "\r\n";
        }
        TMemoryStream stream;
        stream.Write(text.data(), static_cast<int64_t>(text.size()));
        stream.SetPosition(0);
        e->Lines()->LoadFromStream(stream);
        return e;
    }
    // The report's wheel handlers: one row a notch, stopping with the last three rows at the top.
    void BindReportWheel() {
        grid->OnMouseWheelDown = [this](TObject*, TShiftState, TPoint, bool& handled) {
            handled = true;
            if (grid->TopRow() < grid->RowCount() - 3) {
                grid->SetTopRow(grid->TopRow() + 1);
            }
        };
        grid->OnMouseWheelUp = [this](TObject*, TShiftState, TPoint, bool& handled) {
            handled = true;
            if (grid->TopRow() > 1) {
                grid->SetTopRow(grid->TopRow() - 1);
            }
        };
    }

    void Send(platform::InputEvent event) {
        event.window = form->Handle();
        backend.QueueEvent(event);
        Application->ProcessMessages();
    }
    void Press(int x, int y) { Send({.kind = Kind::MouseDown, .x = x, .y = y, .button = 1}); }
    void MoveTo(int x, int y) { Send({.kind = Kind::MouseMove, .x = x, .y = y}); }
    void Release(int x, int y) { Send({.kind = Kind::MouseUp, .x = x, .y = y, .button = 1}); }
    void Wheel(int x, int y, int delta) {
        Send({.kind = Kind::MouseWheel, .x = x, .y = y, .wheelDelta = delta});
    }
    void Key(int scancode, std::vector<int> modifiers = {}) {
        for (int m : modifiers) {
            backend.PressKey(m);
        }
        backend.PressKey(scancode);
        backend.ReleaseKey(scancode);
        for (int m : modifiers) {
            backend.ReleaseKey(m);
        }
        Application->ProcessMessages();
    }
    // Lets the message loop run after the test clock moved on.
    void Wait(double ms) {
        clock.AdvanceMs(ms);
        Application->ProcessMessages();
    }
    uint32_t Pixel(int x, int y) {
        int width = 0, height = 0;
        const std::vector<uint32_t>& frame = backend.LastFrame(form->Handle(), width, height);
        return frame.at(static_cast<std::size_t>(y * width + x));
    }

    TForm* form = nullptr;
    TTabControl* tabs = nullptr;
    TStringGrid* grid = nullptr;
    TRichEdit* edit = nullptr;
};

TEST_F(ScrollTest, GridKeysMoveTheCellAndTheViewFollows) {
    constexpr int kShift = SDL_SCANCODE_LSHIFT, kCtrl = SDL_SCANCODE_LCTRL;
    struct Case {
        const char* name;
        int startCol, startRow;
        int scancode;
        std::vector<int> modifiers;
        int times;
        TGridRect selection; // the current cell is its corner away from the start
        int col, row, topRow, leftCol;
    };
    const Case cases[] = {
        {"down", 0, 1, SDL_SCANCODE_DOWN, {}, 1, {0, 2, 0, 2}, 0, 2, 1, 0},
        {"down past the view", 0, 10, SDL_SCANCODE_DOWN, {}, 1, {0, 11, 0, 11}, 0, 11, 2, 0},
        {"down at the last row", 0, 45, SDL_SCANCODE_DOWN, {}, 1, {0, 45, 0, 45}, 0, 45, 36, 0},
        {"up at the first row", 0, 1, SDL_SCANCODE_UP, {}, 1, {0, 1, 0, 1}, 0, 1, 1, 0},
        {"up within the view", 0, 12, SDL_SCANCODE_UP, {}, 1, {0, 11, 0, 11}, 0, 11, 3, 0},
        {"page down", 0, 1, SDL_SCANCODE_PAGEDOWN, {}, 1, {0, 11, 0, 11}, 0, 11, 2, 0},
        {"page up", 0, 45, SDL_SCANCODE_PAGEUP, {}, 1, {0, 35, 0, 35}, 0, 35, 35, 0},
        {"right", 0, 1, SDL_SCANCODE_RIGHT, {}, 1, {1, 1, 1, 1}, 1, 1, 1, 0},
        {"right past the view", 5, 1, SDL_SCANCODE_RIGHT, {}, 1, {6, 1, 6, 1}, 6, 1, 1, 2},
        {"left in view", 6, 1, SDL_SCANCODE_LEFT, {}, 1, {5, 1, 5, 1}, 5, 1, 1, 2},
        {"left at the first column", 0, 1, SDL_SCANCODE_LEFT, {}, 1, {0, 1, 0, 1}, 0, 1, 1, 0},
        {"home", 6, 3, SDL_SCANCODE_HOME, {}, 1, {0, 3, 0, 3}, 0, 3, 1, 0},
        {"end", 0, 5, SDL_SCANCODE_END, {}, 1, {6, 5, 6, 5}, 6, 5, 1, 2},
        {"ctrl end", 0, 1, SDL_SCANCODE_END, {kCtrl}, 1, {6, 45, 6, 45}, 6, 45, 36, 2},
        {"ctrl home", 6, 45, SDL_SCANCODE_HOME, {kCtrl}, 1, {0, 1, 0, 1}, 0, 1, 1, 0},
        {"shift down twice", 1, 3, SDL_SCANCODE_DOWN, {kShift}, 2, {1, 3, 1, 5}, 1, 5, 1, 0},
        {"shift up", 1, 3, SDL_SCANCODE_UP, {kShift}, 1, {1, 2, 1, 3}, 1, 2, 1, 0},
        {"shift ctrl end", 1, 2, SDL_SCANCODE_END, {kShift, kCtrl}, 1, {1, 2, 6, 45}, 6, 45, 36, 2},
    };
    for (const Case& c : cases) {
        grid->Free();
        grid = MakeGrid();
        Press(kGridLeft + 5, kGridTop + 17 + 5); // the first cell, which also takes the focus
        Release(kGridLeft + 5, kGridTop + 17 + 5);
        for (int i = 1; i < c.startRow; ++i) {
            Key(SDL_SCANCODE_DOWN);
        }
        for (int i = 0; i < c.startCol; ++i) {
            Key(SDL_SCANCODE_RIGHT);
        }
        ASSERT_EQ(grid->Row(), c.startRow) << c.name;
        ASSERT_EQ(grid->Col(), c.startCol) << c.name;
        for (int i = 0; i < c.times; ++i) {
            Key(c.scancode, c.modifiers);
        }
        const TGridRect s = grid->Selection();
        EXPECT_EQ((std::vector<int>{s.Left, s.Top, s.Right, s.Bottom}),
                  (std::vector<int>{c.selection.Left, c.selection.Top, c.selection.Right,
                                    c.selection.Bottom}))
            << c.name;
        EXPECT_EQ(grid->Col(), c.col) << c.name;
        EXPECT_EQ(grid->Row(), c.row) << c.name;
        EXPECT_EQ(grid->TopRow(), c.topRow) << c.name;
        EXPECT_EQ(grid->LeftCol(), c.leftCol) << c.name;
    }
}

TEST_F(ScrollTest, EveryThumbDragsTheViewWhileHeld) {
    struct Case {
        const char* name;
        TPoint thumb; // a point on the thumb at its start
        TPoint along; // the direction the thumb is dragged
        std::function<int()> view;
        int end; // the view at the thumb's far end
    };
    const int editBarX = kEditLeft + kEditWidth - 2 - kBar / 2;
    const int editBarY = kEditTop + kEditHeight - 2 - kBar / 2;
    const Case cases[] = {
        {"grid rows",
         {kVBarX, kVTrackTop + 3},
         {0, 1},
         [this] { return grid->TopRow(); },
         kWheelEnd},
        {"grid columns", {kHTrackLeft + 3, kHBarY}, {1, 0}, [this] { return grid->LeftCol(); }, 6},
        {"edit lines",
         {editBarX, kEditTop + 2 + kBar + 3},
         {0, 1},
         [this] { return edit->TopLine(); },
         kEditLines - kEditLinesInView},
        {"edit columns",
         {kEditLeft + 2 + kBar + 3, editBarY},
         {1, 0},
         [this] { return edit->ScrollX(); },
         -1},
    };
    for (const Case& c : cases) {
        const int start = c.view();
        Press(c.thumb.X, c.thumb.Y);
        MoveTo(c.thumb.X + c.along.X * 50, c.thumb.Y + c.along.Y * 50);
        const int partWay = c.view();
        EXPECT_GT(partWay, start) << c.name; // the view follows before the button is let go
        MoveTo(c.thumb.X + c.along.X * 2000, c.thumb.Y + c.along.Y * 2000);
        const int atEnd = c.view();
        if (c.end >= 0) {
            EXPECT_EQ(atEnd, c.end) << c.name;
        }
        MoveTo(c.thumb.X - c.along.X * 2000, c.thumb.Y - c.along.Y * 2000);
        EXPECT_EQ(c.view(), start) << c.name;
        MoveTo(c.thumb.X + c.along.X * 2000, c.thumb.Y + c.along.Y * 2000);
        Release(c.thumb.X + c.along.X * 2000, c.thumb.Y + c.along.Y * 2000);
        MoveTo(c.thumb.X, c.thumb.Y); // let go: the view stays
        EXPECT_EQ(c.view(), atEnd) << c.name;
    }
}

TEST_F(ScrollTest, AHeldArrowRepeatsOnTheClockUntilLetGo) {
    const TPoint down{kVBarX, kVTrackBottom + kBar / 2};
    Press(down.X, down.Y);
    EXPECT_EQ(grid->TopRow(), 2); // at once
    Wait(390);
    EXPECT_EQ(grid->TopRow(), 2);
    Wait(20); // the first delay is over
    EXPECT_EQ(grid->TopRow(), 3);
    Wait(40);
    EXPECT_EQ(grid->TopRow(), 3);
    Wait(15);
    EXPECT_EQ(grid->TopRow(), 4);
    for (int i = 0; i < 20; ++i) {
        Wait(51);
    }
    EXPECT_EQ(grid->TopRow(), 24); // 20 steps a second
    MoveTo(down.X, down.Y - 30);   // off the arrow: it waits
    Wait(100);
    EXPECT_EQ(grid->TopRow(), 24);
    MoveTo(down.X, down.Y);
    Wait(51);
    EXPECT_EQ(grid->TopRow(), 25);
    Release(down.X, down.Y);
    Wait(1000);
    EXPECT_EQ(grid->TopRow(), 25);
}

TEST_F(ScrollTest, AHeldTrackPagesUntilTheThumbReachesThePointer) {
    const int y = kVTrackTop + (kVTrackBottom - kVTrackTop) * 3 / 4;
    Press(kVBarX, y);
    EXPECT_EQ(grid->TopRow(), 1 + kInView);
    for (int i = 0; i < 40; ++i) {
        Wait(60);
    }
    Release(kVBarX, y);
    // Three quarters down the track, with the thumb's own length, the view stops short of the end.
    const int top = grid->TopRow();
    EXPECT_GT(top, 1 + kInView);
    EXPECT_LT(top, kWheelEnd);
    // The thumb now covers the pointer: a press there takes the thumb and pages no more.
    Press(kVBarX, y);
    Release(kVBarX, y);
    EXPECT_EQ(grid->TopRow(), top);
}

TEST_F(ScrollTest, AfterTheWheelsEndTheThumbIsAtTheEndAndTheUpArrowStepsOneRow) {
    BindReportWheel();
    for (int i = 0; i < 60; ++i) {
        Wheel(kGridLeft + 100, kGridTop + 100, -WHEEL_DELTA);
    }
    ASSERT_EQ(grid->TopRow(), kWheelEnd);
    // The thumb's lower edge lies on the track's last pixel.
    EXPECT_EQ(Pixel(kVBarX, kVTrackBottom - 1), ColorToARGB(cl3DDkShadow));
    Press(kVBarX, kGridTop + kBar / 2);
    Release(kVBarX, kGridTop + kBar / 2);
    EXPECT_EQ(grid->TopRow(), kWheelEnd - 1);
    // The down arrow and the track take the view back to the wheel's end, and no further.
    Press(kVBarX, kVTrackBottom + kBar / 2);
    Release(kVBarX, kVTrackBottom + kBar / 2);
    EXPECT_EQ(grid->TopRow(), kWheelEnd);
    Key(SDL_SCANCODE_HOME, {SDL_SCANCODE_LCTRL});
    for (int i = 0; i < 10; ++i) {
        Press(kVBarX, kVTrackBottom - 1);
        Release(kVBarX, kVTrackBottom - 1);
    }
    EXPECT_EQ(grid->TopRow(), kWheelEnd);
}

TEST_F(ScrollTest, TheWheelCallsTheHandlerOncePerNotchKeepingTheRest) {
    BindReportWheel();
    const TPoint over{kGridLeft + 100, kGridTop + 100};
    struct Case {
        const char* name;
        std::vector<int> deltas;
        int topRow; // from the top row 10
    };
    // Each case but the last leaves no rest behind for the next one.
    const Case cases[] = {
        {"three notches in one event", {-3 * WHEEL_DELTA}, 13},
        {"half notches", {-60, -60, -60, -60}, 12},
        {"a rest carried over", {-100, -100, -100, -100, -100, -100}, 15},
        {"up", {2 * WHEEL_DELTA}, 8},
        {"a turn back starts anew", {-60, WHEEL_DELTA}, 9},
        {"less than a notch", {-119}, 10},
    };
    for (const Case& c : cases) {
        grid->SetTopRow(10);
        for (int delta : c.deltas) {
            Wheel(over.X, over.Y, delta);
        }
        EXPECT_EQ(grid->TopRow(), c.topRow) << c.name;
    }
}

TEST_F(ScrollTest, TheWheelGoesWhereThePointerIsWhateverHasTheFocus) {
    BindReportWheel();
    Press(tabs->TabRect(1).Left + 5, 10);
    Release(tabs->TabRect(1).Left + 5, 10);
    ASSERT_EQ(form->ActiveControl(), tabs);
    Wheel(kGridLeft + 100, kGridTop + 100, -3 * WHEEL_DELTA);
    EXPECT_EQ(grid->TopRow(), 4);
    EXPECT_EQ(form->ActiveControl(), tabs);
    // Over the rich edit the edit scrolls, not the grid.
    Wheel(kEditLeft + 50, kEditTop + 50, -WHEEL_DELTA);
    EXPECT_EQ(grid->TopRow(), 4);
    EXPECT_GT(edit->TopLine(), 0);
}

// A program whose idle handler is done waits for messages in Run; a held arrow still repeats.
TEST_F(VclTest, AHeldArrowRepeatsWhileRunWaitsForMessages) {
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetClientWidth(200);
    form->SetClientHeight(120);
    auto* grid = new TStringGrid(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 200, 120);
    grid->SetRowCount(100);
    Application->ShowMainForm();
    backend.QueueEvent({.kind = Kind::MouseDown,
                        .window = form->Handle(),
                        .x = 192,
                        .y = 120 - 16 - 8,
                        .button = 1});
    backend.OnWait = [&](int timeoutMs) {
        clock.AdvanceMs(timeoutMs);
        if (clock.Now() > 1000 * clock.Frequency() / 1000) {
            Application->Terminate();
        }
    };
    int topRow = 0;
    Application->OnIdle = [&](TObject*, bool&) { topRow = grid->TopRow(); };
    Application->Run();
    // A step at once, then 400 ms of delay and some 20 steps a second for the rest of the second.
    EXPECT_GE(topRow, 10);
    EXPECT_LE(topRow, 14);
}
