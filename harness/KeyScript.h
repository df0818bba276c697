// Key scripts: a small versioned text format of physical key presses and releases by frame.
//   # comment
//   12 press Return
//   14 release Return
// FRAME is the number of frames run before the key reaches the game (delivered before that
// frame's idle call). Keys: Left Right Up Down Return Escape LCtrl Backspace Space A-Z 0-9.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace harness {

struct KeyAction {
    uint64_t frame = 0;
    bool press = true;
    int scancode = 0; // SDL scancode
    std::string key;  // as written
};

// The SDL scancode of a key name of the script; 0 when the name is not one of them.
int ScancodeOfKeyName(const std::string& name);

// Parses a script; on an error fills error with "line N: ..." and returns false.
bool ParseKeyScript(std::istream& in, std::vector<KeyAction>& actions, std::string& error);

} // namespace harness
