// Common controls: a row of tabs, and a read-only rich text view with scroll bars.
#pragma once

#include "platform/vcl/ControlPaint.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/RichText.h"
#include "platform/vcl/ScrollBar.h"

#include <string>
#include <vector>

class TTabControl : public TCustomControl {
public:
    explicit TTabControl(TComponent* AOwner);
    const char* ClassName() const override { return "TTabControl"; }

    std::vector<std::string> Tabs;
    int TabIndex() const { return tabIndex_; }
    // Selects a tab without firing OnChange (as setting the property does).
    void SetTabIndex(int value);
    // The tab under the mouse is drawn highlighted.
    bool HotTrack = false;
    TNotifyEvent OnChange;

    // Test seam: the tab's rectangle in client coordinates, as last painted, so a test clicks
    // where the tab is drawn.
    TRect TabRect(int index) const;
    void Paint(TCanvas& canvas) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseLeave() override;
    // Left and Right select the neighbouring tab, Home and End the first and the last;
    // Ctrl+Tab and Ctrl+Shift+Tab the next and the previous one, round the row.
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    void PaintTab(TCanvas& canvas, int index, const TRect& r);
    // Selects a tab as the user does: OnChange follows.
    void Choose(int index);
    void SetHot(int index);
    int tabIndex_ = -1;
    int hot_ = -1;
    std::vector<TRect> tabRects_;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TRichEdit;

// The rich edit's lines: emptied and loaded from a stream.
class TRichEditLines {
public:
    explicit TRichEditLines(TRichEdit& owner) : owner_(owner) {}
    void Clear();
    // RTF when the data is RTF, plain text otherwise; from the stream's position to its end.
    void LoadFromStream(TStream& stream);
    int Count() const;
    // The text of a line, runs joined.
    std::string Strings(int index) const;

private:
    TRichEdit& owner_;
};

class TRichEdit : public TCustomControl {
public:
    explicit TRichEdit(TComponent* AOwner);
    const char* ClassName() const override { return "TRichEdit"; }

    bool ReadOnly = false;
    TScrollStyle ScrollBars = ssNone;
    bool WordWrap = true;
    TRichEditLines* Lines() { return &lines_; }

    // The first line in view: the lines scroll on until the last one stands at the bottom.
    int TopLine() const { return topLine_; }
    int ScrollX() const { return scrollX_; }

    void Paint(TCanvas& canvas) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;

private:
    friend class TRichEditLines;
    int LineHeight(const vcl_rich::Line& line) const;
    TRect TextArea() const;
    bool HasVertical() const { return ScrollBars == ssVertical || ScrollBars == ssBoth; }
    bool HasHorizontal() const { return ScrollBars == ssHorizontal || ScrollBars == ssBoth; }
    // The first line from which the rest fit in the text area.
    int MaxTopLine() const;
    // The farthest the text scrolls to the left: its widest line's end at the area's right.
    int MaxScrollX() const;
    vcl_scroll::Layout VerticalLayout() const;
    vcl_scroll::Layout HorizontalLayout() const;
    void ScrollTo(int line, int x);

    TRichEditLines lines_;
    std::vector<vcl_rich::Line> content_;
    int topLine_ = 0;
    int scrollX_ = 0;
    int contentWidth_ = 0; // widest line, as last painted
    vcl_scroll::ScrollBar verticalBar_;
    vcl_scroll::ScrollBar horizontalBar_;
};
