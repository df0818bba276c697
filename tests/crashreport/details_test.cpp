/*
 * Tests the crash-report details: the text helpers that format grid cells, and the report window's
 * grids as filled by FillDetails. Pure helpers (PadText, ModuleCell, CallStackCell, HexAddress and
 * the size, uptime, architecture and system-name formatters) are called directly with fixed
 * inputs. The Details fixture installs the headless window backend and a canned /proc/cpuinfo text
 * before creating the exception watcher and report window, points the window at a fixed
 * EConvertError, and undoes all of this in reverse order. Fixture tests call FillDetails and then
 * read the General, call-stack, modules and additional-info pages. Values tied to the machine are
 * checked only against a pattern.
 */
#include "platform/rtl/Cp1250.h"
#include "platform/rtl/SysUtils.h"
#include "platform/win/SystemInfo.h"
#include "platform/window/WindowBackend.h"
#include "tools/Zent/FKerrowAdvExcept.h"
#include "tools/Zent/FKerrowAdvExceptFrm.h"
#include "tools/Zent/FKerrowAdvExceptText.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <regex>

namespace {

// Mimics /proc/cpuinfo: a complete first processor block and the start of a second, separated by a
// blank line.
constexpr const char* kCpuInfo =
    "processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 158\n"
    "model name\t: Some CPU\nstepping\t: 10\ncpu MHz\t\t: 3600.4\n\nprocessor\t: 1\n";
// Has no "cpu MHz", "model name" or "processor" line, so the speed has to fall back on its own.
constexpr const char* kCpuInfoWithoutSpeed =
    "vendor_id\t: GenuineIntel\ncpu family\t: 6\nmodel\t\t: 158\n"
    "stepping\t: 10\n";

// A watcher and a report window on the headless backend, the window's details filled.
class Details : public ::testing::Test {
protected:
    void SetUp() override {
        platform::InstallBackend(&backend_);
        platform::SetCpuInfoText(kCpuInfo);
        watcher_ = new TKerrowExceptWatcher();
        form_ = new TKerrowAdvExceptFrm(nullptr);
        // error_ is a fixture member, so the pointer stays valid for the whole test; individual
        // tests may point the window at another exception.
        form_->ExceptionObject = &error_;
    }
    // Frees the window before deleting the watcher, then resets the CPU text and the backend so
    // later tests start without them.
    void TearDown() override {
        form_->Free();
        delete watcher_;
        platform::SetCpuInfoText(nullptr);
        platform::InstallBackend(nullptr);
    }
    // The value of the General row whose column 0 starts with the number and a blank.
    std::string Value(const std::string& number) const {
        // Row 0 is the header. rfind(…, 0) == 0 is a prefix test, and the trailing blank keeps
        // "3.1" from matching the row "3.10".
        for (int row = 1; row < form_->GeneralGrid->RowCount(); ++row) {
            if (form_->GeneralGrid->Cells(0, row).rfind(number + " ", 0) == 0) {
                return form_->GeneralGrid->Cells(1, row);
            }
        }
        // A missing row is a non-fatal failure. The empty result makes the caller's comparison
        // fail too, but the test goes on.
        ADD_FAILURE() << "no row " << number;
        return "";
    }

    platform::HeadlessBackend backend_;
    EConvertError error_{"'abc' is not a valid integer value"};
    TKerrowExceptWatcher* watcher_ = nullptr;
    TKerrowAdvExceptFrm* form_ = nullptr;
};

} // namespace

TEST(DetailsText, PadTextFillsOnEitherSideAndNeverCuts) {
    // The width is a minimum: true pads on the right and false on the left. Longer text is kept
    // whole, and a negative width changes nothing.
    EXPECT_EQ(PadText("1.1", 5, ' ', true), "1.1  ");
    EXPECT_EQ(PadText("7", 2, '0', false), "07");
    EXPECT_EQ(PadText("100", 2, '0', false), "100");
    EXPECT_EQ(PadText("", 3, '-', true), "---");
    EXPECT_EQ(PadText("abc", -1, ' ', true), "abc");
}

TEST(DetailsText, NumbersOfTheGrids) {
    TModuleInfo module;
    const std::pair<uint64_t, const char*> sizes[] = {
        {1023, "0kB"}, {1048576, "1024kB"}, {0, "0kB"}};
    for (const auto& [size, text] : sizes) {
        module.Size = size;
        EXPECT_EQ(ModuleCell(module, 4), text);
    }
    // At least 8 uppercase hex digits, zero-padded; longer addresses keep every digit.
    EXPECT_EQ(HexAddress(0), "0x00000000");
    EXPECT_EQ(HexAddress(0xABCDEF), "0x00ABCDEF");
    EXPECT_EQ(HexAddress(0x7F12345678A0ULL),
              "0x7F12345678A0"); // a 64-bit address keeps every digit
    // Seconds become days:hh:mm:ss. 90061 = 86400+3600+60+1 gives 01:01:01:01, and the day field
    // grows past two digits.
    EXPECT_EQ(UptimeText(90061), "01:01:01:01");
    EXPECT_EQ(UptimeText(100 * 86400), "100:00:00:00");
    EXPECT_EQ(UptimeText(59), "00:00:00:59");
    // Bytes divided by 1048576, rounded down; 8 << 30 exceeds 32 bits and gives 8192 MB.
    EXPECT_EQ(MegabyteText(1048575), "0 MB");
    EXPECT_EQ(MegabyteText(8ULL << 30), "8192 MB"); // beyond 4 GB
}

TEST(DetailsText, GigabytesInTheGeneralFormatWithThreeDigits) {
    // Three significant digits in the general format, using the given decimal separator. Trailing
    // zeros are dropped (2.0 gives "2"), and the exponent form appears for large or tiny values.
    // 999.7 rounds up to 1000 and so prints as 1E3.
    const std::pair<double, const char*> cases[] = {
        {74.53, "74,5 GB"}, {931.56, "932 GB"}, {1862.6, "1,86E3 GB"},   {0, "0 GB"},
        {2.0, "2 GB"},      {0.5, "0,5 GB"},    {0.000012, "1,2E-5 GB"}, {999.7, "1E3 GB"}};
    for (const auto& [gb, text] : cases) {
        EXPECT_EQ(GigabyteText(static_cast<uint64_t>(gb * 1073741824.0), ','), text) << gb;
    }
    EXPECT_EQ(GigabyteText(static_cast<uint64_t>(74.53 * 1073741824.0), '.'), "74.5 GB");
}

TEST(DetailsText, ArchitectureAndSystemNames) {
    const std::pair<WORD, const char*> architectures[] = {
        {0, "Intel"},        {1, "MIPS"},         {2, "Alpha"},       {3, "PPC"},
        {6, "Intel 64-bit"}, {4, "nieznany - 4"}, {9, "nieznany - 9"}};
    for (const auto& [value, name] : architectures) {
        EXPECT_EQ(ArchitectureName(value), name);
    }
    struct Case {
        DWORD major, minor, platformId;
        const char* name;
    };
    // The name depends on the platform id as well as the version: 3.51 with id 0 is named, but
    // 3.10 with id 2 gives the NT 3.x fallback. Id 1 selects the 95/Me names, and unlisted
    // combinations give an empty string.
    const Case systems[] = {{3, 51, 0, "Windows NT 3.51"},
                            {3, 10, 2, "Unknown (NT 3.x ?)"},
                            {4, 0, 2, "Windows NT 4.0"},
                            {4, 0, 1, "Windows 95"},
                            {4, 90, 1, "Windows Me"},
                            {5, 1, 2, "Windows XP"},
                            {5, 2, 2, "Windows Server 2003 Family"},
                            {6, 0, 2, ""},
                            {0, 0, 0, ""}};
    for (const Case& c : systems) {
        EXPECT_EQ(SystemName(c.major, c.minor, c.platformId), c.name);
    }
}

TEST(DetailsText, LinuxNamesShowTheCodePagesLettersAndAMarkForOthers) {
    TModuleInfo module;
    // The names are UTF-8; the "_cp" literals are the code page 1250 form. Polish letters exist in
    // that code page, while each Cyrillic or Japanese character becomes one '?': five for the
    // first directory and three for the second.
    module.Name = "łódź.so";
    module.Path = "/home/игорь/ゲーム/";
    EXPECT_EQ(ModuleCell(module, 1), "łódź.so"_cp);
    EXPECT_EQ(ModuleCell(module, 6),
              "/home/" + std::string(5, '?') + "/" + std::string(3, '?') + "/");
    const TExcStackFrame frame{"/opt/gry/żółw.so", 0, "", "", 0};
    // Column 1 is the file name after the last '/'.
    EXPECT_EQ(CallStackCell(frame, 1), "żółw.so"_cp);
}

TEST(DetailsText, CallStackRowsSplitClassAndMethod) {
    TExcStackFrame frame{"C:\\Games\\X\\vorbel.dll", 0x401000, "TForm1.FormCreate", "Unit1", 42};
    EXPECT_EQ(CallStackCell(frame, 0), "0x00401000");
    EXPECT_EQ(CallStackCell(frame, 1), "vorbel.dll");
    EXPECT_EQ(CallStackCell(frame, 2), "Unit1");
    EXPECT_EQ(CallStackCell(frame, 3), "TForm1");
    EXPECT_EQ(CallStackCell(frame, 4), "FormCreate");
    EXPECT_EQ(CallStackCell(frame, 5), "42");
    frame.ProcName = "A.B.C";
    frame.Line = 0;
    EXPECT_EQ(CallStackCell(frame, 3), "A");
    EXPECT_EQ(CallStackCell(frame, 4), "B.C");
    EXPECT_EQ(CallStackCell(frame, 5), "");
    frame.ProcName = "Plain";
    EXPECT_EQ(CallStackCell(frame, 3), "");
    EXPECT_EQ(CallStackCell(frame, 4), "Plain");
}

TEST_F(Details, GeneralRowsInOrderWithTheirCaptions) {
    form_->FillDetails();
    const TStringGrid& grid = *form_->GeneralGrid;
    // One header row plus 45 numbered rows.
    ASSERT_EQ(grid.RowCount(), 46);
    EXPECT_EQ(grid.Cells(0, 0), "TYP");
    EXPECT_EQ(grid.Cells(1, 0), std::string("WARTOŚĆ"_cp));
    EXPECT_EQ(grid.ColWidths(0), 200);
    EXPECT_EQ(grid.ColWidths(1), 402);
    const std::vector<std::string> numbers = {
        "1",    "1.1",  "1.2",  "1.3",  "1.4",  "1.5",  "1.6",  "1.7",  "1.8",
        "1.9",  "1.10", "2",    "2.1",  "2.2",  "2.3",  "2.4",  "2.5",  "3",
        "3.1",  "3.2",  "3.3",  "3.4",  "3.5",  "3.6",  "3.7",  "3.8",  "3.9",
        "3.10", "3.11", "3.12", "3.13", "3.14", "3.15", "3.16", "3.17", "3.18",
        "3.19", "4",    "4.1",  "4.2",  "4.3",  "4.4",  "4.5",  "4.6",  "4.7"};
    for (int row = 1; row <= 45; ++row) {
        const std::string& cell = grid.Cells(0, row);
        EXPECT_EQ(Trim(cell.substr(0, 5)), numbers[static_cast<std::size_t>(row - 1)]);
        const bool section = numbers[static_cast<std::size_t>(row - 1)].size() == 1;
        // Section numbers are one character, so index 1 of "1    Aplikacja" is a blank, while
        // "1.10 CRC-32" has '.' there.
        EXPECT_EQ(cell[1] == ' ', section) << cell; // how the drawing tells section rows
        if (section) {
            EXPECT_EQ(grid.Cells(1, row), "");
        }
    }
    // The number is padded to 5 characters and the caption is padded with blanks after it. A
    // caption longer than that padding, such as the one in row 36, is kept whole.
    EXPECT_EQ(grid.Cells(0, 1), "1    Aplikacja                ");
    EXPECT_EQ(grid.Cells(0, 11), "1.10 CRC-32                   ");
    EXPECT_EQ(grid.Cells(0, 36),
              std::string("3.18 Min czas licznika głównego"_cp)); // 26 characters, not cut
    EXPECT_EQ(grid.Cells(0, 38), "4    System operacyjny        ");
}

TEST_F(Details, GeneralValuesThatDoNotDependOnTheMachine) {
    form_->FillDetails();
    // /proc/self/exe resolves to the test binary. Row 1.6 is its file name, row 1.7 its directory
    // with a trailing '/', and row 1.9 its byte count followed by "B".
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(Value("1.1"), DateTimeToStr(watcher_->StartTime));
    EXPECT_EQ(Value("1.2"), "VorbelDEMO / Crash report tests");
    EXPECT_EQ(Value("1.3"), "1.2.3.4");
    EXPECT_EQ(Value("1.6"), exe.filename().string());
    EXPECT_EQ(Value("1.7"), exe.parent_path().string() + "/");
    EXPECT_EQ(Value("1.8"), std::filesystem::current_path().string());
    EXPECT_EQ(Value("1.9"), std::to_string(std::filesystem::file_size(exe)) + "B");
    EXPECT_EQ(Value("1.10"), "not supported");
    EXPECT_EQ(Value("2.2"), "0x00000000");
    EXPECT_EQ(Value("2.3"), "...unknown...");
    EXPECT_EQ(Value("2.4"), "EConvertError");
    EXPECT_EQ(Value("2.5"), "'abc' is not a valid integer value");
    // Built from kCpuInfo's vendor, family, model and stepping. "cpu MHz" 3600.4 is shown as whole
    // megahertz.
    EXPECT_EQ(Value("3.14"), "GenuineIntel - Family 6 Model 158 Stepping 10");
    EXPECT_EQ(Value("3.15"), "3600MHz");
    // These rows match the headless backend the fixture installed.
    EXPECT_EQ(Value("3.16"), "1024x768x32 - 60Hz");
    EXPECT_EQ(Value("3.17"), "headless");
    // The remaining machine-dependent rows are checked only for their shape.
    EXPECT_TRUE(std::regex_match(Value("3.3"), std::regex("[0-9]+ MB")));
    EXPECT_TRUE(std::regex_match(Value("3.9"), std::regex("[0-9]+ %")));
    EXPECT_TRUE(std::regex_match(Value("3.10"), std::regex("[0-9]+([.,][0-9]+)?(E[0-9]+)? GB")));
    EXPECT_TRUE(std::regex_match(Value("3.19"), std::regex("[1-9][0-9]*")));
    EXPECT_EQ(Value("4.1"), ""); // the table names only Windows systems
    EXPECT_TRUE(std::regex_match(Value("4.2"), std::regex("#[0-9]+")));
    EXPECT_FALSE(Value("4.3").empty());
    EXPECT_TRUE(std::regex_match(Value("4.4"), std::regex(".+ - .+")));
    // The day field has at least two digits, matching UptimeText.
    EXPECT_TRUE(std::regex_match(Value("4.5"), std::regex("[0-9]{2,}:[0-9]{2}:[0-9]{2}:[0-9]{2}")));
    EXPECT_EQ(Value("4.6"), "/usr");
    EXPECT_EQ(Value("4.7"), "/usr/lib");
}

TEST_F(Details, ProcessorKeyWithoutSpeedGivesZero) {
    // Replaces the fixture's CPU text before filling. Without a speed line, the identity is still
    // built and the speed shows 0MHz. Empty text gives "n/a" for the identity and 0MHz for the
    // speed.
    platform::SetCpuInfoText(kCpuInfoWithoutSpeed);
    form_->FillDetails();
    EXPECT_EQ(Value("3.14"), "GenuineIntel - Family 6 Model 158 Stepping 10");
    EXPECT_EQ(Value("3.15"), "0MHz");
    platform::SetCpuInfoText("");
    form_->FillDetails();
    EXPECT_EQ(Value("3.14"), "n/a");
    EXPECT_EQ(Value("3.15"), "0MHz");
}

TEST_F(Details, OtherExceptionsShowTheirTypesReadableName) {
    // For an exception outside the VCL hierarchy, row 2.4 shows the readable type name and row 2.5
    // its what() text.
    const std::out_of_range outside("index 7");
    form_->ExceptionObject = &outside;
    form_->FillDetails();
    EXPECT_EQ(Value("2.4"), "std::out_of_range");
    EXPECT_EQ(Value("2.5"), "index 7");
}

TEST_F(Details, CallStackAndModuleGrids) {
    form_->FillDetails();
    const TStringGrid& calls = *form_->CallGrid;
    // Only the header row: no frames are recorded.
    EXPECT_EQ(calls.RowCount(), 1);
    const std::vector<std::string> callHeaders = {
        "Adres", std::string("Moduł"_cp), std::string("Źródło"_cp),
        "Klasa", "Procedura/metoda",      "Linia"};
    const int callWidths[] = {110, 95, 95, 100, 160, 40};
    for (int col = 0; col < 6; ++col) {
        EXPECT_EQ(calls.Cells(col, 0), callHeaders[static_cast<std::size_t>(col)]);
        EXPECT_EQ(calls.ColWidths(col), callWidths[col]);
    }
    const TStringGrid& modules = *form_->ModulesGrid;
    // One row per module of the watcher, plus the header. Row 1 must match ModuleCell for every
    // column, and column 3 is the same version as row 1.3.
    ASSERT_EQ(modules.RowCount(), static_cast<int>(watcher_->Modules.size()) + 1);
    const int moduleWidths[] = {110, 85, 160, 50, 60, 35, 300};
    EXPECT_EQ(modules.Cells(4, 0), std::string("Wielkość"_cp));
    EXPECT_EQ(modules.Cells(6, 0), std::string("Ścieżka dostępu"_cp));
    for (int col = 0; col < 7; ++col) {
        if (col > 0) { // the handle column: see below
            EXPECT_EQ(modules.ColWidths(col), moduleWidths[col]);
        }
        EXPECT_EQ(modules.Cells(col, 1), ModuleCell(watcher_->Modules[0], col));
    }
    EXPECT_EQ(modules.Cells(3, 1), "1.2.3.4");
}

TEST_F(Details, EveryHandleFitsItsColumn) {
    // Column 0 of a module row: bold 8 points, starting 28 pixels into the cell.
    TCanvas measure;
    // Copies the grid's font and applies the bold 8-point style that module row column 0 is drawn
    // with.
    measure.Font()->Assign(*form_->ModulesGrid->Font());
    measure.Font()->Style = fsBold;
    measure.Font()->SetSize(8);
    const struct {
        uint64_t handle;
        bool laidOutWidth; // 8 digits keep the column's 110 pixels
    } cases[] = {{0x00400000, true}, {0x7F3A12345000, false}, {UINT64_MAX, false}};
    for (const auto& c : cases) {
        watcher_->Modules = {TModuleInfo{.Handle = reinterpret_cast<HMODULE>(c.handle)},
                             TModuleInfo{.Handle = reinterpret_cast<HMODULE>(0x1000)}};
        form_->FillDetails();
        const TStringGrid& modules = *form_->ModulesGrid;
        const std::string& text = modules.Cells(0, 1);
        // The handle text plus its 28-pixel offset must fit the column. The 12- and 16-digit
        // handles force a wider column, while an 8-digit one keeps the laid-out 110 pixels.
        EXPECT_LE(28 + measure.TextWidth(text), modules.ColWidths(0)) << text;
        if (c.laidOutWidth) {
            EXPECT_EQ(modules.ColWidths(0), 110) << text;
        }
    }
}

TEST_F(Details, AdditionalPageShowsWhatTheSlotWrites) {
    form_->FillDetails();
    EXPECT_EQ(form_->RichEdit1->Lines()->Count(), 0); // nothing assigned: an empty page
    struct Log {
        void Dump(TMemoryStream* stream) {
            const std::string rtf =
                "{\\rtf1\\ansi{\\colortbl ;\\red0\\green0\\blue128;}\\cf1\\b OG\\'d3LNE\\b0\\tab "
                "Wersja silnika: 1.0\\par\n}";
            stream->Write(rtf.data(), static_cast<int64_t>(rtf.size()));
            // Rewinds so the reader starts at the beginning of the RTF just written.
            stream->SetPosition(0);
        }
    } log;
    // Binds the local log's Dump. The next FillDetails calls it and loads the RTF into RichEdit1,
    // where the escapes and \tab come out as plain line text.
    watcher_->OnAdditionalInfo = TAdditionalInfoEvent(&log, &Log::Dump);
    form_->FillDetails();
    ASSERT_GE(form_->RichEdit1->Lines()->Count(), 1);
    EXPECT_EQ(form_->RichEdit1->Lines()->Strings(0), std::string("OGÓLNE\tWersja silnika: 1.0"_cp));
}

TEST_F(Details, WheelMovesTheTopRowAndStopsAtTheEnds) {
    form_->FillDetails();
    TStringGrid& grid = *form_->GeneralGrid;
    for (int i = 0; i < 60; ++i) {
        // A negative delta scrolls down, and every notch reports handled. After 60 notches TopRow
        // is clamped at 43, so the last rows fill the view.
        EXPECT_TRUE(grid.DoMouseWheel(0, -WHEEL_DELTA, Point(10, 10)));
    }
    EXPECT_EQ(grid.TopRow(), 43); // rows 43 to 45 at the top
    EXPECT_EQ(grid.Row(), 1);     // the selection does not move
    for (int i = 0; i < 60; ++i) {
        grid.DoMouseWheel(0, WHEEL_DELTA, Point(10, 10));
    }
    EXPECT_EQ(grid.TopRow(), 1);
    // A grid with only its fixed header row stays at TopRow 1 in both directions.
    TStringGrid& calls = *form_->CallGrid; // the header row alone
    calls.DoMouseWheel(0, -WHEEL_DELTA, Point(10, 10));
    EXPECT_EQ(calls.TopRow(), 1);
    calls.DoMouseWheel(0, WHEEL_DELTA, Point(10, 10));
    EXPECT_EQ(calls.TopRow(), 1);
}
