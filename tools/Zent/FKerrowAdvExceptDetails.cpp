// The report's four pages: filled once when the window opens up, cells drawn by the window.
#include "tools/Zent/FKerrowAdvExcept.h"
#include "tools/Zent/FKerrowAdvExceptFrm.h"
#include "tools/Zent/FKerrowAdvExceptSystem.h"
#include "tools/Zent/FKerrowAdvExceptText.h"
#include "tools/Zent/FKerrowAdvExceptVersion.h"

#include "platform/rtl/Cp1250.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Registry.h"
#include "platform/win/ShellIcons.h"
#include "platform/win/SystemInfo.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Registry key of the first processor, read for the identifier and speed rows (3.14 and 3.15).
constexpr const char* kProcessorKey = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";

// Reads up to the first NUL; the buffers are zero-filled when created and NUL-terminated before
// reuse, so text the API never wrote reads as empty.
std::string BufferText(const std::vector<char>& buffer) {
    return std::string(buffer.data());
}

// The handle column was laid out for "0x" and 8 hexadecimal digits; 64-bit handles have more,
// and the column grows by what those need in the column's font.
void WidenForLongHandles(TStringGrid& grid) {
    // Header row 0 is skipped. Example: a cell of "0x" plus 16 digits is 18 characters, 8 over the
    // laid-out length, so the column grows by the width of eight '0' characters in bold 8-point,
    // the style GeneralGridDrawCell uses for column 0.
    constexpr std::size_t kLaidOutLength = 10;
    std::size_t longest = kLaidOutLength;
    for (int row = 1; row < grid.RowCount(); ++row) {
        longest = std::max(longest, grid.Cells(0, row).size());
    }
    // No cell is longer than 10 characters, so the laid-out width stays.
    if (longest == kLaidOutLength) {
        return;
    }
    TCanvas measure;
    measure.Font()->Assign(*grid.Font());
    measure.Font()->Style = fsBold;
    measure.Font()->SetSize(8);
    const int extra = measure.TextWidth(std::string(longest - kLaidOutLength, '0'));
    grid.SetColWidths(0, grid.ColWidths(0) + extra);
}

} // namespace

// Fills the program-file fields that rows 1.2 to 1.9 print. The name and directory are converted
// to code page 1250, and version strings 3, 9 and 4 are cleared when the file has none, so no
// earlier values linger. The size is cut to 32 bits.
void TKerrowAdvExceptFrm::ReadProgramFileInfo(const std::string& AFileName) {
    FileName = Utf8ToCp1250(ExtractFileName(AFileName));
    FileDir = Utf8ToCp1250(ExtractFilePath(AFileName));
    auto version = std::make_unique<TFileVersionInfo>(AFileName);
    if (version->CurrentStrings) {
        FileDescription = version->GetStringValue(3);
        ProductName = version->GetStringValue(9);
        FileVersion = version->GetStringValue(4);
    } else {
        FileDescription.clear();
        ProductName.clear();
        FileVersion.clear();
    }
    TSearchRec search;
    GetFileSearchRec(AFileName, search);
    FileSize = static_cast<uint32_t>(search.Size);
    FileDate = DateTimeToStr(FileTimeToDateTime(search.FindData.ftLastWriteTime));
}

// The general grid gets 46 rows: header row 0, then 11 rows for section 1, 6 for section 2, 20 for
// section 3 and 8 for section 4 (45 in all), filled from row 1. Many steps dereference
// ExceptWatcher, so it must be non-null on the calling thread.
void TKerrowAdvExceptFrm::FillDetails() {
    int row = 1;
    GeneralGrid->SetRowCount(46);
    GeneralGrid->SetCells(0, 0, "TYP");
    GeneralGrid->SetCells(1, 0, std::string("WARTOŚĆ"_cp));
    GeneralGrid->SetColWidths(0, 200);
    GeneralGrid->SetColWidths(1, 402);
    auto registry = std::make_unique<TRegistry>();
    // Writes the number padded to 5 characters and the caption padded to 25 in column 0, and the
    // value in column 1, then advances the row; section headings pass an empty value.
    const auto AddGeneralRow = [&](std::string_view Number, std::string_view Caption,
                                   const std::string& Value) {
        GeneralGrid->SetCells(0, row,
                              PadText(std::string(Number), 5, ' ', true) +
                                  PadText(std::string(Caption), 25, ' ', true));
        GeneralGrid->SetCells(1, row, Value);
        ++row;
    };

    AddGeneralRow("1", "Aplikacja", "");
    // Must run before rows 1.2 to 1.9, which print the fields it sets.
    ReadProgramFileInfo(ProgramFileName());
    AddGeneralRow("1.1", "Uruchomiony o", DateTimeToStr(ExceptWatcher->StartTime));
    AddGeneralRow("1.2", "Nazwa/opis", ProductName + " / " + FileDescription);
    AddGeneralRow("1.3", "Wersja", FileVersion);
    AddGeneralRow("1.4", "Linia poleceń"_cp, CommandLineText());
    AddGeneralRow("1.5", "Data utworzenia", FileDate);
    AddGeneralRow("1.6", "Nazwa pliku", FileName);
    AddGeneralRow("1.7", "Katalog pliku", FileDir);
    // The buffer is zero-filled, so a failed call gives an empty directory row.
    std::vector<char> directory(4096, '\0');
    GetCurrentDirectoryA(static_cast<DWORD>(directory.size()), directory.data());
    AddGeneralRow("1.8", "Aktualny katalog", Utf8ToCp1250(BufferText(directory)));
    AddGeneralRow("1.9", "Wielkość pliku"_cp, IntToStr(FileSize) + "B");
    AddGeneralRow("1.10", "CRC-32", "not supported");

    AddGeneralRow("2", "Wyjątek"_cp, "");
    AddGeneralRow("2.1", "Data i czas", DateTimeToStr(Now()));
    AddGeneralRow(
        "2.2", "Adres",
        HexAddress(reinterpret_cast<uintptr_t>(ExceptWatcher->ExceptionRecord.ExceptionAddress)));
    // Takes the module of the first call-stack frame, or a placeholder when no stack was recorded.
    AddGeneralRow("2.3", "Moduł"_cp,
                  ExceptWatcher->CallStack.empty()
                      ? "...unknown..."
                      : Utf8ToCp1250(ExtractFileName(ExceptWatcher->CallStack[0].ModuleName)));
    // ExceptionObject may be null, in which case the type and message rows are empty.
    AddGeneralRow("2.4", "Typ",
                  ExceptionObject != nullptr ? ExceptionClassName(*ExceptionObject) : "");
    AddGeneralRow("2.5", "Wiadomość"_cp, ExceptionObject != nullptr ? ExceptionObject->what() : "");

    AddGeneralRow("3", "Komputer", "");
    // One buffer serves the computer name, user name, language and directories; each failed call
    // or reset puts a NUL in its first byte, so earlier text does not show.
    std::vector<char> buffer(1024, '\0');
    DWORD size = static_cast<DWORD>(buffer.size());
    if (!GetComputerNameA(buffer.data(), &size)) {
        buffer[0] = '\0';
    }
    AddGeneralRow("3.1", "Nazwa", BufferText(buffer));
    // GetComputerNameA replaced size with the name's length, so size is reset to the full buffer
    // before GetUserNameA.
    size = static_cast<DWORD>(buffer.size());
    if (!GetUserNameA(buffer.data(), &size)) {
        buffer[0] = '\0';
    }
    AddGeneralRow("3.2", "Użytkownik"_cp, BufferText(buffer));
    MEMORYSTATUS memory{};
    // GlobalMemoryStatus needs dwLength set first.
    memory.dwLength = sizeof memory;
    GlobalMemoryStatus(&memory);
    AddGeneralRow("3.3", "Pamięć RAM"_cp, MegabyteText(memory.dwTotalPhys));
    AddGeneralRow("3.4", "Wolnej pamięci RAM"_cp, MegabyteText(memory.dwAvailPhys));
    AddGeneralRow("3.5", "Pamięć swap"_cp, MegabyteText(memory.dwTotalPageFile));
    AddGeneralRow("3.6", "Wolnej pamięci wymiany"_cp, MegabyteText(memory.dwAvailPageFile));
    AddGeneralRow("3.7", "Pamięć wirtualna"_cp, MegabyteText(memory.dwTotalVirtual));
    AddGeneralRow("3.8", "Wolnej pamięci wirtualnej"_cp, MegabyteText(memory.dwAvailVirtual));
    AddGeneralRow("3.9", "Obciążenie pamięci"_cp, IntToStr(memory.dwMemoryLoad) + " %");
    ULONGLONG freeToCaller = 0, total = 0, totalFree = 0;
    // A null path asks about the current directory's disk; on failure both sizes show as zero.
    if (!GetDiskFreeSpaceExA(nullptr, &freeToCaller, &total, &totalFree)) {
        freeToCaller = total = 0;
    }
    // Gigabyte figures use the locale's decimal separator.
    const char separator = LocaleDecimalSeparator();
    AddGeneralRow("3.10", "Pojemność dysku"_cp, GigabyteText(total, separator));
    AddGeneralRow("3.11", "Wolnego miejsca na dysku", GigabyteText(freeToCaller, separator));
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    AddGeneralRow("3.12", "Liczba procesorów"_cp, IntToStr(system.dwNumberOfProcessors));
    AddGeneralRow("3.13", "Architektura", ArchitectureName(system.wProcessorArchitecture));
    std::string identifier = "n/a";
    int speed = 0;
    // When the key cannot be opened, the rows show n/a and 0MHz.
    registry->RootKey = HKEY_LOCAL_MACHINE;
    if (registry->OpenKeyReadOnly(kProcessorKey)) {
        identifier =
            registry->ReadString("VendorIdentifier") + " - " + registry->ReadString("Identifier");
        // A key without the speed value gives 0 rather than ending the report.
        speed = registry->ValueExists("~MHZ") ? registry->ReadInteger("~MHZ") : 0;
        registry->CloseKey();
    }
    AddGeneralRow("3.14", "Identyfikator procesora", identifier);
    AddGeneralRow("3.15", "Prędkość procesora"_cp, IntToStr(speed) + "MHz");
    DISPLAY_DEVICEA device{};
    device.cb = 168;
    // A failed enumeration leaves the adapter row empty.
    if (!EnumDisplayDevicesA(nullptr, 0, &device, 0)) {
        device.DeviceString[0] = '\0';
    }
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    // On failure the mode is zeroed, which gives the row 0x0x0 - 0Hz.
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
        mode = DEVMODEA{};
    }
    AddGeneralRow("3.16", "Tryb ekranu",
                  IntToStr(mode.dmPelsWidth) + "x" + IntToStr(mode.dmPelsHeight) + "x" +
                      IntToStr(mode.dmBitsPerPel) + " - " + IntToStr(mode.dmDisplayFrequency) +
                      "Hz");
    AddGeneralRow("3.17", "Karta grafiki", std::string(device.DeviceString));
    AddGeneralRow("3.18", "Min czas licznika głównego"_cp, IntToStr(MinTimerPeriod()) + " ms");
    AddGeneralRow("3.19", "Taktów na sekundę dla QFT"_cp, IntToStr(CounterFrequency()));

    AddGeneralRow("4", "System operacyjny", "");
    OSVERSIONINFOA os{};
    os.dwOSVersionInfoSize = sizeof os;
    // On failure the zeroed record gives build #0 and empty update text.
    if (!GetVersionExA(&os)) {
        os = OSVERSIONINFOA{};
    }
    AddGeneralRow("4.1", "Nazwa",
                  SystemName(os.dwMajorVersion, os.dwMinorVersion, os.dwPlatformId));
    AddGeneralRow("4.2", "Wersja", "#" + IntToStr(os.dwBuildNumber));
    AddGeneralRow("4.3", "Aktualizacja", std::string(os.szCSDVersion));
    // The two language names are joined by " - ", and either half stays empty when its lookup
    // fails.
    std::string language;
    if (GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SLANGUAGE, buffer.data(),
                       static_cast<int>(buffer.size())) > 0) {
        language = BufferText(buffer);
    }
    language += " - ";
    if (GetLocaleInfoA(LOCALE_SYSTEM_DEFAULT, LOCALE_SENGLANGUAGE, buffer.data(),
                       static_cast<int>(buffer.size())) > 0) {
        language += BufferText(buffer);
    }
    AddGeneralRow("4.4", "Język"_cp, language);
    // Seconds since system start, from the millisecond tick count.
    AddGeneralRow("4.5", "Czas działania"_cp, UptimeText(GetTickCount() / 1000));
    // Cleared so that a failed call does not show the language name still left in the buffer.
    buffer[0] = '\0';
    GetWindowsDirectoryA(buffer.data(), static_cast<UINT>(buffer.size()));
    AddGeneralRow("4.6", "Ścieżka dostępu"_cp, BufferText(buffer));
    buffer[0] = '\0';
    GetSystemDirectoryA(buffer.data(), static_cast<UINT>(buffer.size()));
    AddGeneralRow("4.7", "Ścieżka systemowa"_cp, BufferText(buffer));
    // The registry object is released once the last registry read is done.
    registry.reset();

    const TExcStack& stack = ExceptWatcher->CallStack;
    // One row per frame plus the header row, six columns, with each cell from CallStackCell.
    CallGrid->SetRowCount(static_cast<int>(stack.size()) + 1);
    static constexpr int kCallWidths[] = {110, 95, 95, 100, 160, 40};
    const std::string callHeaders[] = {"Adres", std::string("Moduł"_cp), std::string("Źródło"_cp),
                                       "Klasa", "Procedura/metoda",      "Linia"};
    for (int col = 0; col < 6; ++col) {
        CallGrid->SetCells(col, 0, callHeaders[col]);
        CallGrid->SetColWidths(col, kCallWidths[col]);
    }
    for (std::size_t i = 0; i < stack.size(); ++i) {
        for (int col = 0; col < 6; ++col) {
            CallGrid->SetCells(col, static_cast<int>(i) + 1, CallStackCell(stack[i], col));
        }
    }

    const TModuleList& modules = ExceptWatcher->Modules;
    // One row per module plus the header row, seven columns, with each cell from ModuleCell.
    ModulesGrid->SetRowCount(static_cast<int>(modules.size()) + 1);
    static constexpr int kModuleWidths[] = {110, 85, 160, 50, 60, 35, 300};
    const std::string moduleHeaders[] = {"Uchwyt",
                                         "Nazwa",
                                         "Opis",
                                         "Wersja",
                                         std::string("Wielkość"_cp),
                                         "Data",
                                         std::string("Ścieżka dostępu"_cp)};
    for (int col = 0; col < 7; ++col) {
        ModulesGrid->SetCells(col, 0, moduleHeaders[col]);
        ModulesGrid->SetColWidths(col, kModuleWidths[col]);
    }
    for (std::size_t i = 0; i < modules.size(); ++i) {
        for (int col = 0; col < 7; ++col) {
            ModulesGrid->SetCells(col, static_cast<int>(i) + 1, ModuleCell(modules[i], col));
        }
    }
    // Runs after the cells are filled, since it measures their text.
    WidenForLongHandles(*ModulesGrid);

    // The rich edit shows whatever OnAdditionalInfo wrote; with no handler the stream stays empty.
    RichEdit1->Lines()->Clear();
    auto stream = std::make_unique<TMemoryStream>();
    ExceptWatcher->WriteAdditionalInfo(stream.get());
    RichEdit1->Lines()->LoadFromStream(*stream);
}

// Draws the cells of the general, call and module grids, telling them apart by Sender. The header
// row, the general grid's section heading rows, column 0 and the value cells each get their own
// font and fill. Column 0 of the call and module grids also gets the file's icon, and text is
// drawn line by line, so a cell may hold several lines.
void TKerrowAdvExceptFrm::GeneralGridDrawCell(TObject* Sender, int ACol, int ARow, TRect ARect,
                                              TGridDrawState) {
    auto* grid = static_cast<TStringGrid*>(Sender);
    TCanvas* canvas = grid->Canvas();
    if (canvas == nullptr) {
        return;
    }
    const std::string text = grid->Cells(ACol, ARow);
    TRect textRect = Rect(ARect.Left + 5, ARect.Top + 1, ARect.Right, ARect.Bottom);
    canvas->Font()->Assign(*grid->Font());
    TColor background = 0;
    // Read from the general grid whatever the sender, but used only when the sender is the general
    // grid.
    const std::string& first = GeneralGrid->Cells(0, ARow);
    if (ARow == 0) {
        canvas->Font()->Style = fsBold;
        canvas->Font()->Color = clBtnText;
        canvas->Font()->SetSize(8);
        background = clBtnFace;
    } else if (grid == GeneralGrid && first.size() >= 2 && first[1] == ' ') {
        canvas->Font()->Style = fsBold;
        canvas->Font()->Color = 0x000080;
        canvas->Font()->SetSize(10);
        background = 0xFFDAC6; // red 198, green 218, blue 255
    } else if (ACol == 0) {
        canvas->Font()->Style = fsBold;
        canvas->Font()->Color = clBlack;
        canvas->Font()->SetSize(8);
        background = 0xCCFFCC;
        // Column-0 labels sit 7 pixels further right than values.
        textRect.Left += 7;
    } else {
        canvas->Font()->Style = 0;
        canvas->Font()->Color = 0xFF0000;
        canvas->Font()->SetSize(8);
        background = 0xF2FFF2;
    }
    canvas->Brush()->Style = bsSolid;
    canvas->Brush()->Color = background;
    canvas->FillRect(ARect);
    // The icon needs the row's file: the frame's module name, or the module's path and name. The
    // index check skips rows past the lists, and the text moves 16 pixels right to make room.
    if (ACol == 0 && ARow >= 1 && (grid == CallGrid || grid == ModulesGrid)) {
        textRect.Left += 16;
        std::string file;
        const auto index = static_cast<std::size_t>(ARow - 1);
        if (grid == CallGrid && index < ExceptWatcher->CallStack.size()) {
            file = ExceptWatcher->CallStack[index].ModuleName;
        } else if (grid == ModulesGrid && index < ExceptWatcher->Modules.size()) {
            file = ExceptWatcher->Modules[index].Path + ExceptWatcher->Modules[index].Name;
        }
        SHFILEINFOA info{};
        // The icon index comes from SHGetFileInfoA and is drawn from ImageList1; nothing is drawn
        // when the lookup fails.
        if (!file.empty() &&
            SHGetFileInfoA(file.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX) != 0) {
            ImageList1->Draw(canvas, ARect.Left + 4, ARect.Top, info.iIcon, true);
        }
    }
    // A clear brush keeps the text from repainting over the fill.
    canvas->Brush()->Style = bsClear;
    int y = textRect.Top;
    std::size_t start = 0;
    // Splits at '\n' and drops a trailing '\r': "a\r\nb" draws "a", then "b" one line-height
    // lower.
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        canvas->TextRect(textRect, textRect.Left, y, line);
        if (end == std::string::npos) {
            break;
        }
        y += canvas->TextHeight(line);
        start = end + 1;
    }
    // The brush goes back to solid for later drawing.
    canvas->Brush()->Style = bsSolid;
}

void TKerrowAdvExceptFrm::CallGridMouseWheelDown(TObject* Sender, TShiftState, TPoint,
                                                 bool& Handled) {
    auto* grid = static_cast<TStringGrid*>(Sender);
    // Handled is set so that the grid's own wheel scrolling does not also run; the top row moves
    // by one.
    Handled = true;
    // Stops with three rows to spare: with RowCount 10 the top row goes no further than 7.
    if (grid->TopRow() < grid->RowCount() - 3) {
        grid->SetTopRow(grid->TopRow() + 1);
    }
}

void TKerrowAdvExceptFrm::CallGridMouseWheelUp(TObject* Sender, TShiftState, TPoint,
                                               bool& Handled) {
    auto* grid = static_cast<TStringGrid*>(Sender);
    Handled = true;
    // Row 0 is the header, so the top scrolling row stops at 1.
    if (grid->TopRow() > 1) {
        grid->SetTopRow(grid->TopRow() - 1);
    }
}
