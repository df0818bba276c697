/*
 * Exercises the widget layer through its public calls and synthetic mouse events rather than a
 * real window. The RTF loader is checked for styles, escapes, plain-text fallback and broken or
 * deeply nested input. String-grid tests drive MouseDown, MouseMove and MouseUp in sequence to
 * resize a column, select ranges and drag the scroll thumb. The remaining cases check notebook
 * page switching by name, focus loss when a control or its parent is disabled, and the text widths
 * that canvases report for named, unknown and monospaced font families.
 */
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Notebook.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/RichText.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

namespace {

// Concatenates the text of all runs and ignores their styles, so a line can be compared whatever
// runs it was split into.
std::string Joined(const vcl_rich::Line& line) {
    std::string text;
    for (const auto& run : line.runs) {
        text += run.text;
    }
    return text;
}

} // namespace

TEST(RichText, ReadsRtfStylesAndFallsBackToPlainText) {
    const auto lines =
        vcl_rich::Load("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red0\\green0\\blue128;"
                       "\\red255\\green0\\blue0;}\\pard\\qc\\b Title\\par\\pard\\b0\\cf2 Red "
                       "\\cf0\\{x\\}\\\\ \\'b3\\tab end\\par}");
    // The final \par before the closing brace leaves a third line that has no runs.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].centred);
    ASSERT_EQ(lines[0].runs.size(), 1u);
    EXPECT_EQ(lines[0].runs[0].text, "Title");
    EXPECT_TRUE(lines[0].runs[0].bold);
    EXPECT_FALSE(lines[1].centred);
    EXPECT_EQ(Joined(lines[1]), "Red {x}\\ \xb3\tend");
    // \cf2 indexes the colour table from 0; the leading ";" makes entry 0 empty, so entry 2 is the
    // red one. \cf0 falls back to clWindowText.
    EXPECT_EQ(lines[1].runs[0].color, 0x0000FF); // red 255 as 0x00BBGGRR
    EXPECT_FALSE(lines[1].runs[0].bold);
    EXPECT_EQ(lines[1].runs[1].color, clWindowText);
    EXPECT_TRUE(lines[2].runs.empty());

    // Input without an RTF header is treated as plain text and split at both \r\n and \n.
    const auto plain = vcl_rich::Load("first\r\nsecond\nthird");
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(Joined(plain[0]), "first");
    EXPECT_EQ(Joined(plain[2]), "third");
    EXPECT_TRUE(vcl_rich::Load("").empty());
}

TEST(RichText, SurvivesBrokenAndDeepInput) {
    // 10000 nested groups, followed by more closing braces than there are openings: the loader
    // must handle the depth and still yield the text.
    const std::string deep =
        "{\\rtf1" + std::string(10000, '{') + "x" + std::string(10000, '}') + "}}}}";
    EXPECT_EQ(Joined(vcl_rich::Load(deep)[0]), "x");
    for (const char* broken :
         {"{\\rtf1\\", "{\\rtf1\\'", "{\\rtf1\\'zz", "{\\rtf1\\fs99999999999999 a", "{\\rtf"}) {
        vcl_rich::Load(broken); // no crash, no read past the end
    }
}

TEST(StringGrid, ColumnsSizeWithTheMouseAndRangesSelect) {
    TStringGrid grid(nullptr);
    grid.SetBounds(0, 0, 400, 200);
    grid.SetColCount(3);
    grid.SetDefaultColWidth(100);
    grid.SetRowCount(10);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    grid.DefaultRowHeight = 16;
    grid.Options = goFixedVertLine | goFixedHorzLine | goHorzLine | goRangeSelect | goColSizing;
    // Drag the right edge of column 0 in the header row from 100 to 140.
    grid.MouseDown(mbLeft, 0, 100, 5);
    grid.MouseMove(ssLeft, 140, 5);
    grid.MouseUp(mbLeft, 0, 140, 5);
    EXPECT_EQ(grid.ColWidths(0), 140);
    EXPECT_EQ(grid.ColWidths(1), 100);
    // Press on (column 0, row 1) and drag to (column 1, row 3).
    grid.MouseDown(mbLeft, 0, 20, 17 + 5);
    grid.MouseMove(ssLeft, 160, 3 * 17 + 5);
    grid.MouseUp(mbLeft, 0, 160, 3 * 17 + 5);
    const TGridRect selection = grid.Selection();
    EXPECT_EQ(selection.Left, 0);
    EXPECT_EQ(selection.Top, 1);
    EXPECT_EQ(selection.Right, 1);
    EXPECT_EQ(selection.Bottom, 3);
    // Without range selection a drag selects one cell.
    grid.Options &= ~goRangeSelect;
    grid.MouseDown(mbLeft, 0, 20, 17 + 5);
    grid.MouseMove(ssLeft, 160, 3 * 17 + 5);
    EXPECT_EQ(grid.Selection().Top, grid.Selection().Bottom);
}

TEST(StringGrid, TheThumbDragsTheRows) {
    TStringGrid grid(nullptr);
    grid.SetBounds(0, 0, 200, 100);
    grid.SetColCount(2);
    grid.SetRowCount(50);
    grid.SetFixedRows(1);
    grid.DefaultRowHeight = 16;
    grid.Options = goThumbTracking;
    // The thumb starts under the top arrow; dragged to the bottom it shows the last rows.
    grid.MouseDown(mbLeft, 0, 192, 16 + 3);
    grid.MouseMove(ssLeft, 192, 400);
    EXPECT_EQ(grid.TopRow(), 50 - 3); // the last three rows at the top
    grid.MouseMove(ssLeft, 192, -50);
    EXPECT_EQ(grid.TopRow(), 1);
    grid.MouseUp(mbLeft, 0, 192, -50);
    // The shift state 0 after MouseUp means no button is held, so the thumb no longer follows the
    // mouse.
    grid.MouseMove(0, 192, 400); // released: no more dragging
    EXPECT_EQ(grid.TopRow(), 1);
}

TEST(Notebook, ShowsOnePageByNameAndIgnoresUnknownNames) {
    TNotebook notebook(nullptr);
    notebook.SetPages({"General", "CallStack"});
    // With no page chosen, the first page is active. An unknown name leaves PageIndex where it
    // was.
    EXPECT_EQ(notebook.ActivePage(), "General");
    EXPECT_TRUE(notebook.Page(0)->Visible());
    notebook.SetActivePage("CallStack");
    EXPECT_FALSE(notebook.Page(0)->Visible());
    EXPECT_TRUE(notebook.Page(1)->Visible());
    notebook.SetActivePage("Nowhere");
    EXPECT_EQ(notebook.PageIndex(), 1);
}

TEST(Focus, ADisabledControlGivesUpTheFocusAndOthersKeepIt) {
    auto* form = new TForm(nullptr);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    auto* inner = new TButton(form);
    inner->SetParent(panel);
    auto* other = new TButton(form);
    other->SetParent(form);
    const struct {
        TControl* disabled;
        bool keeps;
    } cases[] = {{inner, false}, {panel, false}, {other, true}};
    for (const auto& c : cases) {
        form->SetActiveControl(inner);
        c.disabled->SetEnabled(false);
        EXPECT_EQ(form->ActiveControl(), c.keeps ? inner : nullptr) << c.disabled->ClassName();
        c.disabled->SetEnabled(true);
    }
    // Only the form is freed; the panel and buttons were created with the form as their owner.
    form->Free();
}

// The laid-out families are drawn with faces of their widths; other names with DejaVu Sans.
TEST(Fonts, FamiliesKeepTheWidthsTheyWereLaidOutFor) {
    // The width ranges allow a few pixels of rasteriser variation around the measured caption.
    const std::string caption = "Kopiuj szczeg\xf3\xb3y do schowka"; // code page 1250
    const struct {
        const char* family;
        int low, high;
    } cases[] = {{"Tahoma", 139, 143}, {"tahoma", 139, 143}, {"No Such Face", 162, 166}};
    for (const auto& c : cases) {
        TCanvas canvas;
        canvas.Font()->Name = c.family;
        canvas.Font()->Height = -11;
        const int width = canvas.TextWidth(caption);
        EXPECT_GE(width, c.low) << c.family;
        EXPECT_LE(width, c.high) << c.family;
    }
    TCanvas mono;
    mono.Font()->Name = "Courier New";
    mono.Font()->Height = -11;
    // Narrow and wide letters measuring the same shows that "Courier New" resolves to a
    // fixed-pitch face.
    EXPECT_EQ(mono.TextWidth("iiiiiiiiii"), mono.TextWidth("WWWWWWWWWW"));
}
