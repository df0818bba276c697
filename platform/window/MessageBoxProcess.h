// The process that shows a message box: the program's own file started afresh. It shows the box
// before anything of the program runs and ends with the result, sharing nothing with the
// program's display connection: SDL in the process that shows a box raises the window that had
// the focus and restores the cursor over its connection when the box closes, which breaks a
// connection that another process holds too.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform {

// Starts the box's process as the leader of a process group of its own, so that all of it (SDL's
// own box process or the helper program SDL starts) can be ended at once, and ends when this
// process ends. The box belongs to the X window owner (0: to none), which the box's own connection
// reaches by its id. -1 when it could not be started. The process ends with 0 once the box is
// dismissed, with 1 when none could be shown.
pid_t StartMessageBoxProcess(bool error, const std::string& title, const std::string& text,
                             unsigned long owner);

} // namespace platform
