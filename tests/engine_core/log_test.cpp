// The RTF debug log: its exact bytes, switching it on and off, and the crash-report copy.
#include "tests/engine_core/EngineFixture.h"

#include "platform/rtl/Cp1250.h"
#include "platform/rtl/DateUtils.h"
#include "platform/vcl/Classes.h"
#include "platform/win/Windows.h"

#include <filesystem>

namespace {

// The exact RTF prologue written when logging is switched on: two font entries, a colour table
// whose entries \cf1 to \cf4 the log lines refer to (1 is 0,0,128, 3 is 255,0,0 and 4 is 128,0,0),
// and a centred bold title. Every line ends in CRLF, so the comparisons are byte for byte.
const std::string kHeader =
    "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset238{\\*"
    "\\fname Arial;}Arial CE;}{\\f1\\fswiss\\fcharset238{\\*\\fname Arial;}Arial CE;}}\r\n"
    "{\\colortbl ;\\red0\\green0\\blue128;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red128"
    "\\green0\\blue0;}\r\n"
    "\\viewkind4\\uc1\\pard\\qc\\b\\f0\\fs20 ZENT ENGINE debug/log file.\\par\\pard\\fs16\\b0\r\n";

// The first entry after the header. The time stamp is passed in because the test can only bracket
// the second in which the engine took it. The stamp is bold in colour 1, followed by the category
// and then the version message in colour 0.
std::string VersionLine(const std::string& stamp) {
    return "\\cf1\\b " + stamp + "\\tab\\cf0 " + Str("OGÓLNE\\tab\\tab"_cp) +
           "\\tab\\b0\\cf0 Wersja silnika: 1.0\\par\r\n";
}

using EngineLogTest = EngineTest;

TEST_F(EngineLogTest, SwitchedOnTheFileHoldsTheHeaderAndTheVersionLineByteForByte) {
    auto core = NewCore();
    // The stamps are read just before and just after switching on, so the line matches one of the
    // two even if the clock's second turns over in between.
    const std::string before = DateTimeToStr(Now());
    core->SetLogEnabled(true);
    const std::string after = DateTimeToStr(Now());
    const std::string text = ReadFile(LogPath());
    EXPECT_TRUE(text == kHeader + VersionLine(before) || text == kHeader + VersionLine(after))
        << text;

    // Switching off closes the RTF group on a line of its own.
    core->SetLogEnabled(false);
    // Switching off only appends the closing brace and CRLF; nothing written before it changes.
    EXPECT_EQ(ReadFile(LogPath()), text + "}\r\n");
    EXPECT_EQ(core->LogFile, nullptr);
}

// Error entries colour the category with \cf3 and the message with \cf4, and all other entries use
// \cf0 for both. Categories are upper-cased, including code-page letters, while RTF control words
// such as \tab and \b keep their case. A \tab is always added after the category. Messages,
// including printf-style LogFmt output and doubled backslashes, are written as given.
TEST_F(EngineLogTest, EntriesCarryColourWordsAndUpperCasedCategories) {
    auto core = NewCore(true);
    core->LogError("x");
    core->WriteLogLine("TZentInput", "Nie mogę zainicjować połączenia z klawiaturą."_cp, true);
    core->WriteLogLine("TZentFilesManager", "plain", false);
    core->LogFmt("Inicjowanie\\tab"_cp, "%s ma %d lat, v%2.1f", {"Ala", 7, 2.0});
    core->LogFmt("łódź\\tab\\b x"_cp, "m", {}); // letters of the code page, control words kept
    core->WriteLogLine("Karta grafiki\\tab", "C:\\\\gfx\\\\a.bmp", false);

    // The first entry is the version line; LogEntries strips its stamp, so it starts at the
    // category's \cf0.
    const std::vector<std::string> expected = {
        "\\cf0 " + Str("OGÓLNE\\tab\\tab"_cp) + "\\tab\\b0\\cf0 Wersja silnika: 1.0\\par",
        "\\cf3 " + Str("BŁĄD\\tab\\tab"_cp) + "\\tab\\b0\\cf4 x\\par",
        "\\cf3 TZENTINPUT\\tab\\b0\\cf4 " +
            Str("Nie mogę zainicjować połączenia z klawiaturą."_cp) + "\\par",
        "\\cf0 TZENTFILESMANAGER\\tab\\b0\\cf0 plain\\par",
        "\\cf0 INICJOWANIE\\tab\\tab\\b0\\cf0 Ala ma 7 lat, v2.0\\par",
        "\\cf0 " + Str("ŁÓDŹ\\tab\\b X"_cp) + "\\tab\\b0\\cf0 m\\par",
        "\\cf0 KARTA GRAFIKI\\tab\\tab\\b0\\cf0 C:\\\\gfx\\\\a.bmp\\par",
    };
    EXPECT_EQ(LogEntries(), expected);
}

// With the log off, no call creates the file, not even CloseLog or destroying the core.
TEST_F(EngineLogTest, SwitchedOffNothingIsWrittenAndNoFileIsMade) {
    auto core = NewCore();
    core->SetLogEnabled(false);
    core->WriteLogLine("a", "b", false);
    core->LogFmt("a", "%d", {1});
    core->LogError("c");
    core->CloseLog();
    core.reset();
    EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

TEST_F(EngineLogTest, SwitchingOnTwiceOpensOnceAndOnAgainStartsAnEmptyLog) {
    auto core = NewCore(true);
    core->SetLogEnabled(true);
    // The second SetLogEnabled(true) is ignored: there is still only the version entry.
    EXPECT_EQ(LogEntries().size(), 1u);
    core->LogError("first period");
    core->SetLogEnabled(false);
    core->SetLogEnabled(true);
    // Switching off and on again starts a new file, so the earlier error entry is gone.
    EXPECT_EQ(LogMessages(), std::vector<std::string>{"Wersja silnika: 1.0"});
}

// AppendLogToStream copies the open file's bytes and adds one '}', so the copy is a complete RTF
// document while the file itself stays open without the brace. The stream is rewound to 0, and no
// "<log>.rtf" file is left next to the log.
TEST_F(EngineLogTest, StreamCopyHoldsTheFileAndAClosingBraceAndLeavesNoCopyBehind) {
    auto core = NewCore(true);
    core->LogError("before the crash");
    TMemoryStream stream;
    core->AppendLogToStream(&stream);

    const std::string file = ReadFile(LogPath());
    ASSERT_EQ(stream.Size(), static_cast<int64_t>(file.size() + 1));
    EXPECT_EQ(std::string(static_cast<const char*>(stream.Memory()), file.size()), file);
    EXPECT_EQ(static_cast<const char*>(stream.Memory())[file.size()], '}');
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_FALSE(std::filesystem::exists(LogPath() + ".rtf"));

    // The log stays open and goes on.
    core->LogError("after");
    EXPECT_EQ(LogMessages().back(), "after");
}

// With logging off, the stream keeps its bytes, its size and its position of 1.
TEST_F(EngineLogTest, StreamCopyWithTheLogOffLeavesTheStreamAsItWas) {
    auto core = NewCore();
    TMemoryStream stream;
    stream.Write("abc", 3);
    stream.SetPosition(1);
    core->AppendLogToStream(&stream);
    EXPECT_EQ(stream.Size(), 3);
    EXPECT_EQ(stream.Position(), 1);
    EXPECT_EQ(std::string(static_cast<const char*>(stream.Memory()), 3), "abc");
}

// If the file cannot be created, the log still reports itself enabled. Entries are dropped, the
// stream copy adds nothing, and the missing folder is not created.
TEST_F(EngineLogTest, AFileThatCannotBeCreatedLeavesTheLogOnWithNowhereToWrite) {
    auto core = NewCore();
    core->LogFileName = (dir_ / "missing" / "ZentDebug.rtf").string();
    core->SetLogEnabled(true);
    EXPECT_TRUE(core->LogEnabled);
    core->LogError("dropped");
    TMemoryStream stream;
    core->AppendLogToStream(&stream);
    EXPECT_EQ(stream.Size(), 0);
    core->SetLogEnabled(false);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

TEST_F(EngineLogTest, TheLogFileLiesInTheProgramFolder) {
    TZentCore core;
    const std::string exe = platform::ExecutablePath();
    // The expected name is the executable path up to and including its last '/', plus the file
    // name: "/opt/game/run" gives "/opt/game/ZentDebug.rtf".
    EXPECT_EQ(core.LogFileName, exe.substr(0, exe.rfind('/') + 1) + "ZentDebug.rtf");
}

} // namespace
