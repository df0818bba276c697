/*
 * Runs the exit screen's entry point inside the test against a headless window backend and a
 * virtual clock. SetUp moves into a fresh temporary folder and installs both before resetting the
 * application; TearDown undoes these steps in reverse order. Run hooks the backend's wait so that
 * the first wait records the window's position, size, description and last frame into a Shown,
 * then queues a mouse press that ends the program. The tests place a picture of known pixels, or
 * none, and check the window, the drawn frame and any error box.
 */
#include "splash/Unit1.h"

#include "platform/base/Clock.h"
#include "platform/window/WindowBackend.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using Kind = platform::InputEvent::Kind;

namespace {

// What the exit screen showed while it waited for the mouse.
struct Shown {
    // The defaults stay in place when no wait happened, so a missed recording shows up as -1 or as
    // not visible.
    int x = -1, y = -1, width = 0, height = 0;
    platform::WindowDesc desc;
    bool visible = false;
    std::vector<uint32_t> frame;
    int frameWidth = 0;
    // Frames are stored row by row with frameWidth pixels per row; at() throws for a point outside
    // the frame.
    uint32_t Pixel(int px, int py) const {
        return frame.at(static_cast<std::size_t>(py * frameWidth + px));
    }
};

// Pixel colour of the fixture picture at x, y.
uint32_t FixtureColour(int x, int y) {
    // Red follows x and green follows y, each modulo 256, with blue fixed at 0x40 and full alpha:
    // (15, 7) gives 0xFF0F0740, so a pixel drawn at the wrong place does not match.
    return 0xFF000000u | (static_cast<uint32_t>(x % 256) << 16) |
           (static_cast<uint32_t>(y % 256) << 8) | 0x40;
}

} // namespace

class SplashTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/splash-XXXXXX";
        // mkdtemp fills in the XXXXXX of the buffer itself, and the path is copied out before the
        // buffer goes out of scope.
        folder = ::mkdtemp(pattern);
        oldFolder = fs::current_path();
        fs::current_path(folder);
        // The backend and clock have to be in place before Reset and before the program runs,
        // because the program's windows and waits go through them.
        platform::InstallBackend(&backend);
        platform::InstallClock(&clock);
        Application->Reset();
    }
    void TearDown() override {
        Application->Reset();
        info = nullptr;
        platform::InstallClock(nullptr);
        platform::InstallBackend(nullptr);
        // Leaves the folder before removing it, so later tests do not run in a deleted directory.
        fs::current_path(oldFolder);
        fs::remove_all(folder);
    }
    // A 24-bit picture at data/scr/splash.bmp (the folder names in another case).
    void WritePicture(int width, int height) {
        TBitmap bitmap;
        bitmap.SetSize(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                bitmap.ScanLine(y)[x] = FixtureColour(x, y);
            }
        }
        // Written as "Data/SCR/Splash.bmp" while the program names "data\scr\splash.bmp", so the
        // tests that show the picture also rely on the program finding it whatever the case.
        fs::create_directories(folder / "Data" / "SCR");
        bitmap.SaveToFile((folder / "Data" / "SCR" / "Splash.bmp").string());
    }
    // Runs the program; on its first wait records the window and presses the mouse button.
    int Run(int button, Shown& shown) {
        // The wait argument is ignored, and the visible check makes only the first wait record the
        // window and queue the press.
        backend.OnWait = [this, button, &shown](int) {
            if (shown.visible) {
                return;
            }
            const HWND window = info->Handle();
            backend.GetPosition(window, shown.x, shown.y);
            backend.GetClientSize(window, shown.width, shown.height);
            shown.desc = *backend.Describe(window);
            shown.visible = backend.IsVisible(window);
            int height = 0;
            shown.frame = backend.LastFrame(window, shown.frameWidth, height);
            // (500, 300) lies inside the 1024x768 client area.
            backend.QueueEvent(
                {.kind = Kind::MouseDown, .window = window, .x = 500, .y = 300, .button = button});
        };
        return SplashMain();
    }

    fs::path folder, oldFolder;
    platform::HeadlessBackend backend;
    platform::VirtualClock clock;
};

TEST_F(SplashTest, ShowsThePictureBorderlessOnTopCentredAndAnyButtonEndsIt) {
    struct Case {
        int desktopWidth, desktopHeight, button, left, top;
    };
    // On 1600x1200 the 1024x768 window is centred at ((1600-1024)/2, (1200-768)/2) = (288, 216);
    // on the equal and the smaller desktop it sits at (0, 0) rather than at a negative offset.
    const Case cases[] = {{1024, 768, 1, 0, 0}, {1600, 1200, 3, 288, 216}, {800, 600, 2, 0, 0}};
    WritePicture(16, 8);
    for (const Case& c : cases) {
        backend.SetDesktop({c.desktopWidth, c.desktopHeight, 60, "test"});
        Shown shown;
        EXPECT_EQ(Run(c.button, shown), 0);
        ASSERT_TRUE(shown.visible) << c.desktopWidth;
        EXPECT_EQ(shown.x, c.left) << c.desktopWidth;
        EXPECT_EQ(shown.y, c.top) << c.desktopWidth;
        EXPECT_EQ(shown.width, 1024);
        EXPECT_EQ(shown.height, 768);
        EXPECT_TRUE(shown.desc.borderless);
        EXPECT_TRUE(shown.desc.topMost);
        EXPECT_EQ(shown.desc.title, "info");
        // The picture at its own size from the corner, the rest in the form's colour.
        ASSERT_EQ(shown.frameWidth, 1024);
        EXPECT_EQ(shown.Pixel(0, 0), FixtureColour(0, 0));
        EXPECT_EQ(shown.Pixel(15, 7), FixtureColour(15, 7));
        // (16, 0) is the first pixel to the right of the 16x8 picture.
        EXPECT_EQ(shown.Pixel(16, 0), ColorToARGB(clBtnFace));
        EXPECT_EQ(shown.Pixel(1023, 767), ColorToARGB(clBtnFace));
        EXPECT_TRUE(backend.MessageBoxes().empty());
        // The program ended with the press, its window gone.
        EXPECT_TRUE(backend.Windows().empty());
        // Each case runs the program again, so the application state is cleared between runs.
        Application->Reset();
    }
}

TEST_F(SplashTest, LargerPictureIsCutAtTheWindowsEdges) {
    WritePicture(1100, 800);
    Shown shown;
    EXPECT_EQ(Run(1, shown), 0);
    EXPECT_EQ(shown.width, 1024);
    EXPECT_EQ(shown.height, 768);
    // The last pixel of the window still carries the picture's colour for that point, so the
    // larger picture is cut, not scaled down.
    EXPECT_EQ(shown.Pixel(1023, 767), FixtureColour(1023, 767));
}

TEST_F(SplashTest, UnreadablePictureShowsTheErrorBoxThenAnEmptyWindowThatStillCloses) {
    struct Case {
        const char* name;
        bool garbage;
        const char* inMessage;
    };
    // A missing file is reported by its path, and a file that is not a bitmap by the loader's
    // message.
    const Case cases[] = {{"missing", false, "data\\scr\\splash.bmp"},
                          {"garbage", true, "Bitmap image is not valid."}};
    for (const Case& c : cases) {
        backend.ClearMessageBoxes();
        if (c.garbage) {
            fs::create_directories(folder / "data" / "scr");
            std::ofstream(folder / "data" / "scr" / "splash.bmp") << "not a picture";
        }
        Shown shown;
        // The program still ends with exit code 0 after the error box.
        EXPECT_EQ(Run(2, shown), 0) << c.name;
        ASSERT_EQ(backend.MessageBoxes().size(), 1u) << c.name;
        EXPECT_EQ(backend.MessageBoxes()[0].title, "info screen");
        EXPECT_NE(backend.MessageBoxes()[0].text.find(c.inMessage), std::string::npos)
            << backend.MessageBoxes()[0].text;
        ASSERT_TRUE(shown.visible);
        EXPECT_EQ(shown.x, 0);
        EXPECT_EQ(shown.y, 0);
        EXPECT_EQ(shown.width, 1024);
        EXPECT_EQ(shown.height, 768);
        EXPECT_EQ(shown.Pixel(0, 0), ColorToARGB(clBtnFace));
        EXPECT_EQ(shown.Pixel(600, 400), ColorToARGB(clBtnFace));
        EXPECT_TRUE(backend.Windows().empty()) << c.name;
        Application->Reset();
    }
}
