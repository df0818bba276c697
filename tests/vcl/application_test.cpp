/*
 * Tests the application object's form creation, exception routing, idle loop and shutdown on the
 * headless backend. TProbeForm's creation handler records whether the global Probe already points
 * at the form, and may throw; a static counter tallies destroyed probe forms. ApplicationTest
 * resets Probe and those statics before each test, and CatchExceptions sends OnException calls
 * into the caught list. Tests drive the loop by queuing backend events and through the OnIdle and
 * backend.OnWait callbacks, which run between loop steps.
 */
#include "VclFixture.h"

#include "platform/rtl/Cp1250.h"
#include "platform/rtl/SysUtils.h"

#include <SDL_scancode.h>

#include <string>
#include <vector>

using Kind = platform::InputEvent::Kind;

namespace {

// Declared ahead of the class so that OnCreate can compare Probe with this; CreateForm fills
// Probe, so variableSet proves it did so before the handler ran.
class TProbeForm;
TProbeForm* Probe = nullptr;

// A form whose creation handler records what it saw and may throw.
class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* owner) : TForm(owner) {
        SetClientWidth(100);
        SetClientHeight(50);
        OnCreate = [this](TObject* sender) {
            variableSet = Probe == this;
            senderIsForm = sender == this;
            // The throw comes before created is set, so a form whose handler threw keeps created
            // false.
            if (throwOnCreate) {
                throw EInOutError("File not found");
            }
            created = true;
        };
        // The count is shared by every probe form, so tests see how many forms Run freed in all.
        OnDestroy = [](TObject*) { ++destroyed; };
    }
    bool variableSet = false, senderIsForm = false, created = false;
    // Static so a test can arm the throw before CreateForm builds the form; SetUp clears it, since
    // it outlives each test.
    static inline bool throwOnCreate = false;
    static inline int destroyed = 0;
};

// One OnException call: its sender, the exception's class name as ExceptionClassName gives it, and
// what().
struct Caught {
    TObject* sender;
    std::string className, message;
};

} // namespace

class ApplicationTest : public VclTest {
protected:
    void SetUp() override {
        VclTest::SetUp();
        // Probe is global and would otherwise still point at a form from an earlier test.
        Probe = nullptr;
        TProbeForm::throwOnCreate = false;
        TProbeForm::destroyed = 0;
    }
    // Without this call OnException stays unset after Reset, and HandleException shows the
    // standard error box instead.
    void CatchExceptions() {
        Application->OnException = [this](TObject* sender, const std::exception& e) {
            caught.push_back({sender, ExceptionClassName(e), e.what()});
        };
    }
    std::vector<Caught> caught;
};

TEST_F(ApplicationTest, CreateFormSetsTheVariableBeforeOnCreate) {
    Application->CreateForm(Probe);
    ASSERT_NE(Probe, nullptr);
    EXPECT_TRUE(Probe->variableSet);
    EXPECT_TRUE(Probe->senderIsForm);
    EXPECT_TRUE(Probe->created);
    EXPECT_EQ(Application->MainForm(), Probe);
    EXPECT_EQ(Probe->Owner(), static_cast<TComponent*>(Application));

    // Only the first form is the main form.
    TProbeForm* second = nullptr;
    Application->CreateForm(second);
    EXPECT_EQ(Application->MainForm(), Probe);
}

TEST_F(ApplicationTest, ThrowingOnCreateGoesToOnExceptionAndTheFormStaysCreated) {
    CatchExceptions();
    TProbeForm::throwOnCreate = true;
    Application->CreateForm(Probe);
    ASSERT_NE(Probe, nullptr);
    EXPECT_FALSE(Probe->created);
    EXPECT_EQ(Application->MainForm(), Probe);
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught[0].sender, Probe);
    EXPECT_EQ(caught[0].className, "EInOutError");
    EXPECT_EQ(caught[0].message, "File not found");
    // OnException took the exception, so no box was shown.
    EXPECT_TRUE(backend.MessageBoxes().empty());
}

TEST_F(ApplicationTest, WithoutOnExceptionTheStandardErrorBoxShowsTheMessage) {
    struct Case {
        const char* message;
        const char* shown;
    };
    // The box ends a message with a full stop unless it ends with one or another punctuation mark.
    const Case cases[] = {{"Boom", "Boom."}, {"Done.", "Done."}, {"Stop!", "Stop!"}, {"", ""}};
    // The box's title comes from Application->Title.
    Application->Title = "info screen";
    for (const Case& c : cases) {
        backend.ClearMessageBoxes();
        Application->HandleException(nullptr, Exception(c.message));
        ASSERT_EQ(backend.MessageBoxes().size(), 1u) << c.message;
        EXPECT_EQ(backend.MessageBoxes()[0].title, "info screen");
        EXPECT_EQ(backend.MessageBoxes()[0].text, c.shown);
        EXPECT_TRUE(backend.MessageBoxes()[0].error);
    }
    // Code page 1250 texts reach the box as UTF-8.
    backend.ClearMessageBoxes();
    // The _cp literals are code page 1250 bytes; the box gets UTF-8, so the checks compare with
    // plain UTF-8 literals.
    Application->Title = "Wystąpił błąd"_cp;
    Application->ShowException(Exception(std::string("Zażółć"_cp)));
    EXPECT_EQ(backend.MessageBoxes()[0].title, "Wystąpił błąd");
    EXPECT_EQ(backend.MessageBoxes()[0].text, "Zażółć.");
}

TEST_F(ApplicationTest, IdleHandlerRunsAgainUntilItLeavesDoneThenWaitsForAMessage) {
    Application->CreateForm(Probe);
    std::vector<bool> doneOnEntry;
    Application->OnIdle = [&](TObject* sender, bool& done) {
        EXPECT_EQ(sender, static_cast<TObject*>(Application));
        doneOnEntry.push_back(done);
        // Done is true on entry to each call. Calls one and two set it false, so the loop calls
        // again; call three leaves it true and the loop waits.
        done = doneOnEntry.size() >= 3; // the first two calls ask to be called again
    };
    std::vector<std::size_t> idleCallsAtWait;
    // Runs each time the loop would block for a message. The first wait queues a mouse move, which
    // brings idle call four; the second wait queues nothing; the third calls Terminate.
    backend.OnWait = [&](int) {
        idleCallsAtWait.push_back(doneOnEntry.size());
        if (idleCallsAtWait.size() == 1) {
            backend.QueueEvent(
                {.kind = Kind::MouseMove, .window = Probe->Handle(), .x = 5, .y = 5});
        } else if (idleCallsAtWait.size() == 3) {
            Application->Terminate();
        }
    };
    Application->Run();
    // Three calls, then a wait; the mouse message brings one more call; then it waits for good.
    EXPECT_EQ(idleCallsAtWait, (std::vector<std::size_t>{3, 4, 4}));
    EXPECT_EQ(doneOnEntry, (std::vector<bool>{true, true, true, true}));
    // Run frees the forms on the way out.
    EXPECT_EQ(TProbeForm::destroyed, 1);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(ApplicationTest, ClosingTheMainFormEndsRun) {
    Application->CreateForm(Probe);
    int idleCalls = 0;
    Application->OnIdle = [&](TObject*, bool& done) {
        // Keeping Done false makes the loop call again rather than wait; the fifth call closes the
        // main form, which ends Run and frees it.
        done = false;
        if (++idleCalls == 5) {
            Probe->Close();
        }
    };
    Application->Run();
    EXPECT_EQ(idleCalls, 5);
    EXPECT_EQ(TProbeForm::destroyed, 1);
}

TEST_F(ApplicationTest, CloseMessageOfTheWindowClosesTheForm) {
    Application->CreateForm(Probe);
    Probe->Show();
    // The backend's close message for the window, as a caption's close button sends; for the main
    // form it terminates the application.
    backend.QueueEvent({.kind = Kind::Close, .window = Probe->Handle()});
    Application->ProcessMessages();
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(ApplicationTest, HandleMessageDeliversEventsThenMakesOneIdleCall) {
    Application->CreateForm(Probe);
    Probe->Show();
    std::vector<std::string> order;
    Probe->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        order.push_back("key " + std::to_string(key));
    };
    Application->OnIdle = [&](TObject*, bool& done) {
        order.push_back("idle");
        done = false;
    };
    backend.PressKey(SDL_SCANCODE_RETURN);
    // False because the handler left Done false; key 13 is the Return key's code.
    EXPECT_FALSE(Application->HandleMessage());
    // A handler that leaves Done gives true; a step makes its call all the same.
    Application->OnIdle = [&](TObject*, bool&) { order.push_back("idle"); };
    EXPECT_TRUE(Application->HandleMessage());
    EXPECT_TRUE(Application->HandleMessage());
    EXPECT_EQ(order, (std::vector<std::string>{"key 13", "idle", "idle", "idle"}));
}

TEST_F(ApplicationTest, ExceptionsEscapingHandlersGoToOnExceptionAndTheLoopGoesOn) {
    CatchExceptions();
    Application->CreateForm(Probe);
    Probe->Show();
    // Each of the form's five handlers throws it, and the first idle call throws a standard
    // exception: six in all. The form's handlers report the form as sender, the idle call the
    // application.
    const auto fail = [] { throw EConvertError("'x' is not a valid integer value"); };
    Probe->OnKeyDown = [&](TObject*, WORD&, TShiftState) { fail(); };
    Probe->OnKeyUp = [&](TObject*, WORD&, TShiftState) { fail(); };
    Probe->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { fail(); };
    Probe->OnMouseMove = [&](TObject*, TShiftState, int, int) { fail(); };
    Probe->OnPaint = [&](TObject*) { fail(); };
    int idleCalls = 0;
    Application->OnIdle = [&](TObject*, bool& done) {
        done = false;
        if (++idleCalls == 1) {
            throw std::runtime_error("standard");
        }
    };

    backend.PressKey(SDL_SCANCODE_A);
    backend.ReleaseKey(SDL_SCANCODE_A);
    backend.QueueEvent(
        {.kind = Kind::MouseDown, .window = Probe->Handle(), .x = 1, .y = 1, .button = 1});
    backend.QueueEvent({.kind = Kind::MouseMove, .window = Probe->Handle(), .x = 2, .y = 2});
    // The first step delivers the four queued events and the paint, then the throwing idle call;
    // the second makes only the second idle call.
    Application->HandleMessage();
    Application->HandleMessage();
    EXPECT_EQ(idleCalls, 2);
    ASSERT_EQ(caught.size(), 6u); // key down, key up, mouse down, mouse move, paint, idle
    for (std::size_t i = 0; i + 1 < caught.size(); ++i) {
        EXPECT_EQ(caught[i].className, "EConvertError");
        EXPECT_EQ(caught[i].sender, Probe);
    }
    EXPECT_EQ(caught[5].message, "standard");
    EXPECT_EQ(caught[5].sender, static_cast<TObject*>(Application));
}

TEST_F(ApplicationTest, ClosingOtherFormsHidesThem) {
    Application->CreateForm(Probe);
    // Owned by nothing, so the test frees it; closing a form other than the main one only hides
    // it.
    auto* other = new TProbeForm(nullptr);
    other->Show();
    other->Close();
    EXPECT_FALSE(other->Visible());
    EXPECT_FALSE(Application->Terminated());
    other->Free();
}

// A quit request that comes while a handler runs a loop of its own (as the report window does)
// ends that loop first, then Run, which destroys the forms as when the main form closes.
TEST_F(ApplicationTest, AQuitRequestEndsANestedLoopAndThenRun) {
    Application->CreateForm(Probe);
    TProbeForm* box = nullptr;
    int idleCalls = 0, nestedRounds = 0;
    Application->OnIdle = [&](TObject*, bool& done) {
        done = false;
        if (++idleCalls > 1) {
            return;
        }
        box = new TProbeForm(nullptr);
        box->Show();
        // The quit is queued before the nested loop runs, so its first ProcessMessages takes it
        // and hides the box, leaving nestedRounds at 0; the 100-round cap stops a failing test
        // from looping for good.
        backend.QueueEvent({.kind = Kind::Quit});
        do {
            Application->ProcessMessages();
        } while (box->Visible() && ++nestedRounds < 100);
    };
    Application->Run();
    EXPECT_EQ(idleCalls, 1);
    EXPECT_EQ(nestedRounds, 0);
    EXPECT_EQ(TProbeForm::destroyed, 1); // the main form; the box is its creator's to free
    EXPECT_EQ(Application->MainForm(), nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->Visible());
    // The box has no owner, so Run did not free it and the test must.
    box->Free();
}
