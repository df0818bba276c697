// The keyboard through DirectInput 8: a 256-byte state indexed by DIK scan code, read once per
// frame and tested key by key.
#pragma once

#include "platform/d3d9/d3d9.h"
#include "platform/dinput/dinput.h"

#include <array>
#include <cstdint>

class TZentCore;

class TZentInput {
public:
    // Creates the DirectInput object; a failure is logged and leaves it empty.
    explicit TZentInput(TZentCore* Core);
    ~TZentInput();
    TZentInput(const TZentInput&) = delete;
    TZentInput& operator=(const TZentInput&) = delete;

    TZentCore* Core;
    ComPtr<IDirectInput8> DirectInput;
    ComPtr<IDirectInputDevice8> Keyboard;
    std::array<uint8_t, 256> KeyState{};

    // Creates, sets up and acquires the system keyboard once. The second flag has no effect;
    // without AllowWinKey the Windows key is blocked while the keyboard is acquired.
    void CreateKeyboard(bool UseKeyboard, bool Unused, bool AllowWinKey);
    // Copies the keyboard's current state into KeyState; the only reader of the device.
    void ReadKeyboard();
    bool IsKeyDown(uint8_t ScanCode) const { return (KeyState[ScanCode] & 0x80) != 0; }
};
