/*
 * Implements a keyboard-only DirectInput over SDL's key state. DirectInput8Create gives an
 * IDirectInput8, whose CreateDevice gives an IDirectInputDevice8 for the system keyboard GUID
 * only. A device must get SetDataFormat before Acquire, and Acquire before GetDeviceState.
 * GetDeviceState then reads the window backend's key array and maps each pressed SDL scancode
 * through a table built at compile time to its DIK byte. A file-local seam counts calls and live
 * objects and can inject failing results for tests.
 */
#include "platform/dinput/dinput.h"

#include "platform/window/WindowBackend.h"

#include <SDL_scancode.h>

#include <array>
#include <cstring>

// CreateDevice and DirectInput8Create accept only these two GUIDs, compared byte for byte by the
// operator below.
const GUID IID_IDirectInput8A = {
    0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
const GUID GUID_SysKeyboard = {
    0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), 0, 256};

// Compares the whole structure's bytes, so two GUIDs match only when every field is identical.
bool operator==(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

namespace platform::dinput {

namespace {

// Written by every device and factory call below. ResetTestSeam replaces it whole, so the
// live-object counts go back to their defaults too.
Seam seam;

// Any scancode not written below stays 0, which means "no DIK key" to GetDeviceState. The DIK
// letter codes follow the keyboard rows rather than the alphabet, so letters come from a list.
// Example: SDL_SCANCODE_A + 2 is the C key and gets letters[2], DIK_C.
constexpr std::array<uint8_t, SDL_NUM_SCANCODES> BuildDikTable() {
    std::array<uint8_t, SDL_NUM_SCANCODES> t{};
    constexpr uint8_t letters[26] = {DIK_A, DIK_B, DIK_C, DIK_D, DIK_E, DIK_F, DIK_G, DIK_H, DIK_I,
                                     DIK_J, DIK_K, DIK_L, DIK_M, DIK_N, DIK_O, DIK_P, DIK_Q, DIK_R,
                                     DIK_S, DIK_T, DIK_U, DIK_V, DIK_W, DIK_X, DIK_Y, DIK_Z};
    for (int i = 0; i < 26; ++i) {
        t[SDL_SCANCODE_A + i] = letters[i];
    }
    // SDL counts 1..9 then 0, as the top row runs; so do the DIK codes.
    for (int i = 0; i < 10; ++i) {
        t[SDL_SCANCODE_1 + i] = static_cast<uint8_t>(DIK_1 + i);
    }
    // F1 to F10 run in one block in both code sets. F11 and later do not continue that block in
    // DIK, so they are listed in the pairs below.
    for (int i = 0; i < 10; ++i) {
        t[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(DIK_F1 + i);
    }
    // Every other mapped key is listed singly. Two scancodes may share one DIK code; either key
    // then lights the same byte.
    const std::pair<int, uint8_t> pairs[] = {
        {SDL_SCANCODE_RETURN, DIK_RETURN},
        {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
        {SDL_SCANCODE_BACKSPACE, DIK_BACK},
        {SDL_SCANCODE_TAB, DIK_TAB},
        {SDL_SCANCODE_SPACE, DIK_SPACE},
        {SDL_SCANCODE_MINUS, DIK_MINUS},
        {SDL_SCANCODE_EQUALS, DIK_EQUALS},
        {SDL_SCANCODE_LEFTBRACKET, DIK_LBRACKET},
        {SDL_SCANCODE_RIGHTBRACKET, DIK_RBRACKET},
        {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH},
        {SDL_SCANCODE_NONUSHASH, DIK_BACKSLASH}, // the same key position on ISO keyboards
        {SDL_SCANCODE_SEMICOLON, DIK_SEMICOLON},
        {SDL_SCANCODE_APOSTROPHE, DIK_APOSTROPHE},
        {SDL_SCANCODE_GRAVE, DIK_GRAVE},
        {SDL_SCANCODE_COMMA, DIK_COMMA},
        {SDL_SCANCODE_PERIOD, DIK_PERIOD},
        {SDL_SCANCODE_SLASH, DIK_SLASH},
        {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL},
        {SDL_SCANCODE_F11, DIK_F11},
        {SDL_SCANCODE_F12, DIK_F12},
        {SDL_SCANCODE_F13, DIK_F13},
        {SDL_SCANCODE_F14, DIK_F14},
        {SDL_SCANCODE_F15, DIK_F15},
        {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ},
        {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL},
        {SDL_SCANCODE_PAUSE, DIK_PAUSE},
        {SDL_SCANCODE_INSERT, DIK_INSERT},
        {SDL_SCANCODE_HOME, DIK_HOME},
        {SDL_SCANCODE_PAGEUP, DIK_PRIOR},
        {SDL_SCANCODE_DELETE, DIK_DELETE},
        {SDL_SCANCODE_END, DIK_END},
        {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
        {SDL_SCANCODE_RIGHT, DIK_RIGHT},
        {SDL_SCANCODE_LEFT, DIK_LEFT},
        {SDL_SCANCODE_DOWN, DIK_DOWN},
        {SDL_SCANCODE_UP, DIK_UP},
        {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK},
        {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
        {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY},
        {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT},
        {SDL_SCANCODE_KP_PLUS, DIK_ADD},
        {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
        {SDL_SCANCODE_KP_1, DIK_NUMPAD1},
        {SDL_SCANCODE_KP_2, DIK_NUMPAD2},
        {SDL_SCANCODE_KP_3, DIK_NUMPAD3},
        {SDL_SCANCODE_KP_4, DIK_NUMPAD4},
        {SDL_SCANCODE_KP_5, DIK_NUMPAD5},
        {SDL_SCANCODE_KP_6, DIK_NUMPAD6},
        {SDL_SCANCODE_KP_7, DIK_NUMPAD7},
        {SDL_SCANCODE_KP_8, DIK_NUMPAD8},
        {SDL_SCANCODE_KP_9, DIK_NUMPAD9},
        {SDL_SCANCODE_KP_0, DIK_NUMPAD0},
        {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
        {SDL_SCANCODE_KP_EQUALS, DIK_NUMPADEQUALS},
        {SDL_SCANCODE_KP_COMMA, DIK_NUMPADCOMMA},
        {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},
        {SDL_SCANCODE_APPLICATION, DIK_APPS},
        {SDL_SCANCODE_POWER, DIK_POWER},
        {SDL_SCANCODE_SLEEP, DIK_SLEEP},
        {SDL_SCANCODE_INTERNATIONAL1, DIK_ABNT_C1},
        {SDL_SCANCODE_INTERNATIONAL2, DIK_KANA},
        {SDL_SCANCODE_INTERNATIONAL3, DIK_YEN},
        {SDL_SCANCODE_INTERNATIONAL4, DIK_CONVERT},
        {SDL_SCANCODE_INTERNATIONAL5, DIK_NOCONVERT},
        {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
        {SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
        {SDL_SCANCODE_LALT, DIK_LMENU},
        {SDL_SCANCODE_LGUI, DIK_LWIN},
        {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
        {SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
        {SDL_SCANCODE_RALT, DIK_RMENU},
        {SDL_SCANCODE_RGUI, DIK_RWIN},
    };
    for (const auto& [scancode, dik] : pairs) {
        t[scancode] = dik;
    }
    return t;
}

constexpr std::array<uint8_t, SDL_NUM_SCANCODES> kDikTable = BuildDikTable();

} // namespace

// A negative or too-large scancode gives 0, the same as a key with no DIK code.
uint8_t DikFromScancode(int scancode) {
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) {
        return 0;
    }
    return kDikTable[static_cast<std::size_t>(scancode)];
}

Seam& TestSeam() {
    return seam;
}
void ResetTestSeam() {
    seam = Seam{};
}

} // namespace platform::dinput

using platform::dinput::TestSeam;

// The constructor and destructor keep the seam's live count, so tests can see that every device
// was released.
IDirectInputDevice8::IDirectInputDevice8() {
    ++TestSeam().liveDevices;
}
IDirectInputDevice8::~IDirectInputDevice8() {
    --TestSeam().liveDevices;
}

ULONG IDirectInputDevice8::AddRef() {
    return ++refs_;
}

// The object deletes itself when the count reaches zero. The caller must not touch it after its
// last Release.
ULONG IDirectInputDevice8::Release() {
    const ULONG left = --refs_;
    if (left == 0) {
        delete this;
    }
    return left;
}

// The counter goes up even when the call fails. The size is refused while the device is acquired,
// so it cannot change under GetDeviceState. Acquire and GetDeviceState both check against this
// size.
HRESULT IDirectInputDevice8::SetDataFormat(const DIDATAFORMAT* format) {
    ++TestSeam().setDataFormatCalls;
    if (format == nullptr || acquired_) {
        return DIERR_INVALIDPARAM;
    }
    dataSize_ = format->dwDataSize;
    return DI_OK;
}

// Always succeeds. The window and flags only go to the seam.
HRESULT IDirectInputDevice8::SetCooperativeLevel(HWND window, DWORD flags) {
    auto& s = TestSeam();
    ++s.setCooperativeLevelCalls;
    // The Windows key has no system-wide hook to take here: DISCL_NOWINKEY is only recorded.
    s.cooperativeWindow = window;
    s.cooperativeFlags = flags;
    return DI_OK;
}

// Fails until SetDataFormat has given a nonzero size, which enforces the call order.
HRESULT IDirectInputDevice8::Acquire() {
    ++TestSeam().acquireCalls;
    if (dataSize_ == 0) {
        return DIERR_INVALIDPARAM;
    }
    acquired_ = true;
    return DI_OK;
}

// Always succeeds, even on a device that was never acquired.
HRESULT IDirectInputDevice8::Unacquire() {
    ++TestSeam().unacquireCalls;
    acquired_ = false;
    return DI_OK;
}

// The checks run in a fixed order. An injected seam failure comes first, even on an unacquired
// device. Then acquisition is checked, then the buffer, whose size must equal the data format's
// size exactly.
HRESULT IDirectInputDevice8::GetDeviceState(DWORD size, void* data) {
    if (FAILED(TestSeam().getStateResult)) {
        return TestSeam().getStateResult;
    }
    if (!acquired_) {
        return DIERR_NOTACQUIRED;
    }
    if (data == nullptr || size != dataSize_) {
        return DIERR_INVALIDPARAM;
    }
    auto* state = static_cast<uint8_t*>(data);
    // The buffer is cleared first, so released keys read 0 and only held keys are set.
    std::memset(state, 0, size);
    const uint8_t* keys = platform::CurrentBackend().KeyState();
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const uint8_t dik = platform::dinput::DikFromScancode(scancode);
        // Example: while A is held, state[DIK_A] becomes 0x80. If two scancodes share one DIK
        // code, either key pressed sets that byte.
        if (dik != 0 && keys[scancode] != 0) {
            state[dik] = 0x80;
        }
    }
    return DI_OK;
}

// Counts live factory objects in the seam, as the device does.
IDirectInput8::IDirectInput8() {
    ++TestSeam().liveObjects;
}
IDirectInput8::~IDirectInput8() {
    --TestSeam().liveObjects;
}

ULONG IDirectInput8::AddRef() {
    return ++refs_;
}

ULONG IDirectInput8::Release() {
    const ULONG left = --refs_;
    if (left == 0) {
        delete this;
    }
    return left;
}

// The out pointer is cleared before any other check can fail, so every failure after the null test
// leaves it null. Aggregation is refused, only the keyboard GUID is accepted, and an injected
// failure is checked last.
HRESULT IDirectInput8::CreateDevice(REFGUID guid, IDirectInputDevice8** device, void* outer) {
    auto& s = TestSeam();
    ++s.createDeviceCalls;
    if (device == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    *device = nullptr;
    if (outer != nullptr) {
        return DIERR_NOINTERFACE;
    }
    if (!(guid == GUID_SysKeyboard)) {
        return DIERR_DEVICENOTREG;
    }
    if (FAILED(s.createDeviceResult)) {
        return s.createDeviceResult;
    }
    *device = new IDirectInputDevice8();
    return DI_OK;
}

// The version must equal DIRECTINPUT_VERSION exactly. The instance handle is ignored. An injected
// failure is checked only after the arguments pass.
HRESULT DirectInput8Create(HINSTANCE, DWORD version, REFIID riid, void** out, void* outer) {
    if (out == nullptr) {
        return DIERR_INVALIDPARAM;
    }
    *out = nullptr;
    if (version != DIRECTINPUT_VERSION) {
        return DIERR_OLDDIRECTINPUTVERSION;
    }
    if (!(riid == IID_IDirectInput8A) || outer != nullptr) {
        return DIERR_NOINTERFACE;
    }
    if (FAILED(TestSeam().createResult)) {
        return TestSeam().createResult;
    }
    *out = new IDirectInput8();
    return DI_OK;
}
