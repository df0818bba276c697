// The keyboard: its set-up, the state bytes by scan code read from the window backend, and the
// failure paths of the DirectInput stand-in.
#include "tests/engine_core/EngineFixture.h"

#include "platform/dinput/dinput.h"
#include "platform/rtl/Cp1250.h"
#include "platform/vcl/Forms.h"
#include "tools/Zent/ZentInput.h"

#include <SDL_scancode.h>

namespace {

using EngineKeyboardTest = EngineTest;
using platform::dinput::TestSeam;

// Key state is read from the backend only by ReadKeyboard, so a press is invisible until the next
// read. After that read, exactly one byte, at the key's DIK code, is 0x80. A release followed by
// another read clears it.
TEST_F(EngineKeyboardTest, KeysReadAsDownByTheirScanCodesAfterARead) {
    auto core = NewCore();
    TZentInput* input = core->GetInput();
    input->CreateKeyboard(true, false, false);
    ASSERT_TRUE(input->Keyboard);

    const struct {
        int scancode;
        uint8_t dik;
    } keys[] = {{SDL_SCANCODE_LEFT, DIK_LEFT},
                {SDL_SCANCODE_RIGHT, DIK_RIGHT},
                {SDL_SCANCODE_UP, DIK_UP},
                {SDL_SCANCODE_DOWN, DIK_DOWN},
                {SDL_SCANCODE_LCTRL, DIK_LCONTROL},
                {SDL_SCANCODE_SPACE, DIK_SPACE},
                {SDL_SCANCODE_RETURN, DIK_RETURN},
                {SDL_SCANCODE_ESCAPE, DIK_ESCAPE},
                {SDL_SCANCODE_P, DIK_P},
                {SDL_SCANCODE_0, DIK_0}};
    for (const auto& key : keys) {
        backend_.PressKey(key.scancode);
        EXPECT_FALSE(input->IsKeyDown(key.dik)) << "not read yet: " << int(key.dik);
        input->ReadKeyboard();
        EXPECT_TRUE(input->IsKeyDown(key.dik)) << int(key.dik);
        EXPECT_EQ(input->KeyState[key.dik], 0x80);
        EXPECT_EQ(std::count(input->KeyState.begin(), input->KeyState.end(), 0x80), 1);
        backend_.ReleaseKey(key.scancode);
        input->ReadKeyboard();
        EXPECT_FALSE(input->IsKeyDown(key.dik)) << int(key.dik);
    }
}

// A new input service starts with every byte up. IsKeyDown tests bit 0x80 alone, so 0xFF counts as
// down and 0x7F as up.
TEST_F(EngineKeyboardTest, TheTopBitAloneMeansDown) {
    auto core = NewCore();
    TZentInput* input = core->GetInput();
    for (int code = 0; code < 256; ++code) {
        EXPECT_FALSE(input->IsKeyDown(static_cast<uint8_t>(code))) << code;
    }
    const struct {
        uint8_t code, byte;
        bool down;
    } cases[] = {{1, 0x80, true}, {2, 0x7F, false}, {255, 0xFF, true}, {254, 0x01, false}};
    for (const auto& c : cases) {
        input->KeyState[c.code] = c.byte;
        EXPECT_EQ(input->IsKeyDown(c.code), c.down) << int(c.code);
    }
}

// Each case resets the DirectInput seam so its counters start at zero. The keyboard gets one
// SetDataFormat and one Acquire, with the application's handle as the cooperative window.
// DISCL_NOWINKEY is added only when the third argument is false.
TEST_F(EngineKeyboardTest,
       KeyboardSetUpIsNonExclusiveBackgroundAndBlocksTheWindowsKeyUnlessAllowed) {
    const struct {
        bool allowWinKey;
        DWORD level;
    } cases[] = {{false, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND | DISCL_NOWINKEY},
                 {true, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND}};
    for (const auto& c : cases) {
        platform::dinput::ResetTestSeam();
        auto core = NewCore();
        core->GetInput()->CreateKeyboard(true, false, c.allowWinKey);
        EXPECT_EQ(TestSeam().cooperativeFlags, c.level);
        EXPECT_EQ(TestSeam().cooperativeWindow, Application->Handle());
        EXPECT_EQ(TestSeam().setDataFormatCalls, 1);
        EXPECT_EQ(TestSeam().acquireCalls, 1);
    }
}

// With false as the first argument, CreateKeyboard makes nothing. Once the device is made, another
// call keeps it without a second CreateDevice. FreeInput unacquires the device and releases both
// the device and the DirectInput object.
TEST_F(EngineKeyboardTest, KeyboardIsCreatedOnlyWhenAskedAndOnlyOnce) {
    auto core = NewCore();
    TZentInput* input = core->GetInput();
    input->CreateKeyboard(false, false, false);
    EXPECT_FALSE(input->Keyboard);
    EXPECT_EQ(TestSeam().createDeviceCalls, 0);
    input->CreateKeyboard(true, false, false);
    IDirectInputDevice8* first = input->Keyboard.Get();
    input->CreateKeyboard(true, false, false);
    EXPECT_EQ(input->Keyboard.Get(), first);
    EXPECT_EQ(TestSeam().createDeviceCalls, 1);
    EXPECT_EQ(TestSeam().liveDevices, 1);

    core->FreeInput();
    EXPECT_EQ(TestSeam().unacquireCalls, 1);
    EXPECT_EQ(TestSeam().liveDevices, 0);
    EXPECT_EQ(TestSeam().liveObjects, 0);
}

// Skipping the opening entry, the log holds only the input service's creation and destruction
// entries.
TEST_F(EngineKeyboardTest, CreationAndDestructionAreLogged) {
    auto core = NewCore(true);
    core->GetInput();
    core->FreeInput();
    const std::vector<std::string> expected = {
        "\\cf0 INICJOWANIE\\tab\\tab\\b0\\cf0 Tworzenie klasy TZentInput. Wersja 0.01 z dnia "
        "25.VI.2006.\\par",
        "\\cf0 CZYSZCZENIE\\tab\\tab\\b0\\cf0 Niszczenie klasy TZentInput.\\par",
    };
    const auto entries = LogEntries();
    EXPECT_EQ(std::vector<std::string>(entries.begin() + 1, entries.end()), expected);
}

// If DirectInput cannot be created, GetInput still makes the service, returns it on every call and
// logs an error under the service's own label. Later keyboard calls do nothing, so a pressed key
// still reads as up.
TEST_F(EngineKeyboardTest, WithoutDirectInputNothingIsCreatedAndEveryKeyIsUp) {
    TestSeam().createResult = E_FAIL;
    auto core = NewCore(true);
    TZentInput* input = core->GetInput();
    EXPECT_EQ(core->GetInput(), input) << "created even so";
    EXPECT_FALSE(input->DirectInput);
    EXPECT_EQ(LogEntries().back(), "\\cf3 TZENTINPUT\\tab\\b0\\cf4 " +
                                       Str("Nie mogę zainicjować interfejsu DirectInput."_cp) +
                                       "\\par");
    backend_.PressKey(SDL_SCANCODE_LEFT);
    input->CreateKeyboard(true, false, false);
    input->ReadKeyboard();
    EXPECT_FALSE(input->Keyboard);
    EXPECT_EQ(TestSeam().createDeviceCalls, 0);
    EXPECT_FALSE(input->IsKeyDown(DIK_LEFT));
}

// With DirectInput present but no keyboard device, ReadKeyboard leaves KeyState untouched. A byte
// written by hand stays down, and the pressed LEFT key is never read.
TEST_F(EngineKeyboardTest, WithoutAKeyboardDeviceTheStateIsLeftAsItWas) {
    TestSeam().createDeviceResult = E_FAIL;
    auto core = NewCore(true);
    TZentInput* input = core->GetInput();
    input->CreateKeyboard(true, false, false);
    EXPECT_FALSE(input->Keyboard);
    EXPECT_EQ(LogEntries().back(), "\\cf3 TZENTINPUT\\tab\\b0\\cf4 " +
                                       Str("Nie mogę zainicjować połączenia z klawiaturą."_cp) +
                                       "\\par");
    input->KeyState[DIK_A] = 0x80;
    backend_.PressKey(SDL_SCANCODE_LEFT);
    input->ReadKeyboard();
    EXPECT_TRUE(input->IsKeyDown(DIK_A));
    EXPECT_FALSE(input->IsKeyDown(DIK_LEFT));
}

// A failed state read keeps the previous read, so LEFT stays down after its release and RIGHT
// stays up.
TEST_F(EngineKeyboardTest, AFailedReadLeavesTheStateAsItWas) {
    auto core = NewCore();
    TZentInput* input = core->GetInput();
    input->CreateKeyboard(true, false, false);
    backend_.PressKey(SDL_SCANCODE_LEFT);
    input->ReadKeyboard();
    TestSeam().getStateResult = E_FAIL;
    backend_.ReleaseKey(SDL_SCANCODE_LEFT);
    backend_.PressKey(SDL_SCANCODE_RIGHT);
    input->ReadKeyboard();
    EXPECT_TRUE(input->IsKeyDown(DIK_LEFT));
    EXPECT_FALSE(input->IsKeyDown(DIK_RIGHT));
}

// DikFromScancode is checked first on a spread of PC keys, then across every scancode for shared
// codes.
TEST(DirectInputKeyTable, EveryPcKeyHasItsOwnScanCode) {
    // Keys of a PC keyboard by SDL scancode, and the codes the system tests them by.
    const struct {
        int scancode;
        uint8_t dik;
    } table[] = {
        {SDL_SCANCODE_A, DIK_A},
        {SDL_SCANCODE_M, DIK_M},
        {SDL_SCANCODE_Z, DIK_Z},
        {SDL_SCANCODE_1, DIK_1},
        {SDL_SCANCODE_9, DIK_9},
        {SDL_SCANCODE_0, DIK_0},
        {SDL_SCANCODE_F1, DIK_F1},
        {SDL_SCANCODE_F10, DIK_F10},
        {SDL_SCANCODE_F11, DIK_F11},
        {SDL_SCANCODE_F12, DIK_F12},
        {SDL_SCANCODE_BACKSPACE, DIK_BACK},
        {SDL_SCANCODE_TAB, DIK_TAB},
        {SDL_SCANCODE_GRAVE, DIK_GRAVE},
        {SDL_SCANCODE_BACKSLASH, DIK_BACKSLASH},
        {SDL_SCANCODE_NONUSBACKSLASH, DIK_OEM_102},
        {SDL_SCANCODE_CAPSLOCK, DIK_CAPITAL},
        {SDL_SCANCODE_LSHIFT, DIK_LSHIFT},
        {SDL_SCANCODE_RSHIFT, DIK_RSHIFT},
        {SDL_SCANCODE_RCTRL, DIK_RCONTROL},
        {SDL_SCANCODE_LALT, DIK_LMENU},
        {SDL_SCANCODE_RALT, DIK_RMENU},
        {SDL_SCANCODE_LGUI, DIK_LWIN},
        {SDL_SCANCODE_RGUI, DIK_RWIN},
        {SDL_SCANCODE_APPLICATION, DIK_APPS},
        {SDL_SCANCODE_PRINTSCREEN, DIK_SYSRQ},
        {SDL_SCANCODE_SCROLLLOCK, DIK_SCROLL},
        {SDL_SCANCODE_PAUSE, DIK_PAUSE},
        {SDL_SCANCODE_INSERT, DIK_INSERT},
        {SDL_SCANCODE_DELETE, DIK_DELETE},
        {SDL_SCANCODE_HOME, DIK_HOME},
        {SDL_SCANCODE_END, DIK_END},
        {SDL_SCANCODE_PAGEUP, DIK_PRIOR},
        {SDL_SCANCODE_PAGEDOWN, DIK_NEXT},
        {SDL_SCANCODE_NUMLOCKCLEAR, DIK_NUMLOCK},
        {SDL_SCANCODE_KP_DIVIDE, DIK_DIVIDE},
        {SDL_SCANCODE_KP_MULTIPLY, DIK_MULTIPLY},
        {SDL_SCANCODE_KP_MINUS, DIK_SUBTRACT},
        {SDL_SCANCODE_KP_PLUS, DIK_ADD},
        {SDL_SCANCODE_KP_ENTER, DIK_NUMPADENTER},
        {SDL_SCANCODE_KP_PERIOD, DIK_DECIMAL},
        {SDL_SCANCODE_KP_0, DIK_NUMPAD0},
        {SDL_SCANCODE_KP_5, DIK_NUMPAD5},
        {SDL_SCANCODE_KP_9, DIK_NUMPAD9},
    };
    for (const auto& key : table) {
        EXPECT_EQ(platform::dinput::DikFromScancode(key.scancode), key.dik) << key.scancode;
    }
    // No two keys share a code.
    std::array<int, 256> uses{};
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        // NONUSHASH is skipped because it yields the same code as the backslash.
        if (scancode != SDL_SCANCODE_NONUSHASH) { // the same key as the backslash
            ++uses[platform::dinput::DikFromScancode(scancode)];
        }
    }
    // Code 0 is left out because every unmapped or out-of-range scancode yields 0, as the last
    // three checks show for -1, SDL_NUM_SCANCODES and an unmapped key.
    for (int dik = 1; dik < 256; ++dik) {
        EXPECT_LE(uses[static_cast<std::size_t>(dik)], 1) << dik;
    }
    EXPECT_EQ(platform::dinput::DikFromScancode(-1), 0);
    EXPECT_EQ(platform::dinput::DikFromScancode(SDL_NUM_SCANCODES), 0);
    EXPECT_EQ(platform::dinput::DikFromScancode(SDL_SCANCODE_AUDIOPLAY), 0);
}

} // namespace
