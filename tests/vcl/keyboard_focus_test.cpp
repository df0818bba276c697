/*
 * Tests keyboard focus on a form laid out like a report window. It covers the Tab order, skipping
 * disabled and hidden controls, Return and Space, a held Space, and where the focus goes when the
 * focused control is disabled or hidden. It also covers how focus is drawn, tab-control keys and
 * hot tracking. SetUp builds the form and puts the focus on ok. Press holds modifiers around a key
 * and pumps messages; Walk records the focus after each Tab. Pixels reads a control's area from
 * the backend's last frame, so it needs messages pumped after any change.
 */
#include "VclFixture.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Panels.h"
#include "platform/vcl/StdCtrls.h"

#include <SDL_scancode.h>

#include <string>
#include <vector>

using Kind = platform::InputEvent::Kind;

// A form with the kinds of control a report window has: two buttons (the first the default one)
// and two check boxes on a panel, then a tab control, a grid and a rich edit on a second panel.
class KeyboardFocus : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        form = new TForm(nullptr);
        form->SetClientWidth(400);
        form->SetClientHeight(300);
        buttons = Add<TPanel>(form, "buttons", 0, 0, 400, 40);
        ok = Add<TButton>(buttons, "ok", 10, 8, 80, 25);
        // The default button takes Return when the focused control does not use it.
        ok->Default = true;
        ok->OnClick = [this](TObject*) { clicks.push_back("ok"); };
        details = Add<TButton>(buttons, "details", 100, 8, 80, 25);
        details->OnClick = [this](TObject*) { clicks.push_back("details"); };
        ticked = Add<TCheckBox>(buttons, "ticked", 190, 10, 80, 17);
        disabled = Add<TCheckBox>(buttons, "disabled", 280, 10, 80, 17);
        // Disabled from the start, so no walk ever stops on it.
        disabled->SetEnabled(false);
        pages = Add<TPanel>(form, "pages", 0, 40, 400, 260);
        tabs = Add<TTabControl>(pages, "tabs", 0, 0, 400, 22);
        tabs->Tabs = {"One", "Two", "Three"};
        // Hot tracking highlights the tab under the pointer.
        tabs->HotTrack = true;
        tabs->SetTabIndex(0);
        tabs->OnChange = [this](TObject*) { changes.push_back(tabs->TabIndex()); };
        grid = Add<TStringGrid>(pages, "grid", 0, 22, 400, 120);
        rich = Add<TRichEdit>(pages, "rich", 0, 142, 400, 118);
        form->Show();
        // Every walk starts from ok.
        form->SetActiveControl(ok);
        Application->ProcessMessages();
    }
    void TearDown() override {
        form->Free();
        VclTest::TearDown();
    }

    template <class T>
    T* Add(TWinControl* parent, const char* name, int left, int top, int width, int height) {
        // The form owns each control and frees it with itself, whatever its parent.
        auto* control = new T(form);
        control->Name = name;
        control->SetParent(parent);
        control->SetBounds(left, top, width, height);
        return control;
    }
    // A key pressed and let go, with modifiers held around it.
    void Press(int scancode, std::vector<int> modifiers = {}) {
        // Modifiers go down before the key and up after it, so the key sees them held.
        for (int modifier : modifiers) {
            backend.PressKey(modifier);
        }
        backend.PressKey(scancode);
        backend.ReleaseKey(scancode);
        for (int modifier : modifiers) {
            backend.ReleaseKey(modifier);
        }
        Application->ProcessMessages();
    }
    void Send(platform::InputEvent event) {
        event.window = form->Handle();
        backend.QueueEvent(event);
        Application->ProcessMessages();
    }
    std::string Focus() const {
        // "none" stands for no focused control.
        return form->ActiveControl() != nullptr ? form->ActiveControl()->Name : "none";
    }
    // The names the focus passes through on count presses of Tab (or Shift+Tab).
    std::vector<std::string> Walk(int count, bool back = false) {
        std::vector<std::string> seen;
        for (int i = 0; i < count; ++i) {
            Press(SDL_SCANCODE_TAB,
                  back ? std::vector<int>{SDL_SCANCODE_LSHIFT} : std::vector<int>{});
            seen.push_back(Focus());
        }
        return seen;
    }
    // The pixels of a control as the backend last showed them.
    std::vector<uint32_t> Pixels(TControl* control) {
        std::vector<uint32_t> pixels;
        // The control's origin in form coordinates, used to index the backend's frame.
        const TPoint origin = control->ClientToForm(Point(0, 0));
        for (int y = 0; y < control->Height(); ++y) {
            for (int x = 0; x < control->Width(); ++x) {
                pixels.push_back(FramePixel(form, origin.X + x, origin.Y + y));
            }
        }
        return pixels;
    }

    TForm* form = nullptr;
    TPanel *buttons = nullptr, *pages = nullptr;
    TButton *ok = nullptr, *details = nullptr;
    TCheckBox *ticked = nullptr, *disabled = nullptr;
    TTabControl* tabs = nullptr;
    TStringGrid* grid = nullptr;
    TRichEdit* rich = nullptr;
    std::vector<std::string> clicks;
    std::vector<int> changes;
};

TEST_F(KeyboardFocus, TabAndShiftTabFollowTheOrderOfMakingAndWrap) {
    // Focus follows the order the controls were made, across both panels: disabled and the panels
    // themselves are skipped, and the walk wraps back to ok.
    EXPECT_EQ(Walk(6),
              (std::vector<std::string>{"details", "ticked", "tabs", "grid", "rich", "ok"}));
    // From ok, Shift+Tab wraps to the last control, rich.
    EXPECT_EQ(Walk(3, true), (std::vector<std::string>{"rich", "grid", "tabs"}));
}

TEST_F(KeyboardFocus, TabSkipsDisabledAndHiddenControlsAndTheirInsides) {
    details->SetEnabled(false);
    grid->Hide();
    // Starting again from ok: the disabled details and the hidden grid are skipped.
    EXPECT_EQ(Walk(4), (std::vector<std::string>{"ticked", "tabs", "rich", "ok"}));
    pages->Hide();
    // Hiding pages also removes tabs and rich, which lie inside it.
    EXPECT_EQ(Walk(2), (std::vector<std::string>{"ticked", "ok"}));
    buttons->SetEnabled(false);
    pages->Show();
    // Disabling the buttons panel skips its enabled children too.
    EXPECT_EQ(Walk(2, true), (std::vector<std::string>{"rich", "tabs"}));
}

TEST_F(KeyboardFocus, ReturnAndSpaceClickTheFocusedButtonReturnElsewhereTheDefault) {
    Walk(1);
    ASSERT_EQ(Focus(), "details");
    // Both Return and Space click the focused button.
    Press(SDL_SCANCODE_RETURN);
    Press(SDL_SCANCODE_SPACE);
    EXPECT_EQ(clicks, (std::vector<std::string>{"details", "details"}));
    clicks.clear();
    // None of these controls uses Return, so each one passes it to the default button.
    for (TWinControl* control : std::vector<TWinControl*>{ticked, tabs, grid}) {
        control->SetFocus();
        Press(SDL_SCANCODE_RETURN);
    }
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "ok", "ok"}));
    // Space on the default button clicks it; the rich edit keeps its returns.
    ok->SetFocus();
    // Space on ok clicks it, making the fourth click; Return in the rich edit stays there and
    // clicks nothing.
    Press(SDL_SCANCODE_SPACE);
    rich->SetFocus();
    Press(SDL_SCANCODE_RETURN);
    EXPECT_EQ(clicks, (std::vector<std::string>{"ok", "ok", "ok", "ok"}));
}

TEST_F(KeyboardFocus, AHeldSpacePushesTheButtonAndClicksOnceOnRelease) {
    details->SetFocus();
    Application->ProcessMessages();
    const std::vector<uint32_t> up = Pixels(details);
    // While Space is held and repeated, the button is drawn pushed but not clicked; the release
    // clicks it once and redraws it up.
    backend.PressKey(SDL_SCANCODE_SPACE);
    for (int i = 0; i < 5; ++i) {
        Send({.kind = Kind::KeyDown, .scancode = SDL_SCANCODE_SPACE, .repeat = true});
    }
    EXPECT_TRUE(clicks.empty());
    EXPECT_NE(Pixels(details), up) << "drawn pushed while held";
    backend.ReleaseKey(SDL_SCANCODE_SPACE);
    Application->ProcessMessages();
    EXPECT_EQ(clicks, (std::vector<std::string>{"details"}));
    EXPECT_EQ(Pixels(details), up);

    // Taking the focus away lets go of the button without a click.
    backend.PressKey(SDL_SCANCODE_SPACE);
    // Tab moves the focus while Space is still down, so the later release neither clicks nor
    // leaves the button drawn pushed.
    Press(SDL_SCANCODE_TAB);
    backend.ReleaseKey(SDL_SCANCODE_SPACE);
    details->SetFocus();
    Application->ProcessMessages();
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(Pixels(details), up);
}

TEST_F(KeyboardFocus, AButtonThatDisablesItselfPassesTheFocusToWhatItsClickShowed) {
    // With ticked disabled and pages hidden, nothing after details can take the focus until the
    // click shows pages.
    ticked->SetEnabled(false);
    pages->Hide();
    details->OnClick = [this](TObject*) {
        details->SetEnabled(false);
        pages->Show();
    };
    Walk(1);
    // The click disables the focused details and shows pages, so the focus moves on to the next
    // control that can take it, tabs.
    Press(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(details->Enabled());
    EXPECT_EQ(Focus(), "tabs");
    EXPECT_TRUE(tabs->Focused());
    EXPECT_EQ(Walk(1), (std::vector<std::string>{"grid"}));

    // Hidden, the focused control passes it on too; with nothing left to take it, none has it.
    grid->Hide();
    Application->ProcessMessages();
    EXPECT_EQ(Focus(), "rich");
    // With pages hidden and ok disabled, the newly enabled ticked is the only control left to take
    // the focus.
    pages->Hide();
    ok->SetEnabled(false);
    ticked->SetEnabled(true);
    Application->ProcessMessages();
    EXPECT_EQ(Focus(), "ticked");
    ticked->SetEnabled(false);
    // Disabling ticked leaves nothing that can take the focus; a Tab then finds nothing either.
    Application->ProcessMessages();
    EXPECT_EQ(Focus(), "none");
    Walk(1);
    EXPECT_EQ(Focus(), "none");
}

TEST_F(KeyboardFocus, FocusShowsOnButtonsAndTheTabControlButNotOnTheGrid) {
    // Each control is compared as drawn with the focus on rich and with the focus on itself; only
    // the grid looks the same.
    for (TWinControl* control : std::vector<TWinControl*>{details, tabs, grid}) {
        rich->SetFocus();
        Application->ProcessMessages();
        const std::vector<uint32_t> without = Pixels(control);
        control->SetFocus();
        Application->ProcessMessages();
        const bool shows = Pixels(control) != without;
        EXPECT_EQ(shows, control != grid) << control->Name;
    }
    // The focus frame lies on the selected tab.
    tabs->SetFocus();
    Application->ProcessMessages();
    // The pixel one in from the top-left corner of the selected tab is part of the black focus
    // frame.
    const TRect selected = tabs->TabRect(tabs->TabIndex());
    const TPoint corner = tabs->ClientToForm(Point(selected.Left + 1, selected.Top + 1));
    EXPECT_EQ(FramePixel(form, corner.X, corner.Y), ColorToARGB(clBlack));
}

TEST_F(KeyboardFocus, TheFocusedTabControlSelectsTabsByKeyAsAClickDoes) {
    tabs->SetFocus();
    struct Case {
        int scancode;
        std::vector<int> modifiers;
        int from, to;
    };
    // Right and Left stop at the ends, End and Home jump to the last and first tab, and Ctrl+Tab
    // with or without Shift wraps around. OnChange fires only when the index changes, and the
    // focus stays on the tab control.
    const Case cases[] = {
        {SDL_SCANCODE_RIGHT, {}, 0, 1},
        {SDL_SCANCODE_RIGHT, {}, 2, 2},
        {SDL_SCANCODE_LEFT, {}, 1, 0},
        {SDL_SCANCODE_LEFT, {}, 0, 0},
        {SDL_SCANCODE_END, {}, 0, 2},
        {SDL_SCANCODE_HOME, {}, 2, 0},
        {SDL_SCANCODE_TAB, {SDL_SCANCODE_LCTRL}, 1, 2},
        {SDL_SCANCODE_TAB, {SDL_SCANCODE_LCTRL}, 2, 0},
        {SDL_SCANCODE_TAB, {SDL_SCANCODE_LCTRL, SDL_SCANCODE_LSHIFT}, 0, 2},
    };
    for (const Case& c : cases) {
        tabs->SetTabIndex(c.from);
        changes.clear();
        Press(c.scancode, c.modifiers);
        EXPECT_EQ(tabs->TabIndex(), c.to) << c.scancode << " from " << c.from;
        EXPECT_EQ(changes, c.to != c.from ? std::vector<int>{c.to} : std::vector<int>{})
            << c.scancode << " from " << c.from;
        EXPECT_EQ(Focus(), "tabs");
    }
    // Without the focus the tab control takes no keys.
    tabs->SetTabIndex(0);
    // With the grid focused, neither Right nor Ctrl+Tab moves the tab.
    grid->SetFocus();
    changes.clear();
    Press(SDL_SCANCODE_RIGHT);
    Press(SDL_SCANCODE_TAB, {SDL_SCANCODE_LCTRL});
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(tabs->TabIndex(), 0);
}

TEST_F(KeyboardFocus, TheHotTrackGoesWhenThePointerLeavesTheTabControlOrTheWindow) {
    // Whether a tab's text is drawn in the highlight's blue.
    const auto blueIn = [this](int tab) {
        const TRect r = tabs->TabRect(tab);
        const TPoint origin = tabs->ClientToForm(Point(r.Left, r.Top));
        int blue = 0;
        for (int y = 0; y < r.Height(); ++y) {
            for (int x = 0; x < r.Width(); ++x) {
                // Text is smoothed: its strokes are blue where the highlight shows.
                const uint32_t pixel = FramePixel(form, origin.X + x, origin.Y + y);
                // A pixel counts as blue when its blue level exceeds its red by more than 96,
                // which grey or black smoothed text never does.
                const int red = (pixel >> 16) & 0xFF, blueLevel = pixel & 0xFF;
                blue += blueLevel - red > 96 ? 1 : 0;
            }
        }
        return blue > 0;
    };
    const TRect r = tabs->TabRect(1);
    // The centre of tab 1 in form coordinates.
    const TPoint over = tabs->ClientToForm(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    const TPoint onGrid = grid->ClientToForm(Point(50, 50));
    Send({.kind = Kind::MouseMove, .x = over.X, .y = over.Y});
    EXPECT_TRUE(blueIn(1));
    // Leaving the window clears the highlight, as does moving onto the grid below.
    Send({.kind = Kind::MouseLeave});
    EXPECT_FALSE(blueIn(1)) << "out of the window";
    Send({.kind = Kind::MouseMove, .x = over.X, .y = over.Y});
    EXPECT_TRUE(blueIn(1));
    Send({.kind = Kind::MouseMove, .x = onGrid.X, .y = onGrid.Y});
    EXPECT_FALSE(blueIn(1)) << "onto another control";
}
