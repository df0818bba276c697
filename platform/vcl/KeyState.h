// The modifier state that key messages carry: kept in step with the messages as they are
// dispatched, not with the keyboard now.
#pragma once

namespace platform {
void TrackKeyMessage(int scancode, bool down);
// No modifier held (a fresh start of the application).
void ResetKeyMessages();
} // namespace platform
