/*
 * Drives the crash report form through a headless window backend and checks its size, layout,
 * keys, mouse handling and drawn pictures against stored golden images. Script hooks the form's
 * paint event, runs one step per paint, then answers the modal box with Return so
 * ShowExceptionInfo returns. The ReportWindow fixture installs the backend and a fixed processor
 * text before it builds a watcher and a form, and removes them in reverse order. Other tests cover
 * close and quit requests, a backend without windows, an exception caught by Application->Guard,
 * the link's pointer and caption widths.
 */
#include "platform/rtl/Cp1250.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Fonts.h"
#include "platform/vcl/Forms.h"
#include "platform/win/IconGroup.h"
#include "platform/win/SystemInfo.h"
#include "platform/window/WindowBackend.h"
#include "tests/support/GoldenImage.h"
#include "tools/Zent/FKerrowAdvExcept.h"
#include "tools/Zent/FKerrowAdvExceptFrm.h"

#include <SDL_scancode.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace {

using Frame = harness::FrameImage;

// The stored pictures live beside the test; a mismatch leaves its frames in the build folder.
void ExpectGolden(const std::string& name, const Frame& frame) {
    golden::ExpectMatches(name, frame, VORBEL_GOLDEN_DIR, std::filesystem::current_path());
}

// Drives a report window from its paint events: each step runs at the start of one paint (the
// form's background is drawn, its controls not yet), after the events of the step before were
// dispatched; the frame presented last is the one before. Once the steps are done, Return
// answers the window.
class Script {
public:
    explicit Script(platform::HeadlessBackend& backend) : backend_(backend) {}

    using Step = std::function<void(TKerrowAdvExceptFrm&)>;
    std::vector<Step> steps;
    // Frames taken by Capture steps, by name; a name captured twice keeps the last frame.
    std::map<std::string, Frame> captures;

    // Replaces the form's OnPaint, so it must be called before ShowExceptionInfo, whose loop is
    // what runs the steps.
    void Attach(TKerrowAdvExceptFrm& form) {
        form.OnPaint = [this, &form](TObject*) {
            if (next_ < steps.size()) {
                steps[next_++](form);
            } else if (!answered_) {
                answered_ = true;
                PressReturn();
            } else if (++extra_ > 50) {
                form.Hide(); // the window did not answer Return: end the loop, the test fails
            }
            // Asks for another paint, so the next step runs in the following one.
            form.MarkDirty();
        };
    }
    // False when Return was never pressed, or when the guard had to hide the form.
    bool Answered() const { return answered_ && extra_ <= 50; }

    // Steps.
    Step Capture(const std::string& name) {
        // LastFrame fills width and height through its reference arguments and returns the pixels.
        return [this, name](TKerrowAdvExceptFrm& form) {
            Frame& frame = captures[name];
            frame.argb = backend_.LastFrame(form.Handle(), frame.width, frame.height);
        };
    }
    // A press and a release of button 1 at one point, queued together so that both are dispatched
    // before the next step.
    Step Click(std::function<TPoint(TKerrowAdvExceptFrm&)> where) {
        return Mouse({platform::InputEvent::Kind::MouseDown, platform::InputEvent::Kind::MouseUp},
                     std::move(where));
    }
    // Mouse events at one place, in order.
    Step Mouse(std::vector<platform::InputEvent::Kind> kinds,
               std::function<TPoint(TKerrowAdvExceptFrm&)> where) {
        // where is called when the step runs, so the point follows the form's layout as it is
        // then, after an expansion for example.
        return [this, kinds, where](TKerrowAdvExceptFrm& form) {
            const TPoint p = where(form);
            for (auto kind : kinds) {
                platform::InputEvent event;
                event.kind = kind;
                event.window = form.Handle();
                event.x = p.X;
                event.y = p.Y;
                event.button = 1;
                backend_.QueueEvent(event);
            }
        };
    }
    // Presses and releases at once, leaving the key up for later steps.
    Step Key(int scancode) {
        return [this, scancode](TKerrowAdvExceptFrm&) {
            backend_.PressKey(scancode);
            backend_.ReleaseKey(scancode);
        };
    }
    // Spends one paint, so that the events of a click are dispatched and drawn before a capture
    // sees the frame.
    static Step Nothing() {
        return [](TKerrowAdvExceptFrm&) {};
    }
    void PressReturn() {
        backend_.PressKey(SDL_SCANCODE_RETURN);
        backend_.ReleaseKey(SDL_SCANCODE_RETURN);
    }

private:
    platform::HeadlessBackend& backend_;
    std::size_t next_ = 0;
    bool answered_ = false;
    int extra_ = 0;
};

// The control's centre in form coordinates, where the mouse events are placed.
TPoint CentreOf(TControl* control) {
    return control->ClientToForm(Point(control->Width() / 2, control->Height() / 2));
}

// The centre of the tab's rectangle, carried from the tab control's client coordinates into the
// form's.
TPoint TabCentre(TKerrowAdvExceptFrm& form, int index) {
    const TRect r = form.TabControl1->TabRect(index);
    return form.TabControl1->ClientToForm(Point((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
}

// The General values depend on the machine; the pictures show fixed ones in their place.
void FixGeneralValues(TKerrowAdvExceptFrm& form) {
    // Row 0 is the header and is skipped. Only rows whose first-column text has something other
    // than a space as its second character get a placeholder, so row 3 reads "value 3".
    for (int row = 1; row < form.GeneralGrid->RowCount(); ++row) {
        if (form.GeneralGrid->Cells(0, row)[1] != ' ') {
            form.GeneralGrid->SetCells(1, row, "value " + std::to_string(row));
        }
    }
}

// The report window on show, found through the application's forms; nullptr while none shows.
TKerrowAdvExceptFrm* ShownReport() {
    // Scans Application->Forms(), so a report the program opened by itself is found, not only the
    // fixture's form.
    for (TForm* form : Application->Forms()) {
        auto* report = dynamic_cast<TKerrowAdvExceptFrm*>(form);
        if (report != nullptr && report->Visible()) {
            return report;
        }
    }
    return nullptr;
}

// A backend that cannot make windows.
class NoWindows final : public platform::WindowBackend {
public:
    // Every window request fails, which makes ShowExceptionInfo meet a backend that has no
    // windows.
    HWND CreateWindow(const platform::WindowDesc&) override { return nullptr; }
    void DestroyWindow(HWND) override {}
    void ShowWindow(HWND, bool) override {}
    void SetTitle(HWND, const std::string&) override {}
    void SetBounds(HWND, int, int, int, int) override {}
    bool GetClientSize(HWND, int&, int&) override { return false; }
    bool GetPosition(HWND, int&, int&) override { return false; }
    bool HasFocus(HWND) override { return false; }
    void Focus(HWND) override {}
    void Present(HWND, const uint32_t*, int, int, int, bool) override {}
    bool PollEvent(platform::InputEvent&) override { return false; }
    bool WaitEvent(platform::InputEvent&, int) override { return false; }
    // A zeroed table of 512 entries, so no key reads as held.
    const uint8_t* KeyState() override { return keys_; }
    platform::DisplayMode Desktop() override { return {}; }
    bool Headless() const override { return true; }
    // The exit message must carry this text in parentheses.
    std::string Failure() const override { return "out of windows"; }

private:
    uint8_t keys_[512] = {};
};

class ReportWindow : public ::testing::Test {
protected:
    // The backend goes in first so the form is built on it, and the processor text is fixed before
    // the form can read it.
    void SetUp() override {
        platform::InstallBackend(&backend_);
        platform::SetCpuInfoText("vendor_id\t: GenuineIntel\n");
        watcher_ = new TKerrowExceptWatcher();
        form_ = new TKerrowAdvExceptFrm(nullptr);
    }
    // Undoes SetUp in reverse order: the form and the watcher go before the application is reset
    // and the backend is removed.
    void TearDown() override {
        form_->Free();
        delete watcher_;
        Application->Reset();
        platform::SetCpuInfoText(nullptr);
        platform::InstallBackend(nullptr);
    }

    platform::HeadlessBackend backend_;
    TKerrowExceptWatcher* watcher_ = nullptr;
    TKerrowAdvExceptFrm* form_ = nullptr;
    // The '&' must show as a character and the length forces a wrap; LabelShowsAmpersandsAndWraps
    // checks both.
    EConvertError error_{
        "'12&3' is not a valid integer value, and this message is long enough to wrap onto a "
        "second line of the label"};
};

} // namespace

TEST_F(ReportWindow, CompactBoxAnswersEnter) {
    Script script(backend_);
    // Nothing spends the first paint, so the capture in the second paint gets the box's first
    // frame. Return then closes the box, and ShowExceptionInfo returns.
    script.steps = {Script::Nothing(), script.Capture("compact")};
    script.Attach(*form_);
    form_->ShowExceptionInfo(error_);
    EXPECT_TRUE(script.Answered());
    EXPECT_FALSE(form_->Visible());
    EXPECT_EQ(form_->ExceptionObject, &error_);
    // 451 by 146 is the compact box; the expanded box is 630 by 370.
    EXPECT_EQ(form_->ClientWidth(), 451);
    EXPECT_EQ(form_->ClientHeight(), 146);
    EXPECT_EQ(form_->BorderStyle(), bsSingle);
    // The window asks for a frame without caption buttons, filled with the form's colour.
    const platform::WindowDesc* window = backend_.Describe(form_->Handle());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->borderIcons);
    EXPECT_EQ(window->background, ColorToARGB(clBtnFace));
    EXPECT_FALSE(form_->Panel5->Visible());
    EXPECT_EQ(form_->GeneralGrid->RowCount(), 2); // as designed: the details were not filled
    ExpectGolden("compact", script.captures["compact"]);
}

// At the keyboard: Tab reaches "Szczegóły >>" past the disabled check boxes, Return expands the
// box, and the focus goes on from the button that disabled itself to the page tabs, which take
// the arrows; Return there is the default button's again.
TEST_F(ReportWindow, TabThenReturnExpandsTheBoxAndTheFocusGoesToThePageTabs) {
    Script script(backend_);
    bool detailsFocused = false;
    TWinControl* focusAfterExpanding = nullptr;
    std::string pageAfterRight;
    // Each key step is followed by a step that reads the state its events left, since those events
    // are dispatched only before the next paint.
    script.steps = {script.Key(SDL_SCANCODE_TAB),
                    [&](TKerrowAdvExceptFrm& f) { detailsFocused = f.Button2->Focused(); },
                    script.Key(SDL_SCANCODE_RETURN),
                    [&](TKerrowAdvExceptFrm& f) { focusAfterExpanding = f.ActiveControl(); },
                    script.Key(SDL_SCANCODE_RIGHT),
                    [&](TKerrowAdvExceptFrm& f) { pageAfterRight = f.Notebook1->ActivePage(); }};
    script.Attach(*form_);
    form_->ShowExceptionInfo(error_);
    EXPECT_TRUE(detailsFocused);
    EXPECT_FALSE(form_->Button2->Enabled());
    EXPECT_TRUE(form_->Panel5->Visible());
    // Button2 disabled itself on expanding, so the focus moved on to the page tabs.
    EXPECT_EQ(focusAfterExpanding, form_->TabControl1);
    EXPECT_EQ(pageAfterRight, "CallStack");
    EXPECT_TRUE(script.Answered());
}

// No window is shown here. The label is laid out on a scratch canvas at the compact size, and the
// wrap must keep '12&3' whole on the first line, with the ampersand shown as text.
TEST_F(ReportWindow, LabelShowsAmpersandsAndWraps) {
    form_->Label1->SetCaption(error_.what());
    TBitmap scratch;
    scratch.SetSize(8, 8);
    // Sets the compact size, so the label has its compact width before it breaks the lines.
    form_->SetBounds(0, 0, 451, 146);
    const std::vector<std::string> lines = form_->Label1->Lines(*scratch.Canvas());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("'12&3'"), std::string::npos);
}

// Opens the details with Button2 and visits the four pages by their tabs, capturing each one. A
// second click on the disabled button must not fill the details again, which the single dump
// shows.
TEST_F(ReportWindow, DetailsOpenOncePerWindowWithItsPages) {
    struct Log {
        int dumps = 0;
        void Dump(TMemoryStream* stream) {
            ++dumps;
            const std::string rtf =
                "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl "
                ";\\red0\\green0\\blue128;"
                "\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red128\\green0\\blue0;}"
                "\r\n\\viewkind4\\uc1\\pard\\qc\\b\\f0"
                "\\fs20 ZENT ENGINE debug/log file.\\par\\pard\\fs16\\b0\r\n\\cf1\\b 12:00:00 "
                "\\cf0 OG\\'d3LNE\\tab\\tab\\b0"
                "\\cf0 Wersja silnika: 1.0\\par\r\n\\cf3\\b 12:00:01 \\cf4 "
                "B\\'a3\\'a5D\\tab\\b0\\cf0 Nie mog\\'ea.\\par\r\n}";
            stream->Write(rtf.data(), static_cast<int64_t>(rtf.size()));
            // Rewinds the stream after writing, so whatever reads it next starts at the beginning
            // of the text.
            stream->SetPosition(0);
        }
    } log;
    // Bound before the box is shown, so the Additional page takes its text from Dump.
    watcher_->OnAdditionalInfo = TAdditionalInfoEvent(&log, &Log::Dump);
    // Files every Debian system has, so that their icons show; 64-bit handles of both lengths.
    watcher_->Modules = {{.Handle = reinterpret_cast<HMODULE>(0x55D0C0DE0000),
                          .Name = "env",
                          .Path = "/usr/bin/",
                          .Version = "8.32",
                          .Size = 43008,
                          .Description = "Program",
                          .Date = "2026-01-02"},
                         {.Handle = reinterpret_cast<HMODULE>(0x7F3A12345000),
                          .Name = "libc.so.6",
                          .Path = "/usr/lib/x86_64-linux-gnu/",
                          .Version = "2.36",
                          .Size = 1921024,
                          .Description = "C library"},
                         {.Handle = reinterpret_cast<HMODULE>(0x00400000),
                          .Name = "vorbel",
                          .Path = "/opt/",
                          .Size = 1023}};
    // One call-stack entry with a file, an address, a routine, a unit and a line, for the
    // CallStack page.
    watcher_->CallStack = {{"/usr/bin/env", 0x00401A2B, "TForm1.FormCreate", "Unit1", 42}};
    Script script(backend_);
    // Positions are computed inside the steps, from the layout each step finds.
    const auto button2 = [](TKerrowAdvExceptFrm& f) { return CentreOf(f.Button2); };
    const auto tab = [](int index) {
        return [index](TKerrowAdvExceptFrm& f) { return TabCentre(f, index); };
    };
    bool focusAfterExpanding = true;
    script.steps = {script.Click(button2),
                    [&](TKerrowAdvExceptFrm& f) {
                        focusAfterExpanding = f.Button2->Focused();
                        FixGeneralValues(f);
                    },
                    script.Capture("expanded_general"),
                    script.Click(button2), // disabled now: nothing happens
                    script.Click(tab(1)),
                    Script::Nothing(),
                    script.Capture("expanded_callstack"),
                    script.Click(tab(2)),
                    Script::Nothing(),
                    script.Capture("expanded_modules"),
                    script.Click(tab(3)),
                    Script::Nothing(),
                    script.Capture("expanded_additional")};
    script.Attach(*form_);
    form_->ShowExceptionInfo(error_);
    EXPECT_TRUE(script.Answered());
    EXPECT_EQ(log.dumps, 1); // the details were filled once
    EXPECT_FALSE(form_->Button2->Enabled());
    EXPECT_FALSE(focusAfterExpanding); // the disabled button shows no focus frame
    EXPECT_EQ(form_->ClientWidth(), 630);
    EXPECT_EQ(form_->ClientHeight(), 370);
    EXPECT_EQ(form_->BorderStyle(), bsSizeable);
    EXPECT_TRUE(form_->Panel5->Visible());
    EXPECT_EQ(form_->Notebook1->ActivePage(), "Additional");
    // Panel1 keeps 73 pixels and Panel2 keeps 72, and Panel5 takes the rest: 370 - 73 - 72 = 225.
    EXPECT_EQ(form_->Panel1->Height(), 73);
    EXPECT_EQ(form_->Panel2->Height(), 72);
    EXPECT_EQ(form_->Panel5->Height(), 370 - 73 - 72);
    ExpectGolden("expanded_general", script.captures["expanded_general"]);
    ExpectGolden("expanded_callstack", script.captures["expanded_callstack"]);
    ExpectGolden("expanded_modules", script.captures["expanded_modules"]);
    ExpectGolden("expanded_additional", script.captures["expanded_additional"]);
}

// A program file that carries icons shows its first one at the list's size in its row; the
// staged game carries its own.
TEST_F(ReportWindow, TheModulesPageShowsTheGamesIconInItsRow) {
    const std::string dist = std::getenv("VORBEL_DIST_DIR"); // set by the test main
    // Reads the MAINICON group from the staged library; its 16-pixel image is what the row should
    // show.
    const std::optional<platform::IconGroup> icon =
        platform::LoadIconGroup(dist + "/vorbel.dll", "MAINICON");
    ASSERT_TRUE(icon);
    const auto small = std::find_if(icon->images.begin(), icon->images.end(),
                                    [](const auto& image) { return image.width == 16; });
    ASSERT_NE(small, icon->images.end());
    watcher_->Modules = {{.Handle = reinterpret_cast<HMODULE>(0x00400000),
                          .Name = "vorbel.dll",
                          .Path = dist + "/"}};
    Script script(backend_);
    script.steps = {script.Click([](TKerrowAdvExceptFrm& f) { return CentreOf(f.Button2); }),
                    Script::Nothing(),
                    script.Click([](TKerrowAdvExceptFrm& f) { return TabCentre(f, 2); }),
                    Script::Nothing(), script.Capture("modules")};
    script.Attach(*form_);
    form_->ShowExceptionInfo(error_);
    const Frame& shown = script.captures["modules"];
    // The icon's top-left corner sits 4 pixels into the first cell of the first data row.
    const TRect cell = form_->ModulesGrid->CellRect(0, 1);
    const TPoint corner = form_->ModulesGrid->ClientToForm(Point(cell.Left + 4, cell.Top));
    // The cell's background colour, which transparent icon pixels must leave unchanged.
    const uint32_t background = ColorToARGB(0xCCFFCC);
    int partial = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Both buffers are row-major ARGB: the icon is 16 pixels wide, the frame is
            // shown.width wide, and the cell's corner is the offset.
            const uint32_t want = small->argb[static_cast<std::size_t>(y * 16 + x)];
            const uint32_t got = shown.argb.at(
                static_cast<std::size_t>((corner.Y + y) * shown.width + corner.X + x));
            // Opaque pixels must match exactly, and transparent ones must show the background.
            // Partly transparent pixels count when blended, that is, when the colour is neither
            // the background nor the icon pixel made opaque.
            const uint32_t alpha = want >> 24;
            if (alpha == 255) {
                EXPECT_EQ(got, want) << x << ", " << y;
            } else if (alpha == 0) {
                EXPECT_EQ(got, background) << x << ", " << y;
            } else {
                partial += got != background && got != (want | 0xFF000000u) ? 1 : 0;
            }
        }
    }
    EXPECT_GT(partial, 0) << "smoothed edges laid over the cell";
}

// The modules grid's seven columns are wider than its page: End and the horizontal thumb, dragged
// while held, bring its last column into view.
TEST_F(ReportWindow, TheModulesGridsLastColumnComesIntoViewByEndAndByTheThumb) {
    watcher_->Modules = {{.Handle = reinterpret_cast<HMODULE>(0x00400000),
                          .Name = "vorbel.dll",
                          .Path = "/opt/game/"}};
    using Kind = platform::InputEvent::Kind;
    const auto firstCell = [](TKerrowAdvExceptFrm& f) {
        const TRect cell = f.ModulesGrid->CellRect(0, 1);
        return f.ModulesGrid->ClientToForm(Point(cell.Left + 5, cell.Top + 5));
    };
    const auto thumb = [](TKerrowAdvExceptFrm& f) {
        // A point 19 pixels in from the left and 8 pixels up from the grid's bottom edge, on the
        // horizontal thumb.
        return f.ModulesGrid->ClientToForm(Point(16 + 3, f.ModulesGrid->Height() - 8));
    };
    const auto farRight = [thumb](TKerrowAdvExceptFrm& f) {
        // 2000 pixels to the right lies past any column, so the drag asks for the far end.
        return Point(thumb(f).X + 2000, thumb(f).Y);
    };
    TStringGrid* grid = form_->ModulesGrid;
    int endCol = -1, homeLeftCol = -1, heldLeftCol = -1;
    bool endShowsTheColumnWhole = false;
    Script script(backend_);
    script.steps = {script.Click([](TKerrowAdvExceptFrm& f) { return CentreOf(f.Button2); }),
                    Script::Nothing(),
                    script.Click([](TKerrowAdvExceptFrm& f) { return TabCentre(f, 2); }),
                    Script::Nothing(),
                    script.Click(firstCell),
                    script.Key(SDL_SCANCODE_END),
                    [&](TKerrowAdvExceptFrm&) {
                        endCol = grid->Col();
                        const TRect cell = grid->CellRect(endCol, 1);
                        // The last column must lie wholly inside the client width less 16 pixels,
                        // after a scroll away from column 0.
                        endShowsTheColumnWhole = grid->LeftCol() > 0 && cell.Width() > 0 &&
                                                 cell.Right <= grid->ClientWidth() - 16;
                    },
                    script.Key(SDL_SCANCODE_HOME),
                    [&](TKerrowAdvExceptFrm&) { homeLeftCol = grid->LeftCol(); },
                    script.Mouse({Kind::MouseDown}, thumb),
                    script.Mouse({Kind::MouseMove}, farRight),
                    [&](TKerrowAdvExceptFrm&) { heldLeftCol = grid->LeftCol(); },
                    script.Mouse({Kind::MouseUp}, farRight)};
    script.Attach(*form_);
    form_->ShowExceptionInfo(error_);
    EXPECT_TRUE(script.Answered());
    // Seven columns, numbered 0 to 6.
    EXPECT_EQ(endCol, 6);
    EXPECT_TRUE(endShowsTheColumnWhole);
    EXPECT_EQ(homeLeftCol, 0);
    EXPECT_EQ(heldLeftCol, 6); // while the button still holds the thumb
}

// TabControl1Change is called directly: index 2 selects Modules, and index -1 leaves the page as
// it was.
TEST_F(ReportWindow, TabsOutsideTheFourPagesChangeNothing) {
    form_->TabControl1->SetTabIndex(2);
    form_->TabControl1Change(nullptr);
    EXPECT_EQ(form_->Notebook1->ActivePage(), "Modules");
    form_->TabControl1->SetTabIndex(-1);
    form_->TabControl1Change(nullptr);
    EXPECT_EQ(form_->Notebook1->ActivePage(), "Modules");
}

TEST_F(ReportWindow, ACloseRequestHidesTheBox) {
    int polls = 0;
    // The first poll queues a close request for the box. Later polls are counted, and after 50 the
    // form is hidden, so a missed request fails the test instead of hanging it.
    backend_.OnPoll = [this, &polls] {
        if (++polls == 1) {
            backend_.QueueEvent(
                {.kind = platform::InputEvent::Kind::Close, .window = form_->Handle()});
        } else if (polls > 50) {
            form_->Hide(); // the close request was not heard: end the loop, the test fails
        }
    };
    form_->ShowExceptionInfo(error_);
    EXPECT_FALSE(form_->Visible());
    EXPECT_LE(polls, 50);
}

// A quit request (a signal) ends the report's loop as a close request does, and the program
// is asked to end.
TEST_F(ReportWindow, AQuitRequestEndsTheBoxAndTheProgram) {
    int polls = 0;
    // A Quit event names no window: it is meant for the whole program, and it must end the box's
    // loop and mark the application terminated.
    backend_.OnPoll = [this, &polls] {
        if (++polls == 1) {
            backend_.QueueEvent({.kind = platform::InputEvent::Kind::Quit});
        } else if (polls > 50) {
            form_->Hide();
        }
    };
    form_->ShowExceptionInfo(error_);
    EXPECT_FALSE(form_->Visible());
    EXPECT_LE(polls, 50);
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(ReportWindow, AWindowThatCannotOpenEndsTheProgramWithTheReasonInsteadOfHanging) {
    NoWindows none;
    platform::InstallBackend(&none);
    // EXPECT_EXIT runs the call in a child process. The child must exit with 1 and print one line:
    // any text, then ": no window could be made" and the reason from Failure in parentheses.
    EXPECT_EXIT(form_->ShowExceptionInfo(error_), ::testing::ExitedWithCode(1),
                "^[^\n]+: no window could be made \\(out of windows\\)\n$");
    // Puts the headless backend back before TearDown runs.
    platform::InstallBackend(&backend_);
}

TEST_F(ReportWindow, AnEscapedExceptionOpensTheReportAndTheProgramGoesOn) {
    int shown = 0;
    // A report form other than the fixture's is the one the escaped exception opened; it is
    // answered with Return from the poll, and shown counts how often it appears.
    backend_.OnPoll = [this, &shown] {
        if (TKerrowAdvExceptFrm* report = ShownReport(); report != nullptr && report != form_) {
            ++shown;
            EXPECT_EQ(report->Label1->Caption(), "boom");
            backend_.PressKey(SDL_SCANCODE_RETURN);
            backend_.ReleaseKey(SDL_SCANCODE_RETURN);
        }
    };
    // Guard returns false when the function throws, after the report has been shown and answered.
    EXPECT_FALSE(Application->Guard(nullptr, [] { throw EInOutError("boom"); }));
    EXPECT_EQ(shown, 1);
    // When nothing is thrown, Guard returns true and no report opens.
    EXPECT_TRUE(Application->Guard(nullptr, [] {}));
}

TEST_F(ReportWindow, TheLinkShowsTheHandPointer) {
    form_->Show();
    Application->ProcessMessages();
    // Each move is dispatched at once by ProcessMessages, and the window's pointer is read
    // afterwards. Returning to Label2 after other controls shows that the pointer is set on each
    // move, not only once.
    const auto moveTo = [this](TControl* control) {
        platform::InputEvent move;
        move.kind = platform::InputEvent::Kind::MouseMove;
        move.window = form_->Handle();
        const TPoint p = CentreOf(control);
        move.x = p.X;
        move.y = p.Y;
        backend_.QueueEvent(move);
        Application->ProcessMessages();
        return backend_.PointerOf(form_->Handle());
    };
    EXPECT_EQ(moveTo(form_->Label2), platform::Pointer::Hand);
    EXPECT_EQ(moveTo(form_->Button1), platform::Pointer::Arrow);
    EXPECT_EQ(moveTo(form_->Label2), platform::Pointer::Hand);
    EXPECT_EQ(moveTo(form_->Label1), platform::Pointer::Arrow);
    form_->Hide();
}

// How far a text's ink reaches from where it starts.
int InkWidth(const TFont& font, const std::string& text) {
    vcl_detail::TextBitmap bitmap;
    vcl_detail::RenderText(font, text, bitmap);
    // Columns are scanned from the right, and the first one with any nonzero coverage gives its
    // index plus one. Ink that ends in column 36 gives 37, and a blank bitmap gives 0.
    for (int x = bitmap.width; x > 0; --x) {
        for (int y = 0; y < bitmap.height; ++y) {
            if (bitmap.coverage[static_cast<std::size_t>(y * bitmap.width + x - 1)] != 0) {
                return x;
            }
        }
    }
    return 0;
}

// The captions of the bottom panel and the grids' headers, in the fonts they are drawn with,
// against the room the controls give them.
TEST_F(ReportWindow, EveryCaptionFitsItsControl) {
    // A check box's text starts 17 pixels in, its light copy when disabled one further.
    for (TCheckBox* box : {form_->CheckBox4, form_->CheckBox5, form_->CheckBox6}) {
        EXPECT_LE(18 + InkWidth(*box->Font(), box->Caption()), box->Width()) << box->Caption();
    }
    // A button's text stays inside its edge and focus frame.
    for (TButton* button : {form_->Button1, form_->Button2}) {
        EXPECT_LE(InkWidth(*button->Font(), button->Caption()), button->Width() - 10);
    }
    EXPECT_LE(InkWidth(*form_->Label2->Font(), form_->Label2->Caption()), form_->Label2->Width());

    // FillDetails runs first, so the grids hold the columns and headers that the expanded report
    // shows.
    form_->FillDetails();
    TFont header;
    header.Assign(*form_->CallGrid->Font());
    // Headers are measured in the grid's font made bold at size 8, with 5 pixels of each column's
    // width kept free.
    header.Style = fsBold;
    header.SetSize(8);
    for (TStringGrid* grid : {form_->GeneralGrid, form_->CallGrid, form_->ModulesGrid}) {
        for (int col = 0; col < grid->ColCount(); ++col) {
            const std::string& text = grid->Cells(col, 0);
            EXPECT_LE(5 + InkWidth(header, text), grid->ColWidths(col)) << text;
        }
    }
}
