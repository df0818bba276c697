/*
 * Tests the exception watcher and the helpers it relies on. They cover the symbol search path
 * built from environment variables and the program's folder, the global watcher's lifetime and
 * activation, and the dispatch of exceptions and events to assigned handlers. They also cover the
 * module list with its versions and dates, and the file-time and file-search routines. Environment
 * saves and restores three variables around a test, so a test that sets them leaves the process as
 * it found it. The global ExceptWatcher must be null when the lifecycle test begins.
 */
#include "platform/dbghelp/DbgHelp.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "tools/Zent/FKerrowAdvExcept.h"
#include "tools/Zent/FKerrowAdvExceptFrm.h"
#include "tools/Zent/FKerrowAdvExceptVersion.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

// The folder of the running test program, read through the /proc/self/exe link.
std::string OwnFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// Sets or clears the three variables for one test and puts them back afterwards.
class Environment {
public:
    // Saves each variable's value, or the fact that it was unset, and then unsets it, so each test
    // starts with none of the three.
    Environment() {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    // Puts each variable back as it was: a saved value is set again, and a variable that was unset
    // is unset even if the test set it.
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

private:
    static constexpr const char* kNames[] = {"_NT_SYMBOL_PATH", "_NT_ALT_SYMBOL_PATH",
                                             "SystemRoot"};
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Returns the first module whose name begins with prefix, or nullptr. Matching by prefix lets
// "libc.so" find a versioned name such as "libc.so.6".
const TModuleInfo* FindModule(const TModuleList& modules, const std::string& prefix) {
    for (const auto& module : modules) {
        if (module.Name.rfind(prefix, 0) == 0) {
            return &module;
        }
    }
    return nullptr;
}

} // namespace

// The expected order is _NT_SYMBOL_PATH, _NT_ALT_SYMBOL_PATH, SystemRoot, then the program's
// folder twice, joined by ';'. Unset or empty variables add nothing and leave no empty entry.
TEST(SymbolSearchPath, TakesSetVariablesAndTheProgramFolderTwice) {
    Environment environment;
    const std::string folder = OwnFolder();
    setenv("SystemRoot", "C:\\WINDOWS", 1);
    setenv("_NT_SYMBOL_PATH", "", 1); // set but empty: adds nothing
    EXPECT_EQ(TKerrowExceptWatcher::BuildSymbolSearchPath(),
              "C:\\WINDOWS;" + folder + ";" + folder);
    setenv("_NT_ALT_SYMBOL_PATH", "srv*cache", 1);
    setenv("_NT_SYMBOL_PATH", "sym", 1);
    EXPECT_EQ(TKerrowExceptWatcher::BuildSymbolSearchPath(),
              "sym;srv*cache;C:\\WINDOWS;" + folder + ";" + folder);
    unsetenv("SystemRoot");
    unsetenv("_NT_SYMBOL_PATH");
    unsetenv("_NT_ALT_SYMBOL_PATH");
    EXPECT_EQ(TKerrowExceptWatcher::BuildSymbolSearchPath(), folder + ";" + folder);
}

// FKerrowAdvExcept_Initialize creates the global watcher, active and hooked to
// Application->OnException, and starts the symbol engine with the watcher's search path.
// FKerrowAdvExcept_Finalize undoes each of these.
TEST(ExceptWatcher, LivesBetweenTheUnitsStartAndEnd) {
    Environment environment;
    setenv("SystemRoot", "/sys-root", 1);
    ASSERT_EQ(ExceptWatcher, nullptr);
    FKerrowAdvExcept_Initialize();
    ASSERT_NE(ExceptWatcher, nullptr);
    EXPECT_TRUE(ExceptWatcher->Active);
    EXPECT_TRUE(static_cast<bool>(Application->OnException));
    EXPECT_GT(ExceptWatcher->StartTime, 40000.0);
    EXPECT_TRUE(platform::SymbolEngine().initialized);
    EXPECT_EQ(platform::SymbolEngine().searchPath, TKerrowExceptWatcher::BuildSymbolSearchPath());
    EXPECT_TRUE(platform::SymbolEngine().invadeProcess);
    EXPECT_EQ(platform::SymbolEngine().options, 0u); // deferred loads only while starting
    EXPECT_TRUE(ExceptWatcher->CallStack.empty());
    EXPECT_EQ(ExceptWatcher->ExceptionRecord.ExceptionAddress, nullptr);

    // Another thread finds no watcher.
    TKerrowExceptWatcher* seen = ExceptWatcher;
    // The global is read again on a fresh thread and must be null there, so ExceptWatcher holds
    // its value per thread.
    std::thread([&seen] { seen = ExceptWatcher; }).join();
    EXPECT_EQ(seen, nullptr);

    FKerrowAdvExcept_Finalize();
    EXPECT_EQ(ExceptWatcher, nullptr);
    EXPECT_FALSE(static_cast<bool>(Application->OnException));
    EXPECT_FALSE(platform::SymbolEngine().initialized);
}

// Activating sets the global and the application's handler, and deactivating clears both. A call
// that asks for the current state does nothing, so a handler installed in between by other code
// survives a second SetActive(false).
TEST(ExceptWatcher, SetActiveChangesOnlyOnAChange) {
    auto* watcher = new TKerrowExceptWatcher();
    watcher->SetActive(true);
    EXPECT_EQ(ExceptWatcher, watcher);
    watcher->SetActive(false);
    EXPECT_FALSE(watcher->Active);
    EXPECT_EQ(ExceptWatcher, nullptr);
    EXPECT_FALSE(static_cast<bool>(Application->OnException));
    // Inactive and asked again: nothing, not even the handler of somebody else is touched.
    bool other = false;
    Application->OnException = [&other](TObject*, const std::exception&) { other = true; };
    watcher->SetActive(false);
    EXPECT_TRUE(static_cast<bool>(Application->OnException));
    watcher->SetActive(true);
    EXPECT_EQ(ExceptWatcher, watcher);
    // Deleting an active watcher clears the global. other stays false because the foreign handler
    // was never called.
    delete watcher;
    EXPECT_EQ(ExceptWatcher, nullptr);
    EXPECT_FALSE(other);
}

// HandleException on the application reaches the watcher, which passes itself as the sender and
// the exception to OnShowException.
TEST(ExceptWatcher, HandsExceptionsToOnShowExceptionAndAdditionalInfoToItsSlot) {
    auto* watcher = new TKerrowExceptWatcher();
    struct Receiver {
        TObject* sender = nullptr;
        std::string message;
        int dumps = 0;
        void Show(TObject* s, const std::exception& e) {
            sender = s;
            message = e.what();
        }
        void Dump(TMemoryStream* stream) {
            ++dumps;
            stream->Write("{\\rtf1 x}", 9);
        }
    } receiver;
    watcher->OnShowException = TShowExceptionEvent(&receiver, &Receiver::Show);
    Application->HandleException(nullptr, EConvertError("'x' is not a valid integer value"));
    EXPECT_EQ(receiver.sender, watcher);
    EXPECT_EQ(receiver.message, "'x' is not a valid integer value");

    TMemoryStream stream;
    watcher->WriteAdditionalInfo(&stream);
    EXPECT_EQ(stream.Size(), 0); // nothing assigned: untouched
    watcher->OnAdditionalInfo = TAdditionalInfoEvent(&receiver, &Receiver::Dump);
    // Assigned reports a bound slot, and Object gives the receiver it was bound to.
    EXPECT_TRUE(watcher->OnAdditionalInfo.Assigned());
    EXPECT_EQ(watcher->OnAdditionalInfo.Object, &receiver);
    watcher->WriteAdditionalInfo(&stream);
    EXPECT_EQ(receiver.dumps, 1);
    EXPECT_EQ(stream.Size(), 9);
    watcher->OnAdditionalInfo.Clear();
    EXPECT_FALSE(watcher->OnAdditionalInfo.Assigned());
    delete watcher;
}

// DoContinueEvent starts its flag at true, hands the value to the slot and returns what the slot
// leaves in the flag; the slot here sets it to false.
TEST(ExceptWatcher, DispatchersCallTheirSlotsWithTheRecords) {
    TKerrowExceptWatcher watcher;
    struct Receiver {
        DWORD a = 0;
        void Continue(TKerrowExceptWatcher*, DWORD value, CONTEXT&, EXCEPTION_RECORD&, bool& go) {
            a = value;
            go = false;
        }
    } receiver;
    EXPECT_TRUE(watcher.DoContinueEvent(1)); // not assigned: the flag stays true
    watcher.OnContinueEvent = TKerrowContinueEvent(&receiver, &Receiver::Continue);
    EXPECT_FALSE(watcher.DoContinueEvent(42));
    EXPECT_EQ(receiver.a, 42u);
}

// The module list puts the running program first, with the version and description from its
// resource, its folder with a trailing slash, a handle, a size above 4096 bytes and its date.
TEST(ModuleList, ListsTheLoadedObjectsWithVersionsSizesAndDates) {
    TKerrowExceptWatcher watcher;
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe").filename().string();
    const TModuleInfo* own = FindModule(watcher.Modules, exe);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(&watcher.Modules.front(), own); // the program comes first
    EXPECT_EQ(own->Version, "1.2.3.4");
    EXPECT_EQ(own->Description, "Crash report tests");
    EXPECT_EQ(own->Path, OwnFolder() + "/");
    EXPECT_NE(own->Handle, nullptr);
    EXPECT_GT(own->Size, 4096u);
    struct stat st {};
    ASSERT_EQ(stat("/proc/self/exe", &st), 0);
    // The file's last-write time in UTC, as default date-time text.
    EXPECT_EQ(own->Date,
              DateTimeToStr(kUnixEpochDateTime + static_cast<double>(st.st_mtim.tv_sec) / 86400.0 +
                            static_cast<double>(st.st_mtim.tv_nsec) / 864e11));

    // libc carries no version resource, so its version and description read "n/a". Its date must
    // be a real one, not the date of a zero file time.
    const TModuleInfo* libc = FindModule(watcher.Modules, "libc.so");
    ASSERT_NE(libc, nullptr);
    EXPECT_EQ(libc->Version, "n/a");
    EXPECT_EQ(libc->Description, "n/a");
    EXPECT_GT(libc->Size, 0u);
    EXPECT_FALSE(libc->Date.empty());
    EXPECT_NE(libc->Date, DateTimeToStr(FileTimeToDateTime(FILETIME{0, 0})));
}

// Every staged program must carry a resource whose FileVersion is its own and whose index-10 value
// is 1.0.0.0.
TEST(ModuleList, OurProgramsCarryTheirVersions) {
    const char* dist = std::getenv("VORBEL_DIST_DIR"); // set by the test main
    const std::pair<std::string, std::string> programs[] = {
        {"vorbrun", "1.0.0.92"}, {"data/splash.exe", "1.0.0.0"}, {"vorbel.dll", "1.0.0.0"}};
    for (const auto& [file, version] : programs) {
        const std::string path = std::string(dist) + "/" + file;
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const TFileVersionInfo info(path);
        ASSERT_TRUE(info.CurrentStrings) << path;
        EXPECT_EQ(info.GetStringValue(4), version);
        EXPECT_EQ(info.GetStringValue(10), "1.0.0.0");
    }
}

// Conversion is a plain count of days with no time-zone shift. Half of 864000000000 ticks adds
// 0.5, so one day is 864000000000 ticks, and tick 0 gives -109205.0.
TEST(FileRoutines, FileTimesBecomeDateTimesWithoutTimeZone) {
    const std::pair<uint64_t, double> cases[] = {
        {116444736000000000ULL, 25569.0},
        {0, -109205.0},
        {116444736000000000ULL + 864000000000ULL / 2, 25569.5}};
    for (const auto& [ticks, expected] : cases) {
        EXPECT_DOUBLE_EQ(FileTimeToDateTime(
                             FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)}),
                         expected);
    }
    // Midnight leaves the time out of the default text.
    EXPECT_EQ(DateTimeToStr(25569.0).find(':'), std::string::npos);
    EXPECT_NE(DateTimeToStr(25569.5).find(':'), std::string::npos);
}

// A folder is found with its own name, the directory attribute and a write time. A missing path
// resets the record, as the Size preset to 5 shows, and leaves every time at zero.
TEST(FileRoutines, SearchFindsFilesAndFoldersAndLeavesMissesEmpty) {
    const std::string folder = ::testing::TempDir() + "search-folder";
    std::filesystem::create_directories(folder);
    TSearchRec found;
    GetFileSearchRec(folder, found);
    EXPECT_EQ(found.Name, "search-folder");
    EXPECT_NE(found.Attr & faDirectory, 0);
    EXPECT_NE(found.FindData.ftLastWriteTime.dwHighDateTime, 0u);

    TSearchRec missing;
    missing.Size = 5;
    GetFileSearchRec(folder + "/nothing-here", missing);
    EXPECT_EQ(missing.Size, 0);
    EXPECT_EQ(missing.FindData.ftLastWriteTime.dwLowDateTime, 0u);
    EXPECT_EQ(missing.FindData.ftLastWriteTime.dwHighDateTime, 0u);
    EXPECT_EQ(missing.FindData.ftCreationTime.dwHighDateTime, 0u);
    std::filesystem::remove_all(folder);
}
