// The RTF debug log of the engine core.
#include "platform/rtl/Cp1250.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Classes.h"
#include "platform/win/PathResolver.h"
#include "tools/Zent/ZentEngine.h"

#include <cstdio>
#include <filesystem>

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kHeader[] = {
    "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset238{\\*"
    "\\fname Arial;}Arial CE;}{\\f1\\fswiss\\fcharset238{\\*\\fname Arial;}Arial CE;}}",
    "{\\colortbl ;\\red0\\green0\\blue128;\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red128"
    "\\green0\\blue0;}",
    "\\viewkind4\\uc1\\pard\\qc\\b\\f0\\fs20 ZENT ENGINE debug/log file.\\par\\pard\\fs16\\b0",
};

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Upper-cases a category with the code page's letters, leaving its RTF control words (a
// backslash and letters) as they are, so that "\tab" stays a tab.
std::string UpperCategory(std::string_view category) {
    std::string out;
    out.reserve(category.size());
    for (std::size_t i = 0; i < category.size();) {
        if (category[i] == '\\' && i + 1 < category.size()) {
            out += category[i++];
            if (IsAsciiLetter(category[i])) {
                while (i < category.size() && IsAsciiLetter(category[i])) {
                    out += category[i++];
                }
            } else {
                out += category[i++]; // a control symbol such as "\\" stays as written
            }
            continue;
        }
        out += static_cast<char>(Cp1250ToUpper(static_cast<uint8_t>(category[i++])));
    }
    return out;
}

// Writes text and hands it to the operating system at once, so a copy of the file taken at any
// moment holds every part written so far. Write errors are left to the file; the log never stops
// the program.
void WritePart(std::FILE* file, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fflush(file);
}

} // namespace

void TZentCore::WriteLogLine(std::string_view Category, std::string_view Message, bool IsError) {
    if (!LogEnabled || LogFile == nullptr) {
        return;
    }
    std::string part = "\\cf1\\b ";
    part += DateTimeToStr(Now());
    part += "\\tab";
    WritePart(LogFile, part);

    part = IsError ? "\\cf3 " : "\\cf0 ";
    part += UpperCategory(Category);
    part += IsError ? "\\tab\\b0\\cf4 " : "\\tab\\b0\\cf0 ";
    WritePart(LogFile, part);

    part.assign(Message);
    part += "\\par";
    part += kLineBreak;
    WritePart(LogFile, part);
}

void TZentCore::LogFmt(std::string_view Category, std::string_view Format,
                       std::initializer_list<FormatArg> Args, bool IsError) {
    if (!LogEnabled) {
        return;
    }
    WriteLogLine(Category, ::Format(Format, Args), IsError);
}

void TZentCore::LogError(std::string_view Message) {
    if (!LogEnabled) {
        return;
    }
    WriteLogLine(kCategoryError, Message, true);
}

void TZentCore::OpenLog() {
    CloseLog();
    LogFile = std::fopen(platform::ResolvePath(LogFileName).c_str(), "wb");
    if (LogFile == nullptr) {
        // The log stays switched on with nowhere to write: later lines are dropped. The line
        // below has nowhere to go either, so the failure is also told on the standard error.
        LogError("Błąd podczas inicjowania pliku debugu."_cp);
        std::fprintf(stderr, "ZentDebug: cannot create the debug log %s\n", LogFileName.c_str());
        return;
    }
    for (std::string_view line : kHeader) {
        WritePart(LogFile, line);
        WritePart(LogFile, kLineBreak);
    }
    WriteLogLine(kCategoryGeneral, "Wersja silnika: 1.0", false);
}

void TZentCore::CloseLog() {
    if (LogFile == nullptr) {
        return;
    }
    WritePart(LogFile, "}");
    WritePart(LogFile, kLineBreak);
    std::fclose(LogFile); // a closing error is of no further use to anyone
    LogFile = nullptr;
}

void TZentCore::AppendLogToStream(TMemoryStream* Stream) {
    if (!LogEnabled || Stream == nullptr) {
        return;
    }
    // The stream is loaded from a copy, never from the log that stays open for writing.
    const std::string copyName = LogFileName + ".rtf";
    const std::string copyPath = platform::ResolvePath(copyName);
    std::error_code ignored;
    std::filesystem::copy_file(platform::ResolvePath(LogFileName), copyPath,
                               std::filesystem::copy_options::overwrite_existing, ignored);
    try {
        Stream->LoadFromFile(copyName);
    } catch (const std::exception&) {
        // Without a copy there is nothing to show: the stream stays as it was.
        std::filesystem::remove(copyPath, ignored);
        return;
    }
    std::filesystem::remove(copyPath, ignored);
    Stream->Seek(0, soEnd);
    const char closing = '}';
    Stream->Write(&closing, 1);
    Stream->SetPosition(0);
}
