/*
 * Draws and drives a row of tabs and a read-only rich text view. TTabControl rebuilds its tab
 * rectangles on every Paint, and its mouse and key handlers select and hot-track tabs against
 * those last painted rectangles, firing OnChange only for choices the user makes. TRichEditLines
 * writes straight into its TRichEdit's content and resets the scroll. TRichEdit paints that
 * content line by line and measures every line as it goes; the widest one bounds horizontal
 * scrolling, and both scroll bars report back through ScrollTo, which clamps every position.
 */
#include "platform/vcl/ComCtrls.h"

#include <algorithm>

namespace {
// Unselected tabs; with the 2 pixels above them and the page edge a 22-pixel control holds them.
constexpr int kTabHeight = 19;
// A wheel event scrolls three times this many lines.
constexpr int kLineStep = 1;
} // namespace

TTabControl::TTabControl(TComponent* AOwner) : TCustomControl(AOwner) {
    SetBounds(0, 0, 289, 193);
    TabStop = true;
}

void TTabControl::SetTabIndex(int value) {
    // Values outside -1..Tabs.size()-1, or equal to the current index, are ignored; -1 clears the
    // selection, and OnChange never fires here.
    if (value >= -1 && value < static_cast<int>(Tabs.size()) && value != tabIndex_) {
        tabIndex_ = value;
        Invalidate();
    }
}

TRect TTabControl::TabRect(int index) const {
    // Before the first Paint, or for tabs added since, tabRects_ is shorter than Tabs and an empty
    // rectangle comes back.
    if (index < 0 || index >= static_cast<int>(tabRects_.size())) {
        return Rect(0, 0, 0, 0);
    }
    return tabRects_[static_cast<std::size_t>(index)];
}

void TTabControl::Paint(TCanvas& canvas) {
    vcl_paint::Fill(canvas, ClientRect(), clBtnFace);
    canvas.Font()->Assign(*Font());
    // Rebuilt on every paint, so MouseDown and MouseMove hit-test the last painted layout and find
    // no tab before the first paint.
    tabRects_.clear();
    int x = 2;
    for (const std::string& tab : Tabs) {
        // Text width plus 12 pixels: with widths 30 and 40 the tabs span x 2..44 and 44..96, y
        // 2..21.
        const int w = canvas.TextWidth(tab) + 12;
        tabRects_.push_back(Rect(x, 2, x + w, 2 + kTabHeight));
        x += w;
    }
    // The page's top edge runs under the tabs; the selected tab comes last, over its neighbours
    // and over that edge, so that it stands out and joins its page.
    const int bodyTop = 2 + kTabHeight;
    vcl_paint::Fill(canvas, Rect(0, bodyTop, Width(), bodyTop + 1), clBtnHighlight);
    for (int i = 0; i < static_cast<int>(Tabs.size()); ++i) {
        if (i != tabIndex_) {
            PaintTab(canvas, i, tabRects_[static_cast<std::size_t>(i)]);
        }
    }
    if (tabIndex_ >= 0 && tabIndex_ < static_cast<int>(Tabs.size())) {
        const TRect r = tabRects_[static_cast<std::size_t>(tabIndex_)];
        // Grown 2 pixels left, right and up and 1 down, the selected tab reaches row 21 and covers
        // the highlight line drawn there, so it opens onto its page.
        PaintTab(canvas, tabIndex_, Rect(r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 1));
        if (Focused()) {
            vcl_paint::FocusFrame(canvas, Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom));
        }
    }
}

void TTabControl::PaintTab(TCanvas& canvas, int index, const TRect& r) {
    vcl_paint::Fill(canvas, r, clBtnFace);
    // The left highlight starts 2 pixels down and the top one is inset 2 at each end; single
    // pixels round the top corners, and no bottom edge is drawn.
    vcl_paint::Fill(canvas, Rect(r.Left, r.Top + 2, r.Left + 1, r.Bottom), clBtnHighlight);
    vcl_paint::Fill(canvas, Rect(r.Left + 2, r.Top, r.Right - 2, r.Top + 1), clBtnHighlight);
    vcl_paint::Fill(canvas, Rect(r.Left + 1, r.Top + 1, r.Left + 2, r.Top + 2), clBtnHighlight);
    vcl_paint::Fill(canvas, Rect(r.Right - 2, r.Top + 2, r.Right - 1, r.Bottom), clBtnShadow);
    vcl_paint::Fill(canvas, Rect(r.Right - 1, r.Top + 2, r.Right, r.Bottom), cl3DDkShadow);
    vcl_paint::Fill(canvas, Rect(r.Right - 2, r.Top + 1, r.Right - 1, r.Top + 2), cl3DDkShadow);
    // The hot colour never applies to the selected tab, and hot_ stays -1 while HotTrack is off.
    const bool hot = HotTrack && index == hot_ && index != tabIndex_;
    canvas.Font()->Color = hot ? clBlue : Font()->Color;
    // A clear brush keeps TextOut from boxing the text over the tab's edges; the solid style is
    // put back for later fills.
    canvas.Brush()->Style = bsClear;
    const std::string& text = Tabs[static_cast<std::size_t>(index)];
    canvas.TextOut(r.Left + (r.Width() - canvas.TextWidth(text)) / 2,
                   r.Top + (r.Height() - canvas.TextHeight(text)) / 2, text);
    canvas.Brush()->Style = bsSolid;
}

void TTabControl::Choose(int index) {
    // Unlike SetTabIndex, -1 is refused, and OnChange runs after Invalidate, so it already sees
    // the new TabIndex.
    if (index >= 0 && index < static_cast<int>(Tabs.size()) && index != tabIndex_) {
        tabIndex_ = index;
        Invalidate();
        if (OnChange) {
            OnChange(this);
        }
    }
}

void TTabControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        // The first painted rectangle containing the point wins; Choose runs before the base
        // handler, so OnMouseDown already sees the new tab.
        for (int i = 0; i < static_cast<int>(tabRects_.size()); ++i) {
            if (tabRects_[static_cast<std::size_t>(i)].Contains(Point(X, Y))) {
                Choose(i);
                break;
            }
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TTabControl::SetHot(int index) {
    if (HotTrack && index != hot_) {
        hot_ = index;
        Invalidate();
    }
}

void TTabControl::MouseMove(TShiftState Shift, int X, int Y) {
    int hot = -1;
    for (int i = 0; i < static_cast<int>(tabRects_.size()); ++i) {
        if (tabRects_[static_cast<std::size_t>(i)].Contains(Point(X, Y))) {
            hot = i;
        }
    }
    SetHot(hot);
    TCustomControl::MouseMove(Shift, X, Y);
}

void TTabControl::MouseLeave() {
    SetHot(-1);
}

void TTabControl::KeyDown(WORD& Key, TShiftState Shift) {
    // The base handler runs first, so an OnKeyDown handler that sets Key to 0 leaves no case below
    // to match, and the tab stays.
    TCustomControl::KeyDown(Key, Shift);
    const int count = static_cast<int>(Tabs.size());
    if (count == 0) {
        return;
    }
    int chosen = -1;
    if (Key == VK_TAB && Shift.Contains(ssCtrl)) {
        const bool back = Shift.Contains(ssShift);
        // With no tab selected the row starts at its first or its last tab.
        const int from = tabIndex_ >= 0 ? tabIndex_ : back ? 0 : -1;
        // Going back adds count - 1 instead of subtracting 1, keeping the operand of %
        // non-negative: with 4 tabs, back from tab 0 gives (0 + 3) % 4 = 3, and forward from none
        // gives (-1 + 1) % 4 = 0.
        chosen = (from + (back ? count - 1 : 1)) % count;
    } else if (Key == VK_LEFT || Key == VK_RIGHT) {
        // These stop at the ends rather than wrap; with no tab selected both land on tab 0, as -1
        // + 1 = 0 and -2 clamps to 0.
        chosen = std::clamp(tabIndex_ + (Key == VK_RIGHT ? 1 : -1), 0, count - 1);
    } else if (Key == VK_HOME || Key == VK_END) {
        chosen = Key == VK_HOME ? 0 : count - 1;
    } else {
        return;
    }
    // The key counts as used even when Choose changes nothing, as at either end of the row.
    Key = 0;
    Choose(chosen);
}

void TRichEditLines::Clear() {
    owner_.content_.clear();
    owner_.topLine_ = 0;
    owner_.scrollX_ = 0;
    owner_.Invalidate();
}

void TRichEditLines::LoadFromStream(TStream& stream) {
    const int64_t start = stream.Position();
    // Only the bytes from the current position to the end are read; a position past the end gives
    // no data, and a short Read shrinks the buffer to what arrived.
    const int64_t size = stream.Size() - start;
    std::string data(static_cast<std::size_t>(std::max<int64_t>(size, 0)), '\0');
    if (!data.empty()) {
        data.resize(
            static_cast<std::size_t>(stream.Read(data.data(), static_cast<int64_t>(data.size()))));
    }
    owner_.content_ = vcl_rich::Load(data);
    owner_.topLine_ = 0;
    owner_.scrollX_ = 0;
    owner_.Invalidate();
}

int TRichEditLines::Count() const {
    return static_cast<int>(owner_.content_.size());
}

std::string TRichEditLines::Strings(int index) const {
    std::string text;
    // An index out of range gives an empty string rather than raising.
    if (index >= 0 && index < Count()) {
        for (const auto& run : owner_.content_[static_cast<std::size_t>(index)].runs) {
            text += run.text;
        }
    }
    return text;
}

// Each scroll bar takes its layout from this control and sends a new position through ScrollTo,
// keeping the other axis's offset.
TRichEdit::TRichEdit(TComponent* AOwner)
    : TCustomControl(AOwner), lines_(*this), verticalBar_(
                                                 *this, true, [this] { return VerticalLayout(); },
                                                 [this](int line) { ScrollTo(line, scrollX_); }),
      horizontalBar_(
          *this, false, [this] { return HorizontalLayout(); },
          [this](int x) { ScrollTo(topLine_, x); }) {
    SetBounds(0, 0, 185, 89);
    TabStop = true;
    SetColor(clWindow);
}

int TRichEdit::LineHeight(const vcl_rich::Line& line) const {
    // Sizes start at 16 half points, so small text still gets a full line: 24 half points give 24
    // * 96 / 144 + 4 = 20 pixels, 16 give 14.
    int halfPoints = 16;
    for (const auto& run : line.runs) {
        halfPoints = std::max(halfPoints, run.halfPoints);
    }
    // Half points at 96 pixels per inch, with room above and below.
    return halfPoints * 96 / 144 + 4;
}

TRect TRichEdit::TextArea() const {
    // Inset 2 pixels for the sunken edge, less the bar's width on the right or bottom when that
    // bar is shown.
    return Rect(2, 2, Width() - 2 - (HasVertical() ? vcl_scroll::kScrollBarSize : 0),
                Height() - 2 - (HasHorizontal() ? vcl_scroll::kScrollBarSize : 0));
}

int TRichEdit::MaxTopLine() const {
    // The text starts a pixel into the area.
    int room = TextArea().Height() - 1;
    int line = static_cast<int>(content_.size());
    // Walks back from the end while the room left holds the previous line: with 99 pixels and ten
    // 20-pixel lines, four fit and the result is 6.
    while (line > 0 && room >= LineHeight(content_[static_cast<std::size_t>(line) - 1])) {
        --line;
        room -= LineHeight(content_[static_cast<std::size_t>(line)]);
    }
    // When even the last line doesn't fit, line stays at the count and this brings it to the last
    // line; empty content gives 0.
    return std::min(line, std::max(0, static_cast<int>(content_.size()) - 1));
}

int TRichEdit::MaxScrollX() const {
    // contentWidth_ comes from Paint, so before the first paint this is 0 and the text cannot
    // scroll sideways.
    return std::max(0, contentWidth_ - TextArea().Width());
}

vcl_scroll::Layout TRichEdit::VerticalLayout() const {
    const TRect area = TextArea();
    const int max = MaxTopLine();
    // The page is the lines left once the top is at its maximum: ten lines with a maximum of 6
    // give a page of 4, the lines that fit.
    return {.rect = Rect(area.Right, 2, Width() - 2, area.Bottom),
            .position = topLine_,
            .max = max,
            .page = std::max(1, static_cast<int>(content_.size()) - max)};
}

vcl_scroll::Layout TRichEdit::HorizontalLayout() const {
    const TRect area = TextArea();
    return {.rect = Rect(2, area.Bottom, area.Right, Height() - 2),
            .position = scrollX_,
            .max = MaxScrollX(),
            .page = std::max(1, area.Width()),
            .line = 8};
}

void TRichEdit::ScrollTo(int line, int x) {
    // Every caller's values are clamped here; nothing repaints when the clamped position equals
    // the current one.
    line = std::clamp(line, 0, MaxTopLine());
    x = std::clamp(x, 0, MaxScrollX());
    if (line != topLine_ || x != scrollX_) {
        topLine_ = line;
        scrollX_ = x;
        Invalidate();
    }
}

void TRichEdit::Paint(TCanvas& canvas) {
    vcl_paint::Fill(canvas, ClientRect(), Color());
    vcl_paint::SunkenEdge(canvas, ClientRect());
    const TRect area = TextArea();
    // The narrowing and the clear brush last only until Restore, before the scroll bars are
    // painted.
    const auto saved = canvas.Save();
    canvas.Narrow(area, Point(0, 0));
    canvas.Brush()->Style = bsClear;
    int y = area.Top + 1;
    int widest = 0;
    // Lines out of view are measured too, so contentWidth_ covers the widest line in the whole
    // text.
    for (std::size_t i = 0; i < content_.size(); ++i) {
        const auto& line = content_[i];
        const int height = LineHeight(line);
        int width = 0;
        for (const auto& run : line.runs) {
            canvas.Font()->Assign(*Font());
            // A negative height asks for that many pixels of character height, the size LineHeight
            // uses without its 4 pixels of room.
            canvas.Font()->Height = -(run.halfPoints * 96 / 144);
            canvas.Font()->Style = run.bold ? TFontStyles{fsBold} : TFontStyles{0};
            width += canvas.TextWidth(run.text);
        }
        widest = std::max(widest, width);
        // continue rather than break, so lines below the area are still measured; y advances only
        // for drawn lines, so the line at topLine_ starts at area.Top + 1.
        if (static_cast<int>(i) < topLine_ || y >= area.Bottom) {
            continue;
        }
        int x = area.Left + 1 - scrollX_;
        // A centred line wider than the area starts at the area's left edge, without the one-pixel
        // indent.
        if (line.centred) {
            x = area.Left + std::max(0, (area.Width() - width) / 2) - scrollX_;
        }
        for (const auto& run : line.runs) {
            canvas.Font()->Assign(*Font());
            canvas.Font()->Height = -(run.halfPoints * 96 / 144);
            canvas.Font()->Style = run.bold ? TFontStyles{fsBold} : TFontStyles{0};
            canvas.Font()->Color = run.color;
            // Tabs stop every 48 pixels.
            std::size_t from = 0;
            for (;;) {
                const std::size_t tab = run.text.find('\t', from);
                const std::string piece =
                    run.text.substr(from, tab == std::string::npos ? tab : tab - from);
                canvas.TextOut(x, y, piece);
                x += canvas.TextWidth(piece);
                if (tab == std::string::npos) {
                    break;
                }
                // Stops count from the line's unscrolled start: at rel 30 a tab moves x by 18 to
                // 48, and at rel 48 a full 48 to 96.
                const int rel = x - (area.Left + 1 - scrollX_);
                x += 48 - rel % 48;
                from = tab + 1;
            }
        }
        y += height;
    }
    contentWidth_ = widest + 2;
    canvas.Brush()->Style = bsSolid;
    canvas.Restore(saved);
    if (HasVertical()) {
        verticalBar_.Paint(canvas);
    }
    if (HasHorizontal()) {
        horizontalBar_.Paint(canvas);
    }
    if (ScrollBars == ssBoth) {
        vcl_paint::Fill(canvas, Rect(area.Right, area.Bottom, Width() - 2, Height() - 2),
                        clBtnFace);
    }
}

void TRichEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) {
        if (CanFocus()) {
            SetFocus();
        }
        const TPoint p = Point(X, Y);
        // The vertical bar gets the press first; the horizontal bar sees it only when the vertical
        // one is hidden or does not take it.
        if (!(HasVertical() && verticalBar_.MouseDown(p, true)) && HasHorizontal()) {
            horizontalBar_.MouseDown(p, true);
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TRichEdit::MouseMove(TShiftState Shift, int X, int Y) {
    if (!verticalBar_.MouseMove(Point(X, Y))) {
        horizontalBar_.MouseMove(Point(X, Y));
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TRichEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    verticalBar_.MouseUp();
    horizontalBar_.MouseUp();
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TRichEdit::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) {
        return true;
    }
    // When no handler takes the wheel, each event scrolls three lines whatever its size, forward
    // for a negative delta, and the wheel counts as handled.
    ScrollTo(topLine_ + (WheelDelta < 0 ? 3 : -3) * kLineStep, scrollX_);
    return true;
}

void TRichEdit::KeyDown(WORD& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    if (Key == VK_DOWN || Key == VK_UP) {
        // Up and Down scroll by one line and zero Key, so Return is the only other key consumed.
        ScrollTo(topLine_ + (Key == VK_DOWN ? 1 : -1), scrollX_);
        Key = 0;
    }
    // An edit with lines takes its returns: the default button does not click.
    if (Key == VK_RETURN) {
        Key = 0;
    }
}
