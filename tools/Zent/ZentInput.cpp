/*
 * Wraps DirectInput 8 for the keyboard. The constructor creates the DirectInput object,
 * CreateKeyboard builds and acquires the keyboard device from it, and ReadKeyboard copies its
 * state into KeyState. Each step checks the one before, so after a failed creation the later calls
 * do nothing and every key reads as up, because KeyState starts zeroed.
 */
#include "tools/Zent/ZentInput.h"

#include "platform/rtl/Cp1250.h"
#include "platform/vcl/Forms.h"
#include "tools/Zent/ZentEngine.h"

namespace {
constexpr std::string_view kClassName = "TZentInput";
}

TZentInput::TZentInput(TZentCore* Core) : Core(Core) {
    Core->LogFmt(kCategoryInit, kCreateClassMessage, {kClassName, "0.01", "25.VI.2006"});
    void* object = nullptr;
    // A failed call or a null result leaves DirectInput empty, which CreateKeyboard checks before
    // doing anything.
    if (FAILED(DirectInput8Create(nullptr /* the program itself */, DIRECTINPUT_VERSION,
                                  IID_IDirectInput8A, &object, nullptr)) ||
        object == nullptr) {
        Core->WriteLogLine(kClassName, "Nie mogę zainicjować interfejsu DirectInput."_cp, true);
        return;
    }
    DirectInput.Attach(static_cast<IDirectInput8*>(object));
}

TZentInput::~TZentInput() {
    if (Keyboard) {
        Keyboard->Unacquire();
        Keyboard.Reset();
    }
    DirectInput.Reset();
    Core->LogFmt(kCategoryCleanup, kDestroyClassMessage, {kClassName});
}

void TZentInput::CreateKeyboard(bool UseKeyboard, bool /*Unused*/, bool AllowWinKey) {
    // The call returns early when no keyboard is wanted, one already exists, or DirectInput is
    // missing, so a keyboard is created at most once.
    if (!UseKeyboard || Keyboard || !DirectInput) {
        return;
    }
    if (FAILED(DirectInput->CreateDevice(GUID_SysKeyboard, Keyboard.ReleaseAndGetAddressOf(),
                                         nullptr)) ||
        !Keyboard) {
        // The reset leaves Keyboard empty after a failed creation, so a later call can try again.
        Keyboard.Reset();
        Core->WriteLogLine(kClassName, "Nie mogę zainicjować połączenia z klawiaturą."_cp, true);
        return;
    }
    // The results of the set-up are not examined: a keyboard that will not acquire reads as
    // all keys up.
    Keyboard->SetDataFormat(&c_dfDIKeyboard);
    // Non-exclusive background access reads keys even while the window lacks focus.
    DWORD level = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    if (!AllowWinKey) {
        level |= DISCL_NOWINKEY;
    }
    Keyboard->SetCooperativeLevel(Application->Handle(), level);
    Keyboard->Acquire();
}

void TZentInput::ReadKeyboard() {
    if (Keyboard) {
        Keyboard->GetDeviceState(static_cast<DWORD>(KeyState.size()), KeyState.data());
    }
}
