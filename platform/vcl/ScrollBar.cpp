/*
 * Draws and drives a scroll bar inside its owner control. The bar stores no geometry: each paint
 * and hit test asks the layout callback for the rectangle, position, max, page and line. Changes
 * go back through scrollTo, so the bar always follows its owner. Pressing an arrow or the track
 * steps once and registers with Application, whose repeats call Repeat, first after a delay and
 * then at a fixed interval. Dragging the thumb maps the pointer to a position. MouseUp, a hidden
 * owner or destruction releases the hold.
 */
#include "platform/vcl/ScrollBar.h"

#include "platform/base/Clock.h"
#include "platform/vcl/ControlPaint.h"

#include <algorithm>

namespace vcl_scroll {

namespace {

constexpr int kMinThumb = 8;

int64_t NowMs() {
    platform::Clock& clock = platform::CurrentClock();
    // Converts the clock counter to milliseconds. The divisor is at least 1, so a frequency below
    // 1000 cannot cause a division by zero.
    return clock.Counter() / std::max<int64_t>(1, clock.Frequency() / 1000);
}

TRect TrackOf(const Layout& layout, bool vertical) {
    const TRect& r = layout.rect;
    // The track is the bar minus one arrow box at each end.
    return vertical ? Rect(r.Left, r.Top + kScrollBarSize, r.Right, r.Bottom - kScrollBarSize)
                    : Rect(r.Left + kScrollBarSize, r.Top, r.Right - kScrollBarSize, r.Bottom);
}

// The thumb's length and its offset into the track.
struct ThumbSpan {
    int offset = 0;
    int length = 0;
};

ThumbSpan SpanOf(const Layout& layout, int trackLength) {
    if (trackLength <= 0) {
        return {};
    }
    // When there is nothing to scroll, the thumb fills the whole track.
    if (layout.max <= 0) {
        return {0, trackLength};
    }
    // The thumb length is track times page over (max + page), clamped to at least kMinThumb (or
    // the track length if shorter). For example, track 100, max 300, page 100 gives length 25 and
    // room 75; position 150 then gives offset 75 * 150 / 300 = 37.
    const int64_t total = static_cast<int64_t>(layout.max) + std::max(layout.page, 1);
    const int length = std::clamp(
        static_cast<int>(static_cast<int64_t>(trackLength) * std::max(layout.page, 1) / total),
        std::min(kMinThumb, trackLength), trackLength);
    const int64_t room = trackLength - length;
    const int64_t position = std::clamp(layout.position, 0, layout.max);
    return {static_cast<int>(room * position / layout.max), length};
}

TRect ThumbOf(const Layout& layout, bool vertical) {
    const TRect track = TrackOf(layout, vertical);
    const ThumbSpan span = SpanOf(layout, vertical ? track.Height() : track.Width());
    return vertical ? Rect(track.Left, track.Top + span.offset, track.Right,
                           track.Top + span.offset + span.length)
                    : Rect(track.Left + span.offset, track.Top,
                           track.Left + span.offset + span.length, track.Bottom);
}

void Arrow(TCanvas& canvas, const TRect& box, int direction) {
    // direction: 0 up, 1 down, 2 left, 3 right; a small filled triangle in the box's middle.
    const int cx = (box.Left + box.Right) / 2;
    const int cy = (box.Top + box.Bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        switch (direction) {
        case 0:
            vcl_paint::Fill(canvas, Rect(cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i), clBtnText);
            break;
        case 1:
            vcl_paint::Fill(canvas, Rect(cx - 3 + i, cy - 1 + i, cx + 4 - i, cy + i), clBtnText);
            break;
        case 2:
            vcl_paint::Fill(canvas, Rect(cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1), clBtnText);
            break;
        default:
            vcl_paint::Fill(canvas, Rect(cx - 1 + i, cy - 3 + i, cx + i, cy + 4 - i), clBtnText);
            break;
        }
    }
}

} // namespace

ScrollBar::ScrollBar(TControl& owner, bool vertical, std::function<Layout()> layout,
                     std::function<void(int position)> scrollTo)
    : owner_(owner), vertical_(vertical), layout_(std::move(layout)),
      scrollTo_(std::move(scrollTo)) {}

// Releasing here stops Application from keeping a pointer to a destroyed bar.
ScrollBar::~ScrollBar() {
    Release();
}

void ScrollBar::Paint(TCanvas& canvas) const {
    const Layout layout = layout_();
    const TRect& rect = layout.rect;
    vcl_paint::Fill(canvas, rect, clScrollBar);
    const TRect first = vertical_
                            ? Rect(rect.Left, rect.Top, rect.Right, rect.Top + kScrollBarSize)
                            : Rect(rect.Left, rect.Top, rect.Left + kScrollBarSize, rect.Bottom);
    const TRect last = vertical_
                           ? Rect(rect.Left, rect.Bottom - kScrollBarSize, rect.Right, rect.Bottom)
                           : Rect(rect.Right - kScrollBarSize, rect.Top, rect.Right, rect.Bottom);
    for (const TRect& box : {first, last}) {
        vcl_paint::Fill(canvas, box, clBtnFace);
        vcl_paint::RaisedEdge(canvas, box);
    }
    Arrow(canvas, first, vertical_ ? 0 : 2);
    Arrow(canvas, last, vertical_ ? 1 : 3);
    const TRect thumb = ThumbOf(layout, vertical_);
    // The thumb is drawn only when there is something to scroll and its rectangle is not empty.
    if (layout.max > 0 && thumb.Width() > 0 && thumb.Height() > 0) {
        vcl_paint::Fill(canvas, thumb, clBtnFace);
        vcl_paint::RaisedEdge(canvas, thumb);
    }
}

ScrollBar::Part ScrollBar::PartAt(TPoint p) const {
    const Layout layout = layout_();
    if (!layout.rect.Contains(p)) {
        return Part::None;
    }
    const TRect track = TrackOf(layout, vertical_);
    const TRect thumb = ThumbOf(layout, vertical_);
    const int along = Along(p);
    // The order of the tests matters: the arrows are checked first, then the parts of the track on
    // either side of the thumb.
    if (along < (vertical_ ? track.Top : track.Left)) {
        return Part::LineBack;
    }
    if (along >= (vertical_ ? track.Bottom : track.Right)) {
        return Part::LineOn;
    }
    if (along < (vertical_ ? thumb.Top : thumb.Left)) {
        return Part::PageBack;
    }
    if (along >= (vertical_ ? thumb.Bottom : thumb.Right)) {
        return Part::PageOn;
    }
    return Part::Thumb;
}

bool ScrollBar::MouseDown(TPoint p, bool thumbTracking) {
    const Part part = PartAt(p);
    if (part == Part::None) {
        return false;
    }
    pointer_ = p;
    if (part == Part::Thumb) {
        // Without thumb tracking, a press on the thumb is consumed but nothing is held, so later
        // moves do nothing.
        if (thumbTracking) {
            held_ = part;
            const TRect thumb = ThumbOf(layout_(), vertical_);
            // grab_ keeps the pointer's offset within the thumb, so the thumb does not jump to the
            // pointer when dragged.
            grab_ = Along(p) - (vertical_ ? thumb.Top : thumb.Left);
        }
        return true;
    }
    held_ = part;
    // The first step happens at once; Repeat waits kRepeatDelayMs before stepping again.
    Step();
    dueMs_ = NowMs() + kRepeatDelayMs;
    Application->SetHeldRepeat(this);
    return true;
}

bool ScrollBar::MouseMove(TPoint p) {
    if (held_ == Part::None) {
        return false;
    }
    pointer_ = p;
    if (held_ == Part::Thumb) {
        // The view follows the thumb while it is dragged.
        const Layout layout = layout_();
        const TRect track = TrackOf(layout, vertical_);
        const int trackStart = vertical_ ? track.Top : track.Left;
        const int trackLength = vertical_ ? track.Height() : track.Width();
        const int64_t room = trackLength - SpanOf(layout, trackLength).length;
        // The offset is clamped to the room and then scaled with rounding. For example, room 75,
        // max 300 and offset 37 give (11100 + 37) / 75 = 148.
        const int64_t offset =
            std::clamp<int64_t>(Along(p) - grab_ - trackStart, 0, std::max<int64_t>(room, 0));
        const int position =
            room > 0 ? static_cast<int>((offset * layout.max + room / 2) / room) : 0;
        if (position != layout.position) {
            scrollTo_(position);
        }
    }
    return true;
}

bool ScrollBar::MouseUp() {
    if (held_ == Part::None) {
        return false;
    }
    Release();
    return true;
}

void ScrollBar::Repeat() {
    // If the owner is no longer showing, the hold is released so repeating stops.
    if (!owner_.Showing()) {
        Release();
        return;
    }
    const int64_t now = NowMs();
    if (now >= dueMs_) {
        Step();
        dueMs_ = now + kRepeatIntervalMs;
    }
}

void ScrollBar::Step() {
    // An arrow acts while the pointer is on it; the track until the thumb reaches the pointer.
    if (PartAt(pointer_) != held_) {
        return;
    }
    const Layout layout = layout_();
    int step = 0;
    switch (held_) {
    case Part::LineBack:
        step = -layout.line;
        break;
    case Part::LineOn:
        step = layout.line;
        break;
    case Part::PageBack:
        step = -layout.page;
        break;
    case Part::PageOn:
        step = layout.page;
        break;
    default:
        return;
    }
    // A negative max counts as 0. The position is clamped both before and after adding the step.
    // For example, position 290, max 300 and a page of 100 give 300.
    const int last = std::max(layout.max, 0);
    const int next = std::clamp(std::clamp(layout.position, 0, last) + step, 0, last);
    if (next != layout.position) {
        scrollTo_(next);
    }
}

void ScrollBar::Release() {
    held_ = Part::None;
    // Only this bar's own registration is cleared, so releasing one bar never cancels another
    // bar's repeat.
    if (Application->HeldRepeat() == this) {
        Application->SetHeldRepeat(nullptr);
    }
}

} // namespace vcl_scroll
