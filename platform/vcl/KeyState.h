// The modifier state that key messages carry: kept in step with the messages as they are
// dispatched, not with the keyboard now.
#pragma once

namespace platform {
void TrackKeyMessage(int scancode, bool down);
} // namespace platform
