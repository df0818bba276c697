// The core as a whole: defaults, the random seed, the services and their lifetime, the device
// options and their refusals, the colour helper and the crash reporter's slot.
#include "tests/engine_core/EngineFixture.h"

#include "platform/dinput/dinput.h"
#include "platform/rtl/Cp1250.h"
#include "platform/rtl/System.h"
#include "platform/vcl/Classes.h"
#include "platform/win/Windows.h"
#include "tools/Zent/FKerrowAdvExcept.h"
#include "tools/Zent/Zent2D.h"
#include "tools/Zent/ZentFiles.h"
#include "tools/Zent/ZentInput.h"
#include "tools/Zent/ZentMath.h"
#include "tools/Zent/ZentSound.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

using EngineCoreTest = EngineTest;

// A core built without a log or a device leaves every service pointer null and creates no
// DirectInput object. Its render-state cache is already full size, and each of its 203 slots holds
// 0xFFFFFFFF, so no state counts as known to the device yet.
TEST_F(EngineCoreTest, ConstructionSetsTheDefaultsAndCreatesNothing) {
    TZentCore core;
    EXPECT_FALSE(core.LogEnabled);
    EXPECT_EQ(core.LogFile, nullptr);
    EXPECT_FALSE(core.IsInitialized());
    EXPECT_TRUE(core.FPUPreserve);
    EXPECT_FALSE(core.Multithreaded);
    EXPECT_FALSE(core.VSync);
    // The depth-buffer cases in the device tests read type 5 as D24S8 with a D16 fallback.
    EXPECT_EQ(core.ZBufferType, 5);
    EXPECT_EQ(core.BackBufferDepth, 0);
    EXPECT_EQ(core.AntiAliasing, 0);
    EXPECT_EQ(core.FPSLimit, 0);
    EXPECT_EQ(core.Width, 0);
    EXPECT_EQ(core.Height, 0);
    EXPECT_EQ(core.CachedFVF, 0u);
    EXPECT_FALSE(core.CachedTexture);
    EXPECT_EQ(core.RenderStateCache.size(), 203u);
    EXPECT_TRUE(std::all_of(core.RenderStateCache.begin(), core.RenderStateCache.end(),
                            [](uint32_t v) { return v == 0xFFFFFFFFu; }));
    EXPECT_FALSE(core.D3D);
    EXPECT_FALSE(core.Device);
    EXPECT_EQ(core.Render2D, nullptr);
    EXPECT_EQ(core.Files, nullptr);
    EXPECT_EQ(core.Sound, nullptr);
    EXPECT_EQ(core.Input, nullptr);
    EXPECT_EQ(core.Math, nullptr);
    EXPECT_EQ(core.Scene, nullptr);
    EXPECT_EQ(platform::dinput::TestSeam().liveObjects, 0);
}

// FixRandomizeSeed pins the seed that seeding produces. Setting RandSeed to 0 first means reading
// 1234 proves the constructor seeded the generator. Unpinning afterwards returns later tests to
// the normal seed.
TEST_F(EngineCoreTest, ConstructionSeedsTheRandomGenerator) {
    FixRandomizeSeed(1234u);
    RandSeed = 0;
    {
        TZentCore core;
        EXPECT_EQ(RandSeed, 1234u);
    }
    FixRandomizeSeed(std::nullopt);
}

// NewCore() with no argument has no log. Destroying it must create no log file, make no device and
// leave the list of timer periods as long as it was.
TEST_F(EngineCoreTest, AnUnusedCoreFreesNothingAndWritesNoLog) {
    const std::size_t periods = platform::TimerPeriods().size();
    { auto core = NewCore(); }
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
    EXPECT_EQ(platform::d3d9::Seam().createDeviceCalls, 0);
    EXPECT_EQ(platform::TimerPeriods().size(), periods);
}

// Get2D also makes the file manager, because the batcher asks for the texture table. Each getter
// returns the same object when called again. The teardown order after a device was made is read
// from the log: the five service destructions, then the final clean-up line, then the closing "}".
TEST_F(EngineCoreTest, ServicesAreMadeOnceAndFreedInOrderBeforeTheDeviceAndTheLog) {
    auto core = NewCore(true);
    TZent2D* batcher = core->Get2D();
    EXPECT_EQ(core->Get2D(), batcher);
    ASSERT_NE(core->Files, nullptr) << "the batcher asks for the texture table";
    EXPECT_EQ(core->GetFilesManager(), core->Files);
    TZentInput* input = core->GetInput();
    EXPECT_EQ(core->GetInput(), input);
    TZentMath* math = core->GetMath();
    EXPECT_EQ(core->GetMath(), math);
    TZentSound* sound = core->GetSound();
    EXPECT_EQ(core->GetSound(), sound);
    EXPECT_EQ(math->Core, core.get());

    core->SetZBufferType(4);
    core->InitDevice(false, window_, 1024, 768);
    core.reset();

    // Only destruction messages and the two closing lines are kept, so creation and device
    // messages cannot disturb the order check.
    const std::string destroy = "Niszczenie klasy ";
    std::vector<std::string> ends;
    for (const std::string& message : LogMessages()) {
        if (message.rfind(destroy, 0) == 0 || message == "Czyszczenie silnika zakończone."_cp ||
            message == "}") {
            ends.push_back(message);
        }
    }
    const std::vector<std::string> expected =
        Texts({"Niszczenie klasy TZentSound.", "Niszczenie klasy TZentInput.",
               "Niszczenie klasy TZent2D.", "Niszczenie klasy TZentMath.",
               "Niszczenie klasy TZentFilesManager.", "Czyszczenie silnika zakończone."_cp, "}"});
    EXPECT_EQ(ends, expected);
    EXPECT_EQ(platform::dinput::TestSeam().liveObjects, 0);
}

// One device option: how to set it, how to read it, and the error a refusal logs.
struct OptionCase {
    const char* name;
    std::function<void(TZentCore&)> set; // sets a value other than the default
    // Returns true only when the value that set tried to write actually took hold.
    std::function<bool(const TZentCore&)> changed;
    // The message text expected inside the error entry when the core refuses the change.
    std::string_view refusal;
};

// Each setter moves its option away from the constructor default checked above (FPUPreserve true,
// Multithreaded and VSync false, ZBufferType 5), so the value can only stay put if the change is
// refused.
const OptionCase kOptions[] = {
    {"FPUPreserve", [](TZentCore& c) { c.SetFPUPreserve(false); },
     [](const TZentCore& c) { return !c.FPUPreserve; },
     "Nie można zmienić precyzji FPU po zainicjowaniu DX."_cp},
    {"Multithreaded", [](TZentCore& c) { c.SetMultithreaded(true); },
     [](const TZentCore& c) { return c.Multithreaded; },
     "Nie można zmienić wielowątkowości po zainicjowaniu DX."_cp},
    {"VSync", [](TZentCore& c) { c.SetVSync(true); }, [](const TZentCore& c) { return c.VSync; },
     "Nie można zmienić synchronizacji pionowej po zainicjowaniu DX."_cp},
    {"ZBufferType", [](TZentCore& c) { c.SetZBufferType(9); },
     [](const TZentCore& c) { return c.ZBufferType == 9; },
     "Nie można zmienić typu Z-Bufora po zainicjowaniu DX."_cp},
};

// Each option gets a fresh core with a device. The refusal must be the newest log entry, written
// in the \cf3 error colour with the error label.
TEST_F(EngineCoreTest, OptionsAreRefusedWithAnErrorOnceTheDeviceExists) {
    for (const OptionCase& option : kOptions) {
        auto core = NewCoreWithDevice(true);
        option.set(*core);
        EXPECT_FALSE(option.changed(*core)) << option.name;
        EXPECT_EQ(LogEntries().back(), "\\cf3 " + Str("BŁĄD\\tab\\tab"_cp) + "\\tab\\b0\\cf4 " +
                                           std::string(option.refusal) + "\\par")
            << option.name;
    }
}

// Before InitDevice, and after an InitDevice that fails at CreateDevice and leaves IsInitialized
// false, each setter writes its field without refusing.
TEST_F(EngineCoreTest, OptionsAreTakenUncheckedBeforeTheDeviceAndAfterAFailedOne) {
    for (const OptionCase& option : kOptions) {
        auto core = NewCore();
        option.set(*core);
        EXPECT_TRUE(option.changed(*core)) << option.name;
    }
    platform::d3d9::Seam().failCreateDevice = true;
    for (const OptionCase& option : kOptions) {
        auto core = NewCore();
        core->InitDevice(false, window_, 1024, 768);
        ASSERT_FALSE(core->IsInitialized());
        option.set(*core);
        EXPECT_TRUE(option.changed(*core)) << option.name;
    }
}

// ARGB places alpha in bits 24-31, then red, green and blue. For example 0x12, 0x34, 0x56, 0x78
// gives 0x12345678, and a lone 255 lands only in its own channel's byte.
TEST_F(EngineCoreTest, ColourHelperPacksAlphaHighestAndLogsItsLifetime) {
    const struct {
        uint8_t a, r, g, b;
        uint32_t colour;
    } cases[] = {{255, 0, 0, 0, 0xFF000000u},
                 {0x12, 0x34, 0x56, 0x78, 0x12345678u},
                 {0, 255, 0, 0, 0x00FF0000u},
                 {0, 0, 0, 255, 0x000000FFu}};
    auto core = NewCore(true);
    TZentMath* math = core->GetMath();
    for (const auto& c : cases) {
        EXPECT_EQ(math->ARGB(c.a, c.r, c.g, c.b), c.colour);
    }
    // FreeMath destroys the service and also nulls Math. The begin()+1 skips the log's opening
    // entry, leaving exactly the creation and destruction entries.
    core->FreeMath();
    EXPECT_EQ(core->Math, nullptr);
    const std::vector<std::string> expected = {
        "\\cf0 INICJOWANIE\\tab\\tab\\b0\\cf0 Tworzenie klasy TZentMath. Wersja 0.02 z dnia "
        "25.VI.2006.\\par",
        "\\cf0 CZYSZCZENIE\\tab\\tab\\b0\\cf0 Niszczenie klasy TZentMath.\\par",
    };
    const auto entries = LogEntries();
    EXPECT_EQ(std::vector<std::string>(entries.begin() + 1, entries.end()), expected);
}

// A core made while no watcher is installed must still build and free cleanly. Once a watcher
// exists, a logging core binds OnAdditionalInfo to itself, and its destructor unbinds it before
// the watcher is finalized.
TEST_F(EngineCoreTest, TheLogIsOfferedToTheExceptionWatcherForTheCoresLifetime) {
    ASSERT_EQ(ExceptWatcher, nullptr);
    {
        auto core = NewCore(); // no watcher: nothing to register with
    }
    FKerrowAdvExcept_Initialize();
    ASSERT_NE(ExceptWatcher, nullptr);
    {
        auto core = NewCore(true);
        EXPECT_TRUE(ExceptWatcher->OnAdditionalInfo.Assigned());
        EXPECT_EQ(ExceptWatcher->OnAdditionalInfo.Object, core.get());
        TMemoryStream stream;
        ExceptWatcher->WriteAdditionalInfo(&stream);
        // The additional info written is exactly one byte longer than the log file on disk.
        EXPECT_EQ(stream.Size(), static_cast<int64_t>(ReadFile(LogPath()).size() + 1));
    }
    EXPECT_FALSE(ExceptWatcher->OnAdditionalInfo.Assigned());
    EXPECT_EQ(ExceptWatcher->OnAdditionalInfo.Object, nullptr);
    FKerrowAdvExcept_Finalize();
    EXPECT_EQ(ExceptWatcher, nullptr);
}

} // namespace
