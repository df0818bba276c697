/*
 * Turns the report's raw figures into display text: padding, hexadecimal addresses, byte counts,
 * uptime, processor and system names, and the cells of the call-stack and module grids. UptimeText
 * pads with PadText, and both cell functions format addresses with HexAddress. GigabyteText takes
 * its separator as an argument, for example from LocaleDecimalSeparator.
 */
#include "tools/Zent/FKerrowAdvExceptText.h"

#include "platform/rtl/Cp1250.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <cstdio>
#include <langinfo.h>
#include <locale.h>

std::string PadText(const std::string& Text, int Width, char FillChar, bool AtRight) {
    const int n = Width - static_cast<int>(Text.size());
    // Text that already has Width characters or more comes back whole and is never cut;
    // PadText("7", 2, '0', false) gives "07".
    if (n <= 0) {
        return Text;
    }
    const std::string fill(static_cast<std::size_t>(n), FillChar);
    return AtRight ? Text + fill : fill + Text;
}

std::string HexAddress(uint64_t value) {
    char text[24];
    // %08llX pads to 8 digits but never truncates: 0x1000 gives "0x00001000". The 24 bytes hold
    // "0x", up to 16 digits and the terminator.
    std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(value));
    return text;
}

std::string MegabyteText(uint64_t bytes) {
    // The shift drops the fraction, so 1,572,864 bytes, one and a half megabytes, show as "1 MB".
    return IntToStr(static_cast<int64_t>(bytes >> 20)) + " MB";
}

char LocaleDecimalSeparator() {
    // An empty locale name takes the numeric locale from the environment. A failure, or a
    // separator longer than one byte, falls back to '.'.
    locale_t userLocale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (userLocale == static_cast<locale_t>(0)) {
        return '.';
    }
    const char* radix = nl_langinfo_l(RADIXCHAR, userLocale);
    const char separator =
        radix != nullptr && radix[0] != '\0' && radix[1] == '\0' ? radix[0] : '.';
    freelocale(userLocale);
    return separator;
}

std::string GigabyteText(uint64_t bytes, char decimalSeparator) {
    const double value = static_cast<double>(bytes) / 1073741824.0;
    std::string text;
    if (value == 0) {
        text = "0";
    } else {
        // Three significant digits: mantissa digits and the decimal exponent of the first one.
        char scientific[32];
        std::snprintf(scientific, sizeof scientific, "%.2e", value);
        const std::string s = scientific;
        // From "%.2e" text such as "1.50e+00", digits takes the three mantissa digits and exponent
        // takes the signed power. Trailing zeros are then dropped from significant, so 1.5 becomes
        // "15".
        const std::string digits = s.substr(0, 1) + s.substr(2, 2);
        const int exponent = std::atoi(s.c_str() + s.find('e') + 1);
        std::string significant = digits;
        while (significant.size() > 1 && significant.back() == '0') {
            significant.pop_back();
        }
        const double rounded = std::stod(s);
        // The range is tested on the rounded value, so 999.7, printed as "1.00e+03", counts as
        // 1000 and takes the E form "1E3".
        if (rounded >= 0.0001 && rounded < 1000) {
            if (exponent >= 0) {
                // A non-negative exponent puts exponent + 1 digits before the separator. With ','
                // the value 1.5 gives "1,5", and 100 (significant "1") is padded with zeros to
                // "100".
                const auto whole = static_cast<std::size_t>(exponent) + 1;
                std::string padded = significant;
                while (padded.size() < whole) {
                    padded.push_back('0');
                }
                text = padded.substr(0, whole);
                if (padded.size() > whole) {
                    text += decimalSeparator + padded.substr(whole);
                }
            } else {
                // A negative exponent writes leading zeros: 0.0123 ("1.23e-02") gives "0", the
                // separator, one zero and "123".
                text = std::string("0") + decimalSeparator +
                       std::string(static_cast<std::size_t>(-exponent - 1), '0') + significant;
            }
        } else {
            // Values outside the range come out in E form, so 12345 ("1.23e+04") gives "1.23E4"
            // with '.'.
            text = significant.substr(0, 1);
            if (significant.size() > 1) {
                text += decimalSeparator + significant.substr(1);
            }
            text += "E" + IntToStr(exponent);
        }
    }
    return text + " GB";
}

std::string UptimeText(uint32_t seconds) {
    const uint32_t s = seconds % 60;
    const uint32_t m = (seconds / 60) % 60;
    const uint32_t h = (seconds / 3600) % 24;
    // Days are not wrapped and can run past two digits; 90061 seconds give "01:01:01:01".
    const uint32_t d = seconds / 86400;
    return PadText(IntToStr(d), 2, '0', false) + ":" + PadText(IntToStr(h), 2, '0', false) + ":" +
           PadText(IntToStr(m), 2, '0', false) + ":" + PadText(IntToStr(s), 2, '0', false);
}

std::string ArchitectureName(WORD architecture) {
    switch (architecture) {
    case 0:
        return "Intel";
    case 1:
        return "MIPS";
    case 2:
        return "Alpha";
    case 3:
        return "PPC";
    case 6:
        return "Intel 64-bit";
    default:
        // Any other code is shown after the prefix, so 9 gives "nieznany - 9".
        return "nieznany - " + IntToStr(architecture);
    }
}

std::string SystemName(DWORD major, DWORD minor, DWORD platformId) {
    if (major == 3) {
        return minor == 51 ? "Windows NT 3.51" : "Unknown (NT 3.x ?)";
    }
    if (major == 4) {
        if (minor == 0) {
            // Version 4.0 is told apart only by the platform id, where 2 gives the NT name.
            return platformId == 2 ? "Windows NT 4.0" : "Windows 95";
        }
        if (minor == 10) {
            return "Windows 98";
        }
        if (minor == 90) {
            return "Windows Me";
        }
    }
    if (major == 5) {
        if (minor == 0) {
            return "Windows 2000";
        }
        if (minor == 1) {
            return "Windows XP";
        }
        if (minor == 2) {
            return "Windows Server 2003 Family";
        }
    }
    // Major versions above 5, and minors the table lacks, give the empty string.
    return "";
}

std::string CallStackCell(const TExcStackFrame& frame, int col) {
    // The procedure name splits at its first dot: "TForm1.Click" gives "TForm1" in column 3 and
    // "Click" in column 4. With no dot, column 3 is empty and column 4 holds the whole name.
    const auto dot = frame.ProcName.find('.');
    switch (col) {
    case 0:
        return HexAddress(frame.Address);
    case 1:
        return Utf8ToCp1250(ExtractFileName(frame.ModuleName));
    case 2:
        return frame.UnitName;
    case 3:
        return dot == std::string::npos ? "" : frame.ProcName.substr(0, dot);
    case 4:
        return dot == std::string::npos ? frame.ProcName : frame.ProcName.substr(dot + 1);
    case 5:
        return frame.Line == 0 ? "" : IntToStr(frame.Line);
    default:
        return "";
    }
}

std::string ModuleCell(const TModuleInfo& module, int col) {
    switch (col) {
    case 0:
        return HexAddress(reinterpret_cast<uintptr_t>(module.Handle));
    case 1:
        // Name and path pass through Utf8ToCp1250, while description, version and date are used as
        // stored.
        return Utf8ToCp1250(module.Name);
    case 2:
        return module.Description;
    case 3:
        return module.Version;
    case 4:
        // Sizes are whole kilobytes rounded down, so 1536 bytes show as "1kB".
        return IntToStr(static_cast<int64_t>(module.Size / 1024)) + "kB";
    case 5:
        return module.Date;
    case 6:
        return Utf8ToCp1250(module.Path);
    default:
        return "";
    }
}
