/*
 * Tests how backend input reaches forms and controls. Scancodes become virtual key codes, with
 * repeats and shift state; key preview and dialog keys are covered too. Mouse events go by pointer
 * position in control coordinates, with capture and clicks, and the wheel is offered to parents in
 * turn. The form's focus follows its window, and a message loop can run inside a handler.
 * InputTest shows a 200 x 100 form that logs key downs, shift states and typed characters. Events
 * come either from backend key presses or from Send, which stamps the form's window on the event
 * and pumps messages. TRecorder logs whatever reaches a focusable control.
 */
#include "VclFixture.h"

#include <SDL_scancode.h>

#include <string>
#include <vector>

using Kind = platform::InputEvent::Kind;

namespace {

// A focusable control that records what reaches it.
class TRecorder : public TCustomControl {
public:
    // TabStop lets the control take the focus, which a mouse press then gives it.
    explicit TRecorder(TComponent* owner) : TCustomControl(owner) { TabStop = true; }
    void KeyDown(WORD& key, TShiftState shift) override {
        log.push_back("control down " + std::to_string(key));
        // After logging, the key goes on to the base class handling.
        TCustomControl::KeyDown(key, shift);
    }
    void KeyPress(char& key) override { log.push_back(std::string("control press ") + key); }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
        log.push_back("down " + std::to_string(button) + " " + std::to_string(x) + "," +
                      std::to_string(y) + (shift.Contains(ssLeft) ? " left" : ""));
    }
    void MouseMove(TShiftState, int x, int y) override {
        log.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void MouseUp(TMouseButton button, TShiftState, int x, int y) override {
        log.push_back("up " + std::to_string(button) + " " + std::to_string(x) + "," +
                      std::to_string(y));
    }
    void Click() override { log.push_back("click"); }
    bool DoMouseWheel(TShiftState shift, int delta, TPoint pos) override {
        log.push_back("wheel " + std::to_string(delta));
        // The base result decides whether the wheel counts as handled; when it does not, the
        // parent is offered it next.
        return TCustomControl::DoMouseWheel(shift, delta, pos);
    }
    // Returning true takes the key, so no default handling or typed character follows; only Return
    // is taken, and only when takesReturn is set.
    bool DialogKey(WORD key, TShiftState) override {
        if (takesReturn && key == VK_RETURN) {
            log.push_back("dialog return");
            return true;
        }
        return false;
    }
    bool takesReturn = false;
    std::vector<std::string> log;
};

} // namespace

class InputTest : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        // The form has no owner, so TearDown frees it.
        form = new TForm(nullptr);
        form->SetClientWidth(200);
        form->SetClientHeight(100);
        form->OnKeyDown = [this](TObject*, WORD& key, TShiftState shift) {
            keys.push_back(key);
            shifts.push_back(shift);
            // Zeroing the key in the form's handler stops it reaching the focused control.
            if (key == swallow) {
                key = 0;
            }
        };
        form->OnKeyPress = [this](TObject*, char& key) { typed += key; };
        form->Show();
        // Pumps once so the events from showing the form are handled before each test starts.
        Application->ProcessMessages();
    }
    void TearDown() override {
        form->Free();
        VclTest::TearDown();
    }
    void Send(platform::InputEvent event) {
        // Events go to the window they carry, so Send sets this form's window.
        event.window = form->Handle();
        backend.QueueEvent(event);
        Application->ProcessMessages();
    }
    TRecorder* AddRecorder(TWinControl* parent, int left, int top, int width, int height) {
        // The form owns each recorder and frees it with itself, whichever parent the recorder is
        // shown in.
        auto* control = new TRecorder(form);
        control->SetParent(parent);
        control->SetBounds(left, top, width, height);
        return control;
    }

    TForm* form = nullptr;
    std::vector<WORD> keys;
    std::vector<TShiftState> shifts;
    std::string typed;
    WORD swallow = 0;
};

TEST_F(InputTest, KeyEventsCarryVirtualKeyCodes) {
    struct Case {
        int scancode;
        WORD key;
    };
    // Letters and digits map to their upper-case ASCII codes, both Enter keys to 13, F1 to F12 to
    // 0x70 to 0x7B, and keypad digits to 0x60 plus the digit.
    const Case cases[] = {{SDL_SCANCODE_RETURN, 13},       {SDL_SCANCODE_KP_ENTER, 13},
                          {SDL_SCANCODE_ESCAPE, 27},       {SDL_SCANCODE_UP, 38},
                          {SDL_SCANCODE_DOWN, 40},         {SDL_SCANCODE_LEFT, 37},
                          {SDL_SCANCODE_RIGHT, 39},        {SDL_SCANCODE_BACKSPACE, 8},
                          {SDL_SCANCODE_SPACE, 32},        {SDL_SCANCODE_A, 'A'},
                          {SDL_SCANCODE_Q, 'Q'},           {SDL_SCANCODE_Z, 'Z'},
                          {SDL_SCANCODE_0, '0'},           {SDL_SCANCODE_7, '7'},
                          {SDL_SCANCODE_LSHIFT, VK_SHIFT}, {SDL_SCANCODE_RCTRL, VK_CONTROL},
                          {SDL_SCANCODE_LALT, VK_MENU},    {SDL_SCANCODE_F1, 0x70},
                          {SDL_SCANCODE_F12, 0x7B},        {SDL_SCANCODE_KP_3, 0x63},
                          {SDL_SCANCODE_DELETE, 46}};
    for (const Case& c : cases) {
        keys.clear();
        backend.PressKey(c.scancode);
        backend.ReleaseKey(c.scancode);
        Application->ProcessMessages();
        // A press and a release give exactly one key down, since the release goes to key up.
        ASSERT_EQ(keys.size(), 1u) << c.scancode;
        EXPECT_EQ(keys[0], c.key) << c.scancode;
    }
}

TEST_F(InputTest, RepeatsGiveRepeatedKeyDownsAndKeyUpFollows) {
    WORD up = 0;
    form->OnKeyUp = [&](TObject*, WORD& key, TShiftState) { up = key; };
    backend.PressKey(SDL_SCANCODE_RETURN);
    // Each repeat gives another key down: with the first press that makes three downs of 13, and
    // the release gives one key up.
    Send({.kind = Kind::KeyDown, .scancode = SDL_SCANCODE_RETURN, .repeat = true});
    Send({.kind = Kind::KeyDown, .scancode = SDL_SCANCODE_RETURN, .repeat = true});
    backend.ReleaseKey(SDL_SCANCODE_RETURN);
    Application->ProcessMessages();
    EXPECT_EQ(keys, (std::vector<WORD>{13, 13, 13}));
    EXPECT_EQ(up, VK_RETURN);
}

TEST_F(InputTest, ShiftStateAndTypedCharacters) {
    backend.PressKey(SDL_SCANCODE_LSHIFT);
    backend.PressKey(SDL_SCANCODE_Q);
    // Shift state is read per event. The downs are Shift, Q, W, Return and E, so index 1 (Q) has
    // Shift and index 2 (W) does not.
    backend.ReleaseKey(SDL_SCANCODE_LSHIFT);
    backend.PressKey(SDL_SCANCODE_W);
    backend.PressKey(SDL_SCANCODE_RETURN);
    Send({.kind = Kind::KeyDown, .scancode = SDL_SCANCODE_E, .text = "ł"});
    ASSERT_EQ(shifts.size(), 5u);
    EXPECT_TRUE(shifts[0].Contains(ssShift));
    EXPECT_TRUE(shifts[1].Contains(ssShift));
    EXPECT_FALSE(shifts[2].Contains(ssShift));
    EXPECT_FALSE(shifts[2].Contains(ssCtrl));
    // Shift itself types nothing; Q is upper case, w lower case, and Return types \r.
    EXPECT_EQ(typed, "Qw\r\xB3"); // the typed text in code page 1250
}

TEST_F(InputTest, KeyPreviewShowsKeysToTheFormBeforeTheFocusedControl) {
    TRecorder* control = AddRecorder(form, 0, 0, 50, 50);
    control->SetFocus();
    EXPECT_EQ(form->ActiveControl(), control);
    EXPECT_TRUE(control->Focused());

    backend.PressKey(SDL_SCANCODE_A);
    Application->ProcessMessages();
    // Without preview the form's handler sees nothing.
    EXPECT_TRUE(keys.empty()); // without preview only the focused control sees it
    // The code for A is 65; with no Shift held the typed character is lower case.
    EXPECT_EQ(control->log, (std::vector<std::string>{"control down 65", "control press a"}));

    form->KeyPreview = true;
    control->log.clear();
    // The form now previews keys and zeroes B.
    swallow = 'B';
    backend.PressKey(SDL_SCANCODE_B);
    backend.PressKey(SDL_SCANCODE_C);
    Application->ProcessMessages();
    EXPECT_EQ(keys, (std::vector<WORD>{'B', 'C'}));
    // A key the form's handler zeroed goes no further; the typed character still comes.
    EXPECT_EQ(control->log,
              (std::vector<std::string>{"control press b", "control down 67", "control press c"}));
}

TEST_F(InputTest, ReturnNotTakenByTheFocusedControlGoesToTheDialogKeys) {
    // The focused recorder logs Return and passes it on, and the other recorder's dialog key takes
    // it, so no character is typed.
    TRecorder* focused = AddRecorder(form, 0, 0, 50, 50);
    TRecorder* button = AddRecorder(form, 60, 0, 50, 50);
    button->takesReturn = true;
    focused->SetFocus();
    backend.PressKey(SDL_SCANCODE_RETURN);
    Application->ProcessMessages();
    EXPECT_EQ(button->log, (std::vector<std::string>{"dialog return"}));
    EXPECT_EQ(focused->log, (std::vector<std::string>{"control down 13"})); // no typed character
}

TEST_F(InputTest, MouseGoesToTheControlUnderThePointerInItsCoordinates) {
    auto* panel = new TCustomControl(form);
    panel->SetParent(form);
    // The inner control sits at (25, 15) in form coordinates, so a press at (30, 20) lands at (5,
    // 5) in its own.
    panel->SetBounds(20, 10, 100, 80);
    TRecorder* inner = AddRecorder(panel, 5, 5, 30, 30);
    std::vector<std::string> formLog;
    form->OnMouseDown = [&](TObject*, TMouseButton button, TShiftState, int x, int y) {
        formLog.push_back(std::to_string(button) + " " + std::to_string(x) + "," +
                          std::to_string(y));
    };

    struct Case {
        int button;
        TMouseButton expected;
    };
    for (const Case& c : {Case{1, mbLeft}, Case{2, mbMiddle}, Case{3, mbRight}}) {
        // Buttons 1, 2 and 3 are left, middle and right; only the left one adds ssLeft.
        Send({.kind = Kind::MouseDown, .x = 30, .y = 20, .button = c.button});
        Send({.kind = Kind::MouseUp, .x = 30, .y = 20, .button = c.button});
        EXPECT_EQ(inner->log.front(), "down " + std::to_string(c.expected) + " 5,5" +
                                          (c.expected == mbLeft ? " left" : ""));
        inner->log.clear();
    }
    // A press outside the panel goes to the form in its own coordinates; the right button logs as
    // 1.
    Send({.kind = Kind::MouseDown, .x = 3, .y = 4, .button = 3});
    EXPECT_EQ(formLog, (std::vector<std::string>{"1 3,4"}));
    // The first press on the inner recorder in the loop focused it.
    EXPECT_EQ(form->ActiveControl(), inner); // a press focuses a control that takes the focus
}

TEST_F(InputTest, ClickNeedsPressAndReleaseOnTheControlAndMovesFollowTheCapture) {
    TRecorder* control = AddRecorder(form, 10, 10, 20, 20);
    // The control is at (10, 10). The press captures the pointer, so the move and release at (100,
    // 50) still reach the control, as (90, 40), and the release outside gives no click.
    Send({.kind = Kind::MouseDown, .x = 15, .y = 15, .button = 1});
    Send({.kind = Kind::MouseMove, .x = 100, .y = 50});
    Send({.kind = Kind::MouseUp, .x = 100, .y = 50, .button = 1});
    EXPECT_EQ(control->log,
              (std::vector<std::string>{"down 0 5,5 left", "move 90,40", "up 0 90,40"}));

    control->log.clear();
    Send({.kind = Kind::MouseDown, .x = 15, .y = 15, .button = 1});
    // A release still over the control clicks it after the up. The right button presses and
    // releases but never clicks.
    Send({.kind = Kind::MouseUp, .x = 16, .y = 16, .button = 1});
    Send({.kind = Kind::MouseDown, .x = 15, .y = 15, .button = 3});
    Send({.kind = Kind::MouseUp, .x = 15, .y = 15, .button = 3});
    EXPECT_EQ(control->log, (std::vector<std::string>{"down 0 5,5 left", "up 0 6,6", "click",
                                                      "down 1 5,5", "up 1 5,5"}));
}

TEST_F(InputTest, WheelGoesToTheControlUnderThePointerThenUpToItsParents) {
    auto* panel = new TRecorder(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 100, 100);
    TRecorder* grid = AddRecorder(panel, 0, 0, 50, 50);
    TRecorder* focused = AddRecorder(form, 120, 0, 50, 50);
    focused->SetFocus();
    int downs = 0;
    panel->OnMouseWheelDown = [&](TObject*, TShiftState, TPoint, bool& handled) {
        ++downs;
        handled = true;
    };
    // A delta of two notches reaches the grid one notch at a time. The grid does not handle it, so
    // each notch goes on to the panel, whose handler takes it. The focused control is never asked,
    // because the wheel follows the pointer.
    Send({.kind = Kind::MouseWheel, .x = 10, .y = 10, .wheelDelta = -2 * WHEEL_DELTA});
    EXPECT_EQ(grid->log, (std::vector<std::string>{"wheel -120", "wheel -120"}));
    EXPECT_EQ(panel->log, (std::vector<std::string>{"wheel -120", "wheel -120"}));
    EXPECT_EQ(downs, 2);
    EXPECT_TRUE(focused->log.empty());

    grid->log.clear();
    // (70, 70) is beyond the grid's 50 x 50 but inside the panel, so only the panel logs it,
    // making its third entry.
    Send({.kind = Kind::MouseWheel, .x = 70, .y = 70, .wheelDelta = -WHEEL_DELTA});
    EXPECT_TRUE(grid->log.empty()); // beside the grid, over the panel
    EXPECT_EQ(panel->log.size(), 3u);

    // The grid's handler now takes wheel-up, so the panel is not offered it.
    grid->OnMouseWheelUp = [&](TObject*, TShiftState, TPoint, bool& handled) { handled = true; };
    Send({.kind = Kind::MouseWheel, .x = 10, .y = 10, .wheelDelta = WHEEL_DELTA});
    EXPECT_EQ(grid->log, (std::vector<std::string>{"wheel 120"}));
    EXPECT_EQ(panel->log.size(), 3u); // handled by the grid
}

TEST_F(InputTest, FocusOfTheFormFollowsItsWindow) {
    EXPECT_TRUE(form->Focused());
    // A focus change reported by the backend reaches the form.
    backend.SetFocus(form->Handle(), false);
    EXPECT_FALSE(form->Focused());
    form->SetFocus();
    EXPECT_TRUE(form->Focused());
}

TEST_F(InputTest, FreedOrHiddenControlsDropTheFocusAndTheCapture) {
    TRecorder* control = AddRecorder(form, 0, 0, 50, 50);
    control->SetFocus();
    Send({.kind = Kind::MouseDown, .x = 5, .y = 5, .button = 1});
    // Freeing the focused, captured control clears the form's active control; the later move and
    // release must not reach it.
    control->Free();
    EXPECT_EQ(form->ActiveControl(), nullptr);
    Send({.kind = Kind::MouseMove, .x = 6, .y = 6});
    Send({.kind = Kind::MouseUp, .x = 6, .y = 6, .button = 1});
    backend.PressKey(SDL_SCANCODE_A);
    Application->ProcessMessages();
    // With no focused control, the key reaches the form's handler.
    EXPECT_EQ(keys, (std::vector<WORD>{'A'}));

    TRecorder* hidden = AddRecorder(form, 0, 0, 50, 50);
    hidden->SetFocus();
    // Hiding the focused control drops the focus, and a press over the hidden control does not
    // reach it.
    hidden->Hide();
    EXPECT_EQ(form->ActiveControl(), nullptr);
    Send({.kind = Kind::MouseDown, .x = 5, .y = 5, .button = 1});
    EXPECT_TRUE(hidden->log.empty());
}

TEST_F(InputTest, ALoopRunFromAHandlerLeavesTheOuterMessageIntact) {
    // An exception handler that shows a window runs its own message loop meanwhile.
    form->OnKeyDown = [this](TObject*, WORD& key, TShiftState) {
        keys.push_back(key);
        if (key == 'A') {
            // The throw goes to Application->OnException, which presses B and pumps a nested loop.
            throw Exception("report");
        }
    };
    Application->OnException = [this](TObject*, const std::exception&) {
        backend.PressKey(SDL_SCANCODE_B);
        Application->ProcessMessages();
    };
    backend.PressKey(SDL_SCANCODE_A);
    Application->ProcessMessages();
    EXPECT_EQ(keys, (std::vector<WORD>{'A', 'B'}));
    // B's character is typed inside the nested loop; A's character comes after, once the outer
    // message resumes, so that message was not lost.
    EXPECT_EQ(typed, "ba");
}
