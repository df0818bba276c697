#include "launcher/LauncherMain.h"
#include "platform/rtl/LinuxFileNames.h"
#include "tests/support/ChildProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

TEST(Launcher, GameFileNameIsInTheLaunchersFolder) {
    // Names the platform hands out are Linux: their folder ends at the last "/".
    platform::RememberLinuxFileName("/opt/x/Play: Vorbel");
    platform::RememberLinuxFileName("/opt/x/run\\me");
    struct Case {
        const char* own;
        const char* game;
    };
    const Case cases[] = {
        {"C:\\Games\\X\\vorbrun.exe", "C:\\Games\\X\\\\vorbel.dll"},
        {"/opt/my games/vorbrun", "/opt/my games/\\vorbel.dll"},
        {"/opt/x/Play: Vorbel", "/opt/x/\\vorbel.dll"},
        {"/opt/x/run\\me", "/opt/x/\\vorbel.dll"},
        {"D:vorbrun.exe", "D:\\vorbel.dll"},
        {"vorbrun", "\\vorbel.dll"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameFileName(c.own), c.game) << c.own;
    }
}

namespace {

// Where the launcher lies: its folder and its own file name there.
struct Place {
    const char* folder;
    const char* launcher;
};

void PrintTo(const Place& place, std::ostream* out) {
    *out << place.folder << "/" << place.launcher;
}

void WriteGame(const fs::path& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
}

// A game that must not be the one that starts; it leaves "wrong.txt" in its working directory.
void WriteDecoy(const fs::path& path) {
    fs::create_directories(path.parent_path());
    WriteGame(path, "echo wrong > \"$PWD/wrong.txt\"");
}

// With the test as their subreaper, the programs that the launcher started are left to the test
// once the launcher has ended: how many there were, each waited for.
int ProgramsTheLauncherStarted() {
    int started = 0;
    while (::waitpid(-1, nullptr, 0) > 0) {
        ++started;
    }
    return started;
}

// The launcher copied into a folder of the given name under the given name, a stand-in game
// beside it that records how it was started, and a working directory elsewhere.
class LauncherRun : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override {
        ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
        char pattern[] = "/tmp/launcher-XXXXXX";
        root = ::mkdtemp(pattern);
        gameFolder = root / GetParam().folder;
        workFolder = root / "work dir";
        fs::create_directories(gameFolder);
        fs::create_directories(workFolder);
        fs::copy_file(VORBRUN_PATH, gameFolder / GetParam().launcher);
        // A game in the working directory, in a folder the name could be misread as, or under a
        // name that the game's file name could be misread as, must not be the one that starts.
        WriteDecoy(workFolder / "vorbel.dll");
        WriteDecoy(root / "qx");
        WriteDecoy(root / "a" / "b" / "vorbel.dll");
        WriteDecoy(gameFolder / "\\vorbel.dll");
        WriteDecoy(gameFolder / "run" / "vorbel.dll");
        WriteDecoy(gameFolder / "Play:" / "vorbel.dll");
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the launcher from the working directory with arguments; its exit code.
    int RunLauncher() {
        return test_support::WaitExitCode(test_support::StartProgram(
            gameFolder / GetParam().launcher, {"-x", "extra"}, workFolder, root / "output.txt"));
    }

    fs::path root, gameFolder, workFolder;
};

} // namespace

TEST_P(LauncherRun, StartsTheGameOfItsOwnFolderInTheInheritedDirectoryAndDoesNotWait) {
    // The game waits for a file that appears only after the launcher has ended.
    WriteGame(gameFolder / "vorbel.dll",
              "while [ ! -f go ]; do sleep 0.01; done\n"
              "out=\"$(dirname \"$0\")\"\n"
              "{ pwd; echo \"$#\"; printf '%s\\n' \"$0\"; } > \"$out/started.tmp\"\n"
              "mv \"$out/started.tmp\" \"$out/started.txt\"");
    EXPECT_EQ(RunLauncher(), 0);
    std::ofstream(workFolder / "go") << "";
    ASSERT_TRUE(test_support::WaitForFile(gameFolder / "started.txt", std::chrono::seconds(10)));
    std::ifstream in(gameFolder / "started.txt");
    std::string cwd, argumentCount, program;
    std::getline(in, cwd);
    std::getline(in, argumentCount);
    std::getline(in, program);
    EXPECT_EQ(cwd, workFolder.string());
    EXPECT_EQ(argumentCount, "0"); // the launcher's own arguments are not passed on
    EXPECT_EQ(fs::canonical(program), fs::canonical(gameFolder / "vorbel.dll"));
    EXPECT_EQ(ProgramsTheLauncherStarted(), 1) << "the game and nothing else";
}

TEST_P(LauncherRun, MissingGameStartsNothingAndEndsQuietlyWithExitCodeZero) {
    EXPECT_EQ(RunLauncher(), 0);
    EXPECT_EQ(fs::file_size(root / "output.txt"), 0u);
    EXPECT_EQ(ProgramsTheLauncherStarted(), 0);
}

// A quotation mark once split the name into a program "qx" beside the folder; a backslash was
// read as a separator; a file named "\vorbel.dll" was taken for the game; the launcher's own
// name was cut at ":" and "\".
INSTANTIATE_TEST_SUITE_P(FolderAndFileNames, LauncherRun,
                         ::testing::Values(Place{"Vorbel Demo 1.0", "vorbrun"},
                                           Place{"q\"x y", "vorbrun"}, Place{"a\\b", "vorbrun"},
                                           Place{"c:d", "vorbrun"}, Place{"it's $HOME", "vorbrun"},
                                           Place{"plain", "Play: Vorbel"},
                                           Place{"plain", "run\\me"}));

namespace {

// A chain of folders below root, nested until their path is longer than Linux lets a path be,
// built and removed one step at a time relative to the folder above.
class DeepFolder {
public:
    explicit DeepFolder(const fs::path& root) {
        folders_.push_back(::open(root.c_str(), O_DIRECTORY | O_CLOEXEC));
        for (std::size_t length = root.string().size(); length <= PATH_MAX;
             length += kStep.size() + 1) {
            ::mkdirat(folders_.back(), kStep.c_str(), 0700);
            folders_.push_back(::openat(folders_.back(), kStep.c_str(), O_DIRECTORY | O_CLOEXEC));
        }
    }
    ~DeepFolder() {
        for (const std::string& file : files_) {
            ::unlinkat(folders_.back(), file.c_str(), 0);
        }
        for (std::size_t i = folders_.size() - 1; i > 0; --i) {
            ::close(folders_[i]);
            ::unlinkat(folders_[i - 1], kStep.c_str(), AT_REMOVEDIR);
        }
        ::close(folders_.front());
    }
    // Copies source into the deepest folder under name; a descriptor to run it by.
    int CopyIn(const fs::path& source, const std::string& name) {
        files_.push_back(name);
        std::ifstream in(source, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const int out =
            ::openat(folders_.back(), name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0700);
        const bool written =
            ::write(out, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
        ::close(out);
        return written ? ::openat(folders_.back(), name.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    }

private:
    inline static const std::string kStep = std::string(200, 'd');
    std::vector<int> folders_;
    std::vector<std::string> files_;
};

// Runs the program file open at descriptor program in directory, its output going to the file
// output; the child's id.
pid_t StartProgramFile(int program, const fs::path& directory, const fs::path& output) {
    char name[] = "vorbrun";
    char* argv[] = {name, nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (::chdir(directory.c_str()) == 0 && ::dup2(out, 1) == 1 && ::dup2(out, 2) == 2) {
            ::fexecve(program, argv, environ);
        }
        ::_exit(127);
    }
    return pid;
}

} // namespace

TEST(LauncherBeyondPathMax, StartsNothingSaysWhyAndFails) {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    char pattern[] = "/tmp/launcher-deep-XXXXXX";
    const fs::path root = ::mkdtemp(pattern);
    const fs::path workFolder = root / "work";
    WriteDecoy(workFolder / "vorbel.dll");
    {
        DeepFolder deep(root);
        const int launcher = deep.CopyIn(VORBRUN_PATH, "vorbrun");
        ASSERT_GE(launcher, 0);
        const pid_t pid = StartProgramFile(launcher, workFolder, root / "output.txt");
        ::close(launcher);
        EXPECT_EQ(test_support::WaitExitCode(pid), 1);
        EXPECT_EQ(ProgramsTheLauncherStarted(), 0);
        EXPECT_FALSE(fs::exists(workFolder / "wrong.txt"));
    }
    std::ifstream in(root / "output.txt");
    const std::string printed{std::istreambuf_iterator<char>(in), {}};
    // A sanitizer's run time may warn first that it cannot read the name either.
    EXPECT_THAT(printed, ::testing::EndsWith("vorbrun: cannot read the launcher's own location (" +
                                             std::string(std::strerror(ENAMETOOLONG)) +
                                             "); the game is not started\n"));
    fs::remove_all(root);
}
