// The scroll bar the grids and the rich edit share: its arrows step a line and its track a page,
// both again and again while the button holds them, and its thumb drags the view while held.
#pragma once

#include "platform/vcl/Forms.h"
#include "platform/vcl/Graphics.h"

#include <cstdint>
#include <functional>

namespace vcl_scroll {

inline constexpr int kScrollBarSize = 16;
// A held arrow or track acts at once, again after the first delay, then at the repeat rate.
inline constexpr int kRepeatDelayMs = 400;
inline constexpr int kRepeatIntervalMs = 50; // 20 steps a second

// What the bar shows, as its owner's view stands now.
struct Layout {
    TRect rect;
    int position = 0;
    int max = 0;  // every position from 0 to max is one the view can take
    int page = 1; // positions in view: the thumb's share of the track and the track's step
    int line = 1; // an arrow's step
};

class ScrollBar final : public THeldRepeat {
public:
    // owner: the control the bar belongs to; layout: how its view stands; scrollTo: moves the
    // view to a position in 0..max.
    ScrollBar(TControl& owner, bool vertical, std::function<Layout()> layout,
              std::function<void(int position)> scrollTo);
    ~ScrollBar();
    ScrollBar(const ScrollBar&) = delete;
    ScrollBar& operator=(const ScrollBar&) = delete;

    void Paint(TCanvas& canvas) const;

    // The mouse in the owner's client coordinates. A press on the bar steps it or takes its
    // thumb (a thumb taken only with thumbTracking) and returns true; moves and the release
    // return true while the bar holds the mouse.
    bool MouseDown(TPoint p, bool thumbTracking);
    bool MouseMove(TPoint p);
    bool MouseUp();
    void Repeat() override;

private:
    enum class Part { None, LineBack, LineOn, PageBack, PageOn, Thumb };
    Part PartAt(TPoint p) const;
    int Along(TPoint p) const { return vertical_ ? p.Y : p.X; }
    // Moves the view by the held arrow or track, if the pointer still holds it.
    void Step();
    void Release();

    TControl& owner_;
    bool vertical_;
    std::function<Layout()> layout_;
    std::function<void(int)> scrollTo_;
    Part held_ = Part::None;
    TPoint pointer_{};
    int grab_ = 0;      // where along the thumb it was taken
    int64_t dueMs_ = 0; // when a held arrow or track acts next
};

} // namespace vcl_scroll
